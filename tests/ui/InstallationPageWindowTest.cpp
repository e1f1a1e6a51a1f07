#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtk/gtk.h>

#include <wx/aui/auibook.h>
#include <wx/image.h>
#include <wx/uiaction.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/ToolTable.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DocumentWindow.h"
#include "resources/StringTable.h"
#include "support/ExampleFlat.h"
#include "support/ImageCompare.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/ExampleDrawings.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"

namespace fs = std::filesystem;

namespace {

// The example's installation drawings in the program's own window, with the document window the
// program installs: a drag the select tool starts runs the toolkit's own drag loop.
class InstallationPageWindowTest : public ::testing::Test {
protected:
    InstallationPageWindowTest() { view = ShowExampleDrawings(program.Frame(), program.Document()); }

    CVoProject& Project() { return program.Document().m_project; }
    const CVoPaper& Page() { return *Project().GetPaper(view->GetPageIndex(), TREE_INSTALLATION); }
    // The client point of a page point of the view's page.
    CPoint Client(CPoint page)
    {
        auto dc = CCairoDC::CreateImage(1, 1);
        const wxSize size = view->GetClientSize();
        Project().PreparePageDC(*dc, CRect(0, 0, size.x, size.y), view->GetPageIndex(), TREE_INSTALLATION);
        return dc->LPtoDP(page);
    }
    CPoint CentreOf(int nID)
    {
        CRect rect = Page().FindSymbolInstance(nID)->GetBoundingRect();
        rect.NormalizeRect();
        return Client(rect.CenterPoint());
    }
    bool Inside(CPoint point)
    {
        const wxSize size = view->GetClientSize();
        return point.x > 20 && point.y > 20 && point.x < size.x - 20 && point.y < size.y - 20;
    }
    // The page as the view draws it now, written into the test output folder. The screen itself
    // is no witness here: under the virtual server the window is not painted again after the
    // toolkit's drag loop.
    void Shot(const std::string& name)
    {
        const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "installation-page";
        fs::create_directories(folder);
        const std::string path = (folder / name).string();
        ASSERT_TRUE(image_compare::SavePng(view->RenderFrameImage(), path));
        EXPECT_GT(DistinctColours(wxImage(path)), 8u) << name;
    }

    StartedProgram program;
    RecordingPrompt prompts;
    CVoBasePageView* view = nullptr;
};

class InstallationPageDragTest : public InstallationPageWindowTest, public ::testing::WithParamInterface<bool> {};

// A symbol dragged by the server's pointer moves to where the button is released; with Ctrl held
// the drop makes a copy there and the original stays. Either is one undo step.
TEST_P(InstallationPageDragTest, ARealDragMovesASymbolAndWithCtrlCopiesIt)
{
    const bool copy = GetParam();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetTool(TOOL_SELECT));
    int id = -1;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects) {
        if (object->GetDeviceType() != DEVTYPE_CONSUMER || Page().FindSymbolInstance(objectId) == nullptr)
            continue;
        const CPoint centre = CentreOf(objectId);
        if (Inside(centre) && Inside(CPoint(centre.x + 90, centre.y + 60))) {
            id = objectId;
            break;
        }
    }
    ASSERT_NE(id, -1) << "a socket or a switch shown with room beside it";
    const CPoint from = CentreOf(id);
    const CPoint to(from.x + 90, from.y + 60);
    const CPoint reference = Page().FindSymbolInstance(id)->GetReferencePoint();
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    const std::size_t undo = Project().m_arrUndo.size();
    const int assembly = Project().m_mapInstallationObjects.at(id)->GetAssemblyID();

    view->SetFocus();
    PumpEvents();
    EXPECT_TRUE(
        RunRealDrag(view->ClientToScreen(wxPoint(from.x, from.y)), view->ClientToScreen(wxPoint(to.x, to.y)), copy));
    PumpEvents();
    EXPECT_EQ(Project().m_arrUndo.size(), undo + 1);
    EXPECT_TRUE(program.Document().IsModified());
    // The symbol that stands where the drop was: the moved one, or the copy.
    int dropped = -1;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects) {
        if (object->GetAssemblyID() != assembly || Page().FindSymbolInstance(objectId) == nullptr)
            continue;
        const CPoint centre = CentreOf(objectId);
        if (std::abs(centre.x - to.x) <= 15 && std::abs(centre.y - to.y) <= 15)
            dropped = objectId;
    }
    ASSERT_NE(dropped, -1) << "a symbol where the button was released";
    if (copy) {
        EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects + 1);
        EXPECT_NE(dropped, id);
        ASSERT_NE(Page().FindSymbolInstance(id), nullptr);
        EXPECT_EQ(Page().FindSymbolInstance(id)->GetReferencePoint(), reference) << "the original stays";
    } else {
        EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects);
        EXPECT_EQ(dropped, id);
    }
    Shot(copy ? "drag-copy.png" : "drag-move.png");
}

