/*
 * Rewrites text between charsets with one of three loops, picked in Convert by which side is
 * UTF-8. The constructor fills the byte map only when neither side is, since only that pair reads
 * it; the others look characters up as they go. Convert keeps nothing between calls, so a caller
 * feeding pieces must hold back the bytes KeptBack counts and pass them with the next piece.
 */
#include "convert/Recoding.h"

#include "convert/UnicodeText.h"

namespace convert {
namespace {

void SingleToSingle(std::string_view source, std::string& result, const ByteMap& map) {
    const std::size_t start = result.size();
    result.resize(start + source.size());
    char* out = result.data() + start;
    for (const char byte : source) {
        *out++ = map[static_cast<unsigned char>(byte)];
    }
}

void SingleToUtf8(std::string_view source, std::string& result, const SingleByteCharset& from) {
    const std::size_t start = result.size();
    // Room for the worst case, as each step stores three bytes whatever the length. Four source
    // bytes get 12; if each character takes two, out ends 8 on and the last resize cuts the rest.
    result.resize(start + 3 * source.size());
    char* out = result.data() + start;
    for (const char byte : source) {
        const Utf8Character& character = (*from.utf8)[static_cast<unsigned char>(byte)];
        // Three bytes always, the length says how many count.
        out[0] = character.text[0];
        out[1] = character.text[1];
        out[2] = character.text[2];
        out += character.length;
    }
    result.resize(static_cast<std::size_t>(out - result.data()));
}

// `to` null: UTF-8 out, every well-formed character kept.
void FromUtf8(std::string_view source, std::string& result, const SingleByteCharset* to) {
    // Enough for the whole output: no branch writes more bytes than it reads.
    result.reserve(result.size() + source.size());
    std::size_t at = 0;
    while (at < source.size()) {
        const auto lead = static_cast<unsigned char>(source[at]);
        if (lead < 0x80) {
            result += static_cast<char>(lead);
            ++at;
            continue;
        }
        const Utf8Step step = DecodeUtf8(source, at);
        if (step.length == 0) {
            result += static_cast<char>(SubstituteByte);
            // Only one byte is passed over, so decoding resumes at the very next one and each bad
            // byte gets its own substitute.
            ++at;
            continue;
        }
        if (to == nullptr) {
            result.append(source.substr(at, step.length));
        } else {
            const int byte = to->bytes->ByteOf(step.character);
            result += static_cast<char>(byte == NoByte ? SubstituteByte : byte);
        }
        at += step.length;
    }
}

} // namespace

Recoding::Recoding(Charset from, Charset to) : from_(from), to_(to) {
    if (from != Charset::Utf8 && to != Charset::Utf8) {
        const SingleByteCharset& source = SingleByte(from);
        const SingleByteCharset& target = SingleByte(to);
        for (unsigned byte = 0; byte < 256; ++byte) {
            const int mapped = target.bytes->ByteOf((*source.characters)[byte]);
            map_[byte] = static_cast<char>(mapped == NoByte ? SubstituteByte : mapped);
        }
    }
}

void Recoding::Convert(std::string_view source, std::string& result) const {
    if (from_ == Charset::Utf8) {
        // UTF-8 to UTF-8 is decoded too, so malformed bytes are substituted, not copied.
        FromUtf8(source, result, to_ == Charset::Utf8 ? nullptr : &SingleByte(to_));
    } else if (to_ == Charset::Utf8) {
        SingleToUtf8(source, result, SingleByte(from_));
    } else {
        SingleToSingle(source, result, map_);
    }
}

std::size_t Recoding::KeptBack(std::string_view piece) const {
    return from_ == Charset::Utf8 ? IncompleteUtf8Tail(piece) : 0;
}

} // namespace convert
