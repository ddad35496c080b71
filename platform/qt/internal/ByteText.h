#pragma once
// 8-bit text and Qt's UTF-16 text, one character per byte.

#include "platform/core/CodePages.h"

#include <QString>
#include <QStringView>

#include <string_view>

// Byte for byte.
QString DecodeBytes(CodePage Page, std::string_view Bytes);
// An editor's lines: each CR LF becomes one paragraph break. The bytes have
// their line breaks normalised.
QString DecodeLines(CodePage Page, std::string_view Bytes);
// A character the code page lacks becomes SubstituteByte.
AnsiString EncodeText(CodePage Page, QStringView Text);
// An editor's text: its paragraph breaks (U+2029) become CR LF.
AnsiString EncodeLines(CodePage Page, QStringView Text);
// Up to the first NUL, with each CR without LF and each LF without CR made
// CR LF.
AnsiString NormaliseLineBreaks(std::string_view Bytes);
