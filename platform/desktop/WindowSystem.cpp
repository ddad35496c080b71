/*
 * Asks Qt for the program's own platform but the environment for the session, so under XWayland
 * both return true.
 */
#include "platform/desktop/WindowSystem.h"

#include <QGuiApplication>

bool WindowPositionsKnown() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

bool WaylandSession() {
    return qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
           qEnvironmentVariableIsSet("WAYLAND_DISPLAY");
}
