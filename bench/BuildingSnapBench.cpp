#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "bench/WalledPlan.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Project.h"

namespace {

using namespace walled_plan;

WalledPlan& Plan()
{
    static WalledPlan plan;
    return plan;
}

// What any pass over the page costs at least: every page object visited, its codes read.
std::int64_t WalkSymbolInstances(const CVoPaper& page)
{
    std::int64_t sum = 0;
    for (const auto& object : page.GetObjects()) {
        if (object->GetDataID() == DATAID_SYMBOL_INSTANCE)
            sum += object->GetComponentID() + object->GetKind();
    }
    return sum;
}

void BM_WalkSymbolInstancesBaseline(benchmark::State& state)
{
    const CVoPaper& page = *Plan().project.GetInstallationPage(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(WalkSymbolInstances(page));
}
BENCHMARK(BM_WalkSymbolInstancesBaseline)->Unit(benchmark::kMicrosecond);

// One frame of a drag over the plan: the outline of the element at the pointer, snapped. Each
// frame is followed by a bare walk of the same page, timed apart, so that the counter
// "perWalk" compares the two under the same load of the machine.
void SnapFrame(benchmark::State& state, DeviceType type, int nLength, CPoint pointer)
{
    using Clock = std::chrono::steady_clock;
    CVoProject& project = Plan().project;
    const CVoPaper& page = *project.GetInstallationPage(0);
    auto moving = Box(nLength, kWallThickness);
    moving->Offset(pointer.x, pointer.y);
    int snapped = -1;
    CPoint caught;
    Clock::duration snapping{};
    Clock::duration walking{};
    for (auto _ : state) {
        const auto start = Clock::now();
        const CPoint result = project.SnapToWallsAndChannels(*moving, type, -1, 0, TREE_INSTALLATION, pointer, pointer,
                                                             &snapped, &caught);
        benchmark::DoNotOptimize(result);
        const auto middle = Clock::now();
        state.PauseTiming();
        benchmark::DoNotOptimize(WalkSymbolInstances(page));
        walking += Clock::now() - middle;
        state.ResumeTiming();
        snapping += middle - start;
    }
    if (snapped < 0)
        state.SkipWithError("nothing was caught");
    // The benchmark's own time holds the pausing too; the frame alone is counted here.
    state.counters["frameUs"] = std::chrono::duration<double, std::micro>(snapping).count() /
                                static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["perWalk"] = static_cast<double>(snapping.count()) / static_cast<double>(walking.count());
}

// A wall whose lower-left corner comes 60 mm beside the lower-right corner of a wall in the
// middle of the plan, caught there.
void BM_SnapDraggedWall(benchmark::State& state)
{
    const CPoint target = WalledPlan::WallCentre(kWalls / 2);
    const CPoint corner(target.x + kWallLength / 2, target.y - kWallThickness / 2);
    SnapFrame(state, DEVTYPE_BUILDING_WALL, kWallLength,
              CPoint(corner.x + kWallLength / 2 + 60 * kMm, corner.y + kWallThickness / 2 + 40 * kMm));
}
BENCHMARK(BM_SnapDraggedWall)->Unit(benchmark::kMicrosecond);

// A window over the middle of that wall.
void BM_SnapDraggedWindow(benchmark::State& state)
{
    const CPoint target = WalledPlan::WallCentre(kWalls / 2);
    SnapFrame(state, DEVTYPE_BUILDING_WINDOW, 1200 * kMm, CPoint(target.x + 300 * kMm, target.y + 40 * kMm));
}
BENCHMARK(BM_SnapDraggedWindow)->Unit(benchmark::kMicrosecond);

}  // namespace
