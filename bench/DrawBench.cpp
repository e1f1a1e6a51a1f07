#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bench/FullHdRedraw.h"
#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "platform/CairoDC.h"

namespace {

// A page of 420 x 297 mm with y up, fitted into a full-HD image as the page views map it.
void MapPage(CDeviceContext& dc)
{
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportOrg(0, 1080);
    dc.SetWindowOrg(0, 0);
    dc.SetWindowExt(420000, 297000);
    dc.SetViewportExt(1920, -1080);
}

struct Primitive {
    int kind;
    CPoint a, b;
    std::vector<CPoint> points;
};

// 10,000 primitives in the proportions of an installation drawing: mostly lines, then
// polygons, texts, ellipses and arcs, polylines and curves.
std::vector<Primitive> MakeScene()
{
    std::mt19937 random(7);
    auto coordinate = [&](int limit) { return static_cast<int>(random() % static_cast<unsigned>(limit)); };
    std::vector<Primitive> scene;
    scene.reserve(10000);
    for (int i = 0; i < 10000; ++i) {
        Primitive p;
        const int roll = coordinate(100);
        p.kind = roll < 45 ? 0 : roll < 60 ? 1 : roll < 75 ? 2 : roll < 85 ? 3 : roll < 95 ? 4 : 5;
        p.a = CPoint(coordinate(400000), coordinate(280000));
        p.b = CPoint(p.a.x + coordinate(20000) + 500, p.a.y + coordinate(15000) + 500);
        const int n = p.kind == 5 ? 7 : 6;
        for (int k = 0; k < n; ++k)
            p.points.emplace_back(p.a.x + coordinate(10000), p.a.y + coordinate(10000));
        scene.push_back(std::move(p));
    }
    return scene;
}

void DrawScene(CDeviceContext& dc, const std::vector<Primitive>& scene)
{
    CFont font;
    font.height = 2500;
    font.width = 1000;
    font.faceName = "Arial";
    const CPen pens[] = {CPen(PS_SOLID, 250, RGB(0, 0, 0)), CPen(PS_DASH, 0, RGB(0, 0, 200)),
                         CPen(PS_SOLID, 500, RGB(200, 0, 0))};
    const CBrush brushes[] = {CBrush::Solid(RGB(255, 230, 150)), CBrush::Hatched(HS_CROSS, RGB(0, 120, 0))};
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    int n = 0;
    for (const Primitive& p : scene) {
        const CPen previousPen = dc.SelectPen(pens[n % 3]);
        switch (p.kind) {
        case 0:
            dc.MoveTo(p.a.x, p.a.y);
            dc.LineTo(p.b.x, p.b.y);
            break;
        case 1: {
            const CBrush previous = dc.SelectBrush(brushes[n % 2]);
            dc.Polygon(p.points.data(), 5);
            dc.SelectBrush(previous);
            break;
        }
        case 2: {
            font.escapement = (n % 4) * 900;
            const CFont previous = dc.SelectFont(font);
            dc.TextOut(p.a.x, p.a.y, n % 2 ? "Q12" : "Presa 2P+T 16A");
            dc.SelectFont(previous);
            break;
        }
        case 3: {
            const CBrush previous = dc.SelectBrush(brushes[0]);
            dc.Ellipse(p.a.x, p.a.y, p.b.x, p.b.y);
            dc.SelectBrush(previous);
            break;
        }
        case 4:
            dc.Arc(p.a.x, p.a.y, p.b.x, p.b.y, p.b.x, p.a.y, p.a.x, p.b.y);
            break;
        default:
            dc.PolyBezier(p.points.data(), 7);
            break;
        }
        dc.SelectPen(previousPen);
        ++n;
    }
}

void BM_Draw10000PrimitivesFullHd(benchmark::State& state)
{
    const std::vector<Primitive> scene = MakeScene();
    auto dc = CCairoDC::CreateImage(1920, 1080);
    MapPage(*dc);
    for (auto _ : state) {
        DrawScene(*dc, scene);
        cairo_surface_flush(cairo_get_target(dc->GetCairo()));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(scene.size()));
}
BENCHMARK(BM_Draw10000PrimitivesFullHd)->Unit(benchmark::kMillisecond);

// The same scene at a zoom where nearly everything lies outside the image: the cost of clipping.
void BM_Draw10000PrimitivesZoomedIn(benchmark::State& state)
{
    const std::vector<Primitive> scene = MakeScene();
    auto dc = CCairoDC::CreateImage(1920, 1080);
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetViewportOrg(960, 540);
    dc->SetWindowOrg(200000, 140000);
    dc->SetWindowExt(1000, 1000);
    dc->SetViewportExt(5000, -5000);
    for (auto _ : state)
        DrawScene(*dc, scene);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(scene.size()));
}
BENCHMARK(BM_Draw10000PrimitivesZoomedIn)->Unit(benchmark::kMillisecond);

