/*
 * Times two passes over a generated project's installation objects, one folding them into bill of
 * materials entries and rows, the other building workbook lines, beside a baseline that only
 * clones them. Each benchmark builds its own project before its timed loop, and each round walks
 * the whole object map into containers that start empty.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/BenchAssemblies.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Project.h"

namespace {

constexpr std::uint16_t kOutlet = 1;
constexpr std::uint16_t kCable = 2;

// A live project with n installation objects: outlets in four placements, and every third
// object a cable of three segments.
struct BomProject {
    explicit BomProject(int nObjects)
    {
        Assembly(kOutlet, "Consumer", {{"Description", "Presa"}, {"DeviceGroup", "SocketOutlet"}});
        Assembly(kCable, "Cable", {{"GenericPart", "On"}, {"Description", "Cavo"}});
        const char* placements[] = {"Pavimento", "Parete", "Soffitto", "Soffitto teso"};
        for (int i = 0; i < nObjects; ++i) {
            auto object = std::make_unique<CVoComponent>();
            // Indexes 2, 5, 8 and so on are cables, so 3000 objects give 1000 cables and 2000
            // outlets.
            const bool cable = i % 3 == 2;
            object->SetAssemblyID(cable ? kCable : kOutlet);
            object->SetProperty("DeviceName", (cable ? "W" : "X") + std::to_string(i));
            if (cable) {
                object->SetNumberOfSegments(3);
                // Property names count segments from 1: Length1 is 1000.00mm, Length2 2000.00mm
                // and Length3 3000.00mm, and only the second segment has the other mounting mode.
                for (int segment = 1; segment <= 3; ++segment) {
                    const std::string suffix = std::to_string(segment);
                    object->SetProperty("Length" + suffix, std::to_string(1000 * segment) + ".00mm");
                    object->SetProperty("MountingMode" + suffix, segment == 2 ? "Su" : "In");
                    object->SetProperty("FixationHeight" + suffix, "300.00mm");
                }
            } else {
                // The cycles of 3 and 4 share no factor, so outlets still reach every placement:
                // objects 0, 1, 6 and 3 take them in array order.
                object->SetProperty("Placement", placements[i % 4]);
            }
            // The key holds 16 bits, so the count must stay within 65536; object 65536 would take
            // key 0 and replace the first.
            project.m_mapInstallationObjects[static_cast<std::uint16_t>(i)] = std::move(object);
        }
    }

    void Assembly(std::uint16_t nID, const char* pszType,
                  std::initializer_list<std::pair<const char*, const char*>> values)
    {
        AddBenchAssembly(project, nID, pszType, values);
    }

    CVoProject project;
};

// Baseline: a copy of every object, which the fold's rows come near to making.
void BM_CloneObjectsBaseline(benchmark::State& state)
{
    BomProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        BomRowArray copies;
        for (const auto& [id, object] : fixture.project.m_mapInstallationObjects)
            copies.push_back(object->Clone());
        benchmark::DoNotOptimize(copies.size());
    }
}
BENCHMARK(BM_CloneObjectsBaseline)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_FoldBomEntries(benchmark::State& state)
{
    BomProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Declared inside the loop so that no round meets entries left by the one before; freeing
        // them is therefore part of the measured time.
        PartRecordMap equipments;
        BomAssemblyMap entries;
        BomRowArray rows;
        for (const auto& [id, object] : fixture.project.m_mapInstallationObjects)
            object->AddToBomEntries(equipments, entries, rows, 500.0, false);
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_FoldBomEntries)->Arg(3000)->Unit(benchmark::kMillisecond);

void BM_BuildWorkbookLines(benchmark::State& state)
{
    BomProject fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        WorkbookLineMap lines;
        for (const auto& [id, object] : fixture.project.m_mapInstallationObjects)
            object->BuildWorkbookLines(lines, 500.0, false);
        benchmark::DoNotOptimize(lines.size());
    }
}
BENCHMARK(BM_BuildWorkbookLines)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
