#pragma once
// The editor's document as the bytes it shows, CR LF for each line break.
//
// Qt builds its document at a cost per paragraph that grows with the
// document, and lays a paragraph out in time that grows faster than its
// length, far faster when it has no blank to break at (a base64 blob,
// minified data). So the text goes in as blocks of about LongRun characters:
// short lines share a block, joined by line separators (U+2028), and a run
// longer than a block is cut by soft breaks, paragraph breaks that are no byte
// of the text. A line separator and any other paragraph break are CR LF. The
// block after a soft break carries a mark in its block format, which Qt keeps
// through editing and undo; every block this class inserts states its mark,
// since Qt copies the current one. A merge is the exception (see MarksKept).

#include "platform/core/CodePages.h"

#include <QMetaObject>
#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

class QPlainTextEdit;
class QTextBlock;
class QTextCursor;
class QTextDocument;

class MemoDocument {
  public:
    static constexpr std::size_t LongRun = 4096;

    explicit MemoDocument(QPlainTextEdit& Edit) : FEdit(Edit) {}

    // Replaces the whole text (normalised line breaks) and forgets the undo
    // history; the caret goes to the start.
    void Fill(CodePage Page, AnsiString Bytes);
    // The same with bytes the caller keeps: they are copied once the document
    // stands, so that the copy and the growing document of a big text never
    // take each other's place in the heap.
    void Fill(CodePage Page, std::string_view Bytes);
    // Replaces the cursor's selection by the bytes as one undo step; the
    // cursor ends after them.
    void Insert(QTextCursor& Cursor, CodePage Page, std::string_view Bytes);
    // A typed line break.
    static void InsertLineBreak(QTextCursor& Cursor);

    // The characters between two positions of the document, each line break
    // a line separator (U+2028) or paragraph break (U+2029), soft breaks
    // left out.
    QString Characters(int From, int To) const;
    // The bytes between two positions of the document.
    AnsiString Bytes(CodePage Page, int From, int To) const;
    // Read once after each change: a command reads the whole text, and a
    // fill knows it already.
    const AnsiString& AllBytes(CodePage Page) const;
    // The document changed.
    void Changed() { FAllBytes.reset(); }
    std::size_t ByteLength() const;
    int ByteOffset(int Position) const;
    // The position of a byte offset; an offset inside a CR LF pair stays at
    // the end of its line.
    int PositionOf(int Offset) const;
    // The line around a position, with the line break after it.
    std::pair<int, int> LineAround(int Position) const;
    // Whether the paragraph break just before the position is a soft one.
    bool IsSoftBreakBefore(int Position) const;

    // Where a paragraph break is deleted after an empty block, Qt gives the
    // block that stays the mark of the block after the break: a soft break
    // would become a line break, or a line break vanish with a soft break in
    // its place, and a key that deletes would delete nothing of the text. An
    // edit that may delete a break is made while a MarksKept lives: it puts
    // back the mark of the block where the edit began, whose break the edit
    // never touches.
    class MarksKept {
      public:
        MarksKept(MemoDocument& Text, const QTextCursor& Cursor);
        ~MarksKept();
        MarksKept(const MarksKept&) = delete;
        MarksKept& operator=(const MarksKept&) = delete;

      private:
        QTextDocument& FDocument;
        // Start and mark of the blocks an edit from the cursor may begin in.
        std::vector<std::pair<int, bool>> FMarks;
        int FChangedAt;
        QMetaObject::Connection FWatch;
    };

  private:
    void Build(CodePage Page, std::string_view Bytes);
    static bool IsSoft(const QTextBlock& Block);
    // The bytes of the paragraph break before a block.
    static int BreakBytes(const QTextBlock& Next);

    QPlainTextEdit& FEdit;
    mutable std::optional<AnsiString> FAllBytes;
};
