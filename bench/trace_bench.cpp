// The trace's figures on runs of about a million steps: recording, memory per step, and the questions the pages ask
// (a frame, a cell's last write and reads, the screen's last lines at some step).
// `trace_bench --steps FILE...` prints each program's step count and the trace's bytes per step instead (as recorded,
// then with the cells' histories indexed).
#include "build.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace {

const char* const kPrograms[] = {"bubble_sort", "sieve", "prefix_sums", "printing"};

std::string Source(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string ProgramPath(const benchmark::State& state) {
    return std::string(ARRAYDEMO_BENCH_PROGRAMS) + "/" + kPrograms[state.range(0)] + ".pas";
}

// Each program is recorded once and kept for the questions.
const Trace& RunOf(const benchmark::State& state) {
    static std::map<std::int64_t, std::shared_ptr<const Trace>> runs;
    auto& run = runs[state.range(0)];
    if (!run) run = BuildProgram(Source(ProgramPath(state))).trace;
    return *run;
}

void Programs(benchmark::internal::Benchmark* b) {
    b->ArgName("program");
    for (int p = 0; p < static_cast<int>(std::size(kPrograms)); ++p) b->Arg(p);
}

// Recording a run; the trace's bytes per step as recorded and once its cells' histories have been asked for.
void BM_Record(benchmark::State& state) {
    const std::string source = Source(ProgramPath(state));
    std::shared_ptr<const Trace> trace;
    for (auto _ : state) {
        trace = BuildProgram(source).trace;
        benchmark::DoNotOptimize(trace);
    }
    const double steps = trace->StepCount();
    state.SetLabel(kPrograms[state.range(0)]);
    state.counters["steps"] = steps;
    state.counters["bytes_per_step"] = static_cast<double>(trace->MemoryBytes()) / steps;
    benchmark::DoNotOptimize(trace->LastWriteBefore(0, trace->StepCount()));
    state.counters["with_histories"] = static_cast<double>(trace->MemoryBytes()) / steps;
}
BENCHMARK(BM_Record)->Apply(Programs)->Unit(benchmark::kMillisecond);

// The first question about a cell's history on a new run: every cell's writes and reads are indexed then.
void BM_FirstHistory(benchmark::State& state) {
    const std::string source = Source(ProgramPath(state));
    std::shared_ptr<const Trace> trace;
    for (auto _ : state) {
        state.PauseTiming();
        trace = BuildProgram(source).trace;  // the one before is freed here too
        state.ResumeTiming();
        benchmark::DoNotOptimize(trace->LastWriteBefore(0, trace->StepCount()));
    }
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_FirstHistory)->Apply(Programs)->Unit(benchmark::kMillisecond);

void BM_FrameAt(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    for (auto _ : state) benchmark::DoNotOptimize(trace.FrameAt(step(rng)));
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_FrameAt)->Apply(Programs)->Unit(benchmark::kMicrosecond);

// Every step's writes in order, as loading a program into the window scans them for the widest value.
void BM_ScanWrites(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    for (auto _ : state) {
        std::int64_t sum = 0;
        for (int k = 1; k <= trace.StepCount(); ++k)
            for (const auto& w : trace.WritesAt(k)) sum += w.value.value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_ScanWrites)->Apply(Programs)->Unit(benchmark::kMillisecond);

// A cell's history as its tooltip tells it: the last write up to a step, then the reads of that value since.
void BM_CellHistory(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    std::uniform_int_distribution<int> cell(0, trace.Layout().CellCount() - 1);
    std::size_t reads = 0;
    for (auto _ : state) {
        const int k = step(rng), c = cell(rng);
        const int written = trace.LastWriteBefore(c, k);
        reads += trace.ReadsBetween(c, written, k).size();
    }
    state.SetLabel(kPrograms[state.range(0)]);
    state.counters["reads"] = benchmark::Counter(static_cast<double>(reads), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CellHistory)->Apply(Programs)->Unit(benchmark::kMicrosecond);

void BM_LastWriteBefore(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    std::uniform_int_distribution<int> cell(0, trace.Layout().CellCount() - 1);
    for (auto _ : state) benchmark::DoNotOptimize(trace.LastWriteBefore(cell(rng), step(rng)));
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_LastWriteBefore)->Apply(Programs)->Unit(benchmark::kMicrosecond);

// Every cell's history at the last step, as a jump to the end once announced them all.
void BM_AllHistoriesAtEnd(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    const int k = trace.StepCount() - 1;
    for (auto _ : state) {
        std::size_t reads = 0;
        for (int c = 0; c < trace.Layout().CellCount(); ++c)
            reads += trace.ReadsBetween(c, trace.LastWriteBefore(c, k), k).size();
        benchmark::DoNotOptimize(reads);
    }
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_AllHistoriesAtEnd)->Apply(Programs)->Unit(benchmark::kMillisecond);

// The values and marks of a random step, as the memory panel and the trace table need them.
void BM_FrameWithoutScreen(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    for (auto _ : state) benchmark::DoNotOptimize(trace.FrameAt(step(rng), WithScreen::No));
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_FrameWithoutScreen)->Apply(Programs)->Unit(benchmark::kMicrosecond);

// The last 30 lines of the screen at a random step, as a screen panel of 30 lines shows them.
void BM_ScreenTail(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> step(1, trace.StepCount());
    for (auto _ : state) benchmark::DoNotOptimize(trace.ScreenTail(step(rng), 30));
    state.SetLabel(kPrograms[state.range(0)]);
}
BENCHMARK(BM_ScreenTail)->Apply(Programs)->Unit(benchmark::kMicrosecond);

int PrintSteps(int count, char** files) {
    for (int i = 0; i < count; ++i) {
        const BuiltProgram built = BuildProgram(Source(files[i]));
        if (!built.Ok()) {
            std::fprintf(stderr, "%s: %s\n", files[i], built.FirstError().c_str());
            return 1;
        }
        const int steps = built.trace->StepCount();
        const double recorded = static_cast<double>(built.trace->MemoryBytes()) / steps;
        built.trace->LastWriteBefore(0, steps);
        std::printf("%s %d %.2f %.2f\n", files[i], steps, recorded, static_cast<double>(built.trace->MemoryBytes()) / steps);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--steps") == 0) return PrintSteps(argc - 2, argv + 2);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
