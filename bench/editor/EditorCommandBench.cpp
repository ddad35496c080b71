// The editor under the operations a user runs on big texts, each until the
// window has painted the result: setting a text, pasting it, loading it from
// a file, a command as Ctrl+1 runs it, a click on DOS, select all and copy.
// Texts in 60-byte lines stand beside the same characters on one line
// without a blank, so that the two can be compared in one run. Peak memory
// is counted from the start of each benchmark.
#include "form/Form.h"
#include "platform/core/LargeBlocks.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Seams.h"
#include "tests/support/CodePageText.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <utility>

namespace {

constexpr std::size_t MiB = 1u << 20;
enum Shape { InLines, OneLine };

// Latin and code page 1251 Cyrillic letters and punctuation, no blank.
AnsiString Sample(std::size_t Bytes, Shape Kind) {
    static const AnsiString Run =
        "Ghbdtn?vbh!\xD1\xFA\xE5\xF8\xFC\xE6\xE5\xE5\xF9\xB8\xFD\xF2\xE8\xF5"
        "\xEC\xFF\xE3\xEA\xE8\xF5\xF4\xF0\xE0\xED\xF6\xF3\xE7\xF1\xEA\xE8"
        "\xF5\xE1\xF3\xEB\xEE\xEA"
        "123,.;:\xC0\xC1\xC2\xC3\xC4\xC5\xA8\xC6\xC7"
        "\xC8\xC9\xCA";
    AnsiString Text;
    Text.reserve(Bytes + Run.size() + 2);
    while (Text.size() < Bytes) {
        Text += Run;
        if (Kind == InLines)
            Text += "\r\n";
    }
    Text.resize(Bytes);
    if (Text.back() == '\r')
        Text.back() = '.';
    return Text;
}

const AnsiString& Text(std::size_t Bytes, Shape Kind) {
    static std::map<std::pair<std::size_t, Shape>, AnsiString> Texts;
    auto [At, Added] = Texts.try_emplace({Bytes, Kind});
    if (Added)
        At->second = Sample(Bytes, Kind);
    return At->second;
}

TFMain* Window() {
    static TFMain* Value = [] {
        Seams::SetTrayAvailable(true);
        auto* Form = new TFMain(Application);
        Form->Show();
        QApplication::processEvents();
        return Form;
    }();
    return Value;
}

// What the user waits for: the editor painted with its new text.
void Paint() {
    QApplication::processEvents();
    static_cast<QAbstractScrollArea*>(Window()->Memo1->Widget())->viewport()->repaint();
}

void Fill(const AnsiString& Value) {
    Window()->Memo1->Lines()->SetText(Value);
    Paint();
}

void ResetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A figure of /proc/self/status in MiB: "VmHWM:" the peak, "VmRSS:" the present.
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

double PeakMemoryMiB() {
    return StatusMiB("VmHWM:");
}

double CurrentMemoryMiB() {
    return StatusMiB("VmRSS:");
}

// Sizes in MiB and the text's shape.
std::size_t SizeOf(const benchmark::State& State) {
    return static_cast<std::size_t>(State.range(0)) * MiB;
}

Shape ShapeOf(const benchmark::State& State) {
    return static_cast<Shape>(State.range(1));
}

void Report(benchmark::State& State, std::size_t Bytes) {
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * Bytes));
    State.counters["peak_MiB"] = PeakMemoryMiB();
}

void SetText(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    ResetPeakMemory();
    for (auto _ : State) {
        State.PauseTiming();
        Fill("");
        State.ResumeTiming();
        Fill(Value);
    }
    Report(State, Value.size());
}

void Paste(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    TMemo* Memo = Window()->Memo1;
    Fill(Value);
    Memo->SelectAll();
    Memo->CopyToClipboard();
    ResetPeakMemory();
    for (auto _ : State) {
        State.PauseTiming();
        Fill("");
        State.ResumeTiming();
        Memo->PasteFromClipboard();
        Paint();
    }
    Report(State, Value.size());
}

void Load(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    const std::filesystem::path File =
        std::filesystem::temp_directory_path() / "tesvar-editor-bench.txt";
    std::ofstream(File, std::ios::binary).write(Value.data(), static_cast<long>(Value.size()));
    ResetPeakMemory();
    for (auto _ : State) {
        State.PauseTiming();
        Fill("");
        State.ResumeTiming();
        Window()->Memo1->Lines()->LoadFromFile(File.string());
        Paint();
    }
    std::filesystem::remove(File);
    Report(State, Value.size());
}

