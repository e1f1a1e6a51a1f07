/*
 * Times the making of length and point texts and the point-in-polygon test. The two length
 * benchmarks run the same loop over the same values, so their times compare directly. Outline and
 * query points are built before the timed loop, which leaves only the test measured.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "platform/Text.h"

namespace {

// Baseline for the length texts: the C library's own formatting into a string.
void BM_SnprintfLengthMm(benchmark::State& state)
{
    double mm = 12.345;
    for (auto _ : state) {
        char buffer[32];
        int n = std::snprintf(buffer, sizeof buffer, "%.2fmm", mm);
        std::string text(buffer, static_cast<std::size_t>(n));
        benchmark::DoNotOptimize(text);
        // A new value each pass keeps the text from being a constant.
        mm += 0.001;
    }
}
BENCHMARK(BM_SnprintfLengthMm);

void BM_FormatLengthMm(benchmark::State& state)
{
    double mm = 12.345;
    for (auto _ : state) {
        std::string text = Format("%.2fmm", mm);
        benchmark::DoNotOptimize(text);
        mm += 0.001;
    }
}
BENCHMARK(BM_FormatLengthMm);

void BM_FormatPointMm(benchmark::State& state)
{
    int x = 12345;
    for (auto _ : state) {
        std::string text = FormatPointMm(x, -x);
        benchmark::DoNotOptimize(text);
        ++x;
    }
}
BENCHMARK(BM_FormatPointMm);

// A star-shaped room outline of 1000 vertices around the origin, radius 5 to 10 m.
std::vector<CPoint> StarPolygon(int vertices)
{
    std::vector<CPoint> polygon;
    polygon.reserve(static_cast<std::size_t>(vertices));
    for (int i = 0; i < vertices; ++i) {
        double angle = 2.0 * 3.141592653589793 * i / vertices;
        // An even count alternates long and short all round; an odd one puts two 10 m vertices
        // together where the outline closes.
        double radius = (i % 2 == 0 ? 10000.0 : 5000.0) * UnitsPerMm;
        polygon.emplace_back(static_cast<int>(radius * std::cos(angle)), static_cast<int>(radius * std::sin(angle)));
    }
    return polygon;
}

void BM_IsPointInPolygon(benchmark::State& state)
{
    const std::vector<CPoint> polygon = StarPolygon(static_cast<int>(state.range(0)));
    // Points spread from -10 m to 9.9 m on both axes, inside and outside the star: i = 1 gives 131
    // - 100 = 31, so x = 3.1 m, and y = 9.7 m.
    std::vector<CPoint> queries;
    for (int i = 0; i < 64; ++i)
        queries.emplace_back((i * 331 % 200 - 100) * 100 * UnitsPerMm, (i * 197 % 200 - 100) * 100 * UnitsPerMm);
    std::size_t q = 0;
    for (auto _ : state) {
        const CPoint& p = queries[q++ % queries.size()];
        benchmark::DoNotOptimize(IsPointInPolygon(p.x, p.y, polygon));
    }
    // Counts vertices, not queries, so the rate is comparable between outline sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IsPointInPolygon)->Arg(1000);

}  // namespace
