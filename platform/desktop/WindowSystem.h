#pragma once
// What the window system the program runs on lets it do.

// False where the window system places top-level windows itself and tells no program where
// they are (a native Wayland client): a position can be neither applied nor read there.
bool WindowPositionsKnown();

// Whether the desktop session is a Wayland one, whichever platform the program itself runs on:
// X11 programs there (XWayland) reach only X11 windows.
bool WaylandSession();
