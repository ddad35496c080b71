#include "app/DesktopMechanisms.h"

#include "platform/desktop/PortalKeyboard.h"
#include "platform/desktop/PortalShortcuts.h"
#include "platform/desktop/WindowSystem.h"
#include "platform/desktop/x11/X11ClipboardText.h"
#include "platform/desktop/x11/X11KeyGrabs.h"
#include "platform/desktop/x11/X11Selection.h"

std::unique_ptr<TShortcutMechanism> SessionShortcutMechanism() {
    // In a Wayland session an X grab sees keys only while an X11 window has the focus.
    if (WaylandSession()) {
        if (std::unique_ptr<TShortcutMechanism> Portal = PortalShortcuts::Open())
            return Portal;
    }
    return X11KeyGrabs::Open();
}

std::unique_ptr<TSelectionMechanism> SessionSelectionMechanism() {
    // Native Wayland windows take keys only from the desktop, with the user's consent.
    return OpenX11Selection(WaylandSession() ? PortalKeyboard::Make() : nullptr);
}

DirectUtf8Reader SessionClipboardReader() {
    return X11ClipboardUtf8Reader();
}
