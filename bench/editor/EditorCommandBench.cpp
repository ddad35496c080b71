// A command on the editor as Ctrl+1 runs it, on 10 MiB of text, beside
// setting the same text into the editor once. Peak memory is reported too.
#include "form/Form.h"
#include "platform/core/CodePages.h"
#include "platform/qt/Application.h"
#include "platform/qt/Seams.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t TextBytes = 10u << 20;

AnsiString MixedText() {
    const AnsiString Line = Utf16ToBytes(
        CodePage::Ansi1251, u"Ghbdtn? vbh! Съешь же ещё этих мягких французских булок 123\r\n");
    AnsiString Text;
    Text.reserve(TextBytes + Line.size());
    while (Text.size() < TextBytes)
        Text += Line;
    Text.resize(TextBytes);
    return Text;
}

const AnsiString& Text() {
    static const AnsiString Value = MixedText();
    return Value;
}

TFMain* Window() {
    static TFMain* Value = [] {
        Seams::SetTrayAvailable(true);
        auto* Form = new TFMain(Application);
        return Form;
    }();
    return Value;
}

double PeakMemoryMiB() {
    std::ifstream Status("/proc/self/status");
    std::string Word;
    while (Status >> Word) {
        if (Word == "VmHWM:") {
            double KiB = 0;
            Status >> KiB;
            return KiB / 1024;
        }
    }
    return 0;
}

void SetTextOnce(benchmark::State& State) {
    TMemo* Memo = Window()->Memo1;
    for (auto _ : State) {
        State.PauseTiming();
        Memo->Clear();
        State.ResumeTiming();
        Memo->Lines()->SetText(Text());
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text().size()));
    State.counters["peak_MiB"] = PeakMemoryMiB();
}

void CtrlOneCommand(benchmark::State& State) {
    TFMain* Form = Window();
    for (auto _ : State) {
        State.PauseTiming();
        Form->Memo1->Lines()->SetText(Text());
        State.ResumeTiming();
        std::uint16_t Key = '1';
        Form->FormKeyDown(Form->Memo1, Key, ssCtrl);
    }
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Text().size()));
    State.counters["peak_MiB"] = PeakMemoryMiB();
}

BENCHMARK(SetTextOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(CtrlOneCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TApplication App(argc, argv);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
