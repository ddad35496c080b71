#include "convert/ConversionsOnPath.h"
#include "convert/LetterConversions.h"
#include "convert/PairConversions.h"
#include "convert/Recodings.h"
#include "tests/reference/VectorPaths.h"
#include "tests/support/MixedWords.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr std::size_t TextSize = 64 << 20;

// The mixed words in CR LF lines.
const std::string& MixedText() {
    static const std::string text = [] {
        MixedWords words;
        std::string text;
        text.reserve(TextSize + 32);
        while (text.size() < TextSize) {
            text += words.NextWord();
            text += words.Separator();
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

void Substitution(benchmark::State& state, const convert::ByteMap& map, convert::VectorPath path) {
    const std::string& text = MixedText();
    // Touched once beforehand, as memcpy's destination is: the figures compare work per byte,
    // not the first touch of fresh pages.
    std::string result;
    convert::SubstituteByTable(text, result, map, path);
    for (auto _ : state) {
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
    const std::string lacked = reference::PathsThisProcessorLacks();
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
    }
}

const bool registered = (RegisterEveryPath(), true);

} // namespace

BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
