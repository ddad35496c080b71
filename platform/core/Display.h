#pragma once
// Whether the session names a display for the program's windows: an X display, a Wayland
// one, or a platform the user chose for Qt (which may need none, as "offscreen" does).

bool DisplayNamed();
