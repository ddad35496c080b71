#include "convert/UnicodeText.h"

#include "convert/Cp1251Characters.h"

namespace convert {
namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The 1251 bytes of the run being gathered, converted and appended in the text's own encoding
// when a character outside 1251 (or the end) closes the run.
class Runs {
  public:
    explicit Runs(ByteConversion conversion) : conversion_(conversion) {}

    void Add(int byte) { run_.push_back(static_cast<char>(byte)); }

    // The converted run, read as 1251, handed to `append` byte by byte.
    template <typename Append> void Close(Append append) {
        if (run_.empty()) {
            return;
        }
        conversion_(run_, converted_);
        for (const char byte : converted_) {
            append(static_cast<unsigned char>(byte));
        }
        run_.clear();
        converted_.clear();
    }

  private:
    ByteConversion conversion_;
    std::string run_;
    std::string converted_;
};

// The character of a complete, well-formed UTF-8 sequence of two or three bytes starting at
// `at`, with its length; none (length 0) otherwise. Longer sequences lie beyond 1251 anyway.
struct Decoded {
    char32_t character;
    std::size_t length;
};

Decoded DecodeShortSequence(std::string_view text, std::size_t at) {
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

} // namespace

std::u16string ConvertUtf16(std::u16string_view text, ByteConversion conversion) {
    std::u16string result;
    result.reserve(text.size());
    Runs runs(conversion);
    const auto append = [&](unsigned char byte) {
        result.push_back(codepage_tables::Cp1251[byte]);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        const int byte = Cp1251Bytes.ByteOf(unit);
        if (byte != NoByte) {
            runs.Add(byte);
            continue;
        }
        runs.Close(append);
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            result.append(text.substr(i, 2));
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            result.push_back(u'\uFFFD');
        } else {
            result.push_back(unit);
        }
    }
    runs.Close(append);
    return result;
}

void ConvertUtf8(std::string_view text, ByteConversion conversion, std::string& result) {
    result.reserve(result.size() + text.size());
    Runs runs(conversion);
    const auto append = [&](unsigned char byte) {
        const Utf8Character& character = Cp1251Utf8[byte];
        result.append(character.text.data(), character.length);
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            runs.Add(lead);
            ++i;
            continue;
        }
        const Decoded decoded = DecodeShortSequence(text, i);
        const int byte = decoded.length != 0 ? Cp1251Bytes.ByteOf(decoded.character) : NoByte;
        if (byte != NoByte) {
            runs.Add(byte);
            i += decoded.length;
            continue;
        }
        // Whatever 1251 cannot hold goes out byte for byte: a continuation byte never starts a
        // character, so a longer sequence passes through whole.
        runs.Close(append);
        const std::size_t length = decoded.length != 0 ? decoded.length : 1;
        result.append(text.substr(i, length));
        i += length;
    }
    runs.Close(append);
}

std::size_t IncompleteUtf8Tail(std::string_view text) {
    for (std::size_t k = 1; k <= 3 && k <= text.size(); ++k) {
        const auto byte = static_cast<unsigned char>(text[text.size() - k]);
        if (IsContinuation(byte)) {
            continue;
        }
        const std::size_t needed = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        return needed > k ? k : 0;
    }
    return 0;
}

} // namespace convert
