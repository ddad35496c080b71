#include "platform/core/OemConversion.h"

#include "platform/core/CodePages.h"

#include <array>

namespace {

using RecodeMap = std::array<char, 256>;

// Through Unicode, so the code page tables stay the one source of truth.
constexpr RecodeMap MakeRecodeMap(CodePage from, CodePage to) {
    RecodeMap map{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        map[byte] = static_cast<char>(UnicodeToByte(to, ByteToUnicode(from, byte)));
    }
    return map;
}

constexpr RecodeMap OemToAnsi = MakeRecodeMap(CodePage::Oem866, CodePage::Ansi1251);
constexpr RecodeMap AnsiToOem = MakeRecodeMap(CodePage::Ansi1251, CodePage::Oem866);

void Recode(const RecodeMap& map, const char* source, char* destination) {
    while (*source != '\0') {
        *destination++ = map[static_cast<unsigned char>(*source++)];
    }
    *destination = '\0';
}

} // namespace

void OemToCharA(const char* source, char* destination) {
    Recode(OemToAnsi, source, destination);
}

void CharToOemA(const char* source, char* destination) {
    Recode(AnsiToOem, source, destination);
}
