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

    CVoProject project;
    CVoPanel* panel = nullptr;
};

// Baseline: the bare storing of the same panel's components and the nodes of both trees, as
// the generated panel has them (a feeder for every nine breakers, an output below each
// breaker), which any layout of them needs at least.
void BM_BuildPanelTrees(benchmark::State& state)
{
    GeneratedPanel fixture(1);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ComponentMap components;
        CVoNode circuitRoot(ID_NONE);
        CVoNode cabinetRoot(ID_NONE);
        std::uint16_t id = 0;
        const auto add = [&components, &id](std::uint16_t nAssemblyID) {
            auto component = std::make_unique<CVoComponent>();
            component->SetAssemblyID(nAssemblyID);
            // The IDs come in ascending order: each goes at the end of the map.
            components.emplace_hint(components.end(), id, std::move(component));
            return id++;
        };
        CVoNode* feeder = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 0) {
                const std::uint16_t feederId = add(kGeneratedFeeder);
                feeder = circuitRoot.AddChild(std::make_unique<CVoNode>(feederId));
                cabinetRoot.AddChild(std::make_unique<CVoNode>(feederId));
                continue;
            }
            const std::uint16_t breakerId = add(kGeneratedBreaker);
            CVoNode* breaker = feeder->AddChild(std::make_unique<CVoNode>(breakerId));
            cabinetRoot.AddChild(std::make_unique<CVoNode>(breakerId));
            breaker->AddChild(std::make_unique<CVoNode>(add(kGeneratedOutput)));
        }
        benchmark::DoNotOptimize(components.size());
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
