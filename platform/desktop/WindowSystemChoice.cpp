/*
 * Decides from environment variables whether Qt starts on X11. X11UnderWayland has to be
 * constructed before the application object, and Forget called after it.
 */
#include "platform/desktop/WindowSystemChoice.h"

#include <QByteArray>

#include <cstdlib>
#include <cstring>

namespace {

// A variable set to an empty string counts as unset.
bool IsSet(const char* Value) {
    return Value != nullptr && *Value != '\0';
}

} // namespace

bool RunOnX11Instead(const EnvironmentLookup& Environment) {
    const char* SessionType = Environment("XDG_SESSION_TYPE");
    const bool WaylandSession =
        IsSet(Environment("WAYLAND_DISPLAY")) ||
        (SessionType != nullptr && std::strcmp(SessionType, "wayland") == 0);
    return WaylandSession && IsSet(Environment("DISPLAY")) &&
           !IsSet(Environment("QT_QPA_PLATFORM"));
}

X11UnderWayland::X11UnderWayland() {
    if (RunOnX11Instead([](const char* Name) { return std::getenv(Name); })) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        FSet = true;
    }
}

void X11UnderWayland::Forget() {
    // Only a value set here is removed; the user's own choice stays.
    if (FSet)
        qunsetenv("QT_QPA_PLATFORM");
    FSet = false;
}
