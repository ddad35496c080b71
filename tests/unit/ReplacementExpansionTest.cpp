/*
 * Compares the fast loops that replace each byte by zero to four characters with the plain
 * byte-by-byte loop. Maps supplies three replacement maps, FastExpansions wraps each fast loop for
 * one map in a common signature, and Expanded runs a loop in a buffer of a given size and watches
 * the byte behind it. The plain loop is first checked against literal results, since the other
 * tests take its output as the truth.
 */
#include "convert/ReplacementExpansion.h"
#include "convert/VectorKernels.h"
#include "tests/reference/VectorPaths.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using convert::MaxReplacementLength;
using convert::ReplacementMap;
using convert::replacement_expansion::ReplacementPairs;
using convert::replacement_expansion::WriteOverrun;

// Every byte replaced by none to four random characters.
ReplacementMap RandomMap() {
    // The fixed seed gives the same map on each run, so a failure can be repeated.
    std::mt19937 random(17);
    // Being static, the strings outlive the call, so views of them would stay valid in the
    // returned map.
    static std::array<std::string, 256> texts;
    std::array<convert::Replacement, 256> replacements;
    for (std::size_t byte = 0; byte < 256; ++byte) {
        texts[byte].resize(random() % (MaxReplacementLength + 1));
        for (char& character : texts[byte]) {
            character = static_cast<char>(random());
        }
        replacements[byte] = {static_cast<std::uint8_t>(byte), texts[byte]};
    }
    return convert::MakeReplacementMap(replacements);
}

// The maps are built once and live until the program ends, which lets the loops below hold
// references to them. Tests pick them by index: 0 is transliteration, 1 the lookalike glyphs, 2
// the random map.
const std::vector<ReplacementMap>& Maps() {
    static const std::vector<ReplacementMap> maps = {
        convert::MakeReplacementMap(convert::TranslitReplacements),
        convert::MakeReplacementMap(convert::LookalikeGlyphs),
        RandomMap(),
    };
    return maps;
}

using Expansion = std::function<char*(const char* source, std::size_t length, char* destination)>;

// Each loop but the byte-by-byte one, for `map`.
std::vector<Expansion> FastExpansions(const ReplacementMap& map) {
    std::vector<Expansion> expansions;
    for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
        const auto kernel = convert::KernelsFor(path).expand;
        // A path may use the plain loop as its kernel; comparing that with itself would show
        // nothing.
        if (kernel != convert::replacement_expansion::Plain) {
            expansions.emplace_back(
                [&map, kernel](const char* source, std::size_t length, char* destination) {
                    return kernel(map, source, length, destination);
                });
        }
    }
    // std::function needs a target that can be copied, which a captured unique_ptr would prevent.
    // With a shared pointer the copies use one table.
    const auto pairs = std::make_shared<const ReplacementPairs>(map);
    expansions.emplace_back([pairs](const char* source, std::size_t length, char* destination) {
        return pairs->Expand(source, length, destination);
    });
    return expansions;
}

std::string Expanded(const Expansion& expand, std::string_view source, std::size_t room) {
    // The extra byte is a guard: a loop told it has `room` bytes must leave the # behind them as
    // it was.
    std::string destination(room + 1, '#');
    const char* end = expand(source.data(), source.size(), destination.data());
    EXPECT_EQ(destination.back(), '#') << "wrote beyond its room of " << room;
    // The loops return the end of their output. Anything they wrote between there and the guard is
    // scratch and is cut off.
    return destination.substr(0, static_cast<std::size_t>(end - destination.data()));
}

std::string PlainExpanded(const ReplacementMap& map, std::string_view source) {
    const Expansion plain = [&map](const char* source, std::size_t length, char* destination) {
        return convert::replacement_expansion::Plain(map, source, length, destination);
    };
    // Four bytes for each source byte is the worst case, so this room always suffices.
    return Expanded(plain, source, MaxReplacementLength * source.size());
}

TEST(ReplacementExpansion, PlainKernelWritesEachReplacementInOrder) {
    // Ж gives "}I{ ", x stays, the blank becomes three and Ь gives "b ". In the transliteration
    // below, Ь gives nothing and Щ gives "Sh".
    EXPECT_EQ(PlainExpanded(Maps()[1], "\xC6x \xDC"), "}I{ x   b ");
    EXPECT_EQ(PlainExpanded(Maps()[0], "\xDC\xD9y"), "Shy");
}

// Every length up to a few blocks at several alignments, with bytes drawn mostly from the
// letters so that every replacement length occurs in every block; in either room a loop may
// be given.
TEST(ReplacementExpansion, FastLoopsAgreeWithThePlainOne) {
    std::mt19937 random(11);
    std::string source(400, '\0');
    for (char& byte : source) {
        // Three bytes in four come from 0xC0 to 0xFF, the rest from the whole range.
        byte = static_cast<char>(random() % 4 == 0 ? random() : 0xC0 + random() % 64);
    }
    for (std::size_t m = 0; m < Maps().size(); ++m) {
        const ReplacementMap& map = Maps()[m];
        for (const Expansion& expand : FastExpansions(map)) {
            // Offsets 0, 13, 26, 39 and 52 shift the start of the source against any block
            // boundary.
            for (std::size_t offset = 0; offset < 64; offset += 13) {
                for (std::size_t length = 0; length + offset <= source.size(); ++length) {
                    const std::string_view part(source.data() + offset, length);
                    const std::string expected = PlainExpanded(map, part);
                    // The worst-case room may leave less than WriteOverrun bytes behind the
                    // output, or none when every replacement has four characters, so a loop must
                    // then finish without writing past its result.
                    ASSERT_EQ(Expanded(expand, part, MaxReplacementLength * length), expected)
                        << "map " << m << " offset " << offset << " length " << length;
                    // Here the room follows the actual output: if 10 bytes expand to 12, the loop
                    // gets 12 plus WriteOverrun, and may write scratch only that far.
                    ASSERT_EQ(Expanded(expand, part, expected.size() + WriteOverrun), expected)
                        << "map " << m << " offset " << offset << " length " << length;
                }
            }
        }
    }
}

// Every pair of byte values, in both orders and at both parities.
TEST(ReplacementExpansion, PairTableHoldsEveryPairOfBytes) {
    std::string source;
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            source += static_cast<char>(first);
            source += static_cast<char>(second);
        }
    }
    for (const ReplacementMap& map : Maps()) {
        const auto pairs = std::make_unique<const ReplacementPairs>(map);
        // Offset 1 shifts the pairing by one byte, so that the second byte of one pair meets the
        // first of the next. It also makes the length odd, leaving a last byte without a partner.
        for (const std::size_t offset : {0, 1}) {
            const std::string_view part(source.data() + offset, source.size() - offset);
            std::string destination(MaxReplacementLength * part.size(), '\0');
            const char* end = pairs->Expand(part.data(), part.size(), destination.data());
            ASSERT_EQ(std::string_view(destination.data(),
                                       static_cast<std::size_t>(end - destination.data())),
                      PlainExpanded(map, part));
        }
    }
}

} // namespace
