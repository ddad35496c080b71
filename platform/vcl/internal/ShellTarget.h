#pragma once
// What the desktop is asked to open for a shell request.

#include <QString>
#include <QUrl>

// A name with a scheme ("http://host") as it is; any other name as a local file, relative
// to Directory when given and to the current folder otherwise. A relative name without a
// Directory that the current folder does not hold is taken from DataFolder when that holds
// it: the help document is found wherever the program was started. File names are UTF-8.
QUrl ShellTarget(const char* File, const char* Directory, const QString& DataFolder);

// The program's own data folder, "share/tesvar" beside the folder of the executable: so for
// an installed program, an unpacked package and the build tree alike.
QString ProgramDataFolder();
