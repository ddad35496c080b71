// Global shortcuts on the text selected in other applications: a GTK entry (zenity) and a
// terminal (xterm) on the virtual desktop, the clipboard given back, a key held by another
// program, the word before the caret when nothing is selected, a second press that puts the
// original back, and in a Wayland session the keys bound through the tests' own desktop portal
// on a private session bus. The same commands from a key bound in the desktop's own settings: a
// start with --selection or --clipboard. The user's keys read again when their file changes.
#include "tests/e2e/PrivateSessionBus.h"
#include "tests/e2e/TesvarTest.h"

#include <csignal>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A selection's content in a target; nothing when it has no owner or no such target. An owner
// that has just lost the selection may drop the request, and xclip would wait for ever.
std::optional<std::string> SelectionContent(const std::string& Selection,
                                            const std::string& Target = "UTF8_STRING") {
    CommandResult Result =
        RunCommand({"timeout", "5", "xclip", "-selection", Selection, "-o", "-t", Target});
    if (Result.ExitCode != 0)
        return std::nullopt;
    return Result.Out;
}

bool PrimaryHolds(const std::string& Text) {
    return WaitUntil([&] { return SelectionContent("primary") == Text; });
}

std::string FileText(const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

// A balloon at the tray icon is a tooltip window of the program.
bool BalloonShown(pid_t Pid) {
    for (WindowId Window : X11::MappedWindows(Pid)) {
        const std::string Type =
            RunCommand({"xprop", "-id", std::to_string(Window), "_NET_WM_WINDOW_TYPE"}).Out;
        if (Type.find("_NET_WM_WINDOW_TYPE_TOOLTIP") != std::string::npos)
            return true;
    }
    return false;
}

// The display's keyboard layouts, put back as they were for the tests that follow.
class KeyboardLayoutsKept {
  public:
    KeyboardLayoutsKept() {
        std::istringstream Query(RunCommand({"setxkbmap", "-query"}).Out);
        for (std::string Line; std::getline(Query, Line);) {
            std::istringstream Fields(Line);
            std::string Name, Value;
            Fields >> Name >> Value;
            if (Name == "layout:")
                Layouts = Value;
            else if (Name == "variant:")
                Variants = Value;
        }
    }
    ~KeyboardLayoutsKept() {
        RunCommand(
            {"setxkbmap", "-layout", Layouts.empty() ? "us" : Layouts, "-variant", Variants});
    }

  private:
    std::string Layouts;
    std::string Variants;
};

bool Printed(const fs::path& Output, const std::string& Line) {
    return WaitUntil([&] { return FileText(Output).find(Line) != std::string::npos; });
}

std::size_t TimesPrinted(const fs::path& Output, const std::string& Line) {
    const std::string Text = FileText(Output);
    std::size_t Count = 0;
    for (std::size_t At = Text.find(Line); At != std::string::npos; At = Text.find(Line, At + 1))
        ++Count;
    return Count;
}

} // namespace

class SelectionShortcutsTest : public TesvarTest {
  protected:
    // The program with its shortcuts grabbed: it grabs them before it shows its window.
    void StartTesvar() {
        ASSERT_TRUE(StartProgram().WaitForMainWindow()) << "the main window did not appear";
    }

    // A program on the desktop whose window gets the keyboard focus.
    void StartFocused(std::unique_ptr<ChildProcess>& Child, const std::vector<std::string>& Args,
                      const std::string& Name) {
        ChildProcess::Options Options;
        Options.OutputFile = Scratch() / (Name + ".out");
        Options.Environment = {{"LC_ALL", "C.UTF-8"}, {"NO_AT_BRIDGE", "1"}};
        Child = std::make_unique<ChildProcess>(Args, Options);
        ASSERT_NO_FATAL_FAILURE(Focus(*Child, Name));
    }

    // Activates the window that the program shows.
    void Focus(const ChildProcess& Child, const std::string& Name) {
        std::optional<WindowId> Window;
        ASSERT_TRUE(WaitUntil([&] {
            for (const X11::ManagedWindow& Managed : X11::ManagedWindows(Child.Pid()))
                if (X11::IsViewable(Managed.Id))
                    Window = Managed.Id;
            return Window.has_value();
        })) << Name
            << " did not show a window";
        ASSERT_TRUE(X11::Activate(*Window)) << Name << " could not be activated";
        Focused = *Window;
    }

    // xterm running a shell command, focused.
    void StartTerminal(std::unique_ptr<ChildProcess>& Terminal, const std::string& Command) {
        ASSERT_NO_FATAL_FAILURE(StartFocused(
            Terminal, {"xterm", "-geometry", "40x4+0+0", "-e", "sh", "-c", Command}, "xterm"));
    }

    // xterm whose shell has read Line, typed as its first row; from then on every byte the
    // terminal gets goes to Received at once.
    void StartTerminalAfterALine(std::unique_ptr<ChildProcess>& Terminal, const std::string& Line,
                                 const fs::path& Received) {
        ASSERT_NO_FATAL_FAILURE(StartTerminal(Terminal, "read -r typed; stty -icanon; cat > '" +
                                                            Received.string() + "'"));
        X11::Type(Line);
        X11::Keys({"Return"});
    }

