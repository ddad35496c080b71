#include "platform/core/IntText.h"

#include "platform/core/Exceptions.h"

#include <charconv>
#include <optional>

namespace {

// The number texts follow the classic runtime the stored values were written for:
// - only blanks (0x20) may lead; any other blank, trailing character or an embedded NUL fails;
// - one optional sign, then either decimal digits or a hexadecimal prefix and hex digits;
// - decimal values must lie in -2147483648 ... 2147483647;
// - hexadecimal values up to FFFFFFFF are taken as a 32-bit pattern, so "$FFFFFFFF" is -1,
//   and a leading minus negates that pattern ("-$10" is -16, "-$FFFFFFFF" is 1);
//   more than 32 bits of value fail.
std::optional<int32_t> ParseInt(const AnsiString& text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == AnsiString::npos) {
        return std::nullopt;
    }
    const bool negative = text[at] == '-';
    if (text[at] == '-' || text[at] == '+') {
        ++at;
    }
    unsigned base = 10;
    if (text.compare(at, 1, "$") == 0) {
        base = 16;
        at += 1;
    } else if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
        base = 16;
        at += 2;
    }
    if (at == text.size()) {
        return std::nullopt;
    }
    const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    uint64_t value = 0;
    for (; at < text.size(); ++at) {
        unsigned digit = 0;
        const auto [end, error] = std::from_chars(&text[at], &text[at] + 1, digit, base);
        if (error != std::errc()) {
            return std::nullopt;
        }
        value = value * base + digit;
        if (value > limit) {
            return std::nullopt;
        }
    }
    const uint32_t bits = static_cast<uint32_t>(value);
    return static_cast<int32_t>(negative ? 0u - bits : bits);
}

constexpr std::size_t ShownCharacters = 200;

// The first ShownCharacters characters of a UTF-8 text, the last of them "…" when it is cut.
AnsiString Shortened(const AnsiString& text) {
    std::size_t characters = 0;
    std::size_t cutAt = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            continue;
        }
        if (++characters == ShownCharacters) {
            cutAt = at;
        } else if (characters > ShownCharacters) {
            return text.substr(0, cutAt) + "\u2026";
        }
    }
    return text;
}

} // namespace

int32_t StrToInt(const AnsiString& text) {
    if (const auto value = ParseInt(text)) {
        return *value;
    }
    throw EConvertError("'" + Shortened(text) + "' is not a valid integer value");
}

AnsiString IntToStr(int32_t value) {
    char digits[12];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    return AnsiString(digits, end);
}
