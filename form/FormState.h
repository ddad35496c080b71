#pragma once
// Module-level state of the main window unit beside the conversion working state: the window
// caption's parts and the automatic switch of the target on minimising into the tray.

#include "platform/core/AnsiString.h"

#include <cstdint>

// The path of the file last loaded or saved; empty after a clear and at start.
extern AnsiString CurrentFileName;
// What the caption shows before the file's path.
extern AnsiString CaptionBase;
// 1 while the program sits in the tray after "Свернуть" switched the target to the clipboard,
// so that the restore switches it back; 0 otherwise.
extern std::int32_t AutoClipboardMode;

// Everything above and the conversion working state as at the program's start: a main window made
// again in the same process (the in-process tests make one per test) starts as the first did.
void ResetModuleState();
