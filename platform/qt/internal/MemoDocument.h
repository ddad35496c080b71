#pragma once
// The editor's document as the bytes it shows, CR LF for each line break.
//
// Qt lays a paragraph out in time that grows faster than its length, and far
// faster when the paragraph has no blank to break at (a base64 blob, minified
// data). So a run of more than LongRun characters between line breaks is held
// in blocks of at most that size joined by soft breaks: paragraph breaks that
// are no byte of the text. The block after a soft break carries a mark in its
// block format, which Qt keeps through editing, merging and undo; every block
// this class inserts states its mark, since Qt copies the current one.

#include "platform/core/CodePages.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <string_view>

class QPlainTextEdit;
class QTextBlock;
class QTextCursor;

class MemoDocument {
  public:
    static constexpr std::size_t LongRun = 4096;

    explicit MemoDocument(QPlainTextEdit& Edit) : FEdit(Edit) {}

    // Replaces the whole text (normalised line breaks) and forgets the undo
    // history; the caret goes to the start.
    void Fill(CodePage Page, AnsiString Bytes);
    // Replaces the cursor's selection by the bytes as one undo step; the
    // cursor ends after them.
    void Insert(QTextCursor& Cursor, CodePage Page, std::string_view Bytes);
    // A typed line break.
    static void InsertLineBreak(QTextCursor& Cursor);

    // The characters between two positions of the document, each line break
    // a paragraph break (U+2029), soft breaks left out.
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
    // Whether the paragraph break just before the position is a soft one.
    bool IsSoftBreakBefore(int Position) const;

  private:
    static bool IsSoft(const QTextBlock& Block);

    QPlainTextEdit& FEdit;
    // Until a text with a long run goes in, every paragraph break is a line
    // break and the quick ways of counting hold.
    bool FSoftBreaks = false;
    mutable std::optional<AnsiString> FAllBytes;
};
