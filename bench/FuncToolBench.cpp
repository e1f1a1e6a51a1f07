#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchAssemblies.h"
#include "bench/WalledPlan.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/FuncToolSelect.h"
#include "editing/ShownFrame.h"
#include "editing/ToolTable.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DataObject.h"

namespace {

constexpr int kMm = UnitsPerMm;
constexpr std::uint16_t kOutlet = 1;
constexpr int kSymbols = 5000;
constexpr int kColumns = 100;
const CRect kView(0, 0, 1920, 1080);

// One installation page of 20 x 10 m with 5,000 outlets on a grid of 200 mm, the whole page in
// a full-HD view.
struct CrowdedPage {
    CrowdedPage()
    {
        AddBenchAssembly(project, kOutlet, "Consumer", {{"Image", "Outlet.xml"}, {"Prefix", "X"}});
        project.SetProperty("GeneralAutomaticAnnotation", "Off");
        auto page = std::make_unique<CVoPaper>();
        page->SetPageSize(20000 * kMm, 10000 * kMm);
        project.m_arrInstallationPages.push_back(std::move(page));
        project.m_nCurrentInstallationPage = 0;
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->AddData(CVoDataPolygon::CreateRectangle(-50 * kMm, 30 * kMm, 50 * kMm, -30 * kMm, true, RGB(0, 0, 0),
                                                        RGB(255, 255, 255), 300));
        SymbolMap["outlet"] = std::move(symbol);
        CVoPaper& sheet = *project.GetCurrentInstallationPage();
        for (int i = 0; i < kSymbols; ++i) {
            const CVoNode* node = project.AddInstallationObject(kOutlet, -1);
            sheet.FindSymbolInstance(node->GetID())
                ->Offset((i % kColumns) * 200 * kMm + 100 * kMm, (i / kColumns) * 200 * kMm + 100 * kMm);
        }
    }
    ~CrowdedPage()
    {
        document.DeleteTool();
        SymbolMap.erase("outlet");
    }
    CrowdedPage(const CrowdedPage&) = delete;
    CrowdedPage& operator=(const CrowdedPage&) = delete;

