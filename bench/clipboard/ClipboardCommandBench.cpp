// "Рус <=> Eng" on the clipboard target, from the command until the clipboard
// is owned by the result, beside the shell pipeline
//   xclip -o | iconv -f UTF-8 -t CP1251 | tr ... | iconv -f CP1251 -t UTF-8 | xclip -i
// doing the same byte conversion, both on the same X server in the same run.
// The source text is served by xclip each time. Without DISPLAY a virtual
// desktop is started for the run. Peak memory: how far the process's peak
// grew over what it used before the command; and the resident memory a second
// after the last command against that of the settled window before any.
#include "bench/BenchDesktop.h"
#include "convert/PairConversions.h"
#include "form/Form.h"
#include "platform/core/LargeBlocks.h"
#include "platform/desktop/x11/X11ClipboardText.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Seams.h"
#include "tests/support/CodePageText.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace {

constexpr std::size_t TextBytes = 10u << 20;

std::string Utf8Of(const AnsiString& Bytes) {
    const std::u16string Text = BytesToUtf16(CodePage::Ansi1251, Bytes);
    std::string Utf8;
    for (const char16_t Unit : Text) {
        if (Unit < 0x80) {
            Utf8 += static_cast<char>(Unit);
        } else if (Unit < 0x800) {
            Utf8 += static_cast<char>(0xC0 | (Unit >> 6));
            Utf8 += static_cast<char>(0x80 | (Unit & 0x3F));
        } else {
            Utf8 += static_cast<char>(0xE0 | (Unit >> 12));
            Utf8 += static_cast<char>(0x80 | ((Unit >> 6) & 0x3F));
            Utf8 += static_cast<char>(0x80 | (Unit & 0x3F));
        }
    }
    return Utf8;
}

// 10 MiB of UTF-8 on the clipboard: a 60-byte line of mixed text repeated,
// with its line breaks or with blanks in their place.
std::string ClipboardText(bool Lines) {
    const std::string Line = Utf8Of(
        Utf16ToBytes(CodePage::Ansi1251,
                     Lines ? u"Ghbdtn? vbh! Съешь же ещё этих мягких французских булок 123\r\n"
                           : u"Ghbdtn? vbh! Съешь же ещё этих мягких французских булок 123  "));
    std::string Text;
    Text.reserve(TextBytes + Line.size());
    while (Text.size() + Line.size() <= TextBytes)
        Text += Line;
    Text.append(TextBytes - Text.size(), ' ');
    return Text;
}

std::string TextFile(bool Lines) {
    const std::string File = std::string("/tmp/tesvar-clipboard-bench-") +
                             std::to_string(getpid()) + (Lines ? "-lines" : "-line");
    std::ofstream(File, std::ios::binary) << ClipboardText(Lines);
    return File;
}

const std::string& SourceFile(bool Lines) {
    static const std::string WithLines = TextFile(true);
    static const std::string OneLine = TextFile(false);
    return Lines ? WithLines : OneLine;
}

// xclip takes the clipboard before it goes into the background. The program
// learns of it as it would while running (its last X time is then that of
// the change, so that it may take the clipboard back).
void OfferWithXclip(const std::string& File) {
    bool Changed = false;
    const QMetaObject::Connection Watch = QObject::connect(
        QGuiApplication::clipboard(), &QClipboard::changed,
        [&](QClipboard::Mode Mode) { Changed = Changed || Mode == QClipboard::Clipboard; });
    const std::string Command = "xclip -selection clipboard -i '" + File + "' >/dev/null 2>&1";
    if (std::system(Command.c_str()) != 0)
        std::abort();
    QTimer Poll;
    Poll.start(20);
    QElapsedTimer Waited;
    Waited.start();
    while (!Changed && Waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    QObject::disconnect(Watch);
}

// tr's sets for the bytes "Рус <=> Eng" changes, as octal escapes.
std::string TrSets() {
    std::string From, To;
    for (int Byte = 1; Byte < 256; ++Byte) {
        std::string Converted;
        convert::SwapLayouts(std::string(1, static_cast<char>(Byte)), Converted);
        if (Converted.size() != 1 || static_cast<unsigned char>(Converted[0]) == Byte)
            continue;
        char Octal[8];
        std::snprintf(Octal, sizeof Octal, "\\%03o", Byte);
        From += Octal;
        std::snprintf(Octal, sizeof Octal, "\\%03o", static_cast<unsigned char>(Converted[0]));
        To += Octal;
    }
    return "'" + From + "' '" + To + "'";
}

double StatusMiB(const char* Field);

// Events for a while, as the running program would take them.
void ProcessEventsFor(int Milliseconds) {
    QElapsedTimer Waited;
    Waited.start();
    while (Waited.elapsed() < Milliseconds)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// The resident memory of the window made and settled, before any command.
double IdleMiB = 0;

TFMain* Window() {
    static TFMain* Value = [] {
        Seams::SetTrayAvailable(true);
        auto* Form = new TFMain(Application);
        Form->RadioButton2->SetChecked(true);
        ProcessEventsFor(500);
        IdleMiB = StatusMiB("VmRSS:");
        return Form;
    }();
    return Value;
}

double StatusMiB(const char* Field) {
    std::ifstream Status("/proc/self/status");
    std::string Word;
    while (Status >> Word) {
        if (Word == Field) {
            double KiB = 0;
            Status >> KiB;
            return KiB / 1024;
        }
    }
    return 0;
}

// The peak resident size starts again from the current one.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

std::map<std::string, double> MeanSeconds;

void Record(benchmark::State& State, const std::string& Name, double Seconds) {
    MeanSeconds[Name] = Seconds / static_cast<double>(State.iterations());
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * TextBytes));
}

