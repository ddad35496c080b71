// The selection commands' steps on a mechanism of the test's own, which answers only when the
// test says so: presses while one waits, owners that do not answer, the second press, the word
// before the caret and what a terminal is given.
#include "platform/desktop/SelectionCommand.h"
#include "platform/desktop/SelectionMechanism.h"

#include <QString>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

class FakeSelection : public TSelectionMechanism {
  public:
    Window Focused() override { return Focus; }
    void ReadSelection(std::function<void(TTextRead)> Answer) override {
        Reads.push_back(std::move(Answer));
    }
    void ReadClipboard(std::function<void(TTextRead)> Answer) override {
        Answer({rrText, Clipboard});
    }
    void WriteClipboard(const std::u16string& Text) override { Clipboard = Text; }
    void Paste(const std::u16string& Text, std::function<void(TPasteResult)> Done) override {
        Pasted.push_back(Text);
        Pastes.push_back(std::move(Done));
    }
    bool SelectWordBefore() override {
        ++WordsSelected;
        return true;
    }
    bool SelectBack(int Characters) override {
        SelectedBack = Characters;
        return true;
    }
    bool EraseBack(int) override { return true; }
    std::optional<std::uint32_t> Now() override {
        return TypingWatched ? std::optional(++Clock) : std::nullopt;
    }
    bool TypedSince(std::uint32_t) override { return Typed; }

    Window Focus = {1, true, false, true};
    std::vector<std::function<void(TTextRead)>> Reads;
    std::u16string Clipboard;
    std::vector<std::u16string> Pasted;
    std::vector<std::function<void(TPasteResult)>> Pastes;
    int WordsSelected = 0;
    int SelectedBack = 0;
    std::uint32_t Clock = 0;
    bool TypingWatched = true;
    bool Typed = false;
};

class SelectionCommandTest : public testing::Test {
  protected:
    void SetUp() override {
        auto Made = std::make_unique<FakeSelection>();
        Fake = Made.get();
        UseSelectionMechanism(std::move(Made));
    }

    void Press(int Key = 1) {
        ConvertSelection(
            Key,
            [](const std::u16string& Text) {
                return QString::fromStdU16String(Text).toUpper().toStdU16String();
            },
            [this] { ++ClipboardInstead; },
            [this](TSelectionFailure Failure) { Failures.push_back(Failure); });
    }

    // Answers the latest read of the selection.
    void Answer(TReadResult Result, const std::u16string& Text = {}) {
        ASSERT_FALSE(Fake->Reads.empty());
        Fake->Reads.back()({Result, Text});
    }

    FakeSelection* Fake = nullptr;
    std::vector<TSelectionFailure> Failures;
    int ClipboardInstead = 0;
};

TEST_F(SelectionCommandTest, PressesWhileTheSelectionIsReadAreDroppedAndASilentOwnerIsTold) {
    Press();
    Press();
    Press();
    ASSERT_EQ(Fake->Reads.size(), 1u);
    Answer(rrNoAnswer);
    EXPECT_EQ(Failures, std::vector{sfSelectionSilent});
    EXPECT_TRUE(Fake->Pasted.empty());
    EXPECT_EQ(Fake->WordsSelected, 0) << "a silent owner is no empty selection";

    Press();
    EXPECT_EQ(Fake->Reads.size(), 2u);
}

TEST_F(SelectionCommandTest, SecondPressPutsTheOriginalBackUntilAKeyIsTyped) {
    Press();
    Answer(rrText, u"abc");
    ASSERT_EQ(Fake->Pasted, std::vector<std::u16string>{u"ABC"});
    Press(); // dropped while the paste waits
    Fake->Pastes.back()(prFetched);
    EXPECT_EQ(Fake->SelectedBack, 3);

    Press();
    Answer(rrText, u"ABC");
    ASSERT_EQ(Fake->Pasted.size(), 2u);
    EXPECT_EQ(Fake->Pasted.back(), u"abc");
    Fake->Pastes.back()(prFetched);

    Fake->Typed = true;
    Press();
    Answer(rrText, u"abc");
    EXPECT_EQ(Fake->Pasted.back(), u"ABC");
    EXPECT_TRUE(Failures.empty());
}

