#include "platform/vcl/Memo.h"

#include "platform/clipboard/Clipboard.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LargeBlocks.h"
#include "platform/vcl/Guard.h"
#include "platform/vcl/Seams.h"
#include "platform/vcl/internal/ByteText.h"
#include "platform/vcl/internal/MemoEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

namespace {

// 32 MiB: the editor holds that comfortably (about 0.6 GB in Qt's document).
constexpr std::size_t DefaultCapacity = 32u << 20;
// 0: the default.
std::size_t CapacityOverride = 0;

MemoEdit* EditOf(const TMemo* Memo) {
    return static_cast<MemoEdit*>(Memo->Widget());
}

CodePage PageOf(bool OemShown) {
    return OemShown ? CodePage::Oem866 : CodePage::Ansi1251;
}

// Typed text as the editor stores it: a character the code page lacks
// becomes the substitute it is kept as, and shows so; every kind of line
// break becomes a paragraph break, the CR LF of the text.
QString AsStored(bool OemShown, const QString& Typed) {
    const CodePage Page = PageOf(OemShown);
    return DecodeLines(Page, NormaliseLineBreaks(EncodeText(Page, Typed)));
}

[[noreturn]] void RaiseCapacityExceeded() {
    throw EInvalidOperation("Text exceeds memo capacity");
}

} // namespace

// --- MemoEdit ---

SelectionData::SelectionData(const MemoEdit& Edit) : FEdit(&Edit), FSelection(Edit.textCursor()) {}

void SelectionData::Build() const {
    if (!FText)
        FText = FEdit ? FEdit->ClipboardText(FSelection.selectionStart(), FSelection.selectionEnd())
                      : QString();
}

bool SelectionData::hasFormat(const QString& Type) const {
    return Type == PlainText();
}

QStringList SelectionData::formats() const {
    return {PlainText()};
}

QVariant SelectionData::retrieveData(const QString& Type, QMetaType Kind) const {
    if (Type != PlainText())
        return QMimeData::retrieveData(Type, Kind);
    Build();
    return *FText;
}

MemoEdit::MemoEdit(TMemo& Memo) : FMemo(&Memo) {
    connect(document(), &QTextDocument::contentsChange, this, [this] { FText.Changed(); });
    // Qt puts the data of the selection on the clipboard right after it asks
    // for it; what lands there must not follow later edits.
    connect(QGuiApplication::clipboard(), &QClipboard::changed, this,
            [this](QClipboard::Mode Mode) {
                if (Mode != QClipboard::Selection && FLastData)
                    FLastData->Build();
                // Data of ours another program has replaced is freed by now.
                QTimer::singleShot(0, GiveBackFreedMemory);
            });
}

QString MemoEdit::ClipboardText(int From, int To) const {
    return FMemo ? AnsiReading(PageOf(FMemo->FOemShown), FText.Characters(From, To)) : QString();
}

QMimeData* MemoEdit::createMimeDataFromSelection() const {
    FLastData = new SelectionData(*this);
    return FLastData;
}

// A move within the editor removes the selection before the drop reads it.
void MemoEdit::dropEvent(QDropEvent* Event) {
    if (const auto* Data = dynamic_cast<const SelectionData*>(Event->mimeData()))
        Data->Build();
    QPlainTextEdit::dropEvent(Event);
}

void MemoEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
    QPlainTextEdit::mouseDoubleClickEvent(Event);
    FDoubleClicked.start();
    FDoubleClickedAt = Event->position().toPoint();
}

// Qt selects the paragraph on a third click; lines share paragraphs here.
void MemoEdit::mousePressEvent(QMouseEvent* Event) {
    const bool Third = Event->button() == Qt::LeftButton && FDoubleClicked.isValid() &&
                       FDoubleClicked.elapsed() < QApplication::doubleClickInterval() &&
                       (Event->position().toPoint() - FDoubleClickedAt).manhattanLength() <
                           QApplication::startDragDistance();
    QPlainTextEdit::mousePressEvent(Event);
    if (!Third)
        return;
    const auto [Start, End] =
        FText.LineAround(cursorForPosition(Event->position().toPoint()).position());
    QTextCursor Cursor = textCursor();
    Cursor.setPosition(Start);
    Cursor.setPosition(End, QTextCursor::KeepAnchor);
    setTextCursor(Cursor);
}

bool MemoEdit::canInsertFromMimeData(const QMimeData* Source) const {
    return Source->hasText();
}

void MemoEdit::insertFromMimeData(const QMimeData* Source) {
    if (!FMemo)
        return;
    if (const auto Text = PlainText(*Source))
        Guarded([&] { FMemo->ReplaceSelection(EncodeText(CodePage::Ansi1251, *Text), true); });
}

