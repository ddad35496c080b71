#pragma once
// The clipboard keeper: a small process of its own that the program starts at
// exit, when it still owns the clipboard and no clipboard manager runs. Under
// X the clipboard's content lives in the program that set it; the keeper
// serves what the program held, every format with its exact bytes, until
// another program takes the clipboard, then ends.

#include <functional>
#include <optional>
#include <string>

// The keeper's whole work: reads the clipboard's formats on standard input,
// takes the clipboard with them and serves them until the clipboard passes to
// another program or the display goes away. Exit code 0 once the clipboard
// passed, 1 when it could not be taken, 2 when the input was not a whole
// clipboard (then the display is not touched).
int RunClipboardKeeper(int argc, char** argv);

// Called by the application as it ends, before its windows' connection to the
// display closes: keeps the clipboard the program owns alive after the exit.
// Where a clipboard manager runs, the platform hands the content to it as the
// connection closes; otherwise the keeper is started and takes the clipboard
// over before this returns. Returns what the user must be told when the
// content is lost.
std::optional<std::string> KeepClipboardAfterExit();

// The keeper's part of that: starts the keeper at KeeperFile with every format
// of the application's clipboard and serves the clipboard meanwhile, until
// ClipboardOwned() is false (the keeper has taken it), the keeper ends or a
// time-out passes; a keeper that has not taken it by then is ended. Nothing
// is handed over, and the keeper not started, when the content is larger than
// the keeper takes. Returns what the user must be told when the content is
// lost.
std::optional<std::string> HandClipboardToKeeper(const std::string& KeeperFile,
                                                 const std::function<bool()>& ClipboardOwned);
