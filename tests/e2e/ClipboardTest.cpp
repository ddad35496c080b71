// The clipboard target as users meet it: characters of any script kept, the
// result still on the clipboard after the program ends (served by the
// clipboard keeper, or kept by a clipboard manager), text offered in formats
// other than Qt's own, and an owner of the clipboard that never answers.
#include "tests/e2e/TesvarTest.h"

#include <csignal>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

bool ClipboardHolds(const std::string& Expected) {
    return WaitUntil([&] { return X11::ClipboardText() == Expected; });
}

std::string FileText(const fs::path& File) {
    std::ifstream In(File, std::ios::binary);
    return {std::istreambuf_iterator<char>(In), {}};
}

// Keeper processes serving the clipboard of this display.
std::vector<pid_t> Keepers() {
    const std::string Display = std::string("DISPLAY=") + std::getenv("DISPLAY");
    std::vector<pid_t> Found;
    std::error_code Ignored;
    for (const fs::directory_entry& Entry : fs::directory_iterator("/proc", Ignored)) {
        const std::string Name = Entry.path().filename().string();
        if (Name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        if (fs::read_symlink(Entry.path() / "exe", Ignored).filename() != "tesvar-clipboard-keeper")
            continue;
        const std::string Environment = FileText(Entry.path() / "environ");
        if (Environment.find(Display + '\0') != std::string::npos)
            Found.push_back(std::stoi(Name));
    }
    return Found;
}

// A zombie counts as ended: whoever adopted it may be slow to reap it.
bool Ended(pid_t Pid) {
    const std::string Stat = FileText("/proc/" + std::to_string(Pid) + "/stat");
    const std::size_t State = Stat.rfind(") ");
    return State == std::string::npos || Stat[State + 2] == 'Z';
}

class ClipboardTest : public TesvarTest {
  protected:
    void StartOnTheClipboardTarget() {
        ASSERT_NO_FATAL_FAILURE(StartProgramWithWindow());
        Program->Click(Places::ClipboardTarget);
    }

    void Quit() {
        Program->Click(Places::Quit);
        ASSERT_EQ(Program->WaitForExit(), 0);
    }

    // Puts bytes on the clipboard offered in one format only, served by xclip.
    std::unique_ptr<ChildProcess> OfferOnly(const std::string& Format, const std::string& Bytes) {
        const fs::path File = Scratch() / "offered";
        std::ofstream(File, std::ios::binary) << Bytes;
        auto Owner = std::make_unique<ChildProcess>(
            std::vector<std::string>{"xclip", "-quiet", "-selection", "clipboard", "-t", Format,
                                     "-i", File.string()},
            ChildProcess::Options{{}, {}, Scratch() / "xclip.log"});
        EXPECT_TRUE(WaitUntil([&] {
            const CommandResult Offered =
                RunCommand({"xclip", "-selection", "clipboard", "-o", "-t", Format});
            return Offered.ExitCode == 0 && Offered.Out == Bytes;
        })) << "xclip does not offer "
            << Format;
        return Owner;
    }
};

} // namespace

