#pragma once

#include <string>

namespace platform {

// The test seam of the checks of faults in the middle of a run, set from the environment when
// the process starts:
// - ZURUZOD_FAIL_WRITE=N: the N-th statement that the process executes against a database
//   fails as it would on a full disk;
// - ZURUZOD_FAIL_STATEMENT="PLACE|DATABASE|K[;PLACE|DATABASE|K...]": the K-th statement executed
//   on the database file named DATABASE (its name without the folder) while the run is at PLACE
//   (the place of the step boundaries, such as "pack 8.00.04") fails the same way; a statement
//   of a place that a run has not reached yet is the same statement in any run;
// - ZURUZOD_STATEMENT_MAP=FILE: every statement executed adds the line
//   "N<TAB>PLACE<TAB>DATABASE<TAB>K<TAB>its first line" to FILE, and "<TAB>failed" when it was
//   made to fail: the map that lets the fault harness pick its statements by what they are.
// failWriteAt(N) sets the first from a test; 0 turns it off.
void failWriteAt(long n);

// Counts the statement about to be executed on `database` (a path); true when it must fail.
bool writeFaultDue(const std::string& database, const std::string& text);

} // namespace platform
