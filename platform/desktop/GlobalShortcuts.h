#pragma once
// Keys that reach the program whichever application has the keyboard focus. In a Wayland session
// whose desktop portal offers global shortcuts they are bound there, so they also fire in native
// Wayland windows; otherwise they are grabbed on an X11 display (XWayland included); elsewhere
// nothing is grabbed.

#include "platform/vcl/Classes.h"

class PortalShortcuts;

enum TGrabResult {
    // Grabbed, or asked of the desktop portal, which may let the user choose another key.
    grGrabbed,
    // Another program holds the key with these modifiers.
    grTaken,
    // No X11 display, an empty or unknown key text, or a key this keyboard lacks.
    grNotGrabbed,
};

class TGlobalShortcuts : public TComponent {
  public:
    explicit TGlobalShortcuts(TComponent* AOwner);
    ~TGlobalShortcuts() override;

    // Grabs the key given in QKeySequence's portable text ("Pause", "Shift+Pause", "Ctrl+Alt+F5")
    // with Num Lock, Caps Lock and Scroll Lock in any state; a press of it calls OnPress with Id.
    // Description names the command where the desktop lists the keys it binds for programs.
    TGrabResult Grab(int Id, const AnsiString& Key, const AnsiString& Description = "");

    // The keyboard is free again when it runs: a key sent to the focused window reaches it.
    std::function<void(int Id)> OnPress;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    std::unique_ptr<PortalShortcuts> FPortal;
};