TEST_F(ClipboardTest, CharactersOutsideTheCodePagePassThroughUnchanged) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn 😀 é 漢字"));
    X11::Keys({"ctrl+1"});
    EXPECT_TRUE(ClipboardHolds("привет 😀 é 漢字"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");

    // The code page 866 bytes of "привет" read as 1251, the rest kept.
    X11::Keys({"ctrl+6"});
    EXPECT_TRUE(ClipboardHolds("ЇаЁўҐв 😀 é 漢字"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
    X11::Keys({"ctrl+5"});
    EXPECT_TRUE(ClipboardHolds("привет 😀 é 漢字"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
}

TEST_F(ClipboardTest, ResultOutlivesTheProgramUntilAnotherProgramTakesTheClipboard) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    X11::Keys({"ctrl+1"});
    ASSERT_TRUE(ClipboardHolds("привет"));
    ASSERT_NO_FATAL_FAILURE(Quit());

    EXPECT_EQ(X11::ClipboardText(), "привет");
    const std::vector<pid_t> Started = Keepers();
    ASSERT_EQ(Started.size(), 1u) << "one keeper serves the clipboard";

    ASSERT_TRUE(X11::SetClipboardText("другое"));
    EXPECT_TRUE(WaitUntil([&] { return Ended(Started.front()); }))
        << "the keeper still runs after another program took the clipboard";
}

TEST_F(ClipboardTest, NoKeeperStartsWhenAnotherProgramOwnsTheClipboardAtExit) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    X11::Keys({"ctrl+1"});
    ASSERT_TRUE(ClipboardHolds("привет"));
    ASSERT_TRUE(X11::SetClipboardText("чужой"));
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_TRUE(Keepers().empty());
    EXPECT_EQ(X11::ClipboardText(), "чужой");
}

// A copy of the program with no keeper beside it or in its helper folder: the user is told, and
// the result can still be pasted until the box is closed.
TEST_F(ClipboardTest, AResultThatCannotOutliveTheProgramIsToldAndServedUntilTheBoxCloses) {
    fs::create_directories(Scratch() / "bin");
    fs::copy_file(TESVAR_PROGRAM, Scratch() / "bin" / "Tesvar");
    TesvarProcess::Options Options = ProgramOptions();
    Options.Program = Scratch() / "bin" / "Tesvar";
    Program = std::make_unique<TesvarProcess>(Options);
    ASSERT_TRUE(Program->WaitForMainWindow());
    ASSERT_TRUE(X11::Activate(Program->MainWindow()));
    Program->Click(Places::ClipboardTarget);
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    X11::Keys({"ctrl+1"});
    ASSERT_TRUE(ClipboardHolds("привет"));

    Program->Click(Places::Quit);
    const std::optional<WindowId> Box = Program->WaitForMessageBox();
    ASSERT_TRUE(Box) << "no message box";
    EXPECT_EQ(X11::ClipboardText(), "привет");
    ASSERT_TRUE(X11::Activate(*Box));
    X11::Keys({"Return"});
    EXPECT_EQ(Program->WaitForExit(), 0);
    EXPECT_EQ(X11::ClipboardText(), std::nullopt);
    EXPECT_TRUE(Keepers().empty());
}

TEST_F(ClipboardTest, ClipboardManagerKeepsTheResultAfterExit) {
    // With a history of its own, so that no earlier text comes back.
    ChildProcess Manager(
        {"parcellite", "--no-icon"},
        ChildProcess::Options{{}, {{"HOME", Scratch().string()}}, Scratch() / "parcellite.log"});
    ASSERT_TRUE(WaitUntil([&] {
        return !RunCommand({"xdotool", "search", "--pid", std::to_string(Manager.Pid())})
                    .Out.empty();
    })) << "parcellite does not run";

    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    ASSERT_TRUE(X11::SetClipboardText("ghbdtn"));
    X11::Keys({"ctrl+1"});
    ASSERT_TRUE(ClipboardHolds("привет"));
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_TRUE(ClipboardHolds("привет"))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)");
}

TEST_F(ClipboardTest, TextOfferedInAnyTextFormatIsConverted) {
    struct Offer {
        const char* Format;
        std::string Bytes;
        const char* Expected;
    };
    // "мир" in ISO 8859-5 after the designation of that set.
    const Offer Offers[] = {
        {"text/plain;charset=utf-8", "кОЛЯ", "Коля"},
        {"COMPOUND_TEXT", "ghbdtn \x1B-L\xDC\xD8\xE0", "GHBDTN МИР"},
        // A byte that begins no character of UTF-8.
        {"UTF8_STRING", "ghbdtn \xD0", "GHBDTN \uFFFD"},
    };
    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    for (const Offer& O : Offers) {
        const auto Owner = OfferOnly(O.Format, O.Bytes);
        X11::Keys({"ctrl+4"});
        EXPECT_TRUE(ClipboardHolds(O.Expected))
            << O.Format << ": " << X11::ClipboardText().value_or("(no text)");
    }
}

// Megabytes come from the owner in many chunks.
TEST_F(ClipboardTest, ALargeTextIsConvertedWhole) {
    std::string Text, Expected;
    for (int Line = 0; Line < 250000; ++Line) {
        const std::string Number = std::to_string(Line);
        Text += "ghbdtn " + Number + " мир\n";
        Expected += "привет " + Number + " vbh\r\n";
    }
    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    ASSERT_TRUE(X11::SetClipboardText(Text));
    X11::Keys({"ctrl+1"});
    EXPECT_TRUE(ClipboardHolds(Expected))
        << "clipboard: " << X11::ClipboardText().value_or("(no text)").size() << " bytes";
}

TEST_F(ClipboardTest, ClipboardOwnerThatNeverAnswersIsReported) {
    ASSERT_NO_FATAL_FAILURE(StartOnTheClipboardTarget());
    const auto Owner = OfferOnly("UTF8_STRING", "ghbdtn");
    ASSERT_EQ(kill(Owner->Pid(), SIGSTOP), 0);
    X11::Keys({"ctrl+1"});
    const std::optional<WindowId> Box = Program->WaitForMessageBox();
    kill(Owner->Pid(), SIGCONT);
    ASSERT_TRUE(Box) << "no message box";
    ASSERT_TRUE(X11::Activate(*Box));
    X11::Keys({"Return"});
    EXPECT_TRUE(WaitUntil([&] { return !X11::IsViewable(*Box); }));
    EXPECT_TRUE(Program->Running());
    EXPECT_EQ(X11::ClipboardText(), "ghbdtn");
}
