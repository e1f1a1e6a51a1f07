/*
 * Times how a panel lists its component IDs sorted by two properties, next to a bare stable sort
 * of keys built beforehand. Both benchmarks take their panel from MakePanel, whose first call also
 * publishes a small set of part records and assemblies through the global project pointers. Random
 * draws from a fixed seed give the same input in every run.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"

namespace {

const std::string kKeys = "Manufacturer;RatedCurrent";

// The project maps a panel's components resolve against: breakers, fuses and contactors of three
// makers, and a cable kind that the lists leave out.
struct BenchProject {
    // The twelve IDs pair each of the four device types with each of the three makers once. ID 5,
    // for example, is a FuseCartridge (5 % 4 = 1) from Gamma (5 % 3 = 2).
    BenchProject()
    {
        const char* const kinds[] = {"CircuitBreaker", "FuseCartridge", "Contactor", "Cable"};
        const char* const makers[] = {"Alpha", "Beta", "Gamma"};
        for (std::uint16_t id = 0; id < 12; ++id) {
            auto record = std::make_unique<CVoEquipment>();
            const std::string partnumber = "P" + std::to_string(id);
            record->SetPartnumber(partnumber);
            record->SetProperty("DeviceType", kinds[id % 4]);
            record->SetProperty("Manufacturer", makers[id % 3]);
            // The ratings are 10, 16, 22, 28 and 34, all of two digits, so they sort alike as text
            // and as numbers.
            record->SetProperty("RatedCurrent", std::to_string(10 + id % 5 * 6));
            parts[partnumber] = std::move(record);
            auto assembly = std::make_unique<CVoAssembly>();
            assembly->SetID(id);
            assembly->SetMainPartnumber(partnumber);
            assemblies[id] = std::move(assembly);
        }
        ProjectPartRecords = &parts;
        ProjectAssemblies = &assemblies;
        ProjectDefaultSets = &defaultSets;
        ProjectPropertyMap = &properties;
    }

    PartRecordMap parts;
    AssemblyMap assemblies;
    DefaultSetMap defaultSets;
    PropertyMap properties;
};

// A panel of that many devices with names Q1 ... in random order, some with their own maker.
std::unique_ptr<CVoPanel> MakePanel(int nDevices)
{
    // Static, because the global pointers set by the constructor point into this object and must
    // stay valid after MakePanel returns.
    static BenchProject project;
    auto panel = std::make_unique<CVoPanel>();
    std::mt19937 random(5);
    for (int i = 0; i < nDevices; ++i) {
        CVoNode* node = panel->AddComponent(static_cast<int>(random() % 12), TREE_CIRCUIT);
        // A component that was not added is skipped, so the panel can hold fewer than nDevices.
        if (node == nullptr)
            continue;
        CVoComponent* component = panel->GetComponent(node->GetID());
        component->SetDeviceName("Q" + std::to_string(random() % 10000));
        // About one component in four gets a maker that no part record has.
        if (random() % 4 == 0)
            component->SetProperty("Manufacturer", "Delta");
    }
    return panel;
}

void BM_PanelSortedComponentIds(benchmark::State& state)
{
    const std::unique_ptr<CVoPanel> panel = MakePanel(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::vector<int> ids;
        panel->GetSortedComponentIds(ids, kKeys, 0, -1, 1);
        benchmark::DoNotOptimize(ids.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PanelSortedComponentIds)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond)->Complexity();

// Baseline: the bare stable sort of the same keys, built once each, as the least a sorted list
// costs.
void BM_PanelSortKeysStableSort(benchmark::State& state)
{
    const std::unique_ptr<CVoPanel> panel = MakePanel(static_cast<int>(state.range(0)));
    std::vector<std::pair<std::string, int>> keyed;
    for (const auto& [id, component] : panel->GetComponents()) {
        if (component->GetDeviceType() != DEVTYPE_CABLE)
            keyed.emplace_back(component->GetProperty("Manufacturer") + component->GetProperty("RatedCurrent") +
                                   component->GetDeviceNameSortKey(),
                               id);
    }
    for (auto _ : state) {
        // The sort works in place, so each round needs a fresh unsorted copy; the copying is timed
        // as well.
        auto copy = keyed;
        std::stable_sort(copy.begin(), copy.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PanelSortKeysStableSort)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace
