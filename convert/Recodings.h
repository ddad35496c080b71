#pragma once

#include "convert/ByteMap.h"
#include "convert/CodePageTables.h"

#include <string>
#include <string_view>

// Recodings between the DOS (866) and Windows (1251) code pages, one byte for one byte. A
// character without a counterpart in the other code page becomes SubstituteByte.
namespace convert {

// Through the characters, so the code page tables stay the one source of truth.
constexpr ByteMap MakeRecodingMap(const codepage_tables::CharTable& from,
                                  const codepage_tables::ReverseTable& to) {
    ByteMap map{};
    for (unsigned byte = 0; byte < map.size(); ++byte) {
        map[byte] = static_cast<char>(codepage_tables::ByteOf(to, from[byte]));
    }
    return map;
}

inline constexpr ByteMap DosToWinMap =
    MakeRecodingMap(codepage_tables::Cp866, codepage_tables::Cp1251Reverse);
inline constexpr ByteMap WinToDosMap =
    MakeRecodingMap(codepage_tables::Cp1251, codepage_tables::Cp866Reverse);

// Every byte of `source`, NUL included, appended to `result`.
void RecodeDosToWin(std::string_view source, std::string& result);
void RecodeWinToDos(std::string_view source, std::string& result);

} // namespace convert
