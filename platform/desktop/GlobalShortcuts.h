#pragma once
// Keys that reach the program whichever application has the keyboard focus, bound through the
// mechanism the session offers (see ShortcutMechanism.h); without one nothing is bound.

#include "platform/desktop/ShortcutMechanism.h"
#include "platform/vcl/Classes.h"

#include <memory>
#include <vector>

struct TGlobalShortcut {
    int Id;
    AnsiString Key;
    AnsiString Description;
};

class TGlobalShortcuts : public TComponent {
  public:
    explicit TGlobalShortcuts(TComponent* AOwner);
    ~TGlobalShortcuts() override;

    // Asks for every key (see TShortcutMechanism::Grab); a press of one calls OnPress with its
    // Id, and nothing else does. Once each key has its answer, at once or later, OnTaken gets those another program
    // holds, in the order given; it is not called when none is.
    void Grab(const std::vector<TGlobalShortcut>& Shortcuts);

    std::function<void(int Id)> OnPress;
    std::function<void(const std::vector<TGlobalShortcut>& Taken)> OnTaken;

  private:
    void Answered(int Id, TGrabResult Result);
    void TellTaken();

    std::unique_ptr<TShortcutMechanism> FMechanism;
    std::vector<TGlobalShortcut> FAsked;
    std::vector<TGrabResult> FAnswers;
};

// Makes the mechanism of each TGlobalShortcuts from now on: the program's start sets the
// session's choice; in-process tests set a fake. Nothing makes none.
using TShortcutMechanismMaker = std::function<std::unique_ptr<TShortcutMechanism>()>;
void SetShortcutMechanismMaker(TShortcutMechanismMaker Maker);