// Whether the screen's picture is the one expected: pixel for pixel, or, for a frame the screen's
// own context drew on (the selection's marks), within the goldens' tolerance; when not, both and
// the differing pixels are written into the test output folder.
bool SameOnScreen(const CRgbaImage& screen, const CRgbaImage& expected, const std::string& name,
                  bool bDrawnOnScreen = false)
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "installation-page";
    fs::create_directories(folder);
    const auto difference = image_compare::Compare(screen, expected, bDrawnOnScreen ? 48 : 0,
                                                   (folder / (name + "-difference.png")).string());
    if (difference.sameSize && difference.Fraction() <= (bDrawnOnScreen ? 0.002 : 0.0))
        return true;
    image_compare::SavePng(screen, (folder / (name + "-screen.png")).string());
    image_compare::SavePng(expected, (folder / (name + "-expected.png")).string());
    return false;
}

// A band drawn with the server's pointer far out and back, each move having only what changed
// painted: after every move the screen shows the whole page image with the band over it, as a
// new event context that restores all of it gives, with nothing left of a larger band before;
// after the release it shows what a new render gives.
TEST_F(InstallationPageWindowTest, ABandDrawnOutAndBackWithThePointerLeavesNothingStaleOnTheScreen)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetTool(TOOL_SELECT));
    const wxSize size = view->GetClientSize();
    const CRect rect(0, 0, size.x, size.y);
    ASSERT_GT(size.x, 300);
    ASSERT_GT(size.y, 200);
    PumpEvents();
    const CRgbaImage rendered = view->RenderFrameImage();
    ASSERT_TRUE(SameOnScreen(ClientOnScreen(*view), rendered, "band-before"));
    const cairo_surface_t* image = PageScreenImage.Surface();
    const auto at = [&](int xPercent, int yPercent) {
        return CPoint(size.x * xPercent / 100, size.y * yPercent / 100);
    };
    wxUIActionSimulator sim;
    const CPoint start = at(12, 10);
    MovePointerTo(sim, view->ClientToScreen(wxPoint(start.x, start.y)));
    sim.KeyDown(WXK_SHIFT);
    sim.MouseDown();
    SettleInput();
    const CPoint moves[] = {at(85, 88), at(92, 94), at(25, 30), at(60, 70), at(14, 12), at(55, 45)};
    int step = 0;
    for (const CPoint move : moves) {
        sim.MouseMove(view->ClientToScreen(wxPoint(move.x, move.y)));
        ASSERT_TRUE(WaitFor([&] { return view->GetLastMousePosition() == move; })) << "move " << step;
        auto whole = CCairoDC::CreateImage(rect.Width(), rect.Height(), 96, kPageSurroundColor);
        CurrentTool(program.Document())
            ->OnMouseMove({ToolEventKind::Move,
                           {*whole, rect, view->GetPageIndex(), TREE_INSTALLATION},
                           move,
                           MK_LBUTTON | MK_SHIFT});
        const CRgbaImage expected = whole->GetImage();
        EXPECT_NE(expected.pixels, rendered.pixels) << "the band shows";
        const CRgbaImage screen = ClientOnScreen(*view);
        EXPECT_TRUE(SameOnScreen(screen, expected, "band-move-" + std::to_string(step))) << "move " << step;
        if (step == 1 || step == 4) {
            const std::string name = "band-move-" + std::to_string(step) + ".png";
            const fs::path path = fs::path(PLANTORA_TEST_OUTPUT) / "installation-page" / name;
            ASSERT_TRUE(image_compare::SavePng(screen, path.string()));
        }
        ++step;
    }
    EXPECT_EQ(PageScreenImage.Surface(), image) << "no move rendered the page";
    sim.MouseUp();
    sim.KeyUp(WXK_SHIFT);
    ASSERT_TRUE(WaitFor([&] { return !view->HasCapture(); }));
    PumpEvents();
    EXPECT_TRUE(SameOnScreen(ClientOnScreen(*view), view->RenderFrameImage(), "band-released", true));
}

