// Cost of checking an answer, explaining a cell and guessing step by step on long runs (100 000 and 1 000 000 steps).
#include "check_answer.h"
#include "explain.h"
#include "guess_mode.h"

#include <benchmark/benchmark.h>
#include <map>

namespace {

// k and B[0..10]: each round sets k, then B[k mod 10] := B[(k + 5) mod 10] + 1; B[10] is written only by step 1.
std::shared_ptr<const Trace> LongRun(int steps) {
    MemoryLayout layout;
    layout.AddScalar("k");
    layout.AddArray("B", 0, 10);
    TraceBuilder builder({"B[10] := 1;", "for k := 1 to n do", "  B[k mod 10] := B[(k + 5) mod 10] + 1;"}, layout);
    StepRecord step;
    step.line = 1;
    step.writes = {{11, CellValue::Int(1)}};
    builder.Add(step);
    std::vector<std::int32_t> b(11, 0);
    for (int k = 1; builder.StepCount() + 2 < steps; ++k) {
        step.Clear();
        step.line = 2;
        step.writes = {{0, CellValue::Int(k)}};
        builder.Add(step);
        step.Clear();
        step.line = 3;
        const int to = k % 10, from = (k + 5) % 10;
        b[static_cast<std::size_t>(to)] = b[static_cast<std::size_t>(from)] + 1;
        step.writes = {{1 + to, CellValue::Int(b[static_cast<std::size_t>(to)])}};
        step.marks = {{1 + from, Mark::Read}, {1 + to, Mark::Written}};
        builder.Add(step);
    }
    builder.EndRun();
    return builder.Finish();
}

const Trace& RunOf(const benchmark::State& state) {
    static std::map<std::int64_t, std::shared_ptr<const Trace>> runs;
    auto& run = runs[state.range(0)];
    if (!run) run = LongRun(static_cast<int>(state.range(0)));
    return *run;
}

void BM_CheckAnswer(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    const PupilAnswer answer{std::vector<std::optional<CellAnswer>>(11, CellAnswer(3)), {}, {}};
    for (auto _ : state) benchmark::DoNotOptimize(CheckAnswer(trace, answer));
}
BENCHMARK(BM_CheckAnswer)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// A cell written near the end: the chain runs to its step limit over recent steps.
void BM_ExplainRecentCell(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    for (auto _ : state) benchmark::DoNotOptimize(ExplanationPieces(trace.Layout(), ExplainFinal(trace, 1)));
}
BENCHMARK(BM_ExplainRecentCell)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// B[10], written at step 1 only: finding its write scans the whole run back.
void BM_ExplainOldestCell(benchmark::State& state) {
    const Trace& trace = RunOf(state);
    for (auto _ : state) benchmark::DoNotOptimize(ExplanationPieces(trace.Layout(), ExplainFinal(trace, 11)));
}
BENCHMARK(BM_ExplainOldestCell)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// Stepping a whole run by hand with every question answered, against plain Next.
void BM_StepWholeRun(benchmark::State& state, bool guessing) {
    const Trace& trace = RunOf(state);
    auto shared = std::shared_ptr<const Trace>(&trace, [](const Trace*) {});
    for (auto _ : state) {
        Player player(shared);
        GuessMode guess(player);
        guess.SetOn(guessing);
        player.Start();
        while (player.State() == RunState::Manual) {
            if (const auto& q = guess.Pending()) {
                guess.Answer(q->value.value);
            } else {
                player.Next();
            }
        }
        benchmark::DoNotOptimize(guess.Right());
    }
    state.SetItemsProcessed(state.iterations() * trace.StepCount());
}
BENCHMARK_CAPTURE(BM_StepWholeRun, plain, false)->Arg(100'000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StepWholeRun, guessing, true)->Arg(100'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
