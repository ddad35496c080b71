#pragma once

#include "convert/Cp1251Characters.h"
#include "convert/X86Vectors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

// UTF-8 to code page 1251 bytes and back: the character steps that every UTF-8 conversion
// shares, and the inner loops of a conversion applied to much text, plain and vector.
namespace convert {

// Whether the eight bytes from `at` are all ASCII, read into `eight`.
inline bool EightAscii(std::string_view bytes, std::size_t at, std::uint64_t& eight) {
    if (at + 8 > bytes.size()) {
        return false;
    }
    std::memcpy(&eight, bytes.data() + at, 8);
    return (eight & 0x8080808080808080u) == 0;
}

inline bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The character of a complete, well-formed UTF-8 sequence of two or three bytes starting at
// `at`, with its length; none (length 0) otherwise. Longer sequences lie beyond 1251 anyway.
struct Decoded {
    char32_t character;
    std::size_t length;
};

inline Decoded DecodeShortSequence(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
    const unsigned char lead = byte(0);
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() && IsContinuation(byte(1))) {
        return {static_cast<char32_t>((lead & 0x1F) << 6 | (byte(1) & 0x3F)), 2};
    }
    if (lead >= 0xE0 && lead <= 0xEF && at + 2 < text.size() && IsContinuation(byte(1)) &&
        IsContinuation(byte(2))) {
        const char32_t character = (lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F);
        const bool overlong = character < 0x800;
        const bool surrogate = character >= 0xD800 && character <= 0xDFFF;
        if (!overlong && !surrogate) {
            return {character, 3};
        }
    }
    return {0, 0};
}

// The character at `at`: its 1251 byte (NoByte when 1251 lacks it or the bytes are not UTF-8)
// and how many bytes it takes. Bytes that are not UTF-8 are taken one at a time: a continuation
// byte never starts a character, so a longer sequence 1251 lacks passes through whole.
struct Step {
    int byte;
    std::size_t length;
};

[[gnu::always_inline]] inline Step NextCharacter(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
        return {lead, 1};
    }
    // Cyrillic letters take two bytes: the common case first.
    if (lead >= 0xC2 && lead <= 0xDF && at + 1 < text.size() &&
        IsContinuation(static_cast<unsigned char>(text[at + 1]))) {
        const char32_t character = (lead & 0x1F) << 6 | (text[at + 1] & 0x3F);
        return {Cp1251Bytes.ByteOf(character), 2};
    }
    const Decoded decoded = DecodeShortSequence(text, at);
    return decoded.length != 0 ? Step{Cp1251Bytes.ByteOf(decoded.character), decoded.length}
                               : Step{NoByte, 1};
}

// How many bytes at the start of `text` are characters 1251 lacks or bytes that are not UTF-8:
// what passes through unchanged.
inline std::size_t LackedLength(std::string_view text) {
    std::size_t length = 0;
    while (length < text.size()) {
        const Step step = NextCharacter(text, length);
        if (step.byte != NoByte) {
            break;
        }
        length += step.length;
    }
    return length;
}

namespace utf8_cp1251 {

// Bytes of the text that pass through as they came, and where they go among the 1251 bytes.
struct Passage {
    std::size_t at;
    std::string_view bytes;
};

// What a decoder read from the text, wrote as 1251 bytes, and noted as passages.
struct Decoding {
    std::size_t read;
    std::size_t written;
    std::size_t passages;
};

// Writes the 1251 byte of each character from the start of `text` to `bytes`, and notes each run
// of characters 1251 lacks and bytes that are not UTF-8 in `passages`; stops at the end of
// `text`, when `room` bytes are written, or when `passageRoom` passages are noted. Never writes
// beyond `room`.
using Decoder = Decoding (*)(std::string_view text, char* bytes, std::size_t room,
                             Passage* passages, std::size_t passageRoom);

// Writes the UTF-8 of every byte of `bytes` from `utf8` on and returns its end. The vector loops
// load and store whole vectors: EncoderSlack bytes after `bytes` must be readable, and `utf8`
// needs room for three bytes per byte and EncoderSlack more.
using Encoder = char* (*)(std::string_view bytes, char* utf8);
inline constexpr std::size_t EncoderSlack = 64;

Decoding DecodePlain(std::string_view text, char* bytes, std::size_t room, Passage* passages,
                     std::size_t passageRoom);
char* EncodePlain(std::string_view bytes, char* utf8);

#ifdef TESVAR_X86_VECTOR_KERNELS
Decoding DecodeAvx2(std::string_view text, char* bytes, std::size_t room, Passage* passages,
                    std::size_t passageRoom);
char* EncodeAvx2(std::string_view bytes, char* utf8);
Decoding DecodeAvx512(std::string_view text, char* bytes, std::size_t room, Passage* passages,
                      std::size_t passageRoom);
char* EncodeAvx512(std::string_view bytes, char* utf8);
#endif

} // namespace utf8_cp1251

} // namespace convert
