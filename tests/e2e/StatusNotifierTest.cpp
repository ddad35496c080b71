// The icon on a StatusNotifier host (a desktop without an XEmbed tray): the tests' own host on a
// private session bus reads the item, shows its menu from the exported layout, chooses a
// command from it and activates the item.
#include "tests/e2e/StatusNotifierBus.h"
#include "tests/e2e/TesvarTest.h"

#include <cstdlib>

namespace fs = std::filesystem;

class StatusNotifierTest : public TesvarWithoutTrayTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(TesvarWithoutTrayTest::SetUp());
        Host = std::make_unique<StatusNotifierBus>(Scratch());
        ASSERT_FALSE(Host->Address().empty()) << "the bus or the host did not come up";
        SessionBus = Host->Address();
        // The program's icon installed in the icon theme, where hosts look it up by name.
        const fs::path Icons = Scratch() / "share" / "icons" / "hicolor" / "32x32" / "apps";
        fs::create_directories(Icons);
        fs::copy_file(fs::path(TESVAR_SOURCE_DIR) / "resources" / "icons" / "tesvar-32.png",
                      Icons / "tesvar.png");
        setenv("XDG_DATA_DIRS", ((Scratch() / "share").string() + ":/usr/share").c_str(), 1);
    }

    void TearDown() override {
        TesvarWithoutTrayTest::TearDown();
        Host.reset();
        unsetenv("XDG_DATA_DIRS");
    }

    std::unique_ptr<StatusNotifierBus> Host;
};

TEST_F(StatusNotifierTest, TheHostShowsTheTrayMenuRunsItsCommandsAndRestoresTheWindow) {
    ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
    const std::string Item = Host->WaitForItem();
    ASSERT_FALSE(Item.empty()) << "no item registered with the host";

    EXPECT_EQ(Host->Property(Item, "Title"), "Tesvar");
    EXPECT_EQ(Host->Property(Item, "IconName"), "tesvar");
    EXPECT_EQ(Host->Property(Item, "ToolTip"), "");
    const std::string Menu = Host->Property(Item, "Menu");
    ASSERT_TRUE(Menu.starts_with("/") && Menu != "/NO_DBUSMENU") << "menu: " << Menu;

    const std::vector<StatusNotifierBus::MenuEntry> Layout = Host->MenuLayout(Item, Menu);
    std::vector<std::string> Shown;
    for (const StatusNotifierBus::MenuEntry& Entry : Layout)
        Shown.push_back(Entry.Type == "separator" ? "-" : Entry.Label);
    ASSERT_EQ(Shown, (std::vector<std::string>{"Выход", "О программе", "-", "Рус -> Eng",
                                               "Eng -> Рус", "DOS в WIN", "WIN в DOS", "Translit",
                                               "TpaHc/|uT", "кОЛЯ в Коля", "Рус <=> Eng"}));

    // The menu is the host's to show: a context request from the host opens no menu of the
    // program's own, which would hold the request until it closed.
    const std::set<WindowId> Before = X11::MappedWindows(Program->Pid());
    Host->ContextMenu(Item);
    EXPECT_EQ(X11::MappedWindows(Program->Pid()), Before);

    // Minimised, the menu's commands work on the clipboard.
    Program->Click(Places::Minimise);
    ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Program->MainWindow()); }));
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    Host->Click(Item, Menu, Layout.back().Id);
    EXPECT_TRUE(WaitUntil([] { return X11::ClipboardText() == "привет"; }))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");

    // Two activations in quick succession are the double-click that restores, two middle
    // clicks too.
    for (bool Secondary : {false, true}) {
        Host->Activate(Item, 2, Secondary);
        EXPECT_TRUE(WaitUntil([&] { return X11::IsViewable(Program->MainWindow()); }))
            << "the window did not come back; secondary: " << Secondary;
        Program->Click(Places::Minimise);
        ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Program->MainWindow()); }));
    }
}