    // The tools edit through a document.
    CVoDoc document;
    CVoProject& project = document.m_project;
};

// A tool's pointer feedback: a rubber line from the page's corner to a moving end.
class RubberLineTool : public CVoFuncTool {
public:
    using CVoFuncTool::CVoFuncTool;
    void Draw(const ToolView& view) override
    {
        CVoFuncTool::Draw(view);
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        DrawRubberLine(view.dc, CPoint(0, 0), m_end, true, true);
    }
    void MoveEnd() { m_end = CPoint((m_end.x + 37 * kMm) % (20000 * kMm), (m_end.y + 23 * kMm) % (10000 * kMm)); }

private:
    CPoint m_end{5000 * kMm, 5000 * kMm};
};

// Baseline: the page drawn straight into a cairo image of the view's size.
void BM_PageStraightIntoCairo(benchmark::State& state)
{
    CrowdedPage page;
    for (auto _ : state) {
        auto dc = CCairoDC::CreateImage(kView.Width(), kView.Height(), 96, kPageSurroundColor);
        page.project.DrawPage(*dc, kView, 0, TREE_INSTALLATION);
        benchmark::DoNotOptimize(dc->GetCairo());
    }
}
BENCHMARK(BM_PageStraightIntoCairo)->Unit(benchmark::kMillisecond);

// A full redraw: the page rendered into the stored page image, put on the view, the tool over it.
void BM_RedrawPage(benchmark::State& state)
{
    CrowdedPage page;
    RubberLineTool tool(&page.project);
    auto view = CCairoDC::CreateImage(kView.Width(), kView.Height());
    for (auto _ : state) {
        tool.MoveEnd();
        tool.RedrawPage({*view, kView, 0, TREE_INSTALLATION});
    }
    PageScreenImage = CSurfaceImage();
}
BENCHMARK(BM_RedrawPage)->Unit(benchmark::kMillisecond);

// One feedback frame: the stored page image and the moved rubber line composed and put on the view.
void BM_OverlayFrame(benchmark::State& state)
{
    CrowdedPage page;
    RubberLineTool tool(&page.project);
    auto view = CCairoDC::CreateImage(kView.Width(), kView.Height());
    tool.RedrawPage({*view, kView, 0, TREE_INSTALLATION});
    for (auto _ : state) {
        tool.MoveEnd();
        tool.RedrawOverlay({*view, kView, 0, TREE_INSTALLATION});
    }
    PageScreenImage = CSurfaceImage();
}
BENCHMARK(BM_OverlayFrame)->Unit(benchmark::kMillisecond);

constexpr std::uint16_t kPanel = 2;
constexpr std::uint16_t kCable = 3;

// A panel in the page's far corner feeding the first outlet, which the cable tool routes from;
// the ID of that outlet.
int FeedFirstOutlet(CrowdedPage& page)
{
    CVoProject& project = page.project;
    AddBenchAssembly(project, kPanel, "Panel", {{"Image", "Outlet.xml"}, {"Prefix", "Q"}});
    AddBenchAssembly(project, kCable, "Cable", {{"GenericPart", "On"}, {"Prefix", "W"}});
    CVoPaper& sheet = *project.GetCurrentInstallationPage();
    CVoNode* panel = project.AddInstallationObject(kPanel, -1);
    sheet.FindSymbolInstance(panel->GetID())->Offset(19900 * kMm, 9900 * kMm);
    const int first = project.m_nodeInstallationTree.GetChild(0)->GetID();
    project.MoveInstallationNodes(panel, {first}, TREE_INSTALLATION);
    return first;
}

// The baseline of the cable preview: one bare feedback frame, the stored page image and the
// selection marks composed and put on the view, on the same page.
void BM_BareOverlayFrameFedPage(benchmark::State& state)
{
    CrowdedPage page;
    FeedFirstOutlet(page);
    CVoFuncTool tool(&page.project);
    auto view = CCairoDC::CreateImage(kView.Width(), kView.Height());
    tool.RedrawPage({*view, kView, 0, TREE_INSTALLATION});
    for (auto _ : state)
        tool.RedrawOverlay({*view, kView, 0, TREE_INSTALLATION});
    PageScreenImage = CSurfaceImage();
}
BENCHMARK(BM_BareOverlayFrameFedPage)->Unit(benchmark::kMillisecond);

// One pointer move of an orthogonal cable route: the hit test and snapping under the pointer, then
// the frame with the route, its corner and the line to the source.
void BM_CableOrthogonalPreviewFrame(benchmark::State& state)
{
    CrowdedPage page;
    const int first = FeedFirstOutlet(page);
    auto view = CCairoDC::CreateImage(kView.Width(), kView.Height());
    page.document.SetTool({*view, kView, 0, TREE_INSTALLATION}, CPoint(0, 0), TOOL_CABLE_ORTHOGONAL);
    CVoFuncTool& tool = *page.document.GetFuncTool();
    page.project.PreparePageDC(*view, kView, 0, TREE_INSTALLATION);
    const CPoint outlet =
        view->LPtoDP(page.project.GetInstallationPage(0)->FindSymbolInstance(first)->GetReferencePoint());
    tool.OnLButtonDown({ToolEventKind::ButtonDown, {*view, kView, 0, TREE_INSTALLATION}, outlet});
    if (!tool.IsInProgress()) {
        state.SkipWithError("the route did not start");
        return;
    }
    // A pointer path that lands between the outlets as often as on them.
    CPoint pointer(960, 540);
    for (auto _ : state) {
        pointer = CPoint((pointer.x + 37) % kView.Width(), (pointer.y + 23) % kView.Height());
        tool.OnMouseMove({ToolEventKind::Move, {*view, kView, 0, TREE_INSTALLATION}, pointer});
    }
    PageScreenImage = CSurfaceImage();
}
BENCHMARK(BM_CableOrthogonalPreviewFrame)->Unit(benchmark::kMillisecond);
// An assembly dragged in from the symbols bar.
class AssemblyDrag final : public IDataObject {
public:
    explicit AssemblyDrag(int nAssemblyID) : m_bytes(MakeClipboardPayload({nAssemblyID})) {}
    bool IsDataAvailable(std::string_view strFormat) const override { return strFormat == ClipboardFormatAssemblyIds; }
    std::vector<std::uint8_t> GetData(std::string_view) const override { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

// One frame of the select tool's drag over the page: the preview snapped to the grid, the walls
// and channels of all 5,000 symbols, drawn over the stored page image (to compare with
// BM_OverlayFrame of the same run).
void BM_SelectDragFrame(benchmark::State& state)
{
    CrowdedPage page;
    CVoFuncToolSelect tool(&page.project);
    auto view = CCairoDC::CreateImage(kView.Width(), kView.Height());
    const ToolView at{*view, kView, 0, TREE_INSTALLATION};
    tool.RedrawPage(at);
    const AssemblyDrag drag(kOutlet);
    tool.OnDragEnter({ToolEventKind::DragEnter, at, CPoint(100, 100), 0, 0, &drag});
    int step = 0;
    for (auto _ : state) {
        step = (step + 7) % 1500;
        tool.OnDragOver({ToolEventKind::DragOver, at, CPoint(200 + step, 300 + step / 3), 0, 0, &drag});
    }
    PageScreenImage = CSurfaceImage();
}
BENCHMARK(BM_SelectDragFrame)->Unit(benchmark::kMillisecond);

constexpr std::uint16_t kWindow = 3;

// The seconds of processor time this thread has taken: the machine is often shared, and what
// other processes take does not count against a frame.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One view of the walled plan at a size: its context, its stored page image and a select tool
// that a window has been dragged into.
struct DragView {
    DragView(CVoProject& project, int width, int height)
        : rect(0, 0, width, height), view(CCairoDC::CreateImage(width, height)), tool(&project)
    {
        PageScreenImage = CSurfaceImage();
        tool.RedrawPage(View(*view));
        image = PageScreenImage;
        tool.OnDragEnter({ToolEventKind::DragEnter, View(*view), CPoint(0, 0), 0, 0, &drag});
    }

    // The view of the page on the context, at this view's size.
    ToolView View(CDeviceContext& dc) const { return {dc, rect, 0, TREE_INSTALLATION}; }
    // A drag over the page on the context at the pointer of the move.
    ToolEvent Over(CDeviceContext& dc, int move) const
    {
        return {ToolEventKind::DragOver, View(dc), Pointer(move), 0, 0, &drag};
    }

    // The pointer's path of the round, the same over the plan at every size: across the plan's
    // rows of walls, catching one every few moves.
    CPoint Pointer(int move) const
    {
        const double scale = rect.Width() / 1920.0;
        return CPoint(static_cast<int>((260 + (move * 23) % 1400) * scale),
                      static_cast<int>((60 + (move * 7) % 960) * scale));
    }

    // The moves of one round, in seconds a move.
    double TimeMoves(int moves)
    {
        PageScreenImage = image;
        const double start = ThreadSeconds();
        for (int move = 0; move < moves; ++move)
            tool.OnDragOver(Over(*view, move));
        cairo_surface_flush(cairo_get_target(view->GetCairo()));
        return (ThreadSeconds() - start) / moves;
    }

    CRect rect;
    std::unique_ptr<CCairoDC> view;
    CVoFuncToolSelect tool;
    CSurfaceImage image;
    AssemblyDrag drag{kWindow};
};

struct Spread {
    double median, min, max;
};

Spread SpreadOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double middle = n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
    return {middle, values.front(), values.back()};
}

void Report(benchmark::State& state, const std::string& name, const std::vector<double>& values, double scale)
{
    const Spread spread = SpreadOf(values);
    state.counters[name] = spread.median * scale;
    state.counters[name + "Min"] = spread.min * scale;
    state.counters[name + "Max"] = spread.max * scale;
}

// The walled plan with the window assembly that the drags bring in; its symbol and the stored
// page image go with it.
struct WindowOverWalledPlan {
    WindowOverWalledPlan()
    {
        AddBenchAssembly(plan.project, kWindow, "BuildingWindow", {{"Image", "BenchWindow.xml"}});
        SymbolMap["benchwindow"] = walled_plan::Box(1200 * kMm, walled_plan::kWallThickness);
    }
    ~WindowOverWalledPlan()
    {
        SymbolMap.erase("benchwindow");
        PageScreenImage = CSurfaceImage();
    }
    WindowOverWalledPlan(const WindowOverWalledPlan&) = delete;
    WindowOverWalledPlan& operator=(const WindowOverWalledPlan&) = delete;

