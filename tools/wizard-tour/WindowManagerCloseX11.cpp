/*
 * Sends the window a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW over Qt's own xcb
 * connection, as a window manager does on a close, and asks for the program's end by raising
 * SIGTERM on its own process.
 */
#include "WindowManagerClose.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

bool askToCloseAsAWindowManager(QWidget& window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Without the X11 platform there is no connection to send through.
    if (!x11) {
        return false;
    }
    xcb_connection_t* connection = x11->connection();
    // Interns an atom by name and waits for the reply; a failed reply gives XCB_ATOM_NONE, and the
    // reply is released with free.
    const auto atom = [connection](const char* name) {
        const auto cookie = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the X server delivers the event to the client that created the
    // window, which is this process's Qt.
    xcb_send_event(connection, 0, message.window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // Pushes the request out now instead of at Qt's next flush.
    xcb_flush(connection);
    // True means sent, not that the window closed.
    return true;
}

bool askToEndAsTheSystem() {
    return ::kill(::getpid(), SIGTERM) == 0;
}
