// Start-up: the application object, the main window, the message loop. The
// program ends with exit code 0; an error during start-up is shown. Without
// any display it says so and ends with 1 (Qt itself would abort). A start
// while the program already runs brings its window back instead.
#include "form/Form.h"
#include "platform/core/Display.h"
#include "platform/core/LargeBlocks.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/vcl/Application.h"

#include <cstdio>
#include <exception>

int main(int argc, char* argv[]) {
    if (!DisplayNamed()) {
        std::fputs("Tesvar: no display to show the window on (neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set).\n",
                   stderr);
        return 1;
    }
    KeepLargeBlocksInHeap();
    TApplication App(argc, argv);
    if (RestoreRunningProgram())
        return 0;
    try {
        Application->Initialize();
        Application->CreateForm(FMain);
        Application->Run();
    } catch (const std::exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
