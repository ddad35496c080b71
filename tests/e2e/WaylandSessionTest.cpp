// Under a Wayland session (a headless Wayland compositor beside the X server of the virtual
// desktop, as XWayland would be): the program runs on X11 unless the user chose otherwise, and
// run natively on Wayland it leaves the stored window position alone.
#include "tests/e2e/StatusNotifierBus.h"
#include "tests/e2e/TesvarTest.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string FileText(const fs::path& File) {
    std::ifstream In(File);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

} // namespace

class WaylandSessionTest : public TesvarTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TesvarTest::SetUp());
        const fs::path Runtime = Scratch() / "runtime";
        fs::create_directories(Runtime);
        fs::permissions(Runtime, fs::perms::owner_all);
        ChildProcess::Options Options;
        Options.OutputFile = Scratch() / "weston.log";
        Options.Environment = {{"XDG_RUNTIME_DIR", Runtime.string()}};
        Compositor = std::make_unique<ChildProcess>(
            std::vector<std::string>{"weston", "--backend=headless-backend.so",
                                     "--socket=wayland-tesvar", "--idle-time=0"},
            Options);
        ASSERT_TRUE(WaitUntil([&] { return fs::is_socket(Runtime / "wayland-tesvar"); }))
            << "the Wayland compositor did not start";
        setenv("WAYLAND_DISPLAY", "wayland-tesvar", 1);
        setenv("XDG_SESSION_TYPE", "wayland", 1);
    }

    void TearDown() override {
        TesvarTest::TearDown();
        Compositor.reset();
        unsetenv("WAYLAND_DISPLAY");
        unsetenv("XDG_SESSION_TYPE");
    }

    std::unique_ptr<ChildProcess> Compositor;
};

TEST_F(WaylandSessionTest, WithAnXServerAtHandTheProgramRunsOnX11) {
    TesvarProcess::Options Options = ProgramOptions();
    Options.QtPlatform.clear();
    Program = std::make_unique<TesvarProcess>(Options);
    ASSERT_TRUE(Program->WaitForMainWindow()) << "no main window on the X display";
    EXPECT_TRUE(Program->WaitForTrayIcon());
    // An empty store: the window opens at 10, 10 and that is recorded.
    EXPECT_TRUE(WaitUntil([&] {
        const ScreenRect Frame = X11::FrameRect(Program->MainWindow());
        return Frame.Left == 10 && Frame.Top == 10;
    }));
}

TEST_F(WaylandSessionTest, NativelyOnWaylandTheStoredPositionIsLeftAlone) {
    StatusNotifierBus Host(Scratch());
    ASSERT_FALSE(Host.Address().empty()) << "the bus or the host did not come up";
    fs::create_directories(SettingsFile().parent_path());
    std::ofstream(SettingsFile()) << "[General]\nLeft=300\n";
    const std::string Stored = FileText(SettingsFile());

    TesvarProcess::Options Options = ProgramOptions();
    Options.QtPlatform = "wayland";
    Options.SessionBus = Host.Address();
    Program = std::make_unique<TesvarProcess>(Options);
    // Its tray menu is the way to end it: nothing of it is on the X display.
    const std::string Item = Host.WaitForItem();
    ASSERT_FALSE(Item.empty()) << "the program did not start";
    const std::string Menu = Host.Property(Item, "Menu");
    const std::vector<StatusNotifierBus::MenuEntry> Layout = Host.MenuLayout(Item, Menu);
    ASSERT_FALSE(Layout.empty());
    ASSERT_EQ(Layout.front().Label, "Выход");
    Host.Click(Item, Menu, Layout.front().Id);
    ASSERT_EQ(Program->WaitForExit(), 0);

    // Neither a default written at start nor the position at the end.
    EXPECT_EQ(FileText(SettingsFile()), Stored);
}
