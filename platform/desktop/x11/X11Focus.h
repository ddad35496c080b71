#pragma once
// The window that has the keyboard focus, and what the selection shortcuts need to know of it.

#include <xcb/xcb.h>

xcb_window_t FocusedWindow(xcb_connection_t* Connection);

// Whether the window belongs to an X11 application (it or an ancestor has a window class). In a
// Wayland session the focus is on no such window while a native Wayland window has it.
bool IsApplicationWindow(xcb_connection_t* Connection, xcb_window_t Window);

// Terminal emulators, known by their window class: they paste PRIMARY with Shift+Insert and
// have no key that selects text.
bool IsTerminal(xcb_connection_t* Connection, xcb_window_t Window);

// Whether both windows were made on one connection to the server: by one program. What a
// program asks for with a window of its own is its own request.
bool SameProgram(xcb_connection_t* Connection, xcb_window_t One, xcb_window_t Other);

// Whether PRIMARY belongs to the program of Window: only then is it what the user selected
// there, and not a selection left in another program.
bool OwnsPrimary(xcb_connection_t* Connection, xcb_window_t Window);
