#pragma once
// Per-user settings files, apart from the machine-wide store that TRegistry reaches: Qt's INI
// format under the user's configuration folder, <XDG_CONFIG_HOME or ~/.config>/<Organisation>/
// <Name>.conf.

#include "platform/core/AnsiString.h"

// The key's value as UTF-8 text, Default when the file or the key is missing; an empty value
// stays empty.
AnsiString ReadUserSetting(const AnsiString& Organisation, const AnsiString& Name,
                           const AnsiString& Key, const AnsiString& Default);
