#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// A byte conversion applied to Unicode text, every character that code page 1251 cannot hold
// passing through unchanged. The text is split into runs 1251 can hold, converted as their 1251
// bytes with the result read back as 1251, and runs it cannot hold, kept as they are. Reading
// back as 1251 is the clipboard's byte rule: a recoding to DOS gives its 866 bytes read as 1251,
// and a recoding from DOS takes such text back. The conversions work byte by byte without
// context, so each run converts exactly as it would within the whole 1251 text.
namespace convert {

// Appends the conversion of `source` to `result`: any of the conversions and recodings.
using ByteConversion = void (*)(std::string_view source, std::string& result);

// For the clipboard and the selection: an unpaired surrogate becomes U+FFFD.
std::u16string ConvertUtf16(std::u16string_view text, ByteConversion conversion);

// For files and pipes, appending to `result`: bytes that are not UTF-8 pass through as they are,
// and so does an overlong or otherwise invalid sequence, byte by byte. Character by character.
void ConvertUtf8(std::string_view text, ByteConversion conversion, std::string& result);

// ConvertUtf8 with the same result, faster, for a conversion applied to much text: every ASCII
// character and every two-byte character 1251 holds (all of Cyrillic) is looked up straight to
// its converted UTF-8 bytes, prepared once from the conversion of each 1251 byte. Anything else
// converts character by character, which gives the same bytes, the conversions having no context.
class Utf8Conversion {
  public:
    explicit Utf8Conversion(ByteConversion conversion);

    void Convert(std::string_view text, std::string& result) const;

  private:
    // Up to seven converted UTF-8 bytes and, last, their count; SlowUnit for a character left to
    // ConvertUtf8.
    using Unit = std::array<char, 8>;
    static constexpr char SlowUnit = -1;

    // The unit of the character at `at` and its length in bytes, or none.
    struct LookedUp {
        const Unit* unit;
        std::size_t length;
    };
    LookedUp LookUp(std::string_view text, std::size_t at) const;

    ByteConversion conversion_;
    // By code point: ASCII, and the payload of a two-byte sequence.
    std::array<Unit, 0x800> units_;
    // Whether ASCII gives itself, so runs of it are copied eight bytes at a time.
    bool keepsAscii_;
};

// How many bytes at the end of `text` begin a UTF-8 sequence that the bytes following them
// might complete: a text cut into pieces converts as the whole when each piece keeps these
// back for the next one.
std::size_t IncompleteUtf8Tail(std::string_view text);

} // namespace convert
