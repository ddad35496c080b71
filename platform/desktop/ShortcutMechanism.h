#pragma once
// A way of having keys reach the program whichever window has the keyboard focus: a key grab on
// the X server, the desktop portal's shortcuts. Each is a class in a file of its own; the
// program's start picks the one the session offers (app/DesktopMechanisms.cpp).

#include "platform/core/AnsiString.h"

#include <functional>

enum TGrabResult {
    // Bound: its presses come through OnPress. The desktop portal may let the user choose
    // another key.
    grGrabbed,
    // Another program holds the key with these modifiers.
    grTaken,
    // An empty or unknown key text, a key this keyboard lacks, or a request the desktop refused.
    grNotGrabbed,
    // Asked; the answer comes later, through OnAnswer.
    grPending,
};

class TShortcutMechanism {
  public:
    virtual ~TShortcutMechanism() = default;

    // Asks for Key, in QKeySequence's portable text ("Pause", "Shift+Pause", "Ctrl+Alt+F5"), as
    // the trigger of Id, with Num Lock, Caps Lock and Scroll Lock in any state. Description
    // names the command where the desktop lists the keys it binds for programs. A mechanism
    // that has to wait for its answer returns grPending and calls OnAnswer once, from the event
    // loop. Its keys are let go when it is destroyed.
    virtual TGrabResult Grab(int Id, const AnsiString& Key, const AnsiString& Description) = 0;

    // Both set by the owner before the first Grab. OnPress runs with the keyboard free again:
    // a key sent to the focused window reaches it.
    std::function<void(int Id)> OnPress;
    std::function<void(int Id, TGrabResult Result)> OnAnswer;
};
