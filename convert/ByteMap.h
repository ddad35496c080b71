#pragma once

#include "convert/PairTables.h"

#include <array>
#include <cstddef>

namespace convert {

// The output byte for every input byte.
using ByteMap = std::array<char, 256>;

// Bytes absent from `from` give themselves. A byte listed more than once takes the target of
// its lowest index: the entries are stored from the last to the first, so the lowest is
// stored last.
template <std::size_t N>
constexpr ByteMap MakeByteMap(const ByteTable<N>& from, const ByteTable<N>& to) {
    ByteMap map{};
    for (std::size_t byte = 0; byte < map.size(); ++byte) {
        map[byte] = static_cast<char>(byte);
    }
    for (std::size_t j = N; j-- > 0;) {
        map[from[j]] = static_cast<char>(to[j]);
    }
    return map;
}

} // namespace convert
