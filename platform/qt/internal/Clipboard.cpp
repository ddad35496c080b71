/*
 * Converts between clipboard text and code page 1251 bytes, whatever page the bytes were shown in:
 * byte 0x80 copied from a memo showing page 866 arrives as the 1251 character.
 */
#include "platform/qt/internal/Clipboard.h"

#include "platform/qt/internal/ByteText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QMimeData* ClipboardData(std::string_view Bytes) {
    auto* Data = new QMimeData;
    Data->setText(DecodeBytes(CodePage::Ansi1251, Bytes));
    return Data;
}

void WriteClipboardBytes(std::string_view Bytes) {
    // The clipboard takes ownership of the new data object.
    QGuiApplication::clipboard()->setMimeData(ClipboardData(Bytes));
}

std::optional<AnsiString> TextBytes(const QMimeData& Data) {
    if (!Data.hasText())
        return std::nullopt;
    return EncodeText(CodePage::Ansi1251, Data.text());
}

std::optional<AnsiString> ReadClipboardBytes() {
    const QMimeData* Data = QGuiApplication::clipboard()->mimeData();
    return Data ? TextBytes(*Data) : std::nullopt;
}
