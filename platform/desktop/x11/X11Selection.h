#pragma once
// The selection commands' mechanism on an X11 display (XWayland included).

#include "platform/desktop/DesktopKeyboard.h"
#include "platform/desktop/SelectionMechanism.h"

#include <memory>

// The mechanism of the application's X11 display; nullptr without one. Windows that are not
// the X server's (native Wayland windows) are reached through DesktopKeys where there is one:
// their selection copied with Ctrl+Insert and the result pasted with Shift+Insert through the
// clipboard the desktop shares with the X server.
std::unique_ptr<TSelectionMechanism>
OpenX11Selection(std::unique_ptr<TDesktopKeyboard> DesktopKeys = nullptr);
