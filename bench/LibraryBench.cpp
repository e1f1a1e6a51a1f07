#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "catalog/LibraryArchives.h"
#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "platform/Paths.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBundled = PLANTORA_DATA;

// Every XML source the rebuild reads: the symbol files, the three settings files and the generics.
std::vector<fs::path> SourceFiles()
{
    std::vector<fs::path> files;
    for (const char* folder : {"Symbols/CircuitDiagrams", "Symbols/InstallationDrawings", "Symbols/CabinetDrawings",
                               "Settings", "Assemblies"})
        for (fs::path& file : ListXmlFiles(kBundled / folder))
            files.push_back(std::move(file));
    return files;
}

// The baseline: pugixml's bare parse of the same files.
void BM_ParseLibrarySources(benchmark::State& state)
{
    const std::vector<fs::path> files = SourceFiles();
    for (auto _ : state) {
        for (const fs::path& file : files) {
            pugi::xml_document document;
            benchmark::DoNotOptimize(document.load_file(file.c_str()));
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_ParseLibrarySources)->Unit(benchmark::kMillisecond);

// The rebuild of every archive of the bundled folder, into a folder of its own.
void BM_RebuildBundledLibrary(benchmark::State& state)
{
    RegisterModelClasses();
    const fs::path target = fs::temp_directory_path() / ("plantora-bench-library-" + std::to_string(getpid()));
    PartRecordMap records;
    AssemblyMap assemblies;
    ProjectPartRecords = &records;
    ProjectAssemblies = &assemblies;
    for (auto _ : state)
        WriteLibraryArchives(kBundled, target);
    ProjectPartRecords = nullptr;
    ProjectAssemblies = nullptr;
    ClearSharedData();
    fs::remove_all(target);
}
BENCHMARK(BM_RebuildBundledLibrary)->Unit(benchmark::kMillisecond);

}  // namespace
