#pragma once
// Per-user settings files, apart from the machine-wide store that TRegistry reaches: Qt's INI
// format under the user's configuration folder, <XDG_CONFIG_HOME or ~/.config>/<Organisation>/
// <Name>.conf.

#include "platform/core/AnsiString.h"

#include <map>
#include <optional>

// The key's value as UTF-8 text, Default when the file or the key is missing; an empty value
// stays empty.
AnsiString ReadUserSetting(const AnsiString& Organisation, const AnsiString& Name,
                           const AnsiString& Key, const AnsiString& Default);

// Every key's value as ReadUserSetting gives it; none when the file is missing.
std::map<AnsiString, AnsiString> ReadUserSettings(const AnsiString& Organisation,
                                                  const AnsiString& Name);

// Where the file lies.
AnsiString UserSettingsFile(const AnsiString& Organisation, const AnsiString& Name);

// The file's bytes when it is a regular file, read without ever waiting: a FIFO, a socket or a
// device in its place would hold the program for as long as nobody writes to it. None for
// anything else or a file that cannot be read.
std::optional<AnsiString> UserSettingsBytes(const AnsiString& Organisation, const AnsiString& Name);

// Stores the key's value; false when the file cannot be written.
bool WriteUserSetting(const AnsiString& Organisation, const AnsiString& Name, const AnsiString& Key,
                      const AnsiString& Value);
