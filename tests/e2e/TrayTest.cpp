// The icon in the notification area: minimising into it, converting the
// clipboard from its menu, restoring, quitting, and a desktop without one.
#include "tests/e2e/TesvarTest.h"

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

    ChildProcess::Options Logged;
    Logged.OutputFile = Scratch() / "trayer-again.log";
    ChildProcess Tray({"trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel",
                       "--width", "120", "--height", "28"},
                      Logged);
    EXPECT_TRUE(Program->WaitForTrayIcon());
}

TEST_F(TrayTest, QuitFromTheTrayMenuEndsTheProgramWithExitCode0) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    EXPECT_EQ(Program->WaitForExit(), 0);
}

TEST_F(TrayAbsentTest, StartWithoutANotificationAreaShowsAnErrorAndEnds) {
    StartProgram();
    // "Cannot Create System Shell Notification Icon": the box comes instead of
    // the main window.
    std::optional<WindowId> Box = Program->WaitForMessageBox();
    ASSERT_TRUE(Box) << "no message box";
    for (const X11::ManagedWindow& Window : X11::ManagedWindows(Program->Pid()))
        EXPECT_NE(Window.Title.rfind(MainWindowTitle, 0), 0u) << "the main window was shown";
    ASSERT_TRUE(X11::Activate(*Box));
    X11::Keys({"Return"});
    EXPECT_EQ(Program->WaitForExit(), 0);
}
