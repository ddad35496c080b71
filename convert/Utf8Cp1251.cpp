#include "convert/Utf8Cp1251.h"

#include "convert/ByteLookup.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace convert {
namespace utf8_cp1251 {
namespace {

// What a block of bytes gave: a block reads Width bytes at most, peeks at one more, and reads
// nothing when its first character is one it cannot do alone. A two-byte character across its
// end is written with the block, and the next block starts with its second byte. A block needs
// room for Room bytes; given less than Width, it may stop early for want of room.
struct BlockDecoding {
    std::size_t read;
    std::size_t written;
    bool straddles;
};

template <typename Block>
[[gnu::always_inline]] inline Decoding DecodeBlocks(std::string_view text, char* bytes,
                                                    std::size_t room, Passage* passages,
                                                    std::size_t passageRoom) {
    std::size_t read = 0;
    std::size_t written = 0;
    std::size_t noted = 0;
    bool straddled = false;
    const Block block;
    while (read < text.size() && written < room && noted < passageRoom) {
        // Whole blocks while they fit. A block read whole advances by a constant: the processor,
        // predicting the branch, starts on the next block without waiting for this one's count.
        while (read + Block::Width < text.size() && written + Block::Room <= room) {
            const BlockDecoding decoded =
                block.Run(text.data() + read, bytes + written, room - written, straddled);
            written += decoded.written;
            straddled = decoded.straddles;
            if (decoded.read != Block::Width) {
                // The block stopped before a character it cannot do, which the steps below take.
                read += decoded.read;
                break;
            }
            read += Block::Width;
        }
        if (read == text.size() || written == room) {
            break;
        }
        if (straddled) {
            ++read;
            straddled = false;
            continue;
        }
        const Step step = NextCharacter(text, read);
        if (step.byte != NoByte) {
            bytes[written++] = static_cast<char>(step.byte);
            read += step.length;
            continue;
        }
        const std::size_t lacked = LackedLength(text.substr(read));
        passages[noted++] = {written, text.substr(read, lacked)};
        read += lacked;
    }
    return {read + (straddled ? 1 : 0), written, noted};
}

// Eight ASCII bytes at once.
struct PlainBlock {
    static constexpr std::size_t Width = 8;
    static constexpr std::size_t Room = 8;

    BlockDecoding Run(const char* text, char* bytes, std::size_t, bool) const {
        std::uint64_t eight;
        if (!EightAscii(std::string_view(text, 8), 0, eight)) {
            return {0, 0, false};
        }
        std::memcpy(bytes, &eight, 8);
        return {8, 8, false};
    }
};

} // namespace

Decoding DecodePlain(std::string_view text, char* bytes, std::size_t room, Passage* passages,
                     std::size_t passageRoom) {
    return DecodeBlocks<PlainBlock>(text, bytes, room, passages, passageRoom);
}

char* EncodePlain(std::string_view bytes, char* utf8) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::uint64_t eight;
        if (EightAscii(bytes, i, eight)) {
            std::memcpy(utf8, &eight, 8);
            utf8 += 8;
            i += 8;
            continue;
        }
        const Utf8Character& character = Cp1251Utf8[static_cast<unsigned char>(bytes[i++])];
        std::memcpy(utf8, character.text.data(), character.text.size());
        utf8 += character.length;
    }
    return utf8;
}

#ifdef TESVAR_X86_VECTOR_KERNELS

