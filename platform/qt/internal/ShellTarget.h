#pragma once
// What the desktop is asked to open for a shell request.

#include <QUrl>

// A name with a scheme ("http://host") as it is; any other name as a local file, relative
// to Directory when given and to the current folder otherwise. File names are UTF-8.
QUrl ShellTarget(const char* File, const char* Directory);