    // zenity's entry dialog, holding Text selected: it prints the entry's text on Return.
    void StartEntryWithSelected(const std::string& Text) {
        ASSERT_NO_FATAL_FAILURE(StartFocused(Zenity, {"zenity", "--entry"}, "zenity"));
        X11::Type(Text);
        X11::Keys({"ctrl+a"});
        ASSERT_TRUE(PrimaryHolds(Text)) << "the entry's text is not selected";
    }

    // What zenity prints once Return closes it.
    std::string EntryText() {
        X11::Keys({"Return"});
        EXPECT_TRUE(Zenity->WaitForExit(DefaultTimeout).has_value()) << "zenity did not end";
        return FileText(Scratch() / "zenity.out");
    }

    // Binds keys in the user's shortcut file, "[General]" lines.
    void WriteShortcuts(const std::string& Lines) {
        fs::create_directories(Scratch() / "config-home" / "Morvelt");
        std::ofstream(Scratch() / "config-home" / "Morvelt" / "Tesvar-shortcuts.conf")
            << "[General]\n"
            << Lines;
    }

    // Another program holding what it is given: a key grab or a selection.
    void StartHolder(const std::vector<std::string>& Args) {
        ChildProcess::Options Options;
        Options.OutputFile = Scratch() / "holder.out";
        std::vector<std::string> Command = {X11_HOLDER};
        Command.insert(Command.end(), Args.begin(), Args.end());
        Holder = std::make_unique<ChildProcess>(Command, Options);
        ASSERT_TRUE(Printed(Options.OutputFile, "ready")) << FileText(Options.OutputFile);
    }

    // A start of the program with these arguments, as a key bound in the desktop runs it.
    std::unique_ptr<TesvarProcess> Start(const std::vector<std::string>& Arguments) {
        TesvarProcess::Options Options = ProgramOptions();
        Options.Arguments = Arguments;
        return std::make_unique<TesvarProcess>(Options);
    }

    // Whether another program can grab the key now; it keeps the grab when it could.
    bool KeyIsFree(const std::string& KeySym) {
        const fs::path Output = Scratch() / "holder.out";
        fs::remove(Output);
        ChildProcess::Options Options;
        Options.OutputFile = Output;
        Holder = std::make_unique<ChildProcess>(
            std::vector<std::string>{X11_HOLDER, "grab", KeySym}, Options);
        WaitUntil([&] {
            return !Holder->Running() || FileText(Output).find("ready") != std::string::npos;
        });
        return Holder->Running();
    }

    std::unique_ptr<ChildProcess> Zenity;
    std::unique_ptr<ChildProcess> Holder;
    // The window that StartFocused activated last.
    WindowId Focused = 0;
};

TEST_F(SelectionShortcutsTest, PauseRepairsTheLayoutInAGtkEntryAndGivesTheClipboardBack) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(
        StartHolder({"clipboard", "text/plain=before", "text/html=<b>before</b>",
                     "application/x-tesvar-test=\x01raw"}));
    ASSERT_NO_FATAL_FAILURE(StartEntryWithSelected("ghbdtn"));

    X11::Keys({"Pause"});
    // The entry selects the result again once it has pasted it.
    EXPECT_TRUE(PrimaryHolds("привет"));
    EXPECT_EQ(EntryText(), "привет\n");

    // Every format of the clipboard is back.
    EXPECT_TRUE(WaitUntil([] {
        return SelectionContent("clipboard") == "before" &&
               SelectionContent("clipboard", "text/html") == "<b>before</b>" &&
               SelectionContent("clipboard", "application/x-tesvar-test") == "\x01raw";
    })) << "clipboard: "
        << SelectionContent("clipboard").value_or("(no text)")
        << ", targets: " << SelectionContent("clipboard", "TARGETS").value_or("(none)");
}

// The clipboard given back after a Pause is the program's to serve; once the program ends, the
// keeper serves it as the program did: an image, and a password manager's text with the mark
// that keeps it out of clipboard histories.
TEST_F(SelectionShortcutsTest, TheClipboardGivenBackOutlivesTheProgram) {
    using Formats = std::vector<std::pair<std::string, std::string>>;
    const auto KeptAfterExit = [&](const std::function<void()>& Offer, const Formats& Offered) {
        fs::remove(Scratch() / "zenity.out");
        ASSERT_NO_FATAL_FAILURE(StartTesvar());
        Offer();
        ASSERT_TRUE(WaitUntil([&] {
            return SelectionContent("clipboard", Offered.front().first) == Offered.front().second;
        })) << "the clipboard is not offered";
        ASSERT_NO_FATAL_FAILURE(StartEntryWithSelected("ghbdtn"));
        X11::Keys({"Pause"});
        EXPECT_EQ(EntryText(), "привет\n");
        const auto Served = [&] {
            for (const auto& [Target, Bytes] : Offered)
                if (SelectionContent("clipboard", Target) != Bytes)
                    return false;
            return true;
        };
        ASSERT_TRUE(WaitUntil(Served)) << "the clipboard did not come back";
        const std::optional<std::string> Targets = SelectionContent("clipboard", "TARGETS");

        ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
        ASSERT_EQ(Program->WaitForExit(), 0);
        EXPECT_TRUE(Served()) << "targets: "
                              << SelectionContent("clipboard", "TARGETS").value_or("(none)");
        EXPECT_EQ(SelectionContent("clipboard", "TARGETS"), Targets);
    };

    const std::string Png("\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x01", 20);
    ASSERT_NO_FATAL_FAILURE(KeptAfterExit(
        [&] {
            RunCommand({"xclip", "-selection", "clipboard", "-t", "image/png"}, Png,
                       Output::Discard);
        },
        {{"image/png", Png}}));
    ASSERT_NO_FATAL_FAILURE(KeptAfterExit(
        [&] {
            StartHolder({"clipboard", "text/plain=пароль", "x-kde-passwordManagerHint=secret"});
        },
        {{"UTF8_STRING", "пароль"}, {"x-kde-passwordManagerHint", "secret"}}));
}

