#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "model/Assembly.h"
#include "model/DroppedIds.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr std::uint16_t kFeeder = 1;
constexpr std::uint16_t kDevice = 2;
constexpr std::uint16_t kOutput = 3;

// A project's part records and assemblies of a breaker, a device and an output, published as the
// live project's while it lives, and a panel of n devices: feeders at the top, nine devices below
// each, an output below every device.
struct PanelOfDevices {
    explicit PanelOfDevices(int nDevices)
    {
        const std::pair<std::uint16_t, const char*> kinds[] = {
            {kFeeder, "CircuitBreaker"}, {kDevice, "CircuitBreaker"}, {kOutput, "Output"}};
        for (const auto& [id, type] : kinds) {
            const std::string partnumber = "P" + std::to_string(id);
            auto part = std::make_unique<CVoEquipment>();
            part->SetPartnumber(partnumber);
            part->SetProperty("DeviceType", type);
            part->SetProperty("Prefix", "Q");
            parts[partnumber] = std::move(part);
            auto assembly = std::make_unique<CVoAssembly>();
            assembly->SetID(id);
            assembly->SetMainPartnumber(partnumber);
            assemblies[id] = std::move(assembly);
        }
        BuildGeneratedPanelTrees(panel, nDevices, kFeeder, kDevice, kOutput);
    }
    ~PanelOfDevices()
    {
        ProjectPartRecords = publishedParts;
        ProjectAssemblies = publishedAssemblies;
    }
    PanelOfDevices(const PanelOfDevices&) = delete;
    PanelOfDevices& operator=(const PanelOfDevices&) = delete;

    PartRecordMap parts;
    AssemblyMap assemblies;
    PartRecordMap* publishedParts = std::exchange(ProjectPartRecords, &parts);
    AssemblyMap* publishedAssemblies = std::exchange(ProjectAssemblies, &assemblies);
    CVoPanel panel;
};

// Baseline: one walk over every node of both trees, which each operation below needs at least.
void BM_PanelTreeWalk(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    std::vector<int> ids;
    for (auto _ : state) {
        ids.clear();
        fixture.panel.GetTreeRoot(TREE_CIRCUIT)->CollectIds(ids);
        fixture.panel.GetTreeRoot(TREE_CABINET)->CollectIds(ids);
        benchmark::DoNotOptimize(ids.data());
    }
}
BENCHMARK(BM_PanelTreeWalk)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A device added below the selected feeder; it is deleted again outside the timing.
void BM_PanelAddComponent(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CVoNode* node = fixture.panel.AddComponent(kDevice, TREE_CIRCUIT);
        state.PauseTiming();
        fixture.panel.DeleteComponentNode(node);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelAddComponent)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// A device with its output deleted through its circuit node; it is added again outside the
// timing.
void BM_PanelDeleteComponentNode(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    CVoPanel& panel = fixture.panel;
    const int feeder = panel.GetSelectedId();
    for (auto _ : state) {
        state.PauseTiming();
        panel.SetSelectedId(feeder);
        CVoNode* node = panel.AddComponent(kDevice, TREE_CIRCUIT);
        panel.SetSelectedId(node->GetID());
        panel.AddComponent(kOutput, TREE_CIRCUIT);
        state.ResumeTiming();
        panel.DeleteComponentNode(node);
    }
}
BENCHMARK(BM_PanelDeleteComponentNode)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The derived electrical data of a list or a property edit: calculated and removed again, in a
// build that has the power loss. Compare with BM_PanelTreeWalk of the same size.
void BM_PanelPowerLossPair(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    SetResStringOverride(IDS_LANGUAGE_CODE, "ENG");
    // The first calculation of a panel draws its cabinet drawings; the pair measured is a later one.
    fixture.panel.RebuildCabinetDrawings();
    for (auto _ : state) {
        fixture.panel.CalcPowerLoss(1);
        fixture.panel.CalcPowerLoss(0);
    }
    RemoveResStringOverride(IDS_LANGUAGE_CODE);
}
BENCHMARK(BM_PanelPowerLossPair)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// The two operations the drop is held against, each out of line so that an instruction count can
// be limited to them (valgrind --tool=callgrind --toggle-collect='*PanelTreesCopied*'
// --toggle-collect='*DevicesPasted*'); every benchmark that times them puts its clean-up outside.
[[gnu::noinline]] std::pair<std::unique_ptr<CVoNode>, std::unique_ptr<CVoNode>> PanelTreesCopied(const CVoPanel& panel)
{
    return {panel.GetTreeRoot(TREE_CIRCUIT)->Clone(), panel.GetTreeRoot(TREE_CABINET)->Clone()};
}

