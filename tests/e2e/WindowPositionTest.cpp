// The window position kept between runs in the user's own settings store, an
// administrator's preset in the machine-wide store behind it, and a store that
// cannot be written.
#include "tests/e2e/TesvarTest.h"

#include <csignal>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using WindowPositionTest = TesvarTest;

// The "Name=value" lines of the settings file.
std::map<std::string, std::string> StoredValues(const std::filesystem::path& File) {
    std::map<std::string, std::string> Values;
    std::ifstream In(File);
    for (std::string Line; std::getline(In, Line);) {
        size_t Equals = Line.find('=');
        if (Equals != std::string::npos)
            Values[Line.substr(0, Equals)] = Line.substr(Equals + 1);
    }
    return Values;
}

std::string FileText(const std::filesystem::path& File) {
    std::ostringstream Text;
    Text << std::ifstream(File).rdbuf();
    return Text.str();
}

bool FrameAt(WindowId Window, int Left, int Top) {
    return WaitUntil([&] {
        ScreenRect Frame = X11::FrameRect(Window);
        return Frame.Left == Left && Frame.Top == Top;
    });
}

// Accepts the message box that must come now.
void DismissMessageBox(TesvarProcess& Program) {
    std::optional<WindowId> Box = Program.WaitForMessageBox();
    ASSERT_TRUE(Box) << "no message box";
    ASSERT_TRUE(X11::Activate(*Box));
    X11::Keys({"Return"});
    ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(*Box); }));
}

} // namespace

TEST_F(WindowPositionTest, PositionAtQuitIsWhereTheNextStartOpens) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    // An empty store starts the window at 10, 10 and records that.
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 10, 10));
    EXPECT_EQ(StoredValues(SettingsFile())["Left"], "10");
    EXPECT_EQ(StoredValues(SettingsFile())["Top"], "10");

    X11::MoveFrame(Program->MainWindow(), 230, 170);
    ASSERT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    ASSERT_EQ(Program->WaitForExit(), 0);
    EXPECT_EQ(StoredValues(SettingsFile())["Left"], "230");
    EXPECT_EQ(StoredValues(SettingsFile())["Top"], "170");

    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
}

TEST_F(WindowPositionTest, AnAdministratorsPresetOpensTheWindowUntilTheUserHasAPosition) {
    std::filesystem::create_directories(MachineSettingsFile().parent_path());
    std::ofstream(MachineSettingsFile()) << "[General]\nLeft=300\nTop=200\n";
    const std::string Preset = FileText(MachineSettingsFile());
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 300, 200));
    X11::MoveFrame(Program->MainWindow(), 230, 170);
    ASSERT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    ASSERT_EQ(Program->WaitForExit(), 0);
    EXPECT_EQ(FileText(MachineSettingsFile()), Preset);

    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
}

// An ordinary user whose configuration folder nobody prepared: no message box at start or at
// the end, and the position is kept in that user's own store.
TEST_F(WindowPositionTest, AnOrdinaryUsersPositionIsKeptWithoutAnyMessage) {
    constexpr int Uid = 4242;
    const std::filesystem::path Home = Scratch() / "home";
    const std::filesystem::path Runtime = Scratch() / "user-runtime";
    std::filesystem::create_directories(Home);
    std::filesystem::create_directories(Runtime);
    ASSERT_EQ(chown(Home.c_str(), Uid, Uid), 0);
    ASSERT_EQ(chown(Runtime.c_str(), Uid, Uid), 0);
    std::filesystem::permissions(Runtime, std::filesystem::perms::owner_all);
    // The user reaches its folders and the working folder, nothing else of the scratch folder.
    std::filesystem::permissions(Scratch(), std::filesystem::perms::owner_all |
                                                std::filesystem::perms::group_exec |
                                                std::filesystem::perms::others_exec);
    TesvarProcess::Options Options = ProgramOptions();
    Options.Launcher = {"setpriv", "--reuid=" + std::to_string(Uid),
                        "--regid=" + std::to_string(Uid), "--clear-groups", "--",
                        // The default configuration folder, under the user's home.
                        "env", "-u", "XDG_CONFIG_HOME"};
    Options.Environment = {{"HOME", Home.string()}, {"XDG_RUNTIME_DIR", Runtime.string()}};
    const auto Start = [&] {
        Program = std::make_unique<TesvarProcess>(Options);
        ASSERT_TRUE(Program->WaitForMainWindow());
        // A message box at start comes before the window.
        EXPECT_FALSE(Program->WaitForMessageBox(0ms));
    };

    ASSERT_NO_FATAL_FAILURE(Start());
    X11::MoveFrame(Program->MainWindow(), 230, 170);
    ASSERT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    // A message box at the end would hold the program up.
    ASSERT_EQ(Program->WaitForExit(), 0);
    const std::filesystem::path Store = Home / ".config" / "Morvelt" / "Tesvar.conf";
    EXPECT_EQ(StoredValues(Store)["Left"], "230");
    EXPECT_EQ(StoredValues(Store)["Top"], "170");
    struct stat Owner {};
    ASSERT_EQ(stat(Store.c_str(), &Owner), 0);
    EXPECT_EQ(Owner.st_uid, static_cast<uid_t>(Uid));

    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 230, 170));
}

