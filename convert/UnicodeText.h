#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A byte conversion applied to Unicode text, every character that code page 1251 cannot hold
// passing through unchanged. The text is split into runs 1251 can hold, converted as their 1251
// bytes with the result read back as 1251, and runs it cannot hold, kept as they are. Reading
// back as 1251 is the clipboard's byte rule: a recoding to DOS gives its 866 bytes read as 1251,
// and a recoding from DOS takes such text back. The conversions work byte by byte without
// context, so each run converts exactly as it would within the whole 1251 text.
namespace convert {

// Appends the conversion of `source` to `result`: any of the conversions and recodings, or a
// caller's own step around one. Called once for each run of text, never for each byte.
using ByteConversion = std::function<void(std::string_view source, std::string& result)>;

// For the clipboard and the selection: an unpaired surrogate becomes U+FFFD.
std::u16string ConvertUtf16(std::u16string_view text, const ByteConversion& conversion);

// Unicode text in the other form: an unpaired surrogate, or a byte that begins no character of
// UTF-8, becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);
std::u16string Utf8ToUtf16(std::string_view text);

// For files and pipes, appending to `result`: bytes that are not UTF-8 pass through as they are,
// and so does an overlong or otherwise invalid sequence, byte by byte. Character by character.
void ConvertUtf8(std::string_view text, const ByteConversion& conversion, std::string& result);

// ConvertUtf8 with the same result, faster, for a conversion applied to much text: the text is
// decoded to 1251 bytes a few thousand at a time, converted, and encoded back, on vector
// instructions where the processor has them; what passes through is put back between the runs.
class Utf8Conversion {
  public:
    explicit Utf8Conversion(ByteConversion conversion);

    void Convert(std::string_view text, std::string& result) const;

  private:
    ByteConversion conversion_;
    // Whether every byte gives one byte: then all the runs gathered convert in one call.
    bool oneForOne_ = true;
};

// Whether the whole text is well-formed UTF-8: every byte part of a character, no overlong
// form, no surrogate and nothing beyond U+10FFFF.
bool IsValidUtf8(std::string_view text);

// How many bytes at the end of `text` begin a UTF-8 sequence that the bytes following them
// might complete: a text cut into pieces converts as the whole when each piece keeps these
// back for the next one.
std::size_t IncompleteUtf8Tail(std::string_view text);

} // namespace convert
