#pragma once
// X's compound text: ISO 2022 designations switching the character sets of
// the left (GL) and right (GR) halves, and extended segments in UTF-8. The
// sets other programs send Cyrillic and Latin text in are known (ASCII,
// ISO 8859-1, ISO 8859-5, UTF-8); characters of any other set become U+FFFD.

#include <QByteArray>
#include <QString>

QString DecodeCompoundText(const QByteArray& Bytes);
