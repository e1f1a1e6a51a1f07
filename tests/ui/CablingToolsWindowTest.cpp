#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/uiaction.h>
#include <wx/utils.h>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Paper.h"
#include "editing/ConnectionsDisplay.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "editing/FuncToolCable.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/Archive.h"
#include "platform/CairoDC.h"
#include "resources/StringTable.h"
#include "support/ExampleFlat.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/TreeViews.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMm = UnitsPerMm;
using namespace ExampleFlat;

// The program started on the example project, its first installation page in the centre, driven
// with the pointer and the keyboard of the test's own X server.
class CablingToolsWindowTest : public ::testing::Test {
protected:
    CablingToolsWindowTest()
    {
        EXPECT_TRUE(Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        Frame().SetSize(1280, 1000);
        Frame().Raise();
        Document().SetViewId(-1);
        Frame().OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
        PumpEvents();
        view = FindPageView(Frame().GetCentralView());
        // The bars settle the view's size a little after the switch; the page points are turned
        // into screen points only once it stays.
        for (int i = 0; view != nullptr && i < 20; ++i) {
            const wxSize size = view->GetClientSize();
            const wxPoint origin = view->GetScreenPosition();
            Settle();
            if (view->GetClientSize() == size && view->GetScreenPosition() == origin)
                break;
        }
    }

    CMainFrame& Frame() { return program.Frame(); }
    CVoDoc& Document() { return program.Document(); }
    CVoProject& Project() { return Document().m_project; }
    CVoPaper& Page() { return *Project().GetInstallationPage(0); }
    CVoComponent* Object(int nID) { return Project().GetObject(nID, TREE_INSTALLATION); }
    int ParentOf(int nID) { return ParentIdOf(Project(), nID); }
    std::vector<int> CablesOf(int nID) { return CablesBelow(Project(), nID); }
    std::vector<CPoint> RouteOf(int nCableID) { return RoutePointsOf(Page(), nCableID); }
    CPoint ReferenceOf(int nID) { return Page().FindSymbolInstance(nID)->GetReferencePoint(); }

    static void Settle() { SettleInput(); }
    void MoveTo(CPoint page) { MovePointerTo(sim, ScreenPointOf(*view, Project(), page)); }
    void ClickAt(CPoint page)
    {
        MoveTo(page);
        sim.MouseClick();
        Settle();
    }
    void ClickOn(int nID) { ClickAt(ReferenceOf(nID)); }
    void Save(const std::string& name)
    {
        // Written, and neither blank nor uniform.
        EXPECT_GT(SavePaintedScreenshot(Frame(), name), 8u) << name;
    }

    RecordingPrompt prompts;
    StartedProgram program;
    wxUIActionSimulator sim;
    CVoBasePageView* view = nullptr;
};

TEST_F(CablingToolsWindowTest, AnOrthogonalRouteWithTabFromASocketToItsSourceThenReroutedByClickingTheCable)
{
    ASSERT_NE(view, nullptr);
    const std::string name = Object(kW9)->GetDeviceName();
    RunMenuCommand(Frame(), ID_CABLE_ORTHOGONAL_TOOL);
    ASSERT_EQ(Document().GetToolId(), TOOL_CABLE_ORTHOGONAL);
    const CPoint x3 = ReferenceOf(kX3);
    const CPoint x2 = ReferenceOf(kX2);
    const CPoint aim(2000 * kMm, 5000 * kMm);

    ClickOn(kX3);
    ASSERT_TRUE(Document().GetFuncTool()->IsInProgress());
    EXPECT_EQ(Object(kW9), nullptr);
    ClickAt(aim);
    // The knot is where the pixel under the pointer lies, caught by the grid.
    const auto* cable = dynamic_cast<const CVoFuncToolCable*>(Document().GetFuncTool());
    ASSERT_NE(cable, nullptr);
    ASSERT_EQ(cable->GetRoutePoints().size(), 3u);
    const CPoint knot = cable->GetRoutePoints().back();
    EXPECT_LE(std::abs(knot.x - aim.x) + std::abs(knot.y - aim.y), 300 * kMm);
    sim.Char(WXK_TAB);
    Settle();
    ClickOn(kX2);

    std::vector<int> cables = CablesOf(kX3);
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_EQ(RouteOf(cables[0]), (std::vector<CPoint>{x3, {knot.x, x3.y}, knot, {knot.x, x2.y}, x2}));
    EXPECT_EQ(Object(cables[0])->GetDeviceName(), name);
    Save("cable-route-orthogonal");

    // A click on the new cable starts its object's route again; straight to the source it takes
    // one corner, vertical first as Tab left the tool.
    const std::vector<CPoint> route = RouteOf(cables[0]);
    ClickAt(CPoint((route[0].x + route[1].x) / 2, route[0].y));
    ASSERT_TRUE(Document().GetFuncTool()->IsInProgress());
    EXPECT_TRUE(CablesOf(kX3).empty());
    ClickOn(kX2);
    cables = CablesOf(kX3);
    ASSERT_EQ(cables.size(), 1u);
    EXPECT_EQ(RouteOf(cables[0]), (std::vector<CPoint>{x3, {x3.x, x2.y}, x2}));
    EXPECT_EQ(Object(cables[0])->GetDeviceName(), name);
    Save("cable-rerouted");
}

TEST_F(CablingToolsWindowTest, AnUndoDuringARouteThenAToolSwitchKeepsTheUndoneProject)
{
    ASSERT_NE(view, nullptr);
    RunMenuCommand(Frame(), ID_CABLE_ORTHOGONAL_TOOL);
    ClickOn(kX3);
    ASSERT_EQ(Object(kW9), nullptr);
    ASSERT_TRUE(IsEnabled(Frame(), ID_EDIT_UNDO));
    sim.Char('z', wxMOD_CONTROL);
    Settle();
    ASSERT_NE(Object(kW9), nullptr) << "the Undo brought the cable back";
    RunMenuCommand(Frame(), ID_SELECT_TOOL);
    EXPECT_EQ(Document().GetToolId(), TOOL_SELECT);
    EXPECT_EQ(CablesOf(kX3), std::vector<int>{kW9});
    EXPECT_TRUE(Project().CanRedo(TREE_INSTALLATION)) << "the Undo's redo entry stays";
}

TEST_F(CablingToolsWindowTest, AChannelFromTheOriginToThreeByOneMetres)
{
    ASSERT_NE(view, nullptr);
    // A drawn line gives the two points a vertex to catch.
    ASSERT_GE(AddLineGraphic(Project(), Page(), CPoint(0, 0), CPoint(3000 * kMm, 1000 * kMm)), 0);
    GiveGenericChannelASymbol(Project());
    view->Invalidate();
    PumpEvents();

    RunMenuCommand(Frame(), ID_DRAW_CHANNEL_TOOL);
    ASSERT_EQ(Document().GetToolId(), TOOL_DRAW_CHANNEL);
    ClickAt(CPoint(0, 0));
    ClickAt(CPoint(3000 * kMm, 1000 * kMm));
    const CVoComponent* channel = Object(Project().GetSelectedId(TREE_INSTALLATION));
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetDeviceType(), DEVTYPE_CHANNEL_HORIZONTAL);
    EXPECT_EQ(channel->GetProperty("Length"), "3000.00mm");
    EXPECT_EQ(channel->GetProperty("Angle"), "18.43");
    Save("channel-three-by-one");
}

