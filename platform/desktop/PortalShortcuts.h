#pragma once
// Global shortcuts bound through the desktop portal's GlobalShortcuts interface: the desktop
// owns the keys and reports their presses whichever window has the focus, native Wayland
// windows included.

#include <functional>
#include <memory>
#include <string>

class PortalShortcuts {
  public:
    // The portal's shortcuts when the session bus offers them; nullptr otherwise.
    static std::unique_ptr<PortalShortcuts> Open(std::function<void(int Id)> OnPress);
    ~PortalShortcuts();

    // Asks for Key (QKeySequence's portable text, "Shift+Pause") as the desktop's trigger of Id.
    // The keys added in one turn of the event loop go to the desktop in one request, which it
    // may show the user to confirm or change; false for a key text that names no key.
    bool Add(int Id, const std::string& Key, const std::string& Description);

  private:
    struct Impl;
    explicit PortalShortcuts(std::unique_ptr<Impl> Made);
    std::unique_ptr<Impl> FImpl;
};