// Where typing cannot be watched (the desktop's own windows), the result still selected is what
// tells a second press from a new one.
TEST_F(SelectionCommandTest, UnwatchedTypingPutsTheOriginalBackOnlyWhileTheResultIsSelected) {
    Fake->TypingWatched = false;
    Press();
    Answer(rrText, u"abc");
    Fake->Pastes.back()(prFetched);
    ASSERT_EQ(Fake->SelectedBack, 3);

    Press();
    Answer(rrText, u"ABC");
    ASSERT_EQ(Fake->Pasted.size(), 2u);
    EXPECT_EQ(Fake->Pasted.back(), u"abc");
    Fake->Pastes.back()(prFetched);

    // The user selected something else meanwhile: converted, not put back.
    Press();
    Answer(rrText, u"xyz");
    EXPECT_EQ(Fake->Pasted.back(), u"XYZ");
    Fake->Pastes.back()(prFetched);

    // Another command's key converts the result again.
    Press(2);
    Answer(rrText, u"XYZ");
    EXPECT_EQ(Fake->Pasted.back(), u"XYZ");
    EXPECT_TRUE(Failures.empty());
}

TEST_F(SelectionCommandTest, ClipboardThatDoesNotAnswerIsToldAndLeavesNothingToUndo) {
    Press();
    Answer(rrText, u"abc");
    Fake->Pastes.back()(prClipboardSilent);
    EXPECT_EQ(Failures, std::vector{sfClipboardSilent});

    Press();
    Answer(rrText, u"abc");
    EXPECT_EQ(Fake->Pasted.back(), u"ABC") << "the press after a failure converts anew";
}

TEST_F(SelectionCommandTest, NothingSelectedConvertsTheWordTheApplicationSelects) {
    Press();
    Answer(rrNoText);
    ASSERT_EQ(Fake->WordsSelected, 1);
    Press(); // dropped while the application selects
    ASSERT_TRUE(Fake->OnSelectionChanged);
    Fake->OnSelectionChanged();
    Answer(rrText, u"word");
    EXPECT_EQ(Fake->Pasted, std::vector<std::u16string>{u"WORD"});
}

// The desktop would not take the keys that copy the selection (the user refused): the press
// works on the clipboard, as for a window beyond reach from the start.
TEST_F(SelectionCommandTest, WindowFoundUnreachableHasTheClipboardConvertedInstead) {
    Fake->Clipboard = u"abc";
    Press();
    Answer(rrUnreachable);
    EXPECT_EQ(Fake->Clipboard, u"ABC");
    EXPECT_EQ(ClipboardInstead, 1);
    EXPECT_EQ(Fake->WordsSelected, 0);
    EXPECT_TRUE(Fake->Pasted.empty());
    EXPECT_TRUE(Failures.empty());
}

// A terminal runs every line it is given.
TEST_F(SelectionCommandTest, TerminalGetsNoLineEnd) {
    const struct {
        std::u16string Selected;
        std::vector<std::u16string> Pasted;
        std::vector<TSelectionFailure> Failures;
    } Cases[] = {
        {u"ls", {u"LS"}, {}},
        {u"ls\n", {u"LS"}, {}},
        {u"ls\r\n", {u"LS"}, {}},
        {u"ls\n\n", {}, {sfSeveralLinesInTerminal}},
        {u"ls\nrm", {}, {sfSeveralLinesInTerminal}},
        {u"ls\rrm", {}, {sfSeveralLinesInTerminal}},
    };
    for (const auto& Case : Cases) {
        SetUp();
        Failures.clear();
        Fake->Focus.Terminal = true;
        Press();
        Answer(rrText, Case.Selected);
        EXPECT_EQ(Fake->Pasted, Case.Pasted)
            << QString::fromStdU16String(Case.Selected).toUtf8().constData();
        EXPECT_EQ(Failures, Case.Failures)
            << QString::fromStdU16String(Case.Selected).toUtf8().constData();
    }
}

} // namespace
