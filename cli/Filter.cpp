/*
 * Pairs a conversion with a rule for how many bytes at a piece's end must wait for the next piece,
 * and drives the pair from one descriptor to another. ConvertStream holds one buffer of fixed size
 * and carries the waiting bytes over at its front.
 */
#include "cli/Filter.h"

#include "platform/core/WriteAll.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// The longest UTF-8 sequence less its last byte.
constexpr std::size_t MaxKeptBack = 3;

ssize_t ReadSome(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t got = ::read(fd, into, size);
        // A signal can interrupt a read before any byte has arrived; that is no failure, so the
        // read is tried again.
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

} // namespace

Filter::Filter(const Conversion& conversion, Encoding encoding) {
    if (encoding == Encoding::Raw) {
        conversion_ = conversion;
        keptBack_ = [](std::string_view) { return std::size_t{0}; };
    } else {
        conversion_ = [utf8 = convert::Utf8Conversion(conversion)](std::string_view text,
                                                                   std::string& result) {
            utf8.Convert(text, result);
        };
        keptBack_ = convert::IncompleteUtf8Tail;
    }
}

void Filter::Convert(std::string_view text, std::string& result) const {
    conversion_(text, result);
}

std::size_t Filter::KeptBack(std::string_view piece) const {
    return keptBack_(piece);
}

StreamFailure ConvertStream(const Filter& filter, int in, int out) {
    // The bytes kept back lie at the front and the next read lands right behind them. A rule may
    // therefore keep back at most MaxKeptBack bytes, or a full read would not fit.
    const auto buffer = std::make_unique<char[]>(MaxKeptBack + PieceSize);
    std::string result;
    std::size_t kept = 0;
    for (;;) {
        const ssize_t got = ReadSome(in, buffer.get() + kept, PieceSize);
        if (got < 0) {
            return StreamFailure::Read;
        }
        const std::string_view piece(buffer.get(), kept + static_cast<std::size_t>(got));
        // At the end of input nothing can complete the tail, so it is converted as it stands in
        // this last round.
        const std::size_t keep = got == 0 ? 0 : filter.KeptBack(piece);
        result.clear();
        filter.Convert(piece.substr(0, piece.size() - keep), result);
        if (!WriteAll(out, result)) {
            return StreamFailure::Write;
        }
        if (got == 0) {
            return StreamFailure::None;
        }
        // The ranges can overlap after a short read: with 4 bytes in the piece and 3 kept, bytes 1
        // to 3 move to 0 to 2.
        std::memmove(buffer.get(), piece.data() + piece.size() - keep, keep);
        kept = keep;
    }
}
