/*
 * Checks the byte tables behind the layout and case conversions for duplicates, for the overlap of
 * the two key tables and for matching case pairs.
 */
#include "convert/PairTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

template <std::size_t N> bool EveryByteOnce(const convert::ByteTable<N>& table) {
    // A set drops duplicates, so its size equals N only when no byte occurs twice.
    return std::set<std::uint8_t>(table.begin(), table.end()).size() == N;
}

TEST(PairTables, EachKeyTableAndCaseTableListsEveryByteOnce) {
    EXPECT_TRUE(EveryByteOnce(convert::LatinKeys));
    EXPECT_TRUE(EveryByteOnce(convert::CyrillicKeys));
    EXPECT_TRUE(EveryByteOnce(convert::CaseFrom));
    EXPECT_TRUE(EveryByteOnce(convert::CaseTo));
}

TEST(PairTables, LayoutSwapHalvesShareNinePunctuationBytes) {
    std::string shared;
    for (const std::uint8_t byte : convert::LatinKeys) {
        if (std::ranges::count(convert::CyrillicKeys, byte) == 1) {
            shared += static_cast<char>(byte);
        }
    }
    // Sorting by byte value makes the result independent of the order of keys in the table.
    std::ranges::sort(shared);
    EXPECT_EQ(shared, "!\"%,./:;?");
}

TEST(PairTables, CaseToIsCaseFromInTheOtherCase) {
    for (std::size_t j = 0; j < 52; ++j) {
        // Upper and lower case of an ASCII letter differ only in bit 0x20, as in A (0x41) and a
        // (0x61).
        EXPECT_EQ(convert::CaseTo[j] ^ 0x20, convert::CaseFrom[j]) << j;
    }
    // The remaining 66 entries are the Russian letters in both cases. The absolute difference
    // serves both directions, from capital to small and back.
    for (std::size_t j = 52; j < 118; ++j) {
        const std::uint8_t from = convert::CaseFrom[j];
        // Ё and ё lie 0x10 apart, the other Russian letters 0x20.
        const int distance = from == 0xA8 || from == 0xB8 ? 0x10 : 0x20;
        EXPECT_EQ(std::abs(convert::CaseTo[j] - from), distance) << j;
    }
}

} // namespace