void Command(benchmark::State& State, bool Lines) {
    TFMain* Form = Window();
    double Seconds = 0;
    double PeakGrowth = 0;
    for (auto _ : State) {
        State.PauseTiming();
        OfferWithXclip(SourceFile(Lines));
        const double Before = StatusMiB("VmRSS:");
        ResetPeak();
        const auto Start = std::chrono::steady_clock::now();
        State.ResumeTiming();
        Form->EngClick(nullptr);
        State.PauseTiming();
        if (!QGuiApplication::clipboard()->ownsClipboard())
            State.SkipWithError("the result does not own the clipboard");
        Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        PeakGrowth = std::max(PeakGrowth, StatusMiB("VmHWM:") - Before);
        State.ResumeTiming();
    }
    Record(State, std::string("Command") + (Lines ? "Lines" : "OneLine"), Seconds);
    State.counters["peak_growth_MiB"] = PeakGrowth;
    State.counters["peak_per_text"] = PeakGrowth / (TextBytes / 1048576.0);
    // What stays a second after the last command, while the result owns the clipboard.
    ProcessEventsFor(1000);
    State.counters["idle_MiB"] = IdleMiB;
    State.counters["after_MiB"] = StatusMiB("VmRSS:");
    State.counters["after_per_idle"] = StatusMiB("VmRSS:") / IdleMiB;
}

void Pipeline(benchmark::State& State, bool Lines) {
    const std::string Command = "xclip -selection clipboard -o | iconv -f UTF-8 -t CP1251 | tr " +
                                TrSets() +
                                " | iconv -f CP1251 -t UTF-8 | xclip -selection clipboard -i "
                                ">/dev/null 2>&1";
    double Seconds = 0;
    for (auto _ : State) {
        State.PauseTiming();
        OfferWithXclip(SourceFile(Lines));
        const auto Start = std::chrono::steady_clock::now();
        State.ResumeTiming();
        if (std::system(Command.c_str()) != 0)
            State.SkipWithError("the pipeline failed");
        State.PauseTiming();
        Seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
        State.ResumeTiming();
    }
    Record(State, std::string("Pipeline") + (Lines ? "Lines" : "OneLine"), Seconds);
}

BENCHMARK_CAPTURE(Pipeline, Lines, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Command, Lines, true)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Pipeline, OneLine, false)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Command, OneLine, false)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    BenchDesktop OwnDesktop(BenchDesktop::Tray::Without);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    // As the program does.
    KeepLargeBlocksInHeap();
    {
        TApplication App(argc, argv);
        Application->Initialize();
        SetDirectUtf8Reader(X11ClipboardUtf8Reader());
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        for (const char* Case : {"Lines", "OneLine"}) {
            const double Pipeline = MeanSeconds[std::string("Pipeline") + Case];
            const double Command = MeanSeconds[std::string("Command") + Case];
            if (Pipeline > 0 && Command > 0)
                std::printf("%-8s command / pipeline = %.2f (goal <= 0.5)\n", Case,
                            Command / Pipeline);
        }
    }
    std::remove(SourceFile(true).c_str());
    std::remove(SourceFile(false).c_str());
    return 0;
}
