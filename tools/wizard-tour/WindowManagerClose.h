#pragma once

class QWidget;

// Asks the window to close as the window manager does when the user closes it: WM_DELETE_WINDOW of
// the protocol WM_PROTOCOLS through the X server, WM_CLOSE on Windows. False where neither applies.
bool askToCloseAsAWindowManager(QWidget& window);