TEST_F(CablingToolsWindowTest, ConnectARefusedConnectToADescendantAndADisconnectByClickingEmptySpace)
{
    ASSERT_NE(view, nullptr);
    RunMenuCommand(Frame(), ID_CONNECT_TOOL);
    ASSERT_EQ(Document().GetToolId(), TOOL_CONNECT);
    ClickOn(kX3);
    ClickOn(kX5);
    EXPECT_EQ(ParentOf(kX3), kX5);
    EXPECT_TRUE(CablesOf(kX3).empty());

    // X4 went along below X3, so X3 below X4 would be its own branch.
    ClickOn(kX3);
    ClickOn(kX4);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH)});
    EXPECT_EQ(ParentOf(kX3), kX5);
    EXPECT_TRUE(Document().GetFuncTool()->IsInProgress());
    Save("connect-refused");

    ClickAt(CPoint(13500 * kMm, 500 * kMm));
    EXPECT_EQ(ParentOf(kX3), ID_NONE);
    EXPECT_FALSE(Document().GetFuncTool()->IsInProgress());
}

// The grey pixels of the view's frame within a few pixels of the page point: the logical
// connections are drawn grey.
int GreyPixelsNear(CVoBasePageView& view, CVoProject& project, CPoint page)
{
    const wxSize size = view.GetClientSize();
    auto dc = CCairoDC::CreateImage(1, 1);
    project.PreparePageDC(*dc, CRect(0, 0, size.x, size.y), view.GetPageIndex(), TREE_INSTALLATION);
    const CPoint centre = dc->LPtoDP(page);
    const CRgbaImage image = view.RenderFrameImage();
    int count = 0;
    for (int y = std::max(centre.y - 4, 0); y <= std::min(centre.y + 4, image.height - 1); ++y)
        for (int x = std::max(centre.x - 4, 0); x <= std::min(centre.x + 4, image.width - 1); ++x) {
            const std::uint8_t* pixel = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            if (pixel[0] == pixel[1] && pixel[1] == pixel[2] && pixel[0] >= 60 && pixel[0] <= 220)
                ++count;
        }
    return count;
}

