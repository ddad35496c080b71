#pragma once
// The keyboard of the desktop portal's RemoteDesktop interface: a session opened on the first
// need and kept for the run. Where the portal can remember the user's consent, its restore token
// is kept in the user's settings, so that the consent is asked once, not at every start.

#include "platform/desktop/DesktopKeyboard.h"

#include <memory>

class PortalKeyboard : public TDesktopKeyboard {
  public:
    // Asks the session bus nothing yet: whether the portal is there comes out at the first Open.
    static std::unique_ptr<PortalKeyboard> Make();
    ~PortalKeyboard() override;

    void Open(std::function<void(bool Allowed)> Ready) override;
    bool Refused() const override;
    bool Tap(std::uint32_t KeySym, std::initializer_list<std::uint32_t> Modifiers, int Times,
             std::function<void()> Passed) override;

  private:
    struct Impl;
    PortalKeyboard();
    std::unique_ptr<Impl> FImpl;
};
