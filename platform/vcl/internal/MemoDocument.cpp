/*
 * Stores a memo's bytes in a Qt text document and converts between the two. Insert joins and cuts
 * lines into blocks, decoding as it goes; Characters undoes that layout and Bytes encodes the
 * result. The offset methods walk the blocks from the start, counting one byte for a character,
 * two for a line separator, and two or none for the break before a block, as its soft mark says.
 * The whole text's bytes are cached: after an edit other than a Fill, Changed() must be called, or
 * AllBytes and ByteLength answer for the old text.
 */
#include "platform/vcl/internal/MemoDocument.h"

#include "platform/vcl/internal/ByteText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <climits>

namespace {

constexpr int SoftBreakProperty = QTextFormat::UserProperty + 1;
// A soft break goes after a blank this close before the block's limit, so
// that a text with blanks keeps its words whole.
constexpr std::size_t BlankSearch = 256;
constexpr std::string_view LineBreak = "\r\n";
constexpr QChar LineSeparator(QChar::LineSeparator);
constexpr qsizetype PendingLimit = 1 << 20;

QTextBlockFormat SoftStart() {
    QTextBlockFormat Format;
    Format.setProperty(SoftBreakProperty, true);
    return Format;
}

// How much of a line goes into a block with room for Room characters.
std::size_t PieceLength(std::string_view Line, std::size_t Room) {
    if (Room <= BlankSearch)
        return Room;
    // With Room 4096 the bytes 3840 .. 4095 are searched; a blank at 4000 is number 160 among
    // them, so the piece is 3840 + 160 + 1 = 4001 bytes and the blank stays in the earlier block.
    const std::size_t Blank = Line.substr(Room - BlankSearch, BlankSearch).rfind(' ');
    return Blank == std::string_view::npos ? Room : Room - BlankSearch + Blank + 1;
}

// Bytes of a block's characters: a line separator stands for CR LF.
int ByteCount(QStringView Text) {
    return static_cast<int>(Text.size() + Text.count(LineSeparator));
}

// The place of a byte offset among a block's characters; inside a CR LF
// pair it stays at the end of the line.
int PlaceOf(QStringView Text, int Offset) {
    int Place = 0;
    for (int Bytes = 0; Place < Text.size(); ++Place) {
        Bytes += Text[Place] == LineSeparator ? 2 : 1;
        if (Bytes > Offset)
            break;
    }
    return Place;
}

} // namespace

bool MemoDocument::IsSoft(const QTextBlock& Block) {
    return Block.blockFormat().boolProperty(SoftBreakProperty);
}

int MemoDocument::BreakBytes(const QTextBlock& Next) {
    return IsSoft(Next) ? 0 : static_cast<int>(LineBreak.size());
}

// A key may delete back across one paragraph break and a word before it.
MemoDocument::MarksKept::MarksKept(MemoDocument& Text, const QTextCursor& Cursor)
    : FDocument(*Text.FEdit.document()), FChangedAt(INT_MAX) {
    QTextBlock Block = FDocument.findBlock(Cursor.selectionStart());
    for (int Blocks = 0; Blocks < 3 && Block.isValid(); ++Blocks, Block = Block.previous())
        FMarks.emplace(FMarks.begin(), Block.position(), IsSoft(Block));
    FWatch = QObject::connect(&FDocument, &QTextDocument::contentsChange,
                              [this](int At, int, int) { FChangedAt = std::min(FChangedAt, At); });
}

MemoDocument::MarksKept::~MarksKept() {
    // Disconnected first: setting the format below changes the document too, and the handler
    // points to this object.
    QObject::disconnect(FWatch);
    // The marks stand in ascending order, so the search from the back finds the last block that
    // began at or before the change. Without a change FChangedAt is still INT_MAX, where no block
    // is found, and nothing is restored.
    const auto Began = std::find_if(FMarks.rbegin(), FMarks.rend(),
                                    [&](const auto& Mark) { return Mark.first <= FChangedAt; });
    const QTextBlock Block = FDocument.findBlock(FChangedAt);
    if (Began == FMarks.rend() || !Block.isValid() || Block.position() != Began->first ||
        IsSoft(Block) == Began->second)
        return;
    QTextBlockFormat Format = Block.blockFormat();
    if (Began->second)
        Format.setProperty(SoftBreakProperty, true);
    else
        Format.clearProperty(SoftBreakProperty);
    QTextCursor Cursor(Block);
    // Joined to the edit before it, so that one undo takes back both.
    Cursor.joinPreviousEditBlock();
    Cursor.setBlockFormat(Format);
    Cursor.endEditBlock();
}

