/*
 * Drives the figure tools with the events a view would send them and checks what ends up in the
 * project. A tool made through CreateFuncTool receives moves, button presses and right clicks at
 * client points, which the fixture computes from page points in millimetres. Finished lines,
 * ellipses, polygons, polylines, splines and texts land in the page's own list, whereas dimensions
 * and rooms become installation objects with a symbol on the page. The fixture notes the length of
 * the page's list before any tool runs, and the tests tell new figures from old ones by it. Undo
 * steps, the modified flag and the tool's outcome show whether an edit was kept.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "editing/FuncToolDraw.h"
#include "editing/FuncToolDrawRoom.h"
#include "editing/ToolTable.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "platform/RecordingDC.h"
#include "support/InstallationFixture.h"
#include "support/RecordingDocumentWindow.h"

namespace {

const CRect kClient(0, 0, 1200, 800);

// Turns whole millimetres into page units, the unit in which figures store their points.
CPoint Mm(int xMm, int yMm) { return CPoint(xMm * UnitsPerMm, yMm * UnitsPerMm); }

// One step of a figure: a left click at a page point (mm, on the 100 mm grid) or a right click.
struct Step {
    int xMm;
    int yMm;
    bool bRight = false;
};
// The position is only a filler, as a right click ends a figure wherever the pointer is.
constexpr Step Right{0, 0, true};

// The figure tools clicked on the fixture's installation page, which is shown whole in the client
// area; the grid (100 mm) catches every click exactly.
class FuncToolFiguresTest : public InstallationFixture {
protected:
    FuncToolFiguresTest()
    {
        // The zoom comes before any conversion, since ClientAt depends on it. The count taken
        // after it marks where the page's own data ends and the figures of the tools begin.
        project.ZoomToPage(dc, kClient, 0, TREE_INSTALLATION);
        ownData = Page().GetCount();
    }

    CPoint ClientAt(CPoint page)
    {
        // The page mapping is set before every conversion because a tool shares this context and
        // may leave it in device units after drawing.
        Page().PrepareDC(dc, kClient);
        return dc.LPtoDP(page);
    }

    // The event of the kind at the client point, on the first page of the kind.
    ToolEvent At(ToolEventKind kind, CPoint point, TreeType nPageKind = TREE_INSTALLATION)
    {
        return {kind, {dc, kClient, 0, nPageKind}, point};
    }

    std::unique_ptr<CVoFuncTool> Make(int nToolId)
    {
        CreatedTool created = CreateFuncTool(nToolId, document);
        // Start has to be accepted before other events are sent. The installation page is one
        // where figures are allowed, so a refusal here is a failure in itself.
        EXPECT_TRUE(created.pTool->Start(At(ToolEventKind::Start, CPoint(0, 0))));
        return std::move(created.pTool);
    }

    void Run(CVoFuncTool& tool, const std::vector<Step>& steps)
    {
        for (const Step& step : steps) {
            const CPoint point = ClientAt(Mm(step.xMm, step.yMm));
            if (step.bRight) {
                // A right click is sent as a lone Finish, without a move before it, so the tool's
                // current point stays at the last left click.
                tool.Finish(At(ToolEventKind::Finish, point));
                continue;
            }
            // The move comes first, as it would from a real pointer: it lets the tool catch the
            // grid or a vertex and set its current point before the press uses it.
            tool.OnMouseMove(At(ToolEventKind::Move, point));
            tool.OnLButtonDown(At(ToolEventKind::ButtonDown, point));
            tool.OnLButtonUp(At(ToolEventKind::ButtonUp, point));
        }
    }

    // The primitives the tools put into the page's own list.
    std::vector<const CVoData*> Drawn() const
    {
        std::vector<const CVoData*> drawn;
        std::size_t index = 0;
        for (const auto& data : Page().GetData()) {
            // New figures are appended, so everything from index ownData on was drawn by a tool.
            // The pointers belong to the page and must not be used after an undo or a rebuild.
            if (index++ >= ownData)
                drawn.push_back(data.get());
        }
        return drawn;
    }

    // Returns null when there is not exactly one new figure or when it has another type. The
    // EXPECT alone does not stop the test, so callers check the pointer with ASSERT_NE before they
    // use it.
    template <class Shape>
    const Shape* OnlyDrawn() const
    {
        const std::vector<const CVoData*> drawn = Drawn();
        EXPECT_EQ(drawn.size(), 1u);
        return drawn.size() == 1 ? dynamic_cast<const Shape*>(drawn.front()) : nullptr;
    }

    RecordingDocumentWindow window;
    CRecordingDC dc{CSize(kClient.Width(), kClient.Height())};
    std::size_t ownData = 0;
};

TEST_F(FuncToolFiguresTest, EveryFigureToolTracksWithTheCrosshairAndCatchesTheGrid)
{
    for (const int id : {TOOL_DRAW_LINE, TOOL_DRAW_ELLIPSE, TOOL_DRAW_POLYGON, TOOL_DRAW_POLYLINE, TOOL_DRAW_SPLINE,
                         TOOL_DRAW_TEXT, TOOL_DRAW_DIMENSION, TOOL_DRAW_ROOM}) {
        SCOPED_TRACE(id);
        // The list is emptied for each tool, so that the cross found last was set by this tool and
        // not by the one before.
        window.cursors.clear();
        auto tool = Make(id);
        auto& draw = dynamic_cast<CVoFuncToolDraw&>(*tool);
        // On the 100 mm grid 2030 goes down to 2000 and 1270 up to 1300. Catching the grid does
        // not count as snapping, which is kept for points of the drawing.
        tool->OnMouseMove(At(ToolEventKind::Move, ClientAt(Mm(2030, 1270))));
        EXPECT_EQ(draw.GetCurrentPoint(), Mm(2000, 1300));
        EXPECT_FALSE(draw.IsSnapped());
        ASSERT_FALSE(window.cursors.empty());
        EXPECT_EQ(window.cursors.back(), CursorShape::Cross);
    }
}

TEST_F(FuncToolFiguresTest, APointerNearAVertexIsCaughtByIt)
{
    auto tool = Make(TOOL_DRAW_LINE);
    Run(*tool, {{1000, 1000}, {3000, 2000}});
    auto second = Make(TOOL_DRAW_LINE);
    auto& draw = dynamic_cast<CVoFuncToolDraw&>(*second);
    Page().SetSnapSize(50 * UnitsPerMm);
    // The pointer is 12 mm and 9 mm off the end of the first line, 15 mm in all, and so within the
    // snap size of 50 mm. The grid alone would give the same point, which is why IsSnapped is
    // checked as well.
    second->OnMouseMove(At(ToolEventKind::Move, ClientAt(Mm(3000, 2000) + CPoint(12000, -9000))));
    EXPECT_TRUE(draw.IsSnapped());
    EXPECT_EQ(draw.GetCurrentPoint(), Mm(3000, 2000));
}

TEST_F(FuncToolFiguresTest, ALineIsMadeByTwoClicksAndNotWhereTheSecondFallsOnTheFirst)
{
    auto tool = Make(TOOL_DRAW_LINE);
    // Both clicks fall on the same grid point. The tool drops the line, leaves the document
    // unmodified and starts afresh, which the line drawn next with the same tool relies on.
    Run(*tool, {{1000, 1000}, {1000, 1000}});
    EXPECT_TRUE(Drawn().empty());
    EXPECT_FALSE(tool->IsInProgress()) << "the next click starts a new line";
    EXPECT_FALSE(document.IsModified());

    Run(*tool, {{1000, 1000}, {4000, 3000}});
    const auto* line = OnlyDrawn<CVoDataLine>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->m_ptStart, Mm(1000, 1000));
    EXPECT_EQ(line->m_ptEnd, Mm(4000, 3000));
    EXPECT_EQ(line->GetPenWidth(), UnitsPerMm / 4);
    EXPECT_EQ(line->GetPenColor(), RGB(0, 0, 0));
    EXPECT_TRUE(document.IsModified());

    // The undo deletes the figure, so the pointer to the line must not be used from here on.
    project.Undo(TREE_INSTALLATION);
    EXPECT_TRUE(Drawn().empty()) << "one undo step per figure";
}

TEST_F(FuncToolFiguresTest, AnEllipseTakesItsRadiiFromTheSecondPointAndCollapsesOnAnAxis)
{
    auto tool = Make(TOOL_DRAW_ELLIPSE);
    // The first click is the centre and the distances to the second are the radii: 7000 - 5000 =
    // 2000 across and 5000 - 4000 = 1000 down, the sign being dropped.
    Run(*tool, {{5000, 5000}, {7000, 4000}});
    const auto* ellipse = OnlyDrawn<CVoDataEllipse>();
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->m_ptReference, Mm(5000, 5000));
    EXPECT_EQ(ellipse->m_nRadiusX, 2000 * UnitsPerMm);
    EXPECT_EQ(ellipse->m_nRadiusY, 1000 * UnitsPerMm);

    project.Undo(TREE_INSTALLATION);
    // The second point shares the centre's height. Both radii then become 0, not just the vertical
    // one, although the points are 3000 mm apart; an ellipse is still stored.
    Run(*tool, {{5000, 5000}, {8000, 5000}});
    ellipse = OnlyDrawn<CVoDataEllipse>();
    ASSERT_NE(ellipse, nullptr);
    EXPECT_EQ(ellipse->m_ptReference, Mm(5000, 5000));
    EXPECT_EQ(ellipse->m_nRadiusX, 0);
    EXPECT_EQ(ellipse->m_nRadiusY, 0);
}

// One way to end an outline, with the points expected in the stored figure and whether the tool
// still waits for clicks afterwards.
struct OutlineCase {
    const char* szName;
    std::vector<Step> steps;
    // Empty: nothing is made.
    std::vector<CPoint> vertices;
    bool bInProgressAfter;
};

class PolygonCloseTest : public FuncToolFiguresTest, public ::testing::WithParamInterface<OutlineCase> {};

TEST_P(PolygonCloseTest, ThePolygonStoresItsVerticesAsItWasClosed)
{
    auto tool = Make(TOOL_DRAW_POLYGON);
    Run(*tool, GetParam().steps);
    // The state is checked before the early return, so the case where nothing is made is covered
    // too: there the tool has to stay in progress with its vertices.
    EXPECT_EQ(tool->IsInProgress(), GetParam().bInProgressAfter);
    if (GetParam().vertices.empty()) {
        EXPECT_TRUE(Drawn().empty());
        return;
    }
    const auto* polygon = OnlyDrawn<CVoDataPolygon>();
    ASSERT_NE(polygon, nullptr);
    EXPECT_EQ(polygon->GetVertices(), GetParam().vertices);
    EXPECT_FALSE(polygon->IsFilled());
}

// The way of closing shows in the stored vertices. A click on the first vertex adds nothing, so
// three corners stay three points; a right click repeats the first vertex at the end and gives
// four. With two vertices a right click is ignored and the figure goes on, while a second click on
// the very first point stores a polygon of one vertex.
INSTANTIATE_TEST_SUITE_P(
    Closes, PolygonCloseTest,
    ::testing::Values(OutlineCase{"ClickOnTheFirstVertex",
                                  {{1000, 1000}, {4000, 1000}, {4000, 3000}, {1000, 1000}},
                                  {Mm(1000, 1000), Mm(4000, 1000), Mm(4000, 3000)},
                                  false},
                      OutlineCase{"RightClick",
                                  {{1000, 1000}, {4000, 1000}, {4000, 3000}, Right},
                                  {Mm(1000, 1000), Mm(4000, 1000), Mm(4000, 3000), Mm(1000, 1000)},
                                  false},
                      OutlineCase{"RightClickWithTwoVertices", {{1000, 1000}, {4000, 1000}, Right}, {}, true},
                      OutlineCase{"SecondClickOnTheFirstPoint", {{1000, 1000}, {1000, 1000}}, {Mm(1000, 1000)}, false}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST_F(FuncToolFiguresTest, APolylineEndsOnlyWhereItsLastVertexIsClickedAgain)
{
    auto tool = Make(TOOL_DRAW_POLYLINE);
    // The third click returns to the first vertex. It neither ends the polyline nor joins its
    // points, as the stored result has only the three others.
    Run(*tool, {{1000, 1000}, {3000, 1000}, {1000, 1000}, {3000, 2000}});
    EXPECT_TRUE(Drawn().empty()) << "the first vertex again is no end";
    EXPECT_TRUE(tool->IsInProgress());
    // Clicking (3000, 2000) a second time ends the figure. The repeated point is not stored twice.
    Run(*tool, {{3000, 2000}});
    const auto* polyline = OnlyDrawn<CVoDataPolyline>();
    ASSERT_NE(polyline, nullptr);
    EXPECT_EQ(polyline->GetPoints(), (std::vector<CPoint>{Mm(1000, 1000), Mm(3000, 1000), Mm(3000, 2000)}));
    EXPECT_FALSE(tool->IsInProgress());
}

TEST_F(FuncToolFiguresTest, TheSplineCommitsOnTheThirdClickPulledTowardIt)
{
    auto tool = Make(TOOL_DRAW_SPLINE);
    auto& spline = dynamic_cast<CVoFuncToolDrawSpline&>(*tool);
    Run(*tool, {{1000, 1000}});
    EXPECT_EQ(spline.GetPoints().size(), 1u);
    // A second click on the start would give a curve without length, so it is passed over and the
    // tool still waits for the end point.
    Run(*tool, {{1000, 1000}});
    EXPECT_EQ(spline.GetPoints().size(), 1u) << "the start again is not listed";
    Run(*tool, {{5000, 1000}});
    EXPECT_EQ(spline.GetPoints().size(), 2u);
    EXPECT_TRUE(Drawn().empty());
    Run(*tool, {{3000, 4000}});
    const auto* curve = OnlyDrawn<CVoDataSpline>();
    ASSERT_NE(curve, nullptr);
    // The first two accepted clicks are the ends of the curve, and the third one serves as both of
    // the control points between them. That is why (3000, 4000) appears twice and the end (5000,
    // 1000) comes last, although it was clicked earlier.
    EXPECT_EQ(curve->GetPoints(),
              (std::vector<CPoint>{Mm(1000, 1000), Mm(3000, 4000), Mm(3000, 4000), Mm(5000, 1000)}));
    EXPECT_TRUE(spline.GetPoints().empty());
    EXPECT_FALSE(tool->IsInProgress());
}

TEST_F(FuncToolFiguresTest, EveryClickOfTheTextToolPlacesAGreyTextAtThePlansScale)
{
    auto tool = Make(TOOL_DRAW_TEXT);
    // The text tool counts as in progress from its start and stays so after each click, because it
    // has no figure to complete: every click is an edit of its own.
    EXPECT_TRUE(tool->IsInProgress());
    Run(*tool, {{2000, 3000}, {6000, 3000}});
    const std::vector<const CVoData*> drawn = Drawn();
    ASSERT_EQ(drawn.size(), 2u);
    const auto* text = dynamic_cast<const CVoDataText*>(drawn[1]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetValue(), "MyText");
    EXPECT_EQ(text->GetReference(), Mm(6000, 3000));
    // The sizes are page units, so the letters are 300 mm high on the plan, in proportion to the
    // building and not to the paper.
    EXPECT_EQ(text->GetHeight(), 300 * UnitsPerMm);
    EXPECT_EQ(text->GetPenWidth(), 100 * UnitsPerMm);
    EXPECT_EQ(text->GetPenColor(), RGB(150, 150, 150));
    EXPECT_TRUE(tool->IsInProgress());
}

struct OrientationCase {
    CPoint first;
    CPoint second;
    CPoint pointer;
    DimensionOrientation expected;
};

// The box of the two points is (0,0)-(10,10) unless they share an axis.
TEST(DimensionOrientationTest, ThePointsSharedAxisElseThePointersPlaceAgainstTheirBox)
{
    using enum DimensionOrientation;
    // Points at the same height always give a horizontal dimension and points above each other a
    // vertical one, wherever the pointer is. Otherwise the pointer decides: above, below or within
    // the width of the box it is horizontal, as at (5, -1), and beside it vertical, as at (-20,
    // 5). On the edges the left one, (0, 5), counts as beside and the right one, (10, 5), does
    // not. The last row swaps the points to show that their order has no influence.
    const OrientationCase cases[] = {
        {{0, 5}, {10, 5}, {5, 0}, Horizontal},   {{0, 5}, {10, 5}, {50, 5}, Horizontal},
        {{5, 0}, {5, 10}, {5, 50}, Vertical},    {{5, 0}, {5, 10}, {0, 5}, Vertical},
        {{0, 0}, {10, 10}, {5, 10}, Horizontal}, {{0, 0}, {10, 10}, {5, -1}, Horizontal},
        {{0, 0}, {10, 10}, {0, 5}, Vertical},    {{0, 0}, {10, 10}, {-20, 5}, Vertical},
        {{0, 0}, {10, 10}, {10, 5}, Horizontal}, {{0, 0}, {10, 10}, {11, 5}, Vertical},
        {{10, 10}, {0, 0}, {5, 0}, Horizontal},  {{10, 10}, {0, 0}, {5, 9}, Horizontal},
    };
    for (const OrientationCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.first.x << "," << c.first.y << " " << c.second.x << "," << c.second.y
                                          << " at " << c.pointer.x << "," << c.pointer.y);
        EXPECT_EQ(CVoFuncToolDrawDimension::OrientationOf(c.first, c.second, c.pointer), c.expected);
    }
}

TEST_F(FuncToolFiguresTest, ADimensionBecomesAGraphicObjectWithItsLength)
{
    auto tool = Make(TOOL_DRAW_DIMENSION);
    auto& dimension = dynamic_cast<CVoFuncToolDrawDimension&>(*tool);
    Run(*tool, {{1000, 2000}, {3500, 2000}});
    // Two clicks fix the measured points, and only the third, which places the dimension line,
    // creates the object.
    EXPECT_TRUE(dimension.IsSecondStage());
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    Run(*tool, {{2000, 1500}});
    EXPECT_TRUE(Drawn().empty()) << "an object of its own, not a figure of the page";
    ASSERT_EQ(project.m_mapInstallationObjects.size(), 1u);
    const CVoComponent& object = *project.m_mapInstallationObjects.begin()->second;
    EXPECT_EQ(object.GetDeviceType(), DEVTYPE_GRAPHIC);
    const CVoDataCollection* symbol = Page().FindSymbolInstance(project.m_mapInstallationObjects.begin()->first);
    ASSERT_NE(symbol, nullptr);
    std::vector<std::string> texts;
    const CVoDataLine* line = nullptr;
    for (const auto& data : symbol->GetData()) {
        if (const auto* text = dynamic_cast<const CVoDataText*>(data.get()))
            texts.push_back(text->GetValue());
        // Only the first line of the symbol is kept, which is the dimension line; the symbol may
        // hold further lines after it.
        if (line == nullptr)
            line = dynamic_cast<const CVoDataLine*>(data.get());
    }
    EXPECT_EQ(texts, std::vector<std::string>{" 2500.00mm "});
    ASSERT_NE(line, nullptr);
    // The ends take their x from the measured points and their y from the third click at (2000,
    // 1500). The length is 3500 - 1000 = 2500 mm, written with two decimals and a space on either
    // side.
    EXPECT_EQ(line->m_ptStart, Mm(1000, 1500));
    EXPECT_EQ(line->m_ptEnd, Mm(3500, 1500));
    EXPECT_EQ(line->GetPenColor(), GraphicColor);
    EXPECT_FALSE(tool->IsInProgress());
    EXPECT_FALSE(dimension.IsSecondStage());
}

TEST_F(FuncToolFiguresTest, ADimensionOfOnePointCreatesNothing)
{
    auto tool = Make(TOOL_DRAW_DIMENSION);
    // The third click still completes the figure and resets the tool, but with both points in one
    // place there is no length to show and no object is made.
    Run(*tool, {{1000, 2000}, {1000, 2000}, {1000, 1000}});
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_FALSE(tool->IsInProgress());
}

// The rebuild draws circuit and cabinet pages anew, which would drop a figure drawn on them: the
// figure tools do not start there.
TEST_F(FuncToolFiguresTest, FiguresAreRefusedOnPagesThatTheRebuildDrawsAnew)
{
    project.CreatePanelData()->AddCircuitPage();
    project.m_nActivePanel = 0;
    CVoPaper* circuit = project.GetPaper(0, TREE_CIRCUIT);
    ASSERT_NE(circuit, nullptr);
    // The pointer is kept only to compare addresses after the rebuild and must not be followed
    // then, as the line may be gone.
    const CVoData* line = circuit->AddData(std::make_unique<CVoDataLine>());
    project.RebuildPages(TREE_CIRCUIT);
    // The page is fetched again because the rebuild may have replaced it.
    circuit = project.GetPaper(0, TREE_CIRCUIT);
    ASSERT_NE(circuit, nullptr);
    for (const auto& data : circuit->GetData())
        EXPECT_NE(data.get(), line) << "the rebuild keeps no figure of a circuit page";

    for (const int id : {TOOL_DRAW_LINE, TOOL_DRAW_TEXT, TOOL_DRAW_DIMENSION, TOOL_DRAW_ROOM_BY_VECTORS}) {
        CreatedTool created = CreateFuncTool(id, document);
        // Start is the gate: it returns false by the kind of page in the event, before the tool
        // has taken a single click.
        for (const TreeType kind : {TREE_CIRCUIT, TREE_CABINET})
            EXPECT_FALSE(created.pTool->Start(At(ToolEventKind::Start, CPoint(0, 0), kind))) << id << " on " << kind;
    }
}

TEST_F(FuncToolFiguresTest, AFigureOnTheInstallationPageOutlivesTheRebuild)
{
    auto tool = Make(TOOL_DRAW_POLYLINE);
    Run(*tool, {{1000, 1000}, {2000, 1000}, {2000, 1000}});
    ASSERT_EQ(Drawn().size(), 1u);
    // The whole project is rebuilt here, not just the installation, and the figure has to remain
    // in the page's own list.
    project.RebuildPages(TREE_PROJECT);
    EXPECT_EQ(Drawn().size(), 1u);
}

// A project without the generic graphic assembly cannot keep a dimension: the edit is put back.
TEST_F(FuncToolFiguresTest, ARefusedDimensionLeavesNoTrace)
{
    // The assembly is removed before the tool is made, and the device types are marked as changed
    // so that the project takes note of it.
    project.m_mapAssemblies.erase(kGenericGraphic);
    MarkDeviceTypesChanged();
    auto tool = Make(TOOL_DRAW_DIMENSION);
    Run(*tool, {{1000, 2000}, {3000, 2000}, {2000, 2500}});
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    // Putting the edit back covers more than the object itself: no undo step may remain, and the
    // document must not count as modified.
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_FALSE(document.IsModified());
}

// A figure with its steps, of which the last one completes it, and the outcome that this last step
// must report.
struct OutcomeCase {
    const char* szName;
    int nToolId;
    std::vector<Step> steps;
    // The assembly the project lacks, none when 0.
    std::uint16_t nMissingAssembly;
    ToolOutcome expected;
};

// GoogleTest finds this function by its name and prints the case name in messages instead of the
// raw bytes of the struct.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.szName; }

class FigureOutcomeTest : public FuncToolFiguresTest, public ::testing::WithParamInterface<OutcomeCase> {};

// The click or right click that completes a figure tells the document whether its edit was kept.
TEST_P(FigureOutcomeTest, TheCompletingClickSaysWhetherTheEditWasKept)
{
    const OutcomeCase& c = GetParam();
    if (c.nMissingAssembly != 0) {
        project.m_mapAssemblies.erase(c.nMissingAssembly);
        MarkDeviceTypesChanged();
    }
    auto tool = Make(c.nToolId);
    // All steps but the last go through the plain handlers. The last one goes through Handle,
    // which returns the result to be checked, so every case needs at least one step.
    Run(*tool, {c.steps.begin(), c.steps.end() - 1});
    const Step& last = c.steps.back();
    const CPoint point = ClientAt(Mm(last.xMm, last.yMm));
    if (!last.bRight)
        tool->Handle(At(ToolEventKind::Move, point));
    // The outcome is reported with the press or the right click, so no button release is sent
    // after it.
    const ToolResult result = tool->Handle(At(last.bRight ? ToolEventKind::Finish : ToolEventKind::ButtonDown, point));
    EXPECT_EQ(result.outcome, c.expected);
    // An undo step exists only for a committed edit. A figure dropped for lack of length reports
    // None because no edit was tried, one the project refused reports Reverted, and neither may
    // leave a step behind.
    EXPECT_EQ(project.CanUndo(TREE_INSTALLATION), c.expected == ToolOutcome::Committed);
}

// The same dimension and the same room appear twice, with and without the assembly they need, so
// the missing assembly is the only thing that can turn Committed into Reverted.
INSTANTIATE_TEST_SUITE_P(
    Figures, FigureOutcomeTest,
    ::testing::Values(
        OutcomeCase{"Line", TOOL_DRAW_LINE, {{1000, 1000}, {3000, 2000}}, 0, ToolOutcome::Committed},
        OutcomeCase{"LineOfNoLength", TOOL_DRAW_LINE, {{1000, 1000}, {1000, 1000}}, 0, ToolOutcome::None},
        OutcomeCase{"Text", TOOL_DRAW_TEXT, {{1000, 1000}}, 0, ToolOutcome::Committed},
        OutcomeCase{
            "Dimension", TOOL_DRAW_DIMENSION, {{1000, 2000}, {3000, 2000}, {2000, 2500}}, 0, ToolOutcome::Committed},
        OutcomeCase{"DimensionWithoutGraphic",
                    TOOL_DRAW_DIMENSION,
                    {{1000, 2000}, {3000, 2000}, {2000, 2500}},
                    InstallationFixture::kGenericGraphic,
                    ToolOutcome::Reverted},
        OutcomeCase{
            "Room", TOOL_DRAW_ROOM, {{1000, 1000}, {4000, 1000}, {4000, 3000}, Right}, 0, ToolOutcome::Committed},
        OutcomeCase{"RoomWithoutRoomKind",
                    TOOL_DRAW_ROOM,
                    {{1000, 1000}, {4000, 1000}, {4000, 3000}, Right},
                    InstallationFixture::kGenericRoom,
                    ToolOutcome::Reverted}),
    [](const auto& info) { return std::string(info.param.szName); });

// A square room of 4 m with a wall piece in the middle of each side, as a background drawing.
class RoomToolTest : public FuncToolFiguresTest {
protected:
    RoomToolTest()
    {
        // The walls are grouped in one collection marked as background, as a loaded plan would be.
        // Each wall covers only the middle 2 m of a 4 m side, so no two pieces touch and the
        // corners have to be worked out.
        auto background = std::make_unique<CVoDataCollection>();
        for (const auto& [from, to] : kWalls) {
            auto line = std::make_unique<CVoDataLine>();
            line->m_ptStart = from;
            line->m_ptEnd = to;
            background->AddData(std::move(line));
        }
        background->SetKind(KIND_BACKGROUND);
        Page().AddObject(std::move(background));
        // At 60 mm a click has to be close to a wall to pick it; the middle of the room is 2000 mm
        // from each of them.
        Page().SetSnapSize(60 * UnitsPerMm);
    }

    const CVoComponent* OnlyRoom() const
    {
        EXPECT_EQ(project.m_mapInstallationObjects.size(), 1u);
        if (project.m_mapInstallationObjects.size() != 1)
            return nullptr;
        const CVoComponent* room = project.m_mapInstallationObjects.begin()->second.get();
        EXPECT_EQ(room->GetDeviceType(), DEVTYPE_ROOM);
        return room;
    }

    // The outline is the first primitive of the object's symbol. The id is taken from the first
    // installation object, so this fits only projects with a single object, which OnlyRoom has
    // checked; the room passed in is used just for the message on failure.
    std::vector<CPoint> OutlineOf(const CVoComponent& room) const
    {
        const int id = project.m_mapInstallationObjects.begin()->first;
        const CVoDataCollection* symbol = Page().FindSymbolInstance(id);
        EXPECT_NE(symbol, nullptr);
        if (symbol == nullptr || symbol->GetData().empty())
            return {};
        const auto* polygon = dynamic_cast<const CVoDataPolygon*>(symbol->GetData().front().get());
        EXPECT_NE(polygon, nullptr) << room.GetProperty("RoomSize");
        return polygon != nullptr ? polygon->GetVertices() : std::vector<CPoint>{};
    }

    // Left, top, right and bottom wall pieces of the room (2000,2000)-(6000,6000) mm.
    const std::pair<CPoint, CPoint> kWalls[4] = {{Mm(2000, 3000), Mm(2000, 5000)},
                                                 {Mm(3000, 6000), Mm(5000, 6000)},
                                                 {Mm(6000, 5000), Mm(6000, 3000)},
                                                 {Mm(5000, 2000), Mm(3000, 2000)}};
};

TEST_F(RoomToolTest, FourPickedWallsGiveTheRoomWithItsAreaAndTheFirstCornerWhereFirstAndLastMeet)
{
    auto tool = Make(TOOL_DRAW_ROOM_BY_VECTORS);
    // The walls are picked in turn around the room: left, top, right, bottom. The order matters,
    // since only walls picked one after the other are made to meet.
    Run(*tool, {{2000, 4000}, {4000, 6000}, {6000, 4000}, {4000, 2000}});
    EXPECT_EQ(dynamic_cast<CVoFuncToolDrawRoomByVectors&>(*tool).GetPickedWalls().size(), 4u);
    EXPECT_TRUE(tool->IsInProgress());
    Run(*tool, {Right});
    const CVoComponent* room = OnlyRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetProperty("RoomSize"), "16.00m\u00B2");
    // The first corner is where the last wall, the bottom one, meets the first, the left one. Then
    // follow left with top, top with right and right with bottom. The sides of 4 m give the 16
    // square metres.
    EXPECT_EQ(OutlineOf(*room), (std::vector<CPoint>{Mm(2000, 2000), Mm(2000, 6000), Mm(6000, 6000), Mm(6000, 2000)}));
    EXPECT_FALSE(tool->IsInProgress());
    EXPECT_TRUE(dynamic_cast<CVoFuncToolDrawRoomByVectors&>(*tool).GetPickedWalls().empty());
}

TEST_F(RoomToolTest, AClickBesideEveryWallPicksNothing)
{
    auto tool = Make(TOOL_DRAW_ROOM_BY_VECTORS);
    Run(*tool, {{4000, 4000}});
    // A click that misses does not put the tool in progress, so the right click after it has no
    // walls to work with and creates nothing.
    EXPECT_FALSE(tool->IsInProgress());
    Run(*tool, {Right});
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
}

struct CornerCase {
    const char* szName;
    std::vector<PickedWall> walls;
    std::vector<CPoint> corners;
};

class RoomCornerTest : public ::testing::TestWithParam<CornerCase> {};

TEST_P(RoomCornerTest, ConsecutiveWallsMeetAtTheCorners)
{
    // Each wall is extended to a full line and cut with the one before it, the first with the
    // last. In the diamond the first wall follows y = x + 2000 and the second x + y = 10000, which
    // meet at (4000, 6000). Parallel neighbours give no corner: in the order left, right, top,
    // bottom only bottom with left and right with top remain.
    const std::vector<CPoint> corners =
        CVoFuncToolDrawRoomByVectors::CornersOf(GetParam().walls, CSize(12000 * UnitsPerMm, 10000 * UnitsPerMm));
    // The counts must agree before the loop, which indexes both lists with one counter.
    ASSERT_EQ(corners.size(), GetParam().corners.size());
    // The meeting points are found in single precision: within a hundredth of a millimetre.
    for (std::size_t i = 0; i < corners.size(); ++i) {
        EXPECT_NEAR(corners[i].x, GetParam().corners[i].x, 10) << i;
        EXPECT_NEAR(corners[i].y, GetParam().corners[i].y, 10) << i;
    }
}

// Oblique walls of a diamond, each picked as a short piece: the corners lie on the walls' own
// lines, where a diagonal of a bounding box would miss them.
INSTANTIATE_TEST_SUITE_P(
    Walls, RoomCornerTest,
    ::testing::Values(
        CornerCase{"Rectangle",
                   {{Mm(2000, 3000), Mm(2000, 5000)},
                    {Mm(3000, 6000), Mm(5000, 6000)},
                    {Mm(6000, 5000), Mm(6000, 3000)},
                    {Mm(5000, 2000), Mm(3000, 2000)}},
                   {Mm(2000, 2000), Mm(2000, 6000), Mm(6000, 6000), Mm(6000, 2000)}},
        CornerCase{"TwoParallelWallsFirst",
                   {{Mm(2000, 3000), Mm(2000, 5000)},
                    {Mm(6000, 5000), Mm(6000, 3000)},
                    {Mm(3000, 6000), Mm(5000, 6000)},
                    {Mm(5000, 2000), Mm(3000, 2000)}},
                   {Mm(2000, 2000), Mm(6000, 6000)}},
        CornerCase{"OnlyParallelWalls", {{Mm(2000, 3000), Mm(2000, 5000)}, {Mm(6000, 5000), Mm(6000, 3000)}}, {}},
        CornerCase{"Diamond",
                   {{Mm(3000, 5000), Mm(3500, 5500)},
                    {Mm(4500, 5500), Mm(5000, 5000)},
                    {Mm(5000, 3000), Mm(4500, 2500)},
                    {Mm(3500, 2500), Mm(3000, 3000)}},
                   {Mm(2000, 4000), Mm(4000, 6000), Mm(6000, 4000), Mm(4000, 2000)}}),
    [](const auto& info) { return std::string(info.param.szName); });

TEST_F(RoomToolTest, FewerThanThreeCornersMakeNoRoom)
{
    auto tool = Make(TOOL_DRAW_ROOM_BY_VECTORS);
    // Left and right are neighbours here, as are top and bottom, so two of the four meetings drop
    // out and two corners are left. The tool gives up the picked walls and ends, without leaving
    // an undo step.
    Run(*tool, {{2000, 4000}, {6000, 4000}, {4000, 6000}, {4000, 2000}, Right});
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_FALSE(tool->IsInProgress());
}

// The picked walls are kept as points: an Undo that replaces the background drawing leaves the
// tool with nothing dangling.
TEST_F(RoomToolTest, PickedWallsOutliveAnUndoOfTheirDrawing)
{
    auto line = Make(TOOL_DRAW_LINE);
    // This line lies away from the room and is there only to supply an edit that the undo below
    // can take back while walls are already picked.
    Run(*line, {{8000, 8000}, {9000, 8000}});
    auto tool = Make(TOOL_DRAW_ROOM_BY_VECTORS);
    Run(*tool, {{2000, 4000}, {4000, 6000}, {6000, 4000}});
    project.Undo(TREE_INSTALLATION);
    // The fourth wall is picked from the drawing as it stands after the undo, while the first
    // three come from before it. All four corners must still be found.
    Run(*tool, {{4000, 2000}, Right});
    const CVoComponent* room = OnlyRoom();
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(OutlineOf(*room).size(), 4u);
}

TEST_F(RoomToolTest, ARoomDrawnPointByPointTakesTheWallsLinesAndItsArea)
{
    auto tool = Make(TOOL_DRAW_ROOM);
    auto& room = dynamic_cast<CVoFuncToolDraw&>(*tool);
    // 40 mm beside the left wall, where a grid of 300 mm would give 2100 mm.
    Page().SetGridStep(300 * UnitsPerMm, 300 * UnitsPerMm);
    tool->OnMouseMove(At(ToolEventKind::Move, ClientAt(Mm(2040, 4000))));
    // The x comes from the wall, 40 mm away and so within the snap size of 60 mm. The y runs along
    // the wall and still follows the grid: 4000 / 300 is 13.3, so it falls on 13 * 300 = 3900.
    EXPECT_EQ(room.GetCurrentPoint(), Mm(2000, 3900));
    EXPECT_TRUE(room.IsSnapped());
    // The finer grid is needed for the clicks that follow, since 2000 is not a multiple of 300 and
    // the corners would be moved.
    Page().SetGridStep(100 * UnitsPerMm, 100 * UnitsPerMm);
    Run(*tool, {{2000, 2000}, {6000, 2000}, {6000, 6000}, {2000, 6000}, Right});
    const CVoComponent* made = OnlyRoom();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetProperty("RoomSize"), "16.00m\u00B2");
    EXPECT_EQ(OutlineOf(*made).size(), 5u) << "closed by a right click: the first vertex again at the end";
}

}  // namespace
