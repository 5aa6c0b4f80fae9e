// Cost of playing the demonstration on the core alone: a whole run, recording it, and jumps along it.
#include "builtin_trace.h"
#include "demo_form.h"
#include "demo_program.h"

#include <random>

#include <benchmark/benchmark.h>

namespace {

void BM_WholeRunByHand(benchmark::State& state) {
    DemonstrationForm form;
    for (auto _ : state) {
        form.bbStart->Click();
        for (int i = 0; i < 86; ++i) form.bbNext->Click();
        benchmark::DoNotOptimize(form.Memory());
    }
    state.SetItemsProcessed(state.iterations() * 87);  // steps
}
BENCHMARK(BM_WholeRunByHand);

void BM_FormCreate(benchmark::State& state) {
    for (auto _ : state) {
        DemonstrationForm form;
        benchmark::DoNotOptimize(form.CodeListing);
    }
}
BENCHMARK(BM_FormCreate);

// Playing the step table once from its first step to its last, keeping every frame (no cache).
void BM_RecordBuiltinTrace(benchmark::State& state) {
    for (auto _ : state) {
        TraceBuilder builder(BuiltinListing(), BuiltinLayout(), {4, 6, 7, 11, 12, 13, 14, 15});
        DemoProgram program;
        StepRecord step;
        while (program.ExecuteNextStep(step) && !program.RunEnded()) builder.Add(step);
        builder.EndRun();
        benchmark::DoNotOptimize(builder.Finish());
    }
}
BENCHMARK(BM_RecordBuiltinTrace);

void BM_SeekToRandomStep(benchmark::State& state) {
    DemonstrationForm form;
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> step(1, 86);
    for (auto _ : state) form.GetPlayer().Seek(step(rng));
}
BENCHMARK(BM_SeekToRandomStep);

void BM_BackOneStep(benchmark::State& state) {
    DemonstrationForm form;
    form.GetPlayer().Seek(86);
    for (auto _ : state) {
        form.bbBackClick();
        if (form.GetPlayer().Step() == 1) form.GetPlayer().Seek(86);
    }
}
BENCHMARK(BM_BackOneStep);

}  // namespace

BENCHMARK_MAIN();
