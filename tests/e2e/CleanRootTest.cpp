// A new user's first day with the package: installed with apt-get into a fresh Debian 12 made by
// debootstrap (scripts/clean-root.sh; the base is kept between runs, each run works on a copy),
// the installed program started there by an ordinary user under a Russian locale on a virtual
// desktop whose X socket is bound into that system, and the package purged again.
//
// The checks build on one another on one system, so they run in order in one process: ctest's
// clean_root test, which gives the whole suite its own time limit. The first run makes the base
// (a few minutes and the Debian archive); apt's downloads are kept beside it.
#include "tests/e2e/DebianPackage.h"
#include "tests/e2e/TesvarProcess.h"
#include "tests/e2e/VirtualDesktop.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const std::string Script = TESVAR_SOURCE_DIR "/scripts/clean-root.sh";
constexpr const char* User = "tester";
constexpr uid_t UserId = 1000;

fs::path Cache() {
    const char* Folder = std::getenv("TESVAR_TEST_CACHE");
    return Folder != nullptr && *Folder != '\0' ? fs::path(Folder) : "/var/cache/tesvar-test";
}

std::string Contents(const fs::path& File) {
    std::ifstream In(File);
    std::stringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// The "Name=value" lines of a settings file.
std::map<std::string, std::string> StoredValues(const fs::path& File) {
    std::map<std::string, std::string> Values;
    std::istringstream In(Contents(File));
    for (std::string Line; std::getline(In, Line);) {
        const size_t Equals = Line.find('=');
        if (Equals != std::string::npos)
            Values[Line.substr(0, Equals)] = Line.substr(Equals + 1);
    }
    return Values;
}

bool FrameAt(WindowId Window, int Left, int Top) {
    return WaitUntil([&] {
        const ScreenRect Frame = X11::FrameRect(Window);
        return Frame.Left == Left && Frame.Top == Top;
    });
}

// A message box of the program fails the check, naming when it came, and is closed, so that the
// checks after this one still find the program working.
void NoMessageBox(TesvarProcess& Program, const std::string& When) {
    const std::optional<WindowId> Box = Program.WaitForMessageBox(0ms);
    if (!Box)
        return;
    ADD_FAILURE() << "a message box " << When;
    X11::Activate(*Box);
    X11::Keys({"Return"});
    WaitUntil([&] { return !X11::IsViewable(*Box); });
}

// Writes a file into the system as the user's own.
void WriteAsUser(const fs::path& File, const std::string& Text) {
    fs::create_directories(File.parent_path());
    std::ofstream(File) << Text;
    for (fs::path Part = File; Part.filename() != User; Part = Part.parent_path())
        ASSERT_EQ(lchown(Part.c_str(), UserId, UserId), 0) << Part;
}

class CleanRootTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        std::string Template = (fs::temp_directory_path() / "tesvar-clean-root-XXXXXX").string();
        ASSERT_NE(mkdtemp(Template.data()), nullptr);
        Scratch = Template;
        std::cout << "The system and the logs: " << Scratch.string() << std::endl;
    }

    static void TearDownTestSuite() {
        Program.reset();
        Desktop.reset();
        if (!Failed)
            fs::remove_all(Scratch);
    }

    void SetUp() override {
        ASSERT_EQ(geteuid(), 0u) << "making and entering a Debian system needs root";
        ASSERT_FALSE(NotInstalled) << "the package could not be installed";
    }

    void TearDown() override {
        if (!HasFailure())
            return;
        Failed = true;
        if (Desktop && Desktop->Started()) {
            Desktop->Screenshot(Scratch / "failure.png");
            std::cerr << "Screenshot of the failure: " << (Scratch / "failure.png").string()
                      << "\n";
        }
    }

    // Runs a command as root inside the system.
    static CommandResult AsRoot(const std::vector<std::string>& Command) {
        std::vector<std::string> Args = {Script, "run", Root().string(), "--apt-cache",
                                         (Cache() / "archives").string()};
        Args.insert(Args.end(), Command.begin(), Command.end());
        return RunCommand(Args);
    }

    // Starts the installed program as the user, in Russian, on the virtual desktop.
    static void StartProgram() {
        Program.reset();
        // The program's environment is the one a login gives the user (clean-root.sh).
        Program = std::make_unique<TesvarProcess>(TesvarProcess::Options{
            .ConfigDirs = {},
            .WorkingDirectory = Scratch,
            .Scratch = Scratch,
            .SessionBus = {},
            .QtPlatform = {},
            .Program = "/usr/bin/Tesvar",
            .Environment = {},
            .Arguments = {},
            .Launcher = {Script, "run", Root().string(), "--display", Desktop->Display(), "--as",
                         User, "env", "LANG=ru_RU.UTF-8"},
        });
    }

    // Starts the program and waits for its main window; a message box fails the check.
    static void StartProgramWithWindow() {
        StartProgram();
        // A message box would come before the window.
        ASSERT_TRUE(Program->WaitForWindow([](const std::string& Title) {
            return Title.starts_with(MainWindowTitle) || Title == ApplicationTitle;
        })) << "no window appeared; the program's log:\n"
            << Contents(Program->LogFile());
        NoMessageBox(*Program, "came before the window");
        ASSERT_TRUE(Program->WaitForMainWindow()) << "the main window did not appear";
        NoMessageBox(*Program, "came with the window");
    }

    // Ends the program with its "Выход" button; a message box on the way fails the check.
    static void Quit() {
        ASSERT_TRUE(X11::Activate(Program->MainWindow()));
        Program->Click(Places::Quit);
        WaitUntil([&] { return !Program->Running() || Program->WaitForMessageBox(0ms); });
        NoMessageBox(*Program, "came at the end");
        ASSERT_EQ(Program->WaitForExit(), 0);
    }

    static fs::path Root() { return Scratch / "root"; }
    static fs::path Home() { return Root() / "home" / User; }

    static inline fs::path Scratch;
    static inline bool Failed = false;
    static inline bool NotInstalled = false;
    static inline std::unique_ptr<VirtualDesktop> Desktop;
    static inline std::unique_ptr<TesvarProcess> Program;
};