namespace {

// The vector loops compute the bytes of the Russian letters, and look up only the few other
// two-byte characters of block U+0400: 1251 keeps А…я in order from 0xC0 on.
constexpr bool LettersInOrder() {
    for (unsigned k = 0; k < 64; ++k) {
        if (codepage_tables::Cp1251[0xC0 + k] != 0x410 + k) {
            return false;
        }
    }
    return codepage_tables::Cp1251[0xA8] == 0x401 && codepage_tables::Cp1251[0xB8] == 0x451;
}
static_assert(LettersInOrder());

// The 1251 bytes of U+0400 + 16 row + k, zero where 1251 lacks the character.
constexpr std::array<char, 16> RowOfBlock0400(unsigned row) {
    std::array<char, 16> bytes{};
    for (unsigned k = 0; k < 16; ++k) {
        const int byte = Cp1251Bytes.ByteOf(0x400 + 16 * row + k);
        bytes[k] = static_cast<char>(byte == NoByte ? 0 : byte);
    }
    return bytes;
}
constexpr std::array<char, 16> Row0400 = RowOfBlock0400(0);
constexpr std::array<char, 16> Row0450 = RowOfBlock0400(5);

// For each set of positions among eight bytes from `first` on, their indexes in order: the
// shuffle that packs the bytes kept. The rest are 0x80, which the shuffle turns to zero.
constexpr std::array<std::uint64_t, 256> MakePackIndexes(unsigned first) {
    std::array<std::uint64_t, 256> indexes{};
    for (unsigned kept = 0; kept < 256; ++kept) {
        std::uint64_t order = 0x8080808080808080u;
        unsigned count = 0;
        for (unsigned j = 0; j < 8; ++j) {
            if (kept >> j & 1) {
                order = (order & ~(0xFFull << 8 * count)) | std::uint64_t{first + j} << 8 * count;
                ++count;
            }
        }
        indexes[kept] = order;
    }
    return indexes;
}
// The low and the high eight bytes of sixteen.
constexpr std::array<std::uint64_t, 256> PackLowIndexes = MakePackIndexes(0);
constexpr std::array<std::uint64_t, 256> PackHighIndexes = MakePackIndexes(8);

// For each set of two-byte characters among eight, the shuffle that spreads their first bytes
// (indexes 0…7) and second bytes (8…15) into UTF-8 order.
constexpr std::array<std::array<char, 16>, 256> MakeSpreadIndexes() {
    std::array<std::array<char, 16>, 256> indexes{};
    for (unsigned twoBytes = 0; twoBytes < 256; ++twoBytes) {
        std::array<char, 16>& order = indexes[twoBytes];
        order.fill(static_cast<char>(0x80));
        unsigned at = 0;
        for (unsigned j = 0; j < 8; ++j) {
            order[at++] = static_cast<char>(j);
            if (twoBytes >> j & 1) {
                order[at++] = static_cast<char>(8 + j);
            }
        }
    }
    return indexes;
}
constexpr std::array<std::array<char, 16>, 256> SpreadIndexes = MakeSpreadIndexes();

TESVAR_TARGET_AVX2 inline __m256i Set(int byte) {
    return _mm256_set1_epi8(static_cast<char>(byte));
}

// A constant made before a loop and hidden from the compiler: one it can see, it builds again
// from an immediate inside the loop (three instructions each time); this one it keeps in a
// register or reads from the stack.
TESVAR_TARGET_AVX2 inline __m256i Kept(__m256i value) {
    asm("" : "+x"(value));
    return value;
}

TESVAR_TARGET_AVX2 inline std::uint32_t Positions(__m256i bytes) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(bytes));
}

// Writes the bytes at the positions kept one after another and returns their count; writes 32
// bytes at most.
TESVAR_TARGET_AVX2 inline std::size_t Pack(__m256i bytes, std::uint32_t kept, char* out) {
    const __m128i halves[2] = {_mm256_castsi256_si128(bytes), _mm256_extracti128_si256(bytes, 1)};
    std::size_t written = 0;
    for (unsigned half = 0; half < 2; ++half) {
        const unsigned low = kept >> 16 * half & 0xFF;
        const unsigned high = kept >> (16 * half + 8) & 0xFF;
        // Loaded straight into the register's halves and stored from them: no moves between
        // the integer and the vector registers.
        const __m128i order = _mm_castpd_si128(
            _mm_loadh_pd(_mm_castsi128_pd(_mm_loadl_epi64(
                             reinterpret_cast<const __m128i*>(&PackLowIndexes[low]))),
                         reinterpret_cast<const double*>(&PackHighIndexes[high])));
        const __m128i packed = _mm_shuffle_epi8(halves[half], order);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + written), packed);
        written += static_cast<std::size_t>(std::popcount(low));
        // movhps: an unaligned store of the upper half (a double* store would claim alignment).
        _mm_storeh_pi(reinterpret_cast<__m64*>(out + written), _mm_castsi128_ps(packed));
        written += static_cast<std::size_t>(std::popcount(high));
    }
    return written;
}

// ASCII and the characters of block U+0400 that 1251 holds (two bytes, lead 0xD0 or 0xD1), up to
// the first other byte, 32 bytes at a time. Each lead is read beside the byte after it, so a full
// block always reads 32 bytes and the next one starts at once, whatever the text.
class Avx2Block {
  public:
    static constexpr std::size_t Width = 128;
    static constexpr std::size_t Room = 32;

