// Lines far longer than the editor is wide: they wrap at its edge between
// characters, and caret, selection, typing and reading back count bytes as
// for any other text.
#include "PlatformFixture.h"

#include "platform/vcl/Memo.h"
#include "platform/vcl/internal/MemoDocument.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <functional>

namespace {

// Far beyond the length the editor lays out as one paragraph.
constexpr std::size_t Long = 10000;

// Letters of both code pages and digits: no blank, nowhere to break a line.
AnsiString Blob(std::size_t Length, char First = 'a') {
    static const AnsiString Letters = "0123456789\xC0\xE1\xE2";
    AnsiString Text;
    for (std::size_t I = 0; I < Length; ++I)
        Text += I % 7 == 0 ? static_cast<char>(First + I / 7 % 26) : Letters[I % Letters.size()];
    return Text;
}

class MemoLongLineTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Memo = Make<TMemo>(Form.get(), 0, 0, 300, 200);
        Memo->SetWordWrap(true);
        ShowActive();
    }
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Memo->Widget()); }
    void Press(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier, int Times = 1) {
        for (int I = 0; I < Times; ++I)
            QTest::keyClick(Edit(), Key, Modifiers);
    }

    TMemo* Memo = nullptr;
};

TEST_F(MemoLongLineTest, ReadsBackByteForByteInBothCodePages) {
    const AnsiString Cases[] = {
        Blob(Long),
        Blob(4096),
        Blob(4097),
        Blob(Long) + "\r\n" + Blob(Long, 'A') + "\r\n\r\n" + Blob(Long) + "\r\n",
        "\r\nshort\r\n" + Blob(Long) + "\r\nshort",
        // A long text with blanks and a long run after it.
        [] {
            AnsiString Words;
            while (Words.size() < Long)
                Words += "word \xEF\xF0\xE8 ";
            return Words + Blob(Long);
        }(),
    };
    for (const AnsiString& Text : Cases) {
        Memo->Font()->SetCharset(DEFAULT_CHARSET);
        Memo->Lines()->SetText(Text);
        EXPECT_EQ(Memo->Lines()->GetText(), Text) << Text.size();
        Memo->Font()->SetCharset(OEM_CHARSET);
        EXPECT_EQ(Memo->Lines()->GetText(), Text) << Text.size();
        Memo->SelectAll();
        EXPECT_EQ(Memo->SelLength(), static_cast<int>(Text.size()));
        EXPECT_EQ(Memo->SelText(), Text);
    }
}

TEST_F(MemoLongLineTest, WrapsAtTheEdgeBetweenCharacters) {
    Memo->Lines()->SetText(Blob(Long));
    QApplication::processEvents();
    Edit()->viewport()->repaint();
    const QTextBlock Block = Edit()->document()->firstBlock();
    const QTextLayout* Layout = Block.layout();
    ASSERT_GT(Layout->lineCount(), 10);
    const int Width = Edit()->viewport()->width();
    int Characters = 0;
    for (int I = 0; I < Layout->lineCount(); ++I) {
        const QTextLine Line = Layout->lineAt(I);
        EXPECT_LE(Line.naturalTextWidth(), Width) << I;
        if (I + 1 < Layout->lineCount()) {
            EXPECT_GT(Line.naturalTextWidth(), Width - 20) << I;
        }
        Characters += Line.textLength();
    }
    EXPECT_EQ(Characters, Block.length() - 1);
}

TEST_F(MemoLongLineTest, SelectionsAndTheCaretCountBytes) {
    const AnsiString Text = "ab\r\n" + Blob(Long) + "\r\nend";
    Memo->Lines()->SetText(Text);
    for (const int Start : {4000, 4095, 4096, 4097, 4100, 8193, 9000}) {
        Memo->SetSelStart(Start);
        Memo->SetSelLength(200);
        EXPECT_EQ(Memo->SelStart(), Start);
        EXPECT_EQ(Memo->SelText(), Text.substr(Start, 200)) << Start;
    }

    // Each arrow press passes one character, with or without Shift.
    Memo->SetSelStart(4090);
    Press(Qt::Key_Right, Qt::ShiftModifier, 20);
    EXPECT_EQ(Memo->SelText(), Text.substr(4090, 20));
    Memo->SetSelStart(4090);
    Press(Qt::Key_Right, Qt::NoModifier, 20);
    EXPECT_EQ(Memo->SelStart(), 4110);
    Press(Qt::Key_Left, Qt::NoModifier, 15);
    EXPECT_EQ(Memo->SelStart(), 4095);

    // The selection's copy holds no line break of its own.
    Memo->SetSelStart(4);
    Memo->SetSelLength(static_cast<int>(Long));
    Memo->CopyToClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->text().size(), static_cast<int>(Long));
}