// The middle of the bow the page draws between a source and the object it feeds.
CPoint MiddleOfConnection(CPoint start, CPoint end)
{
    const double bow = std::hypot(double(end.x) - start.x, double(end.y) - start.y) / 8.0;
    CPoint middle((start.x + end.x) / 2, (start.y + end.y) / 2);
    if (start.y == end.y)
        middle.y += static_cast<int>(0.75 * bow);
    else
        middle.x += static_cast<int>(0.75 * bow);
    return middle;
}

// With the connections hidden in the project, a socket connected to the panel by the pointer:
// the tool shows the connections while it is current and the new one is drawn at once; the
// installation tree shows the socket below the panel; back on the select tool the connections
// are hidden again, and the Undo gives back the project as it was stored.
TEST_F(CablingToolsWindowTest, ASocketConnectedToThePanelIsDrawnAndTreedAndItsUndoGivesBackTheStoredProject)
{
    ASSERT_NE(view, nullptr);
    int panel = -1;
    for (const auto& [id, object] : Project().m_mapInstallationObjects)
        if (object->GetDeviceType() == DEVTYPE_PANEL && Page().FindSymbolInstance(id) != nullptr)
            panel = id;
    ASSERT_NE(panel, -1) << "the example's panel on the first page";
    Project().GetActiveViewpoint()->m_bGuides = false;
    const auto store = [&] {
        std::vector<std::uint8_t> bytes;
        Archive ar(bytes, Archive::Mode::Store);
        Project().Serialize(ar);
        ar.Close();
        return bytes;
    };
    const int socket = kX4;
    // Both picked once first: the properties bar lists a picked object's options into it.
    RunMenuCommand(Frame(), ID_SELECT_TOOL);
    for (const int id : {panel, socket}) {
        ClickOn(id);
        ASSERT_EQ(Project().GetSelectedId(TREE_INSTALLATION), id);
    }
    const std::vector<std::uint8_t> stored = store();
    ASSERT_NE(ParentOf(socket), panel);
    const CPoint middle = MiddleOfConnection(ReferenceOf(panel), ReferenceOf(socket));

    const int hidden = GreyPixelsNear(*view, Project(), middle);
    RunMenuCommand(Frame(), ID_CONNECT_TOOL);
    ASSERT_EQ(Document().GetToolId(), TOOL_CONNECT);
    ClickOn(socket);
    ASSERT_TRUE(Document().GetFuncTool()->IsInProgress());
    // The pointer leaves the way the rubber line would run, so that only the connection shows.
    MoveTo(ReferenceOf(socket));
    const int before = GreyPixelsNear(*view, Project(), middle);
    ClickOn(panel);
    EXPECT_FALSE(Document().GetFuncTool()->IsInProgress());
    EXPECT_EQ(ParentOf(socket), panel);
    EXPECT_TRUE(prompts.Texts().empty());
    MoveTo(ReferenceOf(socket));
    EXPECT_GT(GreyPixelsNear(*view, Project(), middle), before) << "the new connection is drawn";
    Save("connect-socket-to-panel");

    RunMenuCommand(Frame(), ID_SELECT_TOOL);
    PumpEvents();
    EXPECT_FALSE(AreConnectionsShown(Project()));
    EXPECT_EQ(GreyPixelsNear(*view, Project(), middle), hidden) << "hidden again with the tool";

    sim.Char('z', wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([&] { return ParentOf(socket) != panel; }));
    EXPECT_FALSE(AreConnectionsShown(Project()));
    EXPECT_EQ(store(), stored) << "the Undo gives back the stored project byte for byte";

    // Connected again, the installation tree shows the socket below the panel.
    RunMenuCommand(Frame(), ID_CONNECT_TOOL);
    ClickOn(socket);
    ClickOn(panel);
    ASSERT_EQ(ParentOf(socket), panel);
    Frame().OnSwitchView(VIEW_INSTALLATION_TREE);
    PumpEvents();
    auto* tree = dynamic_cast<CVoInstallationTreeView*>(Frame().GetCentralView());
    ASSERT_NE(tree, nullptr);
    const wxTreeItemId item = tree->FindItemOfNode(socket);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(tree->GetItemParent(item), tree->FindItemOfNode(panel)) << "the tree shows the socket below the panel";
    tree->EnsureVisible(item);
    Save("connect-socket-tree");
}

}  // namespace
