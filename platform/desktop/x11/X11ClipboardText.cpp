/*
 * Builds a function that fetches the clipboard's UTF-8 bytes straight from the owning program; the
 * reader and the atom are made once and captured, so later calls reuse them.
 */
#include "platform/desktop/x11/X11ClipboardText.h"

#include "platform/desktop/x11/X11Connection.h"
#include "platform/desktop/x11/X11SelectionRead.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

const std::string Utf8Target = "UTF8_STRING";

std::vector<std::string> Utf8Offered(const std::vector<std::string>& Offered) {
    // No other text type is accepted instead: the bytes go to the caller undecoded, so they must
    // be UTF-8 already.
    if (std::find(Offered.begin(), Offered.end(), Utf8Target) == Offered.end())
        return {};
    return {Utf8Target};
}

} // namespace

DirectUtf8Reader X11ClipboardUtf8Reader() {
    if (!X11Connection())
        return nullptr;
    const std::shared_ptr<X11SelectionRead> Reader = X11SelectionRead::Open();
    if (!Reader)
        return nullptr;
    const xcb_atom_t Clipboard = Reader->Atom("CLIPBOARD");
    // Copies of the function share one reader, which lives as long as the last of them.
    return [Reader, Clipboard](AnsiString& Text) {
        const auto [Outcome, Parts] = Reader->ReadNow(Clipboard, Utf8Offered);
        if (Outcome == X11SelectionRead::roSilent)
            return DirectRead::Silent;
        // A read that failed outright also counts as not offered; only silence is told apart.
        if (Outcome != X11SelectionRead::roAnswered || Parts.empty())
            return DirectRead::NotOffered;
        const QByteArray& Bytes = Parts.front().Bytes;
        Text.assign(Bytes.constData(), static_cast<std::size_t>(Bytes.size()));
        return DirectRead::Read;
    };
}
