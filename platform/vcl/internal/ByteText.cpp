/*
 * Converts between 8-bit text in code page 1251 or 866 and Qt's UTF-16, and brings line breaks to
 * CR LF. The conversions run on look-up tables; those for encoding and for the 1251 reading are
 * built at first use and kept for the program's life. Bytes go through WithNormalLineBreaks or
 * NormaliseLineBreaks first, then DecodeLines turns each CR LF into one separator, and EncodeText
 * turns separators back into CR LF.
 */
#include "platform/vcl/internal/ByteText.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

using EncodeTable = std::array<unsigned char, 0x10000>;

EncodeTable BuildEncodeTable(CodePage Page) {
    EncodeTable Table{};
    // The counter is wider than 16 bits because it has to reach 0x10000 for the loop to end.
    for (char32_t Character = 0; Character < Table.size(); ++Character)
        Table[Character] = UnicodeToByte(Page, Character);
    return Table;
}

// One look-up per character, for texts of many megabytes.
const EncodeTable& EncodeTableOf(CodePage Page) {
    // Both tables, 64 KiB each, are built by the first call, whichever page it asks for.
    static const EncodeTable Ansi = BuildEncodeTable(CodePage::Ansi1251);
    static const EncodeTable Oem = BuildEncodeTable(CodePage::Oem866);
    return Page == CodePage::Ansi1251 ? Ansi : Oem;
}

const codepage_tables::CharTable& DecodeTableOf(CodePage Page) {
    return Page == CodePage::Ansi1251 ? codepage_tables::Cp1251 : codepage_tables::Cp866;
}

using RecodeTable = std::array<char16_t, 0x10000>;

// Chains two look-ups into one: character to byte in the page, then that byte read as 1251. For
// 866, U+0410 becomes byte 0x80, which 1251 reads as U+0402.
RecodeTable BuildAnsiReading(CodePage Page) {
    const EncodeTable& Bytes = EncodeTableOf(Page);
    RecodeTable Table{};
    for (std::size_t Character = 0; Character < Table.size(); ++Character)
        Table[Character] = codepage_tables::Cp1251[Bytes[Character]];
    return Table;
}

const RecodeTable& AnsiReadingOf(CodePage Page) {
    static const RecodeTable Ansi = BuildAnsiReading(CodePage::Ansi1251);
    static const RecodeTable Oem = BuildAnsiReading(CodePage::Oem866);
    return Page == CodePage::Ansi1251 ? Ansi : Oem;
}

bool IsSurrogatePair(QStringView Text, qsizetype At) {
    return Text[At].isHighSurrogate() && At + 1 < Text.size() && Text[At + 1].isLowSurrogate();
}

bool IsLineSeparator(char16_t Unit) {
    return Unit == QChar::ParagraphSeparator || Unit == QChar::LineSeparator || Unit == 0x0085;
}

} // namespace

// No NUL, and every CR and every LF in a CR LF pair. Each two neighbouring bytes are looked at
// once, without a branch, so that the loop vectorises: it reads every text of many megabytes.
bool HasNormalLineBreaks(std::string_view Bytes) {
    if (Bytes.empty())
        return true;
    const char* Data = Bytes.data();
    // The loop below tests a byte for LF or NUL only as the second of a pair and for CR only as
    // the first, so the two ends are checked here. A single byte has no pair and is settled by
    // this line.
    if (Data[0] == '\n' || Data[0] == '\0' || Bytes.back() == '\r')
        return false;
    const std::size_t Neighbours = Bytes.size() - 1;
    // The inner loop has no early exit; leaving between blocks still stops soon after the first
    // wrong pair.
    constexpr std::size_t Block = 4096;
    for (std::size_t From = 0; From < Neighbours; From += Block) {
        const std::size_t To = std::min(Neighbours, From + Block);
        unsigned Wrong = 0;
        for (std::size_t I = From; I < To; ++I) {
            const bool Return = Data[I] == '\r';
            const bool Feed = Data[I + 1] == '\n';
            // A pair is right when it is CR LF or has neither a CR first nor an LF second: in
            // "a\nb" the pair a, LF gives false != true and is wrong.
            Wrong |=
                static_cast<unsigned>(Return != Feed) | static_cast<unsigned>(Data[I + 1] == '\0');
        }
        if (Wrong != 0)
            return false;
    }
    return true;
}

