#pragma once

#include "cli/Arguments.h"

#include <cstddef>
#include <string>
#include <string_view>

// A command in an encoding, over a whole text or a text that arrives in pieces.
class Filter {
  public:
    Filter(const Command& command, Encoding encoding)
        : conversion_(command.conversion), utf8_(command.conversion), encoding_(encoding) {}

    // Appends the conversion of `text` to `result`.
    void Convert(std::string_view text, std::string& result) const;

    // How many bytes at the end of a piece to keep back and convert with the next one: in
    // UTF-8, a character the piece's edge cuts.
    std::size_t KeptBack(std::string_view piece) const;

  private:
    convert::ByteConversion conversion_;
    convert::Utf8Conversion utf8_;
    Encoding encoding_;
};

// A stream is read and converted this many bytes at a time, whatever its size.
// Small enough for the caches, large enough that each read and write moves much.
inline constexpr std::size_t PieceSize = 128 * 1024;

// What a stream conversion stopped at.
enum class StreamFailure { None, Read, Write };

// Converts everything read from descriptor `in` into descriptor `out`, in pieces of a fixed
// size. errno tells why it failed.
StreamFailure ConvertStream(const Filter& filter, int in, int out);
