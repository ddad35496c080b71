#pragma once
// Keys that reach the program whichever application has the keyboard focus, on an X11 display
// (XWayland included); elsewhere nothing is grabbed.

#include "platform/vcl/Classes.h"

enum TGrabResult {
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
    TGrabResult Grab(int Id, const AnsiString& Key);

    // The keyboard is free again when it runs: a key sent to the focused window reaches it.
    std::function<void(int Id)> OnPress;

  private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
};
