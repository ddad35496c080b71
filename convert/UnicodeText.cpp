/*
 * Applies a conversion that works on Windows-1251 bytes to UTF-16 and UTF-8 text. Characters that
 * 1251 holds are gathered as bytes into a run, the run goes through the conversion, and its output
 * is encoded back into the text's own encoding. A character outside 1251 closes the run first and
 * is then written between runs, so the order of the text is kept. UTF-8 has two routes: character
 * by character through a small buffering class, or in large blocks with the decoder and encoder of
 * a vector path. The functions at the end stand apart from the runs: they find a cut-off last
 * character, check validity and change between UTF-8 and UTF-16.
 */
#include "convert/UnicodeText.h"

#include "convert/Charsets.h"
#include "convert/ConversionsOnPath.h"
#include "convert/Utf8Cp1251.h"
#include "convert/VectorKernels.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace convert {
namespace {

bool IsHighSurrogate(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The 1251 bytes of the run being gathered, converted and appended in the text's own encoding
// when a character outside 1251 (or the end) closes the run.
class Utf16Runs {
  public:
    // Keeps a reference, so the conversion must outlive this object.
    explicit Utf16Runs(const ByteConversion& conversion) : conversion_(conversion) {}

    // `byte` must be a real 1251 byte; the caller sorts out NoByte first, since the cast would
    // turn it into an ordinary character.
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
        // Both buffers are emptied but live on in the object, so the next run starts clean.
        run_.clear();
        converted_.clear();
    }

  private:
    const ByteConversion& conversion_;
    std::string run_;
    std::string converted_;
};

} // namespace

std::u16string ConvertUtf16(std::u16string_view text, const ByteConversion& conversion) {
    std::u16string result;
    result.reserve(text.size());
    Utf16Runs runs(conversion);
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
        // The gathered run comes before this unit in the text, so it has to be written before the
        // unit is.
        runs.Close(append);
        if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            result.append(text.substr(i, 2));
            // Skips the low half of the pair; the loop's own increment steps past the high half.
            ++i;
        } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
            // Half a pair on its own is not valid UTF-16, so the replacement character takes its
            // place.
            result.push_back(u'\uFFFD');
        } else {
            result.push_back(unit);
        }
    }
    // A text that ends in 1251 characters has nothing after them to close the last run.
    runs.Close(append);
    return result;
}

namespace {

// The runs of a UTF-8 text, gathered as 1251 bytes in a buffer of fixed size and written out as
// UTF-8 a buffer at a time; the bytes passed through are appended a span at a time.
class Utf8Runs {
  public:
    Utf8Runs(const ByteConversion& conversion, std::string& result)
        : conversion_(conversion), result_(result) {}

    void Add(unsigned char byte) {
        // A full buffer is converted early, so the conversion sees at most Capacity bytes per call
        // and a longer run reaches it in pieces.
        if (length_ == Capacity) {
            Close();
        }
        run_[length_++] = static_cast<char>(byte);
    }

    // Eight ASCII bytes at once.
    void AddEight(std::uint64_t eight) {
        // Closes when fewer than eight places are free: at 8184 the eight bytes just fit, at 8185
        // the run is written out first.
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

    // Nothing is flushed on destruction, so the user of the class has to call this after the last
    // character.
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
        // Three bytes is the longest UTF-8 form of a 1251 character, the euro sign for one.
        utf8_.resize(3 * bytes.size() + 1);
        const char* end = utf8_cp1251::EncodePlain(bytes, utf8_.data());
        result_.append(utf8_.data(), static_cast<std::size_t>(end - utf8_.data()));
    }

    const ByteConversion& conversion_;
    std::string& result_;
    char run_[Capacity];
    std::size_t length_ = 0;
    std::string converted_;
    std::string utf8_;
};

} // namespace

void ConvertUtf8(std::string_view text, const ByteConversion& conversion, std::string& result) {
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
        // `i` already stands past the character just read, which is why `from` steps back by its
        // length.
        i += LackedLength(text.substr(i));
        runs.PassThrough(text.substr(from, i - from));
    }
    runs.Close();
}

// Tries the 256 byte values one at a time; a value that gives no byte, or several, settles the
// answer as false.
bool IsOneForOne(const ByteConversion& conversion) {
    std::string converted;
    for (unsigned byte = 0; byte < 256; ++byte) {
        const char single = static_cast<char>(byte);
        converted.clear();
        conversion(std::string_view(&single, 1), converted);
        if (converted.size() != 1) {
            return false;
        }
    }
    return true;
}

// The test reads the member, not the parameter, which has been moved from by then. This needs
// `conversion_` to be declared before `oneForOne_`, as members are initialised in order of
// declaration.
Utf8Conversion::Utf8Conversion(ByteConversion conversion)
    : conversion_(std::move(conversion)), oneForOne_(IsOneForOne(conversion_)) {}

void Utf8Conversion::Convert(std::string_view text, std::string& result) const {
    ConvertUtf8InBlocks(text, conversion_, oneForOne_, result, ChosenPath());
}

namespace {

// UTF-8 written straight into the result, grown for the longest encoding without a fill first.
class Utf8Output {
  public:
    explicit Utf8Output(std::string& result) : result_(result) {}

