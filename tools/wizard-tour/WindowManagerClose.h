#pragma once

class QWidget;

// Asks the window to close as the window manager does when the user closes it: WM_DELETE_WINDOW of
// the protocol WM_PROTOCOLS through the X server, WM_CLOSE on Windows. False where neither applies.
bool askToCloseAsAWindowManager(QWidget& window);

// Asks the program to end as the system does at a logout or a shutdown: SIGTERM to the process.
// False where that does not apply (Windows ends a window program through its windows).
bool askToEndAsTheSystem();
