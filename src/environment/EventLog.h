#pragma once

#include <string>

namespace environment {

// Appends one line for the code to the yearly event log, showing the error box
// where the code calls for it; Kod2 is the line's sub-code (the pack's code 8000N
// of events 402), 0 for none.
// Throws std::runtime_error when the log cannot be written (except at code 0,
// whose entry is dropped when the information folder cannot be made).
// A detail, when given, follows the message after ": " on the same line. The log is the suite's,
// read by its other programs: the codes of its table keep exactly their texts, so a detail goes
// only with a code of this program's own (std::logic_error otherwise).
void fw_Write_Register(int nError, const std::string& detail = {}, int Kod2 = 0);

// While one lives, fw_Write_Register records nothing: for the commands that look at the
// installation, or serve it, outside any run and must leave no trace in its log.
class EventLogPause {
public:
    EventLogPause();
    ~EventLogPause();
    EventLogPause(const EventLogPause&) = delete;
    EventLogPause& operator=(const EventLogPause&) = delete;
};

// The code under which the program records a database statement that failed during a run (or a
// database its engine could not open then), with the database, the statement and Firebird's text.
inline constexpr int kDatabaseFailureEvent = 493;

// The code under which the program records a database that the validation after a run could
// not check, with the database and the reason as its detail.
inline constexpr int kDatabaseNotCheckedEvent = 494;

// The code under which a console run records that its output was closed before it ended (a
// reader such as "head" that went away); the run itself went on.
inline constexpr int kOutputClosedEvent = 495;

// The program's other codes, each with one meaning and its detail:
// the validation after a run, with its verdict;
inline constexpr int kValidationEvent = 496;
// every database put back from a backup, with its folder;
inline constexpr int kRestoredEvent = 497;
// a start that finds a run left unfinished, with its backup folder;
inline constexpr int kUnfinishedRunEvent = 498;
// a run or a 7.12 copy stopped on request, with which;
inline constexpr int kStoppedEvent = 499;
// an unexpected failure that ended a run, with its text;
inline constexpr int kUnexpectedFailureEvent = 500;
// a database the validation after a run found damaged, with the findings and its backup;
inline constexpr int kValidationDamageEvent = 501;
// a table a run would take past Firebird's limit of record formats, before any change;
inline constexpr int kFormatLimitEvent = 502;
// the copy of the 7.12 files that failed, with why;
inline constexpr int kCopyFailedEvent = 503;
// a database that the packs left below the last one's stamp, or whose stamp no longer reads;
inline constexpr int kDatabaseBehindEvent = 504;
// the backup before a run that could not be made, with why (nothing was changed);
inline constexpr int kBackupFailedEvent = 505;
// a restore that was refused or stopped, with why;
inline constexpr int kRestoreFailedEvent = 506;
// a database that does not open before a run, with why (nothing was changed);
inline constexpr int kDatabaseUnopenableEvent = 507;
// a database that other programs have changes open on, with who (nothing was changed);
inline constexpr int kDatabaseInUseEvent = 508;
// a database on which Firebird does not answer in time (nothing attaches it).
inline constexpr int kDatabaseSilentEvent = 509;

// The message of a code as the log writes it (without date, code or sub-code).
std::string composeEventMessage(int nError, int Kod2 = 0);

} // namespace environment
