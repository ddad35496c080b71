#pragma once
// 8-bit text and Qt's UTF-16 text, one character per byte.

#include "platform/core/CodePages.h"

#include <QString>
#include <QStringView>

#include <string_view>

// An editor's lines: each CR LF becomes one paragraph break, or the given
// separator. The bytes have their line breaks normalised.
QString DecodeLines(CodePage Page, std::string_view Bytes,
                    QChar Separator = QChar(QChar::ParagraphSeparator));
// Each paragraph break, line separator and next-line character (U+2029,
// U+2028, U+0085) becomes CR LF; any other character the code page lacks
// becomes SubstituteByte.
AnsiString EncodeText(CodePage Page, QStringView Text);
// The code page 1251 reading of the bytes a text of the code page stands
// for, each paragraph break and line separator CR LF: what the clipboard carries of the text,
// without building its bytes.
QString AnsiReading(CodePage Page, QStringView Text);
// Up to the first NUL, with each CR without LF and each LF without CR made
// CR LF.
AnsiString NormaliseLineBreaks(std::string_view Bytes);
// The same, giving back the text itself when it needs no change: a text of
// many megabytes is not copied.
AnsiString WithNormalLineBreaks(AnsiString Bytes);
// Whether NormaliseLineBreaks would leave the bytes as they are.
bool HasNormalLineBreaks(std::string_view Bytes);