TEST_F(SelectionShortcutsTest, ShiftPauseRepairsTheCase) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Zenity, {"zenity", "--entry", "--entry-text=кОЛЯ"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("кОЛЯ"));

    X11::Keys({"shift+Pause"});
    EXPECT_TRUE(PrimaryHolds("Коля"));
    EXPECT_EQ(EntryText(), "Коля\n");
}

// The user's own file: command 7 on F9, command 1 without a key.
TEST_F(SelectionShortcutsTest, UsersOwnKeysReplaceTheDefaults) {
    WriteShortcuts("Command1=\nCommand7=F9\n");
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Zenity, {"zenity", "--entry", "--entry-text=привет"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("привет"));

    X11::Keys({"Pause", "F9"});
    EXPECT_TRUE(PrimaryHolds("privet"));
    EXPECT_EQ(EntryText(), "privet\n");
}

// The window's "WIN в DOS" still runs afterwards: the indicator still says WIN.
TEST_F(SelectionShortcutsTest, RecodingTheSelectionLeavesTheDosWinIndicatorAlone) {
    WriteShortcuts("Command6=F7\n");
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Zenity, {"zenity", "--entry", "--entry-text=привет"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("привет"));

    X11::Keys({"F7"});
    // The code page 866 bytes AF E0 A8 A2 A5 E2 of "привет", read as 1251.
    EXPECT_TRUE(PrimaryHolds("ЇаЁўҐв"));
    EXPECT_EQ(EntryText(), "ЇаЁўҐв\n");

    ASSERT_TRUE(X11::Activate(Program->MainWindow()));
    Program->Click(Places::ClipboardTarget);
    ASSERT_TRUE(X11::SetClipboardText("Привет"));
    X11::Keys({"ctrl+6"});
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "ЏаЁўҐв"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
}

// A terminal pastes at its prompt: the text is selected on the screen, the result is read
// as soon as its bytes arrive. The same key again takes the pasted text away, one erase key
// per character.
TEST_F(SelectionShortcutsTest, PauseInATerminalPastesTheRepairedTextAndAgainErasesIt) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_TRUE(X11::SetClipboardText("before"));
    const fs::path Pasted = Scratch() / "pasted";
    std::unique_ptr<ChildProcess> Terminal;
    ASSERT_NO_FATAL_FAILURE(StartTerminalAfterALine(Terminal, "ghbdtn", Pasted));

    // The typed line is the terminal's first row; a double click selects its word.
    ASSERT_TRUE(WaitUntil([&] {
        X11::DoubleClick(Focused, 12, 8);
        return SelectionContent("primary") == "ghbdtn";
    })) << "the word is not selected";

    X11::Keys({"Pause"});
    ASSERT_TRUE(WaitUntil([&] { return FileText(Pasted) == "привет"; }))
        << "pasted: " << FileText(Pasted);
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "before"; }));

    X11::Keys({"Pause"});
    EXPECT_TRUE(WaitUntil([&] {
        const std::string Text = FileText(Pasted);
        return Text.size() == 18 && Text.find_first_not_of("\x7f\b", 12) == std::string::npos;
    })) << "after the second press: "
        << FileText(Pasted);
}

// A terminal runs each line it is given, and a shell such as dash does not bracket a paste: a
// line selected with its end is pasted without it, so the line goes on as the user types; a
// result of several lines is not pasted at all, and the icon says why.
TEST_F(SelectionShortcutsTest, PauseInATerminalNeverEndsALine) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    const fs::path Pasted = Scratch() / "pasted";
    std::unique_ptr<ChildProcess> Terminal;
    ASSERT_NO_FATAL_FAILURE(StartTerminalAfterALine(Terminal, "ghbdtn", Pasted));

    // A triple click selects the first row as a line, with its end.
    ASSERT_TRUE(WaitUntil([&] {
        RunChecked({"xdotool", "mousemove", "--window", std::to_string(Focused), "12", "8", "click",
                    "--repeat", "3", "--delay", "100", "1"});
        return SelectionContent("primary") == "ghbdtn\n";
    })) << "the line is not selected: "
        << SelectionContent("primary").value_or("(nothing)");
    X11::Keys({"Pause"});
    ASSERT_TRUE(WaitUntil([&] { return FileText(Pasted).starts_with("привет"); }))
        << "pasted: " << FileText(Pasted);
    X11::Type("x");
    EXPECT_TRUE(WaitUntil([&] { return FileText(Pasted) == "приветx"; }))
        << "pasted: " << FileText(Pasted);

    // The first row to the end of the second, where the result and the x went.
    X11::Click(Focused, 2, 8, 1);
    X11::Click(Focused, 200, 21, 3);
    ASSERT_TRUE(WaitUntil([] {
        return SelectionContent("primary").value_or("").starts_with("ghbdtn\nпривет");
    })) << "two lines are not selected: "
        << SelectionContent("primary").value_or("(nothing)");
    X11::Keys({"Pause"});
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown(Program->Pid()); }))
        << "no balloon at the tray icon";
    X11::Type("y");
    EXPECT_TRUE(WaitUntil([&] { return FileText(Pasted) == "приветxy"; }))
        << "pasted: " << FileText(Pasted);
}

