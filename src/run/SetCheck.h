#pragma once

#include <string>
#include <vector>

namespace run {

// Every database of the version-8 set that is there opens and shows its stamp. The first
// that does not stops the run before anything is changed: a message box naming the file
// and the cause, a run-log line and an event-log entry.
bool control_SetOpens();

// The databases of the version-8 set, and of the 7.12 set that the pre-flight found, that Firebird
// does not answer for in time (engine::databaseAnswers); each is named in the event log. Nothing of
// this process attaches them, so that nothing waits on them for good.
std::vector<std::string> silentDatabases();

} // namespace run
