#pragma once
// The selection commands' mechanism on an X11 display (XWayland included).

#include "platform/desktop/SelectionMechanism.h"

#include <memory>

// The mechanism of the application's X11 display; nullptr without one.
std::unique_ptr<TSelectionMechanism> OpenX11Selection();
