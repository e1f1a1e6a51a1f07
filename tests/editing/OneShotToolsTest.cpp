/*
 * Drives the document's tool switch on an installation page and checks what the tools leave
 * behind. Turning, mirroring, grouping and loading a background do their work inside the switch
 * itself, while the zoom window and the origin tool wait for page events that are dispatched to
 * them. After each the tests look at the symbol or view, the undo history, the modified flag and
 * the tool that is current. The window and the prompt only record, and their answers must be
 * queued before a tool asks for them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ToolTable.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "support/InstallationFixture.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"

namespace {

// The image, the tool context and the coordinate conversion share this rectangle, so a converted
// point lands on the pixel that the tool sees.
const CRect kClient(0, 0, 800, 600);

// An L of two lines, so that every turn and mirror changes it.
std::unique_ptr<CVoDataCollection> Hook()
{
    // The corner lies at (0, 0), which is placed at the object's position: an outlet at (4000,
    // 3000) mm has the end of its foot at (4120, 3000). The legs differ in length, 300 and 120 mm,
    // so no quarter turn maps the hook onto itself.
    auto symbol = std::make_unique<CVoDataCollection>();
    auto upright = std::make_unique<CVoDataLine>();
    upright->SetStart(0, 0);
    upright->SetEnd(0, 300 * UnitsPerMm);
    auto foot = std::make_unique<CVoDataLine>();
    foot->SetStart(0, 0);
    foot->SetEnd(120 * UnitsPerMm, 0);
    symbol->AddData(std::move(upright));
    symbol->AddData(std::move(foot));
    return symbol;
}

// The one-shot tools and the view tools, made by the document's tool switch on the current
// installation page of a document with a window that records what it is asked.
class OneShotToolsTest : public InstallationFixture {
protected:
    // The symbol must be registered before the outlet is placed. The undo history is cleared last,
    // so that a later CanUndo speaks of the tool's step and not of this setup.
    OneShotToolsTest()
    {
        SymbolMap["outlet"] = Hook();
        dc = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
        outlet = AddAt(kOutlet, 4000, 3000);
        project.SetSelectedId(outlet, TREE_INSTALLATION);
        project.ClearUndoRedo();
    }
    // Ends the tool while the window and the drawing context still exist. They are members of this
    // class and are destroyed before the base class.
    ~OneShotToolsTest() override { document.DeleteTool(); }

    // The symbol's line ends and the object's Angle and Mirror.
    struct Shape {
        std::vector<CPoint> points;
        std::string angle;
        std::string mirror;
        bool operator==(const Shape&) const = default;
    };
    // Points are gathered in the order of the data, so two shapes are equal only if their lines
    // also keep their order and direction. Data other than lines is passed over.
    Shape ShapeOf(int nID)
    {
        Shape shape;
        for (const auto& data : SymbolOf(nID)->GetData()) {
            if (const auto* line = dynamic_cast<const CVoDataLine*>(data.get())) {
                shape.points.push_back(line->m_ptStart);
                shape.points.push_back(line->m_ptEnd);
            }
        }
        shape.angle = ObjectAt(static_cast<std::uint16_t>(nID)).GetProperty("Angle");
        shape.mirror = ObjectAt(static_cast<std::uint16_t>(nID)).IsMirror() ? "mirrored" : "as drawn";
        return shape;
    }
    // For a one-shot tool this single call is the whole action, so its result can be checked
    // directly afterwards.
    void Use(int nToolId) { document.SetTool({*dc, kClient, 0, TREE_INSTALLATION}, CPoint(0, 0), nToolId); }
    CVoFuncTool& Tool() { return *document.GetFuncTool(); }
    // A page event as the view hands it to the document.
    ToolResult Send(ToolEventKind kind, CPoint point)
    {
        return document.Dispatch({kind, {*dc, kClient, 0, TREE_INSTALLATION}, point});
    }
    // The device context is prepared at each call because the mapping depends on the page's
    // current zoom and origin. A result holds only as long as that view does.
    CPoint ClientOf(CPoint page)
    {
        project.PreparePageDC(*dc, kClient, 0, TREE_INSTALLATION);
        return dc->LPtoDP(page);
    }

    RecordingDocumentWindow window;
    std::unique_ptr<CCairoDC> dc;
    int outlet = -1;
};

// Angles grow to the left: from 0, one right turn gives 270 and one left turn 90. Four right turns
// pass through 270, 180 and 90 back to 0.
TEST_F(OneShotToolsTest, FourQuarterTurnsEitherWayBringSymbolAndAngleBack)
{
    const Shape before = ShapeOf(outlet);
    for (const int tool : {TOOL_ROTATE_RIGHT, TOOL_ROTATE_LEFT}) {
        Use(tool);
        const Shape once = ShapeOf(outlet);
        EXPECT_NE(once.points, before.points);
        EXPECT_EQ(once.angle, tool == TOOL_ROTATE_RIGHT ? "270.00" : "90.00");
        // The symbol turns about its reference point, which stays where it was.
        EXPECT_EQ(SymbolOf(outlet)->GetReferencePoint(), CPoint(4000 * kMm, 3000 * kMm));
        for (int n = 0; n < 3; ++n)
            Use(tool);
        // The expected angle and mirror are written out instead of taken from the first shape,
        // because the turns store "0.00" whatever text the new object had.
        EXPECT_EQ(ShapeOf(outlet), (Shape{before.points, "0.00", "as drawn"}));
    }
    // Each turn was one step to undo, and the select tool stayed current.
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
    EXPECT_TRUE(document.IsModified());
}

TEST_F(OneShotToolsTest, MirroringTwiceAcrossEitherAxisGivesTheSymbolBack)
{
    // Starting from a quarter turn shows that mirroring a turned symbol keeps its angle at 90.00
    // and changes only the points and the mirror flag.
    Use(TOOL_ROTATE_LEFT);
    const Shape turned = ShapeOf(outlet);
    for (const int tool : {TOOL_MIRROR_VERTICAL, TOOL_MIRROR_HORIZONTAL}) {
        Use(tool);
        const Shape once = ShapeOf(outlet);
        EXPECT_NE(once.points, turned.points);
        EXPECT_EQ(once.mirror, "mirrored");
        EXPECT_EQ(once.angle, "90.00");
        Use(tool);
        EXPECT_EQ(ShapeOf(outlet), turned);
    }
}

// Mirroring across one axis equals mirroring across the other followed by 180 degrees. Leg ends
// (120, 0) and (0, 300) become (-120, 0) and (0, 300) one way. The other way they become (120, 0)
// and (0, -300), and the half turn then gives the same two points. Only points are compared, since
// the stored angles may differ.
TEST_F(OneShotToolsTest, TheTwoMirrorsDifferByAHalfTurn)
{
    Use(TOOL_MIRROR_VERTICAL);
    const std::vector<CPoint> vertical = ShapeOf(outlet).points;
    // The second vertical mirror takes the first one back, so the horizontal one starts from the
    // original symbol.
    Use(TOOL_MIRROR_VERTICAL);
    Use(TOOL_MIRROR_HORIZONTAL);
    Use(TOOL_ROTATE_RIGHT);
    Use(TOOL_ROTATE_RIGHT);
    EXPECT_EQ(ShapeOf(outlet).points, vertical);
}

TEST_F(OneShotToolsTest, WithoutASelectionTheTurnChangesNothingButIsStillOneStep)
{
    project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
    const Shape before = ShapeOf(outlet);
    Use(TOOL_ROTATE_RIGHT);
    Use(TOOL_MIRROR_VERTICAL);
    EXPECT_EQ(ShapeOf(outlet), before);
    // The snapshot is taken whether or not anything is selected, so CanUndo is true although the
    // shape is unchanged.
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
}

TEST_F(OneShotToolsTest, GroupAndUngroupHandTheFrameBackToTheSelectTool)
{
    // The turns leave the tool that was current; grouping ends on the select tool, switched by
    // the document itself rather than by a command posted to the frame.
    for (const auto& [tool, after] :
         {std::pair{TOOL_GROUP, TOOL_SELECT}, std::pair{TOOL_UNGROUP, TOOL_SELECT},
          std::pair{TOOL_ROTATE_RIGHT, TOOL_PAN}, std::pair{TOOL_MIRROR_VERTICAL, TOOL_PAN}}) {
        // Panning is made current first because it differs from the select tool. That separates
        // tools that keep the current tool from those that end on select.
        Use(TOOL_PAN);
        ASSERT_EQ(document.GetToolId(), TOOL_PAN);
        // Cleared after the switch to panning, so that the check below concerns the tool under
        // test alone.
        window.posted.clear();
        Use(tool);
        EXPECT_EQ(document.GetToolId(), after) << tool;
        EXPECT_TRUE(window.posted.empty()) << tool;
    }
}

// The zoom window as the view hands the drag over: button down, moves, button up.
TEST_F(OneShotToolsTest, AZoomRectangleDraggedEitherWayZoomsTheSame)
{
    CVoPaper& page = Page();
    const double zoom = page.GetZoom();
    const CPoint origin = page.GetViewOrigin();
    // Both corners are converted once, under the starting view. Each round restores that view
    // first, or the same pixels would mean other page points after the previous zoom.
    const CPoint low = ClientOf(CPoint(3000 * kMm, 2000 * kMm));
    const CPoint high = ClientOf(CPoint(6000 * kMm, 4500 * kMm));
    struct View {
        double zoom;
        CPoint origin;
    };
    std::vector<View> views;
    // The third drag runs along the other diagonal, from (low.x, high.y) to (high.x, low.y), and
    // so spans the same rectangle.
    for (const auto& [from, to] :
         {std::pair{low, high}, std::pair{high, low}, std::pair{CPoint(low.x, high.y), CPoint(high.x, low.y)}}) {
        page.SetView(zoom, origin);
        window.posted.clear();
        Use(TOOL_ZOOM);
        EXPECT_EQ(Send(ToolEventKind::ButtonDown, from).outcome, ToolOutcome::None);
        EXPECT_TRUE(Tool().IsCapture());
        Send(ToolEventKind::Move, CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
        EXPECT_EQ(Send(ToolEventKind::Move, to).outcome, ToolOutcome::None);
        EXPECT_EQ(document.GetToolId(), TOOL_ZOOM);
        // The button's release zooms and ends the tool, once: the select tool is current.
        EXPECT_EQ(Send(ToolEventKind::ButtonUp, to).outcome, ToolOutcome::End);
        EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
        EXPECT_FALSE(Tool().IsCapture());
        EXPECT_TRUE(window.posted.empty());
        views.push_back({page.GetZoom(), page.GetViewOrigin()});
    }
    // Without this check the comparison below would also pass if no drag had zoomed at all.
    EXPECT_GT(views[0].zoom, zoom * 2);
    for (const View& view : views) {
        EXPECT_DOUBLE_EQ(view.zoom, views[0].zoom);
        EXPECT_EQ(view.origin, views[0].origin);
    }
    // Zoom and view origin are not part of the project's content, so changing them must not ask
    // for a save.
    EXPECT_FALSE(document.IsModified());
}

TEST_F(OneShotToolsTest, TheOriginGoesToTheCaughtVertexWithoutMarkingTheProject)
{
    Use(TOOL_ORIGIN);
    // A few pixels beside the foot's end, which catches the pointer.
    const CPoint foot = ClientOf(CPoint(4120 * kMm, 3000 * kMm)) + CPoint(2, -2);
    EXPECT_EQ(Send(ToolEventKind::Move, foot).outcome, ToolOutcome::None);
    EXPECT_EQ(Send(ToolEventKind::ButtonDown, foot).outcome, ToolOutcome::End);
    // The pointer was two pixels off in both directions, so the exact vertex shows that the origin
    // was caught and not just taken from the pointer.
    EXPECT_EQ(Page().GetGridOrigin(), CPoint(4120 * kMm, 3000 * kMm));
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
    EXPECT_TRUE(window.posted.empty());
}

TEST_F(OneShotToolsTest, TheBundledFloorPlanComesInAsBackgroundAndThePageFitsIt)
{
    const std::filesystem::path plan = std::filesystem::path(PLANTORA_DATA) / "Drawings" / "Appartamento-ZonaNotte.xml";
    // The dialog opens during the tool switch, so the answer has to be waiting before it.
    window.QueueDialogAnswer(plan);
    Use(TOOL_BACKGROUND);
    ASSERT_EQ(window.dialogs.size(), 1u);
    EXPECT_EQ(window.dialogs[0].strDefaultExtension, "xml");
    EXPECT_EQ(window.dialogs[0].initialFolder.filename(), "Symbols");
    EXPECT_EQ(document.GetToolId(), TOOL_SELECT);

    const CVoDataCollection* background = nullptr;
    for (const auto& object : Page().GetObjects()) {
        if (object->GetKind() == KIND_BACKGROUND)
            background = object.get();
    }
    ASSERT_NE(background, nullptr);
    EXPECT_GT(background->GetCount(), 10u);
    // Fitted: the content starts at the page origin and the page is a quarter larger.
    CRect content = Page().GetContentExtents();
    content.NormalizeRect();
    // The content starts at 0, so its right edge is its width. The tolerance accepts a page from
    // 0.95 to 1.55 times that: for 8000 mm, anything from 7600 to 12400.
    EXPECT_NEAR(Page().GetPageSize().cx, content.right * 1.25, content.right * 0.3);
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_TRUE(document.IsModified());

    // A single undo has to take the whole background away again.
    project.Undo(TREE_INSTALLATION);
    for (const auto& object : Page().GetObjects())
        EXPECT_NE(object->GetKind(), KIND_BACKGROUND);
}

TEST_F(OneShotToolsTest, ACancelledOrBrokenBackgroundChangesNothing)
{
    const std::filesystem::path broken = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "broken-plan.xml";
    {
        // The text breaks off inside a tag, so it cannot be parsed as XML. The file is closed
        // before the tool opens it, which makes sure that the text has been written out.
        std::FILE* file = std::fopen(broken.string().c_str(), "w");
        ASSERT_NE(file, nullptr);
        std::fputs("<Drawing><Line", file);
        std::fclose(file);
    }
    RecordingPrompt prompts;
    window.QueueDialogAnswer(std::nullopt);
    window.QueueDialogAnswer(broken);
    // The first round gets the empty answer, which stands for a cancelled dialog, and the second
    // gets the broken file. Neither may leave an object, an undo step or a modified mark.
    for (int n = 0; n < 2; ++n) {
        const std::size_t objects = Page().GetObjectCount();
        Use(TOOL_BACKGROUND);
        EXPECT_EQ(document.GetToolId(), TOOL_SELECT);
        EXPECT_EQ(Page().GetObjectCount(), objects);
        EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
        EXPECT_FALSE(document.IsModified());
    }
    EXPECT_EQ(window.dialogs.size(), 2u);
    // Two dialogs but one message: cancelling stays silent, and the unreadable file is reported.
    EXPECT_EQ(prompts.Entries().size(), 1u);
}

}  // namespace
