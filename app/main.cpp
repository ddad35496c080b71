// Start-up: the application object, the main window, the message loop. The
// program always ends with exit code 0; an error during start-up is shown.
#include "form/Form.h"
#include "platform/qt/Application.h"

#include <exception>

int main(int argc, char* argv[]) {
    TApplication App(argc, argv);
    try {
        Application->Initialize();
        Application->CreateForm(FMain);
        Application->Run();
    } catch (const std::exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