AnsiString EncodeText(CodePage Page, QStringView Text) {
    const EncodeTable& Table = EncodeTableOf(Page);
    AnsiString Bytes;
    // Only a first guess: each separator takes two bytes, so the string may still grow.
    Bytes.reserve(static_cast<std::size_t>(Text.size()));
    for (qsizetype I = 0; I < Text.size(); ++I) {
        const char16_t Unit = Text[I].unicode();
        if (IsLineSeparator(Unit)) {
            Bytes += "\r\n";
        } else if (IsSurrogatePair(Text, I)) {
            // One byte stands for the whole pair; without the skip the low half would add a second
            // one.
            Bytes += static_cast<char>(SubstituteByte);
            ++I;
        } else {
            Bytes += static_cast<char>(Table[Unit]);
        }
    }
    return Bytes;
}

QString AnsiReading(CodePage Page, QStringView Text) {
    const RecodeTable& Table = AnsiReadingOf(Page);
    // One pass for both separators, over the plain units so that it vectorises.
    const auto Breaks = std::count_if(Text.utf16(), Text.utf16() + Text.size(), [](char16_t Unit) {
        return Unit == QChar::ParagraphSeparator || Unit == QChar::LineSeparator;
    });
    // The size is exact, since the loop must fill every uninitialised unit: three units with one
    // paragraph break give four.
    QString Result(Text.size() + Breaks, Qt::Uninitialized);
    QChar* Out = Result.data();
    for (const QChar Character : Text) {
        if (Character == QChar::ParagraphSeparator || Character == QChar::LineSeparator) {
            *Out++ = u'\r';
            *Out++ = u'\n';
        } else {
            *Out++ = QChar(Table[Character.unicode()]);
        }
    }
    return Result;
}

QString DecodeLines(CodePage Page, std::string_view Bytes, QChar Separator) {
    const codepage_tables::CharTable& Table = DecodeTableOf(Page);
    // Room for the longest result; each CR LF saves a unit, so "a\r\nb" fills three of four and
    // the rest is cut off at the end.
    QString Text(static_cast<qsizetype>(Bytes.size()), Qt::Uninitialized);
    QChar* const Start = Text.data();
    QChar* Out = Start;
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
        // Unsigned, as bytes from 0x80 up could otherwise become negative indexes.
        const auto Byte = static_cast<unsigned char>(Bytes[I]);
        if (Byte == '\r' && I + 1 < Bytes.size() && Bytes[I + 1] == '\n') {
            *Out++ = Separator;
            ++I;
        } else {
            *Out++ = QChar(Table[Byte]);
        }
    }
    Text.truncate(Out - Start);
    return Text;
}

AnsiString WithNormalLineBreaks(AnsiString Bytes) {
    return HasNormalLineBreaks(Bytes) ? std::move(Bytes) : NormaliseLineBreaks(Bytes);
}

AnsiString NormaliseLineBreaks(std::string_view Bytes) {
    Bytes = Bytes.substr(0, Bytes.find('\0'));
    AnsiString Result;
    Result.reserve(Bytes.size());
    // Everything before Copied is already in Result, so the text between breaks is appended in
    // whole runs.
    std::size_t Copied = 0;
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
        const char Byte = Bytes[I];
        if (Byte != '\r' && Byte != '\n')
            continue;
        Result.append(Bytes.data() + Copied, I - Copied);
        Result += "\r\n";
        // Only CR LF counts as one break; LF CR gives two.
        if (Byte == '\r' && I + 1 < Bytes.size() && Bytes[I + 1] == '\n')
            ++I;
        Copied = I + 1;
    }
    // The tail after the last break, empty when the text ends with one.
    Result.append(Bytes.data() + Copied, Bytes.size() - Copied);
    return Result;
}
