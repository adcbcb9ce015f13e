/*
 * Posts WM_CLOSE to the window's handle; the system end request always returns false here.
 */
#include "WindowManagerClose.h"

#include <QWidget>

#include <windows.h>

bool askToCloseAsAWindowManager(QWidget& window) {
    return ::PostMessageW(reinterpret_cast<HWND>(window.winId()), WM_CLOSE, 0, 0) != 0;
}

bool askToEndAsTheSystem() {
    return false;
}
