#include <benchmark/benchmark.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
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

// Times the filling of a fixture of n made anew for each round, without its making and freeing.
template <typename Fixture>
void TimeFillOfNewFixture(benchmark::State& state, void (Fixture::*fill)(int))
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto fixture = std::make_unique<Fixture>(count);
        state.ResumeTiming();
        ((*fixture).*fill)(count);
        benchmark::DoNotOptimize(fixture->project.m_mapInstallationObjects.size());
        state.PauseTiming();
        fixture.reset();
        state.ResumeTiming();
    }
    CountPerDevice(state, count);
}

// n outlets with 3n/5 cables over n/100 pages.
void BM_AddInstallationObjects(benchmark::State& state) { TimeFillOfNewFixture(state, &InstallationProject::Fill); }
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

constexpr std::uint16_t kSocket = 20;
constexpr std::uint16_t kSocketCable = 21;
constexpr std::uint16_t kSocketPanel = 22;
constexpr int kSocketsPerOutput = 10;
constexpr int kSocketColumns = 60;

// One installation page with a panel on it whose outputs feed ten sockets each, as a floor of a
// large building has them, before any socket is placed.
struct SocketFloor {
    explicit SocketFloor(int nSockets)
    {
        RegisterModelClasses();
        AddGeneratedPanelKinds(project);
        AddBenchAssembly(project, kSocket, "Consumer", {{"Image", "Outlet.xml"}, {"Prefix", "X"}});
        AddBenchAssembly(project, kSocketCable, "Cable", {{"GenericPart", "On"}, {"Prefix", "W"}});
        AddBenchAssembly(project, kSocketPanel, "Panel", {{"Width", "600.00mm"}, {"Length", "300.00mm"}});
        project.m_mapDefaultSets["Cable"]["FixationHeight"] = "300.00mm";
        project.SetProperty("GeneralAutomaticAnnotation", "Off");
        auto page = std::make_unique<CVoPaper>();
        page->SetPageSize((kSocketColumns + 2) * 1000 * kMm, (nSockets / kSocketColumns + 3) * 1000 * kMm);
        project.m_arrInstallationPages.push_back(std::move(page));
        project.m_nCurrentInstallationPage = 0;
        PutBenchOutletSymbol();

        panelID = project.AddInstallationObject(kSocketPanel, -1)->GetID();
        CVoPanel& panel = *project.m_arrPanels.back();
        // Nine outputs come with every ten devices of the generated trees.
        BuildGeneratedPanelTrees(panel, (nSockets / kSocketsPerOutput) * 10 / 9 + 10);
        std::vector<CVoComponent*> outputs;
        panel.CollectOutputs(outputs);
        for (std::size_t i = 0; i < outputs.size(); ++i) {
            outputs[i]->SetDeviceName("W" + std::to_string(i + 1));
            outputNames.push_back(outputs[i]->GetDeviceName());
        }
    }
    ~SocketFloor()
    {
        SymbolMap.erase("outlet");
        RemoveGeneratedPanelSymbols(project);
    }
    SocketFloor(const SocketFloor&) = delete;
    SocketFloor& operator=(const SocketFloor&) = delete;

    // Each socket is added, put below the panel, moved to its place on a grid of 1 m, put on its
    // output and cabled from the socket before it on that output (the first from the panel),
    // each step through the operation the tools and the property bar use.
    void Place(int nSockets)
    {
        CVoPaper& page = *project.GetCurrentInstallationPage();
        int previous = -1;
        CPoint previousPoint(0, 0);
        for (int i = 0; i < nSockets; ++i) {
            const int id = project.AddInstallationObject(kSocket, -1)->GetID();
            CVoComponent* socket = project.GetObject(id, TREE_INSTALLATION);
            project.MoveInstallationNodes(project.m_nodeInstallationTree.FindNode(panelID), {id}, TREE_INSTALLATION);
            const CPoint point((1 + i % kSocketColumns) * 1000 * kMm, (1 + i / kSocketColumns) * 1000 * kMm);
            project.ApplyComponentProperty(socket, "Position", FormatPointMm(point.x, point.y), TREE_INSTALLATION);
            const std::size_t output = static_cast<std::size_t>(i / kSocketsPerOutput) % outputNames.size();
            project.ApplyComponentProperty(socket, "OutputName", outputNames[output], TREE_INSTALLATION);
            const bool first = i % kSocketsPerOutput == 0;
            const CPoint from = first ? CPoint(point.x - 500 * kMm, point.y) : previousPoint;
            // Up from the socket, across and down to the one before, as a cable along the wall.
            const CPoint bends[] = {point, CPoint(point.x, point.y + 300 * kMm), CPoint(from.x, from.y + 300 * kMm),
                                    from};
            auto route = std::make_unique<CVoDataCollection>();
            for (std::size_t leg = 1; leg < std::size(bends); ++leg) {
                auto line = std::make_unique<CVoDataLine>();
                line->m_ptStart = bends[leg - 1];
                line->m_ptEnd = bends[leg];
                route->AddData(std::move(line));
            }
            if (project.AddCable(route.get(), page, first ? panelID : previous, id))
                route.release();
            previous = id;
            previousPoint = point;
        }
    }

    CVoProject project;
    int panelID = -1;
    std::vector<std::string> outputNames;
};

// n sockets placed one by one on one page, each with its position, output and cable: every
// edit should cost what it touches, so the time per socket stays flat as the page fills.
void BM_PlaceSocketsOnOnePage(benchmark::State& state) { TimeFillOfNewFixture(state, &SocketFloor::Place); }
BENCHMARK(BM_PlaceSocketsOnOnePage)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
