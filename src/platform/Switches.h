#pragma once

// The environment switches that change what the shipped programs do, for the tests, the harnesses
// under bench/ and measurements; an installation sets none of them, and none is needed for a run.
namespace platform::switches {

// "N": the N-th statement this process executes fails as on a full disk.
inline constexpr const char* kFailWrite = "ZURUZOD_FAIL_WRITE";
// "PLACE|DATABASE|K", several separated by ";": the K-th statement executed on DATABASE at PLACE
// ("pack 8.00.04|Orders.fdb|3") fails as on a full disk, in any run that reaches it.
inline constexpr const char* kFailStatement = "ZURUZOD_FAIL_STATEMENT";
// "FILE": a line for every statement executed (its number, place, database, number there, first line).
inline constexpr const char* kStatementMap = "ZURUZOD_STATEMENT_MAP";
// "N": the process ends at once, without any clean-up, at its N-th step boundary (as a kill would).
inline constexpr const char* kStopAt = "ZURUZOD_STOP_AT";
// "FILE": a line for every step boundary of the run (its number, its place, its number there).
inline constexpr const char* kBoundaryMap = "ZURUZOD_BOUNDARY_MAP";
// "1": the packs' statements as written, without the speed-ups.
inline constexpr const char* kLiteralStatements = "ZURUZOD_LITERAL_STATEMENTS";
// "SECONDS": the time limit of each database's validation instead of the one its size gives.
inline constexpr const char* kValidationSeconds = "ZURUZOD_VALIDATION_SECONDS";
// "SECONDS": how long a database may take to answer its first open before it is named as not answering.
inline constexpr const char* kAnswerSeconds = "ZURUZOD_ANSWER_SECONDS";
// "1": how long each database part, the journal and the whole pack took, on standard error.
inline constexpr const char* kPartTimes = "ZURUZOD_PART_TIMES";
// "1": each statement's time, preparing and runs, on standard error.
inline constexpr const char* kStatementTimes = "ZURUZOD_STATEMENT_TIMES";

} // namespace platform::switches