    TESVAR_TARGET_AVX2 Avx2Block()
        : row0400(Kept(_mm256_broadcastsi128_si256(
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row0400.data()))))),
          row0450(Kept(_mm256_broadcastsi128_si256(
              _mm_loadu_si128(reinterpret_cast<const __m128i*>(Row0450.data()))))),
          x10(Kept(Set(0x10))), x3F(Kept(Set(0x3F))), x40(Kept(Set(0x40))), x50(Kept(Set(0x50))),
          x70(Kept(Set(0x70))), xC0(Kept(Set(0xC0))), xD0(Kept(Set(0xD0))), xFE(Kept(Set(0xFE))) {}

    // 128 bytes copied when all are ASCII, else taken 32 at a time. Tested for each 32, the
    // branch went either way on mixed Russian and Latin text and cost more than it saved; such
    // text almost never has 128 ASCII bytes in a row, so this test is predicted well there.
    TESVAR_TARGET_AVX2 BlockDecoding Run(const char* text, char* bytes, std::size_t room,
                                         bool straddled) const {
        __m256i in[4];
        for (unsigned k = 0; k < 4; ++k) {
            in[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 32 * k));
        }
        if (room >= Width && Positions(_mm256_or_si256(_mm256_or_si256(in[0], in[1]),
                                                       _mm256_or_si256(in[2], in[3]))) == 0) {
            for (unsigned k = 0; k < 4; ++k) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + 32 * k), in[k]);
            }
            return {Width, Width, false};
        }
        std::size_t written = 0;
#pragma GCC unroll 4
        for (unsigned k = 0; k < 4; ++k) {
            if (written + Room > room) {
                return {32 * k, written, straddled};
            }
            const BlockDecoding part = Run32(in[k], text + 32 * k, bytes + written, straddled);
            written += part.written;
            straddled = part.straddles;
            if (part.read != 32) {
                return {32 * k + part.read, written, false};
            }
        }
        return {Width, written, straddled};
    }

  private:
    // The 1251 byte of U+0400 + index (index < 128), zero where 1251 lacks the character: А…я
    // by arithmetic, the rest of U+0400…U+045F by a shuffle, nothing from U+0460 on.
    TESVAR_TARGET_AVX2 __m256i CyrillicBytes(__m256i index) const {
        // Indexes from 16 on saturate to 0x80 and more, which the shuffle turns to zero.
        const __m256i first = _mm256_shuffle_epi8(row0400, _mm256_adds_epu8(index, x70));
        const __m256i fromRow0450 = _mm256_sub_epi8(index, x50);
        const __m256i last = _mm256_shuffle_epi8(row0450, _mm256_adds_epu8(fromRow0450, x70));
        const __m256i fromLetterA = _mm256_sub_epi8(index, x10);
        const __m256i isLetter = _mm256_cmpeq_epi8(_mm256_min_epu8(fromLetterA, x3F), fromLetterA);
        const __m256i letters = _mm256_and_si256(isLetter, _mm256_add_epi8(fromLetterA, xC0));
        return _mm256_or_si256(_mm256_or_si256(first, last), letters);
    }

    [[gnu::always_inline]] TESVAR_TARGET_AVX2 inline BlockDecoding
    Run32(__m256i in, const char* text, char* bytes, bool straddled) const {
        const std::uint32_t ascii = ~Positions(in);
        const __m256i next = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(text + 1));
        const __m256i leads = _mm256_cmpeq_epi8(_mm256_and_si256(in, xFE), xD0);
        const __m256i beforeContinuation = _mm256_cmpgt_epi8(xC0, next);
        const __m256i index = _mm256_or_si256(_mm256_and_si256(next, x3F),
                                              _mm256_and_si256(_mm256_slli_epi16(in, 6), x40));
        const __m256i cyrillic = CyrillicBytes(index);
        const __m256i lacked = _mm256_cmpeq_epi8(cyrillic, _mm256_setzero_si256());
        // The characters taken: their leads, and the second bytes after them.
        const std::uint32_t starts =
            Positions(_mm256_andnot_si256(lacked, _mm256_and_si256(leads, beforeContinuation)));
        const std::uint32_t taken = ascii | starts | starts << 1 | (straddled ? 1u : 0u);
        const __m256i characters = _mm256_blendv_epi8(in, cyrillic, leads);
        if (taken == ~0u) {
            return {32, Pack(characters, ascii | starts, bytes), starts >> 31 != 0};
        }
        const auto read = static_cast<std::size_t>(std::countr_one(taken));
        return {read, Pack(characters, (ascii | starts) & ((1u << read) - 1), bytes), false};
    }

    __m256i row0400, row0450, x10, x3F, x40, x50, x70, xC0, xD0, xFE;
};

} // namespace

TESVAR_TARGET_AVX2 Decoding DecodeAvx2(std::string_view text, char* bytes, std::size_t room,
                                       Passage* passages, std::size_t passageRoom) {
    return DecodeBlocks<Avx2Block>(text, bytes, room, passages, passageRoom);
}

