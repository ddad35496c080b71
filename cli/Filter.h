#pragma once

#include "cli/Arguments.h"
#include "convert/UnicodeText.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A command in an encoding, over a whole text or a text that arrives in pieces.
class Filter {
  public:
    using Conversion = convert::ByteConversion;
    using Tail = std::function<std::size_t(std::string_view piece)>;

    // A conversion of 1251 text, in the encoding asked for.
    Filter(const Conversion& conversion, Encoding encoding);
    // A conversion of its own, and how much of a piece's end it needs to see with what follows.
    Filter(Conversion conversion, Tail keptBack)
        : conversion_(std::move(conversion)), keptBack_(std::move(keptBack)) {}

    // Appends the conversion of `text` to `result`.
    void Convert(std::string_view text, std::string& result) const;

    // How many bytes at the end of a piece to keep back and convert with the next one: in
    // UTF-8, a character the piece's edge cuts.
    std::size_t KeptBack(std::string_view piece) const;

  private:
    Conversion conversion_;
    Tail keptBack_;
};

// A stream is read and converted this many bytes at a time, whatever its size.
// Small enough for the caches, large enough that each read and write moves much.
inline constexpr std::size_t PieceSize = 128 * 1024;

// What a stream conversion stopped at.
enum class StreamFailure { None, Read, Write };

// Converts everything read from descriptor `in` into descriptor `out`, in pieces of a fixed
// size. errno tells why it failed.
StreamFailure ConvertStream(const Filter& filter, int in, int out);