[[gnu::noinline]] bool DevicesPasted(CVoPanel& panel, const DroppedIds& data, CVoNode* pTarget)
{
    return panel.DropFromClipboard(true, data, pTarget, TREE_CIRCUIT);
}

// The panel's trees copied whole: the baseline of the drops below, which the goal allows twice.
// Each copy is of a fresh copy of the panel made outside the timing, as each paste below is into
// one, so that both find the panel's memory alike; the copies are freed outside the timing too.
void BM_PanelCopyTrees(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    std::unique_ptr<CVoPanel> panel;
    for (auto _ : state) {
        state.PauseTiming();
        panel = fixture.panel.Clone();
        state.ResumeTiming();
        auto copies = PanelTreesCopied(*panel);
        benchmark::DoNotOptimize(copies.first.get());
        state.PauseTiming();
        copies = {};
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelCopyTrees)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The first 100 devices below the feeders, as a drag from the circuit tree hands them over.
DroppedIds FirstDevices(const CVoPanel& panel)
{
    DroppedIds data{DroppedIds::Format::ComponentIds, {}};
    for (const auto& feeder : panel.GetTreeRoot(TREE_CIRCUIT)->GetChildren()) {
        for (const auto& device : feeder->GetChildren()) {
            if (data.ids.size() < 100)
                data.ids.push_back(device->GetID());
        }
    }
    return data;
}

// 100 devices dragged below the last feeder; they go back outside the timing.
void BM_PanelDropMove100(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    CVoPanel& panel = fixture.panel;
    const DroppedIds data = FirstDevices(panel);
    CVoNode* target = panel.GetTreeRoot(TREE_CIRCUIT)->GetChildren().back().get();
    std::vector<std::pair<CVoNode*, CVoNode*>> homes;
    for (const int id : data.ids)
        homes.emplace_back(panel.FindCircuitNode(id), panel.FindCircuitNode(id)->GetParent());
    for (auto _ : state) {
        if (!panel.DropFromClipboard(false, data, target, TREE_CIRCUIT))
            state.SkipWithError("the drop was refused");
        state.PauseTiming();
        for (const auto& [node, home] : homes)
            home->AddChild(node->GetParent()->RemoveChild(node));
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelDropMove100)->Arg(1000)->Unit(benchmark::kMicrosecond);

// 100 devices pasted below the last feeder with their outputs, each time into a fresh copy of the
// panel made outside the timing: deleting the copies again would cost more than the paste.
void BM_PanelDropCopy100(benchmark::State& state)
{
    PanelOfDevices fixture(static_cast<int>(state.range(0)));
    const DroppedIds data = FirstDevices(fixture.panel);
    const int target = fixture.panel.GetTreeRoot(TREE_CIRCUIT)->GetChildren().back()->GetID();
    const std::size_t components = fixture.panel.GetComponents().size();
    std::unique_ptr<CVoPanel> panel;
    for (auto _ : state) {
        state.PauseTiming();
        panel = fixture.panel.Clone();
        panel->SetSelectedId(target);
        CVoNode* node = panel->FindCircuitNode(target);
        state.ResumeTiming();
        if (!DevicesPasted(*panel, data, node))
            state.SkipWithError("the paste was refused");
        state.PauseTiming();
        if (panel->GetComponents().size() != components + 2 * data.ids.size())
            state.SkipWithError("the paste made another number of components");
        panel.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PanelDropCopy100)->Arg(1000)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace
