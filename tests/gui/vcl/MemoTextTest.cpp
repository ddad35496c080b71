// The editor's 8-bit text: every byte kept through both code pages, line
// breaks, the capacity, selections counted in bytes.
#include "PlatformFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Memo.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeySequence>
#include <QPlainTextEdit>

namespace {

// Every byte but NUL; CR and LF only as a CR LF pair.
AnsiString EveryByte() {
    AnsiString Bytes = AllBytesButNul();
    // LF leaves its own place and returns right behind CR, so the bytes already hold their only
    // break as a pair and normalising has nothing to change. The length stays the same.
    Bytes.erase(Bytes.find('\n'), 1);
    return Bytes.insert(Bytes.find('\r') + 1, "\n");
}

// Fixture with one memo on the form. The base SetUp has to run first because it creates the form,
// which becomes both owner and parent of the memo; Memo itself is a plain pointer. The window
// stays hidden unless a test calls ShowActive.
class MemoTextTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Memo = Make<TMemo>(Form.get(), 0, 0, 300, 200);
    }
    // The cast is unchecked: it relies on the memo's widget being a QPlainTextEdit.
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Memo->Widget()); }
    // The character the editor shows at a byte's place.
    char16_t Shown(int Position) const { return Edit()->toPlainText().at(Position).unicode(); }

    TMemo* Memo = nullptr;
};

TEST_F(MemoTextTest, EveryByteButNulSurvivesBothCodePagesAndTheSwitch) {
    const AnsiString Bytes = EveryByte();
    Memo->Lines()->SetText(Bytes);
    // Each round first reads text that was written under the previous charset, then writes and
    // reads it under the new one, so both the switch and the encoding are covered.
    for (const std::uint8_t Charset : {OEM_CHARSET, RUSSIAN_CHARSET, DEFAULT_CHARSET}) {
        Memo->Font()->SetCharset(Charset);
        EXPECT_EQ(Memo->Lines()->GetText(), Bytes) << "after switching to " << int(Charset);
        // Without this, SetText would be handed the text already there and would change nothing,
        // leaving the write under this charset untested.
        Memo->Lines()->Clear();
        Memo->Lines()->SetText(Bytes);
        EXPECT_EQ(Memo->Lines()->GetText(), Bytes) << "set in " << int(Charset);
    }
}

TEST_F(MemoTextTest, TheCharsetDecidesHowTheSameBytesAreDrawn) {
    // The same three bytes read as Џ, а, Ё in 1251 and as П, р, и in 866; only the decoding
    // changes, never the bytes.
    Memo->Lines()->SetText("\x8F\xE0\xA8");
    EXPECT_EQ(Shown(0), u'\u040F'); // 1251: Џ
    Memo->Font()->SetCharset(OEM_CHARSET);
    EXPECT_EQ(Shown(0), u'\u041F'); // 866: П
    EXPECT_EQ(Shown(1), u'\u0440'); // р
    EXPECT_EQ(Memo->Lines()->GetText(), "\x8F\xE0\xA8");
    Memo->Font()->SetCharset(RUSSIAN_CHARSET);
    EXPECT_EQ(Shown(0), u'\u040F');
}

TEST_F(MemoTextTest, CharsetSwitchKeepsTheSelection) {
    Memo->Lines()->SetText("one\r\ntwo");
    // "two" starts at byte 5, three letters plus CR LF, although the editor itself counts the
    // break as one character and has it at 4.
    Memo->SetSelStart(5);
    Memo->SetSelLength(3);
    Memo->Font()->SetCharset(OEM_CHARSET);
    EXPECT_EQ(Memo->SelStart(), 5);
    EXPECT_EQ(Memo->SelText(), "two");
}

