/*
 * Times loading and saving of drawing symbols as XML files, with pugixml's bare parse of the same
 * files as the yardstick. The benchmarks share one generated set of files, built by whichever of
 * them first calls Symbols(), before its timed loop starts. Saving goes to a subfolder, so the
 * files that the other benchmarks read stay unchanged. Rates are counted in files, which makes the
 * results comparable.
 */
#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "drawing/DataCollection.h"
#include "platform/Text.h"
#include "support/ContactorSymbol.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSymbolFiles = 1000;

// The symbol files of one run, written once into a folder of their own and removed at the end.
class SymbolFolder {
public:
    SymbolFolder()
    {
        // The process ID keeps runs going on at the same time out of each other's folders.
        m_folder = fs::temp_directory_path() / Format("plantora-drawing-xml-%d", static_cast<int>(::getpid()));
        // Creates the parent folder too, which the symbol files below need.
        fs::create_directories(m_folder / "saved");
        for (int i = 0; i < kSymbolFiles; ++i) {
            const fs::path path = m_folder / Format("symbol-%04d.xml", i);
            MakeContactorSymbol(i)->SaveXml(path);
            m_files.push_back(path);
        }
    }
    ~SymbolFolder()
    {
        // With an error code remove_all reports failure without throwing; an exception leaving a
        // destructor would end the program.
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    // A copy's destructor would delete the folder while the other object still hands out its
    // paths.
    SymbolFolder(const SymbolFolder&) = delete;
    SymbolFolder& operator=(const SymbolFolder&) = delete;

    const std::vector<fs::path>& Files() const noexcept { return m_files; }
    // The index is unchecked and must be below Files().size(); 7 gives saved/symbol-0007.xml.
    fs::path SavedPath(std::size_t i) const { return m_folder / "saved" / m_files[i].filename(); }

private:
    fs::path m_folder;
    std::vector<fs::path> m_files;
};

const SymbolFolder& Symbols()
{
    static const SymbolFolder folder;
    return folder;
}

// Baseline: pugixml's own parse of the same files, building its DOM and nothing else.
void BM_PugixmlParseSymbolFiles(benchmark::State& state)
{
    const auto& files = Symbols().Files();
    for (auto _ : state) {
        for (const fs::path& path : files) {
            pugi::xml_document document;
            const pugi::xml_parse_result result = document.load_file(path.c_str());
            benchmark::DoNotOptimize(result.status);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(BM_PugixmlParseSymbolFiles)->Unit(benchmark::kMillisecond);

void BM_LoadXmlSymbolFiles(benchmark::State& state)
{
    const auto& files = Symbols().Files();
    for (auto _ : state) {
        for (const fs::path& path : files) {
            // A new symbol per file, so its construction and destruction are timed, as the
            // document's are in the baseline.
            CVoDataCollection symbol;
            const bool ok = symbol.LoadXml(path);
            benchmark::DoNotOptimize(ok);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(files.size()));
}
BENCHMARK(BM_LoadXmlSymbolFiles)->Unit(benchmark::kMillisecond);

void BM_SaveXmlSymbolFiles(benchmark::State& state)
{
    const SymbolFolder& folder = Symbols();
    // Loaded ahead of the loop and kept in memory, so that only saving is timed.
    std::vector<std::unique_ptr<CVoDataCollection>> symbols;
    for (const fs::path& path : folder.Files()) {
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->LoadXml(path);
        symbols.push_back(std::move(symbol));
    }
    for (auto _ : state) {
        // Every round writes the same paths, so later rounds meet the files of the first.
        for (std::size_t i = 0; i < symbols.size(); ++i)
            symbols[i]->SaveXml(folder.SavedPath(i));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(symbols.size()));
}
BENCHMARK(BM_SaveXmlSymbolFiles)->Unit(benchmark::kMillisecond);

}  // namespace
