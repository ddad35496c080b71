#pragma once
// Contrast between two colours as the accessibility guidelines measure it, and the nearest
// colour of the same hue that a text needs to be read on a given background.

#include <cstdint>

struct Rgb {
    std::uint8_t red, green, blue;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The minimum contrast for text.
constexpr double LegibleContrast = 4.5;

// 0 for black to 1 for white, from the sRGB channels.
double RelativeLuminance(Rgb colour);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 for equal colours, 21 for black on white.
double ContrastRatio(Rgb first, Rgb second);
// The ink itself when it reaches the minimum contrast on the background; otherwise the colour of
// the same hue and saturation whose lightness is the nearest to the ink's that reaches it, going
// lighter on a dark background and darker on a light one. Where even white or black falls short,
// the one of them that comes closest.
Rgb Legible(Rgb ink, Rgb background, double minimum = LegibleContrast);
