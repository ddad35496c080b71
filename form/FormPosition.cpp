// The window position, kept in the machine-wide store between runs.
#include "form/Form.h"
#include "platform/core/IntText.h"
#include "platform/vcl/Registry.h"

#include <memory>

namespace {

// Each OpenKey goes one level down from the key opened before it, so the order builds the path.
// The top level has to exist already; the two below it are created when missing.
std::unique_ptr<TRegistry> OpenPositionKey() {
    auto Registry = std::make_unique<TRegistry>();
    Registry->SetRootKey(HKEY_LOCAL_MACHINE);
    Registry->OpenKey("Software", false);
    Registry->OpenKey("Morvelt", true);
    Registry->OpenKey("Tesvar", true);
    return Registry;
}

} // namespace

void TFMain::FormCreate(TObject*) {
    AnsiString L;
    AnsiString T;
    {
        // The inner block releases the key before the texts are converted and the window moved.
        const std::unique_ptr<TRegistry> Registry = OpenPositionKey();
        L = Registry->ReadString("Left");
        T = Registry->ReadString("Top");
        // A missing value becomes 10 and is stored at once, so the next run finds it.
        if (L.empty()) {
            L = "10";
            Registry->WriteString("Left", "10");
        }
        if (T.empty()) {
            T = "10";
            Registry->WriteString("Top", "10");
        }
    }
    SetLeft(StrToInt(L));
    SetTop(StrToInt(T));
}

void TFMain::FormDestroy(TObject*) {
    const std::unique_ptr<TRegistry> Registry = OpenPositionKey();
    Registry->WriteString("Top", IntToStr(Top()));
    Registry->WriteString("Left", IntToStr(Left()));
}
