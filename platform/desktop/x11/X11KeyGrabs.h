#pragma once
// Global shortcuts as passive key grabs on the X server's root window: each answered at once.
// Under a Wayland session they see keys only while an X11 window has the focus.

#include "platform/desktop/ShortcutMechanism.h"

#include <memory>

class X11KeyGrabs : public TShortcutMechanism {
  public:
    // The grabs on the application's X display; nullptr on any other platform.
    static std::unique_ptr<X11KeyGrabs> Open();
    ~X11KeyGrabs() override;

    TGrabResult Grab(int Id, const AnsiString& Key, const AnsiString& Description) override;

  private:
    struct Impl;
    X11KeyGrabs();
    std::unique_ptr<Impl> FImpl;
};
