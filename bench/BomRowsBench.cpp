#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/ProgramLauncher.h"

namespace {

// A live project of n devices, half of them consumers on the installation and half breakers in
// one panel, drawn from the given number of parts (each device its own part when both are equal),
// priced with a discount and sold in packs; the quantities are counted.
struct BomProject {
    BomProject(int nDevices, int nParts)
    {
        project.m_mapPrices["G"] = "5";
        // The records are made in the order of their part numbers, the order in which opening a
        // project file makes them.
        std::vector<int> parts(static_cast<std::size_t>(nParts));
        std::iota(parts.begin(), parts.end(), 0);
        std::sort(parts.begin(), parts.end(), [](int a, int b) { return std::to_string(a) < std::to_string(b); });
        for (const int i : parts) {
            const char* type = i % 2 == 0 ? "Consumer" : "CircuitBreaker";
            const std::string description = "Parte " + std::to_string(i);
            AddBenchAssembly(project, static_cast<std::uint16_t>(i), type,
                             {{"Description", description.c_str()},
                              {"Manufacturer", "Corvel"},
                              {"Price", "12.34"},
                              {"DiscountGroup", "G"},
                              {"UnitPerPack", "10"}});
        }
        CVoPanel* panel = project.CreatePanelData();
        for (int i = 0; i < nDevices; ++i) {
            const int part = i % nParts;
            if (part % 2 == 0) {
                auto object = std::make_unique<CVoComponent>();
                object->SetAssemblyID(part);
                project.m_mapInstallationObjects[static_cast<std::uint16_t>(i)] = std::move(object);
            } else {
                panel->SetSelectedId(ID_NONE);
                panel->AddComponent(part, TREE_CIRCUIT);
            }
        }
        project.UpdateQuantities(true);
    }

    CVoProject project;
};

// The live project of the size asked for, kept from one benchmark to the next, so that the bill
// of materials and its export below, registered one after the other for each size, are timed on
// the very same records in the same run. Only one project is live at a time, as in the program:
// the records are found through the live one. The export leaves the counts as it found them: the
// project has one panel, and it is the active one.
BomProject& SharedProject(const benchmark::State& state)
{
    static std::pair<int, int> size;
    static std::unique_ptr<BomProject> project;
    const std::pair<int, int> wanted{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    if (!project || size != wanted) {
        project.reset();
        project = std::make_unique<BomProject>(wanted.first, wanted.second);
        size = wanted;
    }
    return *project;
}

// Baseline: every device of the project visited once, through its assembly to the description of
// its part, the least a list of the devices' parts reads.
void WalkDevices(const CVoProject& project, const ComponentMap& components, std::size_t& total)
{
    for (const auto& [id, component] : components) {
        const auto assembly = project.m_mapAssemblies.find(static_cast<std::uint16_t>(component->GetAssemblyID()));
        if (assembly == project.m_mapAssemblies.end())
            continue;
        if (const CVoEquipment* record = assembly->second->GetMainRecord())
            total += record->GetDescription().size();
    }
}

void BM_WalkDevicesBaseline(benchmark::State& state)
{
    BomProject& fixture = SharedProject(state);
    for (auto _ : state) {
        std::size_t total = 0;
        WalkDevices(fixture.project, fixture.project.m_mapInstallationObjects, total);
        WalkDevices(fixture.project, fixture.project.GetActivePanel()->GetComponents(), total);
        benchmark::DoNotOptimize(total);
    }
}

// The baseline of the export: the rows of the one scope it writes.
void BM_BuildBomRows(benchmark::State& state)
{
    BomProject& fixture = SharedProject(state);
    for (auto _ : state) {
        CStringArray rows;
        fixture.project.BuildBomRows(rows, TREE_PROJECT);
        benchmark::DoNotOptimize(rows.size());
    }
}

// Starts nothing, so that the export's opening of the written file costs no process.
class NoLauncher final : public IProgramLauncher {
public:
    ProgramOutcome Run(const ProgramRun&) override { return {true, true, 0}; }
};

// The whole export of the project's bill of materials as a workbook file: the count of all panels,
// the rows, the sheet with its formulas, the SpreadsheetML text, its code page and the file
// written in place (synced and renamed over the old one); against BuildBomRows of the same scope
// on the same project above. The goal is at most twice that. With its one panel active, the
// count the user gets back is the one the sheet was made of and is not made again.
void BM_ExportBillOfMaterials(benchmark::State& state)
{
    BomProject& fixture = SharedProject(state);
    std::unique_ptr<IProgramLauncher> previous = SetProgramLauncher(std::make_unique<NoLauncher>());
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("plantora-bom-export-" + std::to_string(::getpid()) + ".xml");
    for (auto _ : state)
        benchmark::DoNotOptimize(fixture.project.ExportBillOfMaterialsSpreadsheet(TREE_PROJECT, path.string()));
    SetProgramLauncher(std::move(previous));
    std::error_code error;
    std::filesystem::remove(path, error);
}
// Grouped by size, so that one project serves the three.
BENCHMARK(BM_WalkDevicesBaseline)->Args({5000, 5000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildBomRows)->Args({5000, 5000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportBillOfMaterials)->Args({5000, 5000})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WalkDevicesBaseline)->Args({5000, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildBomRows)->Args({5000, 100})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ExportBillOfMaterials)->Args({5000, 100})->Unit(benchmark::kMicrosecond);

}  // namespace
