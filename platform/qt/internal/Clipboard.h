#pragma once
// The system clipboard's plain text, read and written as code page 1251
// bytes, byte for byte (the system's 8-bit code page of the program's text).

#include "platform/core/AnsiString.h"

#include <optional>
#include <string_view>

class QMimeData;

QMimeData* ClipboardData(std::string_view Bytes);
void WriteClipboardBytes(std::string_view Bytes);
// Nothing when the clipboard holds no text.
std::optional<AnsiString> ReadClipboardBytes();
// The text of clipboard data as bytes; nothing when it holds no text.
std::optional<AnsiString> TextBytes(const QMimeData& Data);