// A terminal has no key that selects a word: with nothing selected the line stays as typed.
TEST_F(SelectionShortcutsTest, PauseInATerminalWithNothingSelectedChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    const fs::path Line = Scratch() / "line";
    std::unique_ptr<ChildProcess> Terminal;
    ASSERT_NO_FATAL_FAILURE(
        StartTerminal(Terminal, "read -r typed; printf %s \"$typed\" > '" + Line.string() + "'"));
    X11::Type("ghbdtn");

    X11::Keys({"Pause", "Return"});
    EXPECT_TRUE(WaitUntil([&] { return fs::exists(Line); })) << "the line was not read";
    EXPECT_EQ(FileText(Line), "ghbdtn");
}

TEST_F(SelectionShortcutsTest, KeyHeldByAnotherProgramIsReportedAndTheOthersWork) {
    ASSERT_NO_FATAL_FAILURE(StartHolder({"grab", "ff13"})); // Pause
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown(Program->Pid()); }))
        << "no balloon at the tray icon";

    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Zenity, {"zenity", "--entry", "--entry-text=кОЛЯ"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("кОЛЯ"));
    X11::Keys({"shift+Pause"});
    EXPECT_TRUE(PrimaryHolds("Коля"));
    EXPECT_EQ(EntryText(), "Коля\n");
}

// Text selected in the focused program, offered in one text format only: the selection is
// read as the clipboard is. The result waits on the clipboard until a program fetches it: here
// the test is the first to ask.
struct SelectionOffer {
    const char* Name;
    const char* Format;
    std::string Bytes;
    const char* Expected;
};

void PrintTo(const SelectionOffer& Offer, std::ostream* Out) {
    *Out << Offer.Format;
}

class SelectionOfferedInOneFormatTest : public SelectionShortcutsTest,
                                        public testing::WithParamInterface<SelectionOffer> {};

TEST_P(SelectionOfferedInOneFormatTest, IsConvertedByPause) {
    const SelectionOffer& O = GetParam();
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(StartHolder({"primary", std::string(O.Format) + "=" + O.Bytes}));
    ASSERT_NO_FATAL_FAILURE(Focus(*Holder, "x11-holder"));
    X11::Keys({"Pause"});
    EXPECT_TRUE(WaitUntil([&] { return SelectionContent("clipboard") == O.Expected; }))
        << SelectionContent("clipboard").value_or("(no text)");
}

// "мир" in ISO 8859-5 after the designation of that set.
INSTANTIATE_TEST_SUITE_P(Formats, SelectionOfferedInOneFormatTest,
                         testing::Values(SelectionOffer{"Utf8Charset", "text/plain;charset=utf-8",
                                                        "ghbdtn", "привет"},
                                         SelectionOffer{"CompoundText", "COMPOUND_TEXT",
                                                        "ghbdtn \x1B-L\xDC\xD8\xE0", "привет vbh"}),
                         [](const testing::TestParamInfo<SelectionOffer>& Info) {
                             return std::string(Info.param.Name);
                         });

// A picture selected in the focused program: the selection is asked for its content and has
// no text, and the program has no word to select either.
TEST_F(SelectionShortcutsTest, SelectionWithoutTextChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_TRUE(X11::SetClipboardText("before"));
    ASSERT_NO_FATAL_FAILURE(StartFocused(Zenity, {"zenity", "--entry"}, "zenity"));
    X11::Type("ghbdtn");
    const WindowId Entry = Focused;
    ASSERT_NO_FATAL_FAILURE(StartHolder({"primary", "image/png=\x89PNG"}));
    ASSERT_NO_FATAL_FAILURE(Focus(*Holder, "x11-holder"));

    X11::Keys({"Pause"});
    EXPECT_TRUE(Printed(Scratch() / "holder.out", "asked")) << "the selection was not read";
    ASSERT_TRUE(X11::Activate(Entry));
    EXPECT_EQ(EntryText(), "ghbdtn\n");
    EXPECT_EQ(SelectionContent("clipboard"), "before");
}

// With nothing selected in the entry the word before the caret is converted, not the text
// another program still holds selected; the second press gives the typed word back.
TEST_F(SelectionShortcutsTest, PauseWithNothingSelectedRepairsTheLastWordAndAgainPutsItBack) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(StartHolder({"primary", "text/plain=elsewhere"}));
    ASSERT_NO_FATAL_FAILURE(StartFocused(Zenity, {"zenity", "--entry"}, "zenity"));
    X11::Type("vfvf ghbdtn");

    X11::Keys({"Pause"});
    // The result is selected again in the entry.
    ASSERT_TRUE(PrimaryHolds("привет"));
    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("ghbdtn"));
    EXPECT_EQ(EntryText(), "vfvf ghbdtn\n");
}

// Transliteration does not lead back by itself, so the second result is the undo's. A key
// typed between the presses keeps the result: the next press converts the word anew.
TEST_F(SelectionShortcutsTest, SecondPressTogglesUntilAKeyIsTyped) {
    WriteShortcuts("Command7=F9\n");
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Zenity, {"zenity", "--entry", "--entry-text=Щука"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("Щука"));

    X11::Keys({"F9"});
    ASSERT_TRUE(PrimaryHolds("Shuka"));
    X11::Keys({"F9"});
    ASSERT_TRUE(PrimaryHolds("Щука"));
    X11::Keys({"F9"});
    ASSERT_TRUE(PrimaryHolds("Shuka"));

    X11::Keys({"End", "F9"});
    EXPECT_TRUE(PrimaryHolds("Shuka"));
    EXPECT_EQ(EntryText(), "Shuka\n");
}

