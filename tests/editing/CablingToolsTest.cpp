/*
 * Drives the cable, channel, connect, measure and distance tools on the example project's first
 * installation page and checks what they leave in the model: routes, parents, properties,
 * selection and undo history. A test picks a tool through the document, turns a page position or
 * an object ID into a client point, sends events to the current tool and then reads the project
 * back. The conversion and the events share one device context, client rectangle and page, so a
 * click lands where the page point was. Tools change state on a switch as well as on a click, so
 * the order of tool changes, clicks and undo calls is part of what is tested. Two parameterised
 * suites repeat a scenario for several tools.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataSpline.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "editing/ConnectionsDisplay.h"
#include "editing/EditTransaction.h"
#include "editing/FuncToolCable.h"
#include "editing/FuncToolConnect.h"
#include "editing/FuncToolDistance.h"
#include "editing/FuncToolMeasure.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Viewpoint.h"
#include "platform/Archive.h"
#include "platform/CairoDC.h"
#include "resources/StringTable.h"
#include "support/ExampleFlat.h"
#include "support/OpenedExampleTest.h"

namespace {

// Page units in a millimetre. Test positions are written in millimetres and multiplied by it,
// while the tools and the stored routes work in page units.
constexpr int kMm = UnitsPerMm;
// The image's size, the page mapping and the tool events all use this rectangle. If one of them
// took another size, the client points would no longer meet the objects they were computed from.
const CRect kClient(0, 0, 1280, 960);

using namespace ExampleFlat;

// The cabling, measuring and connection tools made current on the example project's first
// installation page by the document's tool switch, and driven with client points as a view hands
// them over.
class CablingToolsTest : public OpenedExampleTest {
protected:
    // The running test's name goes into the string handed to the base class, so tests of different
    // names pass different strings. The name of a parameterised test also contains its case's
    // suffix.
    CablingToolsTest() : OpenedExampleTest("CablingToolsTest/" + TestName())
    {
        // The image has the size of the client rectangle, and the tools receive it by reference in
        // their events, so it must exist before the first Use or Click.
        dc = CCairoDC::CreateImage(kClient.Width(), kClient.Height());
    }
    // A destructor's body runs before its members and base classes are destroyed. A tool still in
    // the middle of a route is therefore dropped while the image, the document and the project
    // exist.
    ~CablingToolsTest() override { Document().DeleteTool(); }

    // Static because the constructor calls it while building the base class's argument, before
    // this object's own members exist. A fixture is built only while its test is running, so there
    // is a current test to ask.
    static std::string TestName() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

    CVoDoc& Document() { return *m_pDocument; }
    // Refers to the tool current at the moment of the call. After a switch or an opened file it
    // has to be fetched again, since the earlier tool may be gone.
    CVoFuncTool& Tool() { return *Document().GetFuncTool(); }
    CVoPaper& Page() { return *Project().GetInstallationPage(0); }

    // Choosing a tool can be an edit in itself: TOOL_UNCONNECT disconnects the selected object at
    // once and leaves the tool that was current in place.
    void Use(int nToolId) { Document().SetTool({*dc, kClient, 0, TREE_INSTALLATION}, CPoint(0, 0), nToolId); }
    CPoint ClientOf(CPoint page)
    {
        // The page mapping has to be set on the device context before the conversion. Without this
        // call LPtoDP would use whatever mapping the context had last, and the click would miss
        // its object.
        Project().PreparePageDC(*dc, kClient, 0, TREE_INSTALLATION);
        return dc->LPtoDP(page);
    }
    // Client points are whole pixels, so a position in free space comes back only approximately
    // when the tool converts it to page units. Tests that need exact numbers click on vertices or
    // reference points.
    CPoint AtMm(int x, int y) { return ClientOf(CPoint(x * kMm, y * kMm)); }
    // The ID must have a symbol on the first page: the instance found is dereferenced without a
    // check. Read the point before an edit removes the object.
    CPoint ReferenceOf(int nID) { return Page().FindSymbolInstance(nID)->GetReferencePoint(); }
    CPoint AtObject(int nID) { return ClientOf(ReferenceOf(nID)); }
    ToolEvent Event(ToolEventKind kind, CPoint client, unsigned nFlags = 0, unsigned nChar = 0)
    {
        // The view's part of the event repeats the arguments that ClientOf gives to PreparePageDC,
        // so the tool reads the client point with the mapping it was made with.
        return {kind, {*dc, kClient, 0, TREE_INSTALLATION}, client, nFlags, nChar};
    }
    void Move(CPoint client, unsigned nFlags = 0) { Tool().OnMouseMove(Event(ToolEventKind::Move, client, nFlags)); }
    // A click as the pointer makes it: a move onto the point, then the button; what came of it.
    ToolResult Click(CPoint client, unsigned nFlags = 0)
    {
        Move(client, nFlags);
        // Handle returns the result whose outcome tells Committed, Reverted and None apart. Move
        // and Key call the tool's handlers directly and report nothing.
        return Tool().Handle(Event(ToolEventKind::ButtonDown, client, nFlags));
    }
    void Key(unsigned nChar) { Tool().OnChar(Event(ToolEventKind::Char, {}, 0, nChar)); }

    // Gives null for an ID the project does not hold, which is how the tests see that a cable was
    // deleted. The pointer must not be kept across an edit that can remove the object.
    CVoComponent* Object(int nID) { return Project().GetObject(nID, TREE_INSTALLATION); }
    int ParentOf(int nID) { return ParentIdOf(Project(), nID); }
    std::vector<int> CablesOf(int nID) { return CablesBelow(Project(), nID); }
    std::vector<CPoint> RouteOf(int nCableID) { return RoutePointsOf(Page(), nCableID); }
    int AddLineGraphic(CPoint from, CPoint to) { return ExampleFlat::AddLineGraphic(Project(), Page(), from, to); }

    std::unique_ptr<CCairoDC> dc;
};

// Cable W9 joins X3 to its source X2. The route is clicked as X3, a free knot at (2000, 5000) mm,
// Tab, then X2, which gives five points: X3, a corner at the knot's x and X3's y, the knot, a
// corner at the knot's x and X2's y, and X2. The corner changes sides because Tab falls between
// the two legs.
TEST_F(CablingToolsTest, AnOrthogonalRouteWithTabTurnsVerticalFirstAndKeepsTheReplacedCablesPartAndName)
{
    ASSERT_TRUE(opened);
    // A reference into the object that the first click deletes. The part, the name and the route
    // are therefore copied here, before the tool is used, and the reference is not touched
    // afterwards.
    const CVoComponent& old = *Object(kW9);
    const int assembly = old.GetAssemblyID();
    const std::string name = old.GetDeviceName();
    const std::vector<CPoint> oldRoute = RouteOf(kW9);
    Use(TOOL_CABLE_ORTHOGONAL);
    // The connections change three times in this test: choosing the tool shows them, starting the
    // route hides them, and finishing the route shows them again.
    EXPECT_TRUE(AreConnectionsShown(Project()));

    EXPECT_EQ(Click(AtObject(kX3)).outcome, ToolOutcome::Committed) << "the old cables go as an edit";
    ASSERT_TRUE(Tool().IsInProgress());
    EXPECT_EQ(Object(kW9), nullptr) << "the old cable goes with the first click";
    EXPECT_FALSE(AreConnectionsShown(Project())) << "no logical connections while routing";
    const CPoint x3 = ReferenceOf(kX3);
    const CPoint x2 = ReferenceOf(kX2);
    const CPoint knot(2000 * kMm, 5000 * kMm);
    Click(ClientOf(knot));
    // A cast to a reference throws when the current tool is of another class, so a wrong tool
    // fails the test here instead of at a later check.
    auto& cable = dynamic_cast<CVoFuncToolCable&>(Tool());
    EXPECT_EQ(cable.GetRoutePoints(), (std::vector<CPoint>{x3, {knot.x, x3.y}, knot}))
        << "horizontal first: the corner keeps the last knot's y";
    // Tab comes after the knot is laid, so the leg already finished keeps its horizontal start and
    // only the leg to X2 turns vertical first.
    Key('\t');
    EXPECT_TRUE(cable.IsVerticalFirst());
    Click(AtObject(kX2));

    EXPECT_FALSE(Tool().IsInProgress());
    EXPECT_TRUE(AreConnectionsShown(Project()));
    const std::vector<int> cables = CablesOf(kX3);
    ASSERT_EQ(cables.size(), 1u);
    const CVoComponent& made = *Object(cables[0]);
    EXPECT_EQ(made.GetAssemblyID(), assembly);
    EXPECT_EQ(made.GetDeviceName(), name);
    EXPECT_EQ(RouteOf(cables[0]), (std::vector<CPoint>{x3, {knot.x, x3.y}, knot, {knot.x, x2.y}, x2}))
        << "vertical first: the last corner keeps the last knot's x";

    // The route and the deletion are one undo step.
    Project().Undo(TREE_INSTALLATION);
    // One Undo has to bring back the old cable and remove the new one. With two separate steps W9
    // would still be missing here.
    ASSERT_NE(Object(kW9), nullptr);
    EXPECT_EQ(RouteOf(kW9), oldRoute);
    EXPECT_EQ(CablesOf(kX3), std::vector<int>{kW9});
}

TEST_F(CablingToolsTest, ClickingACableReroutesItsObjectAndLeavingMidRouteBringsTheCableBack)
{
    ASSERT_TRUE(opened);
    const std::vector<CPoint> oldRoute = RouteOf(kW9);
    // The midpoint below is taken from the first two points, so a shorter route must stop the test
    // before they are read.
    ASSERT_GE(oldRoute.size(), 2u);
    // The middle of the route's first segment, a point on the cable that is neither of that
    // segment's ends: from (0, 0) to (10, 4) it would be (5, 2).
    const CPoint middle((oldRoute[0].x + oldRoute[1].x) / 2, (oldRoute[0].y + oldRoute[1].y) / 2);
    Use(TOOL_CABLE_LINEAR);
    Click(ClientOf(middle));
    auto& cable = dynamic_cast<CVoFuncToolCable&>(Tool());
    ASSERT_TRUE(cable.IsInProgress());
    // The click hits W9, yet the tool reports X3, the object the cable belongs to, as clicked and
    // X2 as its source. From here the route goes on as if X3 had been clicked.
    EXPECT_EQ(cable.GetClickedObjectId(), kX3);
    EXPECT_EQ(cable.GetSourceObjectId(), kX2);
    EXPECT_EQ(Object(kW9), nullptr);

    // Switching tools abandons the unfinished route. The deletion made by the first click must be
    // reverted, and neither an undo nor a redo entry may remain from it.
    Use(TOOL_SELECT);
    ASSERT_NE(Object(kW9), nullptr);
    EXPECT_EQ(RouteOf(kW9), oldRoute);
    EXPECT_FALSE(Project().CanUndo(TREE_INSTALLATION)) << "the route's snapshot is gone with it";
    EXPECT_FALSE(Project().CanRedo(TREE_INSTALLATION));
}

TEST_F(CablingToolsTest, AnUndoDuringARouteIsNotRevertedAgainWhenTheToolGoes)
{
    ASSERT_TRUE(opened);
    // An edit before the route, which the tool's leaving must not touch.
    Project().SetSelectedId(kX5, TREE_INSTALLATION);
    // Leaves one undo entry of its own, the disconnected X5. The route started below adds a second
    // entry on top of it.
    Use(TOOL_UNCONNECT);
    ASSERT_EQ(ParentOf(kX5), ID_NONE);
    Use(TOOL_CABLE_ORTHOGONAL);
    Click(AtObject(kX3));
    ASSERT_TRUE(Tool().IsInProgress());

    // Takes back the route's entry, so the X5 edit is now the next to be undone. If the tool undid
    // once more on leaving, X5 would get its parent back and the redo history would change; the
    // three checks at the end rule that out.
    Project().Undo(TREE_INSTALLATION);
    ASSERT_NE(Object(kW9), nullptr) << "the Undo brought the cable back";
    Use(TOOL_SELECT);

    EXPECT_NE(Object(kW9), nullptr);
    EXPECT_EQ(ParentOf(kX5), ID_NONE) << "the earlier edit stays";
    EXPECT_TRUE(Project().CanRedo(TREE_INSTALLATION)) << "the Undo's redo entry stays";
}

TEST_F(CablingToolsTest, ARouteTheProjectRefusesBringsTheOldCableBack)
{
    ASSERT_TRUE(opened);
    Use(TOOL_CABLE_LINEAR);
    Click(AtObject(kX3));
    ASSERT_TRUE(Tool().IsInProgress());
    // Without a generic cable part the project takes no cable.
    AssemblyMap taken;
    // Takes out one generic cable part in each round until none is found and the search returns a
    // negative number. The erase is needed for the loop to end: a part left in the map would be
    // found again.
    for (int generic; (generic = CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, false)) >= 0;) {
        const auto id = static_cast<std::uint16_t>(generic);
        // The part is moved into the local map before its entry is erased, so the object itself
        // lives on and can be put back.
        taken[id] = std::move(Project().m_mapAssemblies.at(id));
        Project().m_mapAssemblies.erase(id);
    }
    // Shows that the loop removed something. Had there been no generic cable part, the refusal
    // below would not come from the step this test sets up.
    ASSERT_FALSE(taken.empty());
    Click(AtObject(kX2));
    // Put back before the checks, so they run on a project that has its parts again. The refused
    // route must already have ended with the click on X2.
    for (auto& [id, assembly] : taken)
        Project().m_mapAssemblies[id] = std::move(assembly);

    EXPECT_FALSE(Tool().IsInProgress());
    EXPECT_EQ(CablesOf(kX3), std::vector<int>{kW9});
    EXPECT_FALSE(Project().CanUndo(TREE_INSTALLATION));
}

// One cable mode. The name becomes the test's suffix, so it must be unique and made of letters and
// digits. The click count covers control points only: the click on the socket comes before them,
// and no click on the source follows.
struct CurveCase {
    const char* szName;
    int nToolId;
    int nClicksToCommit;
};

// The fixture comes from CablingToolsTest and the parameter from the interface class, so the plain
// tests and the parameterised ones share the same helpers.
class CablingCurveTest : public CablingToolsTest, public ::testing::WithParamInterface<CurveCase> {};

// The curved route commits with its one control point, the spline route with its second; both
// become one spline through the socket and its source.
TEST_P(CablingCurveTest, TheCurveCommitsWithItsLastControlPoint)
{
    ASSERT_TRUE(opened);
    Use(GetParam().nToolId);
    Click(AtObject(kX3));
    // The curved mode uses only the first point, the spline mode both.
    const CPoint controls[] = {AtMm(2000, 5500), AtMm(3000, 4000)};
    for (int i = 0; i < GetParam().nClicksToCommit; ++i) {
        // Checked before each control point, so a mode that commits too early is caught. The
        // spline route must still be open after its first control point.
        ASSERT_TRUE(Tool().IsInProgress()) << "before control point " << i;
        Click(controls[i]);
    }
    EXPECT_FALSE(Tool().IsInProgress());
    const std::vector<int> cables = CablesOf(kX3);
    ASSERT_EQ(cables.size(), 1u);
    const CVoDataCollection& drawing = *Page().FindSymbolInstance(cables[0]);
    ASSERT_EQ(drawing.GetCount(), 1u);
    const auto* spline = dynamic_cast<const CVoDataSpline*>(drawing.GetData().front().get());
    ASSERT_NE(spline, nullptr);
    // Both modes end with four points. The curved route therefore has two points between its ends
    // although only one control point was clicked.
    ASSERT_EQ(spline->GetPoints().size(), 4u);
    EXPECT_EQ(spline->GetPoints().front(), ReferenceOf(kX3));
    EXPECT_EQ(spline->GetPoints().back(), ReferenceOf(kX2));
}

INSTANTIATE_TEST_SUITE_P(Modes, CablingCurveTest,
                         ::testing::Values(CurveCase{"curved", TOOL_CABLE_CURVED, 1},
                                           CurveCase{"spline", TOOL_CABLE_SPLINE, 2}),
                         [](const auto& info) { return std::string(info.param.szName); });

// After X3 and one free point the linear route has two points; unlike an orthogonal leg it gets no
// corner. A repeated click would add a leg of no length, and X1 is not the source that can end the
// route, so both clicks leave the two points and the route as they are.
TEST_F(CablingToolsTest, ASecondClickOnTheSameFreePointOrAnotherDeviceLaysNoKnot)
{
    ASSERT_TRUE(opened);
    Use(TOOL_CABLE_LINEAR);
    Click(AtObject(kX3));
    Click(AtMm(2000, 5000));
    auto& cable = dynamic_cast<CVoFuncToolCable&>(Tool());
    const std::vector<CPoint> laid = cable.GetRoutePoints();
    ASSERT_EQ(laid.size(), 2u);
    Click(AtMm(2000, 5000));
    EXPECT_EQ(cable.GetRoutePoints(), laid);
    Click(AtObject(kX1));
    EXPECT_EQ(cable.GetRoutePoints(), laid) << "X1 is not X3's source";
    EXPECT_TRUE(cable.IsInProgress());
}

// The piece runs from (0, 0) to (3000, 1000) mm. Its length is the longer of the two runs, 3000
// mm, not the diagonal of about 3162 mm, while its angle is that of the diagonal: atan(1000 /
// 3000) = 18.43 degrees.
TEST_F(CablingToolsTest, AChannelTakesTheLongerRunAsItsLengthAndTheVectorsAngle)
{
    ASSERT_TRUE(opened);
    // The line has its ends where the clicks go, so the tool has vertices to catch there and the
    // length can be checked to the hundredth of a millimetre.
    AddLineGraphic(CPoint(0, 0), CPoint(3000 * kMm, 1000 * kMm));
    GiveGenericChannelASymbol(Project());
    // Counted after the line graphic is added, so that the difference below can only come from the
    // channel tool.
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    Use(TOOL_DRAW_CHANNEL);
    Click(AtMm(0, 0));
    ASSERT_TRUE(Tool().IsInProgress());
    Click(AtMm(0, 0));
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects) << "a piece of no length is not made";
    EXPECT_TRUE(Tool().IsInProgress());

    Click(AtMm(3000, 1000));
    EXPECT_FALSE(Tool().IsInProgress());
    ASSERT_EQ(Project().m_mapInstallationObjects.size(), objects + 1);
    // The finished channel is the selected object, which is how the test finds an ID it did not
    // choose itself.
    const CVoComponent& channel = *Object(Project().GetSelectedId(TREE_INSTALLATION));
    EXPECT_EQ(channel.GetDeviceType(), DEVTYPE_CHANNEL_HORIZONTAL);
    EXPECT_EQ(channel.GetProperty("Length"), "3000.00mm");
    EXPECT_EQ(channel.GetProperty("Angle"), "18.43");
}

// A channel runs from a room's corner or a wall line's end of the imported plan as from any other
// vertex the tool catches: neither belongs to an object the piece could start at.
TEST_F(CablingToolsTest, AChannelStartsAtARoomsCornerAndAtAVertexOfTheImportedPlan)
{
    ASSERT_TRUE(opened);
    GiveGenericChannelASymbol(Project());
    auto plan = std::make_unique<CVoDataCollection>();
    auto wall = std::make_unique<CVoDataLine>();
    wall->SetStart(500 * kMm, 9000 * kMm);
    wall->SetEnd(2500 * kMm, 9000 * kMm);
    plan->AddData(std::move(wall));
    plan->SetKind(KIND_BACKGROUND);
    ASSERT_TRUE(Project().AddGraphic(plan.get(), Page()));
    // AddGraphic gets a plain pointer and the project keeps the drawing once it succeeds, so the
    // local owner lets go only after the check. On a refusal the unique_ptr still frees it.
    plan.release();
    std::vector<CPoint> corners;
    // Once a room has given its corners the list is no longer empty, so the rooms after it are
    // skipped.
    for (const auto& object : Page().GetObjects())
        if (object->GetKind() == KIND_ROOM && corners.empty())
            object->GetPolygonPoints(corners);
    ASSERT_GE(corners.size(), 3u) << "the example's first room";

    struct Case {
        const char* what;
        CPoint from;
        CPoint to;
    };
    const Case cases[] = {{"room corners", corners[0], corners[1]},
                          {"plan vertices", {500 * kMm, 9000 * kMm}, {2500 * kMm, 9000 * kMm}}};
    Use(TOOL_DRAW_CHANNEL);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CPoint vertex = ClientOf(c.from);
        // The search for object vertices must find nothing here; otherwise the channel would start
        // at an object and the case would not test a free vertex.
        ASSERT_EQ(Project().SnapToObjectsExceptCables(*dc, kClient, 0, TREE_INSTALLATION, vertex), nullptr)
            << "no symbol's vertex lies there";
        // Counted anew for each case, since the case before has added a channel.
        const std::size_t objects = Project().m_mapInstallationObjects.size();
        Click(ClientOf(c.from));
        ASSERT_TRUE(Tool().IsInProgress());
        Click(ClientOf(c.to));
        EXPECT_FALSE(Tool().IsInProgress());
        ASSERT_EQ(Project().m_mapInstallationObjects.size(), objects + 1);
        const CVoComponent& channel = *Object(Project().GetSelectedId(TREE_INSTALLATION));
        EXPECT_EQ(channel.GetDeviceType(), DEVTYPE_CHANNEL_HORIZONTAL);
        // The longer of the two runs, as the tool takes it. For the plan's wall this is max(|2500
        // - 500|, 0) = 2000 mm.
        const int length = std::max(std::abs(c.to.x - c.from.x), std::abs(c.to.y - c.from.y));
        EXPECT_EQ(channel.GetProperty("Length"), FormatLengthMm(length));
    }
}

// The first click picks the object to move, the second its new source. The parents run from X1
// over X2 and X3 to X4, so putting X2 under X4 would close a loop and is refused. X2 stays picked
// after the refusal, and the next click, on empty space, disconnects it.
TEST_F(CablingToolsTest, ConnectRefusesTheObjectsOwnBranchDisconnectsOnEmptySpaceAndMovesTheObject)
{
    ASSERT_TRUE(opened);
    Use(TOOL_CONNECT);
    // X4 hangs below X3, which hangs below X2.
    EXPECT_EQ(Click(AtObject(kX2)).outcome, ToolOutcome::None) << "the first click changes nothing";
    ASSERT_TRUE(Tool().IsInProgress());
    EXPECT_EQ(Click(AtObject(kX4)).outcome, ToolOutcome::Reverted);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH)});
    EXPECT_TRUE(Tool().IsInProgress()) << "waits for another source";
    EXPECT_EQ(ParentOf(kX2), kX1);
    EXPECT_FALSE(Project().CanUndo(TREE_INSTALLATION)) << "a refused connection leaves no undo step";

    EXPECT_EQ(Click(AtMm(13500, 500)).outcome, ToolOutcome::Committed);
    EXPECT_FALSE(Tool().IsInProgress());
    EXPECT_EQ(ParentOf(kX2), ID_NONE);
    EXPECT_TRUE(CablesOf(kX2).empty());

    Click(AtObject(kX3));
    Click(AtObject(kX5));
    EXPECT_EQ(ParentOf(kX3), kX5);
    EXPECT_TRUE(CablesOf(kX3).empty()) << "the moved object's cables go";
    // X4 is not clicked in the second move. It keeps X3 as its parent and so travels with it to
    // X5.
    EXPECT_EQ(ParentOf(kX4), kX3);
}

TEST_F(CablingToolsTest, UnconnectDisconnectsTheSelectionAndLeavesTheCurrentTool)
{
    ASSERT_TRUE(opened);
    Use(TOOL_CONNECT);
    // Only the address is kept, to show that the disconnecting command neither replaced nor
    // rebuilt the current tool.
    const CVoFuncTool* connect = &Tool();
    Project().SetSelectedId(kX3, TREE_INSTALLATION);
    Use(TOOL_UNCONNECT);
    EXPECT_EQ(ParentOf(kX3), ID_NONE);
    EXPECT_TRUE(CablesOf(kX3).empty());
    EXPECT_EQ(&Tool(), connect);
    EXPECT_EQ(Document().GetToolId(), TOOL_CONNECT);
    Project().Undo(TREE_INSTALLATION);
    EXPECT_EQ(ParentOf(kX3), kX2);
}

TEST_F(CablingToolsTest, MeasureShowsTheDistanceFromTheFirstClickOn)
{
    ASSERT_TRUE(opened);
    Use(TOOL_MEASURE);
    auto& measure = dynamic_cast<CVoFuncToolMeasure&>(Tool());
    const CPoint from = AtMm(2000, 2000);
    Click(from);
    // A copy taken after the first click, when start and end are still the same point. It is
    // compared with the second measurement to show that the start did not move.
    const CVoPropObjectDistance first = measure.GetMeasured();
    EXPECT_EQ(CPoint(first.m_nStartX, first.m_nStartY), CPoint(first.m_nEndX, first.m_nEndY));
    Click(AtMm(5000, 2000));
    const CVoPropObjectDistance second = measure.GetMeasured();
    EXPECT_EQ(CPoint(second.m_nStartX, second.m_nStartY), CPoint(first.m_nStartX, first.m_nStartY));
    // The clicks pass through whole pixels, so the 3000 mm are checked only to within 50 mm.
    EXPECT_NEAR(second.m_nEndX - second.m_nStartX, 3000 * kMm, 50 * kMm);
    EXPECT_FALSE(measure.IsInProgress());
}

TEST_F(CablingToolsTest, TheDistanceLastsWhileTheToolIsCurrentAndNeverReachesAnOpenedProject)
{
    ASSERT_TRUE(opened);
    const int graphic = AddLineGraphic(CPoint(0, 0), CPoint(3000 * kMm, 1000 * kMm));
    Use(TOOL_DISTANCE);
    Click(AtMm(0, 0));
    Click(AtMm(3000, 1000));
    EXPECT_EQ(Object(graphic)->GetProperty("DistanceX"), "3000.00mm");
    EXPECT_EQ(Object(graphic)->GetProperty("DistanceY"), "1000.00mm");
    EXPECT_EQ(Object(graphic)->GetProperty("FixationPoint"), "3000.00mm,1000.00mm");

    // A project whose object of the same ID holds a recorded distance, opened while the tool is
    // current, keeps it: the tool goes before the project does.
    const std::filesystem::path file = m_output / "distance.vop";
    {
        // The archive lives in a block of its own so that it is closed before the file is opened
        // below. The project is stored while the tool is current, so the file holds the recorded
        // distance.
        Archive ar(file, Archive::Mode::Store);
        Project().Serialize(ar);
    }
    ASSERT_TRUE(Document().OnOpenDocument(file));
    EXPECT_EQ(Document().GetToolId(), TOOL_SELECT);
    // The opened project has an object of the same ID. If the old tool were ended after the load,
    // it would clear this object's distance instead of the old one's.
    EXPECT_EQ(Object(graphic)->GetProperty("DistanceX"), "3000.00mm");

    Use(TOOL_DISTANCE);
    Click(AtMm(0, 0));
    Click(AtMm(3000, 1000));
    Use(TOOL_SELECT);
    // Leaving the tool without opening a project does clear what it wrote, the counterpart of the
    // case above.
    EXPECT_EQ(Object(graphic)->GetProperty("DistanceX"), "");
    EXPECT_EQ(Object(graphic)->GetProperty("FixationOriginPoint"), "");
}

// A tool that shows or hides the logical connections changes the drawing only: with the
// connections hidden, an edit made with it and undone, with the tool current or after it, gives
// back the stored project byte for byte, and while the tool is current the stored project keeps
// them hidden.
struct TemporaryDisplayCase {
    // The last field sets the order of two events: true undoes the edit before the tool is left,
    // false leaves the tool first.
    const char* name;
    int nToolId;
    bool bUndoWithToolCurrent;
};

class TemporaryDisplayTest : public CablingToolsTest, public ::testing::WithParamInterface<TemporaryDisplayCase> {
protected:
    // A step between the stacks as the window takes it: one transaction that rebuilds the pages.
    void Step(bool bRedo)
    {
        // The empty first value stands where an edit names the tree to record for undo. A step
        // through the history names none.
        CVoEditTransaction edit(Document(), {std::nullopt, TREE_PROJECT});
        if (bRedo)
            Project().Redo(TREE_INSTALLATION);
        else
            Project().Undo(TREE_INSTALLATION);
    }
    std::vector<std::uint8_t> Store()
    {
        std::vector<std::uint8_t> bytes;
        Archive ar(bytes, Archive::Mode::Store);
        Project().Serialize(ar);
        // Closed by hand because the archive's own destructor would run only after the return
        // value has been set up.
        ar.Close();
        return bytes;
    }
};

TEST_P(TemporaryDisplayTest, AnEditAndItsUndoGiveBackTheStoredProjectWithTheConnectionsHidden)
{
    ASSERT_TRUE(opened);
    ASSERT_NE(Project().GetActiveViewpoint(), nullptr);
    Project().GetActiveViewpoint()->m_bGuides = false;
    ASSERT_FALSE(AreConnectionsShown(Project()));
    // The reference for both comparisons below, taken after the viewpoint's switch is turned off
    // so that hidden connections are part of it.
    const std::vector<std::uint8_t> stored = Store();

    Use(GetParam().nToolId);
    EXPECT_TRUE(AreConnectionsShown(Project())) << "the tool shows the connections";
    EXPECT_FALSE(Project().GetShowConnections()) << "and leaves the viewpoint's switch alone";
    // The tool's display must not reach the stored bytes, although AreConnectionsShown is already
    // true at this point.
    EXPECT_EQ(Store(), stored) << "a save while the tool is current keeps them hidden";
    const std::size_t undo = Project().m_arrUndo.size();
    if (GetParam().nToolId == TOOL_CONNECT) {
        Click(AtObject(kX5));
        Click(AtObject(kX3));
        ASSERT_EQ(ParentOf(kX5), kX3);
    } else {
        Click(AtObject(kX3));
        Click(AtObject(kX2));
        ASSERT_EQ(CablesOf(kX3).size(), 1u);
        ASSERT_EQ(RouteOf(CablesOf(kX3)[0]), (std::vector<CPoint>{ReferenceOf(kX3), ReferenceOf(kX2)}))
            << "a new route";
    }
    // Exactly one new entry: the single Undo below must take back the whole edit, including the
    // cable that the route replaced.
    ASSERT_EQ(Project().m_arrUndo.size(), undo + 1);
    EXPECT_TRUE(AreConnectionsShown(Project()));

    if (GetParam().bUndoWithToolCurrent) {
        Step(false);
        EXPECT_TRUE(AreConnectionsShown(Project())) << "the tool still shows them";
        Use(TOOL_SELECT);
    } else {
        Use(TOOL_SELECT);
        EXPECT_FALSE(AreConnectionsShown(Project()));
        Step(false);
    }
    EXPECT_FALSE(AreConnectionsShown(Project()));
    EXPECT_EQ(Store(), stored);
    // The step redone is the edit alone.
    Step(true);
    // A redo that also restored the display of the moment of the edit would show the connections
    // here, since the tool had them shown when the edit was made.
    EXPECT_FALSE(AreConnectionsShown(Project()));
    EXPECT_FALSE(Project().GetActiveViewpoint()->m_bGuides);
}

INSTANTIATE_TEST_SUITE_P(Tools, TemporaryDisplayTest,
                         ::testing::Values(TemporaryDisplayCase{"ConnectThenSelectThenUndo", TOOL_CONNECT, false},
                                           TemporaryDisplayCase{"ConnectUndoThenSelect", TOOL_CONNECT, true},
                                           TemporaryDisplayCase{"CableThenSelectThenUndo", TOOL_CABLE_LINEAR, false},
                                           TemporaryDisplayCase{"CableUndoThenSelect", TOOL_CABLE_LINEAR, true}),
                         [](const ::testing::TestParamInfo<TemporaryDisplayCase>& info) { return info.param.name; });

}  // namespace
