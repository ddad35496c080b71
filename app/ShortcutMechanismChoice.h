#pragma once
// Which mechanism binds the global shortcuts in this session.

#include "platform/desktop/ShortcutMechanism.h"

#include <memory>

// The desktop portal's shortcuts in a Wayland session whose portal offers them; otherwise key
// grabs on the X display; nullptr where neither is at hand.
std::unique_ptr<TShortcutMechanism> SessionShortcutMechanism();