void MemoEdit::keyPressEvent(QKeyEvent* Event) {
    const Qt::KeyboardModifiers Modifiers = Event->modifiers();
    const bool IsReturn = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
    // With Ctrl held a key types nothing; Qt would still type the character
    // of a keypad key or of Ctrl+Alt.
    const bool TypesUnderCtrl = (Modifiers & Qt::ControlModifier) &&
                                (Modifiers & (Qt::KeypadModifier | Qt::AltModifier)) &&
                                !Event->text().isEmpty() && Event->text().at(0).isPrint();
    if (TypesUnderCtrl ||
        (IsReturn && FMemo && !FMemo->FWantReturns && !(Modifiers & Qt::ControlModifier))) {
        Event->ignore();
        return;
    }
    // Qt would insert a line separator for Shift+Return and nothing with Ctrl
    // or Alt: a typed line break is a line break whatever the modifiers.
    if (IsReturn) {
        QTextCursor Cursor = textCursor();
        MemoDocument::InsertLineBreak(Cursor);
        setTextCursor(Cursor);
        ensureCursorVisible();
        return;
    }
    const QString Stored = FMemo ? AsStored(FMemo->FOemShown, Event->text()) : Event->text();
    if (Stored == Event->text()) {
        SkipSoftBreakBeforeDeleting(Event->key());
        const int Before = textCursor().position();
        const int Revision = document()->revision();
        {
            const MemoDocument::MarksKept Kept(FText, textCursor());
            QPlainTextEdit::keyPressEvent(Event);
        }
        if (document()->revision() == Revision)
            SkipSoftBreakAfterMove(Before, Event->modifiers() & Qt::ShiftModifier);
        return;
    }
    QKeyEvent Typed(Event->type(), Event->key(), Modifiers, Event->nativeScanCode(),
                    Event->nativeVirtualKey(), Event->nativeModifiers(), Stored,
                    Event->isAutoRepeat(), static_cast<quint16>(Event->count()), Event->device());
    const MemoDocument::MarksKept Kept(FText, textCursor());
    QPlainTextEdit::keyPressEvent(&Typed);
    Event->setAccepted(Typed.isAccepted());
}

// A soft break is no character of the text: deleting next to it deletes the
// character beyond.
void MemoEdit::SkipSoftBreakBeforeDeleting(int Key) {
    QTextCursor Cursor = textCursor();
    if (Cursor.hasSelection())
        return;
    const int Position = Cursor.position();
    if (Key == Qt::Key_Delete && FText.IsSoftBreakBefore(Position + 1))
        Cursor.setPosition(Position + 1);
    else if (Key == Qt::Key_Backspace && FText.IsSoftBreakBefore(Position))
        Cursor.setPosition(Position - 1);
    else
        return;
    setTextCursor(Cursor);
}

