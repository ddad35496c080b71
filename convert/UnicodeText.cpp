#include "convert/UnicodeText.h"

#include "convert/Cp1251Characters.h"

#include <cstdint>
#include <cstring>
#include <iterator>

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

namespace {

// Whether the eight bytes from `at` are all ASCII, read into `eight`.
bool EightAscii(std::string_view bytes, std::size_t at, std::uint64_t& eight) {
    if (at + 8 > bytes.size()) {
        return false;
    }
    std::memcpy(&eight, bytes.data() + at, 8);
    return (eight & 0x8080808080808080u) == 0;
}

// The runs of a UTF-8 text, gathered as 1251 bytes in a buffer of fixed size and written out as
// UTF-8 a buffer at a time; the bytes passed through are appended a span at a time.
class Utf8Runs {
  public:
    Utf8Runs(ByteConversion conversion, std::string& result)
        : conversion_(conversion), result_(result) {}

    void Add(unsigned char byte) {
        if (length_ == Capacity) {
            Close();
        }
        run_[length_++] = static_cast<char>(byte);
    }

    // Eight ASCII bytes at once.
    void AddEight(std::uint64_t eight) {
        if (length_ + 8 > Capacity) {
            Close();
        }
        std::memcpy(run_ + length_, &eight, 8);
        length_ += 8;
    }

    void PassThrough(std::string_view bytes) {
        Close();
        result_.append(bytes);
    }

    void Close() {
        if (length_ == 0) {
            return;
        }
        converted_.clear();
        conversion_(std::string_view(run_, length_), converted_);
        length_ = 0;
        AppendAsUtf8(converted_);
    }

  private:
    static constexpr std::size_t Capacity = 8192;

    // Through a buffer of its own, so that the result grows by whole spans.
    void AppendAsUtf8(std::string_view bytes) {
        utf8_.resize(3 * bytes.size() + 1);
        char* out = utf8_.data();
        std::size_t i = 0;
        while (i < bytes.size()) {
            std::uint64_t eight;
            if (EightAscii(bytes, i, eight)) {
                std::memcpy(out, &eight, 8);
                out += 8;
                i += 8;
                continue;
            }
            const Utf8Character& character = Cp1251Utf8[static_cast<unsigned char>(bytes[i++])];
            std::memcpy(out, character.text.data(), character.text.size());
            out += character.length;
        }
        result_.append(utf8_.data(), static_cast<std::size_t>(out - utf8_.data()));
    }

    ByteConversion conversion_;
    std::string& result_;
    char run_[Capacity];
    std::size_t length_ = 0;
    std::string converted_;
    std::string utf8_;
};

} // namespace

namespace {

// The character at `at`: its 1251 byte (NoByte when 1251 lacks it or the bytes are not UTF-8)
// and how many bytes it takes. Bytes that are not UTF-8 are taken one at a time: a continuation
// byte never starts a character, so a longer sequence 1251 lacks passes through whole.
struct Step {
    int byte;
    std::size_t length;
};

inline Step NextCharacter(std::string_view text, std::size_t at) {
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

} // namespace

void ConvertUtf8(std::string_view text, ByteConversion conversion, std::string& result) {
    result.reserve(result.size() + text.size());
    Utf8Runs runs(conversion, result);
    for (std::size_t i = 0; i < text.size();) {
        std::uint64_t eight;
        if (EightAscii(text, i, eight)) {
            runs.AddEight(eight);
            i += 8;
            continue;
        }
        const Step step = NextCharacter(text, i);
        i += step.length;
        if (step.byte != NoByte) {
            runs.Add(static_cast<unsigned char>(step.byte));
            continue;
        }
        // Everything up to the next character 1251 holds goes out as it came.
        const std::size_t from = i - step.length;
        while (i < text.size()) {
            const Step next = NextCharacter(text, i);
            if (next.byte != NoByte) {
                break;
            }
            i += next.length;
        }
        runs.PassThrough(text.substr(from, i - from));
    }
    runs.Close();
}

Utf8Conversion::Utf8Conversion(ByteConversion conversion) : conversion_(conversion) {
    std::array<Unit, 256> ofByte{};
    std::string converted;
    for (unsigned byte = 0; byte < ofByte.size(); ++byte) {
        const char single = static_cast<char>(byte);
        converted.clear();
        conversion(std::string_view(&single, 1), converted);
        Unit& unit = ofByte[byte];
        std::size_t length = 0;
        bool fits = true;
        for (const char out : converted) {
            const Utf8Character& character = Cp1251Utf8[static_cast<unsigned char>(out)];
            fits = fits && length + character.length < unit.size();
            if (fits) {
                std::memcpy(unit.data() + length, character.text.data(), character.length);
                length += character.length;
            }
        }
        unit.back() = fits ? static_cast<char>(length) : SlowUnit;
    }
    Unit slow{};
    slow.back() = SlowUnit;
    keepsAscii_ = true;
    for (char32_t character = 0; character < units_.size(); ++character) {
        const int byte = Cp1251Bytes.ByteOf(character);
        units_[character] = byte == NoByte ? slow : ofByte[static_cast<std::size_t>(byte)];
        if (character < 0x80) {
            const Unit& unit = units_[character];
            keepsAscii_ =
                keepsAscii_ && unit.back() == 1 && unit[0] == static_cast<char>(character);
        }
    }
}

// Without a branch on the kind of character, which alternates with every word in mixed text.
Utf8Conversion::LookedUp Utf8Conversion::LookUp(std::string_view text, std::size_t at) const {
    const unsigned lead = static_cast<unsigned char>(text[at]);
    const unsigned next = at + 1 < text.size() ? static_cast<unsigned char>(text[at + 1]) : 0;
    const unsigned ascii = lead < 0x80;
    const unsigned twoBytes = (lead - 0xC2 <= 0xDF - 0xC2) & IsContinuation(next);
    const unsigned asciiMask = 0u - ascii;
    const Unit& unit =
        units_[(lead & asciiMask) | (((lead & 0x1F) << 6 | (next & 0x3F)) & ~asciiMask)];
    if (((ascii | twoBytes) == 0) | (unit.back() == SlowUnit)) {
        return {nullptr, 0};
    }
    return {&unit, 2 - std::size_t{ascii}};
}

void Utf8Conversion::Convert(std::string_view text, std::string& result) const {
    result.reserve(result.size() + text.size());
    // Each step writes eight bytes at most; the result grows a buffer at a time.
    char buffer[16384];
    std::size_t i = 0;
    while (i < text.size()) {
        char* out = buffer;
        while (i < text.size() && out + 8 <= std::end(buffer)) {
            std::uint64_t eight;
            if (keepsAscii_ && EightAscii(text, i, eight)) {
                std::memcpy(out, &eight, 8);
                out += 8;
                i += 8;
                continue;
            }
            const LookedUp character = LookUp(text, i);
            if (character.unit == nullptr) {
                break;
            }
            std::memcpy(out, character.unit->data(), 8);
            out += character.unit->back();
            i += character.length;
        }
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        // Up to the next character looked up, which never starts inside a longer sequence:
        // ConvertUtf8 sees whole characters.
        const std::size_t from = i;
        while (i < text.size() && LookUp(text, i).unit == nullptr) {
            ++i;
        }
        if (i > from) {
            ConvertUtf8(text.substr(from, i - from), conversion_, result);
        }
    }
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
