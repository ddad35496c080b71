// The window position, kept in the machine-wide store between runs.
#include "form/Form.h"
#include "platform/core/IntText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Registry.h"

#include <memory>

namespace {

std::unique_ptr<TRegistry> OpenPositionKey(bool& Opened) {
    auto Registry = std::make_unique<TRegistry>();
    Registry->SetRootKey(HKEY_LOCAL_MACHINE);
    Opened = Registry->OpenKey("Software", false);
    Opened = Registry->OpenKey("Morvelt", true) && Opened;
    Opened = Registry->OpenKey("Tesvar", true) && Opened;
    return Registry;
}

std::unique_ptr<TRegistry> OpenPositionKey() {
    bool Opened = false;
    return OpenPositionKey(Opened);
}

} // namespace

void TFMain::FormCreate(TObject*) {
    AnsiString L;
    AnsiString T;
    bool Opened = false;
    {
        const std::unique_ptr<TRegistry> Registry = OpenPositionKey(Opened);
        L = Registry->ReadString("Left");
        T = Registry->ReadString("Top");
    }
    const bool StoreLeft = L.empty();
    const bool StoreTop = T.empty();
    const auto StoreDefaults = [StoreLeft, StoreTop] {
        const std::unique_ptr<TRegistry> Registry = OpenPositionKey();
        if (StoreLeft)
            Registry->WriteString("Left", "10");
        if (StoreTop)
            Registry->WriteString("Top", "10");
    };
    // Each value written goes through to the disk, which the first window need not wait for; a
    // store that cannot even be opened is still reported before the window.
    if (StoreLeft || StoreTop) {
        if (Opened && Application->FirstFrameAwaited())
            Application->AfterFirstFrame(StoreDefaults);
        else
            StoreDefaults();
    }
    SetLeft(StrToInt(StoreLeft ? "10" : L));
    SetTop(StrToInt(StoreTop ? "10" : T));
}

void TFMain::FormDestroy(TObject*) {
    const std::unique_ptr<TRegistry> Registry = OpenPositionKey();
    Registry->WriteString("Top", IntToStr(Top()));
    Registry->WriteString("Left", IntToStr(Left()));
}
