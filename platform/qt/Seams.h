#pragma once
// Seams for in-process tests: answer message boxes, file dialogs and shell
// requests without a modal loop, and lower the editor's capacity. The program
// itself never sets them.

#include "platform/core/AnsiString.h"

#include <cstddef>
#include <functional>
#include <optional>

class TOpenDialog;

namespace Seams {

struct MessageBoxShown {
    AnsiString Caption;
    AnsiString Text;
    bool ErrorIcon;
};
// Receives every message box instead of showing it; empty restores real boxes.
void SetMessageBoxHandler(std::function<void(const MessageBoxShown&)> Handler);

// Answers file dialogs: the chosen full path, or nothing for a cancel.
void SetFileDialogHandler(std::function<std::optional<AnsiString>(const TOpenDialog&)> Handler);

struct ShellRequest {
    AnsiString Operation;
    AnsiString File;
    AnsiString Parameters;
    AnsiString Directory;
    int ShowCmd;
};
void SetShellHandler(std::function<void(const ShellRequest&)> Handler);

// 0 restores the default capacity.
void SetMemoCapacity(std::size_t Bytes);

// Answers whether a tray host is on the desktop (offscreen has none);
// nothing restores asking the desktop.
void SetTrayAvailable(std::optional<bool> Available);

} // namespace Seams
