// Start-up: the application object, the desktop services it runs with, the
// main window, the message loop. The program ends with exit code 0; an error
// during start-up is shown, and so is a clipboard that cannot outlive the
// program. Without any display it says so and ends with 1
// (Qt itself would abort). A start while the program already runs brings its
// window back instead, or hands it the command asked for on the selection or
// the clipboard; with none running, the command runs in this one once its
// window is made, and it goes into the tray. "--tray" starts straight into the
// tray, as after "Свернуть". A save in place that a killed program left
// half-done is undone then, and told;
// "--autostart on|off" only writes or removes the user's entry that starts it
// so at login.
#include "app/DesktopMechanisms.h"
#include "app/StartRequests.h"
#include "form/Form.h"
#include "platform/core/Display.h"
#include "platform/core/LargeBlocks.h"
#include "platform/core/OldContentCopy.h"
#include "platform/desktop/Autostart.h"
#include "platform/desktop/ClipboardKeeper.h"
#include "platform/desktop/EndSignals.h"
#include "platform/desktop/GlobalShortcuts.h"
#include "platform/desktop/SelectionCommand.h"
#include "platform/desktop/SingleInstance.h"
#include "platform/desktop/Translations.h"
#include "platform/desktop/WindowSystemChoice.h"
#include "platform/vcl/Application.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>

namespace {

constexpr const char* TrayArgument = "--tray";

int SetAutostart(const char* Choice) {
    const bool On = Choice != nullptr && std::strcmp(Choice, "on") == 0;
    if (!On && (Choice == nullptr || std::strcmp(Choice, "off") != 0)) {
        std::fputs("usage: Tesvar --autostart on|off\n", stderr);
        return 2;
    }
    try {
        if (On)
            EnableAutostart(std::filesystem::read_symlink("/proc/self/exe").string(), TrayArgument);
        else
            DisableAutostart();
    } catch (const std::exception& E) {
        std::fprintf(stderr, "Tesvar: %s\n", E.what());
        return 1;
    }
    std::printf(On ? "Tesvar starts at login, in the tray: %s\n"
                   : "Tesvar no longer starts at login: %s is gone\n",
                AutostartEntryFile().c_str());
    return 0;
}

// A save in place that a killed program or a power loss left half-done is undone, and told.
void RollBackUnfinishedSaves() {
    for (const UnfinishedRewrite& Rewrite : RollBackUnfinishedRewrites()) {
        const AnsiString Interrupted = "Сохранение файла " + Rewrite.file + " было прервано";
        Application->ShowException(Exception(
            Rewrite.keptCopy.empty()
                ? Interrupted + "; прежнее содержимое файла восстановлено"
                : Interrupted + ", и прежнее содержимое не удалось вернуть: оно сохранено в " +
                      Rewrite.keptCopy));
    }
}

} // namespace

int main(int argc, char* argv[]) {
    bool IntoTray = false;
    for (int N = 1; N < argc; ++N) {
        if (std::strcmp(argv[N], "--autostart") == 0)
            return SetAutostart(argv[N + 1]);
        IntoTray = IntoTray || std::strcmp(argv[N], TrayArgument) == 0;
    }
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
    X11UnderWayland Platform;
    TApplication App(argc, argv);
    Platform.Forget();
    const Translations Texts;
    // Declared after the application, so gone before it ends: a signal during the
    // end ends the program at once.
    const EndSignals Signals([] { Application->EndRequested(); });
    // Told as a failure to store the window's position is on the way out: the
    // clipboard is still ours while the box is open.
    Application->OnEnded = [] {
        if (const std::optional<std::string> Lost = KeepClipboardAfterExit())
            Application->ShowException(
                Exception(*Lost + ". Пока это сообщение открыто, его ещё можно вставить"));
    };
    // A later start's restore brings the window back as a double-click on the tray icon does:
    // through the window system's restore command, which the tray icon takes over.
    if (HandToRunningProgram(
            *Request, [] { Application->SystemCommand(SC_RESTORE); }, RunCommandRequest))
        return 0;
    SetShortcutMechanismMaker(SessionShortcutMechanism);
    SetSelectionMechanismMaker(SessionSelectionMechanism);
    SetDirectUtf8Reader(SessionClipboardReader());
    try {
        Application->Initialize();
        Application->CreateForm(FMain);
        // What the start needed only for itself goes back to the system, rather than
        // staying with a program that may idle in the tray all day.
        Application->AfterFirstFrame(GiveBackFreedMemory);
        // Before the window shows: the selection's application still has the keyboard.
        RunCommandRequest(*Request);
        // A command from a desktop shortcut starts the program as a login would: in the tray.
        if (IntoTray || *Request != "restore")
            FMain->ExitClick(FMain);
        RollBackUnfinishedSaves();
        Application->Run();
    } catch (const std::exception& E) {
        Application->ShowException(E);
    }
    return 0;
}
