// Files loaded and saved through the program's file dialogs.
#include "tests/e2e/TesvarTest.h"
#include "tests/support/TestSupport.h"

namespace {

using FileDialogTest = TesvarTest;

// Every byte value but NUL, with CR and LF only as CR LF pairs, so that a load
// and a save change nothing.
std::string EveryByte() {
    std::string Bytes = AllBytesButNul();
    std::erase_if(Bytes, [](char Byte) { return Byte == '\r' || Byte == '\n'; });
    return Cp1251(u"Привет\r\n") + Bytes + "\r\nend";
}

bool IsMainWindowOrBox(const std::string& Title) {
    return Title.starts_with(MainWindowTitle) || Title == ApplicationTitle;
}

// Types a full path into the file dialog that the click opened and confirms
// it; a question of the dialog's (replace? create?) is answered with its
// default button.
void ChooseInFileDialog(TesvarProcess& Program, const Place& Button, const std::string& Path) {
    Program.Click(Button);
    std::optional<WindowId> Dialog =
        Program.WaitForWindow([](const std::string& Title) { return !IsMainWindowOrBox(Title); });
    ASSERT_TRUE(Dialog) << "no file dialog";
    ASSERT_TRUE(X11::Activate(*Dialog));
    X11::Type(Path);
    X11::Keys({"Return"});
    // A window that stays open a while after a Return (a question, or the
    // dialog still there) gets another; never sooner, lest the key reach the
    // main window just after the last of them closed.
    auto LastReturn = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil([&] {
        bool Open = false;
        for (const X11::ManagedWindow& Window : X11::ManagedWindows(Program.Pid())) {
            if (Window.Title.starts_with(MainWindowTitle) || !X11::IsViewable(Window.Id))
                continue;
            Open = true;
            if (std::chrono::steady_clock::now() - LastReturn > 1s &&
                X11::ActiveWindow() == Window.Id) {
                X11::Keys({"Return"});
                LastReturn = std::chrono::steady_clock::now();
            }
        }
        return !Open;
    })) << "the file dialog did not close";
}

} // namespace

TEST_F(FileDialogTest, FileLoadedAndSavedThroughTheDialogsKeepsItsBytes) {
    const std::filesystem::path Loaded = Scratch() / "loaded.txt";
    const std::filesystem::path Saved = Scratch() / "saved.txt";
    PutFile(Loaded, EveryByte());
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());

    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(*Program, Places::Load, Loaded.string()));
    EXPECT_TRUE(Program->WaitForWindow([&](const std::string& Title) {
        return Title == MainWindowTitle + "  " + Loaded.string();
    })) << "the caption does not show the loaded file";

    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(*Program, Places::Save, Saved.string()));
    EXPECT_TRUE(WaitUntil([&] { return GetFile(Saved.string()) == EveryByte(); }))
        << "saved " << GetFile(Saved.string()).size() << " bytes of " << EveryByte().size();
    EXPECT_TRUE(Program->WaitForWindow([&](const std::string& Title) {
        return Title == MainWindowTitle + "  " + Saved.string();
    })) << "the caption does not show the saved file";
}