    // `bytes` must be followed by EncoderSlack readable bytes, because the encoder may load whole
    // vectors past the end.
    void Encode(std::string_view bytes, utf8_cp1251::Encoder encode) {
        if (bytes.empty()) {
            return;
        }
        const std::size_t size = result_.size();
        result_.resize_and_overwrite(
            size + 3 * bytes.size() + utf8_cp1251::EncoderSlack, [&](char* data, std::size_t) {
                // The value returned becomes the length of the whole string, old content included:
                // with 10 characters before and 8 written, it is 18.
                return static_cast<std::size_t>(encode(bytes, data + size) - data);
            });
    }

    void PassThrough(std::string_view bytes) { result_.append(bytes); }

  private:
    std::string& result_;
};

// Each block pays for the conversion's set-up and the loops' constants once; at 16 KiB that is
// well under a hundredth of its time, and the block with its conversion and UTF-8 stays in the
// caches.
constexpr std::size_t GatheredSize = 16384;
constexpr std::size_t MaxPassages = 1024;

} // namespace

// `oneForOne` must be true only if a run of n bytes converts to exactly n bytes, since offsets
// into the gathered bytes are then used on the converted ones.
void ConvertUtf8InBlocks(std::string_view text, const ByteConversion& conversion, bool oneForOne,
                         std::string& result, VectorPath path) {
    const VectorKernels& kernels = KernelsFor(path);
    const utf8_cp1251::Decoder decode = kernels.decode;
    const utf8_cp1251::Encoder encode = kernels.encode;
    result.reserve(result.size() + text.size());
    char gathered[GatheredSize];
    utf8_cp1251::Passage passages[MaxPassages];
    std::string converted;
    Utf8Output output(result);
    while (!text.empty()) {
        const utf8_cp1251::Decoding decoded =
            decode(text, gathered, GatheredSize, passages, MaxPassages);
        // The loop ends only because the decoder takes at least one byte from a text that is not
        // empty.
        text.remove_prefix(decoded.read);
        const std::size_t length = decoded.written;
        const std::size_t count = decoded.passages;
        const std::string_view bytes(gathered, length);
        // Converted at once when each byte gives one byte, else run by run; EncoderSlack bytes
        // follow each run for the encoder's whole vectors.
        if (oneForOne) {
            converted.clear();
            conversion(bytes, converted);
            converted.append(utf8_cp1251::EncoderSlack, '\0');
        }
        std::size_t from = 0;
        // Runs once more than there are passages, for the bytes after the last one. With passages
        // at 3 and 3 and a length of 5, it writes bytes 0 to 2, both passages with an empty run
        // between them, then bytes 3 and 4.
        for (std::size_t k = 0; k <= count; ++k) {
            const std::size_t to = k < count ? passages[k].at : length;
            if (oneForOne) {
                output.Encode(std::string_view(converted).substr(from, to - from), encode);
            } else if (to > from) {
                converted.clear();
                conversion(bytes.substr(from, to - from), converted);
                // Taken before the padding is added, so that the zeros are there to be loaded but
                // are not encoded as text.
                const std::size_t size = converted.size();
                converted.append(utf8_cp1251::EncoderSlack, '\0');
                output.Encode(std::string_view(converted).substr(0, size), encode);
            }
            if (k < count) {
                output.PassThrough(passages[k].bytes);
            }
            from = to;
        }
    }
}

// Steps back over at most three continuation bytes to the lead byte and compares the length it
// announces with the bytes present. A text ending in E2 82 gives 2, as E2 needs three bytes; with
// AC after them it gives 0. Three continuation bytes in a row also give 0: if a four-byte lead
// precedes them, that character is complete.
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

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint64_t eight;
        if (EightAscii(text, i, eight)) {
            i += 8;
            continue;
        }
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // Cyrillic letters take two bytes: the common case first.
        if (lead >= 0xC2 && lead <= 0xDF && i + 1 < text.size() &&
            IsContinuation(static_cast<unsigned char>(text[i + 1]))) {
            i += 2;
            continue;
        }
        // Longer sequences and whatever the quick tests turned down, such as a two-byte lead at
        // the very end, are decided here; a length of 0 means malformed.
        const Utf8Step step = DecodeUtf8(text, i);
        if (step.length == 0) {
            return false;
        }
        i += step.length;
    }
    return true;
}

std::string Utf16ToUtf8(std::u16string_view text) {
    std::string result;
    result.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t character = text[i];
        if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. The increment also moves the loop past the low half.
            character = 0x10000 + ((character - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (IsHighSurrogate(text[i]) || IsLowSurrogate(text[i])) {
            character = 0xFFFD;
        }
        AppendUtf8(character, result);
    }
    return result;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string result;
    // Enough for the whole result: one to three bytes become one unit, four become two, and a
    // malformed byte becomes one.
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Step step = DecodeUtf8(text, i);
        const char32_t character = step.length == 0 ? 0xFFFD : step.character;
        if (character < 0x10000) {
            result += static_cast<char16_t>(character);
        } else {
            // The reverse of the sum in Utf16ToUtf8: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            result += static_cast<char16_t>(0xD800 + ((character - 0x10000) >> 10));
            result += static_cast<char16_t>(0xDC00 + ((character - 0x10000) & 0x3FF));
        }
        // A malformed byte has length 0; stepping over that one byte keeps the loop moving and
        // lets decoding resume at the next.
        i += std::max<std::size_t>(step.length, 1);
    }
    return result;
}

} // namespace convert
