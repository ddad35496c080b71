/*
 * Converts the forms' fonts and colours to Qt's classes. ToQFont swaps some face names for
 * Liberation faces and carries over size and style; ToQColor looks system colours up in the
 * palette and unpacks the others; LegibleOn passes two colours to Legible and wraps its answer.
 * The palette is read on each call, so a colour converted earlier does not follow a palette
 * change.
 */
#include "platform/vcl/internal/QtGraphics.h"

#include "platform/core/Contrast.h"

#include <QApplication>
#include <QPalette>

#include <cstdlib>

namespace {

struct FaceSubstitute {
    const char* Name;
    const char* Face;
    QFont::StyleHint Hint;
};

constexpr FaceSubstitute FaceSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans", QFont::SansSerif},
    {"Arial", "Liberation Sans", QFont::SansSerif},
    {"Arial Cyr", "Liberation Sans", QFont::SansSerif},
    {"Times New Roman", "Liberation Serif", QFont::Serif},
    {"Times New Roman Cyr", "Liberation Serif", QFont::Serif},
    {"Courier New", "Liberation Mono", QFont::Monospace},
};

} // namespace

QFont ToQFont(const TFont& Font) {
    const QString Name = QString::fromUtf8(Font.Name());
    QFont Result(Name);
    for (const FaceSubstitute& Substitute : FaceSubstitutes) {
        // The whole name must match, in upper or lower case; other names go to Qt as they are.
        if (Name.compare(QLatin1String(Substitute.Name), Qt::CaseInsensitive) == 0) {
            Result.setFamilies({QString::fromLatin1(Substitute.Face)});
            Result.setStyleHint(Substitute.Hint);
            break;
        }
    }
    // A negative height is the character height, a positive one the cell
    // height; both are taken as Qt's pixel size, which is close enough to
    // either for the heights forms use.
    const int Pixels = std::abs(Font.Height());
    // Heights -13 and 13 both give 13 pixels. Height 0 leaves Qt's default size, since
    // setPixelSize() needs a value above 0.
    if (Pixels > 0)
        Result.setPixelSize(Pixels);
    Result.setBold(Font.Style() & fsBold);
    Result.setItalic(Font.Style() & fsItalic);
    Result.setUnderline(Font.Style() & fsUnderline);
    return Result;
}

QColor ToQColor(TColor Color) {
    if (Color & 0x80000000u) {
        const QPalette Palette = QApplication::palette();
        switch (Color & 0xFFu) {
        case 5: // window background
            return Palette.color(QPalette::Base);
        case 8: // window text
            return Palette.color(QPalette::WindowText);
        default: // button face and the rest
            return Palette.color(QPalette::Window);
        }
    }
    // Red sits in the lowest byte: 0x0080FF gives red 255, green 128 and blue 0.
    return QColor(Color & 0xFFu, (Color >> 8) & 0xFFu, (Color >> 16) & 0xFFu);
}

QColor LegibleOn(const QColor& Ink, const QColor& Background) {
    auto ToRgb = [](const QColor& Colour) {
        return Rgb{static_cast<std::uint8_t>(Colour.red()),
                   static_cast<std::uint8_t>(Colour.green()),
                   static_cast<std::uint8_t>(Colour.blue())};
    };
    // The leading :: is needed: the variable of the same name already hides the function within
    // its own initialiser.
    const Rgb Legible = ::Legible(ToRgb(Ink), ToRgb(Background));
    return QColor(Legible.red, Legible.green, Legible.blue);
}
