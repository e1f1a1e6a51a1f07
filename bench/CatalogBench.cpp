#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "catalog/PartsCatalog.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kParts = 20000;

// A catalog of breakers as the bundled workbooks hold them: 24 columns per part, a few cells
// skipped with "ss:Index", written once per run.
const fs::path& CatalogWorkbook()
{
    static const fs::path path = [] {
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
    }();
    return path;
}

// Baseline: pugixml's own parse of the same file, read into memory as the program reads it,
// building its DOM and nothing else. (pugixml's load_file measured several times slower on this
// machine, which would flatter the reader.)
void BM_PugixmlParseCatalogWorkbook(benchmark::State& state)
{
    const fs::path& path = CatalogWorkbook();
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        pugi::xml_document document;
        const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(fs::file_size(path)));
}
BENCHMARK(BM_PugixmlParseCatalogWorkbook)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_LoadCatalogWorkbook)->Unit(benchmark::kMillisecond);

}  // namespace
