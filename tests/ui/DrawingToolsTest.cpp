/*
 * Draws on the example project's first installation page with simulated pointer input and checks
 * the resulting objects, the enabled state of the commands and the rendered page. A tool is chosen
 * by its menu command; page points are turned into screen points through the page's own mapping,
 * and the pointer is moved and clicked there. Events are pumped after each step, because the next
 * step relies on the tool's state. New primitives are told from old ones by a count taken before
 * drawing, new rooms by the project's selection.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "support/GoldenImage.h"
#include "support/RecordingPrompt.h"
#include "support/RenderSheet.h"
#include "ui/Commands.h"
#include "ui/ExampleDrawings.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// Page points are written in millimetres and scaled here to page units.
CPoint Mm(int xMm, int yMm) { return CPoint(xMm * UnitsPerMm, yMm * UnitsPerMm); }

// The example project opened in the program, its first installation page in the central view;
// the tools are chosen from the Draw menu's commands and worked with the real pointer.
class DrawingToolsTest : public StartedProgramTest {
protected:
    DrawingToolsTest() { view = ShowExampleDrawings(frame, document); }

    CVoPaper& Page() const { return *project.GetPaper(0, TREE_INSTALLATION); }

    // The screen point of a page point as the view shows the page now.
    wxPoint ScreenAt(CPoint page)
    {
        // The image serves only for its mapping: PrepareDC fits the page to a rectangle of the
        // client's size, and LPtoDP then turns page units into client pixels. The size is read on
        // each call, so a resized window still gets correct points.
        const wxSize size = view->GetClientSize();
        auto dc = CCairoDC::CreateImage(size.x, size.y, 96, RGB(255, 255, 255));
        Page().PrepareDC(*dc, CRect(0, 0, size.x, size.y));
        const CPoint client = dc->LPtoDP(page);
        return view->ClientToScreen(wxPoint(client.x, client.y));
    }

    // The pointer moves there in steps, as a hand would move it, and clicks.
    void ClickAt(CPoint page, int button = wxMOUSE_BTN_LEFT)
    {
        const wxPoint target = ScreenAt(page);
        const wxPoint from = wxGetMousePosition();
        // Multiplying before dividing makes the last step land exactly on the target: from 100 to
        // 200 the stops are 133, 166 and 200.
        for (int step = 1; step <= 3; ++step) {
            sim.MouseMove(wxPoint(from.x + (target.x - from.x) * step / 3, from.y + (target.y - from.y) * step / 3));
            PumpEvents();
        }
        sim.MouseClick(button);
        PumpEvents();
    }

    // The page as printed, its title block dated on a fixed day so that the golden keeps.
    CRgbaImage RenderedPage()
    {
        // Set before the rebuild, so that the rebuilt pages can take the fixed date.
        project.SetProperty("Date", "01-gen-2027");
        project.RebuildPages(TREE_INSTALLATION);
        return render_sheet::RenderImage(Page(), 1200, 1000);
    }

    void Choose(int nCommand)
    {
        RunMenuCommand(frame, nCommand);
        PumpEvents();
    }

    // The page's own primitives added since the mark.
    std::vector<const CVoData*> DrawnSince(std::size_t mark) const
    {
        std::vector<const CVoData*> drawn;
        std::size_t index = 0;
        // The mark is an index: with 10 primitives before drawing, those from index 10 on are
        // returned. The page keeps ownership, so the pointers hold only as long as it keeps these
        // objects.
        for (const auto& data : Page().GetData()) {
            if (index++ >= mark)
                drawn.push_back(data.get());
        }
        return drawn;
    }

    CVoBasePageView* view = nullptr;
    // Moves the system's pointer, so the program's window has to be visible and uncovered at the
    // clicked points.
    wxUIActionSimulator sim;
};

// One row of the figure table: the command that chooses the tool, the clicks in page units, and
// whether a right click has to end the figure.
struct Figure {
    int nCommand;
    std::vector<CPoint> clicks;
    bool bRightClickAfter;
};

// Each figure is drawn in a room of the flat where it crosses no device.
TEST_F(DrawingToolsTest, EachFigureDrawnByClicksShowsOnThePageAsItsGolden)
{
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetPageKind(), TREE_INSTALLATION);
    const std::size_t mark = Page().GetCount();
    // The ways to finish differ. The line ends with its second click, the polyline with a repeated
    // last point, the polygon with a right click.
    const Figure figures[] = {
        {ID_DRAW_LINE_TOOL, {Mm(1500, 4000), Mm(3500, 5000)}, false},
        {ID_DRAW_ELLIPSE_TOOL, {Mm(5000, 4500), Mm(6000, 4000)}, false},
        {ID_DRAW_POLYGON_TOOL, {Mm(1500, 6000), Mm(3000, 6000), Mm(2500, 7000)}, true},
        {ID_DRAW_POLYLINE_TOOL, {Mm(4000, 6000), Mm(5000, 6500), Mm(6000, 6000), Mm(6000, 6000)}, false},
        {ID_DRAW_SPLINE_TOOL, {Mm(7500, 6000), Mm(10500, 6000), Mm(9000, 7500)}, false},
        {ID_DRAW_TEXT_TOOL, {Mm(7500, 8000)}, false},
        {ID_DRAW_DIMENSION_TOOL, {Mm(1000, 3000), Mm(7000, 3000), Mm(4000, 2500)}, false},
    };
    for (const Figure& figure : figures) {
        SCOPED_TRACE(figure.nCommand);
        EXPECT_TRUE(IsEnabled(frame, figure.nCommand));
        Choose(figure.nCommand);
        EXPECT_NE(document.GetToolId(), TOOL_SELECT);
        for (const CPoint& click : figure.clicks)
            ClickAt(click);
        // Placed 200 mm beyond the last vertex in both directions, so it is not another click on
        // the same spot.
        if (figure.bRightClickAfter)
            ClickAt(figure.clicks.back() + Mm(200, 200), wxMOUSE_BTN_RIGHT);
        // Fails when a tool other than the text tool is still in progress after its clicks; the
        // text tool may be.
        EXPECT_FALSE(document.GetFuncTool()->IsInProgress() && figure.nCommand != ID_DRAW_TEXT_TOOL);
    }
    Choose(ID_SELECT_TOOL);

    const std::vector<const CVoData*> drawn = DrawnSince(mark);
    // Seven figures are drawn, but the dimension is not among the page's own primitives.
    ASSERT_EQ(drawn.size(), 6u) << "the dimension is an object of its own";
    EXPECT_NE(dynamic_cast<const CVoDataLine*>(drawn[0]), nullptr);
    EXPECT_NE(dynamic_cast<const CVoDataEllipse*>(drawn[1]), nullptr);
    const auto* polygon = dynamic_cast<const CVoDataPolygon*>(drawn[2]);
    ASSERT_NE(polygon, nullptr);
    // Three clicked corners and one more vertex from closing.
    EXPECT_EQ(polygon->GetVertices().size(), 4u) << "closed by the right click";
    const auto* polyline = dynamic_cast<const CVoDataPolyline*>(drawn[3]);
    ASSERT_NE(polyline, nullptr);
    // Four clicks give three points: the repeated one ends the line without being added.
    EXPECT_EQ(polyline->GetPoints().size(), 3u);
    EXPECT_NE(dynamic_cast<const CVoDataSpline*>(drawn[4]), nullptr);
    EXPECT_NE(dynamic_cast<const CVoDataText*>(drawn[5]), nullptr);
    EXPECT_TRUE(document.IsModified());

    ExpectMatchesGolden(RenderedPage(), "drawing-tools-figures", "ui");
    EXPECT_TRUE(SaveWindowScreenshot(frame, "drawing-tools-figures-window.png"));
}

TEST_F(DrawingToolsTest, TheFigureCommandsAreOfferedOnInstallationPagesOnly)
{
    for (const int command :
         {ID_DRAW_LINE_TOOL, ID_DRAW_ELLIPSE_TOOL, ID_DRAW_POLYGON_TOOL, ID_DRAW_POLYLINE_TOOL, ID_DRAW_SPLINE_TOOL,
          ID_DRAW_TEXT_TOOL, ID_DRAW_DIMENSION_TOOL, ID_DRAW_ROOM_TOOL, ID_DRAW_ROOM_BY_VECTORS_TOOL})
        EXPECT_TRUE(IsEnabled(frame, command)) << command;
    project.SetActivePanelIndex(0);
    project.RebuildPages(TREE_PROJECT);
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_CIRCUIT_DIAGRAMS);
    PumpEvents();
    // Ensures that a page is shown, so the disabled commands below are due to the kind of page and
    // not to a missing view.
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    for (const int command : {ID_DRAW_LINE_TOOL, ID_DRAW_TEXT_TOOL, ID_DRAW_DIMENSION_TOOL})
        EXPECT_FALSE(IsEnabled(frame, command)) << command;
}

// The bundled plan of the day area as the page's background; the entrance hall's four walls are
// picked in turn on their inner faces: x 7050, y 3000, x 11000, y 5450 (mm).
TEST_F(DrawingToolsTest, ARoomByFourPickedWallsOfTheBundledFloorPlanHasItsArea)
{
    ASSERT_NE(view, nullptr);
    auto plan = std::make_unique<CVoDataCollection>();
    ASSERT_TRUE(plan->LoadXml(fs::path(PLANTORA_DATA) / "Drawings" / "Appartamento-ZonaGiorno.xml"));
    // Marked as background before the move, after which plan no longer holds the collection.
    plan->SetKind(KIND_BACKGROUND);
    Page().AddObject(std::move(plan));
    view->Invalidate();
    PumpEvents();
    const std::size_t objects = project.m_mapInstallationObjects.size();

    Choose(ID_DRAW_ROOM_BY_VECTORS_TOOL);
    ASSERT_EQ(document.GetToolId(), TOOL_DRAW_ROOM_BY_VECTORS);
    // Each point lies on one wall's face, with the other coordinate free along that wall. The
    // walls are picked in order around the room, so consecutive picks meet in a corner.
    for (const CPoint wall : {Mm(7050, 3400), Mm(7800, 3000), Mm(11000, 4200), Mm(8500, 5450)})
        ClickAt(wall);
    // The fourth wall does not finish the room; the right click does.
    EXPECT_TRUE(document.GetFuncTool()->IsInProgress());
    EXPECT_TRUE(SaveWindowScreenshot(frame, "drawing-tools-room-walls-picked.png"));
    ClickAt(Mm(9000, 4300), wxMOUSE_BTN_RIGHT);

    ASSERT_EQ(project.m_mapInstallationObjects.size(), objects + 1);
    // The new room is found through the selection, which the tool is expected to leave on it.
    const int id = project.GetSelectedId(TREE_INSTALLATION);
    const CVoComponent* room = project.GetObject(id, TREE_INSTALLATION);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->GetDeviceType(), DEVTYPE_ROOM);
    // 3950 mm by 2450 mm is 9.6775 square metres, shown with two decimals as 9.68.
    EXPECT_EQ(room->GetProperty("RoomSize"), "9.68m\u00B2");
    const CVoDataCollection* symbol = Page().FindSymbolInstance(id);
    ASSERT_NE(symbol, nullptr);
    ASSERT_FALSE(symbol->GetData().empty());
    const auto* outline = dynamic_cast<const CVoDataPolygon*>(symbol->GetData().front().get());
    ASSERT_NE(outline, nullptr);
    // Corners in the order of the picks, starting where the last wall meets the first: x 7050 of
    // the first with y 5450 of the fourth, then first and second, second and third, third and
    // fourth.
    const std::vector<CPoint> expected{Mm(7050, 5450), Mm(7050, 3000), Mm(11000, 3000), Mm(11000, 5450)};
    ASSERT_EQ(outline->GetVertices().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is 10 page units, as the picks follow the lines of the plan.
        EXPECT_NEAR(outline->GetVertices()[i].x, expected[i].x, 10) << i;
        EXPECT_NEAR(outline->GetVertices()[i].y, expected[i].y, 10) << i;
    }
    EXPECT_EQ(document.GetToolId(), TOOL_DRAW_ROOM_BY_VECTORS) << "the tool stays for the next room";
    EXPECT_TRUE(SaveWindowScreenshot(frame, "drawing-tools-room-by-walls.png"));
    ExpectMatchesGolden(RenderedPage(), "drawing-tools-room-by-walls", "ui");
}

}  // namespace
