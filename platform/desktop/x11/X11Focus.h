#pragma once
// The window that has the keyboard focus, and what the selection shortcuts need to know of it.

#include <xcb/xcb.h>

xcb_window_t FocusedWindow(xcb_connection_t* Connection);

// Terminal emulators, known by their window class: they paste PRIMARY with Shift+Insert and
// have no key that selects text.
bool IsTerminal(xcb_connection_t* Connection, xcb_window_t Window);

// Whether PRIMARY belongs to the program of Window: only then is it what the user selected
// there, and not a selection left in another program.
bool OwnsPrimary(xcb_connection_t* Connection, xcb_window_t Window);