void CtrlOne(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    TFMain* Form = Window();
    ResetPeakMemory();
    for (auto _ : State) {
        State.PauseTiming();
        Fill(Value);
        State.ResumeTiming();
        std::uint16_t Key = '1';
        Form->FormKeyDown(Form->Memo1, Key, ssCtrl);
        Paint();
    }
    Report(State, Value.size());
}

void DosClick(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    TFMain* Form = Window();
    Fill(Value);
    ResetPeakMemory();
    for (auto _ : State) {
        Form->CkDosClick(Form->CkDos);
        Paint();
        State.PauseTiming();
        Form->CkWinClick(Form->CkWin);
        Paint();
        State.ResumeTiming();
    }
    Report(State, Value.size());
}

void SelectAll(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), InLines);
    TMemo* Memo = Window()->Memo1;
    Fill(Value);
    ResetPeakMemory();
    for (auto _ : State) {
        State.PauseTiming();
        Memo->SetSelStart(0);
        State.ResumeTiming();
        // As typed: the editor's own Ctrl+A also sets the X selection.
        QKeyEvent Press(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, QStringLiteral("\x01"));
        QApplication::sendEvent(Memo->Widget(), &Press);
        Paint();
    }
    Report(State, Value.size());
}

// Each iteration copies the selection, and with `ReadText` reads the clipboard's text too.
void TimeCopies(benchmark::State& State, std::size_t Bytes, const std::function<void()>& CopyIt,
                bool ReadText) {
    ResetPeakMemory();
    for (auto _ : State) {
        CopyIt();
        if (ReadText)
            benchmark::DoNotOptimize(QGuiApplication::clipboard()->text().size());
        State.PauseTiming();
        QGuiApplication::clipboard()->clear();
        State.ResumeTiming();
    }
    Report(State, Bytes);
}

void Copy(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), InLines);
    TMemo* Memo = Window()->Memo1;
    Fill(Value);
    Memo->SelectAll();
    TimeCopies(
        State, Value.size(), [Memo] { Memo->CopyToClipboard(); }, false);
}

// Copy until the clipboard's text can be read, beside a stock QPlainTextEdit holding the same
// characters (one paragraph per line). Each editor builds its text for the clipboard at its own
// moment, so the text is read in both.
void CopyAndRead(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    TMemo* Memo = Window()->Memo1;
    Fill(Value);
    Memo->SelectAll();
    TimeCopies(
        State, Value.size(), [Memo] { Memo->CopyToClipboard(); }, true);
    Fill("");
}

void StockCopyAndRead(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    QPlainTextEdit Stock;
    const std::u16string Characters = BytesToUtf16(CodePage::Ansi1251, Value);
    Stock.setPlainText(QString::fromUtf16(Characters.data(), Characters.size()));
    Stock.show();
    QApplication::processEvents();
    Stock.selectAll();
    TimeCopies(
        State, Value.size(), [&Stock] { Stock.copy(); }, true);
}

// The stock editor takes seconds (and gigabytes) to lay out 32 MiB on one line: one copy per
// repetition.
void ThirtyTwoMiB(benchmark::internal::Benchmark* Bench) {
    Bench->ArgNames({"MiB", "one_line"})->Args({32, OneLine})->Args({32, InLines});
    Bench->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);
}

// Ctrl+1 on a big text, then "Очистить": the memory that stays, against the memory before the
// text came (the benchmark's own copy of the sample text is counted in both).
void ClearAfterCommand(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), ShapeOf(State));
    TFMain* Form = Window();
    Fill("");
    const double Before = CurrentMemoryMiB();
    ResetPeakMemory();
    double After = 0;
    for (auto _ : State) {
        Fill(Value);
        std::uint16_t Key = '1';
        Form->FormKeyDown(Form->Memo1, Key, ssCtrl);
        Paint();
        Form->ClearClick(nullptr);
        Paint();
        After = CurrentMemoryMiB();
    }
    Report(State, Value.size());
    State.counters["before_MiB"] = Before;
    State.counters["after_clear_MiB"] = After;
}

