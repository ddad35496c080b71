#pragma once
// The application's own connection to the X server, which every X11 service shares.

#include <xcb/xcb.h>

// The application's X connection; nullptr on any other platform (offscreen, Wayland).
xcb_connection_t* X11Connection();
xcb_window_t X11Root(xcb_connection_t* Connection);
// An atom by name, one round trip. With OnlyIfExists an atom the server does not know yet is
// XCB_ATOM_NONE instead of being made.
xcb_atom_t X11Atom(xcb_connection_t* Connection, const char* Name, bool OnlyIfExists = false);
