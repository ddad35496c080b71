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
