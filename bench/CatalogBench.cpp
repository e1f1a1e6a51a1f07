#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "bench/RunTemporary.h"
#include "catalog/PartsCatalog.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kParts = 20000;

// A catalog of breakers as the bundled workbooks hold them: 24 columns per part, a few cells
// skipped with "ss:Index", written once per run.
const fs::path& CatalogWorkbook()
{
    static const RunTemporary workbook([] {
        const fs::path file =
            fs::temp_directory_path() / ("plantora-catalog-bench-" + std::to_string(getpid()) + ".xml");
        const char* const keys[] = {"Partnumber",
                                    "Description",
                                    "DeviceType",
                                    "DeviceGroup",
                                    "Manufacturer",
                                    "Family",
                                    "Image",
                                    "Prefix",
                                    "Width",
                                    "Height",
                                    "Depth",
                                    "InnerWidth",
                                    "InnerHeight",
                                    "FrontPlateType",
                                    "Price",
                                    "DiscountGroup",
                                    "UnitPerPack",
                                    "NumberOfPoles",
                                    "RatedCurrent",
                                    "RatedVoltage",
                                    "AutomaticTripping",
                                    "BreakingCapacity",
                                    "PowerLoss",
                                    "ConnectionNumbers"};
        std::ofstream out(file, std::ios::binary);
        out << "<?xml version=\"1.0\"?>\r\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n <Worksheet ss:Name=\"Parts\">\r\n  "
               "<Table>\r\n   <Row>";
        for (const char* key : keys)
            out << "<Cell><Data ss:Type=\"String\">" << key << "</Data></Cell>";
        out << "</Row>\r\n";
        for (int i = 0; i < kParts; ++i) {
            const int poles = 1 + i % 4;
            const int current = 6 + i % 58;
            out << "   <Row><Cell><Data ss:Type=\"String\">BN-" << i << "</Data></Cell>"
                << "<Cell><Data ss:Type=\"String\">Interruttore magnetotermico " << poles << "P C" << current
                << " 6 kA</Data></Cell><Cell><Data ss:Type=\"String\">CircuitBreaker</Data></Cell>"
                << "<Cell ss:Index=\"5\"><Data ss:Type=\"String\">Corvel</Data></Cell>"
                << "<Cell><Data ss:Type=\"String\">Corvel M6</Data></Cell><Cell><Data ss:Type=\"String\">CircuitBreaker"
                << poles << "P</Data></Cell><Cell><Data ss:Type=\"String\">Q</Data></Cell>"
                << "<Cell><Data ss:Type=\"Number\">" << Format("%.2f", 17.5 * poles) << "</Data></Cell>"
                << "<Cell><Data ss:Type=\"Number\">85.00</Data></Cell><Cell><Data "
                   "ss:Type=\"Number\">70.00</Data></Cell>"
                << "<Cell><Data ss:Type=\"Number\">" << Format("%.2f", 17.5 * poles) << "</Data></Cell>"
                << "<Cell><Data ss:Type=\"Number\">45.00</Data></Cell><Cell><Data ss:Type=\"String\">DIN</Data></Cell>"
                << "<Cell><Data ss:Type=\"Number\">" << Format("%.2f", 9.5 + current * 0.22 * poles) << "</Data></Cell>"
                << "<Cell><Data ss:Type=\"String\">MCB</Data></Cell><Cell><Data ss:Type=\"Number\">1</Data></Cell>"
                << "<Cell><Data ss:Type=\"String\">" << poles << "</Data></Cell><Cell><Data ss:Type=\"String\">"
                << current << " A</Data></Cell><Cell><Data ss:Type=\"String\">400 V</Data></Cell>"
                << "<Cell><Data ss:Type=\"String\">C</Data></Cell><Cell><Data ss:Type=\"String\">6 kA</Data></Cell>"
                << "<Cell><Data ss:Type=\"Number\">" << Format("%.1f", 1.6 + current * 0.045) << "</Data></Cell>"
                << "<Cell><Data ss:Type=\"String\">1;2;3;4</Data></Cell></Row>\r\n";
        }
        out << "  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n";
        return file;
    }());
    return workbook.Path();
}

