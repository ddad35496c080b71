// What a screen reader learns of the program over AT-SPI, read from at-spi2-core's own bus as
// a screen reader reads it: the windows as a frame and a dialog, a name for every control, the
// DOS/WIN indicator as a group that says which code page is chosen, the commands' keys; and
// the keys that stand in for the mouse: F1 opens the help, Esc closes the About box.
#include "tests/e2e/AccessibilityBus.h"
#include "tests/e2e/TesvarTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using Accessible = AccessibilityBus::Accessible;
using Tree = std::vector<Accessible>;

// Renders the tree for failure messages, one object a line and two spaces of indent per level, so
// an object at depth 3 starts after six spaces.
std::string Shown(const Tree& Objects) {
    std::ostringstream Out;
    for (const Accessible& Object : Objects)
        Out << std::string(2 * Object.Depth, ' ') << Object.Role << " \"" << Object.Name << "\" \""
            << Object.Description << "\" keys \"" << Object.KeyBindings << "\"\n";
    return Out.str();
}

// Takes the first match in depth-first order, with role and name both equal to the letter. The
// iterator points into Objects, so it must not outlive that tree; without a match it is end(),
// which callers check before they dereference it.
Tree::const_iterator Find(const Tree& Objects, const std::string& Role, const std::string& Name) {
    return std::find_if(Objects.begin(), Objects.end(), [&](const Accessible& Object) {
        return Object.Role == Role && Object.Name == Name;
    });
}

// The objects right inside the one at Parent.
Tree ChildrenOf(const Tree& Objects, Tree::const_iterator Parent) {
    Tree Children;
    // Depth-first order puts everything below Parent in one unbroken run after it, ended by the
    // first object no deeper than Parent. With depths 2, 3, 4, 3, 2 and Parent at the first, both
    // 3s are copied, the 4 is passed over as a grandchild and the last 2 ends the loop. Parent
    // must not be end().
    for (auto It = Parent + 1; It != Objects.end() && It->Depth > Parent->Depth; ++It)
        if (It->Depth == Parent->Depth + 1)
            Children.push_back(*It);
    return Children;
}

