// Loading another program into the shown window: compile and run, then rebuild the listing and memory views;
// and one Next on a long run. Figures for programs of growing step counts.
#include "form_window.h"
#include "program_source.h"
#include "variants.h"
#include "practice_set.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// A bubble sort of n elements: about n*n steps.
std::string SortProgram(int n) {
    const std::string size = std::to_string(n);
    return "program sort;\nvar\n  i, j, t: integer;\n  A: array[1.." + size + "] of integer;\nbegin\n"
           "  for i := 1 to " + size + " do\n    A[i] := (i * 37) mod 101;\n"
           "  for i := 1 to " + size + " - 1 do\n    for j := 1 to " + size + " - i do\n"
           "      if A[j] > A[j + 1] then\n      begin\n        t := A[j];\n        A[j] := A[j + 1];\n"
           "        A[j + 1] := t;\n      end;\nend.\n";
}

struct Window {
    DemonstrationForm form;
    FormWindow window{form};
    Window() { window.show(); }
};

void BM_BuildProgram(benchmark::State& state) {
    const std::string source = SortProgram(static_cast<int>(state.range(0)));
    int steps = 0;
    for (auto _ : state) steps = BuildProgram(source).trace->StepCount();
    state.counters["steps"] = steps;
}
BENCHMARK(BM_BuildProgram)->Arg(20)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_LoadIntoWindow(benchmark::State& state) {
    const auto trace = BuildProgram(SortProgram(static_cast<int>(state.range(0)))).trace;
    Window w;
    for (auto _ : state) {
        w.form.LoadProgram(trace, FileProgram({}, tree::Language::Pascal, "sort.pas", "sort.pas"));
        QApplication::processEvents();
    }
    state.counters["steps"] = trace->StepCount();
}
BENCHMARK(BM_LoadIntoWindow)->Arg(20)->Arg(200)->Arg(600)->Unit(benchmark::kMillisecond);

void BM_NextOnLongRun(benchmark::State& state) {
    const auto trace = BuildProgram(SortProgram(600)).trace;
    Window w;
    w.form.LoadProgram(trace, FileProgram({}, tree::Language::Pascal, "sort.pas", "sort.pas"));
    w.form.bbStart->Click();
    for (auto _ : state) {
        if (!w.form.bbNext->Enabled()) w.form.bbStart->Click();
        w.form.bbNext->Click();
        QApplication::processEvents();
    }
    state.counters["steps"] = trace->StepCount();
}
BENCHMARK(BM_NextOnLongRun)->Unit(benchmark::kMicrosecond);

void BM_NewVariant(benchmark::State& state) {
    const PracticeTask& task = PracticeTasks().at(static_cast<std::size_t>(state.range(0)));
    std::uint64_t seed = 0;
    for (auto _ : state) benchmark::DoNotOptimize(MakeVariant(task.source, ++seed));
    state.SetLabel(task.file);
}
BENCHMARK(BM_NewVariant)->Arg(0)->Arg(15)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
