// The icon in the notification area: minimising into it, converting the
// clipboard from its menu, restoring, quitting, and a desktop without one.
#include "tests/e2e/TesvarTest.h"

#include <fstream>
#include <thread>

namespace {

using TrayTest = TesvarTest;
using TrayAbsentTest = TesvarWithoutTrayTest;

bool ClipboardHolds(const std::string& Expected) {
    return WaitUntil([&] { return X11::ClipboardText() == Expected; });
}

bool WindowShown(WindowId Window) {
    return WaitUntil([&] { return X11::IsViewable(Window); });
}

bool WindowHidden(WindowId Window) {
    return WaitUntil([&] { return !X11::IsViewable(Window); });
}

// Converts typed text with Ctrl+1 and tells whether the editor got the result: the
// commands work on the editor, not on the clipboard.
bool CommandsWorkOnTheEditor(TesvarProcess& Program) {
    if (!X11::Activate(Program.MainWindow()))
        return false;
    // Into the editor: the focus may have stayed on the button that minimised the window.
    X11::Click(Program.MainWindow(), 100, 120);
    X11::Type("ghbdtn");
    X11::Keys({"ctrl+1"});
    return WaitUntil([&] {
        Program.Click(Places::SelectAll);
        Program.Click(Places::Copy);
        return X11::ClipboardText() == "привет";
    });
}

// A tray host, as the virtual desktop starts it.
std::unique_ptr<ChildProcess> StartTray(const std::filesystem::path& Log) {
    ChildProcess::Options Logged;
    Logged.OutputFile = Log;
    return std::make_unique<ChildProcess>(
        std::vector<std::string>{"trayer", "--edge", "top", "--align", "right", "--widthtype",
                                 "pixel", "--width", "120", "--height", "28"},
        Logged);
}

} // namespace

TEST_F(TrayTest, MinimisedProgramConvertsTheClipboardFromTheTrayMenuAndComesBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WindowHidden(Program->MainWindow()));

    // Minimised, the commands work on the clipboard.
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::SwapLayouts));
    EXPECT_TRUE(ClipboardHolds("привет"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");

    ASSERT_TRUE(Program->DoubleClickTrayIcon());
    ASSERT_TRUE(WindowShown(Program->MainWindow()));

    // Restored, they work on the editor again.
    EXPECT_TRUE(CommandsWorkOnTheEditor(*Program))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
}

TEST_F(TrayTest, ADoubleClickOfAnyButtonRestoresASingleMiddleOrLeftClickDoesNot) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    const std::set<WindowId> Shown = X11::MappedWindows(Program->Pid());
    // The right button last but one: the next minimise shows that it has not ended the program.
    for (int Button : {2, 3, 1}) {
        Program->Click(Places::Minimise);
        ASSERT_TRUE(WindowHidden(Program->MainWindow())) << "button " << Button;

        if (Button != 3) {
            // The menu that opens next shows that the program has taken the click.
            ASSERT_TRUE(Program->ClickTrayIcon(Button));
            const std::optional<WindowId> Menu = Program->OpenTrayMenu();
            ASSERT_TRUE(Menu);
            EXPECT_FALSE(X11::IsViewable(Program->MainWindow())) << "a click of button " << Button;
            X11::Keys({"Escape"});
            ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(*Menu); }));
        }

        ASSERT_TRUE(Program->DoubleClickTrayIcon(Button));
        EXPECT_TRUE(WindowShown(Program->MainWindow())) << "a double-click of button " << Button;
        // The menu that the right button's first click opens goes again, with nothing chosen.
        EXPECT_TRUE(WaitUntil([&] { return X11::MappedWindows(Program->Pid()) == Shown; }))
            << "a double-click of button " << Button;
    }
}

