#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/RunTemporary.h"
#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PublishedMaps.h"
#include "model/SymbolInstances.h"
#include "platform/Archive.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDevices = 5000;
constexpr int kCables = 3000;
constexpr int kPages = 50;
constexpr int kPanels = 50;
constexpr int kPanelComponents = 20;

void AddKind(CVoProject& project, std::uint16_t nID, DeviceType nType)
{
    const std::string partnumber = "P" + std::to_string(nID);
    auto record = std::make_unique<CVoEquipment>();
    record->SetPartnumber(partnumber);
    record->SetProperty("DeviceType", DeviceTypeToName(nType));
    record->SetProperty("Description", "Part " + partnumber);
    project.m_mapPartRecords[partnumber] = std::move(record);
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetID(nID);
    assembly->SetMainPartnumber(partnumber);
    project.m_mapAssemblies[nID] = std::move(assembly);
}

// An installation object with its node below the parent and its symbol, a small rectangle or
// for a cable its route, on a page.
void AddObject(CVoProject& project, std::uint16_t nID, std::uint16_t nAssemblyID, CVoNode& parent, CVoPaper& page,
               bool bCable)
{
    auto object = std::make_unique<CVoComponent>();
    object->SetAssemblyID(nAssemblyID);
    object->SetDeviceName("E" + std::to_string(nID));
    object->SetProperty("Position", "1000.00mm,2000.00mm");
    project.m_mapInstallationObjects[nID] = std::move(object);
    parent.AddChild(std::make_unique<CVoNode>(nID));
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->SetComponentID(nID);
    const int x = (nID % 100) * 5000;
    const int y = (nID / 100) * 5000;
    if (bCable) {
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(x, y);
        line->SetEnd(x + 4000, y);
        symbol->AddData(std::move(line));
    } else {
        symbol->AddData(
            std::make_unique<CVoDataPolygon>(x, y + 1000, x + 1000, y, true, RGB(0, 0, 0), RGB(0, 0, 0), 0));
    }
    page.AddObject(std::move(symbol));
}

// A project of n devices, cables below the first of them, the devices and cables spread over
// the installation pages, and panels of 20 components each.
std::unique_ptr<CVoProject> MakeProject(int nDevices, int nCables, int nPages, int nPanels)
{
    auto project = std::make_unique<CVoProject>();
    project->Reset();
    AddKind(*project, 1, DEVTYPE_CONSUMER);
    AddKind(*project, 2, DEVTYPE_CABLE);
    AddKind(*project, 3, DEVTYPE_CIRCUIT_BREAKER);
    while (project->m_arrInstallationPages.size() < static_cast<std::size_t>(nPages))
        project->AddInstallationPage();
    std::uint16_t id = 0;
    for (int i = 0; i < nDevices; ++i, ++id)
        AddObject(*project, id, 1, project->m_nodeInstallationTree, *project->m_arrInstallationPages[i % nPages],
                  false);
    for (int i = 0; i < nCables; ++i, ++id)
        AddObject(*project, id, 2, *project->m_nodeInstallationTree.GetChild(i),
                  *project->m_arrInstallationPages[i % nPages], true);
    for (int p = 0; p < nPanels; ++p) {
        auto panel = std::make_unique<CVoPanel>();
        panel->SetProperty("PanelName", "Panel " + std::to_string(p));
        for (int c = 0; c < kPanelComponents; ++c)
            panel->AddComponent(3, TREE_CIRCUIT);
        project->m_arrPanels.push_back(std::move(panel));
    }
    return project;
}

std::vector<std::uint8_t> Store(CVoProject& project)
{
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    project.Serialize(ar);
    ar.Close();
    return bytes;
}

// The live project of the run, generated once: 5,000 devices, 3,000 cables below them, 50
// installation pages and 50 panels of 20 components each. It is stored and opened once before
// any benchmark sees it: an open writes what every saved project holds (the objects' categories,
// the cables' lengths, the grouped assemblies), so its file stays the same whichever benchmark
// stores it first, and an open and its baseline read the same bytes.
CVoProject& GeneratedProject()
{
    static CVoProject* project = [] {
        RegisterModelClasses();
        static const RunTemporary temporary(fs::temp_directory_path() /
                                            ("plantora-bench-project-" + std::to_string(getpid())));
        const fs::path& folder = temporary.Path();
        fs::create_directories(folder);
        ApplicationFolder = folder.string() + "/";
        CVoProject* generated = MakeProject(kDevices, kCables, kPages, kPanels).release();
        const std::vector<std::uint8_t> bytes = Store(*generated);
        Archive ar{std::span<const std::uint8_t>(bytes)};
        std::string error;
        if (!generated->LoadFrom(ar, error))
            throw std::runtime_error(error);
        return generated;
    }();
    return *project;
}