// The pixels of the screen's picture of the view where another window of the program stands over
// it (the drag's icon) taken from the expected picture; the number of pixels so covered.
long TakeCoveredPixels(wxWindow& view, CRgbaImage& screen, const CRgbaImage& expected)
{
    GtkWidget* own = gtk_widget_get_toplevel(view.GetHandle());
    const wxPoint origin = view.ClientToScreen(wxPoint(0, 0));
    long covered = 0;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWidget* window = GTK_WIDGET(item->data);
        if (window == own || !gtk_widget_get_mapped(window) || gtk_widget_get_window(window) == nullptr)
            continue;
        GdkRectangle box;
        gdk_window_get_frame_extents(gtk_widget_get_window(window), &box);
        for (int y = std::max(box.y - origin.y, 0); y < std::min(box.y + box.height - origin.y, screen.height); ++y)
            for (int x = std::max(box.x - origin.x, 0); x < std::min(box.x + box.width - origin.x, screen.width); ++x) {
                const std::size_t i = (static_cast<std::size_t>(y) * screen.width + x) * 4;
                std::copy_n(&expected.pixels[i], 4, &screen.pixels[i]);
                ++covered;
            }
    }
    g_list_free(windows);
    return covered;
}

// Offers nothing: the select tool's drag-over frame reads no data.
class NoData final : public IDataObject {
public:
    bool IsDataAvailable(std::string_view) const override { return false; }
    std::vector<std::uint8_t> GetData(std::string_view) const override { return {}; }
};

// A symbol dragged far by the server's pointer shows its preview at each move, and each move has
// only what changed painted. Before the release the screen shows the stored page image put back
// whole with the preview over it, as a new event context gives it, with nothing left of the
// previews before; after the drop the view shows what a new render gives.
TEST_F(InstallationPageWindowTest, ADraggedSymbolsPreviewLeavesNothingStaleOnTheScreen)
{
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->SetTool(TOOL_SELECT));
    const wxSize size = view->GetClientSize();
    const CRect rect(0, 0, size.x, size.y);
    int id = -1;
    CPoint from;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects) {
        if (object->GetDeviceType() != DEVTYPE_CONSUMER || Page().FindSymbolInstance(objectId) == nullptr)
            continue;
        from = CentreOf(objectId);
        if (Inside(from) && Inside(CPoint(size.x - from.x, size.y - from.y))) {
            id = objectId;
            break;
        }
    }
    ASSERT_NE(id, -1) << "a socket or a switch shown with room across the view from it";
    // Across the view, past the middle, so that the preview's path crosses most of the page.
    const CPoint to(size.x - from.x, size.y - from.y);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "installation-page";
    fs::create_directories(folder);
    bool looked = false;
    const auto lookBeforeRelease = [&] {
        looked = true;
        CVoFuncTool* tool = CurrentTool(program.Document());
        ASSERT_NE(tool, nullptr);
        const NoData data;
        // The preview drawn elsewhere first, so that the frame at the target is drawn again.
        auto elsewhere = CCairoDC::CreateImage(rect.Width(), rect.Height(), 96, kPageSurroundColor);
        tool->OnDragOver(
            {ToolEventKind::DragOver, {*elsewhere, rect, view->GetPageIndex(), TREE_INSTALLATION}, from, 0, 0, &data});
        auto whole = CCairoDC::CreateImage(rect.Width(), rect.Height(), 96, kPageSurroundColor);
        tool->OnDragOver(
            {ToolEventKind::DragOver, {*whole, rect, view->GetPageIndex(), TREE_INSTALLATION}, to, 0, 0, &data});
        const CRgbaImage expected = whole->GetImage();
        const CRgbaImage shown = view->ShownFrameImage();
        CRgbaImage screen = ClientOnScreen(*view);
        ASSERT_TRUE(image_compare::SavePng(screen, (folder / "preview-before-release.png").string()));
        ASSERT_TRUE(image_compare::SavePng(expected, (folder / "preview-restored-whole.png").string()));
        EXPECT_TRUE(shown.pixels == expected.pixels) << "the frame the view keeps";
        EXPECT_LT(TakeCoveredPixels(*view, screen, expected), 64 * 64) << "only the drag's icon covers the view";
        EXPECT_TRUE(SameOnScreen(screen, expected, "preview-before-release"));
    };
    view->SetFocus();
    PumpEvents();
    EXPECT_TRUE(RunRealDrag(view->ClientToScreen(wxPoint(from.x, from.y)), view->ClientToScreen(wxPoint(to.x, to.y)),
                            false, lookBeforeRelease));
    EXPECT_TRUE(looked);
    PumpEvents();
    const CRgbaImage rendered = view->RenderFrameImage();
    EXPECT_TRUE(view->ShownFrameImage().pixels == rendered.pixels) << "after the drop";
    Shot("preview-dropped.png");
}

