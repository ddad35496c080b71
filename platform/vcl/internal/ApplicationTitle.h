#pragma once
// The application's title from the executable's path.

#include <QString>

// The file name without folder, cut at its first dot, its first character
// kept and the rest in lower case.
QString TitleFromPath(const QString& ExecutablePath);
