// The answers of one Grab are gathered so that the keys other programs hold are told together,
// whether the mechanism answered each at once or later.
#include "platform/desktop/GlobalShortcuts.h"

#include "platform/vcl/Guard.h"

#include <algorithm>

namespace {

TShortcutMechanismMaker& MechanismMaker() {
    static TShortcutMechanismMaker Maker;
    return Maker;
}

} // namespace

void SetShortcutMechanismMaker(TShortcutMechanismMaker Maker) {
    MechanismMaker() = std::move(Maker);
}

TGlobalShortcuts::TGlobalShortcuts(TComponent* AOwner) : TComponent(AOwner) {
    if (MechanismMaker())
        FMechanism = MechanismMaker()();
    if (!FMechanism)
        return;
    // Only the keys asked for: a desktop may report any name it likes.
    FMechanism->OnPress = [this](int Id) {
        const bool Asked = std::any_of(FAsked.begin(), FAsked.end(),
                                       [Id](const TGlobalShortcut& Key) { return Key.Id == Id; });
        if (Asked && OnPress)
            Guarded([&] { OnPress(Id); });
    };
    FMechanism->OnAnswer = [this](int Id, TGrabResult Result) {
        Guarded([&] { Answered(Id, Result); });
    };
}

TGlobalShortcuts::~TGlobalShortcuts() = default;

void TGlobalShortcuts::Grab(const std::vector<TGlobalShortcut>& Shortcuts) {
    FAsked = Shortcuts;
    FAnswers.assign(FAsked.size(), grNotGrabbed);
    if (!FMechanism)
        return;
    for (std::size_t N = 0; N < FAsked.size(); ++N)
        FAnswers[N] = FMechanism->Grab(FAsked[N].Id, FAsked[N].Key, FAsked[N].Description);
    TellTaken();
}

void TGlobalShortcuts::Answered(int Id, TGrabResult Result) {
    for (std::size_t N = 0; N < FAsked.size(); ++N) {
        if (FAsked[N].Id == Id && FAnswers[N] == grPending) {
            FAnswers[N] = Result == grPending ? grNotGrabbed : Result;
            TellTaken();
            return;
        }
    }
}

void TGlobalShortcuts::TellTaken() {
    if (std::count(FAnswers.begin(), FAnswers.end(), grPending) > 0)
        return;
    std::vector<TGlobalShortcut> Taken;
    for (std::size_t N = 0; N < FAsked.size(); ++N) {
        if (FAnswers[N] == grTaken)
            Taken.push_back(FAsked[N]);
    }
    if (!Taken.empty() && OnTaken)
        OnTaken(Taken);
}
