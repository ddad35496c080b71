/*
 * Converts whole texts between UTF-16 and an 8-bit code page, unit by unit through the page's
 * tables. Bytes to UTF-16 keeps the length; the other way may shorten the text, since a surrogate
 * pair is two units but one character.
 */
#include "platform/core/CodePages.h"

namespace {

bool StartsSurrogatePair(std::u16string_view text, std::size_t at) {
    return text[at] >= 0xD800 && text[at] <= 0xDBFF && at + 1 < text.size() &&
           text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
}

} // namespace

std::u16string BytesToUtf16(CodePage page, std::string_view bytes) {
    std::u16string text(bytes.size(), u'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text[i] = ByteToUnicode(page, static_cast<unsigned char>(bytes[i]));
    }
    return text;
}

AnsiString Utf16ToBytes(CodePage page, std::u16string_view text) {
    AnsiString bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (StartsSurrogatePair(text, i)) {
            // No 8-bit code page holds a character beyond the basic plane.
            bytes.push_back(static_cast<char>(SubstituteByte));
            // Skips the pair's second half, so that one character gives one substitute, not two.
            ++i;
        } else {
            bytes.push_back(static_cast<char>(UnicodeToByte(page, text[i])));
        }
    }
    return bytes;
}
