#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "platform/core/CodePages.h"
#include "platform/core/OemConversion.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr std::size_t TextSize = 64 << 20;

// Russian and Latin words, some mistyped in the other layout, in CR LF lines.
const std::string& MixedText() {
    static const std::string text = [] {
        const std::array<std::u16string, 16> words = {
            u"Привет", u"мир",   u"ghbdtn", u"текст",       u"keyboard", u"раскладка",
            u"Съешь",  u"щука",  u"Hello",  u"world",       u"ЁЖИК",     u"2024",
            u"ещё,",   u"этих.", u"vbh!",   u"французских",
        };
        std::mt19937 random(7);
        std::uniform_int_distribution<std::size_t> pick(0, words.size() - 1);
        std::uniform_int_distribution<int> lineBreak(0, 9);
        std::string text;
        text.reserve(TextSize + 32);
        while (text.size() < TextSize) {
            text += Utf16ToBytes(CodePage::Ansi1251, words[pick(random)]);
            text += lineBreak(random) == 0 ? "\r\n" : " ";
        }
        text.resize(TextSize);
        return text;
    }();
    return text;
}

void Memcpy(benchmark::State& state) {
    const std::string& text = MixedText();
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Conversion(benchmark::State& state, void (*conversion)(std::string_view, std::string&)) {
    const std::string& text = MixedText();
    // Touched once beforehand, as memcpy's destination is: the figures compare work per byte,
    // not the first touch of fresh pages.
    std::string result;
    conversion(text, result);
    for (auto _ : state) {
        result.clear();
        conversion(text, result);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Recoding(benchmark::State& state, void (*recoding)(const char*, char*)) {
    const std::string& text = MixedText();
    std::string result(text.size(), '\0');
    for (auto _ : state) {
        recoding(text.c_str(), result.data());
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

} // namespace

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, SwapLayouts, convert::SwapLayouts)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, RusLayoutToEng, convert::RusLayoutToEng)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, EngLayoutToRus, convert::EngLayoutToRus)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, SwapCase, convert::SwapCase)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, Transliterate, convert::Transliterate)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Conversion, LookalikeLatin, convert::LookalikeLatin)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recoding, OemToCharA, OemToCharA)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recoding, CharToOemA, CharToOemA)->Unit(benchmark::kMillisecond);