TEST_F(MemoTextTest, TypedCharactersTheCodePageLacksBecomeQuestionMarks) {
    // The Euro sign is 88 in 1251 but has no place in 866, while ╬ is CE in 866. What is shown
    // must agree with what is stored, so the question mark appears in both.
    const struct {
        std::uint8_t Charset;
        QString Typed;
        AnsiString Expected;
        std::string Shown;
    } Cases[] = {
        {DEFAULT_CHARSET, QString::fromUtf8("Я€✓"), "\xDF\x88?", "Я€?"},
        {OEM_CHARSET, QString::fromUtf8("Я€╬"), "\x9F?\xCE", "Я?╬"},
    };
    ShowActive();
    for (const auto& Case : Cases) {
        Memo->Font()->SetCharset(Case.Charset);
        Memo->Clear();
        // One key event per UTF-16 unit is enough, as each of these characters is a single unit.
        // The key code is left unknown because the event's text carries the character.
        for (const QChar Character : Case.Typed)
            QTest::sendKeyEvent(QTest::Click, Edit(), Qt::Key_unknown, QString(Character),
                                Qt::NoModifier);
        EXPECT_EQ(Memo->Lines()->GetText(), Case.Expected) << int(Case.Charset);
        EXPECT_EQ(Edit()->toPlainText().toStdString(), Case.Shown) << int(Case.Charset);

        // Composed characters arrive from the input method.
        Memo->Clear();
        // The commit string brings all three characters in one event, so replacement has to work
        // on whole strings as well as on single keys.
        QInputMethodEvent Composed;
        Composed.setCommitString(Case.Typed);
        QApplication::sendEvent(Edit(), &Composed);
        EXPECT_EQ(Memo->Lines()->GetText(), Case.Expected) << int(Case.Charset);
        EXPECT_EQ(Edit()->toPlainText().toStdString(), Case.Shown) << int(Case.Charset);
    }
}

// However a line or paragraph separator enters, the text holds CR LF and the
// caret counts it as two bytes.
TEST_F(MemoTextTest, EverySeparatorThatEntersBecomesCrLf) {
    ShowActive();
    // Checks the three views of one break together: two bytes in the memo's text, two in the
    // caret's offset (2 + 2 + 2 = 6), and a single \n in the editor's plain text.
    const auto Expect = [&](const QByteArray& How) {
        EXPECT_EQ(Memo->Lines()->GetText(), "ab\r\ncd") << How.constData();
        EXPECT_EQ(Memo->SelStart(), 6) << How.constData();
        EXPECT_EQ(Edit()->toPlainText(), "ab\ncd") << How.constData();
    };
    const struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } Keys[] = {
        {Qt::Key_Return, Qt::NoModifier},
        {Qt::Key_Return, Qt::ShiftModifier},
        {Qt::Key_Return, Qt::ControlModifier},
        {Qt::Key_Return, Qt::AltModifier},
        {Qt::Key_Return, Qt::ShiftModifier | Qt::ControlModifier},
        {Qt::Key_Enter, Qt::KeypadModifier},
        {Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier},
    };
    for (const auto& Typed : Keys) {
        Memo->Clear();
        QTest::keyClicks(Edit(), "ab");
        QTest::keyClick(Edit(), Typed.Key, Typed.Modifiers);
        QTest::keyClicks(Edit(), "cd");
        Expect(QKeySequence(Typed.Key | Typed.Modifiers).toString().toUtf8());
    }

    const QString Separators[] = {
        QString(QChar(0x2028)), QString(QChar(0x2029)), QString(QChar(0x0085)), "\n", "\r", "\r\n"};
    for (const QString& Separator : Separators) {
        const QString Text = "ab" + Separator + "cd";
        // Failures are labelled with the separator's first unit in hex, so "\r" and "\r\n" both
        // show as d.
        const QByteArray How = QByteArray::number(Separator.at(0).unicode(), 16);

        Memo->Clear();
        QInputMethodEvent Composed;
        Composed.setCommitString(Text);
        QApplication::sendEvent(Edit(), &Composed);
        Expect("input method " + How);

        // The editor's own paste key and a drop take the same way in.
        Memo->Clear();
        QGuiApplication::clipboard()->setText(Text);
        Edit()->paste();
        Expect("editor paste " + How);

        Memo->Clear();
        // The clipboard still holds the text set for the editor's paste, so both ways in get the
        // same input.
        Memo->PasteFromClipboard();
        Expect("memo paste " + How);
    }
}

TEST_F(MemoTextTest, ATripleClickSelectsTheLineWithItsBreak) {
    ShowActive();
    Memo->Lines()->SetText("one\r\ntwo\r\nthree");
    // Offsets 6, 13 and 1 lie inside "two", "three" and "one", whose lines start at bytes 5, 10
    // and 0. The last line has no break to select.
    for (const auto& [Offset, Line] : {std::pair{6, "two\r\n"}, {13, "three"}, {1, "one\r\n"}}) {
        Memo->SetSelStart(Offset);
        // The rectangle is in viewport coordinates, which is why the clicks go to the viewport and
        // not to the editor.
        const QPoint Point = Edit()->cursorRect().center();
        QTest::mouseDClick(Edit()->viewport(), Qt::LeftButton, {}, Point);
        QTest::mouseClick(Edit()->viewport(), Qt::LeftButton, {}, Point);
        EXPECT_EQ(Memo->SelText(), Line) << Offset;
        // Lets the double-click interval run out, so that the next round's clicks are not counted
        // together with these.
        QTest::qWait(QApplication::doubleClickInterval() + 10);
    }
}

