#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"

namespace {

using Values = std::vector<std::pair<const char*, const char*>>;

constexpr std::uint16_t kCabinet = 1;
constexpr std::uint16_t kPlate = 2;
constexpr std::uint16_t kBreaker = 3;
constexpr std::uint16_t kResidual = 4;
constexpr std::uint16_t kOutput = 5;
constexpr int kDevicesPerPlate = 12;
constexpr int kPlatesPerCabinet = 12;

// A live project whose active panel holds n devices: tall cabinets of twelve plates, twelve
// two-module devices to a plate, every device in the circuit tree below a residual current
// device per plate and feeding one output.
struct CabinetProject {
    explicit CabinetProject(int nDevices)
    {
        Part(kCabinet, "Cabinet",
             {{"Width", "800"},
              {"Height", "2000"},
              {"InnerWidth", "630"},
              {"InnerHeight", "1800"},
              {"InnerOffsetX", "85"},
              {"InnerOffsetY", "100"}});
        Part(kPlate, "FrontPlate",
             {{"Width", "630"},
              {"Height", "150"},
              {"InnerWidth", "630"},
              {"InnerHeight", "45"},
              {"NumberOfCutOuts", "1"},
              {"InnerOffsetY", "75"}});
        Part(kBreaker, "CircuitBreaker",
             {{"Width", "35"},
              {"Height", "85"},
              {"InnerHeight", "45"},
              {"InnerOffsetY", "42.5"},
              {"NumberOfPoles", "1P+N"},
              {"Manufacturer", "Corvel"},
              {"ConnectionNumbers", "1;2;N;N"},
              {"RatedCurrent", "16 A"}});
        Part(kResidual, "CircuitBreaker",
             {{"Width", "35"},
              {"Height", "85"},
              {"InnerHeight", "45"},
              {"InnerOffsetY", "42.5"},
              {"NumberOfPoles", "2P"},
              {"ResidualCurrentProtection", "RCCB"},
              {"Manufacturer", "Mirelli"}});
        Part(kOutput, "Output", {});
        CVoPanel& panel = *project.CreatePanelData();
        CVoNode& cabinets = *panel.GetTreeRoot(TREE_CABINET);
        CVoNode& circuits = *panel.GetTreeRoot(TREE_CIRCUIT);
        CVoNode* cabinet = nullptr;
        CVoNode* opening = nullptr;
        CVoNode* feeder = nullptr;
        for (int i = 0; i < nDevices; ++i) {
            const int plate = i / kDevicesPerPlate;
            if (i % kDevicesPerPlate == 0 && plate % kPlatesPerCabinet == 0)
                cabinet = Add(panel, kCabinet, cabinets, cabinets);
            if (i % kDevicesPerPlate == 0) {
                opening = Add(panel, kPlate, cabinets, *cabinet)->GetChild(0);
                feeder = Add(panel, kResidual, cabinets, *opening);
                feeder = MoveBelow(circuits, feeder->GetID(), circuits);
                continue;
            }
            const int id = Add(panel, kBreaker, cabinets, *opening)->GetID();
            CVoNode* circuit = MoveBelow(circuits, id, *feeder);
            const int output = panel.GetFreeComponentId();
            panel.AddComponent(kOutput, TREE_CIRCUIT);
            MoveBelow(circuits, output, *circuit);
        }
    }

    // The node of the ID in the tree, moved to the end of the parent's children.
    static CVoNode* MoveBelow(CVoNode& root, int nID, CVoNode& parent)
    {
        CVoNode* node = root.FindNode(nID);
        if (node == nullptr)
            return parent.AddChild(std::make_unique<CVoNode>(nID));
        return parent.AddChild(node->GetParent()->RemoveChild(node));
    }

    // A new component of the assembly whose cabinet node goes below the parent.
    static CVoNode* Add(CVoPanel& panel, std::uint16_t nAssemblyID, CVoNode& root, CVoNode& parent)
    {
        const int id = panel.GetFreeComponentId();
        panel.AddComponent(nAssemblyID, TREE_CABINET);
        return &parent == &root && root.FindNode(id) != nullptr ? root.FindNode(id) : MoveBelow(root, id, parent);
    }

    void Part(std::uint16_t nID, const char* pszType, Values values)
    {
        AddBenchAssembly(project, nID, pszType, values);
    }

    CVoProject project;
};

void ClearFrontViews()
{
    for (auto it = SymbolMap.begin(); it != SymbolMap.end();)
        it = it->first.starts_with("Zoduv-") ? SymbolMap.erase(it) : std::next(it);
}

// Baseline: a copy of the panel's trees and components, which any drawing of them reads at least.
void BM_CabinetPanelCopyBaseline(benchmark::State& state)
{
    CabinetProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.project.GetActivePanel()->Clone());
}
BENCHMARK(BM_CabinetPanelCopyBaseline)->Arg(300)->Unit(benchmark::kMillisecond);

// The six cabinet pages, front views drawn afresh each time as after the first drawing of a part.
void BM_RebuildCabinetDrawings(benchmark::State& state)
{
    CabinetProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        ClearFrontViews();
        state.ResumeTiming();
        fixture.project.GetActivePanel()->RebuildCabinetDrawings();
    }
    ClearFrontViews();
}
BENCHMARK(BM_RebuildCabinetDrawings)->Arg(300)->Unit(benchmark::kMillisecond);

// The same with the front views cached, as every rebuild after the first runs.
void BM_RebuildCabinetDrawingsCached(benchmark::State& state)
{
    CabinetProject fixture(static_cast<int>(state.range(0)));
    fixture.project.GetActivePanel()->RebuildCabinetDrawings();
    for (auto _ : state)
        fixture.project.GetActivePanel()->RebuildCabinetDrawings();
    ClearFrontViews();
}
BENCHMARK(BM_RebuildCabinetDrawingsCached)->Arg(300)->Unit(benchmark::kMillisecond);

}  // namespace
