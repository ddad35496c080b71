/*
 * Converts whole texts one unit at a time through ByteToUnicode and UnicodeToByte. Only a
 * surrogate pair is looked at as two units, because it must give a single byte.
 */
#include "tests/support/CodePageText.h"

namespace {

bool StartsSurrogatePair(std::u16string_view Text, std::size_t At) {
    // The size is checked before the next unit is read, so a high half at the very end counts as
    // unpaired.
    return Text[At] >= 0xD800 && Text[At] <= 0xDBFF && At + 1 < Text.size() &&
           Text[At + 1] >= 0xDC00 && Text[At + 1] <= 0xDFFF;
}

} // namespace

std::u16string BytesToUtf16(CodePage Page, std::string_view Bytes) {
    std::u16string Text(Bytes.size(), u'\0');
    for (std::size_t I = 0; I < Bytes.size(); ++I) {
        Text[I] = ByteToUnicode(Page, static_cast<unsigned char>(Bytes[I]));
    }
    return Text;
}

AnsiString Utf16ToBytes(CodePage Page, std::u16string_view Text) {
    AnsiString Bytes;
    Bytes.reserve(Text.size());
    for (std::size_t I = 0; I < Text.size(); ++I) {
        if (StartsSurrogatePair(Text, I)) {
            // No 8-bit code page holds a character beyond the basic plane.
            Bytes.push_back(static_cast<char>(SubstituteByte));
            // Steps over the low half, which would otherwise give a second substitute.
            ++I;
        } else {
            Bytes.push_back(static_cast<char>(UnicodeToByte(Page, Text[I])));
        }
    }
    return Bytes;
}
