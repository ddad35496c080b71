/*
 * Converts the clipboard's text inside the work buffer, with one template for the shared steps and
 * two overloads that differ only in the conversion they pass.
 */
#include "form/ClipboardTarget.h"

#include <utility>

namespace {

template <typename Conversion> void ReplaceClipboardText(TClipboardBuffer* Buffer, Conversion Convert) {
    Buffer->PasteFromClipboard();
    AnsiString Result;
    Convert(Buffer->Text(), Result);
    // Emptied only once the conversion has succeeded: an exception from Convert leaves the pasted
    // text in the buffer.
    Buffer->Clear();
    Buffer->SetText(std::move(Result));
}

} // namespace

void ConvertClipboardText(TClipboardBuffer* Buffer, const convert::ByteConversion& Conversion) {
    ReplaceClipboardText(Buffer, [&](std::string_view Text, AnsiString& Result) {
        convert::Utf8Conversion(Conversion).Convert(Text, Result);
    });
}

void ConvertClipboardText(TClipboardBuffer* Buffer, const convert::Command& Command) {
    ReplaceClipboardText(Buffer, [&](std::string_view Text, AnsiString& Result) {
        convert::ConvertUtf8(Text, Command, Result);
    });
}
