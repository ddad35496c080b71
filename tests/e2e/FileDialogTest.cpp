// Files loaded and saved through the program's file dialogs.
#include "platform/core/TextFile.h"
#include "tests/e2e/TesvarTest.h"
#include "tests/support/KillMidRewrite.h"
#include "tests/support/TestSupport.h"

#include <cstdlib>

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

// A save in place (the file has a second name) that was killed half-way: the next start puts
// the old content back before the window comes, and says so in a message box.
TEST_F(FileDialogTest, ASaveInPlaceCutShortIsUndoneAndToldAtTheNextStart) {
    const std::filesystem::path File = Scratch() / "linked.txt";
    std::string Old;
    while (Old.size() < (1 << 20))
        Old += EveryByte();
    PutFile(File.string(), Old);
    std::filesystem::create_hard_link(File, Scratch() / "second.txt");
    // The program's own save, in a process of ours killed once the file has begun to change.
    const pid_t Saver = ::fork();
    if (Saver == 0) {
        ::setenv("XDG_STATE_HOME", (Scratch() / "state-home").c_str(), 1);
        AwaitTracer();
        WriteTextFile(File.string(), std::string(2 << 20, 'n'));
        ::_exit(0);
    }
    ASSERT_TRUE(KillOnceResized(Saver, File.string(), static_cast<off_t>(Old.size())));
    ASSERT_NE(GetFile(File.string()).size(), Old.size());

    StartProgram();
    const std::optional<WindowId> Box = Program->WaitForMessageBox();
    ASSERT_TRUE(Box) << "no message box";
    EXPECT_TRUE(GetFile(File.string()) == Old);
    ASSERT_TRUE(X11::Activate(*Box));
    X11::Keys({"Return"});
    EXPECT_TRUE(Program->WaitForMainWindow());
    EXPECT_TRUE(std::filesystem::is_empty(Scratch() / "state-home" / "Tesvar"));
}