// Baseline: pugixml's bare parse of the same file, read as its own loader reads a file (in one
// call at its size) and parsed in place, building its DOM and nothing else.
void BM_PugixmlParseCatalogWorkbook(benchmark::State& state)
{
    const fs::path& path = CatalogWorkbook();
    for (auto _ : state) {
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_file(path.c_str());
        benchmark::DoNotOptimize(result.status);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}
// Both are timed warm: a run's first rounds touch fresh pages, which on a virtual machine can cost
// more than the parse itself and would leave the baseline with one cold round to show.
BENCHMARK(BM_PugixmlParseCatalogWorkbook)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

void BM_LoadCatalogWorkbook(benchmark::State& state)
{
    const fs::path& path = CatalogWorkbook();
    for (auto _ : state) {
        ClearPartsCatalog();
        benchmark::DoNotOptimize(LoadCatalogWorkbook(path));
    }
    if (PartsCatalogMap.size() != kParts)
        state.SkipWithError("the workbook did not load whole");
    ClearPartsCatalog();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_LoadCatalogWorkbook)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5);

}  // namespace

namespace {

// A workbook whose column names are long, as a hostile or broken file may have them: the header
// names 100 columns of 1,000 characters, then each row fills every column with one character.
// Loading it must cost time in proportion to the file, not to the rows times the names.
fs::path LongNamesWorkbook(int rows)
{
    const fs::path file = fs::temp_directory_path() / ("plantora-catalog-long-names-" + std::to_string(getpid()) + "-" +
                                                       std::to_string(rows) + ".xml");
    std::ofstream out(file, std::ios::binary);
    out << "<Workbook><Worksheet><Table><Row><Cell><Data>Partnumber</Data></Cell>";
    for (int column = 1; column <= 100; ++column)
        out << "<Cell><Data>" << std::string(1000, static_cast<char>('a' + column % 26)) << column << "</Data></Cell>";
    out << "</Row>";
    for (int row = 0; row < rows; ++row) {
        out << "<Row><Cell><Data>LN-" << row << "</Data></Cell>";
        for (int column = 1; column <= 100; ++column)
            out << "<Cell><Data>x</Data></Cell>";
        out << "</Row>";
    }
    out << "</Table></Worksheet></Workbook>";
    return file;
}

// The workbooks of 32 to 2,048 rows, each four times the last, and the cost's order in the file's size.
void OverLongNamesWorkbooks(benchmark::internal::Benchmark* registered)
{
    registered->RangeMultiplier(4)->Range(32, 2048)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);
}

void BM_PugixmlParseLongNamesWorkbook(benchmark::State& state)
{
    const fs::path path = LongNamesWorkbook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_file(path.c_str()).status);
    }
    state.SetComplexityN(static_cast<std::int64_t>(fs::file_size(path)));
    fs::remove(path);
}
BENCHMARK(BM_PugixmlParseLongNamesWorkbook)->Apply(OverLongNamesWorkbooks);

void BM_LoadLongNamesWorkbook(benchmark::State& state)
{
    const fs::path path = LongNamesWorkbook(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ClearPartsCatalog();
        CatalogLoadReport report;
        benchmark::DoNotOptimize(LoadCatalogWorkbook(path, report));
    }
    if (PartsCatalogMap.size() != static_cast<std::size_t>(state.range(0)))
        state.SkipWithError("the workbook did not load whole");
    ClearPartsCatalog();
    state.SetComplexityN(static_cast<std::int64_t>(fs::file_size(path)));
    fs::remove(path);
}
BENCHMARK(BM_LoadLongNamesWorkbook)->Apply(OverLongNamesWorkbooks);

}  // namespace
