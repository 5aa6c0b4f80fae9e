// Python runs beside Pascal runs of the same algorithm: steps per second and trace bytes per step for a million
// steps, the layout-learning first run alone, seeking, and a run whose every step writes a big integer.
#include "pascal.h"
#include "python.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

// The same algorithm in both languages: about a million steps over a 100-element array.
constexpr const char* kPascalMillion =
    "var i, j: integer;\n"
    "  A: array[0..99] of integer;\n"
    "begin\n"
    "  for i := 1 to 4950 do\n"
    "    for j := 0 to 99 do\n"
    "      A[j] := A[j] + i mod 7 - 3;\n"
    "end.\n";

// 1 + 4950 * (1 + 100 * 2) + 1 = 994 952 steps, the last one the end.
constexpr const char* kPythonMillion =
    "A = [0] * 100\n"
    "for i in range(1, 4951):\n"
    "    for j in range(100):\n"
    "        A[j] = A[j] + i % 7 - 3\n";

// Every step writes a 101-digit number: what big integers cost the trace.
constexpr const char* kPythonBig =
    "x = 10 ** 100\n"
    "for i in range(250000):\n"
    "    x = x + i\n";

// What big integers' digits take beside the trace's own count: each written value's text and its shared block.
std::size_t DigitBytes(const Trace& trace) {
    std::size_t bytes = 0;
    for (int k = 1; k <= trace.StepCount(); ++k)
        for (const auto& w : trace.WritesAt(k))
            if (w.value.digits) bytes += sizeof(std::string) + w.value.digits->capacity() + 1 + 16;
    return bytes;
}

template <typename Run>
void Report(benchmark::State& state, Run run) {
    std::size_t bytes = 0;
    int steps = 0;
    for (auto _ : state) {
        const tree::RunResult result = run();
        steps = result.trace->StepCount();
        bytes = result.trace->MemoryBytes() + DigitBytes(*result.trace);
        benchmark::DoNotOptimize(result);
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["steps"] = steps;
    state.counters["trace_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["bytes_per_step"] = static_cast<double>(bytes) / steps;
}

void BM_PascalMillionSteps(benchmark::State& state) {
    const pascal::Compilation compiled = pascal::Compile(kPascalMillion);
    Report(state, [&] { return pascal::Run(compiled); });
}
BENCHMARK(BM_PascalMillionSteps)->Unit(benchmark::kMillisecond);

void BM_PythonMillionSteps(benchmark::State& state) {
    const python::Compilation compiled = python::Compile(kPythonMillion);
    Report(state, [&] { return python::Run(compiled); });
}
BENCHMARK(BM_PythonMillionSteps)->Unit(benchmark::kMillisecond);

// The first of the two runs: what learning the layout from the run costs.
void BM_PythonLayoutRunOnly(benchmark::State& state) {
    const python::Compilation compiled = python::Compile(kPythonMillion);
    for (auto _ : state) benchmark::DoNotOptimize(python::LayoutOfRun(compiled));
}
BENCHMARK(BM_PythonLayoutRunOnly)->Unit(benchmark::kMillisecond);

void BM_PythonBigIntegerSteps(benchmark::State& state) {
    const python::Compilation compiled = python::Compile(kPythonBig);
    Report(state, [&] { return python::Run(compiled); });
}
BENCHMARK(BM_PythonBigIntegerSteps)->Unit(benchmark::kMillisecond);

void BM_PythonSeekInMillionSteps(benchmark::State& state) {
    const tree::RunResult run = python::Run(python::Compile(kPythonMillion));
    const Trace& trace = *run.trace;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    for (auto _ : state) benchmark::DoNotOptimize(trace.FrameAt(step(rng)));
}
BENCHMARK(BM_PythonSeekInMillionSteps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
