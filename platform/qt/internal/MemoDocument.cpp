/*
 * Fills a plain text editor from bytes and maps between its positions and byte offsets, splitting
 * very long lines into several blocks. A block that merely continues a line carries a soft mark in
 * its format; the break before it is one document character but no byte. Insert sets FSoftBreaks
 * when it makes such a block and Fill resets it, so the flag means that marks may exist. While it
 * is false, the other methods skip the walk over the blocks and use quicker arithmetic.
 */
#include "platform/qt/internal/MemoDocument.h"

#include "platform/qt/internal/ByteText.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int SoftBreakProperty = QTextFormat::UserProperty + 1;
// A soft break goes after a blank this close before the run's limit, so that
// a text with blanks keeps its words whole.
constexpr std::size_t BlankSearch = 256;
constexpr std::string_view LineBreak = "\r\n";

QTextBlockFormat SoftStart() {
    QTextBlockFormat Format;
    Format.setProperty(SoftBreakProperty, true);
    return Format;
}

bool HasLongRun(std::string_view Bytes) {
    std::size_t Start = 0;
    // A remainder no longer than LongRun can't hold a longer run, so the search ends there. Each
    // CR must have its LF: a lone CR at the end would push Start past the size and make the
    // subtraction wrap.
    while (Bytes.size() - Start > MemoDocument::LongRun) {
        const std::size_t Break = Bytes.find('\r', Start);
        if (Break == std::string_view::npos || Break - Start > MemoDocument::LongRun)
            return true;
        Start = Break + LineBreak.size();
    }
    return false;
}

// The length of the next block of a long line.
std::size_t PieceLength(std::string_view Line) {
    if (Line.size() <= MemoDocument::LongRun)
        return Line.size();
    // Were LongRun 1000, the tail would start at byte 744; a last blank at byte 900 has index 156
    // in it and gives a length of 901. The blank stays with this piece, and the next one begins
    // with a word.
    const std::string_view Tail = Line.substr(MemoDocument::LongRun - BlankSearch, BlankSearch);
    const std::size_t Blank = Tail.rfind(' ');
    return Blank == std::string_view::npos ? MemoDocument::LongRun
                                           : MemoDocument::LongRun - BlankSearch + Blank + 1;
}

} // namespace

bool MemoDocument::IsSoft(const QTextBlock& Block) {
    // The mark sits on the block after the break, and a block without the property reads as false.
    return Block.blockFormat().boolProperty(SoftBreakProperty);
}

void MemoDocument::Fill(CodePage Page, AnsiString Bytes) {
    FSoftBreaks = false;
    if (!HasLongRun(Bytes)) {
        FEdit.setPlainText(DecodeLines(Page, Bytes));
    } else {
        // Leaves one empty, unmarked block for the insertion to start from.
        FEdit.setPlainText(QString());
        QTextDocument* Document = FEdit.document();
        // Keeps the fill out of the undo history, as setPlainText does in the other branch.
        Document->setUndoRedoEnabled(false);
        QTextCursor Cursor(Document);
        Insert(Cursor, Page, Bytes);
        Document->setUndoRedoEnabled(true);
        // The insertion pushes the editor's own cursor along, so it is taken back to the start.
        FEdit.moveCursor(QTextCursor::Start);
    }
    // Moved last, because both branches still read the bytes.
    FAllBytes = std::move(Bytes);
}

void MemoDocument::Insert(QTextCursor& Cursor, CodePage Page, std::string_view Bytes) {
    // Qt's own insertion makes each new block copy the current one's mark.
    if (!HasLongRun(Bytes) && !(FSoftBreaks && Bytes.find('\r') != std::string_view::npos)) {
        Cursor.insertText(DecodeLines(Page, Bytes));
        return;
    }
    const QTextBlockFormat Soft = SoftStart();
    // Groups the removal and all insertions into a single undo step.
    Cursor.beginEditBlock();
    Cursor.removeSelectedText();
    for (std::size_t Start = 0;;) {
        // When no break is left, find gives the largest value and min turns it into the end of the
        // text.
        const std::size_t Break = std::min(Bytes.find(LineBreak, Start), Bytes.size());
        std::string_view Line = Bytes.substr(Start, Break - Start);
        // First lets an empty line through once. A line of two and a half LongRuns without blanks
        // becomes three blocks, the last two marked soft.
        for (bool First = true; First || !Line.empty(); First = false) {
            if (!First) {
                Cursor.insertBlock(Soft);
                FSoftBreaks = true;
            }
            const std::size_t Length = PieceLength(Line);
            Cursor.insertText(DecodeBytes(Page, Line.substr(0, Length)));
            Line.remove_prefix(Length);
        }
        // Text ending in CR LF gets one more pass with an empty line, which leaves the empty last
        // block.
        if (Break == Bytes.size())
            break;
        InsertLineBreak(Cursor);
        Start = Break + LineBreak.size();
    }
    Cursor.endEditBlock();
}

