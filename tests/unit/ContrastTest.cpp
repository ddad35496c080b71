// Contrast ratios and the legible colour a fixed ink becomes on a background.
#include "platform/core/Contrast.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

namespace {

Rgb Hex(std::uint32_t value) {
    return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
            static_cast<std::uint8_t>(value)};
}

std::string Name(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.red, colour.green, colour.blue);
    return text;
}

// Which channels are the larger, which equal: what the hue is made of.
int ChannelOrder(Rgb colour) {
    auto sign = [](int a, int b) { return (a > b) - (a < b); };
    return 9 * sign(colour.red, colour.green) + 3 * sign(colour.green, colour.blue) +
           sign(colour.red, colour.blue);
}

} // namespace

TEST(ContrastRatio, KnownPairs) {
    const struct {
        std::uint32_t first, second;
        double ratio;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0},  {0xFFFFFF, 0x000000, 21.0}, // either order
        {0x0000FF, 0xFFFFFF, 8.59},  {0x0000FF, 0x323232, 1.49},
        {0x767676, 0xFFFFFF, 4.54},  {0x777777, 0xFFFFFF, 4.48}, // either side of 4.5
        {0x808080, 0xEFEFEF, 3.435}, {0xEEEEEC, 0x353535, 10.56},
        {0x800000, 0x323232, 1.17},  {0x123456, 0x123456, 1.0},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(ContrastRatio(Hex(c.first), Hex(c.second)), c.ratio, 0.005)
            << Name(Hex(c.first)) << " on " << Name(Hex(c.second));
    }
}

TEST(Legible, AnInkThatReachesTheMinimumStaysExactly) {
    for (const std::uint32_t ink : {0x0000FF, 0x000080, 0x800000, 0x800080, 0x767676}) {
        EXPECT_EQ(Legible(Hex(ink), Hex(0xFFFFFF)), Hex(ink)) << Name(Hex(ink));
    }
    EXPECT_EQ(Legible(Hex(0xEEEEEC), Hex(0x323232)), Hex(0xEEEEEC));
}

// The window's fixed colours on a dark window, and light or middle inks on light ones: the
// result reaches the minimum, no further than a step of lightness past it, keeps its hue, and
// goes lighter on a dark background, darker on a light one.
TEST(Legible, AnInkThatFallsShortMovesInLightnessOnlyAsFarAsNeeded) {
    const struct {
        std::uint32_t ink, background, expected;
    } cases[] = {
        {0x0000FF, 0x323232, 0x8D8DFF}, {0x000080, 0x323232, 0x8D8DFF},
        {0x800000, 0x323232, 0xFF6767}, {0x800080, 0x323232, 0xFF3EFF},
        {0x808080, 0x323232, 0x999999}, {0x808080, 0xEFEFEF, 0x6C6C6C},
        {0xFFFF00, 0xFFFFFF, 0x7A7A00}, // lighter than its light background: darker
        {0x1A2B3C, 0x101010, 0x4D7FB1}, // darker than its dark background: lighter
    };
    for (const auto& c : cases) {
        const Rgb ink = Hex(c.ink), background = Hex(c.background);
        const Rgb result = Legible(ink, background);
        SCOPED_TRACE(Name(ink) + " on " + Name(background) + " gives " + Name(result));
        EXPECT_GE(ContrastRatio(result, background), LegibleContrast);
        EXPECT_LT(ContrastRatio(result, background), LegibleContrast + 0.1);
        EXPECT_EQ(ChannelOrder(result), ChannelOrder(ink));
        const bool darkBackground = RelativeLuminance(background) < 0.18;
        EXPECT_EQ(RelativeLuminance(result) > RelativeLuminance(ink), darkBackground);
        EXPECT_EQ(result, Hex(c.expected));
    }
}

// On a middle grey no colour reaches 7:1: the one of white and black with more contrast is the
// best there is (black on #767676, 4.62 against white's 4.54; white on #707070).
TEST(Legible, AMinimumNoColourReachesGivesTheBestExtreme) {
    EXPECT_EQ(Legible(Hex(0x0000FF), Hex(0x767676), 7.0), Hex(0x000000));
    EXPECT_EQ(Legible(Hex(0x0000FF), Hex(0x707070), 7.0), Hex(0xFFFFFF));
    EXPECT_EQ(Legible(Hex(0xFFFFFF), Hex(0x808080), 7.0), Hex(0x000000));
}
