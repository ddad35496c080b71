#pragma once
// The clipboard target of the commands, through the hidden work buffer.

#include "convert/Commands.h"
#include "convert/UnicodeText.h"
#include "platform/vcl/ClipboardBuffer.h"

// Pastes the clipboard into the (empty) buffer and replaces its text with the conversion,
// characters that code page 1251 cannot hold staying as they are. The command then selects the
// result and cuts it to the clipboard. A buffer that refuses the result is left empty, and the
// clipboard keeps its content. The conversion is called for pieces of a few kilobytes at most, so
// its working copies stay small.
void ConvertClipboardText(TClipboardBuffer* Buffer, const convert::ByteConversion& Conversion);

// The same with a whole command, as a command without a button runs on the clipboard.
void ConvertClipboardText(TClipboardBuffer* Buffer, const convert::Command& Command);
