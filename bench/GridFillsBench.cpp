#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/GridRowList.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"

namespace {

// A live project of n installation consumers drawn from a hundred priced parts, each consumer
// named, the quantities counted.
struct ListProject {
    explicit ListProject(int nObjects)
    {
        for (int i = 0; i < 100; ++i) {
            const std::string description = "Presa " + std::to_string(i);
            AddBenchAssembly(project, static_cast<std::uint16_t>(i + 1), "Consumer",
                             {{"Description", description.c_str()},
                              {"Manufacturer", "Corvel"},
                              {"Price", "12.34"},
                              {"UnitPerPack", "10"}});
        }
        for (int i = 0; i < nObjects; ++i) {
            auto object = std::make_unique<CVoComponent>();
            object->SetAssemblyID(i % 100 + 1);
            object->SetProperty("DeviceName", "E" + std::to_string(nObjects - i));
            project.m_mapInstallationObjects[static_cast<std::uint16_t>(1000 + i)] = std::move(object);
        }
        project.UpdateQuantities(true);
    }

    CVoProject project;
};

// Baseline of the grid: the rows of the bill of materials alone.
void BM_GridBuildBomRowsBaseline(benchmark::State& state)
{
    ListProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CStringArray rows;
        fixture.project.BuildBomRows(rows, TREE_INSTALLATION);
        benchmark::DoNotOptimize(rows.data());
    }
}
BENCHMARK(BM_GridBuildBomRowsBaseline)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The grid's fill: the quantities counted, the rows built, split into cells and given their
// part records.
void BM_FillBomGrid(benchmark::State& state)
{
    ListProject fixture(static_cast<int>(state.range(0)));
    CVoGridRowList grid;
    for (auto _ : state) {
        fixture.project.FillBomGrid(grid, TREE_INSTALLATION);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_FillBomGrid)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Baseline of the list: the IDs of the listed objects in list order.
void BM_CollectListIdsBaseline(benchmark::State& state)
{
    ListProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<int> ids;
        fixture.project.CollectSortedInstallationIds(ids, "", 0);
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_CollectListIdsBaseline)->Arg(5000)->Unit(benchmark::kMillisecond);

// The installation part list: its list-only properties stamped and removed, a row an object.
void BM_FillPartListGrid(benchmark::State& state)
{
    ListProject fixture(static_cast<int>(state.range(0)));
    CVoGridRowList grid;
    for (auto _ : state) {
        fixture.project.FillPartListGrid(grid, TREE_INSTALLATION, LIST_PARTS);
        benchmark::DoNotOptimize(grid.GetRowCount());
    }
}
BENCHMARK(BM_FillPartListGrid)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
