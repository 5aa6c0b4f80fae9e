// The interpreter's figures: parsing the built-in listing, recording a run of a million steps, seeking in it.
#include "builtin_trace.h"
#include "pascal.h"

#include <benchmark/benchmark.h>

#include <random>

namespace {

std::string BuiltinSource() {
    std::string source;
    for (const auto& line : BuiltinListing()) source += line + "\n";
    return source;
}

// 1 + 4950 * (1 + 100 * 2 + 1) + 1 = 999 902 steps, the last one the end.
constexpr const char* kMillionSteps =
    "var i, j: integer;\n"
    "  A: array[0..99] of integer;\n"
    "begin\n"
    "  for i := 1 to 4950 do\n"
    "    for j := 0 to 99 do\n"
    "      A[j] := A[j] + i mod 7 - 3;\n"
    "end.\n";

void BM_CompileBuiltinListing(benchmark::State& state) {
    const std::string source = BuiltinSource();
    for (auto _ : state) benchmark::DoNotOptimize(pascal::Compile(source));
}
BENCHMARK(BM_CompileBuiltinListing);

void BM_RunMillionSteps(benchmark::State& state) {
    const pascal::Compilation compiled = pascal::Compile(kMillionSteps);
    std::size_t bytes = 0;
    int steps = 0;
    for (auto _ : state) {
        const pascal::RunResult run = pascal::Run(compiled);
        steps = run.trace->StepCount();
        bytes = run.trace->MemoryBytes();
        benchmark::DoNotOptimize(run);
    }
    state.SetItemsProcessed(state.iterations() * steps);
    state.counters["steps"] = steps;
    state.counters["trace_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["bytes_per_step"] = static_cast<double>(bytes) / steps;
}
BENCHMARK(BM_RunMillionSteps)->Unit(benchmark::kMillisecond);

// Half of the steps print a line: seeking also rebuilds the screen from the output before the step.
constexpr const char* kMillionStepsPrinting =
    "var i: integer;\n"
    "begin\n"
    "  for i := 1 to 499999 do\n"
    "    writeln(i mod 1000:4);\n"
    "end.\n";

void BM_SeekInMillionSteps(benchmark::State& state) {
    const pascal::RunResult run = pascal::Run(pascal::Compile(state.range(0) ? kMillionStepsPrinting : kMillionSteps));
    const Trace& trace = *run.trace;
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    for (auto _ : state) benchmark::DoNotOptimize(trace.FrameAt(step(rng)));
}
BENCHMARK(BM_SeekInMillionSteps)->ArgName("printing")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