// A program that holds the selection and never answers: the presses that come while a press
// waits for it are dropped, and after a moment the press is given up and told at the icon. A
// later press asks again, and the window goes on answering while it waits.
TEST_F(SelectionShortcutsTest, SelectionOwnerThatNeverAnswersHoldsNothingUp) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(StartHolder({"silent", "primary", "text/plain=ghbdtn"}));
    ASSERT_NO_FATAL_FAILURE(Focus(*Holder, "x11-holder"));
    const fs::path Asked = Scratch() / "holder.out";

    X11::Keys({"Pause", "Pause", "Pause", "Pause"});
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown(Program->Pid()); }))
        << "no balloon at the tray icon";
    EXPECT_EQ(TimesPrinted(Asked, "asked"), 1u) << "presses were queued";

    X11::Keys({"Pause"});
    ASSERT_TRUE(WaitUntil([&] { return TimesPrinted(Asked, "asked") == 2; }))
        << "the selection was not read again";
    // A program that waited for the owner would take the typing in only after the wait.
    ASSERT_TRUE(X11::Activate(Program->MainWindow()));
    X11::Type("abc");
    EXPECT_TRUE(WaitUntil(
        [&] {
            Program->Click(Places::SelectAll);
            Program->Click(Places::Copy);
            return SelectionContent("clipboard") == "abc";
        },
        4s))
        << "the window did not take the typing in while the press waited";
}

// A clipboard that does not answer cannot be kept while the result passes through it: the
// selection stays as it was, and the icon says why.
TEST_F(SelectionShortcutsTest, ClipboardThatNeverAnswersLeavesTheSelectionAndIsReported) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(StartHolder({"silent", "clipboard", "text/plain=before"}));
    ASSERT_NO_FATAL_FAILURE(StartEntryWithSelected("ghbdtn"));

    X11::Keys({"Pause"});
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown(Program->Pid()); }))
        << "no balloon at the tray icon";
    EXPECT_EQ(EntryText(), "ghbdtn\n");
}

// A clipboard manager that takes every new clipboard text the moment it appears asks before the
// application's paste: only the focused application's request ends the hand-over, so the
// application gets the result and the clipboard its former text, press after press.
TEST_F(SelectionShortcutsTest, QuickClipboardManagerDoesNotGetThePasteTheOldClipboard) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_TRUE(X11::SetClipboardText("password"));
    ASSERT_NO_FATAL_FAILURE(StartHolder({"manager"}));
    ASSERT_NO_FATAL_FAILURE(StartFocused(Zenity, {"zenity", "--entry"}, "zenity"));

    const std::pair<std::string, std::string> Words[] = {
        {"ghbdtn", "привет"}, {"vbh", "мир"}, {"lheu", "друг"}, {"yjcjr", "носок"}};
    for (const auto& [Typed, Repaired] : Words) {
        X11::Keys({"ctrl+a"});
        X11::Type(Typed);
        X11::Keys({"ctrl+a"});
        ASSERT_TRUE(PrimaryHolds(Typed)) << "the entry's text is not selected";
        X11::Keys({"Pause"});
        // Stops at the first press that went wrong: the next ones would only wait it out.
        ASSERT_TRUE(PrimaryHolds(Repaired))
            << "for " << Typed << ": " << SelectionContent("primary").value_or("(none)");
        EXPECT_TRUE(Printed(Scratch() / "holder.out", "took " + Repaired + "\n"))
            << "the manager did not ask for the result";
        ASSERT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "password"; }))
            << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
    }
    EXPECT_EQ(EntryText(), "носок\n");
}

// A Wayland session whose desktop portal offers global shortcuts; the program runs on the X
// server as it would under XWayland.
class PortalShortcutsTest : public SelectionShortcutsTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SelectionShortcutsTest::SetUp());
        Bus = std::make_unique<PrivateSessionBus>(Scratch());
        ASSERT_FALSE(Bus->Address().empty()) << "the session bus did not come up";
        ChildProcess::Options Options;
        Options.OutputFile = Scratch() / "portal.log";
        Portal = std::make_unique<ChildProcess>(
            std::vector<std::string>{TESVAR_TEST_PORTAL, "serve", Bound().string()}, Options);
        ASSERT_TRUE(WaitUntil([] {
            return PrivateSessionBus::HasOwner("org.freedesktop.portal.Desktop");
        })) << "the portal did not come up";
        SessionBus = Bus->Address();
    }

    void TearDown() override {
        SelectionShortcutsTest::TearDown();
        Portal.reset();
        Bus.reset();
    }

    void StartInWaylandSession() {
        TesvarProcess::Options Options = ProgramOptions();
        Options.Environment["XDG_SESSION_TYPE"] = "wayland";
        Program = std::make_unique<TesvarProcess>(Options);
        ASSERT_TRUE(Program->WaitForMainWindow()) << "the main window did not appear";
    }

    // The portal's lines "ID<TAB>TRIGGER<TAB>DESCRIPTION", one per shortcut bound.
    fs::path Bound() const { return Scratch() / "bound"; }

    std::unique_ptr<PrivateSessionBus> Bus;
    std::unique_ptr<ChildProcess> Portal;
};

