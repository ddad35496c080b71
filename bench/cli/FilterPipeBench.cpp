// Each program reads a 1 GiB file and writes into a pipe that `cat` empties into /dev/null; the
// figures are wall-clock throughput, and each line gives its ratio to `cat` on the same file in
// the same run. The files are made in /tmp at the start and removed at the end.
#include "tests/support/CodePageText.h"
#include "tests/support/MixedWords.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t FileSize = std::size_t{1} << 30;

enum class Text { Cp1251, Utf8 };

// The mixed words in CR LF lines; in UTF-8 with an emoji now and then.
std::string Sample(Text kind) {
    MixedWords words;
    std::string sample;
    while (sample.size() < (std::size_t{1} << 20)) {
        const std::string bytes = words.NextWord();
        if (kind == Text::Cp1251) {
            sample += bytes;
        } else {
            for (const char byte : bytes) {
                const char16_t c =
                    ByteToUnicode(CodePage::Ansi1251, static_cast<unsigned char>(byte));
                if (c < 0x80) {
                    sample += static_cast<char>(c);
                } else {
                    sample += static_cast<char>(0xC0 | c >> 6);
                    sample += static_cast<char>(0x80 | (c & 0x3F));
                }
            }
            if (words.OneInTen()) {
                sample += "\xF0\x9F\x98\x80";
            }
        }
        sample += words.Separator();
    }
    return sample;
}

// The file of each kind, made when first asked for and removed at exit.
class Files {
  public:
    ~Files() {
        for (const auto& [kind, path] : paths_) {
            std::remove(path.c_str());
        }
    }

    const std::string& Of(Text kind) {
        auto found = paths_.find(kind);
        if (found != paths_.end()) {
            return found->second;
        }
        char name[] = "/tmp/tesvar-filter-bench.XXXXXX";
        ::close(::mkstemp(name));
        const std::string sample = Sample(kind);
        std::ofstream file(name, std::ios::binary);
        for (std::size_t written = 0; written < FileSize; written += sample.size()) {
            file.write(sample.data(), std::streamsize(std::min(sample.size(), FileSize - written)));
        }
        return paths_.emplace(kind, name).first->second;
    }

  private:
    std::map<Text, std::string> paths_;
};

Files files;
std::map<Text, double> catSeconds;

struct Run {
    double seconds;
    long peakKiB;
};

// program < file | cat > /dev/null
Run Pipeline(const std::vector<std::string>& program, const std::string& file) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return {0, 0};
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::dup2(::open(file.c_str(), O_RDONLY), 0);
        ::dup2(pipe[1], 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
        std::vector<char*> argv;
        for (const std::string& argument : program) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    const pid_t reader = ::fork();
    if (reader == 0) {
        ::dup2(pipe[0], 0);
        ::dup2(::open("/dev/null", O_WRONLY), 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
        ::execlp("cat", "cat", nullptr);
        ::_exit(127);
    }
    ::close(pipe[0]);
    ::close(pipe[1]);
    int status = 0;
    rusage usage{};
    ::wait4(writer, &status, 0, &usage);
    ::waitpid(reader, nullptr, 0);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), usage.ru_maxrss};
}

void Measure(benchmark::State& state, Text kind, std::vector<std::string> program) {
    const std::string& file = files.Of(kind);
    double seconds = 0;
    long peakKiB = 0;
    for (auto _ : state) {
        const Run run = Pipeline(program, file);
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    seconds /= static_cast<double>(state.iterations());
    if (program.front() == "cat") {
        catSeconds[kind] = seconds;
    } else if (catSeconds.count(kind) != 0) {
        state.counters["vs_cat"] = catSeconds[kind] / seconds;
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize));
}

} // namespace

// cat first on each file: the others give their ratio to it.
BENCHMARK_CAPTURE(Measure, CatCp1251, Text::Cp1251, {"cat"})->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(Measure, RawSwapLayouts, Text::Cp1251,
                  {FILTER_PROGRAM, "--encoding", "raw", "swap-layouts"})
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Measure, RawWinToDos, Text::Cp1251,
                  {FILTER_PROGRAM, "--encoding", "raw", "win-to-dos"})
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Measure, IconvCp1251ToCp866, Text::Cp1251,
                  {"iconv", "-f", "CP1251", "-t", "CP866"})
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(Measure, CatUtf8, Text::Utf8, {"cat"})->UseManualTime()->Iterations(3);
BENCHMARK_CAPTURE(Measure, Utf8SwapLayouts, Text::Utf8, {FILTER_PROGRAM, "swap-layouts"})
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK_CAPTURE(Measure, Utf8Translit, Text::Utf8, {FILTER_PROGRAM, "translit"})
    ->UseManualTime()
    ->Iterations(1);
