#pragma once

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
// and so does an overlong or otherwise invalid sequence, byte by byte.
void ConvertUtf8(std::string_view text, ByteConversion conversion, std::string& result);

// How many bytes at the end of `text` begin a UTF-8 sequence that the bytes following them
// might complete: a text cut into pieces converts as the whole when each piece keeps these
// back for the next one.
std::size_t IncompleteUtf8Tail(std::string_view text);

} // namespace convert
