#pragma once
// Which mechanisms bind the global shortcuts and reach the focused window in this session.

#include "platform/clipboard/Clipboard.h"
#include "platform/desktop/SelectionMechanism.h"
#include "platform/desktop/ShortcutMechanism.h"

#include <memory>

// The desktop portal's shortcuts in a Wayland session whose portal offers them; otherwise key
// grabs on the X display; nullptr where neither is at hand.
std::unique_ptr<TShortcutMechanism> SessionShortcutMechanism();

// The X display's selection, paste key and typing; nullptr without an X display. Native Wayland
// windows get their keys through the desktop portal's keyboard once the user consents; where
// the desktop gives none, their commands convert the clipboard instead.
std::unique_ptr<TSelectionMechanism> SessionSelectionMechanism();

// Another program's clipboard text read straight from it on the X display; none without one.
DirectUtf8Reader SessionClipboardReader();
