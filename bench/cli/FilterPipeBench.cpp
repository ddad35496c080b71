// Each program reads a 256 MiB file and writes into a pipe that `cat` empties into /dev/null; the
// figures are wall-clock throughput, and each line gives its ratio to `cat` on the same file in
// the same run, and the filter's processor time (cpu_s), which a shared machine disturbs less.
// A UTF-8 run also gives its processor time against the raw run of the same command on the same
// text in 1251 (vs_raw, of the means), on each instruction path. Other programs on the machine
// lengthen single runs by half and more, so the least processor time of the repetitions
// (cpu_min_s) and the ratio of the least times (vs_raw_min) are given too. The files are made in
// /tmp at the start and removed at the end.
#include "tests/support/CodePageText.h"
#include "tests/support/MixedWords.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <utility>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr std::size_t FileSize = std::size_t{256} << 20;

// UTF-8 either the same text as the 1251 one, or with an emoji after one word in ten.
enum class Text { Cp1251, Utf8, Utf8WithEmoji };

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
            if (words.OneInTen() && kind == Text::Utf8WithEmoji) {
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

// The mean and the least processor time of each labelled run.
std::map<std::string, std::pair<double, double>> cpuSecondsOf;

struct Run {
    double seconds;
    double cpuSeconds;
    long peakKiB;
};

// program < file | cat > /dev/null
Run Pipeline(const std::vector<std::string>& program, const std::string& file) {
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return {0, 0, 0};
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
    const auto secondsOf = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
    };
    return {elapsed.count(), secondsOf(usage.ru_utime) + secondsOf(usage.ru_stime),
            usage.ru_maxrss};
}

// `label` names the run for a later one's vs_raw; `raw`, if given, is the label to compare with.
void Measure(benchmark::State& state, Text kind, std::vector<std::string> program,
             std::string label, std::string raw) {
    const std::string& file = files.Of(kind);
    double seconds = 0;
    double cpuSeconds = 0;
    double leastCpuSeconds = 0;
    long peakKiB = 0;
    for (auto _ : state) {
        const Run run = Pipeline(program, file);
        state.SetIterationTime(run.seconds);
        seconds += run.seconds;
        cpuSeconds += run.cpuSeconds;
        leastCpuSeconds =
            leastCpuSeconds == 0 ? run.cpuSeconds : std::min(leastCpuSeconds, run.cpuSeconds);
        peakKiB = std::max(peakKiB, run.peakKiB);
    }
    seconds /= static_cast<double>(state.iterations());
    cpuSeconds /= static_cast<double>(state.iterations());
    state.counters["cpu_s"] = cpuSeconds;
    state.counters["cpu_min_s"] = leastCpuSeconds;
    if (!label.empty()) {
        cpuSecondsOf[label] = {cpuSeconds, leastCpuSeconds};
    }
    if (!raw.empty() && cpuSecondsOf.count(raw) != 0) {
        state.counters["vs_raw"] = cpuSeconds / cpuSecondsOf[raw].first;
        state.counters["vs_raw_min"] = leastCpuSeconds / cpuSecondsOf[raw].second;
    }
    if (program.front() == "cat") {
        catSeconds[kind] = seconds;
    } else if (catSeconds.count(kind) != 0) {
        state.counters["vs_cat"] = catSeconds[kind] / seconds;
    }
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * FileSize));
}

// A command of the filter, on one path or the one it chooses.
std::vector<std::string> Filter(const char* path, std::vector<std::string> arguments) {
    std::vector<std::string> program = {"env", std::string("TESVAR_VECTOR_PATH=") + path,
                                        FILTER_PROGRAM};
    program.insert(program.end(), arguments.begin(), arguments.end());
    return program;
}

void RegisterFilterRuns() {
    const auto add = [](const std::string& name, Text kind, std::vector<std::string> program,
                        std::string label, std::string raw, int iterations) {
        benchmark::RegisterBenchmark(name.c_str(), Measure, kind, program, label, raw)
            ->UseManualTime()
            ->Iterations(iterations);
    };
    // cat first on each file: the others give their ratio to it.
    add("CatCp1251", Text::Cp1251, {"cat"}, "", "", 3);
    add("IconvCp1251ToCp866", Text::Cp1251, {"iconv", "-f", "CP1251", "-t", "CP866"}, "", "", 1);
    add("Recode/cp1251-cp866", Text::Cp1251,
        {FILTER_PROGRAM, "recode", "--from", "cp1251", "--to", "cp866"}, "", "", 1);
    add("CatUtf8", Text::Utf8, {"cat"}, "", "", 3);
    // The recodings beside iconv on the same file: -c, as iconv stops at the first character
    // the target lacks where ours writes "?".
    add("IconvUtf8ToKoi8r", Text::Utf8, {"iconv", "-c", "-f", "UTF-8", "-t", "KOI8-R"}, "", "", 1);
    add("Recode/utf-8-koi8-r", Text::Utf8,
        {FILTER_PROGRAM, "recode", "--from", "utf-8", "--to", "koi8-r"}, "", "", 1);
    for (const char* path : {"Plain", "Avx2", "Avx512"}) {
        const std::string suffix = std::string("/") + path;
        for (const char* command : {"swap-layouts", "win-to-dos", "translit"}) {
            const std::string raw = std::string("Raw/") + command + suffix;
            add(raw, Text::Cp1251, Filter(path, {"--encoding", "raw", command}), raw, "", 5);
            add(std::string("Utf8/") + command + suffix, Text::Utf8, Filter(path, {command}), "",
                raw, 5);
        }
        add("Utf8WithEmoji/translit" + suffix, Text::Utf8WithEmoji, Filter(path, {"translit"}), "",
            "Raw/translit" + suffix, 1);
    }
}

const bool registered = (RegisterFilterRuns(), true);

} // namespace