// A caret that moved one place across a soft break moves one more, so that
// each arrow press passes one character.
void MemoEdit::SkipSoftBreakAfterMove(int Before, bool Selecting) {
    QTextCursor Cursor = textCursor();
    const int After = Cursor.position();
    if (std::abs(After - Before) != 1 || !FText.IsSoftBreakBefore(std::max(Before, After)))
        return;
    Cursor.movePosition(After > Before ? QTextCursor::NextCharacter
                                       : QTextCursor::PreviousCharacter,
                        Selecting ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
    setTextCursor(Cursor);
}

void MemoEdit::inputMethodEvent(QInputMethodEvent* Event) {
    if (!FMemo || Event->commitString().isEmpty()) {
        QPlainTextEdit::inputMethodEvent(Event);
        return;
    }
    const MemoDocument::MarksKept Kept(FText, textCursor());
    const QString Stored = AsStored(FMemo->FOemShown, Event->commitString());
    if (!Stored.contains(QChar::ParagraphSeparator)) {
        Event->setCommitString(Stored, Event->replacementStart(), Event->replacementLength());
        QPlainTextEdit::inputMethodEvent(Event);
        return;
    }
    // Line breaks go in as the memo inserts them; Qt ends the composition.
    const AnsiString Bytes = EncodeText(PageOf(FMemo->FOemShown), Stored);
    Event->setCommitString(QString());
    QPlainTextEdit::inputMethodEvent(Event);
    Guarded([&] { FMemo->ReplaceSelection(Bytes, true); });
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
    Edit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    Edit->setTabChangesFocus(true);
    Edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

TMemo::~TMemo() {
    EditOf(this)->Detach();
}

void Seams::SetMemoCapacity(std::size_t Bytes) {
    CapacityOverride = Bytes;
}

std::size_t TMemo::Capacity() {
    return CapacityOverride ? CapacityOverride : DefaultCapacity;
}

AnsiString TMemo::Text() const {
    return EditOf(this)->Text().AllBytes(PageOf(FOemShown));
}

void TMemo::SetText(const AnsiString& Value) {
    // A text that needs no change is read where it lies.
    std::optional<AnsiString> Changed;
    if (!HasNormalLineBreaks(Value))
        Changed = NormaliseLineBreaks(Value);
    const std::string_view Normalised = Changed ? std::string_view(*Changed) : Value;
    if (Normalised.size() == ByteLength() &&
        Normalised == EditOf(this)->Text().AllBytes(PageOf(FOemShown)))
        return;
    if (Normalised.size() > Capacity())
        RaiseCapacityExceeded();
    if (Changed)
        EditOf(this)->Text().Fill(PageOf(FOemShown), std::move(*Changed));
    else
        EditOf(this)->Text().Fill(PageOf(FOemShown), Normalised);
}

std::size_t TMemo::ByteLength() const {
    return EditOf(this)->Text().ByteLength();
}

int TMemo::ByteOffset(int Position) const {
    return EditOf(this)->Text().ByteOffset(Position);
}

int TMemo::PositionOf(int Offset) const {
    return EditOf(this)->Text().PositionOf(Offset);
}

void TMemo::ReplaceSelection(AnsiString Bytes, bool Undoable) {
    const AnsiString Normalised = WithNormalLineBreaks(std::move(Bytes));
    MemoEdit* Edit = EditOf(this);
    QTextCursor Cursor = Edit->textCursor();
    const std::size_t Selected = static_cast<std::size_t>(ByteOffset(Cursor.selectionEnd()) -
                                                          ByteOffset(Cursor.selectionStart()));
    if (ByteLength() - Selected + Normalised.size() > Capacity())
        RaiseCapacityExceeded();
    QTextDocument* Document = Edit->document();
    // Turning undo off forgets the history, so nothing before this edit can be undone either.
    if (!Undoable)
        Document->setUndoRedoEnabled(false);
    Edit->Text().Insert(Cursor, PageOf(FOemShown), Normalised);
    if (!Undoable)
        Document->setUndoRedoEnabled(true);
    Edit->setTextCursor(Cursor);
}

void TMemo::Clear() {
    EditOf(this)->clear();
    QTimer::singleShot(0, GiveBackFreedMemory);
}

void TMemo::SelectAll() {
    EditOf(this)->selectAll();
}

void TMemo::CutToClipboard() {
    QTextCursor Cursor = EditOf(this)->textCursor();
    if (!Cursor.hasSelection())
        return;
    CopyToClipboard();
    const MemoDocument::MarksKept Kept(EditOf(this)->Text(), Cursor);
    Cursor.removeSelectedText();
    EditOf(this)->setTextCursor(Cursor);
}

void TMemo::CopyToClipboard() {
    const QTextCursor Cursor = EditOf(this)->textCursor();
    if (Cursor.hasSelection())
        QGuiApplication::clipboard()->setMimeData(
            TextData(EditOf(this)->ClipboardText(Cursor.selectionStart(), Cursor.selectionEnd())));
}

void TMemo::PasteFromClipboard() {
    std::optional<QString> Text = ReadClipboardText();
    if (!Text)
        return;
    AnsiString Bytes = EncodeText(CodePage::Ansi1251, *Text);
    // A pasted text of many megabytes: its characters go before the document takes it.
    Text.reset();
    ReplaceSelection(std::move(Bytes), true);
}

void TMemo::SetSelTextBuf(const char* Buf) {
    ReplaceSelection(Buf ? Buf : "", false);
}

int TMemo::SelStart() const {
    return ByteOffset(EditOf(this)->textCursor().selectionStart());
}

int TMemo::SelLength() const {
    const QTextCursor Cursor = EditOf(this)->textCursor();
    return ByteOffset(Cursor.selectionEnd()) - ByteOffset(Cursor.selectionStart());
}

void TMemo::SetSelStart(int Value) {
    QTextCursor Cursor = EditOf(this)->textCursor();
    Cursor.setPosition(PositionOf(Value));
    EditOf(this)->setTextCursor(Cursor);
}

void TMemo::SetSelLength(int Value) {
    const int Start = SelStart();
    QTextCursor Cursor = EditOf(this)->textCursor();
    Cursor.setPosition(PositionOf(Start));
    Cursor.setPosition(PositionOf(Start + Value), QTextCursor::KeepAnchor);
    EditOf(this)->setTextCursor(Cursor);
}

AnsiString TMemo::SelText() const {
    const QTextCursor Cursor = EditOf(this)->textCursor();
    return EditOf(this)->Text().Bytes(PageOf(FOemShown), Cursor.selectionStart(),
                                      Cursor.selectionEnd());
}

void TMemo::SetScrollBars(TScrollStyle Value) {
    MemoEdit* Edit = EditOf(this);
    const bool Horizontal = Value == ssHorizontal || Value == ssBoth;
    const bool Vertical = Value == ssVertical || Value == ssBoth;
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
    if (Oem == FOemShown)
        return;
    MemoEdit* Edit = EditOf(this);
    AnsiString Bytes = Text();
    const int Anchor = Edit->textCursor().anchor();
    const int Position = Edit->textCursor().position();
    const int Scrolled = Edit->verticalScrollBar()->value();
    FOemShown = Oem;
    Edit->Text().Fill(PageOf(FOemShown), std::move(Bytes));
    QTextCursor Cursor = Edit->textCursor();
    Cursor.setPosition(Anchor);
    Cursor.setPosition(Position, QTextCursor::KeepAnchor);
    Edit->setTextCursor(Cursor);
    Edit->verticalScrollBar()->setValue(Scrolled);
}
