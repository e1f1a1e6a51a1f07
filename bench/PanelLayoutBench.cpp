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

enum : std::uint16_t {
    kCabinet = 1,
    kDinPlate = 2,
    kBlankPlate = 3,
    kFeeder = 4,
    kBreaker = 5,
    kOutput = 6,
    kConsumer = 7,
    kPanelObject = 8,
};

// A live project with one panel of n devices, as a generated flat or office panel has them:
// feeders at the top, nine breakers below each, an output below every breaker, and a consumer
// on every output below the panel's installation object. The standard material is one wall
// cabinet, a DIN plate and a blank plate; the breakers carry a plain symbol.
struct GeneratedPanel {
    explicit GeneratedPanel(int nDevices)
    {
        RegisterModelClasses();
        const auto kind = [this](std::uint16_t nID, const char* pszType,
                                 std::initializer_list<std::pair<const char*, const char*>> values) {
            AddBenchAssembly(project, nID, pszType, values);
        };
        kind(kCabinet, "Cabinet",
             {{"CabinetType", "Wall"}, {"InnerHeight", "1200mm"}, {"InnerWidth", "500mm"}, {"Depth", "250mm"}});
        kind(kDinPlate, "FrontPlate",
             {{"CabinetType", "Wall"},
              {"FrontPlateType", "DIN"},
              {"FrontplateDefault", "On"},
              {"NumberOfCutOuts", "1"},
              {"InnerWidth", "432mm"},
              {"Height", "150mm"}});
        kind(kBlankPlate, "FrontPlate", {{"CabinetType", "Wall"}, {"FrontPlateType", "Full"}, {"Height", "50mm"}});
        kind(kFeeder, "SwitchDisconnector", {{"FrontPlateType", "DIN"}, {"InnerWidth", "36mm"}, {"Prefix", "Q"}});
        kind(kBreaker, "CircuitBreaker", {{"FrontPlateType", "DIN"}, {"InnerWidth", "18mm"}, {"Prefix", "Q"}});
        kind(kOutput, "Output", {{"Prefix", "W"}});
        kind(kConsumer, "Consumer", {{"DeviceGroup", "SocketOutlet"}, {"Power", "100.00"}});
        kind(kPanelObject, "Panel", {});

        auto symbol = std::make_unique<CVoDataCollection>();
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(0, 25 * UnitsPerMm);
        line->SetEnd(0, -25 * UnitsPerMm);
        symbol->AddData(std::move(line));
        for (const std::uint16_t id : {kFeeder, kBreaker, kOutput})
            SymbolMap[project.m_mapAssemblies.at(id)->GetSymbolKey()] = symbol->Clone();

        panel = project.CreatePanelData();
        for (const std::uint16_t id : {kCabinet, kDinPlate, kBlankPlate})
            panel->AddStandardMaterial(id);
        panel->SetProperty("PanelPlacementFullAutomatic", "Automatico");
        panel->SetProperty("PanelPlacementAlgorithm", "Circuito");
        BuildTrees(*panel, nDevices);

        auto panelObject = std::make_unique<CVoComponent>();
        panelObject->SetAssemblyID(kPanelObject);
        panelObject->SetProperty("PanelID", "0");
        project.m_mapInstallationObjects[0] = std::move(panelObject);
        CVoNode* panelNode = project.m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(0));
        std::vector<CVoComponent*> outputs;
        panel->CollectOutputs(outputs);
        std::uint16_t next = 1;
        for (const CVoComponent* output : outputs) {
            auto consumer = std::make_unique<CVoComponent>();
            consumer->SetAssemblyID(kConsumer);
            consumer->SetOutputLinkID(panel->GetComponentId(output));
            project.m_mapInstallationObjects[next] = std::move(consumer);
            panelNode->AddChild(std::make_unique<CVoNode>(next++));
        }
    }
    ~GeneratedPanel()
    {
        for (const std::uint16_t id : {kFeeder, kBreaker, kOutput})
            SymbolMap.erase(project.m_mapAssemblies.at(id)->GetSymbolKey());
    }
    GeneratedPanel(const GeneratedPanel&) = delete;
    GeneratedPanel& operator=(const GeneratedPanel&) = delete;

    static void BuildTrees(CVoPanel& target, int nDevices)
    {
        int feeder = ID_NONE;
        for (int i = 0; i < nDevices; ++i) {
            if (i % 10 == 0) {
                target.SetSelectedId(ID_NONE);
                feeder = target.AddComponent(kFeeder, TREE_CIRCUIT)->GetID();
                continue;
            }
            target.SetSelectedId(feeder);
            const int breaker = target.AddComponent(kBreaker, TREE_CIRCUIT)->GetID();
            target.SetSelectedId(breaker);
            target.AddComponent(kOutput, TREE_CIRCUIT);
        }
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