// The keys go to the desktop in its own names, with the commands' captions; none is grabbed on
// the X server; the desktop's report of a press converts the selection.
TEST_F(PortalShortcutsTest, KeysAreBoundThroughThePortalAndItsPressesConvertTheSelection) {
    WriteShortcuts("Command7=Ctrl+Alt+T\nCommand8=Meta+Ins\n");
    ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
    for (const char* Line : {"command1\tPause\tРус <=> Eng\n", "command4\tSHIFT+Pause\t",
                             "command7\tCTRL+ALT+t\tTranslit\n", "command8\tLOGO+Insert\t"})
        EXPECT_TRUE(Printed(Bound(), Line)) << "not bound: " << Line << "\n" << FileText(Bound());
    ASSERT_NO_FATAL_FAILURE(StartHolder({"grab", "ff13"})); // Pause is free on the X server

    ASSERT_NO_FATAL_FAILURE(StartEntryWithSelected("ghbdtn"));
    RunChecked({TESVAR_TEST_PORTAL, "activate", "command1"});
    EXPECT_TRUE(PrimaryHolds("привет"));
    EXPECT_EQ(EntryText(), "привет\n");
}

// With the focus on no X11 application's window (as while a native Wayland window has it), the
// key works on the clipboard and a balloon says how to use it.
TEST_F(PortalShortcutsTest, WithoutAnX11WindowFocusedTheClipboardIsConvertedInstead) {
    ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
    ASSERT_TRUE(Printed(Bound(), "command1\t"));
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    // With the only window sent away the window manager keeps the focus on a window of its own.
    RunChecked({"xdotool", "windowminimize", std::to_string(Program->MainWindow())});
    ASSERT_TRUE(WaitUntil([&] { return !X11::IsViewable(Program->MainWindow()); }));

    RunChecked({TESVAR_TEST_PORTAL, "activate", "command1"});
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "привет"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown(Program->Pid()); }))
        << "no balloon at the tray icon";
}

// A Wayland session whose desktop portal (the real xdg-desktop-portal, or the tests' own in the
// part of a newer one) has a RemoteDesktop backend of the tests: it asks no one, records each
// consent it would ask for, and delivers the keys through XTest as a compositor to its native
// windows. A native Wayland window is a
// zenity entry without its window class: the X11 side cannot tell it from the desktop's own.
class RemoteDesktopTest : public SelectionShortcutsTest {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SelectionShortcutsTest::SetUp());
        Bus = std::make_unique<PrivateSessionBus>(Scratch());
        ASSERT_FALSE(Bus->Address().empty()) << "the session bus did not come up";
        SessionBus = Bus->Address();
    }

    void TearDown() override {
        SelectionShortcutsTest::TearDown();
        Portal.reset();
        Backend.reset();
        Bus.reset();
    }

    // The real portal with the backend, which grants the keyboard or refuses it as a user would.
    void StartPortal(bool Refuse = false) {
        const fs::path Portals = Scratch() / "portals";
        fs::create_directories(Portals);
        std::ofstream(Portals / "tesvar-test.portal")
            << "[portal]\nDBusName=org.example.TestRemoteDesktop\n"
               "Interfaces=org.freedesktop.impl.portal.RemoteDesktop\nUseIn=tesvar-test\n";
        ChildProcess::Options Options;
        Options.OutputFile = Scratch() / "backend.log";
        std::vector<std::string> Serve = {TESVAR_TEST_REMOTE_DESKTOP, "serve",
                                          "org.example.TestRemoteDesktop", Consents().string()};
        if (Refuse)
            Serve.push_back("refuse");
        Backend = std::make_unique<ChildProcess>(Serve, Options);
        ASSERT_TRUE(WaitUntil([] {
            return PrivateSessionBus::HasOwner("org.example.TestRemoteDesktop");
        })) << "the backend did not come up";
        Options.OutputFile = Scratch() / "portal.log";
        Options.Environment = {{"XDG_DESKTOP_PORTAL_DIR", Portals.string()},
                               {"XDG_CURRENT_DESKTOP", "tesvar-test"},
                               {"XDG_DATA_HOME", (Scratch() / "data-home").string()}};
        Portal = std::make_unique<ChildProcess>(
            std::vector<std::string>{"/usr/libexec/xdg-desktop-portal"}, Options);
        ASSERT_TRUE(WaitUntil([] {
            return PrivateSessionBus::HasOwner("org.freedesktop.portal.Desktop");
        })) << "the portal did not come up: "
            << FileText(Options.OutputFile);
    }

    void StartInWaylandSession() {
        TesvarProcess::Options Options = ProgramOptions();
        Options.Environment["XDG_SESSION_TYPE"] = "wayland";
        Program = std::make_unique<TesvarProcess>(Options);
        ASSERT_TRUE(Program->WaitForMainWindow()) << "the main window did not appear";
    }

    // A zenity entry, focused, that the X11 side takes for a native Wayland window.
    void StartNativeEntry(const std::string& Text) {
        ASSERT_NO_FATAL_FAILURE(StartFocused(Zenity, {"zenity", "--entry"}, "zenity"));
        RunChecked({"xprop", "-id", std::to_string(Focused), "-remove", "WM_CLASS"});
        X11::Type(Text);
    }

    // The backend's lines, one per consent dialog it would have shown.
    fs::path Consents() const { return Scratch() / "consents"; }

    std::unique_ptr<PrivateSessionBus> Bus;
    std::unique_ptr<ChildProcess> Backend;
    std::unique_ptr<ChildProcess> Portal;
};