TEST_F(MemoLongLineTest, TypingAndDeletingInsideALongLine) {
    const AnsiString Line = Blob(Long);
    for (const int At : {100, 4095, 4096, 4097}) {
        Memo->Lines()->SetText(Line);
        Memo->SetSelStart(At);
        QTest::keyClicks(Edit(), "xy");
        Press(Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(Edit(), "z");
        AnsiString Expected = Line;
        Expected.insert(At, "xy\r\nz");
        ASSERT_EQ(Memo->Lines()->GetText(), Expected) << At;

        Memo->Lines()->SetText(Line);
        Memo->SetSelStart(At);
        Press(Qt::Key_Delete, Qt::NoModifier, 2);
        Press(Qt::Key_Backspace, Qt::NoModifier, 2);
        Expected = Line;
        Expected.erase(At - 2, 4);
        EXPECT_EQ(Memo->Lines()->GetText(), Expected) << At;
    }
}

// The editor's own cuts of a long line are no characters: next to them, every key that deletes
// deletes one character of the text, also once a line break typed at a cut is deleted again or
// the piece between a cut and a line break is emptied. The caret stands at a cut on either side
// of it: at the end of the piece before (where arrows stop) or at the start of the piece after
// (where a click or Home at the start of a screen line puts it).
TEST_F(MemoLongLineTest, EveryDeletingKeyDeletesOneCharacterNextToACut) {
    constexpr int Cut = static_cast<int>(MemoDocument::LongRun);
    const AnsiString Text = Blob(2 * Cut) + "\r\nend"; // cut at Cut, line break at 2 * Cut
    const auto CaretAt = [&](int Position) {
        QTextCursor Caret = Edit()->textCursor();
        Caret.setPosition(Position);
        Edit()->setTextCursor(Caret);
    };
    // Leaves the last character of the piece after the cut for a key to delete.
    const auto AlmostEmpty = [&] {
        Memo->SetSelStart(Cut + 1);
        Memo->SetSelLength(Cut - 1);
        Press(Qt::Key_Delete);
    };
    const struct {
        const char* Name;
        std::function<void()> Keys;
        std::size_t ErasedFrom, Erased;
    } Cases[] = {
        {"Return, BackSpace, BackSpace before the cut",
         [&] {
             CaretAt(Cut);
             Press(Qt::Key_Return);
             Press(Qt::Key_Backspace, Qt::NoModifier, 2);
         },
         Cut - 1, 1},
        {"Return, BackSpace, BackSpace after the cut",
         [&] {
             CaretAt(Cut + 1);
             Press(Qt::Key_Return);
             Press(Qt::Key_Backspace, Qt::NoModifier, 2);
         },
         Cut - 1, 1},
        {"Return, Left, Delete, Delete after the cut",
         [&] {
             CaretAt(Cut + 1);
             Press(Qt::Key_Return);
             Press(Qt::Key_Left);
             Press(Qt::Key_Delete, Qt::NoModifier, 2);
         },
         Cut, 1},
        {"Delete, Delete after the cut",
         [&] {
             CaretAt(Cut + 1);
             Press(Qt::Key_Delete, Qt::NoModifier, 2);
         },
         Cut, 2},
        {"the piece emptied by BackSpace, then BackSpace",
         [&] {
             AlmostEmpty();
             Press(Qt::Key_Backspace, Qt::NoModifier, 2);
         },
         Cut - 1, Cut + 1},
        {"the piece emptied by BackSpace, then Delete",
         [&] {
             AlmostEmpty();
             Press(Qt::Key_Backspace);
             Press(Qt::Key_Delete);
         },
         Cut, Cut + 2},
        {"the piece emptied by Delete, then Delete",
         [&] {
             AlmostEmpty();
             Press(Qt::Key_Left);
             Press(Qt::Key_Delete, Qt::NoModifier, 2);
         },
         Cut, Cut + 2},
        {"the piece emptied, then BackSpace on the next line",
         [&] {
             AlmostEmpty();
             Press(Qt::Key_Backspace);
             Press(Qt::Key_Down);
             Press(Qt::Key_Home);
             Press(Qt::Key_Backspace);
         },
         Cut, Cut + 2},
    };
    for (const auto& C : Cases) {
        Memo->Lines()->SetText("");
        Memo->Lines()->SetText(Text);
        C.Keys();
        AnsiString Expected = Text;
        Expected.erase(C.ErasedFrom, C.Erased);
        const AnsiString Now = Memo->Lines()->GetText();
        EXPECT_TRUE(Now == Expected) << C.Name << ": " << Now.size() << " bytes";
    }
}

TEST_F(MemoLongLineTest, PasteAndUndoKeepTheBytes) {
    const AnsiString Line = Blob(Long);
    Memo->Lines()->SetText(Line);
    Memo->SelectAll();
    Memo->CopyToClipboard();
    Memo->Lines()->SetText("[]");
    Memo->SetSelStart(1);
    Edit()->paste();
    EXPECT_EQ(Memo->Lines()->GetText(), "[" + Line + "]");

    // A deletion across the editor's own paragraph limits comes back whole.
    Memo->SetSelStart(3000);
    Memo->SetSelLength(3000);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Memo->Lines()->GetText().size(), Long + 2 - 3000);
    Edit()->undo();
    EXPECT_EQ(Memo->Lines()->GetText(), "[" + Line + "]");
    Edit()->undo();
    EXPECT_EQ(Memo->Lines()->GetText(), "[]");
    Edit()->redo();
    EXPECT_EQ(Memo->Lines()->GetText(), "[" + Line + "]");
}

} // namespace