    walled_plan::WalledPlan plan;
};

// Whether the full-HD view drew its preview and ends as the other one, pixel for pixel; the
// benchmark is skipped with the reason otherwise.
bool SamePictures(benchmark::State& state, const DragView& fullHd, const DragView& other, const char* differs)
{
    if (fullHd.tool.GetWorkPoint() == CPoint(0, 0)) {
        state.SkipWithError("no preview was drawn");
        return false;
    }
    if (fullHd.view->GetImage().pixels != other.view->GetImage().pixels) {
        state.SkipWithError(differs);
        return false;
    }
    return true;
}

// The whole drag-over frame of the select tool as the user drags a window over a plan of 5,000
// symbols and 500 walls: the snap to the walls, the restore of the stored page image and the
// preview with its snap mark. Each round moves the pointer the same 64 times in a full-HD view
// and in a 3840x2160 one, and in a full-HD view whose restores are all whole (a clip over the
// whole view, under which a context does not count what it shows), as every restore was before
// only what the preview drew was put back; the last pictures of the two full-HD views are the
// same pixel for pixel. Per round: the frame at each size, its ratio to the full-HD one; the
// counters give their medians with min and max ("Us": microseconds of processor time).
void BM_SelectDragOverWalledPlan(benchmark::State& state)
{
    constexpr int kMoves = 64;
    WindowOverWalledPlan walled;
    CVoProject& project = walled.plan.project;
    {
        DragView fullHd(project, 1920, 1080);
        DragView uhd(project, 3840, 2160);
        DragView whole(project, 1920, 1080);
        SetDeviceUnits(*whole.view);
        whole.view->IntersectClipRect(0, 0, 1920, 1080);
        std::vector<double> fullHdTimes, uhdTimes, wholeTimes, uhdRatios, wholeRatios, hoverTimes, pressTimes,
            firstTimes;
        CVoFuncToolSelect hover(&project);
        auto spare = CCairoDC::CreateImage(1920, 1080);
        project.PreparePageDC(*spare, fullHd.rect, 0, TREE_INSTALLATION);
        const CPoint wall = spare->LPtoDP(walled_plan::WalledPlan::WallCentre(walled_plan::kWalls / 2));
        for (auto _ : state) {
            const double a = fullHd.TimeMoves(kMoves);
            const double b = uhd.TimeMoves(kMoves);
            const double c = whole.TimeMoves(kMoves);
            // The other frames of the tool on that page at full HD: the pointer moved without a
            // button, a press on a wall (its selection drawn), the first frame of a drag coming
            // in on a view that knows nothing of what it shows.
            PageScreenImage = fullHd.image;
            double start = ThreadSeconds();
            for (int move = 0; move < kMoves; ++move)
                hover.OnMouseMove({ToolEventKind::Move, fullHd.View(*spare), fullHd.Pointer(move)});
            hoverTimes.push_back((ThreadSeconds() - start) / kMoves);
            start = ThreadSeconds();
            hover.OnLButtonDown({ToolEventKind::ButtonDown, fullHd.View(*spare), wall});
            hover.OnLButtonUp({ToolEventKind::ButtonUp, fullHd.View(*spare), wall});
            pressTimes.push_back(ThreadSeconds() - start);
            project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
            start = ThreadSeconds();
            {
                auto view = CCairoDC::CreateImage(1920, 1080);
                CVoFuncToolSelect first(&project);
                ToolEvent enter = fullHd.Over(*view, 0);
                enter.kind = ToolEventKind::DragEnter;
                first.OnDragEnter(enter);
                first.OnDragOver(fullHd.Over(*view, 0));
            }
            firstTimes.push_back(ThreadSeconds() - start);
            fullHdTimes.push_back(a);
            uhdTimes.push_back(b);
            wholeTimes.push_back(c);
            uhdRatios.push_back(b / a);
            wholeRatios.push_back(c / a);
        }
        if (SamePictures(state, fullHd, whole, "the view differs from the one restored whole")) {
            Report(state, "fullHdUs", fullHdTimes, 1e6);
            Report(state, "uhdUs", uhdTimes, 1e6);
            Report(state, "wholeRestoreUs", wholeTimes, 1e6);
            Report(state, "uhdPerFullHd", uhdRatios, 1.0);
            Report(state, "wholePerPartial", wholeRatios, 1.0);
            Report(state, "hoverUs", hoverTimes, 1e6);
            Report(state, "pressUs", pressTimes, 1e6);
            Report(state, "firstDragFrameUs", firstTimes, 1e6);
        }
    }
}
BENCHMARK(BM_SelectDragOverWalledPlan)->Unit(benchmark::kMillisecond)->Iterations(21)->UseRealTime();

// The drag-over frame as the page view has it for one pointer event: the frame it keeps handed to
// the tool (CShownFrame::Begin), the tool's frame, and only what the call changed painted onto
// the screen, an image of the view's size standing for the window.
double TimeViewMoves(DragView& at, CShownFrame& shown, int moves)
{
    PageScreenImage = at.image;
    const CSize size(at.rect.Width(), at.rect.Height());
    const double start = ThreadSeconds();
    for (int move = 0; move < moves; ++move) {
        CShownFrame::Call call = shown.Begin(size);
        at.tool.OnDragOver(at.Over(*call.dc, move));
        const CShownFrame::Repaint repaint = shown.End(std::move(call));
        shown.Paint(*at.view, repaint.bWhole ? at.rect : repaint.area);
    }
    cairo_surface_flush(cairo_get_target(at.view->GetCairo()));
    return (ThreadSeconds() - start) / moves;
}

// The same event as the view had it before it kept its frame: a new context holding the last
// picture, on which the tool restores the whole stored image, the whole picture compared with
// what it started as and painted whole.
double TimeNewContextMoves(DragView& at, std::unique_ptr<CCairoDC>& last, int moves)
{
    PageScreenImage = at.image;
    const double start = ThreadSeconds();
    for (int move = 0; move < moves; ++move) {
        auto dc = CCairoDC::CreateImage(at.rect.Width(), at.rect.Height(), 96, kPageSurroundColor);
        const CSurfaceImage seed = last != nullptr ? last->ShareImage() : PageScreenImage;
        dc->CopySurface(seed.Surface(), CPoint(0, 0));
        at.tool.OnDragOver(at.Over(*dc, move));
        if (IsDrawnOn(cairo_get_target(dc->GetCairo()), seed.Surface(), kPageSurroundColor, at.rect)) {
            at.view->CopySurface(cairo_get_target(dc->GetCairo()), CPoint(0, 0));
            last = std::move(dc);
        }
    }
    cairo_surface_flush(cairo_get_target(at.view->GetCairo()));
    return (ThreadSeconds() - start) / moves;
}

// The page view's own event path of that frame on the walled plan: the view's kept frame, the
// tool, and the paint of what changed, 64 moves a round in a full-HD view and in a 3840x2160
// one; beside them, in the same round, the full-HD path of a new context each event as the view
// had it before, whose screen ends the same pixel for pixel. Per round: the event at each size
// and the ratios of the 4K one and of the old path to the full-HD one ("Us": microseconds of
// processor time).
void BM_SelectDragOverViewEventPath(benchmark::State& state)
{
    constexpr int kMoves = 64;
    WindowOverWalledPlan walled;
    CVoProject& project = walled.plan.project;
    {
        DragView fullHd(project, 1920, 1080);
        DragView uhd(project, 3840, 2160);
        DragView before(project, 1920, 1080);
        CShownFrame fullHdFrame, uhdFrame;
        std::unique_ptr<CCairoDC> last;
        std::vector<double> fullHdTimes, uhdTimes, beforeTimes, uhdRatios, beforeRatios;
        // The first event of a drag has no frame kept and restores and paints all; the rounds
        // time the moves after it.
        TimeViewMoves(fullHd, fullHdFrame, 1);
        TimeViewMoves(uhd, uhdFrame, 1);
        TimeNewContextMoves(before, last, 1);
        for (auto _ : state) {
            const double a = TimeViewMoves(fullHd, fullHdFrame, kMoves);
            const double b = TimeViewMoves(uhd, uhdFrame, kMoves);
            const double c = TimeNewContextMoves(before, last, kMoves);
            fullHdTimes.push_back(a);
            uhdTimes.push_back(b);
            beforeTimes.push_back(c);
            uhdRatios.push_back(b / a);
            beforeRatios.push_back(c / a);
        }
        if (SamePictures(state, fullHd, before, "the screen differs from the one painted whole")) {
            Report(state, "fullHdUs", fullHdTimes, 1e6);
            Report(state, "uhdUs", uhdTimes, 1e6);
            Report(state, "newContextUs", beforeTimes, 1e6);
            Report(state, "uhdPerFullHd", uhdRatios, 1.0);
            Report(state, "newContextPerKept", beforeRatios, 1.0);
        }
    }
}
BENCHMARK(BM_SelectDragOverViewEventPath)->Unit(benchmark::kMillisecond)->Iterations(21)->UseRealTime();

}  // namespace
