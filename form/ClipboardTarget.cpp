#include "form/ClipboardTarget.h"

#include <utility>

void ConvertClipboardText(TClipboardBuffer* Buffer, const convert::ByteConversion& Conversion) {
    Buffer->PasteFromClipboard();
    AnsiString Result;
    convert::ConvertUtf8(Buffer->Text(), Conversion, Result);
    Buffer->Clear();
    Buffer->SetText(std::move(Result));
}
