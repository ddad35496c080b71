#pragma once
// Which of Qt's platforms the program asks for before Qt starts.

#include <functional>

// The environment as getenv gives it: nullptr for an unset variable.
using EnvironmentLookup = std::function<const char*(const char* Name)>;

// True under a Wayland session with an X server at hand (XWayland, DISPLAY set) and no platform
// chosen by the user (QT_QPA_PLATFORM): on X11 the tray, the clipboard commands and the window
// position work, while a native Wayland client may neither read the clipboard without the
// keyboard focus nor place its window.
bool RunOnX11Instead(const EnvironmentLookup& Environment);

// Sets Qt's platform to X11 for the start of the application object where RunOnX11Instead
// says so; Forget takes the setting back out of the environment once Qt has read it, so that
// programs started from here choose their own.
class X11UnderWayland {
  public:
    X11UnderWayland();
    void Forget();

  private:
    bool FSet = false;
};