// The selection is copied and the result pasted by keys the desktop delivers; the result is
// selected again, so the next press converts it back. The consent is asked at the first press
// and holds for the run; the clipboard is given back.
TEST_F(RemoteDesktopTest, PauseInANativeWindowRepairsTheSelectionThroughThePortal) {
    ASSERT_NO_FATAL_FAILURE(StartPortal());
    ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
    ASSERT_TRUE(X11::SetClipboardText("before"));
    ASSERT_NO_FATAL_FAILURE(StartNativeEntry("ghbdtn"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("ghbdtn"));

    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("привет"));
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "before"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("ghbdtn"));
    EXPECT_EQ(EntryText(), "ghbdtn\n");
    EXPECT_EQ(FileText(Consents()), "consent\n");
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "before"; }));
}

// Typing in such a window cannot be watched: the result still selected is what makes the second
// press put the original back, also for a command that is not its own inverse.
TEST_F(RemoteDesktopTest, SecondPressPutsTheOriginalBackWhileTheResultIsSelected) {
    WriteShortcuts("Command1=\nCommand7=Pause\n");
    ASSERT_NO_FATAL_FAILURE(StartPortal());
    ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
    ASSERT_NO_FATAL_FAILURE(StartNativeEntry("привет"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("привет"));

    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("privet"));
    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("привет"));
    EXPECT_EQ(EntryText(), "привет\n");
}

// With nothing selected the window copies nothing, and the word before the caret is selected
// with the desktop's keys.
TEST_F(RemoteDesktopTest, PauseWithNothingSelectedRepairsTheLastWordThroughThePortal) {
    ASSERT_NO_FATAL_FAILURE(StartPortal());
    ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
    ASSERT_NO_FATAL_FAILURE(StartNativeEntry("vfvf ghbdtn"));

    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("привет"));
    EXPECT_EQ(EntryText(), "vfvf привет\n");
}

// A portal that remembers the consent (newer than Debian 12's) is handed back, at the next
// start, the token it gave: the user is asked once.
TEST_F(RemoteDesktopTest, ConsentThePortalRemembersIsAskedOnceAcrossStarts) {
    ChildProcess::Options Options;
    Options.OutputFile = Scratch() / "portal.log";
    Portal = std::make_unique<ChildProcess>(
        std::vector<std::string>{TESVAR_TEST_REMOTE_DESKTOP, "frontend", Consents().string()},
        Options);
    ASSERT_TRUE(WaitUntil([] {
        return PrivateSessionBus::HasOwner("org.freedesktop.portal.Desktop");
    })) << "the portal did not come up";

    for (const char* Run : {"first", "second"}) {
        fs::remove(Scratch() / "zenity.out");
        ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
        ASSERT_NO_FATAL_FAILURE(StartNativeEntry("ghbdtn"));
        X11::Keys({"ctrl+a"});
        ASSERT_TRUE(PrimaryHolds("ghbdtn"));
        X11::Keys({"Pause"});
        EXPECT_TRUE(PrimaryHolds("привет")) << Run;
        EXPECT_EQ(EntryText(), "привет\n") << Run;
        ASSERT_EQ(kill(Program->Pid(), SIGTERM), 0);
        ASSERT_EQ(Program->WaitForExit(), 0);
    }
    EXPECT_EQ(FileText(Consents()), "consent\n");
    // The token lets a program type without asking: no other user may read it.
    const fs::path Token = Scratch() / "config-home" / "Morvelt" / "Tesvar-portal.conf";
    ASSERT_TRUE(fs::exists(Token));
    EXPECT_EQ(fs::status(Token).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A user who refuses is asked no more in this run: the presses convert the clipboard, and the
// icon says once how to use it.
TEST_F(RemoteDesktopTest, RefusedConsentConvertsTheClipboardInstead) {
    ASSERT_NO_FATAL_FAILURE(StartPortal(true));
    ASSERT_NO_FATAL_FAILURE(StartInWaylandSession());
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    ASSERT_NO_FATAL_FAILURE(StartNativeEntry("vbh"));
    X11::Keys({"ctrl+a"});

    X11::Keys({"Pause"});
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "привет"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
    EXPECT_TRUE(WaitUntil([&] { return BalloonShown(Program->Pid()); }))
        << "no balloon at the tray icon";
    X11::Keys({"Pause"});
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "ghbdtn"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
    EXPECT_EQ(FileText(Consents()), "consent\n");
    EXPECT_EQ(EntryText(), "vbh\n");
}

TEST_F(SelectionShortcutsTest, SelectionCommandOfAnotherStartActsAsTheKey) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_NO_FATAL_FAILURE(StartEntryWithSelected("ghbdtn"));

    const std::unique_ptr<TesvarProcess> Second = Start({"--selection", "1"});
    EXPECT_EQ(Second->WaitForExit(), 0);
    EXPECT_TRUE(PrimaryHolds("привет"));
    EXPECT_EQ(EntryText(), "привет\n");
    EXPECT_TRUE(Program->Running());
}

// In a terminal, by the filter's name for the command.
TEST_F(SelectionShortcutsTest, SelectionCommandByNameStartsTheProgramWhenNoneRuns) {
    const fs::path Pasted = Scratch() / "pasted";
    std::unique_ptr<ChildProcess> Terminal;
    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Terminal,
                     {"xterm", "-geometry", "40x4+0+0", "-e", "sh", "-c",
                      "read -r typed; stty -icanon; head -c 12 > '" + Pasted.string() + "'"},
                     "xterm"));
    X11::Type("Ghbdtn");
    X11::Keys({"Return"});
    ASSERT_TRUE(WaitUntil([&] {
        X11::DoubleClick(Focused, 12, 8);
        return SelectionContent("primary") == "Ghbdtn";
    })) << "the word is not selected";

    Program = Start({"--selection", "eng-to-rus"});
    EXPECT_TRUE(WaitUntil([&] { return FileText(Pasted) == "Привет"; }))
        << "pasted: " << FileText(Pasted);
    EXPECT_TRUE(Program->Running());
    // Started by a desktop shortcut, it waits in the tray as after a login.
    ASSERT_TRUE(Program->WaitForTrayIcon());
    EXPECT_TRUE(X11::ManagedWindows(Program->Pid()).empty()) << "a window was shown";
    // And it answers the next command as the running program.
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    EXPECT_EQ(Start({"--clipboard", "1"})->WaitForExit(), 0);
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "привет"; }));
}

