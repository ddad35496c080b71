/*
 * Measures the throughput of the byte conversions on each vector path this processor runs, with a
 * memcpy of the same text as the yardstick. Two source texts are built on first use and then
 * shared: the mixed bytes in 1251, and those bytes in UTF-8 with foreign characters put between
 * them. Registration happens while the statics are initialised and pairs each table or conversion
 * with each path. A timing function converts once untimed, then repeats the work into the same
 * string.
 */
#include "convert/ConversionsOnPath.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"
#include "convert/Utf8Cp1251.h"
#include "tests/reference/VectorPaths.h"
#include "tests/support/MixedWords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

constexpr std::size_t TextSize = 64 << 20;

// The mixed words in CR LF lines.
const std::string& MixedText() {
    // Built at the first call, which the timing functions make before their loops, so the cost
    // stays out of the figures.
    static const std::string text = [] {
        MixedWords words;
        std::string text;
        text.reserve(TextSize + 32);
        while (text.size() < TextSize) {
            text += words.NextWord();
            text += words.Separator();
        }
        // The loop overshoots by part of a word or separator; the cut gives exactly 64 MiB, or
        // 67108864 bytes, and may split a CR LF at the end.
        text.resize(TextSize);
        return text;
    }();
    return text;
}

// The same text in UTF-8 with a character outside 1251 every 10 to 100 bytes, as a clipboard
// or a file may hold: the runs between them are short.
const std::string& Utf8TextWithForeignCharacters() {
    static const std::string text = [] {
        const std::string& bytes = MixedText();
        // The fixed seed repeats the same gaps from run to run, so figures of two runs compare the
        // same text.
        std::mt19937 random(17);
        std::uniform_int_distribution<std::size_t> gap(10, 100);
        // A 1251 character takes at most three bytes in UTF-8, so this holds the worst case; the
        // returned end then gives the true length.
        std::string text(3 * bytes.size(), '\0');
        const char* end = convert::utf8_cp1251::EncodePlain(bytes, text.data());
        text.resize(static_cast<std::size_t>(end - text.data()));
        std::string withForeign;
        // A gap averages 55 bytes and each inserted character takes 4, about 7% more, so the extra
        // tenth normally spares a reallocation.
        withForeign.reserve(text.size() + text.size() / 10);
        for (std::size_t i = 0; i < text.size();) {
            std::size_t run = std::min(gap(random), text.size() - i);
            // Whole characters only.
            while (i + run < text.size() && (text[i + run] & 0xC0) == 0x80) {
                // If a run of 10 bytes ends between D0 and 9F, then 9F & C0 is 80 and the run
                // grows to 11, which keeps the insertion out of the middle of a letter.
                ++run;
            }
            withForeign.append(text, i, run);
            withForeign += "\xF0\x9F\x98\x80";
            i += run;
        }
        return withForeign;
    }();
    return text;
}

void Memcpy(benchmark::State& state) {
    const std::string& text = MixedText();
    std::string copy(text.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), text.data(), text.size());
        // Together with ClobberMemory this makes the copy count as used; otherwise the compiler
        // could drop it and time an empty loop.
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Substitution(benchmark::State& state, const convert::ByteMap& map, convert::VectorPath path) {
    const std::string& text = MixedText();
    // Touched once beforehand, as memcpy's destination is: the figures compare work per byte,
    // not the first touch of fresh pages.
    std::string result;
    convert::SubstituteByTable(text, result, map, path);
    for (auto _ : state) {
        // The string keeps its storage when cleared, so the timed call writes into pages already
        // touched.
        result.clear();
        convert::SubstituteByTable(text, result, map, path);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Replacement(benchmark::State& state, const convert::ReplacementMap& map,
                 convert::VectorPath path) {
    const std::string& text = MixedText();
    std::string result;
    convert::ReplaceBytes(text, result, map, path);
    for (auto _ : state) {
        result.clear();
        convert::ReplaceBytes(text, result, map, path);
        benchmark::DoNotOptimize(result.data());
    }
    // Counts source bytes, so a replacement that changes the length of the result does not alter
    // what the rate is measured against.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void Utf8Conversion(benchmark::State& state, const convert::ByteConversion& conversion,
                    convert::VectorPath path) {
    const std::string& text = Utf8TextWithForeignCharacters();
    // Found once outside the loop, so the timed calls do not include this check.
    const bool oneForOne = convert::IsOneForOne(conversion);
    std::string result;
    convert::ConvertUtf8InBlocks(text, conversion, oneForOne, result, path);
    for (auto _ : state) {
        result.clear();
        convert::ConvertUtf8InBlocks(text, conversion, oneForOne, result, path);
        benchmark::DoNotOptimize(result.data());
    }
    // This text is longer than TextSize, so the rate must use its own size.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Every path the processor runs, each named: the program itself always takes the fastest.
void RegisterEveryPath() {
    const struct {
        const char* name;
        const convert::ByteMap& map;
    } substitutions[] = {
        {"SwapLayouts", convert::LayoutSwapMap},  {"RusLayoutToEng", convert::RusToEngMap},
        {"EngLayoutToRus", convert::EngToRusMap}, {"SwapCase", convert::CaseMap},
        {"DosToWin", convert::DosToWinMap},       {"WinToDos", convert::WinToDosMap},
    };
    const struct {
        const char* name;
        const convert::ReplacementMap& map;
    } replacements[] = {
        {"Transliterate", convert::TranslitMap},
        {"LookalikeLatin", convert::LookalikeMap},
    };
    const std::pair<const char*, convert::ByteConversion> utf8Conversions[] = {
        {"SwapLayouts", convert::SwapLayouts},
        {"Transliterate", convert::Transliterate},
        {"LookalikeLatin", convert::LookalikeLatin},
    };
    const std::string lacked = reference::PathsThisProcessorLacks();
    // Names the paths left out, so that their absence from the results is explained; stderr keeps
    // the note apart from a report on stdout.
    if (!lacked.empty()) {
        std::fprintf(stderr, "not measured on this processor, which cannot run them: %s\n",
                     lacked.c_str());
    }
    for (const convert::VectorPath path : reference::PathsThisProcessorRuns()) {
        const std::string suffix = std::string("/") + convert::NameOf(path);
        for (const auto& s : substitutions) {
            benchmark::RegisterBenchmark((s.name + suffix).c_str(), Substitution, s.map, path)
                ->Unit(benchmark::kMillisecond);
        }
        for (const auto& r : replacements) {
            benchmark::RegisterBenchmark((r.name + suffix).c_str(), Replacement, r.map, path)
                ->Unit(benchmark::kMillisecond);
        }
        for (const auto& [name, conversion] : utf8Conversions) {
            // The prefix keeps the UTF-8 runs apart from the runs on raw bytes, which use the same
            // conversion names and path suffixes.
            benchmark::RegisterBenchmark((std::string("Utf8") + name + suffix).c_str(),
                                         Utf8Conversion, conversion, path)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// The comma expression calls the registration for its effect before main starts, and the constant
// only gives it a place to run.
const bool registered = (RegisterEveryPath(), true);

} // namespace

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
