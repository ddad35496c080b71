/*
 * Ties each Charset to its name and to its single-byte tables, and reads or writes one UTF-8
 * character at a time. The single-byte tables are built at compile time, so SingleByte only picks
 * a reference that stays valid for the whole run. Decoding reports malformed bytes through length
 * 0, which a caller must test before stepping forward, or its loop would never advance.
 */
#include "convert/Charsets.h"

#include "convert/CyrillicCodePageTables.h"
#include "convert/Utf8Cp1251.h"

#include <string>

namespace convert {
namespace {

// CharsetName indexes this by the enumerator's value, so the order must be that of Charset.
constexpr std::array<std::string_view, 8> Names{"utf-8",  "cp1251",     "cp866",        "koi8-r",
                                                "koi8-u", "iso-8859-5", "mac-cyrillic", "cp1252"};

// Each code page gets its own instantiation, and so its own static tables.
template <const codepage_tables::CharTable& Table> const SingleByteCharset& Tables() {
    static constexpr CharacterBytes Bytes = MakeCharacterBytes(Table);
    static constexpr std::array<Utf8Character, 256> Utf8 = MakeUtf8Characters(Table);
    static constexpr SingleByteCharset Charset{&Table, &Bytes, &Utf8};
    return Charset;
}

} // namespace

std::string_view CharsetName(Charset charset) {
    return Names[static_cast<std::size_t>(charset)];
}

std::optional<Charset> CharsetNamed(std::string_view name) {
    for (const Charset charset : AllCharsets) {
        if (CharsetName(charset) == name) {
            return charset;
        }
    }
    return std::nullopt;
}

const SingleByteCharset& SingleByte(Charset charset) {
    switch (charset) {
    case Charset::Cp1251:
        return Tables<codepage_tables::Cp1251>();
    case Charset::Cp866:
        return Tables<codepage_tables::Cp866>();
    case Charset::Koi8R:
        return Tables<codepage_tables::Koi8R>();
    case Charset::Koi8U:
        return Tables<codepage_tables::Koi8U>();
    case Charset::Iso8859_5:
        return Tables<codepage_tables::Iso8859_5>();
    case Charset::MacCyrillic:
        return Tables<codepage_tables::MacCyrillic>();
    case Charset::Cp1252:
    case Charset::Utf8: // never asked for
        break;
    }
    return Tables<codepage_tables::Cp1252>();
}

// `at` must lie inside `text`, since the lead byte is read unchecked.
Utf8Step DecodeUtf8(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    if (lead < 0xF0) {
        const Decoded decoded = DecodeShortSequence(text, at);
        return {decoded.character, decoded.length};
    }
    // Four bytes must remain: with size 4 only `at` 0 passes. A lead above 0xF4 would exceed
    // U+10FFFF.
    if (lead > 0xF4 || at + 3 >= text.size()) {
        return {0, 0};
    }
    char32_t character = lead & 0x07;
    for (std::size_t k = 1; k < 4; ++k) {
        const auto byte = static_cast<unsigned char>(text[at + k]);
        if (!IsContinuation(byte)) {
            return {0, 0};
        }
        character = character << 6 | (byte & 0x3F);
    }
    // The range test refuses overlong forms and values past Unicode: F0 80 80 80 gives 0, F4 90 80
    // 80 gives 0x110000.
    return character >= 0x10000 && character <= 0x10FFFF ? Utf8Step{character, 4} : Utf8Step{0, 0};
}

// Appends without clearing `result`. U+0416 takes the second branch: 0xC0 | 0x10 is D0, 0x80 |
// 0x16 is 96.
void AppendUtf8(char32_t c, std::string& result) {
    if (c < 0x80) {
        result += static_cast<char>(c);
    } else if (c < 0x800) {
        result += static_cast<char>(0xC0 | c >> 6);
        result += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        result += static_cast<char>(0xE0 | c >> 12);
        result += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        result += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        result += static_cast<char>(0xF0 | c >> 18);
        result += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        result += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        result += static_cast<char>(0x80 | (c & 0x3F));
    }
}

} // namespace convert
