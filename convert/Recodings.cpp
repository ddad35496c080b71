/*
 * Both directions are the same table substitution; only the map, built at compile time in the
 * header, differs.
 */
#include "convert/Recodings.h"

#include "convert/PairConversions.h"

namespace convert {

void RecodeDosToWin(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, DosToWinMap);
}

void RecodeWinToDos(std::string_view source, std::string& result) {
    SubstituteByTable(source, result, WinToDosMap);
}

} // namespace convert
