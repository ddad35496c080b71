#pragma once
// Seams for in-process tests: answer message boxes, file dialogs and shell
// requests without a modal loop, lower the editor's capacity, say whether a
// tray is there. The program itself never sets them. This is their index:
// each setter is defined beside the code it stands in for, named below.

#include "platform/core/AnsiString.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>

class TOpenDialog;

namespace Seams {

// MessageBoxes.cpp: receives every message box instead of showing it; empty
// restores real boxes.
struct MessageBoxShown {
    AnsiString Caption;
    AnsiString Text;
    bool ErrorIcon;
};
void SetMessageBoxHandler(std::function<void(const MessageBoxShown&)> Handler);

// FileDialogs.cpp: answers file dialogs: the chosen full path, or nothing for
// a cancel.
void SetFileDialogHandler(std::function<std::optional<AnsiString>(const TOpenDialog&)> Handler);

// Shell.cpp: receives every shell request instead of the desktop.
struct ShellRequest {
    AnsiString Operation;
    AnsiString File;
    AnsiString Parameters;
    AnsiString Directory;
    int ShowCmd;
};
void SetShellHandler(std::function<void(const ShellRequest&)> Handler);

// Memo.cpp: the editors' capacity in bytes; 0 restores the default.
void SetMemoCapacity(std::size_t Bytes);

// TrayIcon.cpp: answers whether a tray host is on the desktop (offscreen has
// none); nothing restores asking the desktop. How long the icon waits for a
// tray before it reports none; nothing restores half a minute. How many times
// the icons have looked whether a tray is there. Receives every balloon
// message instead of the tray; empty restores the tray's.
void SetTrayAvailable(std::optional<bool> Available);
void SetTrayPatience(std::optional<std::chrono::milliseconds> Patience);
int TrayLooks();
void SetTrayMessageHandler(std::function<void(const AnsiString& Title, const AnsiString& Text)> Handler);

} // namespace Seams
