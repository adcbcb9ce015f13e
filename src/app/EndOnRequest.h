#pragma once

namespace app {

// A request from outside to end the program (SIGTERM at a logout or a shutdown, SIGINT, `kill`;
// Ctrl+C or Ctrl+Break on Windows) closes the idle window; during the copy of a 7.12 set or a run,
// that stops at the next step boundary and the window closes then, the stop in the event log and
// the restore offered at the next start. A second request ends the process at once. Set up before
// the application object and before Firebird starts its threads, which would otherwise take the
// signals (the embedded engine installs handlers of its own that swallow them).
void endOnRequest();

// Whether an end was asked for before the window's message loop began: the loop is not entered.
bool endRequested();

} // namespace app
