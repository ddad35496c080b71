// The main window driven as a user would: typing, shortcuts, the toolbar, the
// target choice, the one-letter label and the quit button.
#include "tests/e2e/TesvarTest.h"

namespace {

using EditorCommandsTest = TesvarTest;

// Copies the editor's whole text with the toolbar and reads it from the
// clipboard, until it is the expected text or the deadline passes.
bool EditorShows(TesvarProcess& Program, const std::string& Expected) {
    return WaitUntil([&] {
        Program.Click(Places::SelectAll);
        Program.Click(Places::Copy);
        return X11::ClipboardText() == Expected;
    });
}

bool ClipboardHolds(const std::string& Expected) {
    return WaitUntil([&] { return X11::ClipboardText() == Expected; });
}

} // namespace

TEST_F(EditorCommandsTest, TextTypedInTheLatinLayoutIsRepairedByCtrl1) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    X11::Type("ghbdtn");
    ASSERT_TRUE(EditorShows(*Program, "ghbdtn"));
    X11::Keys({"ctrl+1"});
    EXPECT_TRUE(EditorShows(*Program, "привет"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
}

TEST_F(EditorCommandsTest, ClipboardIsRecodedToDosAndBack) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    Program->Click(Places::ClipboardTarget);
    ASSERT_TRUE(X11::SetClipboardText("Привет"));

    X11::Keys({"ctrl+6"});
    // The code page 866 bytes 8F E0 A8 A2 A5 E2 of "Привет", read as 1251.
    EXPECT_TRUE(ClipboardHolds("ЏаЁўҐв"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");

    X11::Keys({"ctrl+5"});
    EXPECT_TRUE(ClipboardHolds("Привет"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
}

// The letter sits 13 pixels left of the client area's right edge and 16 below its top.
TEST_F(EditorCommandsTest, APressOnTheToolbarsLetterShowsAMessage) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    Program->Click(Places::Letter);
    EXPECT_TRUE(Program->WaitForMessageBox());
}

TEST_F(EditorCommandsTest, QuitButtonEndsTheProgramWithExitCode0) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    Program->Click(Places::Quit);
    EXPECT_EQ(Program->WaitForExit(), 0);
}
