/*
 * Times drawing, picking and snapping on one crowded installation page, with two baselines that go
 * through the same objects without the sheet's own logic. The page is built once and shared: the
 * draw benchmarks put it on an image of screen size, the pick and snap ones use a recording
 * context of that size. Each benchmark reports its items as rounds times symbols, so the rates can
 * be compared.
 */
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
// Sets the page's content, the item counts and the pick target alike; the 5000 in the benchmark
// names is plain text and does not follow a change here.
constexpr int kSymbols = 5000;
// The screen every benchmark draws on or picks from.
const CRect kClient(0, 0, kWidth, kHeight);

// An image of the screen, grey as the page view's background.
std::unique_ptr<CCairoDC> ScreenImage() { return CCairoDC::CreateImage(kWidth, kHeight, 96, RGB(150, 150, 150)); }

// An installation page of 12 x 10 m with 5,000 luminaire symbols: a circle with a cross and a
// tag text each, scattered over the page with selection priorities 0 to 3.
std::unique_ptr<CVoPaper> MakeInstallationPage()
{
    // Lengths are in micrometres: 12,000,000 is the 12 m width, and the grid and snap steps of
    // 100,000 are 100 mm.
    auto sheet = std::make_unique<CVoPaper>();
    sheet->SetPageSize(12000000, 10000000);
    sheet->SetGridOn(true);
    sheet->SetGridStep(100000, 100000);
    sheet->SetSnapSize(100000);
    // The fixed seed puts the symbols in the same places in every run.
    std::mt19937 random(11);
    for (int i = 0; i < kSymbols; ++i) {
        // Centres stay at least 100 mm inside the page edges, x running from 100,000 to
        // 11,899,999, so a circle of 60 mm radius never crosses an edge.
        const int x = static_cast<int>(random() % 11800000u) + 100000;
        const int y = static_cast<int>(random() % 9800000u) + 100000;
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
        symbol->SetComponentID(i);
        symbol->SetIndex(static_cast<int>(random() % 4u));
        symbol->SetReferencePoint(CPoint(x, y));
        auto circle = std::make_unique<CVoDataEllipse>();
        circle->m_ptReference = CPoint(x, y);
        circle->m_nRadiusX = circle->m_nRadiusY = 60000;
        symbol->AddData(std::move(circle));
        // The two passes draw the two diagonals of the cross. Each arm reaches 42,000 both ways,
        // about 59,400 from the centre, and so ends just inside the circle.
        for (const int s : {1, -1}) {
            auto line = std::make_unique<CVoDataLine>();
            line->SetStart(x - 42000, y - s * 42000);
            line->SetEnd(x + 42000, y + s * 42000);
            symbol->AddData(std::move(line));
        }
        // The text starts 80,000 right of the centre, 20,000 clear of the circle.
        auto tag =
            CVoDataText::CreateText("L" + std::to_string(i), x + 80000, y + 20000, 40000, HALIGN_LEFT, VALIGN_BOTTOM);
        tag->SetDataID(DATAID_TAG_TEXT);
        symbol->AddData(std::move(tag));
        sheet->AddObject(std::move(symbol));
    }
    return sheet;
}

CVoPaper& Page()
{
    // Built on the first call and kept until the program ends, so no benchmark's timed loop pays
    // for it.
    static const std::unique_ptr<CVoPaper> page = MakeInstallationPage();
    return *page;
}

// Baseline: the same collections drawn straight into the same mapping, without the sheet.
void BM_PageObjectsDrawnDirectly(benchmark::State& state)
{
    CVoPaper& sheet = Page();
    const auto dc = ScreenImage();
    sheet.ZoomToPage(*dc, kClient);
    for (auto _ : state) {
        // The objects hold page coordinates, so the mapping has to be set before they are drawn;
        // it is set in each round and timed with them.
        sheet.PrepareDC(*dc, kClient);
        for (const auto& object : sheet.GetObjects())
            object->Draw(*dc);
        // Makes the compiler treat the drawn pixels as used, so that it cannot drop the writes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_PageObjectsDrawnDirectly)->Unit(benchmark::kMillisecond);

void BM_DrawPageInstallation5000(benchmark::State& state)
{
    CVoPaper& sheet = Page();
    const auto dc = ScreenImage();
    for (auto _ : state) {
        sheet.DrawPage(*dc, kClient, true, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_DrawPageInstallation5000)->Unit(benchmark::kMillisecond);

// Zoomed in on a corner: most symbols lie outside the view and are clipped away.
void BM_DrawPageInstallation5000Zoomed(benchmark::State& state)
{
    // Works on a copy, so that the zoom steps below do not change the view of the shared page.
    const std::unique_ptr<CVoPaper> sheet = Page().Clone();
    const auto dc = ScreenImage();
    sheet->ZoomToPage(*dc, kClient);
    // Four steps in about the screen point (640, 360), taken before the timing starts.
    for (int i = 0; i < 4; ++i)
        sheet->ZoomAtPoint(*dc, kClient, CPoint(kWidth / 3, kHeight / 3), true);
    for (auto _ : state) {
        sheet->DrawPage(*dc, kClient, true, false);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_DrawPageInstallation5000Zoomed)->Unit(benchmark::kMillisecond);

// Baseline of a pick: the ink rectangle of every object, the least a pick must look at.
void BM_InkRectsOfAllObjects(benchmark::State& state)
{
    CVoPaper& sheet = Page();
    for (auto _ : state) {
        // The sum only keeps the rectangles in use. With 5,000 left edges of up to about 12
        // million each it can pass the range of an int.
        long sum = 0;
        for (const auto& object : sheet.GetObjects())
            sum += object->GetInkRect().left;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_InkRectsOfAllObjects)->Unit(benchmark::kMicrosecond);

void BM_FindComponentAtInstallation5000(benchmark::State& state)
{
    CVoPaper& sheet = Page();
    CRecordingDC dc(CSize(kWidth, kHeight));
    sheet.ZoomToPage(dc, kClient);
    // The mapping must be in place before LPtoDP below turns the target's page position into a
    // screen point.
    sheet.PrepareDC(dc, kClient);
    // The middle object of the list; its reference point is the centre of the circle, where the
    // cross lines meet, so the pick lands on ink.
    const CVoDataCollection& target = *sheet.GetObjects()[kSymbols / 2];
    const CPoint device = dc.LPtoDP(target.GetReferencePoint());
    int found = -1;
    for (auto _ : state) {
        found = sheet.FindComponentAt(dc, kClient, device, -1, false);
        benchmark::DoNotOptimize(found);
    }
    // Component IDs start at 0 and -1 stands for no hit, so 1 here shows that the timed pick found
    // a component, though not that it was the target.
    state.counters["found"] = found >= 0 ? 1 : 0;
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_FindComponentAtInstallation5000)->Unit(benchmark::kMicrosecond);

void BM_SnapToObjectsInstallation5000(benchmark::State& state)
{
    CVoPaper& sheet = Page();
    CRecordingDC dc(CSize(kWidth, kHeight));
    sheet.ZoomToPage(dc, kClient);
    for (auto _ : state) {
        // Reset in each round, so that no result carries over from the call before.
        bool snapped = false;
        benchmark::DoNotOptimize(sheet.SnapToObjects(dc, kClient, CPoint(kWidth / 2, kHeight / 2), snapped));
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_SnapToObjectsInstallation5000)->Unit(benchmark::kMicrosecond);

}  // namespace