namespace {

// Byte k of the UTF-8 of 1251's bytes 0x80…0xBF (its own mix of two- and three-byte characters),
// zero where the character is shorter.
constexpr std::array<std::array<char, 64>, 3> MakeUtf8OfHighBytes() {
    std::array<std::array<char, 64>, 3> rows{};
    for (unsigned j = 0; j < 64; ++j) {
        const Utf8Character& character = Cp1251Utf8[0x80 + j];
        for (unsigned k = 0; k < character.length; ++k) {
            rows[k][j] = character.text[k];
        }
    }
    return rows;
}
constexpr std::array<std::array<char, 64>, 3> Utf8OfHighBytes = MakeUtf8OfHighBytes();

// For four characters of one, two or three bytes, each held in four bytes, the shuffle that packs
// their bytes together and how many that makes. The index has a bit for each character beyond
// ASCII (bits 0…3) and one for each of three bytes (bits 4…7).
struct PackOfFour {
    alignas(32) std::array<char, 16> order;
    std::uint8_t length;
};

constexpr std::array<PackOfFour, 256> MakePacksOfFour() {
    std::array<PackOfFour, 256> packs{};
    for (unsigned index = 0; index < 256; ++index) {
        PackOfFour& pack = packs[index];
        pack.order.fill(static_cast<char>(0x80));
        unsigned at = 0;
        for (unsigned j = 0; j < 4; ++j) {
            const unsigned length = 1 + (index >> j & 1) + (index >> (4 + j) & 1);
            for (unsigned k = 0; k < length; ++k) {
                pack.order[at++] = static_cast<char>(4 * j + k);
            }
        }
        pack.length = static_cast<std::uint8_t>(at);
    }
    return packs;
}
constexpr std::array<PackOfFour, 256> PacksOfFour = MakePacksOfFour();

// The AVX2 encoder, its constants made once for a whole text.
class Avx2Encoder {
  public:
    TESVAR_TARGET_AVX2 Avx2Encoder()
        : x10(Kept(Set(0x10))), x3F(Kept(Set(0x3F))), x70(Kept(Set(0x70))), x80(Kept(Set(0x80))),
          x81(Kept(Set(0x81))), x91(Kept(Set(0x91))), xA8(Kept(Set(0xA8))), xB8(Kept(Set(0xB8))),
          xC0(Kept(Set(0xC0))), xD0(Kept(Set(0xD0))), xEF(Kept(Set(0xEF))), xFF(Kept(Set(0xFF))),
          ones(Kept(Set(1))),
          wordOnes(Kept(_mm256_set1_epi16(1))), rowStarts{Kept(Set(0x80)), Kept(Set(0x90)),
                                                          Kept(Set(0xA0)), Kept(Set(0xB0))},
          countingUp(
              Kept(_mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                    18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31))),
          placeBits(Kept(_mm256_set1_epi32(0x08040201))) {}

    // The first `size` bytes (up to 32) of `in`, loaded with whatever follows them: ASCII as it
    // is, and the Russian letters computed and spread eight at a time; any other character sends
    // the 32 bytes through EncodeAny32. Inlined, a whole block's constant size drops the checks
    // for the end. (32 ASCII bytes are not copied on their own: see EncodeAvx2.)
    [[gnu::always_inline]] TESVAR_TARGET_AVX2 inline char* Encode32(__m256i in, std::size_t size,
                                                                    char* utf8) const {
        const std::uint32_t real = size == 32 ? ~0u : (1u << size) - 1;
        const std::uint32_t twoBytes = Positions(in) & real;
        const __m256i capitalYo = _mm256_cmpeq_epi8(in, xA8);
        const __m256i smallYo = _mm256_cmpeq_epi8(in, xB8);
        const std::uint32_t others =
            real & Positions(_mm256_andnot_si256(_mm256_or_si256(capitalYo, smallYo),
                                                 _mm256_cmpgt_epi8(xC0, in)));
        if (others != 0) {
            return EncodeAny32(in, size, utf8);
        }
        // 0xD0 for А…п and Ё, 0xD1 for р…я and ё; ASCII as it is.
        const __m256i lead =
            _mm256_sub_epi8(xD0, _mm256_or_si256(_mm256_cmpgt_epi8(in, xEF), smallYo));
        const __m256i first = _mm256_blendv_epi8(lead, in, _mm256_cmpgt_epi8(in, xFF));
        __m256i second = _mm256_or_si256(_mm256_and_si256(_mm256_add_epi8(in, x10), x3F), x80);
        second = _mm256_blendv_epi8(second, x81, capitalYo);
        second = _mm256_blendv_epi8(second, x91, smallYo);
        const __m128i firsts[2] = {_mm256_castsi256_si128(first),
                                   _mm256_extracti128_si256(first, 1)};
        const __m128i seconds[2] = {_mm256_castsi256_si128(second),
                                    _mm256_extracti128_si256(second, 1)};
#pragma GCC unroll 4
        for (std::size_t eight = 0; eight < 4; ++eight) {
            if (8 * eight >= size) {
                break;
            }
            const std::size_t half = eight / 2;
            const __m128i pair = eight % 2 == 0 ? _mm_unpacklo_epi64(firsts[half], seconds[half])
                                                : _mm_unpackhi_epi64(firsts[half], seconds[half]);
            // Bytes past the end count as ASCII, and only the slack receives them.
            const unsigned spread = twoBytes >> 8 * eight & 0xFF;
            const __m128i order =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(SpreadIndexes[spread].data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(utf8), _mm_shuffle_epi8(pair, order));
            utf8 += std::min<std::size_t>(8, size - 8 * eight) + std::popcount(spread);
        }
        return utf8;
    }