TEST_F(CleanRootTest, PackageInstallsWithAptGetIntoAFreshDebian) {
    NotInstalled = true;
    const fs::path Deb = MakePackage(Scratch / "package");
    ASSERT_FALSE(Deb.empty()) << "no package was made";

    const CommandResult Base = RunCommand({Script, "base", Cache().string()});
    ASSERT_EQ(Base.ExitCode, 0) << Base.Err;
    const CommandResult Copy =
        RunCommand({Script, "copy", Base.Out.substr(0, Base.Out.find('\n')), Root().string()});
    ASSERT_EQ(Copy.ExitCode, 0) << Copy.Err;
    fs::copy_file(Deb, Root() / "tmp" / Deb.filename());

    const CommandResult Update = AsRoot({"apt-get", "update", "-q"});
    ASSERT_EQ(Update.ExitCode, 0) << Update.Out << Update.Err;
    const CommandResult Install =
        AsRoot({"apt-get", "install", "-y", "-q", ("/tmp" / Deb.filename()).string()});
    ASSERT_EQ(Install.ExitCode, 0) << Install.Out << Install.Err;
    fs::remove(Root() / "tmp" / Deb.filename());
    NotInstalled = false;
    // What the package depends on and recommends came with it.
    for (const char* Package :
         {"tesvar", "fonts-liberation2", "xdg-utils", "qt6-wayland", "qt6-translations-l10n"}) {
        const CommandResult Installed = AsRoot({"dpkg-query", "-W", "-f=${Status}", Package});
        EXPECT_EQ(Installed.Out, "install ok installed") << Package;
    }
}

