#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Project.h"

namespace {

constexpr int kMm = UnitsPerMm;
constexpr std::uint16_t kOutlet = 1;
constexpr std::uint16_t kCable = 2;
constexpr int kObjectsPerPage = 100;

// A live project with an outlet and a generic cable assembly, and one installation page for
// every hundred objects.
struct InstallationProject {
    explicit InstallationProject(int nObjects)
    {
        Assembly(kOutlet, "Consumer", {{"Image", "Outlet.xml"}, {"Prefix", "X"}, {"Description", "Presa"}});
        Assembly(kCable, "Cable", {{"GenericPart", "On"}, {"Prefix", "W"}});
        project.m_mapDefaultSets["Cable"]["FixationHeight"] = "300.00mm";
        project.SetProperty("GeneralAutomaticAnnotation", "Off");
        for (int i = 0; i < (nObjects + kObjectsPerPage - 1) / kObjectsPerPage; ++i) {
            auto page = std::make_unique<CVoPaper>();
            page->SetPageSize(12000 * kMm, 10000 * kMm);
            project.m_arrInstallationPages.push_back(std::move(page));
        }
        PutBenchOutletSymbol();
    }
    ~InstallationProject() { SymbolMap.erase("outlet"); }
    InstallationProject(const InstallationProject&) = delete;
    InstallationProject& operator=(const InstallationProject&) = delete;

    void Assembly(std::uint16_t nID, const char* pszType, std::vector<std::pair<const char*, const char*>> values)
    {
        AddBenchAssembly(project, nID, pszType, values);
    }

    // n outlets, a hundred to a page on a grid of 1 m; three of every five are fed by the outlet
    // before them and cabled to it, 3n/5 cables in all.
    void Fill(int nObjects)
    {
        const int cables = nObjects * 3 / 5;
        int made = 0;
        int previous = -1;
        CVoNode* previousNode = nullptr;
        for (int i = 0; i < nObjects; ++i) {
            const int onPage = i % kObjectsPerPage;
            project.m_nCurrentInstallationPage = i / kObjectsPerPage;
            CVoNode* node = project.AddInstallationObject(kOutlet, -1);
            const int id = node->GetID();
            CVoPaper& page = *project.GetCurrentInstallationPage();
            const CPoint point((onPage % 10) * 1000 * kMm, (onPage / 10) * 1000 * kMm);
            page.FindSymbolInstance(id)->Offset(point.x, point.y);
            if (made < cables && onPage % 5 >= 1 && onPage % 5 <= 3) {
                project.MoveInstallationNodes(previousNode, {id}, TREE_INSTALLATION);
                const CPoint from = page.FindSymbolInstance(previous)->GetReferencePoint();
                auto route = std::make_unique<CVoDataCollection>();
                auto first = std::make_unique<CVoDataLine>();
                first->m_ptStart = point;
                first->m_ptEnd = CPoint(point.x, from.y);
                auto second = std::make_unique<CVoDataLine>();
                second->m_ptStart = first->m_ptEnd;
                second->m_ptEnd = from;
                route->AddData(std::move(first));
                route->AddData(std::move(second));
                if (project.AddCable(route.get(), page, previous, id)) {
                    route.release();
                    ++made;
                }
            }
            previous = id;
            previousNode = node;
        }
    }

    CVoProject project;
};

// The time per device of a run over n devices, the measure that stays flat when the work grows
// linearly.
void CountPerDevice(benchmark::State& state, int nDevices)
{
    state.counters["per_device"] =
        benchmark::Counter(nDevices, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Baseline: the bare storing of n objects and their nodes, which adding them needs at least.
void BM_StoreObjectsBaseline(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        ComponentMap objects;
        CVoNode root(ID_NONE);
        for (int i = 0; i < count; ++i) {
            auto object = std::make_unique<CVoComponent>();
            object->SetAssemblyID(kOutlet);
            object->SetProperty("DeviceName", "X?");
            objects[static_cast<std::uint16_t>(i)] = std::move(object);
            root.AddChild(std::make_unique<CVoNode>(i));
        }
        benchmark::DoNotOptimize(objects.size());
    }
    CountPerDevice(state, count);
}
BENCHMARK(BM_StoreObjectsBaseline)->Arg(30)->Arg(300)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

// n outlets with 3n/5 cables over n/100 pages.
void BM_AddInstallationObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<InstallationProject>(count);
        state.ResumeTiming();
        fixture->Fill(count);
        benchmark::DoNotOptimize(fixture->project.m_mapInstallationObjects.size());
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    CountPerDevice(state, count);
}
BENCHMARK(BM_AddInstallationObjects)->Arg(30)->Arg(300)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_UpdateQuantities(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    InstallationProject fixture(count);
    fixture.Fill(count);
    for (auto _ : state)
        fixture.project.UpdateQuantities(true);
    state.counters["objects"] = static_cast<double>(fixture.project.m_mapInstallationObjects.size());
    CountPerDevice(state, count);
}
BENCHMARK(BM_UpdateQuantities)->Arg(30)->Arg(300)->Arg(1000)->Arg(2500)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
