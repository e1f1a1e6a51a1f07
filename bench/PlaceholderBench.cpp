#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "drawing/DataText.h"

namespace {

// One text of n distinct placeholders, every second an optional one that no map fills, so that
// each of those is removed with its blanks. Resolved (range 1 = 1) against its baseline (0):
// copying the same text. Linear when the time per placeholder stays flat as n grows.
void BM_ResolveManyPlaceholdersWithEmptyOptionals(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    PropertyMap map;
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            const std::string key = "Key" + std::to_string(i);
            map[key] = "v" + std::to_string(i);
            text += "[" + key + "] ";
        } else {
            text += "[Location" + std::to_string(i) + "] ";
        }
    }
    const std::vector<const PropertyMap*> stack = {&map};
    if (state.range(1) != 0) {
        for (auto _ : state)
            benchmark::DoNotOptimize(ResolvePlaceholders(text, stack, false));
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(std::string(text));
    }
    state.counters["per_placeholder"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResolveManyPlaceholdersWithEmptyOptionals)
    ->ArgsProduct({{100, 1000, 10000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