TEST_F(MemoTextTest, WritingNormalisesLineBreaksAndStopsAtNul) {
    // CR LF is taken as a pair first and any CR or LF left over is a break by itself: "\r\r\n\n"
    // is CR, CR LF, LF and gives three breaks.
    const struct {
        AnsiString Written;
        AnsiString Read;
    } Cases[] = {
        {"a\nb", "a\r\nb"},
        {"a\rb", "a\r\nb"},
        {"a\r\nb", "a\r\nb"},
        {"a\n\rb", "a\r\n\r\nb"},
        {"\r\r\n\n", "\r\n\r\n\r\n"},
        {"end\n", "end\r\n"},
        {AnsiString("cut\0here", 8), "cut"},
        {"", ""},
    };
    for (const auto& Case : Cases) {
        Memo->Lines()->SetText(Case.Written);
        EXPECT_EQ(Memo->Lines()->GetText(), Case.Read);
    }
}

// A replacement is looked over in blocks of bytes and kept as it is when its line breaks need no
// change: a break on either side of a block's edge, or at either end, is still normalised.
TEST_F(MemoTextTest, ReplacingNormalisesLineBreaksAtBlockEdgesAndEnds) {
    // After 4095 letters a CR is byte 4096 and its LF byte 4097, so the pair lies across a
    // multiple of 4096. The extra "a" in one case moves a lone LF just past that edge.
    const AnsiString Long(4095, 'a');
    const struct {
        AnsiString Written;
        AnsiString Read;
    } Cases[] = {
        {Long + "\r\nb", Long + "\r\nb"},
        {Long + "\rb", Long + "\r\nb"},
        {Long + "a\nb", Long + "a\r\nb"},
        {Long + "\r", Long + "\r\n"},
        {Long + "\r\r\n", Long + "\r\n\r\n"},
        {"\nb", "\r\nb"},
        {"b\r", "b\r\n"},
        {"a\r\nb", "a\r\nb"},
    };
    for (const auto& Case : Cases) {
        // With the memo empty there is nothing selected, so the replacement becomes the whole
        // text.
        Memo->Clear();
        Memo->SetSelTextBuf(Case.Written.c_str());
        EXPECT_EQ(Memo->Lines()->GetText(), Case.Read) << Case.Written.size();
    }
}

TEST_F(MemoTextTest, WritingTheSameTextChangesNothingAndKeepsTheSelection) {
    Memo->Lines()->SetText("ab\r\ncd");
    Memo->SetSelStart(1);
    Memo->SetSelLength(4);
    // Once normalised this equals the text already there, so the selection "b\r\nc" of four bytes
    // stays.
    Memo->Lines()->SetText("ab\ncd");
    EXPECT_EQ(Memo->SelStart(), 1);
    EXPECT_EQ(Memo->SelLength(), 4);

    // A single differing byte is enough for the text to be replaced and the selection to be
    // dropped.
    Memo->Lines()->SetText("ab\ncx");
    EXPECT_EQ(Memo->SelLength(), 0);
    EXPECT_EQ(Memo->Lines()->GetText(), "ab\r\ncx");
}

TEST_F(MemoTextTest, TextOverTheCapacityIsRefusedAndTheOldTextStays) {
    Seams::SetMemoCapacity(10);
    Memo->Lines()->SetText("\n\n\n\n\n"); // ten bytes once normalised
    EXPECT_EQ(Memo->Lines()->GetText().size(), 10u);
    // The size that counts is the normalised one: 1 + 5 * 2 = 11 bytes against 10, though only six
    // are passed in.
    EXPECT_EQ(MessageOf<EInvalidOperation>([&] { Memo->Lines()->SetText("x\n\n\n\n\n"); }),
              "Text exceeds memo capacity");
    EXPECT_EQ(Memo->Lines()->GetText(), "\r\n\r\n\r\n\r\n\r\n");

    Memo->Lines()->SetText("12345");
    Memo->SetSelStart(5);
    // Text that stays counts too: five bytes kept plus three breaks of two make 11, so the
    // insertion is refused whole.
    EXPECT_THROW(Memo->SetSelTextBuf("\n\n\n"), EInvalidOperation);
    EXPECT_EQ(Memo->Lines()->GetText(), "12345");
    EXPECT_EQ(TMemo::Capacity(), 10u);
    // Zero is no limit of zero but brings back the default of 32 MiB.
    Seams::SetMemoCapacity(0);
    EXPECT_EQ(TMemo::Capacity(), 32u << 20);
}