TEST_F(WindowPositionTest, StoreThatCannotBeWrittenIsReportedAtStartAndAtQuit) {
    // No folder can be made below a regular file, whoever runs the test.
    std::ofstream(Scratch() / "not-a-folder").put('x');
    TesvarProcess::Options Options = ProgramOptions();
    Options.Environment = {{"XDG_CONFIG_HOME", (Scratch() / "not-a-folder" / "config").string()}};
    Program = std::make_unique<TesvarProcess>(Options);

    // "Failed to set data for 'Left'." comes before the window is shown.
    ASSERT_NO_FATAL_FAILURE(DismissMessageBox(*Program));
    ASSERT_TRUE(Program->WaitForMainWindow());
    ASSERT_TRUE(X11::Activate(Program->MainWindow()));
    Program->Click(Places::Quit);

    // "Failed to set data for 'Top'." on the way out; the program still ends.
    ASSERT_NO_FATAL_FAILURE(DismissMessageBox(*Program));
    EXPECT_EQ(Program->WaitForExit(), 0);
}

// A coordinate the program cannot use is left to the window system: a bad Left keeps the
// window where the window system places it, and a good Left beside a bad Top moves it only
// sideways from there.
TEST_F(WindowPositionTest, AnUnusableCoordinateStaysWhereTheWindowSystemPlacesTheWindow) {
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << "[General]\nLeft=abc\nTop=40\n";
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(DismissMessageBox(*Program));
    ASSERT_TRUE(Program->WaitForMainWindow());
    const ScreenRect Placed = X11::FrameRect(Program->MainWindow());
    EXPECT_NE(Placed.Top, 40);
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    ASSERT_EQ(Program->WaitForExit(), 0);

    std::ofstream(SettingsFile()) << "[General]\nLeft=300\nTop=abc\n";
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(DismissMessageBox(*Program));
    ASSERT_TRUE(Program->WaitForMainWindow());
    EXPECT_TRUE(FrameAt(Program->MainWindow(), 300, Placed.Top))
        << "frame top " << X11::FrameRect(Program->MainWindow()).Top << ", placed " << Placed.Top;
}

// A trip through the tray brings the window back exactly where it was, wherever the window
// manager has put it, and what is stored at the end is where it is.
TEST_F(WindowPositionTest, ATripThroughTheTrayKeepsWhereTheWindowManagerPutTheWindow) {
    // Nothing usable stored: the window manager places the window.
    std::filesystem::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << "[General]\nLeft=abc\nTop=abc\n";
    StartProgram();
    ASSERT_NO_FATAL_FAILURE(DismissMessageBox(*Program));
    ASSERT_TRUE(Program->WaitForMainWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    const WindowId Window = Program->MainWindow();
    const auto TripThroughTheTray = [&] {
        Program->Click(Places::Minimise);
        ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Window); }));
        ASSERT_TRUE(Program->DoubleClickTrayIcon());
        ASSERT_TRUE(WaitUntil([&] { return X11::IsViewable(Window); }));
    };
    const ScreenRect Placed = X11::FrameRect(Window);
    ASSERT_NO_FATAL_FAILURE(TripThroughTheTray());
    EXPECT_TRUE(FrameAt(Window, Placed.Left, Placed.Top))
        << "placed at " << Placed.Left << "," << Placed.Top << ", back at "
        << X11::FrameRect(Window).Left << "," << X11::FrameRect(Window).Top;

    X11::MoveFrame(Window, 153, 107);
    ASSERT_TRUE(FrameAt(Window, 153, 107));
    ASSERT_NO_FATAL_FAILURE(TripThroughTheTray());
    EXPECT_TRUE(FrameAt(Window, 153, 107))
        << "back at " << X11::FrameRect(Window).Left << "," << X11::FrameRect(Window).Top;
    ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    ASSERT_EQ(Program->WaitForExit(), 0);
    EXPECT_EQ(StoredValues(SettingsFile())["Left"], "153");
    EXPECT_EQ(StoredValues(SettingsFile())["Top"], "107");
}

// The program ended while the window sits in the tray (from the tray menu, or by the session's
// end): what is stored is where its frame was, not where its client area was, or the window
// would creep down by a title bar at each run.
class EndInTheTrayTest : public WindowPositionTest, public testing::WithParamInterface<bool> {};

TEST_P(EndInTheTrayTest, StoresWhereTheFrameWas) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    ASSERT_TRUE(Program->WaitForTrayIcon());
    const WindowId Window = Program->MainWindow();
    // Where the program itself put it on a first start.
    ASSERT_TRUE(FrameAt(Window, 10, 10));
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Window); }));
    if (GetParam())
        ASSERT_TRUE(Program->ChooseFromTrayMenu(TrayMenu::Quit));
    else
        ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
    ASSERT_EQ(Program->WaitForExit(), 0);
    EXPECT_EQ(StoredValues(SettingsFile())["Left"], "10");
    EXPECT_EQ(StoredValues(SettingsFile())["Top"], "10");
}

INSTANTIATE_TEST_SUITE_P(Ways, EndInTheTrayTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& Info) {
                             return Info.param ? "TrayMenuQuit" : "SessionEnd";
                         });

class EndingSignalTest : public TesvarTest, public testing::WithParamInterface<int> {};

TEST_P(EndingSignalTest, EndsTheProgramAsQuitDoesAndKeepsThePosition) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    X11::MoveFrame(Program->MainWindow(), 230, 170);
    ASSERT_TRUE(FrameAt(Program->MainWindow(), 230, 170));

    ASSERT_EQ(kill(Program->Pid(), GetParam()), 0);
    ASSERT_EQ(Program->WaitForExit(), 0);
    EXPECT_EQ(StoredValues(SettingsFile())["Left"], "230");
    EXPECT_EQ(StoredValues(SettingsFile())["Top"], "170");
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, EndingSignalTest, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const testing::TestParamInfo<int>& Info) {
                             return std::string(sigabbrev_np(Info.param));
                         });