void MemoDocument::Fill(CodePage Page, AnsiString Bytes) {
    Build(Page, Bytes);
    // Build reads the bytes through a view, so they may be moved only now; a Changed() during the
    // build cannot drop them either.
    FAllBytes = std::move(Bytes);
}

void MemoDocument::Fill(CodePage Page, std::string_view Bytes) {
    Build(Page, Bytes);
    FAllBytes = AnsiString(Bytes);
}

void MemoDocument::Build(CodePage Page, std::string_view Bytes) {
    FEdit.setPlainText(QString());
    QTextDocument* Document = FEdit.document();
    Document->setUndoRedoEnabled(false);
    QTextCursor Cursor(Document);
    Insert(Cursor, Page, Bytes);
    Document->setUndoRedoEnabled(true);
    FEdit.moveCursor(QTextCursor::Start);
}

void MemoDocument::Insert(QTextCursor& Cursor, CodePage Page, std::string_view Bytes) {
    Cursor.beginEditBlock();
    {
        const MarksKept Kept(*this, Cursor);
        Cursor.removeSelectedText();
    }
    const QTextBlockFormat Soft = SoftStart();
    // Qt's own paragraph breaks copy the current block's mark: they serve
    // only until a soft break, and in no block that follows one.
    bool QtBreaks = !IsSoft(Cursor.block());
    // Qt copies its whole text now and then as it grows: give it the text in
    // few large pieces.
    QString Pending;
    const auto InsertPending = [&] {
        Cursor.insertText(Pending);
        Pending.clear();
    };
    std::size_t From = 0;   // the bytes not yet decoded
    std::size_t Length = 0; // characters of the current block
    const auto Decode = [&](std::size_t To) {
        Pending += DecodeLines(Page, Bytes.substr(From, To - From), LineSeparator);
        From = To;
    };
    for (std::size_t At = 0; At < Bytes.size();) {
        const std::size_t Break = std::min(Bytes.find(LineBreak, At), Bytes.size());
        // Length is at most LongRun / 2 when a line begins, so the unsigned difference cannot
        // wrap. A run of 10000 bytes without blanks, starting at Length 0, becomes 4096, 4096 and
        // 1808. A piece is always shorter than what remains, so no soft break is put right before
        // a line break or the end.
        while (Break - At > LongRun - Length) {
            At += PieceLength(Bytes.substr(At, Break - At), LongRun - Length);
            Decode(At);
            InsertPending();
            Cursor.insertBlock(Soft);
            QtBreaks = false;
            Length = 0;
        }
        Length += Break - At;
        At = Break;
        if (At == Bytes.size())
            break;
        At += LineBreak.size();
        // Short lines share a block; a full block ends at a line break.
        if (Length >= LongRun / 2) {
            // Three lines of 1000 bytes bring Length to 1000, 2001 and 3002: the third passes 2048
            // and ends the block.
            Decode(Break);
            // Skips the CR LF, which the paragraph break stands for. After a short line it stays
            // among the bytes still to decode and becomes one line separator, hence the single
            // character added to Length below.
            From = At;
            if (QtBreaks) {
                Pending += QChar(QChar::ParagraphSeparator);
                if (Pending.size() >= PendingLimit)
                    InsertPending();
            } else {
                InsertPending();
                InsertLineBreak(Cursor);
            }
            Length = 0;
        } else {
            ++Length;
        }
    }
    Decode(Bytes.size());
    InsertPending();
    Cursor.endEditBlock();
}

void MemoDocument::InsertLineBreak(QTextCursor& Cursor) {
    // The empty format must be given: insertBlock() without one copies the current block's, and a
    // line break typed after a soft break would turn soft itself.
    Cursor.insertBlock(QTextBlockFormat());
}

