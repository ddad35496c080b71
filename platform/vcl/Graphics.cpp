/*
 * Stores font properties and reports each store through OnChange, even when the value stays the
 * same.
 */
#include "platform/vcl/Graphics.h"

void TFont::SetName(const AnsiString& Value) {
    FName = Value;
    Changed();
}

void TFont::SetHeight(int Value) {
    FHeight = Value;
    Changed();
}

void TFont::SetStyle(TFontStyles Value) {
    FStyle = Value;
    Changed();
}

void TFont::SetColor(TColor Value) {
    FColor = Value;
    Changed();
}

void TFont::SetCharset(std::uint8_t Value) {
    FCharset = Value;
    Changed();
}

// Leaves OnChange out of the copy: this font keeps its own listener, which hears one change, not
// five.
void TFont::Assign(const TFont& Source) {
    FName = Source.FName;
    FHeight = Source.FHeight;
    FStyle = Source.FStyle;
    FColor = Source.FColor;
    FCharset = Source.FCharset;
    Changed();
}

void TFont::Changed() {
    // Calling an empty std::function would throw.
    if (OnChange)
        OnChange();
}