// As the tray menu runs it on the clipboard target, whichever target the window shows.
TEST_F(SelectionShortcutsTest, ClipboardCommandOfAnotherStartConvertsTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_TRUE(X11::SetClipboardText("Руддщб цщкдв!"));
    EXPECT_EQ(Start({"--clipboard", "rus-to-eng"})->WaitForExit(), 0);
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "Hello, world!"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
}

TEST_F(SelectionShortcutsTest, CommandThatDoesNotExistIsRefused) {
    const std::vector<std::string> Wrong[] = {
        {"--selection"}, {"--selection", "0"}, {"--clipboard", "swap"}, {"--clipboard", "--tray"}};
    for (const std::vector<std::string>& Arguments : Wrong) {
        const std::unique_ptr<TesvarProcess> Refused = Start(Arguments);
        EXPECT_EQ(Refused->WaitForExit(), 2) << Arguments.back();
        EXPECT_NE(FileText(Refused->LogFile()).find("needs a command"), std::string::npos)
            << FileText(Refused->LogFile());
    }
}

// Pause moves off command 1 and F9 onto command 7 while the program runs.
TEST_F(SelectionShortcutsTest, KeysFileIsReadAgainWhenItChanges) {
    ASSERT_NO_FATAL_FAILURE(StartTesvar());
    ASSERT_FALSE(KeyIsFree("ff13")) << "Pause is not ours at start";

    WriteShortcuts("Command1=\nCommand7=F9\n");
    EXPECT_TRUE(WaitUntil([&] { return KeyIsFree("ff13"); })) << "Pause was not let go";
    ASSERT_NO_FATAL_FAILURE(
        StartFocused(Zenity, {"zenity", "--entry", "--entry-text=привет"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("привет"));
    X11::Keys({"F9"});
    EXPECT_TRUE(PrimaryHolds("privet"));
    EXPECT_EQ(EntryText(), "privet\n");
}

// A user with a Ukrainian keyboard group gets its layout from Pause; the commands beyond the
// window's eight answer keys from the user's file, and another start, by their names.
TEST_F(SelectionShortcutsTest, KeyboardGroupsChooseTheLayoutAndTheOtherCommandsTakeKeys) {
    const KeyboardLayoutsKept Kept;
    ASSERT_EQ(RunCommand({"setxkbmap", "-layout", "us,ua"}).ExitCode, 0);
    WriteShortcuts("Repair=F8\n");
    ASSERT_NO_FATAL_FAILURE(StartTesvar());

    ASSERT_NO_FATAL_FAILURE(StartEntryWithSelected("ghbdsn"));
    X11::Keys({"Pause"});
    EXPECT_TRUE(PrimaryHolds("привіт"));
    EXPECT_EQ(EntryText(), "привіт\n");

    fs::remove(Scratch() / "zenity.out");
    ASSERT_NO_FATAL_FAILURE(StartFocused(
        Zenity, {"zenity", "--entry", "--entry-text=РџСЂРёРІРµС‚, РјРёСЂ 😀"}, "zenity"));
    X11::Keys({"ctrl+a"});
    ASSERT_TRUE(PrimaryHolds("РџСЂРёРІРµС‚, РјРёСЂ 😀"));
    X11::Keys({"F8"});
    EXPECT_TRUE(PrimaryHolds("Привет, мир 😀"));
    // The same key again puts the original back, as for the eight.
    X11::Keys({"F8"});
    EXPECT_TRUE(PrimaryHolds("РџСЂРёРІРµС‚, РјРёСЂ 😀"));
    EXPECT_EQ(EntryText(), "РџСЂРёРІРµС‚, РјРёСЂ 😀\n");

    ASSERT_TRUE(X11::SetClipboardText("Юлия Щербакова"));
    EXPECT_EQ(Start({"--clipboard", "translit-icao"})->WaitForExit(), 0);
    EXPECT_TRUE(WaitUntil([] { return SelectionContent("clipboard") == "Iuliia Shcherbakova"; }))
        << "clipboard: " << SelectionContent("clipboard").value_or("(no text)");
}
