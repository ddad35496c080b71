#include "platform/vcl/ClipboardBuffer.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LargeBlocks.h"
#include "platform/vcl/Memo.h"
#include "platform/vcl/internal/ByteText.h"

#include <QTimer>

#include <algorithm>

namespace {

// The editor counts one byte per character: count the characters, not the
// bytes of their UTF-8 sequences.
std::size_t CharacterCount(std::string_view Utf8) {
    return static_cast<std::size_t>(std::count_if(Utf8.begin(), Utf8.end(), [](char Byte) {
        return (static_cast<unsigned char>(Byte) & 0xC0) != 0x80;
    }));
}

void CheckCapacity(std::string_view Text) {
    if (CharacterCount(Text) > TMemo::Capacity())
        throw EInvalidOperation("Text exceeds memo capacity");
}

} // namespace

void TClipboardBuffer::PasteFromClipboard() {
    std::optional<AnsiString> Pasted = ReadClipboardUtf8();
    if (!Pasted)
        return;
    AnsiString Text = WithNormalLineBreaks(std::move(*Pasted));
    if (!FAllSelected)
        Text.insert(0, FText);
    CheckCapacity(Text);
    FText = std::move(Text);
    FAllSelected = false;
}

void TClipboardBuffer::SetText(AnsiString Value) {
    AnsiString Text = WithNormalLineBreaks(std::move(Value));
    if (Text == FText)
        return;
    CheckCapacity(Text);
    FText = std::move(Text);
    FAllSelected = false;
}

void TClipboardBuffer::Clear() {
    // The text may be many megabytes: its memory goes with it.
    AnsiString().swap(FText);
    FAllSelected = false;
}

void TClipboardBuffer::SelectAll() {
    FAllSelected = true;
}

void TClipboardBuffer::CutToClipboard() {
    if (!FAllSelected || FText.empty())
        return;
    // The clipboard still holds what the text was made of.
    WriteClipboardUtf8(FText, ClipboardMarkedSecret() ? TextOffer::Transient : TextOffer::Kept);
    Clear();
    // The command's copies of the text are freed by now, and the heap keeps large blocks until
    // told (KeepLargeBlocksInHeap).
    QTimer::singleShot(0, GiveBackFreedMemory);
}
