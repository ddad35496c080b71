#pragma once
// The real program under test, started on the virtual desktop with its own
// settings store and working folder, and the ways to find its windows.

#include "tests/e2e/Command.h"
#include "tests/e2e/MainWindowPlaces.h"
#include "tests/e2e/Wait.h"
#include "tests/e2e/X11Tools.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TesvarProcess {
  public:
    struct Options {
        // Becomes XDG_CONFIG_DIRS: the machine-wide store is
        // <ConfigDirs>/Morvelt/Tesvar.conf instead of the one under /etc/xdg.
        std::filesystem::path ConfigDirs;
        std::filesystem::path WorkingDirectory;
        // Scratch folder for the program's log and per-user state: <Scratch>/config-home is
        // XDG_CONFIG_HOME, where the user's own store is, <Scratch>/state-home XDG_STATE_HOME.
        std::filesystem::path Scratch;
        // The D-Bus session bus; without one the icon goes into the desktop's XEmbed tray
        // even when the tests run inside a desktop session that offers another.
        std::string SessionBus = {};
        // QT_QPA_PLATFORM; empty leaves the choice to the program.
        std::string QtPlatform = "xcb";
        // Another copy of the program (an installed or unpacked one), and more environment.
        std::filesystem::path Program = TESVAR_PROGRAM;
        std::map<std::string, std::string> Environment = {};
        // Command-line arguments of the program.
        std::vector<std::string> Arguments = {};
        // A command that runs the program for us, in the same process (another system's root):
        // the program's path comes after it.
        std::vector<std::string> Launcher = {};
    };
    explicit TesvarProcess(const Options& Opts);

    pid_t Pid() const { return FChild->Pid(); }
    bool Running() { return FChild->Running(); }
    std::optional<int> WaitForExit(std::chrono::milliseconds Timeout = DefaultTimeout) {
        return FChild->WaitForExit(Timeout);
    }
    std::filesystem::path LogFile() const { return FLog; }

    // A shown window of the program whose title passes the test.
    std::optional<WindowId>
    WaitForWindow(const std::function<bool(const std::string&)>& TitleMatches,
                  std::chrono::milliseconds Timeout = DefaultTimeout);
    // The main window, shown ("Tesvar v1.06" and the file name, if any).
    std::optional<WindowId> WaitForMainWindow();
    // A message box: captioned with the application title alone.
    std::optional<WindowId> WaitForMessageBox(std::chrono::milliseconds Timeout = DefaultTimeout);

    // The program's icon in the notification area.
    std::optional<WindowId> WaitForTrayIcon();
    // Opens the icon's menu with the right button: the window it maps.
    std::optional<WindowId> OpenTrayMenu();
    // Opens the icon's menu and chooses the item with the keyboard; Item
    // counts the items from the top, the separator skipped.
    bool ChooseFromTrayMenu(int Item);
    // Clicks or double-clicks the icon with a mouse button.
    bool ClickTrayIcon(int Button, bool Double = false);
    bool DoubleClickTrayIcon(int Button = 1) { return ClickTrayIcon(Button, true); }

    // The main window found last by WaitForMainWindow.
    WindowId MainWindow() const { return FMainWindow; }
    // Clicks the middle of a control of the main window.
    void Click(const Place& Control);

  private:
    std::unique_ptr<ChildProcess> FChild;
    std::filesystem::path FLog;
    WindowId FMainWindow = 0;
};

// Items of the tray menu as the keyboard reaches them.
namespace TrayMenu {
constexpr int Quit = 0;
constexpr int SwapLayouts = 9; // "Рус <=> Eng", the last item
} // namespace TrayMenu

// The title of the main window starts with this.
inline const std::string MainWindowTitle = "Tesvar v1.06";
// Message boxes carry the application title.
inline const std::string ApplicationTitle = "Tesvar";
