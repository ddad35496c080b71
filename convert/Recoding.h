#pragma once

#include "convert/ByteMap.h"
#include "convert/Charsets.h"

#include <cstddef>
#include <string>
#include <string_view>

// Text in one encoding rewritten in another, character for character. A character the target
// cannot hold, and a byte that is not UTF-8 when reading UTF-8, becomes SubstituteByte, as in
// the DOS and Windows recodings.
namespace convert {

class Recoding {
  public:
    Recoding(Charset from, Charset to);

    // Appends the recoding of `source` to `result`.
    void Convert(std::string_view source, std::string& result) const;

    // How many bytes at the end of a piece to convert with the next one: a UTF-8 character the
    // piece's edge cuts.
    std::size_t KeptBack(std::string_view piece) const;

  private:
    Charset from_;
    Charset to_;
    ByteMap map_{}; // between two single-byte code pages
};

} // namespace convert
