#include "convert/ByteLookup.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"
#include "convert/VectorKernels.h"
#include "tests/reference/VectorPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

std::vector<convert::byte_lookup::Kernel> KernelsThisProcessorRuns() {
    std::vector<convert::byte_lookup::Kernel> kernels;
    for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
        kernels.push_back(convert::KernelsFor(path).lookUp);
    }
    return kernels;
}

// Every length up to a few vector widths, at every alignment of a vector, so that each kernel's
// tail and its vector loop both run.
TEST(ByteLookup, EveryKernelMapsEachByteAndWritesNothingBeyond) {
    std::mt19937 random(5);
    convert::ByteMap map;
    for (char& entry : map) {
        entry = static_cast<char>(random());
    }
    std::string source(300, '\0');
    for (char& byte : source) {
        byte = static_cast<char>(random());
    }
    const auto kernels = KernelsThisProcessorRuns();
    for (std::size_t k = 0; k < kernels.size(); ++k) {

        for (std::size_t offset = 0; offset < 64; offset += 7) {
            for (std::size_t length = 0; length + offset <= source.size(); ++length) {
                std::string destination(length + 1, '#');
                kernels[k](map, source.data() + offset, length, destination.data());
                std::string expected;
                for (std::size_t i = 0; i < length; ++i) {
                    expected += map[static_cast<unsigned char>(source[offset + i])];
                }
                ASSERT_EQ(destination, expected + '#')
                    << "kernel " << k << " offset " << offset << " length " << length;
            }
        }
    }
}

// A destination larger than the caches is written with streamed stores from its first aligned
// line on: a misaligned start, the end, and a conversion in place all come out as byte by byte.
TEST(ByteLookup, EveryKernelMapsALongTextAsThePlainLoopDoes) {
    std::mt19937 random(13);
    convert::ByteMap map;
    for (char& entry : map) {
        entry = static_cast<char>(random());
    }
    std::string source(convert::byte_lookup::StreamedFrom + 77, '\0');
    for (char& byte : source) {
        byte = static_cast<char>(random());
    }
    std::string expected(source.size(), '\0');
    convert::byte_lookup::Plain(map, source.data(), source.size(), expected.data());
    for (const auto kernel : KernelsThisProcessorRuns()) {
        std::string destination(source.size() + 4, '#');
        kernel(map, source.data(), source.size(), destination.data() + 3);
        ASSERT_TRUE(destination == "###" + expected + "#");
        std::string inPlace = source;
        kernel(map, inPlace.data(), inPlace.size(), inPlace.data());
        ASSERT_TRUE(inPlace == expected);
    }
}

// The vector kernels skip the parts of a map that leave bytes as they are: maps that change a
// single byte, a whole half, or nothing, and the conversions' own, on all 256 bytes.
TEST(ByteLookup, EveryKernelMapsEveryByteOfSparseMaps) {
    convert::ByteMap identity;
    for (int byte = 0; byte < 256; ++byte) {
        identity[byte] = static_cast<char>(byte);
    }
    std::vector<convert::ByteMap> maps = {identity,
                                          convert::LayoutSwapMap,
                                          convert::CaseMap,
                                          convert::RusToEngMap,
                                          convert::EngToRusMap,
                                          convert::DosToWinMap,
                                          convert::WinToDosMap};
    for (const int changed : {0x00, 0x7F, 0x80, 0x8F, 0xF0, 0xFF}) {
        convert::ByteMap one = identity;
        one[changed] = 'x';
        maps.push_back(one);
    }
    convert::ByteMap upperHalf = identity;
    for (int byte = 0x80; byte < 256; ++byte) {
        upperHalf[byte] = '?';
    }
    maps.push_back(upperHalf);
    std::string source;
    for (int round = 0; round < 2; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            source += static_cast<char>(round == 0 ? byte : 255 - byte);
        }
    }
    for (const convert::ByteMap& map : maps) {
        std::string expected;
        for (const char byte : source) {
            expected += map[static_cast<unsigned char>(byte)];
        }
        for (const auto kernel : KernelsThisProcessorRuns()) {
            std::string destination(source.size(), '#');
            kernel(map, source.data(), source.size(), destination.data());
            EXPECT_EQ(destination, expected) << "map " << &map - maps.data();
        }
    }
}

// Sums on every path: the letter replacements' lengths, whose common value is not the byte,
// maps sharing one value but for a byte or a half, a random map, and every byte value both
// in the vector loops and in their tails.
TEST(ByteLookup, SumOfLookUpsOnEveryPath) {
    std::mt19937 random(9);
    convert::ByteMap randomMap;
    for (char& entry : randomMap) {
        entry = static_cast<char>(random());
    }
    convert::ByteMap threes;
    threes.fill(3);
    std::vector<convert::ByteMap> maps = {convert::TranslitMap.lengths,
                                          convert::LookalikeMap.lengths, randomMap, threes};
    for (const int changed : {0x00, 0x20, 0x7F, 0x80, 0xFF}) {
        convert::ByteMap one = threes;
        one[changed] = static_cast<char>(0xFF);
        maps.push_back(one);
    }
    convert::ByteMap upperHalf = threes;
    std::fill(upperHalf.begin() + 0x80, upperHalf.end(), 200);
    maps.push_back(upperHalf);
    std::string source;
    for (int round = 0; round < 5; ++round) {
        for (int byte = 0; byte < 256; ++byte) {
            source += static_cast<char>(round % 2 == 0 ? byte : random());
        }
    }
    for (const convert::ByteMap& map : maps) {
        for (const std::size_t length : {std::size_t{0}, std::size_t{31}, std::size_t{200},
                                         source.size() - 3, source.size()}) {
            std::size_t expected = 0;
            for (std::size_t i = 0; i < length; ++i) {
                expected += static_cast<unsigned char>(map[static_cast<unsigned char>(source[i])]);
            }
            for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
                EXPECT_EQ(convert::KernelsFor(path).sumOfLookUps(map, source.data(), length),
                          expected)
                    << "map " << &map - maps.data() << ", " << convert::NameOf(path) << ", length "
                    << length;
            }
        }
    }
}

} // namespace
