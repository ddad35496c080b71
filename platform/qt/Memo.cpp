/*
 * Presents a Qt plain text editor through an interface that counts bytes of an 8-bit code page.
 * Inside the document a paragraph break is one character, while callers see CR LF, so ByteOffset
 * and PositionOf translate every selection offset between the two. SetText and ReplaceSelection
 * normalise line breaks, check the capacity and decode; Text and SelText encode on the way out.
 * Typed and composed characters pass through MemoEdit, which first reduces them to what the code
 * page can hold. FOemShown picks the page for all these conversions, so it may change only
 * together with the document's text.
 */
#include "platform/qt/Memo.h"

#include "platform/core/Exceptions.h"
#include "platform/qt/internal/ByteText.h"
#include "platform/qt/internal/Clipboard.h"
#include "platform/qt/internal/Guard.h"
#include "platform/qt/internal/MemoEdit.h"
#include "platform/qt/internal/SeamState.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

// 32 MiB: the editor holds that comfortably (about 0.6 GB in Qt's document).
constexpr std::size_t DefaultCapacity = 32u << 20;

// The unchecked cast holds because the constructor hands a MemoEdit to the base class.
MemoEdit* EditOf(const TMemo* Memo) {
    return static_cast<MemoEdit*>(Memo->Widget());
}

CodePage PageOf(bool OemShown) {
    return OemShown ? CodePage::Oem866 : CodePage::Ansi1251;
}

// Typed text as the editor stores it: a character the code page lacks
// becomes the substitute it is kept as, and shows so.
QString AsStored(bool OemShown, const QString& Typed) {
    const CodePage Page = PageOf(OemShown);
    // The round trip through bytes does the replacing: a Chinese character, absent from both
    // pages, comes back as the substitute, while a Cyrillic letter comes back unchanged.
    return DecodeBytes(Page, EncodeText(Page, Typed));
}

[[noreturn]] void RaiseCapacityExceeded() {
    throw EInvalidOperation("Text exceeds memo capacity");
}

} // namespace

// --- MemoEdit ---

QMimeData* MemoEdit::createMimeDataFromSelection() const {
    return ClipboardData(FMemo ? FMemo->SelText() : AnsiString());
}

bool MemoEdit::canInsertFromMimeData(const QMimeData* Source) const {
    return Source->hasText();
}

void MemoEdit::insertFromMimeData(const QMimeData* Source) {
    if (!FMemo)
        return;
    // Going through ReplaceSelection gives pasted text the same capacity check and line breaks as
    // any other replacement. Qt calls this method, so the exception for too much text has to stop
    // at Guarded.
    if (const auto Bytes = TextBytes(*Source))
        Guarded([&] { FMemo->ReplaceSelection(*Bytes, true); });
}

void MemoEdit::keyPressEvent(QKeyEvent* Event) {
    const Qt::KeyboardModifiers Modifiers = Event->modifiers();
    const bool IsReturn = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    // With Ctrl held a key types nothing; Qt would still type the character
    // of a keypad key or of Ctrl+Alt.
    const bool TypesUnderCtrl = (Modifiers & Qt::ControlModifier) &&
                                (Modifiers & (Qt::KeypadModifier | Qt::AltModifier)) &&
                                !Event->text().isEmpty() && Event->text().at(0).isPrint();
    // Ignoring the event offers it to the parent widget, so Return can still serve the window when
    // the memo doesn't want it. Ctrl+Return passes this test even then.
    if (TypesUnderCtrl ||
        (IsReturn && FMemo && !FMemo->FWantReturns && !(Modifiers & Qt::ControlModifier))) {
        Event->ignore();
        return;
    }
    const QString Stored = FMemo ? AsStored(FMemo->FOemShown, Event->text()) : Event->text();
    if (Stored == Event->text()) {
        QPlainTextEdit::keyPressEvent(Event);
        return;
    }
    // A key event's text is fixed at construction, so the changed text needs a copy that keeps the
    // rest.
    QKeyEvent Typed(Event->type(), Event->key(), Modifiers, Event->nativeScanCode(),
                    Event->nativeVirtualKey(), Event->nativeModifiers(), Stored,
                    Event->isAutoRepeat(), static_cast<quint16>(Event->count()), Event->device());
    QPlainTextEdit::keyPressEvent(&Typed);
    // Qt looks at the original event to decide whether the parent gets the key, so the copy's
    // answer is carried back.
    Event->setAccepted(Typed.isAccepted());
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* Event) {
    // The replacement range is passed again because setCommitString would otherwise reset it to
    // zero.
    if (FMemo && !Event->commitString().isEmpty())
        Event->setCommitString(AsStored(FMemo->FOemShown, Event->commitString()),
                               Event->replacementStart(), Event->replacementLength());
    QPlainTextEdit::inputMethodEvent(Event);
}

