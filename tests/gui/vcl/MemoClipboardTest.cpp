// The editor and the system clipboard: the clipboard's plain text is the
// memo's bytes read as code page 1251, through the memo's operations and
// through the editor's own keys alike.
#include "PlatformFixture.h"

#include "platform/core/Exceptions.h"
#include "platform/vcl/Memo.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>

namespace {

// There is one clipboard for the whole application, and its content outlives a test; SetUp
// therefore empties it.
QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

class MemoClipboardTest : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Memo = Make<TMemo>(Form.get(), 0, 0, 300, 200);
        Clipboard()->clear();
    }
    // The cast is unchecked and relies on the memo's widget being a QPlainTextEdit.
    QPlainTextEdit* Edit() const { return static_cast<QPlainTextEdit*>(Memo->Widget()); }

    TMemo* Memo = nullptr;
};

TEST_F(MemoClipboardTest, CopyAndCutPutTheBytesReadAs1251) {
    Memo->Font()->SetCharset(OEM_CHARSET);
    Memo->Lines()->SetText("\x8F\xE0\xA8\r\n!"); // "При" in 866
    Memo->SelectAll();
    Memo->CopyToClipboard();
    // The font's charset does not affect the clipboard: the bytes 8F E0 A8 read "При" in 866 but
    // "ЏаЁ" in 1251.
    EXPECT_EQ(Clipboard()->text(), QString::fromUtf8("ЏаЁ\r\n!"));

    // Positions count from 0, so this selects the byte E0 alone, and the cut leaves 8F A8.
    Memo->SetSelStart(1);
    Memo->SetSelLength(1);
    Memo->CutToClipboard();
    EXPECT_EQ(Clipboard()->text(), QString::fromUtf8("а"));
    EXPECT_EQ(Memo->Lines()->GetText(), "\x8F\xA8\r\n!");
}

TEST_F(MemoClipboardTest, PasteTakesTheTextAs1251BytesWithLineBreaksNormalised) {
    // Besides the plain case, a lone line feed or carriage return becomes CR LF, a character that
    // 1251 lacks becomes a question mark, and the text ends at a zero character, so "ab", zero,
    // "cd" gives "ab".
    const struct {
        std::uint8_t Charset;
        QString Clipboard;
        AnsiString Bytes;
    } Cases[] = {
        {DEFAULT_CHARSET, QString::fromUtf8("при\nвет"), "\xEF\xF0\xE8\r\n\xE2\xE5\xF2"},
        {OEM_CHARSET, QString::fromUtf8("Џ\r"), "\x8F\r\n"},
        {DEFAULT_CHARSET, QString::fromUtf8("✓ok"), "?ok"},
        {DEFAULT_CHARSET, QString::fromUtf8("ab") + QChar(0) + "cd", "ab"},
    };
    for (const auto& Case : Cases) {
        Memo->Font()->SetCharset(Case.Charset);
        Memo->Clear();
        Clipboard()->setText(Case.Clipboard);
        Memo->PasteFromClipboard();
        EXPECT_EQ(Memo->Lines()->GetText(), Case.Bytes);
    }
}

TEST_F(MemoClipboardTest, PasteReplacesTheSelectionWithUndo) {
    Memo->Lines()->SetText("one two");
    Memo->SetSelStart(4);
    Memo->SetSelLength(3);
    Clipboard()->setText("six");
    Memo->PasteFromClipboard();
    EXPECT_EQ(Memo->Lines()->GetText(), "one six");
    // The caret stands behind the pasted text: 4 + 3 = 7.
    EXPECT_EQ(Memo->SelStart(), 7);
    // One undo takes back both the insertion and the removal of the selected text.
    Edit()->undo();
    EXPECT_EQ(Memo->Lines()->GetText(), "one two");
}

TEST_F(MemoClipboardTest, EmptySelectionOrTextlessClipboardChangeNothing) {
    Memo->Lines()->SetText("text");
    Clipboard()->setText("keep");
    // Sets a caret without a selection. Copying that must not replace the clipboard with an empty
    // text.
    Memo->SetSelStart(2);
    Memo->CopyToClipboard();
    Memo->CutToClipboard();
    EXPECT_EQ(Clipboard()->text(), "keep");
    EXPECT_EQ(Memo->Lines()->GetText(), "text");

    QImage Picture(4, 4, QImage::Format_RGB32);
    Picture.fill(Qt::red);
    // A clipboard holding just a picture and, below, an empty one both offer no text to paste.
    Clipboard()->setImage(Picture);
    Memo->PasteFromClipboard();
    Clipboard()->clear();
    Memo->PasteFromClipboard();
    EXPECT_EQ(Memo->Lines()->GetText(), "text");
}

TEST_F(MemoClipboardTest, PasteOverTheCapacityIsRefused) {
    Seams::SetMemoCapacity(6);
    Memo->Lines()->SetText("abcd");
    Memo->SetSelStart(1);
    Memo->SetSelLength(2);
    // The line break counts as two bytes: 4 - 2 + 5 = 7 exceeds 6, while the unconverted text
    // would just fit. The shorter text below gives 2 + 3 = 5 and is accepted.
    Clipboard()->setText("x\nyz");
    EXPECT_THROW(Memo->PasteFromClipboard(), EInvalidOperation);
    // The refusal must come before the selection is removed.
    EXPECT_EQ(Memo->Lines()->GetText(), "abcd");
    Clipboard()->setText("x\n");
    Memo->PasteFromClipboard();
    EXPECT_EQ(Memo->Lines()->GetText(), "ax\r\nd");
}

TEST_F(MemoClipboardTest, TheEditorsOwnKeysFollowTheSameRule) {
    ShowActive();
    Memo->Font()->SetCharset(OEM_CHARSET);
    Memo->Lines()->SetText("\x8F\xE0\xA8");
    Memo->SelectAll();
    QTest::keyClick(Edit(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard()->text(), QString::fromUtf8("ЏаЁ"));
    QTest::keyClick(Edit(), Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(Memo->Lines()->GetText(), "");
    EXPECT_EQ(Clipboard()->text(), QString::fromUtf8("ЏаЁ"));

    Clipboard()->setText(QString::fromUtf8("Ѓ\n"));
    // Both paste keys are tried in turn, and each adds the byte 81 and a CR LF.
    QTest::keyClick(Edit(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(Edit(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(Memo->Lines()->GetText(), "\x81\r\n\x81\r\n");
}

TEST_F(MemoClipboardTest, AnEditorPasteOverTheCapacityShowsTheErrorAndChangesNothing) {
    // 2 + 2 = 4 bytes would exceed this.
    Seams::SetMemoCapacity(3);
    ShowActive();
    Memo->Lines()->SetText("ab");
    Clipboard()->setText("cd");
    QTest::keyClick(Edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Memo->Lines()->GetText(), "ab");
    // A key press has no caller to catch the exception, so the error arrives as a message box.
    ASSERT_EQ(Boxes.size(), 1u);
    EXPECT_EQ(Boxes[0].Text, "Text exceeds memo capacity.");
    EXPECT_TRUE(Boxes[0].ErrorIcon);
}

} // namespace