// Every test gets a bus and a program of its own: googletest builds a new fixture for each, and
// SetUp starts the bus before the program that has to register on it.
class AccessibilityTest : public TesvarTest {
  protected:
    void SetUp() override {
        // A fatal failure in the base class returns only from its own SetUp; the macro makes this
        // one stop too.
        ASSERT_NO_FATAL_FAILURE(TesvarTest::SetUp());
        Bus = std::make_unique<AccessibilityBus>(Scratch());
        ASSERT_FALSE(Bus->Address().empty()) << "the accessibility bus did not come up";
        SessionBus = Bus->Address();
        TesvarProcess::Options Options = ProgramOptions();
        // The assignment replaces the whole list, so a further variable for the program belongs in
        // here.
        Options.Environment = {
            {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1"},
            {"PATH", PathWithRecordingOpener(Scratch() / "bin", Opened())},
        };
        Program = std::make_unique<TesvarProcess>(Options);
        const std::optional<WindowId> Window = Program->WaitForMainWindow();
        ASSERT_TRUE(Window) << "the main window did not appear";
        ASSERT_TRUE(X11::Activate(*Window)) << "the main window could not be activated";
    }

    void TearDown() override {
        // The bus goes last, so that it is still up while the base class cleans up. This also runs
        // after a SetUp that failed early, when Bus may still be null, which reset() accepts.
        TesvarTest::TearDown();
        Bus.reset();
    }

    // The program's tree once it holds the object named so.
    Tree TreeWith(const std::string& Role, const std::string& Name) {
        Tree Objects;
        // The result of the wait is dropped: when time runs out, the last tree read is returned,
        // possibly empty or without the object, so callers check for themselves.
        WaitUntil([&] {
            Objects = Bus->Tree(Program->Pid());
            return Find(Objects, Role, Name) != Objects.end();
        });
        return Objects;
    }

    // What the help button's stand-in xdg-open was asked to open.
    fs::path Opened() const { return Scratch() / "opened"; }

    std::unique_ptr<AccessibilityBus> Bus;
};

TEST_F(AccessibilityTest, EveryControlHasANameItsRoleAndItsKey) {
    const Tree Objects = TreeWith("push button", "Справка");
    ASSERT_FALSE(Objects.empty()) << "the program is not on the accessibility bus";
    // Entry 0 is the application itself, so its first child, the window, comes at 1.
    const Accessible& Window = Objects.at(1);
    EXPECT_EQ(Window.Role, "frame") << Shown(Objects);
    EXPECT_TRUE(Window.Name.starts_with(MainWindowTitle)) << Window.Name;

    struct Expected {
        const char* Role;
        const char* Name;
        const char* KeyBindings; // checked when not empty
    };
    // Names are compared whole, spaces and dots included, so a caption changed in the program has
    // to change here too.
    const Expected Controls[] = {
        {"push button", "Выделить все", ""},
        {"push button", "Вырезать", ""},
        {"push button", "Копировать", ""},
        {"push button", "Вставить", ""},
        {"push button", "Удалить", ""},
        {"push button", "Справка", "F1"},
        {"text", "Текст", ""},
        {"radio button", "В окне программы", ""},
        {"radio button", "В буфере обмена", ""},
        {"push button", "Рус <=> Eng", "Ctrl+1"},
        {"push button", "Рус -> Eng", "Ctrl+2"},
        {"push button", "Eng ->Рус", "Ctrl+3"},
        {"push button", "кОЛЯ в Коля", "Ctrl+4"},
        {"push button", "DOS в WIN", "Ctrl+5"},
        {"push button", "WIN в DOS", "Ctrl+6"},
        {"push button", "Translit", "Ctrl+7"},
        {"push button", "TpaHc/luT", "Ctrl+8"},
        {"push button", "Загрузить ...", ""},
        {"push button", "О программе", ""},
        {"push button", "Выход", ""},
    };
    for (const Expected& Control : Controls) {
        const auto Found = Find(Objects, Control.Role, Control.Name);
        // Fatal, because Found is dereferenced below.
        ASSERT_TRUE(Found != Objects.end())
            << "no " << Control.Role << " \"" << Control.Name << "\" in\n"
            << Shown(Objects);
        // An empty string starts with its terminator and skips the check. Otherwise the whole list
        // must match, so a second binding on the same control fails it.
        if (*Control.KeyBindings)
            EXPECT_EQ(Found->KeyBindings, Control.KeyBindings) << Control.Name;
    }
    // Goes over the whole tree, so a control that the table above lacks is still caught when it
    // has no name.
    for (const Accessible& Object : Objects) {
        const bool Control = Object.Role == "push button" || Object.Role == "radio button" ||
                             Object.Role == "check box" || Object.Role == "text" ||
                             Object.Role == "label";
        EXPECT_FALSE(Control && Object.Name.empty()) << "a " << Object.Role << " without a name";
    }

    // The indicator: a group that names the code page chosen, of two exclusive options.
    const auto Group = Find(Objects, "panel", "Кодировка текста");
    ASSERT_TRUE(Group != Objects.end()) << Shown(Objects);
    EXPECT_EQ(Group->Description, "WIN");
    const Tree Options = ChildrenOf(Objects, Group);
    // Guards the two indexes below.
    ASSERT_EQ(Options.size(), 2u) << Shown(Objects);
    EXPECT_EQ(Options[0].Name, "DOS");
    EXPECT_EQ(Options[1].Name, "WIN");
    for (const Accessible& Option : Options)
        EXPECT_EQ(Option.Role, "radio button") << Option.Name;
    EXPECT_FALSE(Options[0].States.contains("checked"));
    EXPECT_TRUE(Options[1].States.contains("checked"));

    // Objects is a snapshot from before the click, so each poll reads a new tree. Chosen lives
    // outside the lambda to keep the last description for the failure message; it is empty if the
    // group was not found.
    Program->Click(Places::Dos);
    std::string Chosen;
    EXPECT_TRUE(WaitUntil([&] {
        const Tree Now = Bus->Tree(Program->Pid());
        const auto NowGroup = Find(Now, "panel", "Кодировка текста");
        Chosen = NowGroup == Now.end() ? "" : NowGroup->Description;
        return Chosen == "DOS";
    })) << "the group says "
        << Chosen;
}

TEST_F(AccessibilityTest, TheAboutBoxIsADialogThatEscCloses) {
    Program->Click(Places::About);
    const Tree Objects = TreeWith("dialog", "О программе");
    // TreeWith does not report a timeout, so the dialog is looked up again.
    ASSERT_TRUE(Find(Objects, "dialog", "О программе") != Objects.end()) << Shown(Objects);

    // The accessibility tree carries no window id, and activating the box needs one.
    const std::optional<WindowId> About =
        Program->WaitForWindow([](const std::string& Title) { return Title == "О программе"; });
    ASSERT_TRUE(About);
    ASSERT_TRUE(X11::Activate(*About));
    X11::Keys({"Escape"});
    EXPECT_TRUE(WaitUntil([&] { return !X11::IsViewable(*About); })) << "About is still open";
    // A program that had ended would have taken the box with it and passed the check above.
    EXPECT_TRUE(Program->Running());
}

TEST_F(AccessibilityTest, F1OpensTheHelp) {
    // SetUp left the main window active, so the key goes there.
    X11::Keys({"F1"});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Opened()); })) << "nothing was opened";
    std::ifstream In(Opened());
    std::string Line;
    std::getline(In, Line);
    // Only the end is compared, which leaves the folder of the help file open.
    EXPECT_TRUE(Line.ends_with("/help.htm")) << Line;
}

} // namespace
