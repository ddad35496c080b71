/*
 * Recodes zero-terminated text through a byte map, one map for each direction. The terminator is
 * written separately after the mapped bytes, so the destination needs room for length + 1 bytes.
 */
#include "platform/core/OemConversion.h"

#include "convert/PairConversions.h"
#include "convert/Recodings.h"

#include <cstring>

namespace {

void Recode(const convert::ByteMap& map, const char* source, char* destination) {
    const std::size_t length = std::strlen(source);
    convert::SubstituteBytes(map, source, length, destination);
    destination[length] = '\0';
}

} // namespace

void OemToCharA(const char* source, char* destination) {
    Recode(convert::DosToWinMap, source, destination);
}

void CharToOemA(const char* source, char* destination) {
    Recode(convert::WinToDosMap, source, destination);
}
