#pragma once
// Starting the program at login: the user's entry in the desktop's XDG autostart folder,
// <XDG_CONFIG_HOME or ~/.config>/autostart/, which starts the program straight into the tray.
// The desktops' own autostart settings show and change the same entry.

#include "platform/core/AnsiString.h"

// Where the entry is.
AnsiString AutostartEntryFile();

// Writes the entry that starts Program (an absolute path) with TrayArgument. Raises
// EFCreateError or EWriteError when it cannot be written.
void EnableAutostart(const AnsiString& Program, const AnsiString& TrayArgument);

// Removes the entry; nothing to do when there is none. Raises EFCreateError when it cannot be
// removed.
void DisableAutostart();