QString MemoDocument::Characters(int From, int To) const {
    QString Result;
    Result.reserve(To - From);
    for (QTextBlock Block = FEdit.document()->findBlock(From);
         Block.isValid() && Block.position() <= To; Block = Block.next()) {
        const int Start = Block.position();
        // The break lies at Start - 1, so it belongs to the range only when the block starts after
        // From.
        if (Start > From && !IsSoft(Block))
            Result += QChar(QChar::ParagraphSeparator);
        const int Begin = std::max(From, Start) - Start;
        const int End = std::min(To, Start + Block.length() - 1) - Start;
        if (End > Begin)
            Result += QStringView(Block.text()).mid(Begin, End - Begin);
    }
    return Result;
}

AnsiString MemoDocument::Bytes(CodePage Page, int From, int To) const {
    return EncodeText(Page, Characters(From, To));
}

const AnsiString& MemoDocument::AllBytes(CodePage Page) const {
    if (!FAllBytes)
        FAllBytes = Bytes(Page, 0, FEdit.document()->characterCount() - 1);
    return *FAllBytes;
}

std::size_t MemoDocument::ByteLength() const {
    if (FAllBytes)
        return FAllBytes->size();
    int Bytes = 0;
    for (QTextBlock Block = FEdit.document()->begin(); Block.isValid();) {
        Bytes += ByteCount(Block.text());
        Block = Block.next();
        if (Block.isValid())
            Bytes += BreakBytes(Block);
    }
    return static_cast<std::size_t>(Bytes);
}

int MemoDocument::ByteOffset(int Position) const {
    const QTextBlock Found = FEdit.document()->findBlock(Position);
    int Bytes = 0;
    for (QTextBlock Block = FEdit.document()->begin(); Block != Found;) {
        Bytes += ByteCount(Block.text());
        Block = Block.next();
        Bytes += BreakBytes(Block);
    }
    return Bytes + ByteCount(QStringView(Found.text()).left(Position - Found.position()));
}

int MemoDocument::PositionOf(int Offset) const {
    Offset = std::clamp(Offset, 0, static_cast<int>(ByteLength()));
    int Bytes = 0;
    for (QTextBlock Block = FEdit.document()->begin();;) {
        const QString Text = Block.text();
        const int Count = ByteCount(Text);
        const QTextBlock Next = Block.next();
        // An offset at the end of a block stays there even before a soft break, where the next
        // block starts at the same byte.
        if (Offset <= Bytes + Count || !Next.isValid())
            return Block.position() + PlaceOf(Text, Offset - Bytes);
        Bytes += Count + BreakBytes(Next);
        // True only between the CR and LF of a paragraph break: with "ab" before it and "cd"
        // after, offset 3 is below 2 + 2 = 4 and gives position 2, while offset 4 goes on to
        // position 3.
        if (Offset < Bytes)
            return Block.position() + static_cast<int>(Text.size());
        Block = Next;
    }
}

bool MemoDocument::IsSoftBreakBefore(int Position) const {
    const QTextBlock Block = FEdit.document()->findBlock(Position);
    return Block.position() == Position && Block.blockNumber() > 0 && IsSoft(Block);
}

std::pair<int, int> MemoDocument::LineAround(int Position) const {
    QTextBlock Block = FEdit.document()->findBlock(Position);
    int Start = Position;
    for (int In = Position - Block.position();;) {
        // lastIndexOf() takes -1 as the last character, so at the start of a block the search must
        // be skipped.
        const int Separator =
            In > 0 ? static_cast<int>(Block.text().lastIndexOf(LineSeparator, In - 1)) : -1;
        // A Separator of -1 gives the block's own start. Behind a soft break the line began
        // earlier, and the walk goes on from the end of the previous block.
        if (Separator >= 0 || !IsSoft(Block)) {
            Start = Block.position() + Separator + 1;
            break;
        }
        Block = Block.previous();
        In = Block.length() - 1;
    }
    Block = FEdit.document()->findBlock(Position);
    for (int In = Position - Block.position();;) {
        const int Separator = static_cast<int>(Block.text().indexOf(LineSeparator, In));
        const QTextBlock Next = Block.next();
        // The range ends after the separator or where the block after a line break starts, so it
        // includes the break; a last line without one ends with the text.
        if (Separator >= 0)
            return {Start, Block.position() + Separator + 1};
        if (!Next.isValid())
            return {Start, Block.position() + Block.length() - 1};
        if (!IsSoft(Next))
            return {Start, Next.position()};
        Block = Next;
        In = 0;
    }
}
