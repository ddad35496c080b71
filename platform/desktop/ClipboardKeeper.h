#pragma once
// The clipboard keeper: a small process of its own that the program starts at
// exit, when it still owns the clipboard and no clipboard manager runs. Under
// X the clipboard's content lives in the program that set it; the keeper
// serves the text the program held until another program takes the
// clipboard, then ends.

// The keeper's whole work: reads the UTF-8 text on standard input, takes the
// clipboard with it and serves it until the clipboard passes to another
// program or the display goes away. Exit code 0 once the clipboard passed, 1
// when it could not be taken.
int RunClipboardKeeper(int argc, char** argv);

// Called by the application as it ends, before its windows' connection to the
// display closes: keeps the clipboard the program owns alive after the exit.
// Where a clipboard manager runs, the platform hands the content to it as the
// connection closes; otherwise the keeper is started and takes the clipboard
// over before this returns.
void KeepClipboardAfterExit();
