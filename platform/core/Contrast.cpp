#include "platform/core/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(std::uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

struct Hsl {
    double hue, saturation, lightness; // hue in sixths of a turn, 0 to 6
};

Hsl ToHsl(Rgb colour) {
    const double r = colour.red / 255.0, g = colour.green / 255.0, b = colour.blue / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    const double chroma = high - low;
    const double lightness = (high + low) / 2;
    if (chroma == 0)
        return {0, 0, lightness};
    const double hue = high == r   ? std::fmod((g - b) / chroma + 6, 6)
                       : high == g ? (b - r) / chroma + 2
                                   : (r - g) / chroma + 4;
    return {hue, chroma / (1 - std::abs(2 * lightness - 1)), lightness};
}

Rgb FromHsl(const Hsl& colour) {
    const double reach = colour.saturation * std::min(colour.lightness, 1 - colour.lightness);
    // Each channel's place on the colour wheel, in twelfths of a turn: red 0, green 8, blue 4.
    auto channel = [&](double place) {
        const double k = std::fmod(place + 2 * colour.hue, 12);
        const double value =
            colour.lightness - reach * std::clamp(std::min(k - 3, 9 - k), -1.0, 1.0);
        return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    return {channel(0), channel(8), channel(4)};
}

constexpr Rgb White{255, 255, 255};
constexpr Rgb Black{0, 0, 0};

} // namespace

double RelativeLuminance(Rgb colour) {
    return 0.2126 * Linear(colour.red) + 0.7152 * Linear(colour.green) +
           0.0722 * Linear(colour.blue);
}

double ContrastRatio(Rgb first, Rgb second) {
    const double a = RelativeLuminance(first), b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Along a line of constant hue and saturation every channel grows with the lightness, so the
// contrast with the background grows steadily towards white (or black): the first step that
// reaches the minimum is found by halving.
Rgb Legible(Rgb ink, Rgb background, double minimum) {
    if (ContrastRatio(ink, background) >= minimum)
        return ink;
    const bool lighter = ContrastRatio(White, background) >= ContrastRatio(Black, background);
    const Rgb extreme = lighter ? White : Black;
    if (ContrastRatio(extreme, background) < minimum)
        return extreme;
    const Hsl start = ToHsl(ink);
    const double span = lighter ? 1 - start.lightness : -start.lightness;
    auto at = [&](int step) {
        return FromHsl({start.hue, start.saturation, start.lightness + span * step / 1000.0});
    };
    int low = 0, high = 1000; // at(low) falls short, at(high) reaches the minimum
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (ContrastRatio(at(middle), background) >= minimum ? high : low) = middle;
    }
    return at(high);
}
