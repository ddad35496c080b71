#pragma once

#include "convert/Charsets.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// How Cyrillic text gets garbled: its bytes in one encoding read as another, once or twice.
namespace convert {

// Text encoded as `encoded`, its bytes read as the single-byte code page `readAs`; cp1252 also
// stands for Latin-1 proper, which reads 0x80-0x9F as control characters.
struct WrongDecoding {
    Charset encoded;
    Charset readAs;
};

// One or two wrong decodings, in the order they happened.
struct GarbleChain {
    WrongDecoding first;
    WrongDecoding second;
    bool twice;
};

// Every single wrong decoding among the eight encodings, then the pairs of the common ones; a
// chain earlier in the list is preferred when two give the same text.
std::span<const GarbleChain> GarbleChains();

// Undoes one wrong decoding of UTF-8 `text` into `original`; false when `text` cannot have come
// from it (a character `readAs` lacks, bytes that are not `encoded`) or it changes nothing.
bool UndoWrongDecoding(WrongDecoding decoding, std::string_view text, std::string& original);

// Undoes a whole chain, the last wrong decoding first; false as UndoWrongDecoding.
// `between` holds the text between two decodings.
bool UndoChain(const GarbleChain& chain, std::string_view text, std::string& original,
               std::string& between);

// "utf-8 → read as cp1251", and for two: "..., then utf-8 → read as cp1252".
std::string DescribeChain(const GarbleChain& chain);

} // namespace convert
