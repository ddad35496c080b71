#pragma once
// The system clipboard's plain text. The editors read and write it as code
// page 1251 bytes, byte for byte (the system's 8-bit code page of the
// program's text); the clipboard target's work buffer as Unicode (UTF-8).
// Every text format the platform offers counts as text.

#include "platform/core/AnsiString.h"

#include <QString>

#include <optional>
#include <string_view>

class QMimeData;

QMimeData* ClipboardData(std::string_view Bytes);
void WriteClipboardBytes(std::string_view Bytes);
// Nothing when the clipboard holds no text.
std::optional<AnsiString> ReadClipboardBytes();
// The text of clipboard data as bytes; nothing when it holds no text.
std::optional<AnsiString> TextBytes(const QMimeData& Data);

void WriteClipboardUtf8(std::string_view Text);
// Nothing when the clipboard holds no text. Invalid text becomes U+FFFD.
std::optional<AnsiString> ReadClipboardUtf8();

// The plain text of clipboard data in any format it offers: Qt's own plain
// text, plain text in a named character set, or X's compound text.
std::optional<QString> PlainText(const QMimeData& Data);