  private:
    // Byte k of the UTF-8 of each of 1251's bytes 0x80…0xBF in `in`, zero for the others: a
    // shuffle of each row of 16 with indexes that saturate to zero outside it.
    TESVAR_TARGET_AVX2 static __m256i HighBytesUtf8(const __m256i rowIndexes[4], unsigned k) {
        __m256i bytes = _mm256_setzero_si256();
        for (unsigned row = 0; row < 4; ++row) {
            const __m256i table = _mm256_broadcastsi128_si256(_mm_loadu_si128(
                reinterpret_cast<const __m128i*>(Utf8OfHighBytes[k].data() + 16 * row)));
            bytes = _mm256_or_si256(bytes, _mm256_shuffle_epi8(table, rowIndexes[row]));
        }
        return bytes;
    }

    // Every kind of byte: each character's UTF-8 built in four bytes of its own (the Russian
    // letters computed, the rest of 0x80…0xBF looked up), and each four characters packed by a
    // shuffle.
    [[gnu::always_inline]] TESVAR_TARGET_AVX2 inline char* EncodeAny32(__m256i in, std::size_t size,
                                                                       char* utf8) const {
        __m256i rowIndexes[4];
        for (unsigned row = 0; row < 4; ++row) {
            rowIndexes[row] = _mm256_adds_epu8(_mm256_sub_epi8(in, rowStarts[row]), x70);
        }
        const __m256i isLetter = _mm256_cmpeq_epi8(_mm256_max_epu8(in, xC0), in);
        // 0xD0 for А…п, 0xD1 for р…я.
        const __m256i lead = _mm256_sub_epi8(xD0, _mm256_cmpgt_epi8(in, xEF));
        const __m256i second =
            _mm256_or_si256(_mm256_and_si256(_mm256_add_epi8(in, x10), x3F), x80);
        const __m256i high =
            _mm256_or_si256(HighBytesUtf8(rowIndexes, 0), _mm256_and_si256(isLetter, lead));
        // ASCII as it is: the blend takes `high` where the byte's top bit is set.
        const __m256i first = _mm256_blendv_epi8(in, high, in);
        const __m256i middle =
            _mm256_or_si256(HighBytesUtf8(rowIndexes, 1), _mm256_and_si256(isLetter, second));
        const __m256i last = HighBytesUtf8(rowIndexes, 2);
        // Each four characters' index into PacksOfFour, summed in the vector from a bit at each
        // character's place: cheaper than shifting and masking eight indexes out of two masks.
        // Bytes past the end count as ASCII, and only the slack receives them.
        const __m256i isReal =
            _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(size)), countingUp);
        const __m256i zero = _mm256_setzero_si256();
        const __m256i beyondAscii = _mm256_and_si256(isReal, _mm256_cmpgt_epi8(zero, in));
        const __m256i threeBytes = _mm256_and_si256(isReal, _mm256_cmpgt_epi8(zero, last));
        const __m256i bits =
            _mm256_or_si256(_mm256_and_si256(beyondAscii, placeBits),
                            _mm256_and_si256(threeBytes, _mm256_slli_epi16(placeBits, 4)));
        alignas(32) std::uint32_t indexes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(indexes),
                           _mm256_madd_epi16(_mm256_maddubs_epi16(bits, ones), wordOnes));
        const __m256i firstTwo[2] = {_mm256_unpacklo_epi8(first, middle),
                                     _mm256_unpackhi_epi8(first, middle)};
        const __m256i lastOnes[2] = {_mm256_unpacklo_epi8(last, zero),
                                     _mm256_unpackhi_epi8(last, zero)};
        // Each lane unpacks on its own: fours[f] holds characters 4 f … 4 f + 3 in its low lane
        // and 16 + 4 f … 16 + 4 f + 3 in its high one.
        const __m256i fours[4] = {_mm256_unpacklo_epi16(firstTwo[0], lastOnes[0]),
                                  _mm256_unpackhi_epi16(firstTwo[0], lastOnes[0]),
                                  _mm256_unpacklo_epi16(firstTwo[1], lastOnes[1]),
                                  _mm256_unpackhi_epi16(firstTwo[1], lastOnes[1])};
        const __m128i lanes[8] = {
            _mm256_castsi256_si128(fours[0]),      _mm256_castsi256_si128(fours[1]),
            _mm256_castsi256_si128(fours[2]),      _mm256_castsi256_si128(fours[3]),
            _mm256_extracti128_si256(fours[0], 1), _mm256_extracti128_si256(fours[1], 1),
            _mm256_extracti128_si256(fours[2], 1), _mm256_extracti128_si256(fours[3], 1)};