void MemoDocument::InsertLineBreak(QTextCursor& Cursor) {
    // The explicit empty format matters: without an argument the new block would inherit a soft
    // mark from the current one.
    Cursor.insertBlock(QTextBlockFormat());
}

QString MemoDocument::Characters(int From, int To) const {
    QTextDocument* Document = FEdit.document();
    // selectedText puts a separator at every block boundary, so it serves only while no boundary
    // is soft.
    if (!FSoftBreaks) {
        QTextCursor Cursor(Document);
        Cursor.setPosition(From);
        Cursor.setPosition(To, QTextCursor::KeepAnchor);
        return Cursor.selectedText();
    }
    QString Result;
    Result.reserve(To - From);
    for (QTextBlock Block = Document->findBlock(From); Block.isValid() && Block.position() <= To;
         Block = Block.next()) {
        const int Start = Block.position();
        // A separator belongs to the block after it, so a break lying before From is left out.
        // With "ab", soft "cd" and hard "e" at positions 0, 3 and 6, the range 1 to 7 gives "bcd",
        // a separator and "e".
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
    if (!FAllBytes) {
        const QTextDocument* Document = FEdit.document();
        FAllBytes = FSoftBreaks ? Bytes(Page, 0, Document->characterCount() - 1)
                                : EncodeText(Page, Document->toRawText());
    }
    return *FAllBytes;
}

std::size_t MemoDocument::ByteLength() const {
    const QTextDocument* Document = FEdit.document();
    // Every line break is one character in the document and two bytes, a
    // soft break one character and no byte.
    int Breaks = Document->blockCount() - 1;
    if (FSoftBreaks) {
        // Taking 2 from the 1 already counted leaves -1, which cancels the soft break's own
        // character. For "ab", soft "cd", hard "e" that is 7 characters plus 2 - 2, 7 bytes.
        for (QTextBlock Block = Document->begin().next(); Block.isValid(); Block = Block.next())
            Breaks -= 2 * IsSoft(Block);
    }
    return static_cast<std::size_t>(Document->characterCount() - 1 + Breaks);
}

int MemoDocument::ByteOffset(int Position) const {
    const QTextBlock Found = FEdit.document()->findBlock(Position);
    int Breaks = Found.blockNumber();
    if (FSoftBreaks) {
        // The block holding the position counts too, so both sides of a soft break share one
        // offset: positions 2 and 3 in "ab", soft "cd" both give 2.
        for (QTextBlock Block = FEdit.document()->begin().next();
             Block.isValid() && Block.position() <= Found.position(); Block = Block.next())
            Breaks -= 2 * IsSoft(Block);
    }
    return Position + Breaks;
}

int MemoDocument::PositionOf(int Offset) const {
    const QTextDocument* Document = FEdit.document();
    Offset = std::clamp(Offset, 0, static_cast<int>(ByteLength()));
    if (FSoftBreaks) {
        int BlockOffset = 0;
        QTextBlock Block = Document->begin();
        for (;;) {
            const int Length = Block.length() - 1;
            const QTextBlock Next = Block.next();
            // An offset at a soft break resolves to the end of the earlier block, since that block
            // is tested first.
            if (Offset <= BlockOffset + Length || !Next.isValid())
                return Block.position() + std::min(Offset - BlockOffset, Length);
            BlockOffset += Length + (IsSoft(Next) ? 0 : 2);
            // Only an offset between CR and LF gets here, and it stays at the end of the line.
            if (Offset < BlockOffset)
                return Block.position() + Length;
            Block = Next;
        }
    }
    // The last paragraph starting at or before the offset.
    int Low = 0;
    // This search needs each earlier block to add exactly one extra byte, which holds only without
    // soft breaks.
    int High = Document->blockCount() - 1;
    while (Low < High) {
        const int Middle = (Low + High + 1) / 2;
        if (Document->findBlockByNumber(Middle).position() + Middle <= Offset)
            Low = Middle;
        else
            High = Middle - 1;
    }
    const QTextBlock Block = Document->findBlockByNumber(Low);
    return Block.position() + std::min(Offset - (Block.position() + Low), Block.length() - 1);
}

bool MemoDocument::IsSoftBreakBefore(int Position) const {
    if (!FSoftBreaks)
        return false;
    const QTextBlock Block = FEdit.document()->findBlock(Position);
    // The first block has no break before it, so a mark there is disregarded, just as the byte
    // counts skip that block.
    return Block.position() == Position && Block.blockNumber() > 0 && IsSoft(Block);
}