void BM_StoreProject(benchmark::State& state)
{
    CVoProject& project = GeneratedProject();
    std::size_t size = 0;
    for (auto _ : state)
        size = Store(project).size();
    state.counters["bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StoreProject)->Unit(benchmark::kMillisecond);

// Opens the bytes into the project once an iteration.
void TimeOpens(benchmark::State& state, CVoProject& project, const std::vector<std::uint8_t>& bytes)
{
    for (auto _ : state) {
        Archive ar{std::span<const std::uint8_t>(bytes)};
        std::string error;
        if (!project.LoadFrom(ar, error))
            state.SkipWithError(error.c_str());
    }
    state.counters["bytes"] = static_cast<double>(bytes.size());
}

// The bytes through the archive, every record read into a project that publishes nothing and
// runs none of the steps after an open; the count of the records read.
std::size_t ReadRecordsOnly(const std::vector<std::uint8_t>& bytes)
{
    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::string version;
    ar >> version;
    CVoProject read(CVoProject::SnapshotTag{});
    read.SerializeCollections(ar);
    return read.m_mapPartRecords.size() + read.m_mapAssemblies.size() + read.m_arrPanels.size() +
           read.m_mapInstallationObjects.size() + read.m_arrInstallationPages.size() + read.m_arrViewpoints.size();
}

// The baseline of the open of the generated project: its bytes with every record read.
void BM_ReadProjectRecordsOnly(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes = Store(GeneratedProject());
    std::size_t records = 0;
    for (auto _ : state) {
        records = ReadRecordsOnly(bytes);
        benchmark::DoNotOptimize(records);
    }
    state.counters["records"] = static_cast<double>(records);
}
BENCHMARK(BM_ReadProjectRecordsOnly)->Unit(benchmark::kMillisecond);

void BM_OpenProject(benchmark::State& state)
{
    CVoProject& project = GeneratedProject();
    TimeOpens(state, project, Store(project));
}
BENCHMARK(BM_OpenProject)->Unit(benchmark::kMillisecond);

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The open of the generated project as the document opens it, from its file, and right after it,
// in the same round, its records read from the same bytes into a snapshot project: one ratio of
// their CPU times a round, so that both run under the same load of the machine.
void BM_OpenProjectFileAgainstReadingItsRecords(benchmark::State& state)
{
    CVoProject& project = GeneratedProject();
    const std::vector<std::uint8_t> bytes = Store(project);
    const RunTemporary file(fs::temp_directory_path() / ("plantora-bench-open-" + std::to_string(getpid()) + ".vop"));
    std::ofstream(file.Path(), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::vector<double> opens, reads, ratios;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        {
            Archive ar(file.Path(), Archive::Mode::Load);
            std::string error;
            if (!project.LoadFrom(ar, error)) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        const double opened = ThreadSeconds();
        benchmark::DoNotOptimize(ReadRecordsOnly(bytes));
        const double read = ThreadSeconds();
        opens.push_back(opened - start);
        reads.push_back(read - opened);
        ratios.push_back((opened - start) / std::max(read - opened, 1e-9));
        state.SetIterationTime(opened - start);
    }
    if (ratios.empty())
        return;
    state.counters["open_ms"] = Median(opens) * 1000.0;
    state.counters["records_ms"] = Median(reads) * 1000.0;
    state.counters["cpu_ratio"] = Median(ratios);
    state.counters["cpu_ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["cpu_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_OpenProjectFileAgainstReadingItsRecords)->UseManualTime()->Iterations(21)->Unit(benchmark::kMillisecond);

// A project of n devices and 3n/5 cables, stored and opened as a file of the version given, a
// hundred devices to a page. Version 3 runs the migrations of old files on every object; the
// newest version, at the same size in the same run, is its baseline.
void BM_OpenProjectOfVersion(benchmark::State& state)
{
    // The project made here publishes itself; the live one is published again at the end.
    const PublishedMapsOf live(GeneratedProject());
    const int devices = static_cast<int>(state.range(0));
    std::unique_ptr<CVoProject> project = MakeProject(devices, devices * 3 / 5, std::max(1, devices / 100), 1);
    std::vector<std::uint8_t> bytes = Store(*project);
    bytes[1] = static_cast<std::uint8_t>('0' + state.range(1));
    TimeOpens(state, *project, bytes);
}
BENCHMARK(BM_OpenProjectOfVersion)
    ->Args({2000, 6})
    ->Args({2000, 3})
    ->Args({8000, 6})
    ->Args({8000, 3})
    ->Unit(benchmark::kMillisecond);

void BM_PushInstallationUndo(benchmark::State& state)
{
    CVoProject& project = GeneratedProject();
    for (auto _ : state)
        project.PushUndo(TREE_INSTALLATION);
    project.ClearUndoRedo();
}
BENCHMARK(BM_PushInstallationUndo)->Unit(benchmark::kMillisecond);

void BM_RestoreInstallationSnapshot(benchmark::State& state)
{
    CVoProject& project = GeneratedProject();
    const std::unique_ptr<CVoProject> snapshot = project.CreateSnapshot();
    for (auto _ : state)
        project.RestoreSnapshot(*snapshot);
}
BENCHMARK(BM_RestoreInstallationSnapshot)->Unit(benchmark::kMillisecond);

}  // namespace

// A panel of n breakers that each break the page, and project properties of the length given,
// then the end given, which every page's title block shows.
std::unique_ptr<CVoProject> MakePageBreakProject(int nBreakers, std::size_t nPropertyLength,
                                                 const std::string& strEnd = "")
{
    std::unique_ptr<CVoProject> project = MakeProject(0, 0, 1, 0);
    for (const char* key : {"ProjectName", "CustomerName", "DesignerContact", "ProjectNumber", "Date", "Revision"})
        project->SetProperty(key, std::string(nPropertyLength, 'x') + strEnd);
    auto panel = std::make_unique<CVoPanel>();
    panel->SetProperty("PanelName", "Main");
    for (int i = 0; i < nBreakers; ++i)
        panel->GetComponent(panel->AddComponent(3, TREE_CIRCUIT)->GetID())->SetPageBreak(true);
    project->m_arrPanels.push_back(std::move(panel));
    return project;
}

// Opening that project: the pages share the properties' texts, so twice the file takes about
// twice the time.
void BM_OpenPageBreaksWithLongProperties(benchmark::State& state)
{
    const PublishedMapsOf live(GeneratedProject());
    const int breakers = static_cast<int>(state.range(0));
    // Properties of 40 characters a breaker: pages and properties both grow with the file.
    std::unique_ptr<CVoProject> project = MakePageBreakProject(breakers, 40 * static_cast<std::size_t>(breakers));
    const std::vector<std::uint8_t> bytes = Store(*project);
    TimeOpens(state, *project, bytes);
}
BENCHMARK(BM_OpenPageBreaksWithLongProperties)->Arg(250)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond);

namespace {

// The open of the project's file (range 1 = 1), or its baseline (0): the same bytes with every
// record read, but none of the steps after an open run and no page drawn.
void TimeOpensOrRecords(benchmark::State& state, CVoProject& project)
{
    const std::vector<std::uint8_t> bytes = Store(project);
    if (state.range(1) != 0) {
        TimeOpens(state, project, bytes);
    } else {
        for (auto _ : state)
            benchmark::DoNotOptimize(ReadRecordsOnly(bytes));
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}

}  // namespace

// Opening a panel of n breakers that each break the page, at 1, 2 and 4 times the size, and its
// baseline. The time per page stays flat when the open is linear.
void BM_OpenPageBreaks(benchmark::State& state)
{
    const PublishedMapsOf live(GeneratedProject());
    const int breakers = static_cast<int>(state.range(0));
    TimeOpensOrRecords(state, *MakePageBreakProject(breakers, 10));
    state.counters["per_page"] =
        benchmark::Counter(breakers, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OpenPageBreaks)->ArgsProduct({{500, 1000, 2000}, {0, 1}})->Unit(benchmark::kMillisecond);

// Opening a panel of n breakers that each break the page, with properties of 16 characters a
// breaker that end in the page's number, so that each page shows them apart from every other
// (range 1 = 1), and its baseline (0). Pages and properties both grow with the file; at 1, 4 and
// 16 times the size the open stays linear.
void BM_OpenPageBreaksShowingTheirNumber(benchmark::State& state)
{
    const PublishedMapsOf live(GeneratedProject());
    const int breakers = static_cast<int>(state.range(0));
    TimeOpensOrRecords(state, *MakePageBreakProject(breakers, 16 * static_cast<std::size_t>(breakers), " [PageID]"));
}
BENCHMARK(BM_OpenPageBreaksShowingTheirNumber)->ArgsProduct({{500, 2000, 8000}, {0, 1}})->Unit(benchmark::kMillisecond);

// The texts of that project's pages resolved as the page rebuild does, with one cache for the
// panel's pages (range 1 = 1) or each page on its own (0), as they were before the pages shared
// their values: the baseline, whose time grows with pages times property length.
void BM_ResolvePageBreaksWithLongProperties(benchmark::State& state)
{
    const PublishedMapsOf live(GeneratedProject());
    const int breakers = static_cast<int>(state.range(0));
    // Properties of 40 characters a breaker: pages and properties both grow with the file.
    std::unique_ptr<CVoProject> project = MakePageBreakProject(breakers, 40 * static_cast<std::size_t>(breakers));
    const PublishedMapsOf published(*project);
    CVoPanel& panel = *project->m_arrPanels[0];
    panel.RebuildCircuitDiagrams();
    PropertyMapArray stack{&project->m_mapProperties, &panel.GetProperties()};
    for (auto _ : state) {
        ResolvedTextCache shared;
        for (const auto& page : panel.GetCircuitPages()) {
            ResolvedTextCache own;
            ResolveTexts(*page, stack, panel.GetComponents(), false, state.range(1) != 0 ? shared : own);
        }
    }
    state.counters["pages"] = static_cast<double>(panel.GetCircuitPages().size());
}
BENCHMARK(BM_ResolvePageBreaksWithLongProperties)
    ->ArgsProduct({{250, 500, 1000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