#pragma GCC unroll 8
        for (std::size_t four = 0; four < 8; ++four) {
            if (4 * four >= size) {
                break;
            }
            const PackOfFour& pack = PacksOfFour[indexes[four]];
            const __m128i order =
                _mm_load_si128(reinterpret_cast<const __m128i*>(pack.order.data()));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(utf8),
                             _mm_shuffle_epi8(lanes[four], order));
            utf8 += pack.length - (4 * four + 4 > size ? 4 * four + 4 - size : 0);
        }
        return utf8;
    }

    __m256i x10, x3F, x70, x80, x81, x91, xA8, xB8, xC0, xD0, xEF, xFF, ones, wordOnes;
    __m256i rowStarts[4];
    __m256i countingUp;
    // 1, 2, 4, 8 in each four bytes: a character's bit in the index of its four.
    __m256i placeBits;
};

} // namespace

TESVAR_TARGET_AVX2 char* EncodeAvx2(std::string_view bytes, char* utf8) {
    const Avx2Encoder encoder;
    std::size_t i = 0;
    // 128 ASCII bytes are copied as they are, as in the decoder: a test for each 32 would go
    // either way on mixed text.
    for (; i + 128 <= bytes.size(); i += 128) {
        __m256i in[4];
        for (unsigned k = 0; k < 4; ++k) {
            in[k] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data() + i + 32 * k));
        }
        if (Positions(_mm256_or_si256(_mm256_or_si256(in[0], in[1]),
                                      _mm256_or_si256(in[2], in[3]))) == 0) {
            for (unsigned k = 0; k < 4; ++k) {
                _mm256_storeu_si256(reinterpret_cast<__m256i*>(utf8 + 32 * k), in[k]);
            }
            utf8 += 128;
            continue;
        }
#pragma GCC unroll 4
        for (unsigned k = 0; k < 4; ++k) {
            utf8 = encoder.Encode32(in[k], 32, utf8);
        }
    }
    for (; i + 32 <= bytes.size(); i += 32) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data() + i));
        utf8 = encoder.Encode32(in, 32, utf8);
    }
    if (i < bytes.size()) {
        const __m256i in = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes.data() + i));
        utf8 = encoder.Encode32(in, bytes.size() - i, utf8);
    }
    return utf8;
}

namespace {

// The 1251 bytes of U+0400 … U+047F, zero where 1251 lacks the character: one two-register
// permute looks up a character of block U+0400 from the low bits of its two bytes.
constexpr std::array<char, 128> Block0400Bytes() {
    std::array<char, 128> bytes{};
    for (unsigned k = 0; k < 128; ++k) {
        const int byte = Cp1251Bytes.ByteOf(0x400 + k);
        bytes[k] = static_cast<char>(byte == NoByte ? 0 : byte);
    }
    return bytes;
}
constexpr std::array<char, 128> Block0400 = Block0400Bytes();

TESVAR_TARGET_AVX512VBMI2 inline __m512i Set512(int byte) {
    return _mm512_set1_epi8(static_cast<char>(byte));
}

// Avx2Block's work on 64 bytes, the characters packed by the byte compress.
struct Avx512Block {
    static constexpr std::size_t Width = 64;
    static constexpr std::size_t Room = 64;

