#pragma once
// Global shortcuts without a desktop: every TGlobalShortcuts made while a FakeShortcuts lives
// binds through a mechanism that records what it is asked, answers as the test says, at once
// or later, and presses its keys when the test says so.

#include "platform/desktop/GlobalShortcuts.h"

#include <map>
#include <memory>
#include <vector>

class FakeShortcuts {
  public:
    FakeShortcuts() {
        SetShortcutMechanismMaker([this] { return std::make_unique<Mechanism>(*this); });
    }
    ~FakeShortcuts() { SetShortcutMechanismMaker(nullptr); }
    FakeShortcuts(const FakeShortcuts&) = delete;
    FakeShortcuts& operator=(const FakeShortcuts&) = delete;

    // What the mechanism in use was asked, in order; empty while none is.
    const std::vector<TGlobalShortcut>& Asked() const {
        static const std::vector<TGlobalShortcut> None;
        return Live ? Live->Asked : None;
    }
    // How many mechanisms were made, and how many of them are still there.
    int Made() const { return MadeCount; }
    int Alive() const { return AliveCount; }

    // A press of Id's key, and a late answer for it, as the desktop would send them.
    void Press(int Id) const {
        if (Live && Live->OnPress)
            Live->OnPress(Id);
    }
    void Answer(int Id, TGrabResult Result) const {
        if (Live && Live->OnAnswer)
            Live->OnAnswer(Id, Result);
    }

    // What Grab answers for a key text; grGrabbed for any other.
    std::map<AnsiString, TGrabResult> Answers;

  private:
    struct Mechanism : TShortcutMechanism {
        explicit Mechanism(FakeShortcuts& Desk) : Desk(Desk) {
            Desk.Live = this;
            ++Desk.MadeCount;
            ++Desk.AliveCount;
        }
        ~Mechanism() override {
            if (Desk.Live == this)
                Desk.Live = nullptr;
            --Desk.AliveCount;
        }
        TGrabResult Grab(int Id, const AnsiString& Key, const AnsiString& Description) override {
            Asked.push_back({Id, Key, Description});
            const auto Found = Desk.Answers.find(Key);
            return Found == Desk.Answers.end() ? grGrabbed : Found->second;
        }
        FakeShortcuts& Desk;
        std::vector<TGlobalShortcut> Asked;
    };

    Mechanism* Live = nullptr;
    int MadeCount = 0;
    int AliveCount = 0;
};
