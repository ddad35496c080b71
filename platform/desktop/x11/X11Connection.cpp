/*
 * Helpers over the X connection that Qt opened and owns: callers borrow it and must not close it.
 */
#include "platform/desktop/x11/X11Connection.h"

#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

xcb_connection_t* X11Connection() {
    auto* Native =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return Native ? Native->connection() : nullptr;
}

// The root of the first screen the server lists; Connection must not be null.
xcb_window_t X11Root(xcb_connection_t* Connection) {
    return xcb_setup_roots_iterator(xcb_get_setup(Connection)).data->root;
}

xcb_atom_t X11Atom(xcb_connection_t* Connection, const char* Name, bool OnlyIfExists) {
    xcb_intern_atom_reply_t* Reply = xcb_intern_atom_reply(
        Connection, xcb_intern_atom(Connection, OnlyIfExists, std::strlen(Name), Name), nullptr);
    // A failed request has no reply and ends as XCB_ATOM_NONE too.
    const xcb_atom_t Result = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Result;
}
