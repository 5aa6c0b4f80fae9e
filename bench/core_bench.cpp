// Cost of playing the demonstration on the core alone: one whole run, Start plus 86 Next.
#include "demo_form.h"

#include <benchmark/benchmark.h>

namespace {

void BM_WholeRunByHand(benchmark::State& state) {
    TForm1 form;
    for (auto _ : state) {
        form.bbStart->Click();
        for (int i = 0; i < 86; ++i) form.bbNext->Click();
        benchmark::DoNotOptimize(form.A);
    }
    state.SetItemsProcessed(state.iterations() * 87);  // steps
}
BENCHMARK(BM_WholeRunByHand);

void BM_FormCreate(benchmark::State& state) {
    for (auto _ : state) {
        TForm1 form;
        benchmark::DoNotOptimize(form.ZA);
    }
}
BENCHMARK(BM_FormCreate);

}  // namespace

BENCHMARK_MAIN();
