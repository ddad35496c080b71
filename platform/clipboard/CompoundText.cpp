/*
 * Decodes compound text in one pass over the bytes, with the character sets of the left and right
 * halves as the only state between them. An escape sequence changes that state or brings in a run
 * of UTF-8; any other byte is looked up in the set of its half. Text with no escapes therefore
 * reads as ISO 8859-1.
 */
#include "platform/clipboard/CompoundText.h"

namespace {

enum class Charset { Ascii, Latin1, Cyrillic, Unknown };

constexpr char Escape = '\x1B';

// The right half of ISO 8859-5.
char16_t CyrillicRightHalf(unsigned char Byte) {
    switch (Byte) {
    case 0xA0:
        return u'\u00A0';
    case 0xAD:
        return u'\u00AD';
    case 0xF0:
        return u'\u2116';
    case 0xFD:
        return u'\u00A7';
    default:
        // The letters lie in one run at a fixed distance: 0xB0 gives U+0410, 0xEF gives U+044F.
        return static_cast<char16_t>(0x0360 + Byte);
    }
}

char16_t Character(Charset Set, unsigned char Byte) {
    switch (Set) {
    case Charset::Ascii:
        return Byte & 0x7F;
    case Charset::Latin1:
        return Byte | 0x80;
    case Charset::Cyrillic:
        return CyrillicRightHalf(Byte | 0x80);
    case Charset::Unknown:
        break;
    }
    return u'\uFFFD';
}

// The final byte of a 96-character set designation into GR (ESC - F).
Charset RightHalfSet(char Final) {
    switch (Final) {
    case 'A':
        return Charset::Latin1;
    case 'L':
        return Charset::Cyrillic;
    default:
        return Charset::Unknown;
    }
}

} // namespace

QString DecodeCompoundText(const QByteArray& Bytes) {
    QString Text;
    Text.reserve(Bytes.size());
    Charset Left = Charset::Ascii;
    Charset Right = Charset::Latin1;
    const qsizetype Size = Bytes.size();
    for (qsizetype I = 0; I < Size; ++I) {
        const auto Byte = static_cast<unsigned char>(Bytes[I]);
        // With fewer than two bytes after it, an escape falls through to the controls below and is
        // kept as a character.
        if (Byte == Escape && I + 2 < Size) {
            const char Intermediate = Bytes[I + 1];
            const char Final = Bytes[I + 2];
            if (Intermediate == '%' && Final == 'G') {
                // UTF-8 up to ESC % @.
                const qsizetype End = Bytes.indexOf("\x1B%@", I + 3);
                const qsizetype Stop = End < 0 ? Size : End;
                Text += QString::fromUtf8(Bytes.mid(I + 3, Stop - I - 3));
                // The loop's own step then passes the '@'; without an end mark the rest of the
                // input was UTF-8 and the loop ends.
                I = End < 0 ? Size : End + 2;
                continue;
            }
            if (Intermediate == '(')
                Left = Final == 'B' ? Charset::Ascii : Charset::Unknown;
            else if (Intermediate == '-')
                Right = RightHalfSet(Final);
            else
                Left = Right = Charset::Unknown;
            I += 2;
        } else if (Byte < 0x20 || Byte == 0x7F) {
            Text += QChar(Byte); // controls (tab, newline) are the same in every set
        } else {
            Text += QChar(Character(Byte < 0x80 ? Left : Right, Byte));
        }
    }
    return Text;
}
