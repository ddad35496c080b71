#pragma once
// Whether the session names a display for the program's windows: an X display, a Wayland
// one, or a platform the user chose for Qt (which may need none, as "offscreen" does).

bool DisplayNamed();

#include <string>

// The canonical form of an X display name, "host:display.screen", so that the spellings of one
// screen are one: ":47", ":47.0", "unix:47" and "unix/:47" are ":47.0". An unreadable name is
// returned as it is.
std::string CanonicalDisplay(const std::string& name);
