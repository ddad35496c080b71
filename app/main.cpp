// Start-up: the application object, the main window, the message loop. The
// program ends with exit code 0; an error during start-up is shown. Without
// any display it says so and ends with 1 (Qt itself would abort). A start
// while the program already runs brings its window back instead, or hands it
// the command asked for on the selection or the clipboard; with none running,
// the command runs in this one once its window is made.
#include "app/StartRequests.h"
#include "form/Form.h"
#include "platform/core/Display.h"
#include "platform/core/LargeBlocks.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/vcl/Application.h"

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

int main(int argc, char* argv[]) {
    std::string Error;
    const std::optional<std::string> Request = StartRequest(argc, argv, Error);
    if (!Request) {
        std::fprintf(stderr, "Tesvar: %s\n", Error.c_str());
        return 2;
    }
    if (!DisplayNamed()) {
        std::fputs("Tesvar: no display to show the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set).\n",
                   stderr);
        return 1;
    }
    KeepLargeBlocksInHeap();
    TApplication App(argc, argv);
    if (HandToRunningProgram(*Request, RunCommandRequest))
        return 0;
    try {
        Application->Initialize();
        Application->CreateForm(FMain);
        // Before the window shows: the selection's application still has the keyboard.
        RunCommandRequest(*Request);
        Application->Run();
    } catch (const std::exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
