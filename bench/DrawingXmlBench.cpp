#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "platform/Text.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSymbolFiles = 1000;

std::unique_ptr<CVoDataLine> MakeLine(int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

// A contactor as the symbol library draws it: frame, six poles with their contacts and terminal
// marks, coil, auxiliary arc, spring, an arrow and the device name; about thirty primitives.
std::unique_ptr<CVoDataCollection> MakeSymbol(int variant)
{
    auto symbol = std::make_unique<CVoDataCollection>();
    const int shift = (variant % 17) * 250;
    auto frame = CVoDataPolygon::CreateRectangle(-5000, -7500, 5000 + shift, 7500, false, 0, 0, 0);
    frame->SetDataID(DATAID_SYMBOL_FRAME);
    symbol->AddData(std::move(frame));
    for (int i = 0; i < 6; ++i) {
        const int x = -3750 + i * 1500 + shift;
        symbol->AddData(MakeLine(x, 7500, x, 5000));
        symbol->AddData(MakeLine(x, -5000, x, -7500));
        auto contact = std::make_unique<CVoDataPolyline>();
        contact->AddPoint(x, 5000);
        contact->AddPoint(x + 1250, 2500);
        contact->AddPoint(x + 1250, 2250);
        symbol->AddData(std::move(contact));
        symbol->AddData(MakeLine(x - 250, -5000, x + 250, -5000));
    }
    symbol->AddData(CVoDataPolygon::CreateRectangle(-2500, -2500, 2500, 0, true, 0, RGB(255, 255, 255), 350));
    auto terminal = std::make_unique<CVoDataEllipse>();
    terminal->m_ptReference = CPoint(0, -5000);
    terminal->m_nRadiusX = 500;
    terminal->m_nRadiusY = 500;
    terminal->SetFilled(true);
    symbol->AddData(std::move(terminal));
    auto arc = std::make_unique<CVoDataEllipse>();
    arc->m_ptReference = CPoint(2500, 1250);
    arc->m_nRadiusX = 1250;
    arc->m_nRadiusY = 750;
    arc->m_dStartAngle = 90.0;
    arc->m_dEndAngle = 270.0;
    symbol->AddData(std::move(arc));
    auto spring = std::make_unique<CVoDataSpline>();
    for (int i = 0; i < 7; ++i)
        spring->AddPoint(-4500 + i * 750, (i % 2) ? 1000 : 0);
    symbol->AddData(std::move(spring));
    auto arrow = std::make_unique<CVoDataPolygon>();
    arrow->SetVertices({CPoint(-250, 3000), CPoint(250, 3000), CPoint(0, 3750)});
    symbol->AddData(std::move(arrow));
    auto name =
        CVoDataText::CreateText(Format("-KM%d", variant + 1), 5750 + shift, 0, 2500, HALIGN_LEFT, VALIGN_MIDDLE);
    name->SetFormula("[DeviceName]");
    symbol->AddData(std::move(name));
    return symbol;
}

// The symbol files of one run, written once into a folder of their own and removed at the end.
class SymbolFolder {
public:
    SymbolFolder()
    {
        m_folder = fs::temp_directory_path() / Format("plantora-drawing-xml-%d", static_cast<int>(::getpid()));
        fs::create_directories(m_folder / "saved");
        for (int i = 0; i < kSymbolFiles; ++i) {
            const fs::path path = m_folder / Format("symbol-%04d.xml", i);
            MakeSymbol(i)->SaveXml(path);
            m_files.push_back(path);
        }
    }
    ~SymbolFolder()
    {
        std::error_code error;
        fs::remove_all(m_folder, error);
    }
    SymbolFolder(const SymbolFolder&) = delete;
    SymbolFolder& operator=(const SymbolFolder&) = delete;

    const std::vector<fs::path>& Files() const noexcept { return m_files; }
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
    std::vector<std::unique_ptr<CVoDataCollection>> symbols;
    for (const fs::path& path : folder.Files()) {
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->LoadXml(path);
        symbols.push_back(std::move(symbol));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < symbols.size(); ++i)
            symbols[i]->SaveXml(folder.SavedPath(i));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(symbols.size()));
}
BENCHMARK(BM_SaveXmlSymbolFiles)->Unit(benchmark::kMillisecond);

}  // namespace
