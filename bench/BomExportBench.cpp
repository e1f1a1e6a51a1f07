#include <benchmark/benchmark.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "bench/RunTemporary.h"
#include "model/Equipment.h"
#include "model/Project.h"
#include "platform/ProgramLauncher.h"

namespace {

constexpr int kPanels = 50;
constexpr int kPanelDevices = 100;
constexpr int kRounds = 30;

// A project as users make them: many devices of few parts. 50 panels of 100 devices each (ten
// feeders, 90 breakers with an output below each), a consumer on every output and an object for
// every panel on the installation, all of the eight parts of a generated panel, each with three
// accessories, priced and described as catalog parts are.
struct RealProject {
    RealProject()
    {
        AddGeneratedPanelKinds(project);
        // Each part comes with three accessories, as catalog parts do: a bill of 20 rows or so.
        for (auto& [id, assembly] : project.m_mapAssemblies) {
            const char* type = assembly->IsInstallationDevice() ? "InstallationAccessory" : "PanelAccessory";
            for (const char* suffix : {"-A", "-B", "-C"}) {
                auto accessory = std::make_unique<CVoEquipment>();
                const std::string partnumber = assembly->GetMainPartnumber() + suffix;
                accessory->SetPartnumber(partnumber);
                accessory->SetProperty("DeviceType", type);
                project.m_mapPartRecords[partnumber] = std::move(accessory);
                assembly->AddPartnumber(partnumber);
            }
        }
        int n = 0;
        for (auto& [partnumber, record] : project.m_mapPartRecords) {
            ++n;
            record->SetProperty("Description", "Parte di catalogo " + partnumber);
            record->SetProperty("Manufacturer", "Corvel");
            record->SetProperty("Price", std::to_string(10 + n) + ".50");
        }
        for (int p = 0; p < kPanels; ++p)
            AddGeneratedPanel(project, kPanelDevices, nullptr);
        project.SetActivePanelIndex(0);
        project.UpdateQuantities(true);
    }
    ~RealProject() { RemoveGeneratedPanelSymbols(project); }
    RealProject(const RealProject&) = delete;
    RealProject& operator=(const RealProject&) = delete;

    CVoProject project;
};

// Starts nothing, so that the export's opening of the written file costs no process.
class NoLauncher final : public IProgramLauncher {
public:
    ProgramOutcome Run(const ProgramRun&) override { return {true, true, 0}; }
};

double ThreadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The wall and CPU seconds of one call.
struct Timed {
    double wall = 0.0;
    double cpu = 0.0;
};

template <typename Work>
Timed Time(Work&& work)
{
    const double wall = WallSeconds();
    const double cpu = ThreadCpuSeconds();
    work();
    return {WallSeconds() - wall, ThreadCpuSeconds() - cpu};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The rows of the bill of materials written with fprintf into a file of their own, opened and
// closed as the export opens and closes its file: the least that writing those rows costs.
bool WriteRowsWithFprintf(const std::vector<std::string>& rows, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr)
        return false;
    for (const std::string& row : rows)
        std::fprintf(file, "%s\n", row.c_str());
    return std::fclose(file) == 0;
}

// The File menu's bill of materials of the project's scope, the whole command past its dialog:
// the count over all 50 panels and the installation, the rows, the sheet, its SpreadsheetML text
// and the file written in place (synced and renamed); the active panel's count put back after.
// Against writing the same rows with fprintf, each round timing both one after the other, so that
// a round's ratio compares the two under the same load. The time is the export's; the counters
// are the medians of both, and the median, lowest and highest of the rounds' ratios, of wall and
// of CPU time.
void BM_ExportBomOfRealProjectAgainstFprintf(benchmark::State& state)
{
    RealProject fixture;
    CVoProject& project = fixture.project;
    std::unique_ptr<IProgramLauncher> previous = SetProgramLauncher(std::make_unique<NoLauncher>());
    const RunTemporary folder(std::filesystem::temp_directory_path() /
                              ("plantora-bom-real-" + std::to_string(::getpid())));
    std::filesystem::create_directories(folder.Path());
    const std::string exported = (folder.Path() / "bom.xml").string();
    const std::string printed = (folder.Path() / "bom.txt").string();
    CStringArray rows;
    project.BuildBomRows(rows, TREE_PROJECT);

    // One of each first, so that no round pays for the file's first creation.
    project.ExportBillOfMaterialsSpreadsheet(TREE_PROJECT, exported);
    WriteRowsWithFprintf(rows, printed);
    std::vector<double> exportWall, exportCpu, printWall, printCpu, ratios, cpuRatios;
    for (auto _ : state) {
        bool written = true;
        const Timed print = Time([&] { written = WriteRowsWithFprintf(rows, printed) && written; });
        const Timed bom = Time([&] { written = project.ExportBillOfMaterialsSpreadsheet(TREE_PROJECT, exported); });
        if (!written) {
            state.SkipWithError("a file was not written");
            break;
        }
        state.SetIterationTime(bom.wall);
        exportWall.push_back(bom.wall);
        exportCpu.push_back(bom.cpu);
        printWall.push_back(print.wall);
        printCpu.push_back(print.cpu);
        ratios.push_back(bom.wall / print.wall);
        cpuRatios.push_back(bom.cpu / std::max(print.cpu, 1e-9));
    }
    SetProgramLauncher(std::move(previous));
    if (ratios.empty())
        return;
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["export_ms"] = Median(exportWall) * 1e3;
    state.counters["export_cpu_ms"] = Median(exportCpu) * 1e3;
    state.counters["fprintf_ms"] = Median(printWall) * 1e3;
    state.counters["fprintf_cpu_ms"] = Median(printCpu) * 1e3;
    state.counters["ratio"] = Median(ratios);
    state.counters["ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
    state.counters["cpu_ratio"] = Median(cpuRatios);
    state.counters["cpu_ratio_min"] = *std::min_element(cpuRatios.begin(), cpuRatios.end());
    state.counters["cpu_ratio_max"] = *std::max_element(cpuRatios.begin(), cpuRatios.end());
}
BENCHMARK(BM_ExportBomOfRealProjectAgainstFprintf)->UseManualTime()->Iterations(kRounds)->Unit(benchmark::kMillisecond);

}  // namespace