    TESVAR_TARGET_AVX512VBMI2 BlockDecoding Run(const char* text, char* bytes, std::size_t,
                                                bool straddled) const {
        const __m512i in = _mm512_loadu_si512(text);
        const std::uint64_t ascii = ~_mm512_movepi8_mask(in);
        if (ascii == ~std::uint64_t{0}) {
            _mm512_storeu_si512(bytes, in);
            return {64, 64, false};
        }
        const __m512i next = _mm512_loadu_si512(text + 1);
        const std::uint64_t leads =
            _mm512_cmpeq_epi8_mask(_mm512_and_si512(in, Set512(0xFE)), Set512(0xD0));
        const std::uint64_t beforeContinuation = _mm512_cmplt_epi8_mask(next, Set512(-64));
        const __m512i index =
            _mm512_or_si512(_mm512_and_si512(next, Set512(0x3F)),
                            _mm512_and_si512(_mm512_slli_epi16(in, 6), Set512(0x40)));
        const __m512i cyrillic = _mm512_permutex2var_epi8(
            _mm512_loadu_si512(Block0400.data()), index, _mm512_loadu_si512(Block0400.data() + 64));
        const std::uint64_t held = _mm512_test_epi8_mask(cyrillic, cyrillic);
        const std::uint64_t starts = leads & beforeContinuation & held;
        const std::uint64_t taken = ascii | starts | starts << 1 | (straddled ? 1u : 0u);
        const std::size_t read =
            taken == ~std::uint64_t{0} ? 64 : static_cast<std::size_t>(std::countr_one(taken));
        const std::uint64_t kept =
            (ascii | starts) & (read == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << read) - 1);
        const __m512i characters = _mm512_mask_blend_epi8(leads, in, cyrillic);
        // A whole register stored: the block has room for 64 bytes.
        _mm512_storeu_si512(bytes, _mm512_maskz_compress_epi8(kept, characters));
        return {read, static_cast<std::size_t>(std::popcount(kept)),
                read == 64 && starts >> 63 != 0};
    }
};

// Where a two-register permute finds the characters of bytes 32 h … 32 h + 31 in UTF-8 order:
// each byte's first UTF-8 byte (from the first register), then its second (from the second).
constexpr std::array<char, 64> InterleaveIndexes(unsigned half) {
    std::array<char, 64> indexes{};
    for (unsigned j = 0; j < 32; ++j) {
        indexes[2 * j] = static_cast<char>(32 * half + j);
        indexes[2 * j + 1] = static_cast<char>(64 + 32 * half + j);
    }
    return indexes;
}
constexpr std::array<char, 64> LowInterleave = InterleaveIndexes(0);
constexpr std::array<char, 64> HighInterleave = InterleaveIndexes(1);

} // namespace

TESVAR_TARGET_AVX512VBMI2 Decoding DecodeAvx512(std::string_view text, char* bytes,
                                                std::size_t room, Passage* passages,
                                                std::size_t passageRoom) {
    return DecodeBlocks<Avx512Block>(text, bytes, room, passages, passageRoom);
}