INSTANTIATE_TEST_SUITE_P(Drags, InstallationPageDragTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Copy" : "Move"; });

// The page commands chosen from the frame's menu reach the page view shown, each as one undo
// step that marks the project: a new page comes last, the page shown moves back and forward, and
// the page the view shows is deleted after its question.
TEST_F(InstallationPageWindowTest, ThePageCommandsFromTheMenuAddMoveAndDeletePages)
{
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = program.Frame();
    // Each page told by its objects, in the project's order.
    const auto order = [&] {
        std::vector<std::size_t> counts;
        for (int i = 0; i < Project().GetInstallationPageCount(); ++i)
            counts.push_back(Project().GetPaper(i, TREE_INSTALLATION)->GetObjectCount());
        return counts;
    };
    const std::vector<std::size_t> before = order();
    ASSERT_EQ(before.size(), 2u);
    ASSERT_NE(before[0], before[1]) << "the two pages can be told apart";
    // The command on the page shown first; -1 keeps the page the view shows.
    const auto run = [&](int nCommand, int nShownFirst) {
        ASSERT_NE(GetDocumentWindow(), nullptr);
        // The tabs of a changed page count are made anew after the edit: the page is shown after.
        PumpEvents();
        if (nShownFirst >= 0) {
            GetDocumentWindow()->ShowPageOfView(nShownFirst);
            PumpEvents();
        }
        ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
        if (nShownFirst >= 0) {
            ASSERT_EQ(FindPageView(frame.GetCentralView())->GetPageIndex(), nShownFirst);
        }
        const std::size_t undo = Project().m_arrUndo.size();
        program.Document().SetModifiedFlag(false);
        ASSERT_TRUE(IsEnabled(frame, nCommand)) << nCommand;
        RunMenuCommand(frame, nCommand);
        PumpEvents();
        EXPECT_EQ(Project().m_arrUndo.size(), undo + 1) << nCommand;
        EXPECT_TRUE(program.Document().IsModified()) << nCommand;
    };
    run(ID_NEW_PAGE, 0);
    const std::vector<std::size_t> added = order();
    ASSERT_EQ(added.size(), 3u);
    EXPECT_EQ(std::vector<std::size_t>(added.begin(), added.begin() + 2), before) << "the new page comes last";
    run(ID_PAGE_BACKWARD, 2);
    EXPECT_EQ(order(), (std::vector<std::size_t>{added[0], added[2], added[1]}));
    run(ID_PAGE_FORWARD, 1);
    EXPECT_EQ(order(), added);
    // The page the view shows after the move goes.
    const int shown = FindPageView(frame.GetCentralView())->GetPageIndex();
    std::vector<std::size_t> left = added;
    left.erase(left.begin() + shown);
    prompts.QueueAnswer(PromptAnswer::Ok);
    run(ID_DELETE_PAGE, -1);
    EXPECT_EQ(order(), left);
    EXPECT_EQ(prompts.Count(), 1u) << "only the deletion asks";
}

// What the menus and the ribbon would show checked for the command.
bool IsChecked(CMainFrame& frame, int nCommand)
{
    wxUpdateUIEvent event(MenuItemId(nCommand));
    event.SetEventObject(&frame);
    frame.ProcessWindowEvent(event);
    return event.GetSetChecked() && event.GetChecked();
}

// The example's first page selected by the server's pointer and keyboard.
class InstallationPageUpdateTest : public InstallationPageWindowTest {
protected:
    InstallationPageUpdateTest()
    {
        if (view != nullptr) {
            view->SetTool(TOOL_SELECT);
            view->SetFocus();
            PumpEvents();
        }
    }

    void ClickAt(CPoint page, bool bCtrl = false)
    {
        MovePointerTo(sim, ScreenPointOf(*view, Project(), page));
        if (bCtrl)
            sim.KeyDown(WXK_CONTROL);
        sim.MouseClick();
        if (bCtrl)
            sim.KeyUp(WXK_CONTROL);
        SettleInput();
    }
    void SelectNothing()
    {
        view->SetFocus();
        sim.Char(WXK_ESCAPE);
        WaitFor([&] { return Project().GetSelectedId(TREE_INSTALLATION) == ID_NONE; });
    }
    int Selected() { return Project().GetSelectedId(TREE_INSTALLATION); }
    // A room of the page, found by its kind, and a point of its outline.
    int FindRoom()
    {
        for (const auto& [id, object] : Project().m_mapInstallationObjects)
            if (object->GetDeviceType() == DEVTYPE_ROOM && Page().FindSymbolInstance(id) != nullptr)
                return id;
        return -1;
    }

    wxUIActionSimulator sim;
};

// The installation page's update rules, row by row, for each kind of selection the user makes:
// rotation and mirroring only for a selected object that is neither a cable nor a room,
// unconnect for any selected node, the distance tool but for a cable or a room; the ribbon's
// group buttons are offered on the page, grouping as far as it can group or ungroup.
TEST_F(InstallationPageUpdateTest, TheCommandsAreOfferedAsTheSelectionAllows)
{
    using namespace ExampleFlat;
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = program.Frame();
    enum Selection { kNone, kSocket, kCable, kRoom, kStates };
    struct Row {
        int nCommand;
        bool enabled[kStates];
    };
    const Row rows[] = {
        {ID_ROTATE_RIGHT, {false, true, false, false}},    {ID_ROTATE_LEFT, {false, true, false, false}},
        {ID_MIRROR_VERTICAL, {false, true, false, false}}, {ID_MIRROR_HORIZONTAL, {false, true, false, false}},
        {ID_UNCONNECT_TOOL, {false, true, true, true}},    {ID_DISTANCE_TOOL, {true, true, false, false}},
        {ID_ALIGN_OBJECT, {true, true, true, true}},       {ID_DRAW_ROOM_MENU, {true, true, true, true}},
        {ID_CONNECTION, {true, true, true, true}},         {ID_CABLING, {true, true, true, true}},
    };
    const int room = FindRoom();
    ASSERT_NE(room, -1) << "the example's page has a room";
    const std::vector<CPoint> cable = RoutePointsOf(Page(), kW9);
    ASSERT_GE(cable.size(), 2u);
    CRect outline = Page().FindSymbolInstance(room)->GetBoundingRect();
    outline.NormalizeRect();
    const auto select = [&](Selection state) {
        SelectNothing();
        switch (state) {
        case kSocket:
            ClickAt(Page().FindSymbolInstance(kX3)->GetReferencePoint());
            EXPECT_EQ(Selected(), kX3);
            break;
        case kCable:
            ClickAt(CPoint((cable[0].x + cable[1].x) / 2, (cable[0].y + cable[1].y) / 2));
            EXPECT_EQ(Selected(), kW9);
            break;
        case kRoom:
            ClickAt(CPoint(outline.left, outline.CenterPoint().y));
            EXPECT_EQ(Selected(), room);
            break;
        default:
            EXPECT_EQ(Selected(), ID_NONE);
            break;
        }
    };
    for (const Selection state : {kNone, kSocket, kCable, kRoom}) {
        select(state);
        for (const Row& row : rows)
            EXPECT_EQ(IsEnabled(frame, row.nCommand), row.enabled[state]) << row.nCommand << " in state " << state;
        EXPECT_EQ(IsEnabled(frame, ID_GROUPING), IsEnabled(frame, ID_GROUP) || IsEnabled(frame, ID_UNGROUP)) << state;
    }
    // Two objects picked with Ctrl can be grouped.
    select(kSocket);
    ClickAt(Page().FindSymbolInstance(kX2)->GetReferencePoint(), true);
    EXPECT_EQ(Project().GetSelectionCount(), 2u);
    EXPECT_TRUE(IsEnabled(frame, ID_GROUP));
    EXPECT_TRUE(IsEnabled(frame, ID_GROUPING));

    // A disabled rotation does nothing from the menu either: no step, no mark, no turn.
    const CPoint start = cable[0];
    for (const Selection state : {kNone, kCable}) {
        select(state);
        program.Document().SetModifiedFlag(false);
        const std::size_t undo = Project().m_arrUndo.size();
        for (const int command : {ID_ROTATE_RIGHT, ID_ROTATE_LEFT, ID_MIRROR_VERTICAL, ID_MIRROR_HORIZONTAL})
            RunMenuCommand(frame, command);
        PumpEvents();
        EXPECT_EQ(Project().m_arrUndo.size(), undo) << state;
        EXPECT_FALSE(program.Document().IsModified()) << state;
        EXPECT_EQ(RoutePointsOf(Page(), kW9).front(), start) << state;
    }
    // On a socket it turns, one step.
    select(kSocket);
    const double angle = Project().GetObject(kX3, TREE_INSTALLATION)->GetAngle();
    const std::size_t undo = Project().m_arrUndo.size();
    RunMenuCommand(frame, ID_ROTATE_RIGHT);
    PumpEvents();
    EXPECT_EQ(Project().m_arrUndo.size(), undo + 1);
    EXPECT_NE(Project().GetObject(kX3, TREE_INSTALLATION)->GetAngle(), angle);

    // The group buttons carry the check mark of the tools of their menus.
    SelectNothing();
    const int buttons[] = {ID_ALIGN_OBJECT, ID_DRAW_ROOM_MENU, ID_CONNECTION, ID_CABLING, ID_GROUPING};
    const std::pair<int, int> tools[] = {
        {ID_DISTANCE_TOOL, ID_ALIGN_OBJECT},    {ID_OFFSET_TAG_TEXT, ID_ALIGN_OBJECT},
        {ID_DRAW_ROOM_TOOL, ID_DRAW_ROOM_MENU}, {ID_DRAW_ROOM_BY_VECTORS_TOOL, ID_DRAW_ROOM_MENU},
        {ID_CONNECT_TOOL, ID_CONNECTION},       {ID_CABLE_LINEAR_TOOL, ID_CABLING},
        {ID_CABLE_ORTHOGONAL_TOOL, ID_CABLING}, {ID_CABLE_CURVED_TOOL, ID_CABLING},
        {ID_CABLE_SPLINE_TOOL, ID_CABLING},     {ID_SELECT_TOOL, -1},
    };
    for (const auto& [tool, button] : tools) {
        RunMenuCommand(frame, tool);
        PumpEvents();
        for (const int each : buttons)
            EXPECT_EQ(IsChecked(frame, each), each == button) << "tool " << tool << ", button " << each;
        if (tool == ID_CONNECT_TOOL) {
            EXPECT_GT(SavePaintedScreenshot(frame, "connect-tool-checked"), 8u);
        }
    }
}

// A new page is shown at once, so that what the user draws next lands on it; a page moved
// forward is shown on its new tab, and every tab still shows a page of its own.
TEST_F(InstallationPageUpdateTest, ANewPageIsShownAndAMovedPageKeepsEveryPageOnItsOwnTab)
{
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = program.Frame();
    const auto tabs = [&] { return dynamic_cast<CVoPageTabView*>(frame.GetCentralView()); };
    ASSERT_NE(tabs(), nullptr);
    const int pages = Project().GetInstallationPageCount();
    ASSERT_EQ(tabs()->GetTabCount(), pages);
    // The page each tab's view shows, in the order of the tabs.
    const auto shownPages = [&] {
        std::vector<int> shown;
        for (int tab = 0; tab < tabs()->GetTabCount(); ++tab)
            shown.push_back(dynamic_cast<CVoBasePageView*>(tabs()->GetNotebook().GetPage(static_cast<std::size_t>(tab)))
                                ->GetPageIndex());
        return shown;
    };
    const auto captions = [&] {
        std::vector<std::string> texts;
        for (int tab = 0; tab < tabs()->GetTabCount(); ++tab)
            texts.push_back(tabs()->GetNotebook().GetPageText(static_cast<std::size_t>(tab)).utf8_string());
        return texts;
    };
    const auto labels = [&] {
        std::vector<std::string> texts;
        for (int page = 0; page < Project().GetInstallationPageCount(); ++page)
            texts.push_back(Project().GetInstallationPageLabel(page));
        return texts;
    };
    const auto countingUp = [](int n) {
        std::vector<int> indices;
        for (int i = 0; i < n; ++i)
            indices.push_back(i);
        return indices;
    };

    RunMenuCommand(frame, ID_NEW_PAGE);
    ASSERT_TRUE(WaitFor([&] { return tabs() != nullptr && tabs()->GetTabCount() == pages + 1; }));
    PumpEvents();
    EXPECT_EQ(tabs()->GetActiveTab(), pages) << "the new page's tab is shown";
    view = FindPageView(frame.GetCentralView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetPageIndex(), pages);
    EXPECT_EQ(captions(), labels());
    // A line drawn at once by the pointer lands on the new page.
    const auto figures = [&](int nPage) { return Project().GetPaper(nPage, TREE_INSTALLATION)->GetData().size(); };
    const std::size_t before = figures(pages);
    const std::size_t first = figures(0);
    RunMenuCommand(frame, ID_DRAW_LINE_TOOL);
    PumpEvents();
    const wxSize size = view->GetClientSize();
    MovePointerTo(sim, view->ClientToScreen(wxPoint(size.x / 3, size.y / 3)));
    sim.MouseClick();
    SettleInput();
    MovePointerTo(sim, view->ClientToScreen(wxPoint(size.x / 2, size.y / 2)));
    sim.MouseClick();
    ASSERT_TRUE(WaitFor([&] { return figures(pages) > before; })) << "the line is on the new page";
    EXPECT_EQ(figures(0), first);
    EXPECT_GT(SavePaintedScreenshot(frame, "new-page-drawn"), 8u);
    RunMenuCommand(frame, ID_SELECT_TOOL);

    // The first page moved forward: the tabs follow the pages' new order and the moved page is
    // the one shown.
    ASSERT_NE(GetDocumentWindow(), nullptr);
    GetDocumentWindow()->ShowPageOfView(0);
    PumpEvents();
    view = FindPageView(frame.GetCentralView());
    ASSERT_EQ(view->GetPageIndex(), 0);
    const std::vector<std::string> order = labels();
    const std::size_t movedObjects = Project().GetPaper(0, TREE_INSTALLATION)->GetObjectCount();
    RunMenuCommand(frame, ID_PAGE_FORWARD);
    ASSERT_TRUE(WaitFor([&] { return tabs() != nullptr && captions() == labels(); }));
    PumpEvents();
    std::vector<std::string> moved = order;
    std::swap(moved[0], moved[1]);
    EXPECT_EQ(labels(), moved);
    EXPECT_EQ(captions(), moved);
    EXPECT_EQ(shownPages(), countingUp(pages + 1)) << "each tab shows a page of its own";
    EXPECT_EQ(tabs()->GetActiveTab(), 1);
    EXPECT_EQ(Project().GetPaper(1, TREE_INSTALLATION)->GetObjectCount(), movedObjects);
    EXPECT_GT(SavePaintedScreenshot(frame, "page-moved-forward"), 8u);
    // Ctrl+PageUp from the keyboard reaches the page that took the first place.
    FindPageView(frame.GetCentralView())->SetFocus();
    PumpEvents();
    sim.Char(WXK_PAGEUP, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return tabs()->GetActiveTab() == 0; }));
    EXPECT_EQ(FindPageView(frame.GetCentralView())->GetPageIndex(), 0);
}

