// The recodings against a plain character-by-character reference over the code page tables, and
// the repair's promises: ASCII is never touched, its output is UTF-8 when its input is, and a
// text repaired in pieces cut at line breaks gives what the whole gives.
#include "convert/CyrillicCodePageTables.h"
#include "convert/Recoding.h"
#include "convert/Repair.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

using convert::Charset;

// Callers deal with Utf8 before they ask: it has no case here and would get the Cp1252 table.
const codepage_tables::CharTable& TableOf(Charset charset) {
    switch (charset) {
    case Charset::Cp1251:
        return codepage_tables::Cp1251;
    case Charset::Cp866:
        return codepage_tables::Cp866;
    case Charset::Koi8R:
        return codepage_tables::Koi8R;
    case Charset::Koi8U:
        return codepage_tables::Koi8U;
    case Charset::Iso8859_5:
        return codepage_tables::Iso8859_5;
    case Charset::MacCyrillic:
        return codepage_tables::MacCyrillic;
    default:
        return codepage_tables::Cp1252;
    }
}

// Above 0x1FFFFF, the most that four bytes can decode to, so no decoded value is mistaken for it.
constexpr char32_t NotACharacter = 0xFFFFFFFF;

// Well-formed UTF-8 the long way: lead byte, length, continuation bytes, then the value's range.
std::vector<char32_t> PlainDecodeUtf8(std::string_view text) {
    std::vector<char32_t> characters;
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        // Length 0 marks a byte that can't lead: a continuation byte (0x80 to 0xBF) or 0xF8 and
        // above.
        std::size_t length = lead < 0x80    ? 1
                             : lead >= 0xF8 ? 0
                             : lead >= 0xF0 ? 4
                             : lead >= 0xE0 ? 3
                             : lead >= 0xC0 ? 2
                                            : 0;
        // The lead's payload bits, to which each continuation byte adds six. D0 B6 gives 0x10,
        // then 0x10 << 6 | 0x36 = 0x436.
        char32_t value = length == 1   ? lead
                         : length == 2 ? lead & 0x1F
                         : length == 3 ? lead & 0x0F
                                       : lead & 0x07;
        // The length is checked against the end first, so the loop doesn't read past a sequence
        // that is cut short.
        bool good = length != 0 && at + length <= text.size();
        for (std::size_t k = 1; good && k < length; ++k) {
            const auto byte = static_cast<unsigned char>(text[at + k]);
            good = (byte & 0xC0) == 0x80;
            value = value << 6 | (byte & 0x3F);
        }
        // The least value that needs each length, indexed by length; it turns down overlong forms
        // such as C0 80, which decodes to 0 where two bytes start at 0x80.
        const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        good = good && value >= least[length] && value <= 0x10FFFF &&
               !(value >= 0xD800 && value <= 0xDFFF);
        characters.push_back(good ? value : NotACharacter);
        // A bad sequence gives up only its first byte, and decoding resumes at the next: E2 82 41
        // yields two NotACharacter and then 'A'.
        at += good ? length : 1;
    }
    return characters;
}

// Goes through code points: decode from the source, then encode each one for the target.
// Ill-formed input and characters the target lacks both become '?'.
std::string PlainRecoded(Charset from, Charset to, std::string_view text) {
    std::vector<char32_t> characters;
    if (from == Charset::Utf8) {
        characters = PlainDecodeUtf8(text);
    } else {
        for (const char byte : text) {
            characters.push_back(TableOf(from)[static_cast<unsigned char>(byte)]);
        }
    }
    std::string out;
    for (const char32_t c : characters) {
        if (c == NotACharacter) {
            out += '?';
        } else if (to == Charset::Utf8) {
            convert::AppendUtf8(c, out);
        } else {
            int found = -1;
            // Runs downwards without stopping, so the lowest byte wins when a table holds a
            // character more than once.
            for (int byte = 255; byte >= 0; --byte) {
                if (TableOf(to)[static_cast<std::size_t>(byte)] == c) {
                    found = byte;
                }
            }
            out += found < 0 ? '?' : static_cast<char>(found);
        }
    }
    return out;
}

// In UTF-8 the bytes of a longer sequence are all 0x80 or above, so what is left is just the ASCII
// characters in their order.
std::string AsciiOf(std::string_view text) {
    std::string ascii;
    for (const char byte : text) {
        if (static_cast<unsigned char>(byte) < 0x80) {
            ascii += byte;
        }
    }
    return ascii;
}

bool IsUtf8(std::string_view text) {
    for (const char32_t c : PlainDecodeUtf8(text)) {
        if (c == NotACharacter) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    // The first byte picks the charsets: bits 0 to 2 the source, bits 3 to 5 the target. 0x1A
    // gives 2 and 3; the top two bits play no part.
    const auto from = static_cast<Charset>(data[0] & 7);
    const auto to = static_cast<Charset>(data[0] >> 3 & 7);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string recoded = "prefix";
    convert::Recoding(from, to).Convert(text, recoded);
    if (recoded != "prefix" + PlainRecoded(from, to, text)) {
        std::abort();
    }

    const std::string whole = convert::Repaired(text);
    if (AsciiOf(whole) != AsciiOf(text) || (IsUtf8(text) && !IsUtf8(whole))) {
        std::abort();
    }
    // The first line break from the middle on; without one there the check is skipped. "ab\ncd" is
    // searched from 2 and cut into "ab\n" and "cd", the break staying with the first piece.
    const std::size_t cut = text.find('\n', text.size() / 2);
    if (cut != std::string_view::npos) {
        // One Repairer takes both pieces in order, so whatever it keeps from the first is there
        // for the second.
        convert::Repairer repairer(false);
        std::string pieces;
        repairer.Repair(text.substr(0, cut + 1), pieces);
        repairer.Repair(text.substr(cut + 1), pieces);
        if (pieces != whole) {
            std::abort();
        }
    }
    return 0;
}
