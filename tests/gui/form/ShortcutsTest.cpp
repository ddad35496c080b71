// The global shortcuts as the window binds them, through a mechanism of the tests' own: the keys
// it asks for, and what the user is told of keys another program holds, however late the answer
// comes.
#include "FakeShortcuts.h"
#include "MainWindowFixture.h"
#include "convert/Commands.h"

#include <QDir>

class ShortcutsTest : public MainWindowTest {
  protected:
    void BeforeFormIsMade() override {
        ASSERT_NO_FATAL_FAILURE(
            WriteShortcuts("Command1=\nCommand2=Ctrl+Alt+T\nCommand8=Ctrl+,\nRepair=F10\n"));
    }

    void WriteShortcuts(const char* Lines) {
        ASSERT_TRUE(QDir(StoreDir.path()).mkpath("Morvelt"));
        QFile File(StoreDir.path() + "/Morvelt/Tesvar-shortcuts.conf");
        ASSERT_TRUE(File.open(QIODevice::WriteOnly | QIODevice::Truncate));
        File.write(QByteArray("[General]\n") + Lines);
    }

    // The user saves the file while the window runs: it asks for its keys anew.
    void SaveShortcuts(const char* Lines) {
        const int Made = Shortcuts.Made();
        ASSERT_NO_FATAL_FAILURE(WriteShortcuts(Lines));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Shortcuts.Made() > Made; }));
    }

    FakeShortcuts Shortcuts;
};

// Each command by its place in the table, with its caption or, without a button, its name; the
// user's key where the file names one (an empty one and one with a comma among them), the
// default elsewhere.
TEST_F(ShortcutsTest, EachCommandAsksForItsKeyFromTheUsersFile) {
    const std::vector<std::pair<AnsiString, AnsiString>> Expected = {
        {"", "Рус <=> Eng"},
        {"Ctrl+Alt+T", "Рус -> Eng"},
        {"", "Eng ->Рус"},
        {"Shift+Pause", "кОЛЯ в Коля"},
        {"", "DOS в WIN"},
        {"", "WIN в DOS"},
        {"", "Translit"},
        {"Ctrl+,", "TpaHc/luT"},
        {"F10", "repair"},
    };
    ASSERT_EQ(Shortcuts.Asked().size(), convert::AllCommands().size());
    for (std::size_t N = 0; N < Expected.size(); ++N) {
        EXPECT_EQ(Shortcuts.Asked()[N].Id, static_cast<int>(N + 1));
        EXPECT_EQ(Shortcuts.Asked()[N].Key, Expected[N].first) << "command " << N + 1;
        EXPECT_EQ(Shortcuts.Asked()[N].Description, Expected[N].second) << "command " << N + 1;
    }
    EXPECT_TRUE(Balloons.empty());
}

// Each save asks a new mechanism; the one before, with its keys, is gone.
TEST_F(ShortcutsTest, KeysHeldByAnotherProgramAreToldInOneBalloon) {
    struct Case {
        const char* Lines;
        std::map<AnsiString, TGrabResult> Answers;
        std::vector<AnsiString> Balloons;
    };
    const std::vector<Case> Cases = {
        {"Command1=Pause\n",
         {{"Pause", grTaken}},
         {"Другая программа уже заняла клавишу Pause (Рус <=> Eng)"}},
        {"Command2=F7\nCommand8=Ctrl+,\n",
         {{"F7", grTaken}, {"Ctrl+,", grTaken}, {"Shift+Pause", grNotGrabbed}},
         {"Другая программа уже заняла клавиши F7 (Рус -> Eng), Ctrl+, (TpaHc/luT)"}},
        // A key that is not bound for another reason is no news to the user.
        {"Command3=F8\n", {{"F8", grNotGrabbed}, {"Shift+Pause", grNotGrabbed}}, {}},
    };
    for (const Case& C : Cases) {
        Balloons.clear();
        Shortcuts.Answers = C.Answers;
        ASSERT_NO_FATAL_FAILURE(SaveShortcuts(C.Lines));
        EXPECT_EQ(Shortcuts.Alive(), 1) << C.Lines;
        EXPECT_EQ(Balloons, C.Balloons) << C.Lines;
    }
}

// As from the desktop portal: the balloon waits for the last answer and names the keys taken
// then with those taken at once, in the commands' order; an answer given twice is told once.
TEST_F(ShortcutsTest, LateAnswersAreToldOnceTheLastIsIn) {
    Shortcuts.Answers = {{"Shift+Pause", grPending}, {"F7", grTaken}, {"F8", grPending}};
    ASSERT_NO_FATAL_FAILURE(SaveShortcuts("Command2=F7\nCommand3=F8\n"));
    EXPECT_TRUE(Balloons.empty());

    Shortcuts.Answer(4, grTaken);
    EXPECT_TRUE(Balloons.empty());
    Shortcuts.Answer(3, grGrabbed);
    EXPECT_EQ(Balloons, std::vector<AnsiString>{"Другая программа уже заняла клавиши F7 "
                                                "(Рус -> Eng), Shift+Pause (кОЛЯ в Коля)"});
    Shortcuts.Answer(3, grTaken);
    EXPECT_EQ(Balloons.size(), 1u);
}
