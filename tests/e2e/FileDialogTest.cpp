// Files loaded and saved through the program's file dialogs.
#include "tests/e2e/TesvarTest.h"

#include <fstream>
#include <iterator>

namespace {

std::string ReadBytes(const std::filesystem::path& File) {
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>()};
}

// Every byte value but NUL, with CR and LF only as CR LF pairs, so that a load
// and a save change nothing.
std::string EveryByte() {
    std::string Bytes = "\xcf\xf0\xe8\xe2\xe5\xf2\r\n"; // "Привет" in 1251
    for (int Value = 1; Value < 256; ++Value)
        if (Value != '\r' && Value != '\n')
            Bytes += static_cast<char>(Value);
    return Bytes + "\r\nend";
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

TEST_F(TesvarTest, FileLoadedAndSavedThroughTheDialogsKeepsItsBytes) {
    const std::filesystem::path Loaded = Scratch() / "loaded.txt";
    const std::filesystem::path Saved = Scratch() / "saved.txt";
    std::ofstream(Loaded, std::ios::binary) << EveryByte();
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());

    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(*Program, Places::Load, Loaded.string()));
    EXPECT_TRUE(Program->WaitForWindow([&](const std::string& Title) {
        return Title == MainWindowTitle + "  " + Loaded.string();
    })) << "the caption does not show the loaded file";

    ASSERT_NO_FATAL_FAILURE(ChooseInFileDialog(*Program, Places::Save, Saved.string()));
    EXPECT_TRUE(WaitUntil([&] { return ReadBytes(Saved) == EveryByte(); }))
        << "saved " << ReadBytes(Saved).size() << " bytes of " << EveryByte().size();
    EXPECT_TRUE(Program->WaitForWindow([&](const std::string& Title) {
        return Title == MainWindowTitle + "  " + Saved.string();
    })) << "the caption does not show the saved file";
}