// Cut and Copy are always offered on the page; without a selected object they do nothing. The
// question before the missing outputs are inserted warns, and No changes nothing.
TEST_F(InstallationPageUpdateTest, CutAndCopyAreOfferedWithoutASelectionAndTheOutputsQuestionWarns)
{
    ASSERT_NE(view, nullptr);
    CMainFrame& frame = program.Frame();
    SelectNothing();
    const std::size_t undo = Project().m_arrUndo.size();
    for (const int command : {ID_EDIT_CUT, ID_EDIT_COPY}) {
        EXPECT_TRUE(IsEnabled(frame, command)) << command;
        RunMenuCommand(frame, command);
        PumpEvents();
        EXPECT_EQ(program.Document().GetToolId(), TOOL_SELECT) << command;
    }
    EXPECT_EQ(Project().m_arrUndo.size(), undo);

    program.Document().SetModifiedFlag(false);
    prompts.QueueAnswer(PromptAnswer::No);
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    PumpEvents();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Entries()[0].text, LoadResString(IDS_ASK_INSERT_MISSING_OUTPUTS));
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Warning);
    EXPECT_EQ(prompts.Entries()[0].buttons, PromptButtons::YesNo);
    EXPECT_FALSE(program.Document().IsModified());
}

}  // namespace
