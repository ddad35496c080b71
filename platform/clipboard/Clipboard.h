#pragma once
// The system clipboard's plain text. Every text format the platform offers
// counts as text. The clipboard target's work buffer reads and writes it as
// Unicode (UTF-8).

#include "platform/core/AnsiString.h"

#include <QString>

#include <optional>
#include <string_view>

class QMimeData;

// The plain text of clipboard data in any format it offers: Qt's own plain
// text, plain text in a named character set, or X's compound text.
std::optional<QString> PlainText(const QMimeData& Data);
// The clipboard's plain text; nothing when it holds no text. Raises
// EClipboardException when the clipboard's owner does not answer.
std::optional<QString> ReadClipboardText();

void WriteClipboardUtf8(std::string_view Text);
// Nothing when the clipboard holds no text. Invalid text becomes U+FFFD.
std::optional<AnsiString> ReadClipboardUtf8();
