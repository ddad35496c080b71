#pragma once

#include "convert/PairTables.h"

#include <cstddef>
#include <utility>

// The Ukrainian and Belarusian layouts against the same Latin (QWERTY) keys: each is the Russian
// layout with a few keys changed (code page 1251, which holds their letters).
namespace convert {

using KeyChange = std::pair<std::uint8_t, std::uint8_t>; // Latin character, what the layout gives

// The Russian pairs with `changes` applied: a Latin key already present gives its new character,
// a new one is added at the end of both tables.
template <std::size_t N, std::size_t C>
constexpr std::pair<ByteTable<N + C>, ByteTable<N + C>>
ChangedKeys(const ByteTable<N>& latin, const ByteTable<N>& cyrillic,
            const std::array<KeyChange, C>& changes) {
    ByteTable<N + C> from{};
    ByteTable<N + C> to{};
    for (std::size_t i = 0; i < N; ++i) {
        from[i] = latin[i];
        to[i] = cyrillic[i];
    }
    std::size_t size = N;
    for (const auto& [key, character] : changes) {
        std::size_t at = 0;
        while (at < size && from[at] != key) {
            ++at;
        }
        if (at == size) {
            ++size;
        }
        from[at] = key;
        to[at] = character;
    }
    // Unused places repeat the first pair: a repeated entry changes nothing.
    for (std::size_t i = size; i < N + C; ++i) {
        from[i] = from[0];
        to[i] = to[0];
    }
    return {from, to};
}

// clang-format off
inline constexpr std::array<KeyChange, 10> UkrainianChanges{{
    {'`', '\''}, {'~', '~'},
    {'s', 0xB3 /* і */}, {'S', 0xB2 /* І */},
    {'\'', 0xBA /* є */}, {'"', 0xAA /* Є */},
    {']', 0xBF /* ї */}, {'}', 0xAF /* Ї */},
    {'\\', 0xB4 /* ґ */}, {'|', 0xA5 /* Ґ */},
}};
inline constexpr std::array<KeyChange, 6> BelarusianChanges{{
    {'o', 0xA2 /* ў */}, {'O', 0xA1 /* Ў */},
    {'b', 0xB3 /* і */}, {'B', 0xB2 /* І */},
    {']', '\''}, {'}', '\''},
}};
// clang-format on

inline constexpr auto UkrainianKeys = ChangedKeys(LatinKeys, CyrillicKeys, UkrainianChanges);
inline constexpr auto BelarusianKeys = ChangedKeys(LatinKeys, CyrillicKeys, BelarusianChanges);

} // namespace convert
