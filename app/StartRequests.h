#pragma once
// What a start of the program asks of the one already running: its window back, or a command
// on the selection or the clipboard ("Tesvar --selection N", "Tesvar --clipboard N", N a
// window command's number or the filter's name for any command). A key bound in the desktop's own settings to
// such a command line works as our own global shortcut does.

#include <optional>
#include <string>

// The request these arguments make, one short line: "restore", "selection NAME" or
// "clipboard NAME" with NAME the command's name in the filter. Nothing, with the reason in Error, when they name no command.
std::optional<std::string> StartRequest(int argc, char* argv[], std::string& Error);

// Runs a command request in this program once its main window is made; other lines are ignored.
// An error of the command is shown in the error box, as from our own key.
void RunCommandRequest(const std::string& Request);