TEST_F(TrayTest, TheMenuOpensWhenTheRightButtonIsReleasedNotWhenItIsPressed) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    const std::optional<WindowId> Icon = Program->WaitForTrayIcon();
    ASSERT_TRUE(Icon);
    const std::set<WindowId> Before = X11::MappedWindows(Program->Pid());
    const auto MenuOpen = [&] { return X11::MappedWindows(Program->Pid()) != Before; };
    X11::PressButton(*Icon, 11, 13, 3);
    // Long enough for a menu that opens on the press to be up.
    EXPECT_FALSE(WaitUntil(MenuOpen, 2s)) << "the press opened the menu";
    X11::ReleaseButton(3);
    EXPECT_TRUE(WaitUntil(MenuOpen)) << "the release opened no menu";
    X11::Keys({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !MenuOpen(); }));
}

TEST_F(TrayTest, ATrayThatGoesAwayBringsTheHiddenWindowBackAndTheIconReturnsWithIt) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WindowHidden(Program->MainWindow()));

    // The tray host loses its connection to the display and ends.
    const std::string Panel = RunChecked({"xdotool", "search", "--classname", "^panel$"});
    RunChecked({"xdotool", "windowkill", Panel.substr(0, Panel.find('\n'))});
    ASSERT_TRUE(WindowShown(Program->MainWindow()));
    EXPECT_TRUE(CommandsWorkOnTheEditor(*Program))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");

    const std::unique_ptr<ChildProcess> Tray = StartTray(Scratch() / "trayer-again.log");
    EXPECT_TRUE(Program->WaitForTrayIcon());
}

TEST_F(TrayTest, QuitFromTheTrayMenuEndsTheProgramWithExitCode0) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    EXPECT_EQ(Program->WaitForExit(), 0);
}

// Without a notification area the program starts all the same; "Свернуть" iconifies the window
// with its taskbar entry kept, and bringing it back from there makes the editor the target again.
// A user told already why there is no icon: on a slow machine the half minute may pass.
void NoTrayToldAlready(const std::filesystem::path& Scratch) {
    std::filesystem::create_directories(Scratch / "config-home" / "Morvelt");
    std::ofstream(Scratch / "config-home" / "Morvelt" / "Tesvar-notices.conf")
        << "[General]\nNoTray=told\n";
}

TEST_F(TrayAbsentTest, WithoutANotificationAreaTheWindowMinimisesToTheTaskbarAndComesBack) {
    NoTrayToldAlready(Scratch());
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    EXPECT_FALSE(Program->WaitForMessageBox(0ms)) << "a message box at start";
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WindowHidden(Program->MainWindow()));
    // Still one of the window manager's windows, which a taskbar lists.
    const auto Listed = [&] {
        for (const X11::ManagedWindow& Window : X11::ManagedWindows(Program->Pid()))
            if (Window.Id == Program->MainWindow())
                return true;
        return false;
    };
    EXPECT_TRUE(Listed());

    // As a taskbar brings it back: the window target comes back with it (checked in-process).
    RunChecked({"wmctrl", "-i", "-a", std::to_string(Program->MainWindow())});
    ASSERT_TRUE(WindowShown(Program->MainWindow()));
    EXPECT_TRUE(Listed());
    EXPECT_TRUE(Program->Running());
}

// A panel that starts after the program, as at a login: the icon goes into it.
TEST_F(TrayAbsentTest, ATrayThatComesLateGetsTheIcon) {
    NoTrayToldAlready(Scratch());
    const auto Started = std::chrono::steady_clock::now();
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    std::this_thread::sleep_until(Started + 2s);
    const std::unique_ptr<ChildProcess> Tray = StartTray(Scratch() / "trayer-late.log");
    ASSERT_TRUE(Program->WaitForTrayIcon());
    EXPECT_FALSE(Program->WaitForMessageBox(0ms)) << "a message box";

    // From now on the tray is the way back, as if it had been there from the start.
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WindowHidden(Program->MainWindow()));
    ASSERT_TRUE(Program->DoubleClickTrayIcon());
    ASSERT_TRUE(WindowShown(Program->MainWindow()));
    EXPECT_TRUE(CommandsWorkOnTheEditor(*Program))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
}
