#include <benchmark/benchmark.h>

#include "platform/Types.h"

static void BM_RectNormalize(benchmark::State& state)
{
    CRect r(10, 20, -5, -7);
    for (auto _ : state) {
        CRect c = r;
        c.NormalizeRect();
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_RectNormalize);
