/*
 * Drives a project the way the mouse does: clicks that select, drops that move, copy or connect,
 * and snapping to what is drawn. One page with a small tree of panel, junction box, outlets and
 * cables serves all tests. Points are given in millimetres and turned into client points through
 * the page's mapping, then handed to the project. Many tests are tables of cases run one after the
 * other on the same project, so a case may build on what an earlier one left behind. Refused edits
 * are checked by comparing a text of the whole state before and after, together with the messages
 * shown.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/DroppedIds.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/RecordingDC.h"
#include "resources/StringTable.h"
#include "support/InstallationFixture.h"
#include "support/RecordingPrompt.h"

namespace {

const CRect kClient(0, 0, 1200, 800);

// A page of 6 by 4 metres: the panel P feeds the junction box J, J feeds the outlets A and B,
// each of J and A with its cable; two outlets U and L lie stacked on the same spot, U put there
// first, so that a click picks it before L.
class ProjectPickingTest : public PanelJunctionFixture {
protected:
    ProjectPickingTest()
    {
        UseOnePage(6000, 4000);
        // Grid and snap distance are both 100 mm, which is why a drop near a round position is
        // expected to end exactly on it.
        Page().SetGridStep(100 * kMm, 100 * kMm);
        Page().SetSnapSize(100 * kMm);
        SymbolMap["outlet"] = Box(200 * kMm, 200 * kMm);
        AddPanelJunctionAndOutlet();
        outletB = AddAt(kOutlet, 2000, 3200);
        // Neither of the two is fed by anything, so they stay at the top of the tree as siblings
        // after the panel. The test that moves nodes among siblings relies on this order.
        upper = AddAt(kOutlet, 5000, 3000);
        lower = AddAt(kOutlet, 5000, 3000);
        Feed(panel, junction);
        Feed(junction, outletA);
        Feed(junction, outletB);
        // Each route starts at the symbol of the fed object and ends at its source: here from J at
        // (3000, 2000) to P at (1000, 600).
        cableJ = Connect(panel, junction, {{3000, 2000}, {1000, 2000}, {1000, 600}});
        cableA = Connect(junction, outletA, {{3500, 3200}, {3500, 2000}, {3000, 2000}});
        // Clears whatever selection the building steps left, so that the first click of a test
        // starts without one.
        project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
        project.ZoomToPage(dc, kClient, 0, TREE_INSTALLATION);
    }

    // The client point over the page point (mm).
    CPoint ClientAt(int xMm, int yMm, int nPage = 0)
    {
        // The mapping is set up again on each call, because the page asked for may differ from the
        // one the device was last prepared for.
        Page(nPage).PrepareDC(dc, kClient);
        return dc.LPtoDP(CPoint(xMm * kMm, yMm * kMm));
    }

    // Returns the selection after the click. It also checks that the object handed back is the one
    // now selected, or that nothing is selected when nothing was hit.
    int ClickAt(int xMm, int yMm)
    {
        const CVoComponent* hit = project.SelectObjectAt(dc, kClient, 0, TREE_INSTALLATION, ClientAt(xMm, yMm));
        EXPECT_EQ(hit != nullptr ? project.GetObjectId(hit, TREE_INSTALLATION) : ID_NONE,
                  project.GetSelectedId(TREE_INSTALLATION));
        return project.GetSelectedId(TREE_INSTALLATION);
    }

    // The installation tree with each node's output link, the objects and the symbols of the
    // pages: what a refused edit must leave as it was.
    std::string State() const
    {
        // Writes both trees in order, two spaces per level, so a node that changes its parent, its
        // place among siblings or its output link changes the text. The counts at the end catch
        // objects and symbols added or lost.
        std::string text;
        std::function<void(const CVoNode&, int)> walk = [&](const CVoNode& node, int depth) {
            const CVoComponent* object = node.GetComponent(project.m_mapInstallationObjects);
            text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + std::to_string(node.GetID()) +
                    (object != nullptr ? " link " + std::to_string(object->GetOutputLinkID()) : "") + "\n";
            for (const auto& child : node.GetChildren())
                walk(*child, depth + 1);
        };
        walk(project.m_nodeInstallationTree, 0);
        walk(project.m_nodeCategoryTree, 0);
        text += "objects " + std::to_string(project.m_mapInstallationObjects.size());
        for (const auto& page : project.m_arrInstallationPages)
            text += " symbols " + std::to_string(page->GetObjectCount());
        return text;
    }

    int ParentOf(int nID) const
    {
        const CVoNode* node = NodeOf(nID);
        // Children of the root give ID_NONE, the root's own id. A missing node therefore needs a
        // different value, -100, or it would pass for one that hangs at the top.
        return node != nullptr && node->GetParent() != nullptr ? node->GetParent()->GetID() : -100;
    }

    bool Exists(int nID) const { return project.GetObject(nID, TREE_INSTALLATION) != nullptr; }

    // The same numbers mean different things by format: Objects names existing objects to move,
    // Kinds names assemblies from which new ones are made.
    static DroppedIds Objects(std::vector<int> ids) { return {DroppedIds::Format::ComponentIds, std::move(ids)}; }
    static DroppedIds Kinds(std::vector<int> ids) { return {DroppedIds::Format::AssemblyIds, std::move(ids)}; }

    CRecordingDC dc{CSize(1200, 800)};
    int outletB = -1;
    int upper = -1;
    int lower = -1;
};

TEST_F(ProjectPickingTest, ClicksOnAStackCycleThroughItFromTheTop)
{
    struct Click {
        int xMm;
        int yMm;
        int expected;
    };
    // A further click on the stack goes on from the selected outlet and returns to the top after
    // the last. The fourth click is 50 mm off but still on both boxes, so it moves on to the lower
    // one. Selecting another outlet, or clicking on nothing, starts the stack again from the top.
    const Click clicks[] = {
        {5000, 3000, upper},   {5000, 3000, lower}, {5000, 3000, upper},   {5050, 2950, lower},
        {3500, 3200, outletA}, {5000, 3000, upper}, {4200, 1200, ID_NONE}, {5000, 3000, upper},
    };
    for (const Click& click : clicks)
        EXPECT_EQ(ClickAt(click.xMm, click.yMm), click.expected) << click.xMm << "," << click.yMm;
}

TEST_F(ProjectPickingTest, WithoutInstallationPagesAClickFindsNothingAndKeepsTheSelection)
{
    project.SetSelectedId(outletA, TREE_INSTALLATION);
    // Worked out before the pages are cleared, since the conversion needs the page.
    const CPoint point = ClientAt(5000, 3000);
    project.m_arrInstallationPages.clear();
    EXPECT_EQ(project.SelectObjectAt(dc, kClient, 0, TREE_INSTALLATION, point), nullptr);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), outletA);
}

TEST_F(ProjectPickingTest, AClickOnACableMakesTheRunHitItsActiveSegment)
{
    // The orientation is stored as the localized word, so it has to come from the string table and
    // not from a literal.
    const std::string H = LoadResString(IDS_ORIENTATION_HORIZONTAL);
    const std::string V = LoadResString(IDS_ORIENTATION_VERTICAL);
    struct Case {
        const char* name;
        std::vector<std::string> orientations;
        int yMm;  // on the first run (2000) or on the second one
        int expected;
    };
    // The route's first run lies at y 2000 mm, its second one along x 1000 mm.
    const Case cases[] = {
        {"FirstRunAfterARise", {V, H, H, V}, 2000, 2},       {"SecondRunAfterARise", {V, H, H, V}, 1300, 3},
        {"SecondRunWithoutRises", {H, H}, 1300, 2},          {"NoHorizontalSegmentTakesTheLine", {V, V, V}, 1300, 2},
        {"LineBeyondTheSegmentsIsTheLastOne", {V}, 1300, 1}, {"NoSegmentsAtAllIsTheFirst", {}, 1300, 1},
    };
    // The run that is hit counts horizontal segments only. With V, H, H, V the first run is
    // segment 2 and the second is segment 3. With no horizontal segment the number of the run is
    // taken itself, limited to the segments there are: run 2 of a single V gives 1, and an empty
    // cable gives 1 as well.
    for (const Case& c : cases) {
        CVoComponent& cable = ObjectAt(static_cast<std::uint16_t>(cableJ));
        cable.SetNumberOfSegments(static_cast<int>(c.orientations.size()));
        for (std::size_t n = 0; n < c.orientations.size(); ++n)
            cable.SetProperty("Orientation" + std::to_string(n + 1), c.orientations[n]);
        project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
        // Picks a point on the wanted run: (2000, 2000) lies between the ends of the first, (1000,
        // 1300) between those of the second.
        const int xMm = c.yMm == 2000 ? 2000 : 1000;
        EXPECT_EQ(ClickAt(xMm, c.yMm), cableJ) << c.name;
        EXPECT_EQ(cable.GetProperty("ActiveSegment"), std::to_string(c.expected)) << c.name;
    }
}

TEST_F(ProjectPickingTest, ADropIntoTheDroppedNodesOwnBranchIsRefusedAndChangesNothing)
{
    struct Case {
        const char* name;
        std::function<bool()> drop;
    };
    // ConnectObjects takes the source first and the object to be fed second. In the second case
    // the upper outlet could move by itself, but the junction box cannot go below its own outlet,
    // so the whole drop is refused and neither moves.
    const Case cases[] = {
        {"PanelOntoItsGrandchild",
         [&] { return project.OnDropComponent(false, Objects({panel}), NodeOf(outletA), TREE_INSTALLATION); }},
        {"OneOfSeveralOntoItsChild",
         [&] {
             return project.OnDropComponent(false, Objects({upper, junction}), NodeOf(outletB), TREE_INSTALLATION);
         }},
        {"SourceBelowTheObject", [&] { return project.ConnectObjects(outletA, panel); }},
        {"ObjectAsItsOwnSource", [&] { return project.ConnectObjects(junction, junction); }},
        {"PanelOntoItsOwnOutput", [&] { return project.DropOnPanelOutput(Objects({panel}), 0, 3); }},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, so that a change is blamed on the drop that made it.
        const std::string before = State();
        RecordingPrompt prompts;
        EXPECT_FALSE(c.drop()) << c.name;
        EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH)}) << c.name;
        EXPECT_EQ(State(), before) << c.name;
    }
    // Walks of the tree still end: every node is found below the root.
    std::vector<CVoNode*> nodes;
    project.m_nodeInstallationTree.CollectChildren(nodes, true);
    // The eight are the panel, the junction box, outlets A and B, the two stacked outlets and the
    // two cables. The root is not counted.
    EXPECT_EQ(nodes.size(), 8u);
}

TEST_F(ProjectPickingTest, AMoveToAnotherParentDeletesTheCablesAndWithinItsParentKeepsThem)
{
    struct Case {
        const char* name;
        int from;  // the parent the outlet hangs below before the move
        std::function<bool()> move;
        bool keepsCable;
    };
    const Case cases[] = {
        {"DropOnAnotherParent", junction,
         [&] { return project.OnDropComponent(false, Objects({outletA}), NodeOf(panel), TREE_INSTALLATION); }, false},
        {"DropOnItsOwnParent", junction,
         [&] { return project.OnDropComponent(false, Objects({outletA}), NodeOf(junction), TREE_INSTALLATION); }, true},
        {"OutputOfAnotherPanelObject", junction, [&] { return project.DropOnPanelOutput(Objects({outletA}), 0, 4); },
         false},
        {"AnotherOutputOfItsPanelObject", panel, [&] { return project.DropOnPanelOutput(Objects({outletA}), 0, 4); },
         true},
        {"ConnectedAnew", junction, [&] { return project.ConnectObjects(outletB, outletA); }, false},
    };
    for (const Case& c : cases) {
        // Brings the outlet back below the parent the case starts from. This move can itself
        // delete the cable, for instance from the panel back to the junction box, so the cable is
        // looked for only afterwards and drawn again if it is gone.
        ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(c.from), {outletA}, TREE_INSTALLATION));
        if (!Exists(cableA))
            cableA = Connect(c.from, outletA, {{3500, 3200}, {3500, 2000}, {3000, 2000}});
        const int cable = cableA;
        RecordingPrompt prompts;
        EXPECT_TRUE(c.move()) << c.name;
        EXPECT_TRUE(prompts.Empty()) << c.name;
        // A deleted cable has to vanish from all three places: the object map, the page and the
        // tree.
        EXPECT_EQ(Exists(cable), c.keepsCable) << c.name;
        EXPECT_EQ(SymbolOf(cable) != nullptr, c.keepsCable) << c.name;
        EXPECT_EQ(NodeOf(cable) != nullptr, c.keepsCable) << c.name;
        EXPECT_TRUE(Exists(outletA)) << c.name;
    }
}

TEST_F(ProjectPickingTest, AConsumerDroppedWithItsCableOnAPanelOutputLeavesTheCableBehind)
{
    // The drops below address the panel by number 0, which leads to this object only if it carries
    // that panel id.
    ASSERT_EQ(ObjectAt(static_cast<std::uint16_t>(panel)).GetPanelID(), 0);
    // The cable is dropped along with its outlet, but the outlet leaves the junction box for the
    // panel, and so the cable is deleted instead of moved.
    EXPECT_TRUE(project.DropOnPanelOutput(Objects({outletA, cableA}), 0, 5));
    EXPECT_EQ(ParentOf(outletA), panel);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outletA)).GetOutputLinkID(), 5);
    EXPECT_FALSE(Exists(cableA));

    EXPECT_TRUE(project.DropOnPanelOutput(Kinds({kOutlet}), 0, 6));
    // A dropped assembly becomes a new object, added as the last child of the panel and linked to
    // the output it was dropped on.
    const CVoNode& added = *NodeOf(panel)->GetChildren().back();
    EXPECT_EQ(added.GetDeviceType(project.m_mapInstallationObjects), DEVTYPE_CONSUMER);
    EXPECT_EQ(added.GetComponent(project.m_mapInstallationObjects)->GetOutputLinkID(), 6);

    // A panel number with no match, an unknown object id and an empty drop all return false.
    EXPECT_FALSE(project.DropOnPanelOutput(Objects({outletB}), 3, 5));
    EXPECT_FALSE(project.DropOnPanelOutput(Objects({999}), 0, 5));
    EXPECT_FALSE(project.DropOnPanelOutput({}, 0, 5));
}

TEST_F(ProjectPickingTest, DropsIntoTheTreesFollowTheirFormatAndTree)
{
    // Category 42 lies below 41, while 40 stands apart, so there is one branch to drop into and
    // one node to move.
    AddCategoryObject(40, "Luci");
    AddCategoryObject(41, "Prese");
    AddCategoryObject(42, "Cucina", 41);
    struct Case {
        const char* name;
        bool bCopy;
        DroppedIds data;
        // The target is a function because nodes are moved and added while the table runs; it is
        // looked up only when its case comes up.
        std::function<CVoNode*()> target;
        TreeType tree;
        bool result;
        int message;  // 0 for none
        std::function<bool()> after;
    };
    const auto categoryNode = [&](int nID) { return project.m_nodeCategoryTree.FindNode(nID); };
    // Counted once before all cases. The assembly case adds one object, which is why the case
    // after it expects one more than this.
    const std::size_t objects = project.m_mapInstallationObjects.size();
    // The order of the cases matters. CategoryMoves puts 40 below 42, which lies below 41, and
    // only this makes the later drop of 41 onto 40 a drop into its own branch. An empty array of
    // assemblies counts as done and returns true, while a drop onto itself or without a target
    // fails with no message.
    const Case cases[] = {
        {"CopyInTheInstallationTree", true, Objects({outletA}), [&] { return NodeOf(panel); }, TREE_INSTALLATION, false,
         IDS_ERR_COPY_IN_INSTALLATION_TREE, [&] { return ParentOf(outletA) == junction; }},
        {"OntoItself", false, Objects({outletA}), [&] { return NodeOf(outletA); }, TREE_INSTALLATION, false, 0,
         [&] { return ParentOf(outletA) == junction; }},
        {"NoTarget", false, Objects({outletA}), [] { return nullptr; }, TREE_INSTALLATION, false, 0,
         [&] { return ParentOf(outletA) == junction; }},
        {"EmptyAssemblyArray", false, Kinds({}), [&] { return NodeOf(panel); }, TREE_INSTALLATION, true, 0,
         [&] { return project.m_mapInstallationObjects.size() == objects; }},
        {"AssemblyMakesAnObjectThere", false, Kinds({kOutlet}), [&] { return NodeOf(outletB); }, TREE_INSTALLATION,
         true, 0, [&] { return NodeOf(outletB)->GetChildCount() == 1; }},
        {"NeitherFormat",
         false,
         {},
         [&] { return NodeOf(panel); },
         TREE_INSTALLATION,
         false,
         0,
         [&] { return project.m_mapInstallationObjects.size() == objects + 1; }},
        {"PanelTreeIsThePanelsOwn", false, Objects({0}), [&] { return NodeOf(panel); }, TREE_CIRCUIT, false, 0,
         [] { return true; }},
        {"CategoryMoves", false, Objects({40}), [&] { return categoryNode(42); }, TREE_CATEGORY, true, 0,
         [&] { return categoryNode(40)->GetParent() == categoryNode(42) && project.m_nSelectedInstallationId == 42; }},
        {"CategoryIntoItsOwnBranch", false, Objects({41}), [&] { return categoryNode(40); }, TREE_CATEGORY, false,
         IDS_ERR_DROP_INTO_OWN_BRANCH, [&] { return categoryNode(40)->GetParent() == categoryNode(42); }},
        {"CategoryCopy", true, Objects({40}), [&] { return categoryNode(41); }, TREE_CATEGORY, false,
         IDS_ERR_COPY_IN_CATEGORY_TREE, [&] { return categoryNode(40)->GetParent() == categoryNode(42); }},
        {"CategoryNotFound", false, Objects({outletA}), [&] { return categoryNode(41); }, TREE_CATEGORY, false, 0,
         [&] { return ParentOf(outletA) == junction; }},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompts;
        EXPECT_EQ(project.OnDropComponent(c.bCopy, c.data, c.target(), c.tree), c.result) << c.name;
        const std::vector<std::string> expected =
            c.message != 0 ? std::vector<std::string>{LoadResString(c.message)} : std::vector<std::string>{};
        EXPECT_EQ(prompts.Texts(), expected) << c.name;
        EXPECT_TRUE(c.after()) << c.name;
    }
}

TEST_F(ProjectPickingTest, NodesAreCollectedFromTheStartInTreeOrder)
{
    std::vector<CVoNode*> nodes;
    // The ids are given out of order on purpose. The start node itself is included, the cable
    // comes before outlet B as it does in the tree, and the panel above the start and the unknown
    // 999 are left out without an error.
    project.CollectNodesByIds(NodeOf(junction), {outletB, cableA, junction, panel, 999}, nodes);
    EXPECT_EQ(nodes, (std::vector<CVoNode*>{NodeOf(junction), NodeOf(cableA), NodeOf(outletB)}));
}

TEST_F(ProjectPickingTest, DisconnectingASourceSendsItWithoutCablesToTheRoot)
{
    // Gives the outlet an output link first, so that the reset to -1 below can be seen.
    ObjectAt(static_cast<std::uint16_t>(outletA)).SetOutputLinkID(2);
    EXPECT_TRUE(project.DisconnectObject(outletA));
    EXPECT_EQ(ParentOf(outletA), ID_NONE);
    EXPECT_FALSE(Exists(cableA));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outletA)).GetOutputLinkID(), -1);
    // A cable is no source: it stays where it hangs.
    EXPECT_TRUE(project.DisconnectObject(cableJ));
    EXPECT_EQ(ParentOf(cableJ), junction);
    EXPECT_FALSE(project.DisconnectObject(999));
    EXPECT_EQ(project.GetSourceObjectId(outletB), junction);
}

TEST_F(ProjectPickingTest, PlacingAnObjectMovesItsSymbolToTheGridPointAndTurnsIt)
{
    project.SetSelectedId(outletB, TREE_INSTALLATION);
    // The point (4010, 990) lies 10 mm off in both directions and is drawn to the grid point
    // (4000, 1000). Symbol, stored position and stored angle all have to follow, while the parent
    // stays the same.
    EXPECT_TRUE(project.OnDropSelectedByPoint(dc, kClient, 0, TREE_INSTALLATION, ClientAt(4010, 990), false, 90.0f));
    EXPECT_EQ(SymbolOf(outletB)->GetReferencePoint(), CPoint(4000 * kMm, 1000 * kMm));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outletB)).GetProperty("Position"), "4000.00mm,1000.00mm");
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outletB)).GetProperty("Angle"), "90.00");
    EXPECT_EQ(ParentOf(outletB), junction);

    const std::size_t objects = project.m_mapInstallationObjects.size();
    // As a copy, the drop creates a new object and selects it, and the source keeps its place. The
    // angle is set and not added: the source stands at 90 degrees, yet the copy dropped with 0 is
    // stored as 0.00.
    EXPECT_TRUE(project.OnDropSelectedByPoint(dc, kClient, 0, TREE_INSTALLATION, ClientAt(4500, 1000), true, 0.0f));
    const int copy = project.GetSelectedId(TREE_INSTALLATION);
    EXPECT_NE(copy, outletB);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), objects + 1);
    EXPECT_EQ(SymbolOf(copy)->GetReferencePoint(), CPoint(4500 * kMm, 1000 * kMm));
    EXPECT_EQ(SymbolOf(outletB)->GetReferencePoint(), CPoint(4000 * kMm, 1000 * kMm));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(copy)).GetProperty("Angle"), "0.00");
}

TEST_F(ProjectPickingTest, ASymbolTakenFromAnotherPageLeavesItAndWhatItFedUnconnected)
{
    project.AddInstallationPage();
    project.SetSelectedId(junction, TREE_INSTALLATION);
    EXPECT_TRUE(project.OnDropSelectedByPoint(dc, kClient, 1, TREE_INSTALLATION, ClientAt(2000, 2000, 1), false, 0));
    // SymbolOf finds nothing although the second page now holds the symbol, so that page has to be
    // asked directly.
    EXPECT_EQ(SymbolOf(junction), nullptr);
    ASSERT_NE(Page(1).FindSymbolInstance(junction), nullptr);
    // A connection does not reach across pages, so the junction box leaves the panel and both
    // outlets leave the junction box. All three end at the root, and the cables of the broken
    // connections are deleted.
    for (const int id : {junction, outletA, outletB})
        EXPECT_EQ(ParentOf(id), ID_NONE) << id;
    EXPECT_FALSE(Exists(cableJ));
    EXPECT_FALSE(Exists(cableA));
    EXPECT_EQ(NodeOf(junction)->GetChildCount(), 0u);
}

TEST_F(ProjectPickingTest, PlacingAnObjectWithoutASymbolIsRefusedAndChangesNothing)
{
    // A category object has no symbol on a page, so there is nothing to place.
    AddCategoryObject(40, "Luci");
    const std::string before = State();
    // Copying has to be refused before the new object is made; otherwise the state would show one
    // object more.
    for (const bool bCopy : {false, true}) {
        project.SetSelectedId(40, TREE_INSTALLATION);
        EXPECT_FALSE(project.OnDropSelectedByPoint(dc, kClient, 0, TREE_INSTALLATION, ClientAt(100, 100), bCopy, 0));
        EXPECT_EQ(State(), before);
    }
    // With nothing selected the drop is refused in the same way.
    project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
    EXPECT_FALSE(project.OnDropSelectedByPoint(dc, kClient, 0, TREE_INSTALLATION, ClientAt(100, 100), false, 0));
    RecordingPrompt prompts;
    // Only the cabinet page explains its refusal with a message.
    EXPECT_FALSE(project.OnDropSelectedByPoint(dc, kClient, 0, TREE_CABINET, ClientAt(100, 100), false, 0));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_ERR_PLACE_ON_PANEL_PAGE)});
    EXPECT_EQ(State(), before);
}

TEST_F(ProjectPickingTest, TheSelectedNodeMovesAmongItsSiblings)
{
    project.SetSelectedId(upper, TREE_INSTALLATION);
    const auto order = [&] {
        std::vector<int> ids;
        for (const auto& child : project.m_nodeInstallationTree.GetChildren())
            ids.push_back(child->GetID());
        return ids;
    };
    EXPECT_TRUE(project.MoveSelectedDown(TREE_INSTALLATION));
    // The order at the start is panel, upper, lower. One step down passes the lower outlet, and a
    // further one fails at the end of the row. Two steps up then bring the node to the front,
    // where a third fails.
    EXPECT_EQ(order(), (std::vector<int>{panel, lower, upper}));
    EXPECT_FALSE(project.MoveSelectedDown(TREE_INSTALLATION));
    EXPECT_TRUE(project.MoveSelectedUp(TREE_INSTALLATION));
    EXPECT_TRUE(project.MoveSelectedUp(TREE_INSTALLATION));
    EXPECT_FALSE(project.MoveSelectedUp(TREE_INSTALLATION));
    EXPECT_EQ(order(), (std::vector<int>{upper, panel, lower}));
    EXPECT_FALSE(project.MoveSelectedUp(TREE_PROJECT));
}

TEST_F(ProjectPickingTest, ClearingTheSelectionsClearsThePanelsToo)
{
    project.SetSelectedId(outletA, TREE_INSTALLATION);
    CVoPanel& panelData = *project.GetPanel(0);
    // A panel keeps a selection of its own, apart from the installation's, so clearing has to
    // reach into the panel data as well.
    panelData.SetSelectedId(3);
    project.ClearAllSelections();
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_NONE);
    EXPECT_EQ(panelData.GetSelectedId(), ID_NONE);
}

TEST_F(ProjectPickingTest, SnappingCatchesSymbolVerticesButNotCables)
{
    // The stacked outlets' boxes have a corner at (4900, 2900) mm; the cable J ends at (1000, 600).
    CPoint point = ClientAt(4905, 2905);
    // The point goes in as a client point and comes back as the page point that was caught. Both
    // stacked outlets share that corner, so either may be returned.
    const CVoComponent* caught = project.SnapToObjectsExceptCables(dc, kClient, 0, TREE_INSTALLATION, point);
    EXPECT_EQ(point, CPoint(4900 * kMm, 2900 * kMm));
    EXPECT_TRUE(caught == &ObjectAt(static_cast<std::uint16_t>(upper)) ||
                caught == &ObjectAt(static_cast<std::uint16_t>(lower)));

    bool snapped = false;
    const CPoint open = ClientAt(4250, 1250);
    // With nothing near, the point is only converted to page units and the flag stays false; the
    // grid does not count as something to catch.
    EXPECT_EQ(project.SnapToObjects(dc, kClient, 0, TREE_INSTALLATION, open, snapped),
              Page().DeviceToPage(dc, kClient, open));
    EXPECT_FALSE(snapped);
    // This call does catch cables: (3500, 2000) is the bend in the route of cable A.
    EXPECT_EQ(project.SnapToObjects(dc, kClient, 0, TREE_INSTALLATION, ClientAt(3495, 2005), snapped),
              CPoint(3500 * kMm, 2000 * kMm));
    EXPECT_TRUE(snapped);
    // Reset by hand, so that a true left from the call before cannot hide a wrong result.
    snapped = false;
    const CPoint far = ClientAt(100, 100);
    // Without a page there is no mapping, so the client point comes back as it is, not converted.
    EXPECT_EQ(project.SnapToObjects(dc, kClient, 7, TREE_INSTALLATION, far, snapped), far);
    EXPECT_FALSE(snapped);

    std::vector<std::unique_ptr<CVoDataCollection>> clones;
    project.CloneObjectGraphics(clones, 0, TREE_INSTALLATION, outletA);
    // There is no second page here, so nothing is appended and the list keeps the one clone from
    // page 0.
    project.CloneObjectGraphics(clones, 1, TREE_INSTALLATION, outletA);
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(clones.front()->GetReferencePoint(), SymbolOf(outletA)->GetReferencePoint());
}

TEST_F(ProjectPickingTest, AWallPlacedAtAnotherGetsJointsOnlyWhereOneOfThemIsOblique)
{
    // The placed wall runs along x from its corner; the other runs along y from the point the
    // placed one is dropped at, so that their outlines meet in an L there.
    const auto wallAt = [&](std::uint16_t nID, std::vector<CPoint> cornersMm, const char* pszAngle) {
        AddObject(nID, kWall, ID_NONE, {{"Angle", pszAngle}});
        for (CPoint& corner : cornersMm)
            corner = CPoint(corner.x * kMm, corner.y * kMm);
        CVoDataCollection& symbol = PlaceSymbol(Page(), nID, cornersMm.front());
        symbol.SetKind(KIND_BUILDING);
        auto outline = std::make_unique<CVoDataPolygon>();
        outline->SetVertices(std::move(cornersMm));
        symbol.AddData(std::move(outline));
    };
    const auto joints = [&](int nID) {
        std::vector<CVoData*> found;
        SymbolOf(nID)->CollectDataByID(DATAID_WALL_JOINT, found);
        return found.size();
    };
    // Only the stored angle differs between the cases, as the outline of the other wall is the
    // same each time. Walls that are parallel or at a right angle get no joint; 45 degrees does.
    const struct {
        const char* otherAngle;
        bool joined;
    } cases[] = {{"0.00", false}, {"90.00", false}, {"45.00", true}};
    std::uint16_t id = 50;
    for (const auto& c : cases) {
        // Each case takes two fresh ids, from 50 up to 55, because the objects of earlier cases
        // stay in the project and only their symbols are removed.
        const std::uint16_t placed = id++;
        const std::uint16_t other = id++;
        wallAt(placed, {{300, 300}, {1300, 300}, {1300, 400}, {300, 400}}, "0.00");
        wallAt(other, {{2000, 2000}, {2000, 3000}, {1900, 3000}, {1900, 2000}}, c.otherAngle);
        project.SetSelectedId(placed, TREE_INSTALLATION);
        // Drops the placed wall from (300, 300) onto the first corner of the other one, so that
        // they touch there.
        EXPECT_TRUE(project.OnDropSelectedByPoint(dc, kClient, 0, TREE_INSTALLATION, ClientAt(2000, 2000), false, 0));
        EXPECT_EQ(SymbolOf(placed)->GetReferencePoint(), CPoint(2000 * kMm, 2000 * kMm)) << c.otherAngle;
        EXPECT_EQ(joints(placed) > 0, c.joined) << c.otherAngle;
        // The joint belongs to the wall that was placed; the one already standing is not changed.
        EXPECT_EQ(joints(other), 0u) << c.otherAngle;
        // Out of the way of the next case's walls.
        Page().RemoveObject(SymbolOf(placed));
        Page().RemoveObject(SymbolOf(other));
    }
}

}  // namespace