// --- TStrings ---

AnsiString TStrings::GetText() const {
    return FMemo.Text();
}

void TStrings::SetText(const AnsiString& Value) {
    FMemo.SetText(Value);
}

void TStrings::Clear() {
    FMemo.Clear();
}

// --- TMemo ---

TMemo::TMemo(TComponent* AOwner) : TWinControl(AOwner, new MemoEdit(*this)) {
    MemoEdit* Edit = EditOf(this);
    // A word wider than the editor is broken too, so wrapped text never needs sideways scrolling.
    Edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Edit->setTabChangesFocus(true);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TMemo::~TMemo() {
    // The edit points back to this memo and its handlers test that pointer, so the link is cut
    // before the memo's members go.
    EditOf(this)->Detach();
}

std::size_t TMemo::Capacity() {
    const std::size_t Override = MemoCapacityOverride();
    return Override ? Override : DefaultCapacity;
}

AnsiString TMemo::Text() const {
    // The raw text keeps no-break spaces, which toPlainText would turn into ordinary ones, and
    // separates paragraphs with the U+2029 that EncodeLines expects.
    return EncodeLines(PageOf(FOemShown), EditOf(this)->document()->toRawText());
}

void TMemo::SetText(const AnsiString& Value) {
    const AnsiString Normalised = NormaliseLineBreaks(Value);
    // Comparing lengths first spares encoding the whole document when they differ. Setting equal
    // text returns early and so keeps the cursor and the undo history.
    if (Normalised.size() == ByteLength() && Normalised == Text())
        return;
    // Raised before the document is touched, so the old text survives a refusal.
    if (Normalised.size() > Capacity())
        RaiseCapacityExceeded();
    EditOf(this)->setPlainText(DecodeLines(PageOf(FOemShown), Normalised));
}

std::size_t TMemo::ByteLength() const {
    // The character count includes a final separator that is not text, hence the first -1. For
    // "ab", CR LF, "c" that is 5 - 1 characters plus 2 - 1 breaks, 5 bytes.
    const QTextDocument* Document = EditOf(this)->document();
    // Every paragraph break is one character in the document and two bytes.
    return static_cast<std::size_t>(Document->characterCount() - 1 + Document->blockCount() - 1);
}

int TMemo::ByteOffset(int Position) const {
    // The block number equals the breaks before the position, each worth one extra byte: in "ab",
    // CR LF, "c" the "c" is at position 3 and byte 4.
    return Position + EditOf(this)->document()->findBlock(Position).blockNumber();
}

int TMemo::PositionOf(int Offset) const {
    const QTextDocument* Document = EditOf(this)->document();
    // Offsets below zero or past the end are accepted and become the nearest end of the text.
    Offset = std::clamp(Offset, 0, static_cast<int>(ByteLength()));
    // The last paragraph starting at or before the offset.
    int Low = 0;
    int High = Document->blockCount() - 1;
    while (Low < High) {
        // Rounding up makes Low = Middle always advance; rounded down, a range of two blocks would
        // loop forever.
        const int Middle = (Low + High + 1) / 2;
        if (Document->findBlockByNumber(Middle).position() + Middle <= Offset)
            Low = Middle;
        else
            High = Middle - 1;
    }
    const QTextBlock Block = Document->findBlockByNumber(Low);
    // An offset inside a CR LF pair stays at the end of the line.
    return Block.position() + std::min(Offset - (Block.position() + Low), Block.length() - 1);
}

void TMemo::ReplaceSelection(const AnsiString& Bytes, bool Undoable) {
    const AnsiString Normalised = NormaliseLineBreaks(Bytes);
    MemoEdit* Edit = EditOf(this);
    QTextCursor Cursor = Edit->textCursor();
    const std::size_t Selected = static_cast<std::size_t>(ByteOffset(Cursor.selectionEnd()) -
                                                          ByteOffset(Cursor.selectionStart()));
    // The selected bytes are about to go, so they don't count: with capacity 10, length 9 and 4
    // selected, 5 new bytes fit and 6 raise. The check precedes the undo switch, so a refusal also
    // leaves the history alone.
    if (ByteLength() - Selected + Normalised.size() > Capacity())
        RaiseCapacityExceeded();
    QTextDocument* Document = Edit->document();
    // Turning undo off forgets the history, so nothing before this edit can be undone either.
    if (!Undoable)
        Document->setUndoRedoEnabled(false);
    Cursor.insertText(DecodeLines(PageOf(FOemShown), Normalised));
    if (!Undoable)
        Document->setUndoRedoEnabled(true);
    // textCursor() returned a copy; setting it back puts the caret after the inserted text.
    Edit->setTextCursor(Cursor);
}

void TMemo::Clear() {
    EditOf(this)->clear();
}

void TMemo::SelectAll() {
    EditOf(this)->selectAll();
}

void TMemo::CutToClipboard() {
    QTextCursor Cursor = EditOf(this)->textCursor();
    // Without a selection the clipboard keeps what it had.
    if (!Cursor.hasSelection())
        return;
    WriteClipboardBytes(SelText());
    Cursor.removeSelectedText();
    EditOf(this)->setTextCursor(Cursor);
}

void TMemo::CopyToClipboard() {
    if (EditOf(this)->textCursor().hasSelection())
        WriteClipboardBytes(SelText());
}

void TMemo::PasteFromClipboard() {
    // Unlike insertFromMimeData this has no guard, so a capacity error reaches the caller.
    if (const auto Bytes = ReadClipboardBytes())
        ReplaceSelection(*Bytes, true);
}

void TMemo::SetSelTextBuf(const char* Buf) {
    // Null counts as empty text, which just deletes the selection.
    ReplaceSelection(Buf ? Buf : "", false);
}

int TMemo::SelStart() const {
    return ByteOffset(EditOf(this)->textCursor().selectionStart());
}

int TMemo::SelLength() const {
    const QTextCursor Cursor = EditOf(this)->textCursor();
    // Subtracting byte offsets, not positions, counts each selected paragraph break as two.
    return ByteOffset(Cursor.selectionEnd()) - ByteOffset(Cursor.selectionStart());
}

void TMemo::SetSelStart(int Value) {
    QTextCursor Cursor = EditOf(this)->textCursor();
    // Moving without KeepAnchor drops the selection, so a caller sets the start first and the
    // length after it.
    Cursor.setPosition(PositionOf(Value));
    EditOf(this)->setTextCursor(Cursor);
}

void TMemo::SetSelLength(int Value) {
    const int Start = SelStart();
    QTextCursor Cursor = EditOf(this)->textCursor();
    Cursor.setPosition(PositionOf(Start));
    // A negative Value selects backwards from the start, and an end between CR and LF falls back
    // to before the break.
    Cursor.setPosition(PositionOf(Start + Value), QTextCursor::KeepAnchor);
    EditOf(this)->setTextCursor(Cursor);
}

AnsiString TMemo::SelText() const {
    return EncodeLines(PageOf(FOemShown), EditOf(this)->textCursor().selectedText());
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    MemoEdit* Edit = EditOf(this);
    const bool Horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool Vertical = Value == ssVertical || Value == ssBoth;
    // A bar that is asked for stays visible even when there is nothing to scroll.
    Edit->setHorizontalScrollBarPolicy(Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    Edit->setVerticalScrollBarPolicy(Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TMemo::SetWordWrap(bool Value) {
    EditOf(this)->setLineWrapMode(Value ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

void TMemo::SetWantReturns(bool Value) {
    FWantReturns = Value;
}

void TMemo::SetWantTabs(bool Value) {
    EditOf(this)->setTabChangesFocus(!Value);
}

// A new character set draws the same bytes as other characters: the text is
// read with the old code page and set again with the new one, selection and
// scroll position kept.
void TMemo::FontChanged() {
    TWinControl::FontChanged();
    const bool Oem = Font()->Charset() == OEM_CHARSET;
    // Stopping here when the page is the same spares the undo history, which setPlainText
    // discards.
    if (Oem == FOemShown)
        return;
    MemoEdit* Edit = EditOf(this);
    // Must be read before FOemShown changes, since Text() encodes with the page that flag selects.
    const AnsiString Bytes = Text();
    const int Anchor = Edit->textCursor().anchor();
    const int Position = Edit->textCursor().position();
    const int Scrolled = Edit->verticalScrollBar()->value();
    FOemShown = Oem;
    Edit->setPlainText(DecodeLines(PageOf(FOemShown), Bytes));
    QTextCursor Cursor = Edit->textCursor();
    // Both pages map one byte to one character, so the old positions still fit. Setting the anchor
    // first keeps the selection's direction.
    Cursor.setPosition(Anchor);
    Cursor.setPosition(Position, QTextCursor::KeepAnchor);
    Edit->setTextCursor(Cursor);
    // Restored last, because setting the cursor can scroll the editor to show it.
    Edit->verticalScrollBar()->setValue(Scrolled);
}