namespace {

// Each byte of 64 given three places in 192, for the characters of 64 bytes one to three UTF-8
// bytes long: for each of the three registers of 64 places, which character and which of its
// bytes each place holds. The character's index reads its first byte from the first register of
// a two-register permute, its second from the second (index + 64), and its third, by the low six
// bits, from a third register.
struct ThreePlaces {
    std::array<char, 64> index;
    std::array<char, 64> byteOf;
};

constexpr std::array<ThreePlaces, 3> MakeThreePlaces() {
    std::array<ThreePlaces, 3> places{};
    for (unsigned part = 0; part < 3; ++part) {
        for (unsigned q = 0; q < 64; ++q) {
            const unsigned place = 64 * part + q;
            const unsigned character = place / 3;
            const unsigned byte = place % 3;
            places[part].index[q] = static_cast<char>(character + (byte == 1 ? 64 : 0));
            places[part].byteOf[q] = static_cast<char>(byte);
        }
    }
    return places;
}
constexpr std::array<ThreePlaces, 3> ThreePlacesOf64 = MakeThreePlaces();

// Every kind of byte among the first `size` of `in`: each character's UTF-8 bytes looked up (the
// rest of 0x80…0xBF in three rows of 64) or computed (the Russian letters), given three places
// each, and the places a character fills kept by the byte compress.
[[gnu::always_inline]] __attribute__((
    target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt"))) inline char*
EncodeAny64(__m512i in, std::uint64_t real, char* utf8) {
    const std::uint64_t high = _mm512_movepi8_mask(in);
    const std::uint64_t letters = _mm512_cmpge_epu8_mask(in, Set512(0xC0));
    const std::uint64_t looked = high & ~letters;
    // The look-up takes the low six bits: 0x80…0xBF give their row's place. (The zeroing forms:
    // the others leave their result undefined, which the compiler warns of.)
    const __m512i firsts =
        _mm512_maskz_permutexvar_epi8(looked, in, _mm512_loadu_si512(Utf8OfHighBytes[0].data()));
    const __m512i seconds =
        _mm512_maskz_permutexvar_epi8(looked, in, _mm512_loadu_si512(Utf8OfHighBytes[1].data()));
    const __m512i thirds =
        _mm512_maskz_permutexvar_epi8(looked, in, _mm512_loadu_si512(Utf8OfHighBytes[2].data()));
    // 0xD0 for А…п, 0xD1 for р…я.
    const __m512i lead = _mm512_mask_blend_epi8(_mm512_cmpge_epu8_mask(in, Set512(0xF0)),
                                                Set512(0xD0), Set512(0xD1));
    const __m512i letterSecond = _mm512_or_si512(
        _mm512_and_si512(_mm512_add_epi8(in, Set512(0x10)), Set512(0x3F)), Set512(0x80));
    const __m512i first =
        _mm512_mask_blend_epi8(looked, _mm512_mask_blend_epi8(letters, in, lead), firsts);
    const __m512i second = _mm512_mask_blend_epi8(letters, seconds, letterSecond);
    const std::uint64_t threeBytes = _mm512_test_epi8_mask(thirds, thirds);
    // 1, 2 or 3 bytes for each character, none past the end.
    const __m512i lengths =
        _mm512_maskz_add_epi8(real, Set512(1),
                              _mm512_add_epi8(_mm512_maskz_mov_epi8(high, Set512(1)),
                                              _mm512_maskz_mov_epi8(threeBytes, Set512(1))));
    for (unsigned part = 0; part < 3; ++part) {
        const __m512i index = _mm512_loadu_si512(ThreePlacesOf64[part].index.data());
        const __m512i byteOf = _mm512_loadu_si512(ThreePlacesOf64[part].byteOf.data());
        const std::uint64_t third = _mm512_cmpeq_epi8_mask(byteOf, Set512(2));
        const __m512i placed = _mm512_mask_permutexvar_epi8(
            _mm512_permutex2var_epi8(first, index, second), third, index, thirds);
        const std::uint64_t kept = _mm512_cmpgt_epu8_mask(
            _mm512_maskz_permutexvar_epi8(~std::uint64_t{0}, index, lengths), byteOf);
        _mm512_storeu_si512(utf8, _mm512_maskz_compress_epi8(kept, placed));
        utf8 += std::popcount(kept);
    }
    return utf8;
}

} // namespace

// Encode32's work on 64 bytes: ASCII as it is, the Russian letters computed and spread by the
// byte compress; 64 bytes holding any other character go through EncodeAny64.
__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,popcnt,bmi2"))) char*
EncodeAvx512(std::string_view bytes, char* utf8) {
    const __m512i lowInterleave = _mm512_loadu_si512(LowInterleave.data());
    const __m512i highInterleave = _mm512_loadu_si512(HighInterleave.data());
    for (std::size_t i = 0; i < bytes.size(); i += 64) {
        const std::string_view part = bytes.substr(i, 64);
        const __m512i in = _mm512_loadu_si512(part.data());
        const std::uint64_t real =
            part.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << part.size()) - 1;
        const std::uint64_t twoBytes = _mm512_movepi8_mask(in) & real;
        if (twoBytes == 0) {
            _mm512_storeu_si512(utf8, in);
            utf8 += part.size();
            continue;
        }
        const std::uint64_t capitalYo = _mm512_cmpeq_epi8_mask(in, Set512(0xA8));
        const std::uint64_t smallYo = _mm512_cmpeq_epi8_mask(in, Set512(0xB8));
        const std::uint64_t letters = _mm512_cmpge_epu8_mask(in, Set512(0xC0));
        if ((twoBytes & ~(letters | capitalYo | smallYo)) != 0) {
            utf8 = EncodeAny64(in, real, utf8);
            continue;
        }
        // 0xD0 for А…п and Ё, 0xD1 for р…я and ё; ASCII as it is.
        const std::uint64_t secondRow = _mm512_cmpge_epu8_mask(in, Set512(0xF0)) | smallYo;
        const __m512i lead = _mm512_mask_blend_epi8(secondRow, Set512(0xD0), Set512(0xD1));
        const __m512i first = _mm512_mask_blend_epi8(twoBytes, in, lead);
        __m512i second = _mm512_or_si512(
            _mm512_and_si512(_mm512_add_epi8(in, Set512(0x10)), Set512(0x3F)), Set512(0x80));
        second = _mm512_mask_blend_epi8(capitalYo, second, Set512(0x81));
        second = _mm512_mask_blend_epi8(smallYo, second, Set512(0x91));
        const __m512i interleaves[2] = {lowInterleave, highInterleave};
        for (unsigned half = 0; half < 2; ++half) {
            const std::uint64_t twoHalf = twoBytes >> 32 * half & 0xFFFFFFFFu;
            const std::uint64_t realHalf = real >> 32 * half & 0xFFFFFFFFu;
            const std::uint64_t kept =
                _pdep_u64(realHalf, 0x5555555555555555u) | _pdep_u64(twoHalf, 0xAAAAAAAAAAAAAAAAu);
            const __m512i spread = _mm512_permutex2var_epi8(first, interleaves[half], second);
            _mm512_storeu_si512(utf8, _mm512_maskz_compress_epi8(kept, spread));
            utf8 += std::popcount(kept);
        }
    }
    return utf8;
}

#endif

} // namespace utf8_cp1251
} // namespace convert
