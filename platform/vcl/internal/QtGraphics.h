#pragma once
// Fonts and colours of the forms as Qt draws them.

#include "platform/vcl/Graphics.h"

#include <QColor>
#include <QFont>

// Faces without a Linux counterpart go to metric-compatible ones; heights
// are pixel heights.
QFont ToQFont(const TFont& Font);
// System colours come from the application's palette.
QColor ToQColor(TColor Color);
// The ink itself where it can be read on the background, else the nearest legible colour of its
// hue.
QColor LegibleOn(const QColor& Ink, const QColor& Background);
