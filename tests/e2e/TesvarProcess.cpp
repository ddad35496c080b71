/*
 * Starts the program in an environment confined to a scratch folder, then finds its windows and
 * drives them with X11 clicks and keys. The waits poll the X server for windows of the child's
 * process id, and those for windows and the tray icon also stop when the child ends.
 * WaitForMainWindow has to succeed before Click, which aims at the window id it stored.
 */
#include "tests/e2e/TesvarProcess.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

TesvarProcess::TesvarProcess(const Options& Opts) : FLog(Opts.Scratch / "tesvar.log") {
    fs::create_directories(Opts.Scratch / "runtime");
    // The XDG rules want the runtime folder open to its owner alone. Processes given the same
    // Scratch share this folder, which is how a second start can meet the first one's socket.
    fs::permissions(Opts.Scratch / "runtime", fs::perms::owner_all);
    ChildProcess::Options Child;
    Child.WorkingDirectory = Opts.WorkingDirectory;
    Child.OutputFile = FLog;
    Child.Environment = {
        {"XDG_CONFIG_DIRS", Opts.ConfigDirs.string()},
        // Keeps the file dialogs' remembered folders out of the user's home.
        {"XDG_CONFIG_HOME", (Opts.Scratch / "config-home").string()},
        {"XDG_RUNTIME_DIR", (Opts.Scratch / "runtime").string()},
        // Where a save in place keeps the old content, which a start looks at.
        {"XDG_STATE_HOME", (Opts.Scratch / "state-home").string()},
        // Qt's own texts in English, whatever the user's language.
        {"LC_ALL", "C.UTF-8"},
        {"LANGUAGE", ""},
        {"DBUS_SESSION_BUS_ADDRESS", Opts.SessionBus.empty()
                                         ? "unix:path=" + (Opts.Scratch / "no-session-bus").string()
                                         : Opts.SessionBus},
    };
    if (!Opts.QtPlatform.empty())
        Child.Environment["QT_QPA_PLATFORM"] = Opts.QtPlatform;
    // Applied last, so a test's own entries replace the defaults above, as with a different
    // DISPLAY spelling.
    for (const auto& [Name, Value] : Opts.Environment)
        Child.Environment[Name] = Value;
    std::vector<std::string> Command = Opts.Launcher;
    Command.push_back(Opts.Program);
    Command.insert(Command.end(), Opts.Arguments.begin(), Opts.Arguments.end());
    FChild = std::make_unique<ChildProcess>(Command, Child);
}

std::optional<WindowId>
TesvarProcess::WaitForWindow(const std::function<bool(const std::string&)>& TitleMatches,
                             std::chrono::milliseconds Timeout) {
    std::optional<WindowId> Found;
    WaitUntil(
        [&] {
            for (const X11::ManagedWindow& Window : X11::ManagedWindows(Pid()))
                if (TitleMatches(Window.Title) && X11::IsViewable(Window.Id)) {
                    Found = Window.Id;
                    return true;
                }
            // The program's end also stops the wait, with Found still empty, so a crash at start
            // does not cost the whole timeout.
            return !FChild->Running();
        },
        Timeout);
    return Found;
}

std::optional<WindowId> TesvarProcess::WaitForMainWindow() {
    std::optional<WindowId> Window =
        WaitForWindow([](const std::string& Title) { return Title.starts_with(MainWindowTitle); });
    // A failed wait keeps the id found earlier.
    if (Window)
        FMainWindow = *Window;
    return Window;
}

std::optional<WindowId> TesvarProcess::WaitForMessageBox(std::chrono::milliseconds Timeout) {
    // The whole title has to match: the main window's title begins with the same word and would
    // pass a prefix test.
    return WaitForWindow([](const std::string& Title) { return Title == ApplicationTitle; },
                         Timeout);
}

// Places are relative to their panel, so the panel's corner is worked out from the current client
// size on each click and follows a resized window. The command column is measured from the right
// edge, the bottom panel from the lower one.
void TesvarProcess::Click(const Place& Control) {
    ScreenRect Client = X11::ClientRect(FMainWindow);
    int Left = 0, Top = 0;
    switch (Control.In) {
    case Panel::Toolbar:
        break;
    case Panel::Commands:
        Left = Client.Width - Places::CommandColumnWidth;
        Top = Places::PanelHeight;
        break;
    case Panel::Bottom:
        Top = Client.Height - Places::PanelHeight;
        break;
    }
    // Right-anchored controls move with the right edge: in a window 100 pixels wider than
    // designed, Shift is 100.
    int Shift = Control.RightAnchored ? Client.Width - Places::DesignedClientWidth : 0;
    X11::Click(FMainWindow, Left + Places::PanelBorder + Control.X + Shift + Control.Width / 2,
               Top + Places::PanelBorder + Control.Y + Control.Height / 2);
}

std::optional<WindowId> TesvarProcess::WaitForTrayIcon() {
    std::optional<WindowId> Icon;
    WaitUntil([&] { return (Icon = X11::TrayIcon(Pid())).has_value() || !FChild->Running(); });
    return Icon;
}

std::optional<WindowId> TesvarProcess::OpenTrayMenu() {
    std::optional<WindowId> Icon = WaitForTrayIcon();
    if (!Icon)
        return std::nullopt;
    // The menu is the window that the right click maps.
    std::set<WindowId> Before = X11::MappedWindows(Pid());
    std::optional<WindowId> Menu;
    // Each round clicks once and gives the menu five seconds to appear before clicking again.
    // Before is taken ahead of the first click, so a menu that maps late still counts as new in a
    // later round.
    WaitUntil([&] {
        X11::Click(*Icon, 11, 13, 3);
        return WaitUntil(
            [&] {
                for (WindowId Window : X11::MappedWindows(Pid()))
                    if (!Before.contains(Window))
                        Menu = Window;
                return Menu.has_value();
            },
            5s);
    });
    return Menu;
}

bool TesvarProcess::ChooseFromTrayMenu(int Item) {
    std::optional<WindowId> Menu = OpenTrayMenu();
    if (!Menu)
        return false;
    // The first Down lands on the top item, hence one press more than the index: item 0 takes one
    // Down, item 9 takes ten.
    std::vector<std::string> Keys(static_cast<size_t>(Item) + 1, "Down");
    Keys.push_back("Return");
    X11::Keys(Keys);
    // True means that the menu has closed, not that the command has finished; callers wait for its
    // effect themselves.
    return WaitUntil([&] { return !X11::IsViewable(*Menu); });
}

bool TesvarProcess::ClickTrayIcon(int Button, bool Double) {
    std::optional<WindowId> Icon = WaitForTrayIcon();
    if (!Icon)
        return false;
    if (Double)
        X11::DoubleClick(*Icon, 11, 13, Button);
    else
        X11::Click(*Icon, 11, 13, Button);
    return true;
}
