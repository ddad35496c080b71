// Starting at login: "--autostart on|off" writes and removes the user's XDG autostart entry,
// and the entry starts the program straight into the tray with the clipboard target.
#include "tests/e2e/TesvarTest.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& File) {
    std::ostringstream Text;
    Text << std::ifstream(File).rdbuf();
    return Text.str();
}

CommandResult Autostart(const fs::path& ConfigHome, const std::string& Choice) {
    return RunCommand({"env", "-u", "DISPLAY", "XDG_CONFIG_HOME=" + ConfigHome.string(),
                       TESVAR_PROGRAM, "--autostart", Choice});
}

// The words of the entry's Exec line.
std::vector<std::string> ExecOf(const fs::path& Entry) {
    std::istringstream Lines(FileText(Entry));
    for (std::string Line; std::getline(Lines, Line);)
        if (Line.starts_with("Exec=")) {
            std::istringstream Words(Line.substr(5));
            std::vector<std::string> Command;
            for (std::string Word; Words >> Word;)
                Command.push_back(Word);
            return Command;
        }
    return {};
}

class AutostartTest : public TesvarTest {
  protected:
    fs::path ConfigHome() const { return Scratch() / "config-home"; }
    fs::path Entry() const {
        return ConfigHome() / "autostart" / "org.example.tesvar.Tesvar.desktop";
    }
};

} // namespace

TEST_F(AutostartTest, OnWritesAValidEntryThatStartsTheProgramIntoTheTrayAndOffRemovesIt) {
    // Needs no display, and makes the folders it needs.
    const CommandResult On = Autostart(ConfigHome(), "on");
    EXPECT_EQ(On.ExitCode, 0) << On.Err;
    ASSERT_TRUE(fs::exists(Entry()));
    EXPECT_EQ(RunCommand({"desktop-file-validate", Entry().string()}).Out, "");
    EXPECT_EQ(ExecOf(Entry()), (std::vector<std::string>{fs::canonical(TESVAR_PROGRAM), "--tray"}));
    // Again: the same entry, rewritten.
    const std::string Written = FileText(Entry());
    EXPECT_EQ(Autostart(ConfigHome(), "on").ExitCode, 0);
    EXPECT_EQ(FileText(Entry()), Written);

    for (int Time = 0; Time < 2; ++Time) {
        const CommandResult Off = Autostart(ConfigHome(), "off");
        EXPECT_EQ(Off.ExitCode, 0) << Off.Err;
        EXPECT_FALSE(fs::exists(Entry()));
    }
}

TEST_F(AutostartTest, AWrongChoiceIsAUsageErrorAndAFolderThatCannotBeMadeAFailure) {
    for (const std::string Choice : {"yes", ""}) {
        const CommandResult Wrong = Autostart(ConfigHome(), Choice);
        EXPECT_EQ(Wrong.ExitCode, 2) << Choice;
        EXPECT_NE(Wrong.Err.find("--autostart on|off"), std::string::npos) << Wrong.Err;
    }
    EXPECT_EQ(RunCommand({"env", TESVAR_PROGRAM, "--autostart"}).ExitCode, 2);
    EXPECT_FALSE(fs::exists(ConfigHome() / "autostart"));

    std::ofstream(Scratch() / "not-a-folder").put('x');
    const CommandResult Failed = Autostart(Scratch() / "not-a-folder", "on");
    EXPECT_EQ(Failed.ExitCode, 1);
    EXPECT_NE(Failed.Err.find("not-a-folder"), std::string::npos) << Failed.Err;
}

// What the login does with the entry: the window stays hidden, the icon is there, the tray menu
// converts the clipboard, and a double-click brings the window with the editor as the target.
TEST_F(AutostartTest, TheEntryStartsTheProgramHiddenInTheTrayWithTheClipboardTarget) {
    ASSERT_EQ(Autostart(ConfigHome(), "on").ExitCode, 0);
    const std::vector<std::string> Exec = ExecOf(Entry());
    ASSERT_EQ(Exec.size(), 2u);
    TesvarProcess::Options Options = ProgramOptions();
    Options.Program = Exec[0];
    Options.Arguments = {Exec[1]};
    Program = std::make_unique<TesvarProcess>(Options);

    ASSERT_TRUE(Program->WaitForTrayIcon());
    EXPECT_TRUE(X11::ManagedWindows(Program->Pid()).empty()) << "a window was shown";
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::SwapLayouts));
    EXPECT_TRUE(WaitUntil([&] { return X11::ClipboardText() == "привет"; }))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");

    ASSERT_TRUE(Program->DoubleClickTrayIcon());
    ASSERT_TRUE(Program->WaitForMainWindow());
    ASSERT_TRUE(X11::Activate(Program->MainWindow()));
    ASSERT_TRUE(X11::SetClipboardText("-"));
    X11::Click(Program->MainWindow(), 100, 120);
    X11::Type("ghbdtn");
    X11::Keys({"ctrl+1"});
    EXPECT_TRUE(WaitUntil([&] {
        Program->Click(Places::SelectAll);
        Program->Click(Places::Copy);
        return X11::ClipboardText() == "привет";
    }));
}
