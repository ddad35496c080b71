/*
 * Lists the ways text can be garbled by being decoded in the wrong charset, once or twice, and
 * undoes a given one. Undoing turns the characters back into the bytes they were read from, then
 * decodes those bytes in the charset they were really in. A false result means the chain cannot
 * explain the text or would change nothing, and the output strings then hold nothing usable.
 */
#include "convert/GarbleChains.h"

#include <array>
#include <vector>

namespace convert {
namespace {

// In order of preference: the encodings text is most often in, read as what it most often is.
constexpr std::array<Charset, 8> Encodings{
    Charset::Utf8,  Charset::Cp1251,    Charset::Koi8R,       Charset::Cp866,
    Charset::Koi8U, Charset::Iso8859_5, Charset::MacCyrillic, Charset::Cp1252};
// Utf8 is absent because the undoing needs a single-byte table for the charset the text was read
// as.
constexpr std::array<Charset, 7> Readings{Charset::Cp1251,     Charset::Cp1252, Charset::Koi8R,
                                          Charset::Cp866,      Charset::Koi8U,  Charset::Iso8859_5,
                                          Charset::MacCyrillic};

bool IsCommon(WrongDecoding decoding) {
    const auto among = [](Charset charset, std::initializer_list<Charset> set) {
        for (const Charset member : set) {
            if (member == charset) {
                return true;
            }
        }
        return false;
    };
    return among(decoding.encoded,
                 {Charset::Utf8, Charset::Cp1251, Charset::Koi8R, Charset::Cp866}) &&
           among(decoding.readAs,
                 {Charset::Cp1251, Charset::Cp1252, Charset::Koi8R, Charset::Cp866});
}

// 8 encodings times 7 readings, less the 7 equal pairs, make 49 single chains. They come before
// the double ones, so a search from the front meets the simpler explanation first.
std::vector<GarbleChain> MakeChains() {
    std::vector<WrongDecoding> singles;
    for (const Charset encoded : Encodings) {
        for (const Charset readAs : Readings) {
            if (encoded != readAs) {
                singles.push_back({encoded, readAs});
            }
        }
    }
    std::vector<GarbleChain> chains;
    for (const WrongDecoding& single : singles) {
        chains.push_back({single, single, false});
    }
    for (const WrongDecoding& first : singles) {
        for (const WrongDecoding& second : singles) {
            // Limiting both steps to common decodings keeps the list short: 13 qualify, giving 169
            // double chains instead of 2401.
            if (IsCommon(first) && IsCommon(second)) {
                chains.push_back({first, second, true});
            }
        }
    }
    return chains;
}

} // namespace

std::span<const GarbleChain> GarbleChains() {
    // Built on the first call and kept for the rest of the run, so the returned span stays valid.
    static const std::vector<GarbleChain> chains = MakeChains();
    return chains;
}

// For UTF-8 read as 1251, "Рџ" gives bytes D0 9F, which decode to "П". `text` must not view into
// `original`, which is cleared while `text` is still needed for the final comparison.
bool UndoWrongDecoding(WrongDecoding decoding, std::string_view text, std::string& original) {
    const SingleByteCharset& readAs = SingleByte(decoding.readAs);
    // Kept between calls: the repair undoes decodings word by word.
    thread_local std::string bytes;
    // The previous call's bytes are still here and would otherwise precede this text's.
    bytes.clear();
    bool changes = false;
    for (std::size_t at = 0; at < text.size();) {
        const Utf8Step step = DecodeUtf8(text, at);
        if (step.length == 0) {
            return false;
        }
        at += step.length;
        int byte = step.character < 0x80 ? static_cast<int>(step.character)
                                         : readAs.bytes->ByteOf(step.character);
        // Read as Latin-1 proper, the bytes 1252 gives letters to are control characters.
        if (decoding.readAs == Charset::Cp1252 && step.character >= 0x80 && step.character < 0xA0) {
            byte = static_cast<int>(step.character);
        }
        if (byte == NoByte) {
            return false;
        }
        changes |= byte >= 0x80;
        bytes += static_cast<char>(byte);
    }
    // Text that gave only ASCII bytes, or no bytes, has nothing to undo.
    if (!changes) {
        return false;
    }
    original.clear();
    if (decoding.encoded == Charset::Utf8) {
        // The bytes must be well-formed UTF-8 to the end; one bad sequence rules this decoding
        // out.
        for (std::size_t at = 0; at < bytes.size();) {
            const Utf8Step step = DecodeUtf8(bytes, at);
            if (step.length == 0) {
                return false;
            }
            at += step.length;
        }
        original = bytes;
        return true;
    }
    const SingleByteCharset& encoded = SingleByte(decoding.encoded);
    for (const char byte : bytes) {
        const Utf8Character& character = (*encoded.utf8)[static_cast<unsigned char>(byte)];
        original.append(character.text.data(), character.length);
    }
    return original != text;
}

// `between` is scratch space for double chains and must be a different string from `original`.
bool UndoChain(const GarbleChain& chain, std::string_view text, std::string& original,
               std::string& between) {
    if (!chain.twice) {
        return UndoWrongDecoding(chain.first, text, original);
    }
    // The later mistake is undone first, since its output is the text at hand.
    return UndoWrongDecoding(chain.second, text, between) &&
           UndoWrongDecoding(chain.first, between, original);
}

// Names the steps in the order they happened, the reverse of the order UndoChain takes.
std::string DescribeChain(const GarbleChain& chain) {
    const auto describe = [](WrongDecoding decoding) {
        return std::string(CharsetName(decoding.encoded)) + " \u2192 read as " +
               std::string(CharsetName(decoding.readAs));
    };
    return chain.twice ? describe(chain.first) + ", then " + describe(chain.second)
                       : describe(chain.first);
}

} // namespace convert
