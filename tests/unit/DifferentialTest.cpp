#include "TestText.h"
#include "tests/reference/ReferenceScan.h"
#include "tests/reference/VectorPaths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>

namespace reference {

void PrintTo(const ConversionUnderTest& conversion, std::ostream* out) {
    *out << conversion.name;
}

} // namespace reference

namespace {

class AgreesWithPlainScan : public testing::TestWithParam<reference::ConversionUnderTest> {
  protected:
    // The program's own choice of instructions, and every path the processor runs.
    void ExpectSame(const std::string& text) {
        const auto& conversion = GetParam();
        const std::string expected = "prefix" + conversion.plain(text);
        std::string result = "prefix";
        conversion.fast(text, result);
        ASSERT_EQ(result, expected) << "text of " << text.size();
        for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
            result = "prefix";
            conversion.onPath(text, result, path);
            ASSERT_EQ(result, expected) << convert::NameOf(path) << ", text of " << text.size();
        }
    }
};

TEST_P(AgreesWithPlainScan, OnEveryByteValue) {
    ExpectSame(AllBytes());
}

// Lengths up to a few buffer chunks, so that chunk boundaries fall inside replacements.
TEST_P(AgreesWithPlainScan, OnRandomTexts) {
    std::mt19937 random(20240601);
    std::uniform_int_distribution<int> length(0, 10000);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 100; ++round) {
        std::string text(static_cast<std::size_t>(length(random)), '\0');
        for (char& c : text) {
            c = static_cast<char>(byte(random));
        }
        ExpectSame(text);
    }
}

// Long enough for the table of byte pairs the letter replacements build for long texts, with
// an odd length and a run of soft signs, which have no replacement, at the end, so that the
// part written through a buffer reaches far back.
TEST_P(AgreesWithPlainScan, OnALongText) {
    std::mt19937 random(8);
    std::string text((1 << 20) + 4001, '\0');
    for (char& c : text) {
        c = static_cast<char>(random());
    }
    std::fill(text.end() - 300, text.end() - 1, '\xFC');
    ExpectSame(text);
}

// The length is worked out before the first byte is written, so the result grows once and to
// the exact length (allocators may round up a little).
TEST_P(AgreesWithPlainScan, GrowsTheResultOnceToTheExactLength) {
    std::mt19937 random(3);
    std::string text(10000, '\0');
    for (char& c : text) {
        c = static_cast<char>(random());
    }
    std::string result;
    GetParam().fast(text, result);
    EXPECT_LT(result.capacity() - result.size(), 16u);
}

// The tests above cover the paths this processor runs; the others are named here, so that a run
// without them shows.
TEST(VectorPaths, EveryPathRunsOnThisProcessor) {
    const std::string lacked = reference::PathsThisProcessorLacks();
    if (!lacked.empty()) {
        GTEST_SKIP() << "not tested on this processor, which cannot run them: " << lacked;
    }
}

INSTANTIATE_TEST_SUITE_P(Conversions, AgreesWithPlainScan,
                         testing::ValuesIn(reference::AllConversions),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
