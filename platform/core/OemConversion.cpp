#include "platform/core/OemConversion.h"

#include "convert/ByteLookup.h"
#include "platform/core/CodePages.h"

#include <cstring>

namespace {

// Through Unicode, so the code page tables stay the one source of truth.
constexpr convert::ByteMap MakeRecodeMap(CodePage from, CodePage to) {
    convert::ByteMap map{};
    for (unsigned byte = 0; byte < map.size(); ++byte) {
        map[byte] = static_cast<char>(UnicodeToByte(to, ByteToUnicode(from, byte)));
    }
    return map;
}

constexpr convert::ByteMap OemToAnsi = MakeRecodeMap(CodePage::Oem866, CodePage::Ansi1251);
constexpr convert::ByteMap AnsiToOem = MakeRecodeMap(CodePage::Ansi1251, CodePage::Oem866);

void Recode(const convert::ByteMap& map, const char* source, char* destination) {
    const std::size_t length = std::strlen(source);
    convert::LookUpBytes(map, source, length, destination);
    destination[length] = '\0';
}

} // namespace

void OemToCharA(const char* source, char* destination) {
    Recode(OemToAnsi, source, destination);
}

void CharToOemA(const char* source, char* destination) {
    Recode(AnsiToOem, source, destination);
}
