#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"

namespace {

// A live project with one panel of n devices, as a generated flat or office panel has them
// (BenchAssemblies.h).
struct GeneratedPanel {
    explicit GeneratedPanel(int nDevices)
    {
        RegisterModelClasses();
        AddGeneratedPanelKinds(project);
        panel = AddGeneratedPanel(project, nDevices, nullptr);
    }
    ~GeneratedPanel() { RemoveGeneratedPanelSymbols(project); }
    GeneratedPanel(const GeneratedPanel&) = delete;
    GeneratedPanel& operator=(const GeneratedPanel&) = delete;

    static void BuildTrees(CVoPanel& target, int nDevices)
    {
        BuildGeneratedPanelTrees(target, nDevices);
        target.SetSelectedId(ID_NONE);
    }

    CVoProject project;
    CVoPanel* panel = nullptr;
};

// Baseline: building the same panel's trees, component by component, without any layout.
void BM_BuildPanelTrees(benchmark::State& state)
{
    GeneratedPanel fixture(1);
    for (auto _ : state) {
        CVoPanel built;
        GeneratedPanel::BuildTrees(built, static_cast<int>(state.range(0)));
        benchmark::DoNotOptimize(built.GetComponents().size());
    }
}
BENCHMARK(BM_BuildPanelTrees)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AutoLayoutCabinets(benchmark::State& state)
{
    GeneratedPanel fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.panel->AutoLayoutCabinets();
        benchmark::DoNotOptimize(fixture.panel->GetTreeRoot(TREE_CABINET)->GetChildCount());
    }
}
BENCHMARK(BM_AutoLayoutCabinets)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_UpdatePanelOutputs(benchmark::State& state)
{
    GeneratedPanel fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.project.UpdatePanelOutputs();
        benchmark::DoNotOptimize(fixture.panel->GetProperty("PanelTagName"));
    }
}
BENCHMARK(BM_UpdatePanelOutputs)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_RebuildCircuitDiagrams(benchmark::State& state)
{
    GeneratedPanel fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.panel->RebuildCircuitDiagrams();
        benchmark::DoNotOptimize(fixture.panel->GetCircuitPages().size());
    }
}
BENCHMARK(BM_RebuildCircuitDiagrams)->Arg(30)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