// The user cannot write the machine-wide store: the program keeps the position in the user's
// own store (XDG_CONFIG_HOME), so nothing fails and no message box comes.
TEST_F(CleanRootTest, WindowComesUpWithoutAMessageBox) {
    Desktop = std::make_unique<VirtualDesktop>(VirtualDesktop::Tray::With, Scratch / "desktop");
    ASSERT_TRUE(Desktop->Started());
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
}

TEST_F(CleanRootTest, TrayIconIsPresent) {
    ASSERT_TRUE(Program && Program->Running()) << "the program does not run";
    EXPECT_TRUE(Program->WaitForTrayIcon());
}

// The user's desktop opens web pages with a program of ours that notes what it was given.
TEST_F(CleanRootTest, HelpOpensThroughXdgOpen) {
    ASSERT_TRUE(Program && Program->Running()) << "the program does not run";
    std::ofstream(Root() / "usr/local/bin/note-opened")
        << "#!/bin/sh\nprintf '%s\\n' \"$*\" >> \"$HOME/opened\"\n";
    fs::permissions(Root() / "usr/local/bin/note-opened",
                    fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                        fs::perms::others_read | fs::perms::others_exec);
    ASSERT_NO_FATAL_FAILURE(WriteAsUser(Home() / ".local/share/applications/note-opened.desktop",
                                        "[Desktop Entry]\nType=Application\nName=Note opened\n"
                                        "Exec=note-opened %u\nMimeType=text/html;\n"));
    ASSERT_NO_FATAL_FAILURE(WriteAsUser(Home() / ".config/mimeapps.list",
                                        "[Default Applications]\ntext/html=note-opened.desktop\n"
                                        "x-scheme-handler/file=note-opened.desktop\n"));

    ASSERT_TRUE(X11::Activate(Program->MainWindow()));
    Program->Click(Places::Help);
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Home() / "opened"); }))
        << "nothing was opened; the program's log:\n"
        << Contents(Program->LogFile());
    const std::string Opened = Contents(Home() / "opened");
    EXPECT_TRUE(Opened.ends_with("/usr/share/tesvar/help.htm\n")) << Opened;
}

// Depends on the user's own store as the check of the window does.
TEST_F(CleanRootTest, PositionIsKeptInTheUsersStoreAndAppliedAtTheNextStart) {
    ASSERT_TRUE(Program && Program->Running()) << "the program does not run";
    X11::MoveFrame(Program->MainWindow(), 230, 170);
    ASSERT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
    ASSERT_NO_FATAL_FAILURE(Quit());

    const fs::path Store = Home() / ".config/Morvelt/Tesvar.conf";
    EXPECT_EQ(StoredValues(Store)["Left"], "230") << Contents(Store);
    EXPECT_EQ(StoredValues(Store)["Top"], "170") << Contents(Store);
    EXPECT_FALSE(fs::exists(Root() / "etc/xdg/Morvelt")) << "written into the machine-wide store";

    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
    ASSERT_NO_FATAL_FAILURE(Quit());
}

// The user's own files stay, as after any package: the store, the noted help request.
TEST_F(CleanRootTest, PurgeLeavesNothingOfOurs) {
    Program.reset();
    const CommandResult Purge = AsRoot({"apt-get", "purge", "-y", "-q", "tesvar"});
    ASSERT_EQ(Purge.ExitCode, 0) << Purge.Out << Purge.Err;
    EXPECT_NE(AsRoot({"dpkg-query", "-W", "tesvar"}).ExitCode, 0) << "dpkg still knows it";
    const CommandResult Left = AsRoot(
        {"find", "/",      "-xdev",    "(",  "-path",  "/home",     "-o", "-path",  "/run/user",
         "-o",   "-path",  "/proc",    "-o", "-path",  "/dev",      ")",  "-prune", "-o",
         "(",    "-iname", "*tesvar*", "-o", "-iname", "*morvelt*", ")",  "-print"});
    EXPECT_EQ(Left.ExitCode, 0) << Left.Err;
    EXPECT_EQ(Left.Out, "") << "left behind";
}

} // namespace