// The peak memory a big text brings into the empty editor through each way in, beyond the memory
// before it came: pasted, loaded from a file, or set and then converted with Ctrl+1.
enum Way { ByPaste, ByLoad, ByCommand };

void PeakOfText(benchmark::State& State) {
    const AnsiString& Value = Text(SizeOf(State), InLines);
    const auto Path = static_cast<Way>(State.range(1));
    TFMain* Form = Window();
    const std::filesystem::path File =
        std::filesystem::temp_directory_path() / "tesvar-editor-bench-peak.txt";
    if (Path == ByPaste) {
        Fill(Value);
        Form->Memo1->SelectAll();
        Form->Memo1->CopyToClipboard();
    } else if (Path == ByLoad) {
        std::ofstream(File, std::ios::binary).write(Value.data(), static_cast<long>(Value.size()));
    }
    double Growth = 0;
    for (auto _ : State) {
        State.PauseTiming();
        Form->ClearClick(nullptr);
        Paint();
        // What the clear let go, Qt's objects deleted later among it, is back with the system
        // before counting starts: the figure is the text's own, whatever ran before.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GiveBackFreedMemory();
        const double Before = CurrentMemoryMiB();
        if (Path == ByCommand)
            Fill(Value);
        ResetPeakMemory();
        State.ResumeTiming();
        if (Path == ByPaste) {
            Form->Memo1->PasteFromClipboard();
        } else if (Path == ByLoad) {
            Form->Memo1->Lines()->LoadFromFile(File.string());
        } else {
            std::uint16_t Key = '1';
            Form->FormKeyDown(Form->Memo1, Key, ssCtrl);
        }
        Paint();
        Growth = std::max(Growth, PeakMemoryMiB() - Before);
    }
    std::filesystem::remove(File);
    Form->ClearClick(nullptr);
    Paint();
    Report(State, Value.size());
    State.counters["peak_growth_MiB"] = Growth;
    State.counters["peak_per_text"] = Growth / (static_cast<double>(Value.size()) / MiB);
}

void LineShapes(benchmark::internal::Benchmark* Bench) {
    Bench->ArgNames({"MiB", "one_line"});
    for (const int Size : {1, 8})
        for (const int Kind : {InLines, OneLine})
            Bench->Args({Size, Kind});
    Bench->Unit(benchmark::kMillisecond)->Iterations(3);
}

// A command's cost per MiB as the text grows.
void Growing(benchmark::internal::Benchmark* Bench) {
    Bench->ArgNames({"MiB", "one_line"});
    for (const int Size : {1, 4, 16, 32})
        Bench->Args({Size, InLines});
    Bench->Unit(benchmark::kMillisecond)->Iterations(3);
}

// A command on 10 MiB beside one fill of the editor.
void TenMiB(benchmark::internal::Benchmark* Bench) {
    Bench->ArgNames({"MiB", "one_line"})->Args({10, InLines});
    Bench->Unit(benchmark::kMillisecond)->MinTime(2.0);
}

BENCHMARK(SetText)->Apply(TenMiB);
BENCHMARK(CtrlOne)->Apply(TenMiB);
BENCHMARK(SelectAll)->Apply(TenMiB);
BENCHMARK(Copy)->Apply(TenMiB);
BENCHMARK(CtrlOne)->Name("CtrlOneGrowing")->Apply(Growing);
BENCHMARK(Paste)->Apply(LineShapes);
BENCHMARK(Load)->Apply(LineShapes);
BENCHMARK(CtrlOne)->Name("CtrlOneLines")->Apply(LineShapes);
BENCHMARK(DosClick)->Apply(LineShapes);
BENCHMARK(StockCopyAndRead)->Apply(ThirtyTwoMiB);
BENCHMARK(CopyAndRead)->Apply(ThirtyTwoMiB);
BENCHMARK(PeakOfText)
    ->ArgNames({"MiB", "paste_load_command"})
    ->Args({32, ByPaste})
    ->Args({32, ByLoad})
    ->Args({32, ByCommand})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(ClearAfterCommand)
    ->ArgNames({"MiB", "one_line"})
    ->Args({32, InLines})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char** argv) {
    // Under X (QT_QPA_PLATFORM=xcb) select all also offers the selection to
    // other programs.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    KeepLargeBlocksInHeap();
    TApplication App(argc, argv);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