constexpr int kMm = UnitsPerMm;
constexpr int kSymbols = 5000;
constexpr int kSymbolColumns = 100;
constexpr int kSymbolPenWidth = 300;

// An installation page of 20 x 10 m with 5,000 symbols on a grid of 200 mm, each a white
// rectangle of 100 x 60 mm with a black pen of 0.3 mm, the whole page in a full-HD view.
CVoPaper& RectanglePage()
{
    static const std::unique_ptr<CVoPaper> page = [] {
        auto sheet = std::make_unique<CVoPaper>();
        sheet->SetPageSize(20000 * kMm, 10000 * kMm);
        sheet->SetGridOn(false);
        for (int i = 0; i < kSymbols; ++i) {
            const int x = (i % kSymbolColumns) * 200 * kMm + 100 * kMm;
            const int y = (i / kSymbolColumns) * 200 * kMm + 100 * kMm;
            auto symbol = std::make_unique<CVoDataCollection>();
            symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
            symbol->SetComponentID(i);
            symbol->SetReferencePoint(CPoint(x, y));
            symbol->AddData(CVoDataPolygon::CreateRectangle(x - 50 * kMm, y + 30 * kMm, x + 50 * kMm, y - 30 * kMm,
                                                            true, RGB(0, 0, 0), RGB(255, 255, 255), kSymbolPenWidth));
            sheet->AddObject(std::move(symbol));
        }
        return sheet;
    }();
    return *page;
}

void BM_RedrawRectanglePage5000(benchmark::State& state) { TimeFullHdRedraw(state, RectanglePage(), kSymbols); }
BENCHMARK(BM_RedrawRectanglePage5000)->Unit(benchmark::kMillisecond);

// Baseline: the same sheet and rectangles drawn with plain cairo calls on the page's mapping,
// with the pens' round joins and caps: the white sheet, then each rectangle filled white and
// stroked black.
void BM_RectanglePage5000PlainCairo(benchmark::State& state)
{
    CVoPaper& sheet = RectanglePage();
    const PlainCairoPage target(sheet);
    const CGdiMapping& mapping = target.mapping;
    cairo_t* cr = target.cr;
    const double penWidth = std::max(1.0, kSymbolPenWidth * std::fabs(mapping.ScaleX()));
    std::vector<CRect> rectangles;
    for (const auto& object : sheet.GetObjects())
        rectangles.push_back(object->GetBoundingRect());
    for (auto _ : state) {
        target.FillSheet();
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        cairo_set_line_width(cr, penWidth);
        for (const CRect& box : rectangles) {
            double l, t, r, b;
            mapping.ToDeviceBox(box.TopLeft(), box.BottomRight(), l, t, r, b);
            cairo_rectangle(cr, l, t, r - l, b - t);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill_preserve(cr);
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_stroke(cr);
        }
        cairo_surface_flush(cairo_get_target(cr));
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_RectanglePage5000PlainCairo)->Unit(benchmark::kMillisecond);

}  // namespace

// One line of text on a full-HD image at an em of range(0) pixels, placed so that it covers the
// image: the cost of a repaint must follow the area covered, not the size of the glyphs.
void BM_TextGlyphSize(benchmark::State& state)
{
    const int em = static_cast<int>(state.range(0));
    auto dc = CCairoDC::CreateImage(1920, 1080);
    CFont font;
    font.height = -em;
    font.faceName = "Arial";
    dc->SelectFont(font);
    for (auto _ : state) {
        dc->TextOut(-em / 4, -em / 4, "Quadro QG1");
        benchmark::DoNotOptimize(dc->IsOk());
    }
}
BENCHMARK(BM_TextGlyphSize)->Arg(20)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);
