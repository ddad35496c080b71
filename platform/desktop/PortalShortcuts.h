#pragma once
// Global shortcuts bound through the desktop portal's GlobalShortcuts interface: the desktop
// owns the keys and reports their presses whichever window has the focus, native Wayland
// windows included.

#include "platform/desktop/ShortcutMechanism.h"

#include <memory>

class PortalShortcuts : public TShortcutMechanism {
  public:
    // The portal's shortcuts when the session bus offers them; nullptr otherwise.
    static std::unique_ptr<PortalShortcuts> Open();
    ~PortalShortcuts() override;

    // The keys asked for in one turn of the event loop go to the desktop in one request, which
    // it may show the user to confirm or change; its answer comes later. grNotGrabbed at once
    // for a key text that names no key.
    TGrabResult Grab(int Id, const AnsiString& Key, const AnsiString& Description) override;

  private:
    struct Impl;
    PortalShortcuts();
    std::unique_ptr<Impl> FImpl;
};