TEST_F(MemoTextTest, SelectionsCountBytesWithCrLfAsTwo) {
    Memo->Lines()->SetText("ab\r\ncd\r\n\r\nef");
    // The bytes are ab 0-1, CR LF 2-3, cd 4-5, two breaks 6-9, ef 10-11. A start inside a pair
    // moves back to its CR, so 3 becomes 2 and the length counts from there: three bytes give
    // "\r\nc". Starts and ends beyond the text stop at 12.
    const struct {
        int Start, Length;
        AnsiString Text;
        int ReadStart;
    } Cases[] = {
        {0, 2, "ab", 0},
        {2, 2, "\r\n", 2},
        {4, 2, "cd", 4},
        {3, 3, "\r\nc", 2},
        {6, 4, "\r\n\r\n", 6},
        {10, 5, "ef", 10},
        {0, 12, "ab\r\ncd\r\n\r\nef", 0},
        {40, 1, "", 12},
    };
    for (const auto& Case : Cases) {
        Memo->SetSelStart(Case.Start);
        Memo->SetSelLength(Case.Length);
        EXPECT_EQ(Memo->SelStart(), Case.ReadStart) << Case.Start;
        EXPECT_EQ(Memo->SelText(), Case.Text) << Case.Start;
        EXPECT_EQ(Memo->SelLength(), static_cast<int>(Case.Text.size())) << Case.Start;
    }
    Memo->SelectAll();
    EXPECT_EQ(Memo->SelLength(), 12);
}

TEST_F(MemoTextTest, ReplacingTheSelectionWithoutUndo) {
    Memo->Lines()->SetText("abc");
    Memo->SetSelStart(3);
    // Typing gives the editor something to undo, so that the later check can tell that the
    // replacement emptied the history.
    QTest::keyClicks(Edit(), "d");
    ASSERT_TRUE(Edit()->document()->isUndoAvailable());
    Memo->SetSelStart(1);
    Memo->SetSelLength(2);
    // The caret ends behind the inserted text as normalised: 1 + 4 bytes = 5.
    Memo->SetSelTextBuf("X\nY");
    EXPECT_EQ(Memo->Lines()->GetText(), "aX\r\nYd");
    EXPECT_EQ(Memo->SelStart(), 5);
    EXPECT_FALSE(Edit()->document()->isUndoAvailable());
    Memo->SetSelStart(0);
    Memo->SetSelLength(2);
    // An empty replacement just deletes the selection, here "aX".
    Memo->SetSelTextBuf("");
    EXPECT_EQ(Memo->Lines()->GetText(), "\r\nYd");
}

TEST_F(MemoTextTest, EditorOptions) {
    ShowActive();
    Memo->SetWantReturns(false);
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Memo->Lines()->GetText(), "");
    Memo->SetWantReturns(true);
    QTest::keyClick(Edit(), Qt::Key_Return);
    EXPECT_EQ(Memo->Lines()->GetText(), "\r\n");
    // Digits with Ctrl or Ctrl+Alt must not enter the text, while the keypad modifier alone must
    // not keep a digit out.
    QTest::keyClick(Edit(), Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    QTest::keyClick(Edit(), Qt::Key_4, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(Edit(), Qt::Key_2, Qt::KeypadModifier);
    EXPECT_EQ(Memo->Lines()->GetText(), "\r\n2");

    Memo->SetScrollBars(ssVertical);
    EXPECT_EQ(Edit()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(Edit()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    Memo->SetWordWrap(true);
    EXPECT_EQ(Edit()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // With tabs not wanted, the Tab key moves the focus on instead of entering a character.
    Memo->SetWantTabs(false);
    EXPECT_TRUE(Edit()->tabChangesFocus());
}

} // namespace
