/*
 * Checks how a project lays a cable between two installation objects and what becomes of cables
 * when objects are moved, deleted, undone or opened again. Tests place objects with AddAt, lay a
 * cable with Connect along route points given from the object to its source, and keep the returned
 * IDs. One ID leads to the component, the tree node and the symbol on the page, and an edit has to
 * keep the three in step. Pointers are looked up again by ID after each edit, as edits, undo and
 * open may replace what they pointed to.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/Archive.h"
#include "support/InstallationFixture.h"
#include "support/NodeWalk.h"
#include "support/ObjectRecord.h"

namespace {

// Adds two readings of the project to the shared fixture, both by ID, so tests can ask again after
// an edit without holding pointers.
class InstallationCablesTest : public InstallationFixture {
protected:
    // Gives the children in tree order, which tests compare as a list. The node must exist: its
    // pointer is used without a check.
    std::vector<int> ChildIds(int nID) const
    {
        std::vector<int> ids;
        for (const auto& child : NodeOf(nID)->GetChildren())
            ids.push_back(child->GetID());
        return ids;
    }

    // True as soon as one trace of the ID is left as object, node or symbol. Expecting false is
    // therefore the strong check, as it demands that all three are gone.
    bool Exists(int nID) const
    {
        return project.GetObject(nID, TREE_INSTALLATION) != nullptr || NodeOf(nID) != nullptr ||
               SymbolOf(nID) != nullptr;
    }
};

TEST_F(InstallationCablesTest, CableBecomesTheObjectsCableWithTheLengthOfItsRoute)
{
    // The background is put on the page before anything else, so the place of the cable relative
    // to it can be checked further down.
    auto background = Box(100 * kMm, 100 * kMm);
    background->SetKind(KIND_BACKGROUND);
    const CVoDataCollection* below = Page().AddObject(std::move(background));
    const int source = AddAt(kJunction, 0, 0);
    const int outlet = AddAt(kOutlet, 3000, 4000);
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(source), {outlet}, TREE_INSTALLATION));

    // The runs are 3000, 3000 and 1000 mm, from (3000, 4000) down to y 1000, across to x 0 and
    // down to y 0. Together they give the 7000 expected below.
    const int cable = Connect(source, outlet, {{3000, 4000}, {3000, 1000}, {0, 1000}, {0, 0}});
    ASSERT_NE(cable, -1);
    EXPECT_EQ(project.m_nSelectedInstallationId, cable);
    EXPECT_EQ(ChildIds(outlet), std::vector<int>{cable});
    const CVoComponent& object = ObjectAt(static_cast<std::uint16_t>(cable));
    EXPECT_EQ(object.GetMainPartnumber(), "P" + std::to_string(kGenericCable));
    EXPECT_EQ(object.GetDeviceName(), "W?");
    // For a cable the width holds the length of the route on the plan. The height holds the
    // vertical parts, and the full length is the sum of both.
    EXPECT_EQ(object.GetWidth(), 7000 * kMm);
    EXPECT_EQ(object.GetLength(), object.GetHeight() + 7000 * kMm);
    EXPECT_EQ(HorizontalRuns(object, "Length"), (std::vector<std::string>{"3000.00mm", "3000.00mm", "1000.00mm"}));

    const CVoDataCollection* route = SymbolOf(cable);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->GetKind(), KIND_CABLE);
    EXPECT_EQ(route->GetDataID(), DATAID_SYMBOL_INSTANCE);
    const auto& objects = Page().GetObjects();
    // Looks for the background and expects the cable right behind it in the page's list. Stopping
    // one short of the end keeps the look at the next entry within the list.
    for (std::size_t i = 0; i + 1 < objects.size(); ++i) {
        if (objects[i].get() == below) {
            EXPECT_EQ(objects[i + 1].get(), route);
        }
    }
    // The middle of the first run, (4000 + 1000) / 2 = 2500. Halfway along the whole 7000 mm route
    // would be (2500, 1000) instead.
    EXPECT_EQ(route->GetReferencePoint(), CPoint(3000 * kMm, 2500 * kMm));
}

// An object has one cable from its source at a time, so laying another leaves neither the node nor
// the symbol of the first.
TEST_F(InstallationCablesTest, NewCableReplacesTheCablesTheObjectHad)
{
    const int source = AddAt(kJunction, 0, 0);
    const int outlet = AddAt(kOutlet, 2000, 0);
    const int first = Connect(source, outlet, {{2000, 0}, {0, 0}});
    // A detour of 1000 + 500 + 1000 + 500 = 3000 mm, so its width cannot be mistaken for the 2000
    // mm of the first cable.
    const int second = Connect(source, outlet, {{2000, 0}, {1000, 0}, {1000, 500}, {0, 500}, {0, 0}});
    ASSERT_NE(second, -1);
    EXPECT_FALSE(Exists(first));
    EXPECT_EQ(ChildIds(outlet), std::vector<int>{second});
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(second)).GetWidth(), 3000 * kMm);
}

// The same pair is connected twice, first without and then with the generic through cable, so the
// change of part can only come from that assembly. The category comes from the object the cable
// leads to.
TEST_F(InstallationCablesTest, CableTakesTheCategoryOfItsObjectAndThroughCablesAtReferences)
{
    const int source = AddAt(kJunction, 0, 0);
    const int reference = AddAt(kReferenceAssembly, 1000, 0);
    ObjectAt(static_cast<std::uint16_t>(reference)).SetProperty("Category", "42");

    // Without a generic through cable the plain one serves.
    auto through = std::move(project.m_mapAssemblies.at(kGenericThroughCable));
    // The key has to go as well: after the move alone the entry would remain with a null pointer,
    // which is not the same as having no such assembly.
    project.m_mapAssemblies.erase(kGenericThroughCable);
    const int plain = Connect(source, reference, {{1000, 0}, {0, 0}});
    ASSERT_NE(plain, -1);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(plain)).GetMainPartnumber(), "P" + std::to_string(kGenericCable));

    // The assembly kept aside goes back under its own ID, and the next cable has to pick it over
    // the plain one.
    project.m_mapAssemblies[kGenericThroughCable] = std::move(through);
    const int cable = Connect(source, reference, {{1000, 0}, {0, 0}});
    ASSERT_NE(cable, -1);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(cable)).GetMainPartnumber(),
              "P" + std::to_string(kGenericThroughCable));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(cable)).GetProperty("Category"), "42");
}

TEST_F(InstallationCablesTest, CableIsRefusedWithoutBothObjectsRouteOrGenericAssembly)
{
    const int source = AddAt(kJunction, 0, 0);
    const int outlet = AddAt(kOutlet, 1000, 0);
    // Counted before any attempt, so that a refusal which had already added an object or a symbol
    // would show at the end.
    const std::size_t objects = project.m_mapInstallationObjects.size();
    const std::size_t onPage = Page().GetObjectCount();
    EXPECT_EQ(Connect(source, 999, {{1000, 0}, {0, 0}}), -1);
    EXPECT_EQ(Connect(999, outlet, {{1000, 0}, {0, 0}}), -1);
    // Here both ends and the generic cable are present and only the route is null, so that is what
    // is refused.
    EXPECT_FALSE(project.AddCable(nullptr, Page(), source, outlet));
    // Removed last: the earlier refusals must come from their own reason, while the generic cable
    // was still to be had.
    project.m_mapAssemblies.erase(kGenericCable);
    EXPECT_EQ(Connect(source, outlet, {{1000, 0}, {0, 0}}), -1);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), objects);
    EXPECT_EQ(Page().GetObjectCount(), onPage);
    // Only source and outlet are below the root; a node left from a refused cable would make it
    // more.
    EXPECT_EQ(project.m_nodeInstallationTree.GetChildCount(), 2u);
}

TEST_F(InstallationCablesTest, SegmentHeightsComeFromTheChannelsTheRouteRunsIn)
{
    const int source = AddAt(kJunction, 2000, 0);
    const int outlet = AddAt(kOutlet, 0, 0);
    for (int id : {source, outlet})
        ObjectAt(static_cast<std::uint16_t>(id)).SetProperty("FixationHeight", "300.00mm");
    // Placed at x 1000 on the straight run from 0 to 2000, so the route passes through it.
    const int channel = AddAt(kGenericChannel, 1000, 0);
    ObjectAt(static_cast<std::uint16_t>(channel)).SetProperty("FixationHeight", "2700.00mm");

    // Both ends low: the run keeps the channel's height.
    const int cable = Connect(source, outlet, {{0, 0}, {2000, 0}});
    ASSERT_NE(cable, -1);
    EXPECT_EQ(HorizontalRuns(ObjectAt(static_cast<std::uint16_t>(cable)), "FixationHeight"),
              std::vector<std::string>{"2700.00mm"});
    // The cable rises from 300 to 2700 at one end and drops back at the other: 2 x 2400 = 4800 mm.
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(cable)).GetHeight(), 4800 * kMm);

    // One end high: the run is laid at the height of the first object.
    ObjectAt(static_cast<std::uint16_t>(source)).SetProperty("FixationHeight", "2500.00mm");
    const int high = Connect(source, outlet, {{0, 0}, {2000, 0}});
    ASSERT_NE(high, -1);
    EXPECT_EQ(HorizontalRuns(ObjectAt(static_cast<std::uint16_t>(high)), "FixationHeight"),
              std::vector<std::string>{"2500.00mm"});
    // Only the outlet's end has a height to cover now, 2500 - 300 = 2200 mm; the source is at the
    // height of the run itself.
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(high)).GetHeight(), 2200 * kMm);
}

// The route has three runs, and each takes its height from somewhere else: the first from the
// outlet, the middle one from the channel and riser it passes, the last from the source.
TEST_F(InstallationCablesTest, RiserOnTheRunLiftsItAndTheEndsTakeTheObjectsHeights)
{
    const int source = AddAt(kJunction, 2000, 1000);
    const int outlet = AddAt(kOutlet, 0, 0);
    ObjectAt(static_cast<std::uint16_t>(source)).SetProperty("FixationHeight", "400.00mm");
    ObjectAt(static_cast<std::uint16_t>(outlet)).SetProperty("FixationHeight", "300.00mm");
    const int channel = AddAt(kGenericChannel, 1000, 500);
    ObjectAt(static_cast<std::uint16_t>(channel)).SetProperty("FixationHeight", "2700.00mm");
    // On the same spot as the channel, in the middle of the run along x 1000. Its own 500 mm go on
    // top of its 2700, which gives the 3200 expected for that run; this sum is written without the
    // unit.
    const int riser = AddAt(kVerticalChannel, 1000, 500);
    ObjectAt(static_cast<std::uint16_t>(riser)).SetProperty("FixationHeight", "2700.00mm");
    ObjectAt(static_cast<std::uint16_t>(riser)).SetProperty("Height", "500.00mm");

    const int cable = Connect(source, outlet, {{0, 0}, {1000, 0}, {1000, 1000}, {2000, 1000}});
    ASSERT_NE(cable, -1);
    EXPECT_EQ(HorizontalRuns(ObjectAt(static_cast<std::uint16_t>(cable)), "FixationHeight"),
              (std::vector<std::string>{"300.00mm", "3200.00", "400.00mm"}));
}

// However a channel piece was made and however many objects its page holds, a cable along it
// takes its height: as first laid, moved off the route, undone and opened again.
TEST_F(InstallationCablesTest, SegmentHeightsComeFromEveryChannelPieceHoweverMadeOrEdited)
{
    // One way of making the channel piece: with or without an entry in SymbolMap, directly or as a
    // copy of another piece, and with how many other objects on the page.
    struct Case {
        const char* what;
        bool bSymbolFile;
        bool bFromPattern;
        int nOtherObjects;
    };
    // Three ways of making the piece, each once on a nearly empty page and once among 70 more
    // objects, so that the result may not depend on how many there are to look through.
    const Case cases[] = {
        {"drawn from its symbol", true, false, 0},
        {"a grey box without a symbol file", false, false, 0},
        {"made from a grey box", false, true, 0},
        {"drawn from its symbol among many objects", true, false, 70},
        {"a grey box among many objects", false, false, 70},
        {"made from a grey box among many objects", false, true, 70},
    };
    const std::vector<CPoint> along{{0, 0}, {2000, 0}};
    const std::vector<std::string> channelHeight{"2700.00mm"};
    // What a run reads when no channel lies on it; it is not the 300.00mm of the two ends.
    const std::vector<std::string> noChannel{"0.00mm"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseOnePage(100000, 100000);
        // The others stand at y 5000, away from the route at y 0 and from y 3000, where the
        // channel is moved to later, so they add to the number of objects but not to any height.
        for (int i = 0; i < c.nOtherObjects; ++i)
            AddAt(kOutlet, 5000 + i * 100, 5000);
        // Has to come before the piece is made, so that it is made with no symbol to draw.
        if (!c.bSymbolFile)
            SymbolMap.erase("channel");
        const int source = AddAt(kJunction, 2000, 0);
        const int outlet = AddAt(kOutlet, 0, 0);
        for (int id : {source, outlet})
            ObjectAt(static_cast<std::uint16_t>(id)).SetProperty("FixationHeight", "300.00mm");
        // A pattern stands far off at x 50000 and stays there, so the height found on the route
        // can only come from the copy.
        int channel = AddAt(kGenericChannel, c.bFromPattern ? 50000 : 1000, 0);
        ObjectAt(static_cast<std::uint16_t>(channel)).SetProperty("FixationHeight", "2700.00mm");
        if (c.bFromPattern) {
            const CVoNode* copy = project.AddInstallationObject(kGenericChannel, channel);
            ASSERT_NE(copy, nullptr);
            channel = copy->GetID();
            // Brings the copy from its pattern's place to x 1000, where the other cases put the
            // piece directly: 50000 - 49000.
            SymbolOf(channel)->Offset(-49000 * kMm, 0);
        }
        // Set again in every case before the first cable is laid, so the entry was missing only
        // while the piece was made, and a later case that needs it finds it.
        SymbolMap["channel"] = Box(100 * kMm, 20 * kMm);
        // Lays the cable anew on each call, so the heights are worked out from the page as it is
        // now. EXPECT_NE is used because ASSERT_NE returns without a value, which a lambda
        // returning a vector does not allow; on failure the empty list makes the caller's
        // comparison fail too.
        const auto runs = [&] {
            const int cable = Connect(source, outlet, along);
            EXPECT_NE(cable, -1);
            return cable != -1 ? HorizontalRuns(ObjectAt(static_cast<std::uint16_t>(cable)), "FixationHeight")
                               : std::vector<std::string>{};
        };
        EXPECT_EQ(runs(), channelHeight);
        // Taken while the channel lies on the route, and after a cable was laid along it.
        const std::unique_ptr<CVoProject> snapshot = project.CreateSnapshot();

        // Moves the piece 3000 mm off the line. The height must go with it, so whatever is kept
        // about where pieces lie has to follow a moved symbol.
        SymbolOf(channel)->Offset(0, 3000 * kMm);
        EXPECT_EQ(runs(), noChannel) << "moved off the route";
        project.RestoreSnapshot(*snapshot);
        EXPECT_EQ(runs(), channelHeight) << "undone";

        std::vector<std::uint8_t> bytes = StoreRecord(project);
        // The bytes were written with the piece on the route. Moving it off again makes sure that
        // the height found after loading comes from those bytes and not from the project as it
        // stood.
        SymbolOf(channel)->Offset(0, 3000 * kMm);
        // The span only looks at the bytes, so the vector has to live until loading is done.
        Archive ar{std::span<const std::uint8_t>(bytes)};
        std::string error;
        ASSERT_TRUE(project.LoadFrom(ar, error)) << error;
        EXPECT_EQ(runs(), channelHeight) << "opened";
    }
}

// Two objects with a cable each hang on the same source, so that dropping the cables of the moved
// one can be told from dropping all cables of the source.
TEST_F(InstallationCablesTest, MovingAnObjectToAnotherSourceDropsItsCablesAndOutputLink)
{
    const int first = AddAt(kJunction, 0, 0);
    const int second = AddAt(kJunction, 0, 1000);
    const int outlet = AddAt(kOutlet, 1000, 0);
    const int other = AddAt(kOutlet, 2000, 0);
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(first), {outlet, other}, TREE_INSTALLATION));
    const int cable = Connect(first, outlet, {{1000, 0}, {0, 0}});
    const int otherCable = Connect(first, other, {{2000, 0}, {0, 0}});
    // The link is cleared by the first move already, although the object keeps its source; the
    // cable is tied to the source and survives it.
    ObjectAt(static_cast<std::uint16_t>(outlet)).SetOutputLinkID(3);

    // Within the same source the cables stay; the node goes to the end.
    project.m_nSelectedInstallationId = ID_NONE;
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(first), {outlet}, TREE_INSTALLATION));
    EXPECT_EQ(ChildIds(first), (std::vector<int>{other, outlet}));
    EXPECT_TRUE(Exists(cable));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(outlet)).GetOutputLinkID(), -1);
    EXPECT_EQ(project.m_nSelectedInstallationId, first);

    // Now the source changes. The outlet's cable led to the old one and has to go, while the other
    // object, which was not moved, keeps its own.
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(second), {outlet}, TREE_INSTALLATION));
    EXPECT_EQ(ChildIds(second), std::vector<int>{outlet});
    EXPECT_TRUE(ChildIds(outlet).empty());
    EXPECT_FALSE(Exists(cable));
    EXPECT_TRUE(Exists(otherCable));
    EXPECT_EQ(project.m_nSelectedInstallationId, second);

    // An ID that no node has and a missing target are both answered with false.
    EXPECT_FALSE(project.MoveInstallationNodes(NodeOf(second), {999}, TREE_INSTALLATION));
    EXPECT_FALSE(project.MoveInstallationNodes(nullptr, {outlet}, TREE_INSTALLATION));
}

TEST_F(InstallationCablesTest, NodeIsNeverMovedIntoItsOwnBranch)
{
    const int top = AddAt(kJunction, 0, 0);
    const int middle = AddAt(kJunction, 1000, 0);
    const int bottom = AddAt(kOutlet, 2000, 0);
    // Builds a chain of three, top over middle over bottom, so that the forbidden target is not a
    // direct child but one level further down.
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(top), {middle}, TREE_INSTALLATION));
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(middle), {bottom}, TREE_INSTALLATION));

    // Moving the top below its grandchild would cut the whole branch off the tree.
    project.MoveInstallationNodes(NodeOf(bottom), {top}, TREE_INSTALLATION);
    // The node itself is the shortest case of its own branch. The results of both calls are not
    // looked at; what counts is that the chain below is unchanged.
    project.MoveInstallationNodes(NodeOf(top), {top}, TREE_INSTALLATION);
    // Stops here if the branch was cut off, as the next line would go through a null pointer.
    ASSERT_NE(NodeOf(top), nullptr);
    EXPECT_EQ(NodeOf(top)->GetParent(), &project.m_nodeInstallationTree);
    EXPECT_EQ(NodeOf(middle)->GetParent(), NodeOf(top));
    EXPECT_EQ(NodeOf(bottom)->GetParent(), NodeOf(middle));
}

// The cable is a child of the outlet and is listed for the move beside it. Moving the outlet to
// another source drops the cable, so its ID must neither fail the move nor leave a node below the
// new source.
TEST_F(InstallationCablesTest, MovingAnObjectTogetherWithItsOwnCableLeavesNothingBehind)
{
    const int first = AddAt(kJunction, 0, 0);
    const int second = AddAt(kJunction, 0, 1000);
    const int outlet = AddAt(kOutlet, 1000, 0);
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(first), {outlet}, TREE_INSTALLATION));
    const int cable = Connect(first, outlet, {{1000, 0}, {0, 0}});
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(second), {outlet, cable}, TREE_INSTALLATION));
    EXPECT_EQ(ChildIds(second), std::vector<int>{outlet});
    EXPECT_FALSE(Exists(cable));
}

TEST_F(InstallationCablesTest, DeletingCablesKeepsEverythingElse)
{
    const int source = AddAt(kJunction, 0, 0);
    const int outlet = AddAt(kOutlet, 1000, 0);
    const int lamp = AddAt(kOutlet, 2000, 0);
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(source), {outlet, lamp}, TREE_INSTALLATION));
    const int cable = Connect(source, outlet, {{1000, 0}, {0, 0}});
    // A stray object below a cable is kept, below the root.
    const int stray = AddAt(kOutlet, 3000, 0);
    // The node is taken from its parent and given to the cable in one go, so it keeps its ID and
    // its symbol and never hangs in two places.
    NodeOf(cable)->AddChild(NodeOf(stray)->GetParent()->RemoveChild(NodeOf(stray)));

    // Works on the children of the outlet only: the outlet and its neighbour stay below the source
    // in the same order. A null node is accepted and changes nothing.
    project.DeleteChildCables(NodeOf(outlet));
    project.DeleteChildCables(nullptr);
    EXPECT_FALSE(Exists(cable));
    EXPECT_TRUE(ChildIds(outlet).empty());
    // The cable's node goes, but what hung below it is no cable and moves up to the root instead
    // of going with it.
    EXPECT_EQ(NodeOf(stray)->GetParent(), &project.m_nodeInstallationTree);
    EXPECT_EQ(ChildIds(source), (std::vector<int>{outlet, lamp}));
    for (int id : {source, outlet, lamp, stray})
        EXPECT_NE(SymbolOf(id), nullptr) << id;
}

// The installation tree finds its nodes by an index of its own; each kind of edit, an undo and an
// open must leave it finding what a walk finds.
TEST_F(InstallationCablesTest, TheTreeFindsWhatAWalkFindsAfterEditsUndoAndOpen)
{
    // Refers to the root held by the project itself, so it stays valid through the undo and the
    // open, which refill the same project.
    const auto& tree = project.m_nodeInstallationTree;
    const int source = AddAt(kJunction, 0, 0);
    const int outlet = AddAt(kOutlet, 1000, 0);
    const int lamp = AddAt(kOutlet, 2000, 0);
    ExpectFindsWhatTheWalkFinds(tree, 40, "adding");
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(source), {outlet, lamp}, TREE_INSTALLATION));
    ExpectFindsWhatTheWalkFinds(tree, 40, "moving");
    const int cable = Connect(source, outlet, {{1000, 0}, {0, 0}});
    Connect(source, lamp, {{2000, 0}, {0, 0}});
    ExpectFindsWhatTheWalkFinds(tree, 40, "cabling");
    // Holds the tree with both cables in it, so the undo has to bring back nodes that the next two
    // edits remove.
    const std::unique_ptr<CVoProject> snapshot = project.CreateSnapshot();

    // The root counts as another source, so the outlet's cable is dropped and an index still
    // naming it would find a node that is gone.
    ASSERT_TRUE(project.MoveInstallationNodes(&project.m_nodeInstallationTree, {outlet}, TREE_INSTALLATION));
    ASSERT_EQ(NodeOf(cable), nullptr);
    ExpectFindsWhatTheWalkFinds(tree, 40, "moving away from the cable");
    project.DeleteChildCables(NodeOf(lamp));
    ExpectFindsWhatTheWalkFinds(tree, 40, "deleting cables");

    project.RestoreSnapshot(*snapshot);
    ASSERT_NE(NodeOf(cable), nullptr);
    ExpectFindsWhatTheWalkFinds(tree, 40, "an undo");

    std::vector<std::uint8_t> bytes = StoreRecord(project);
    // Added after the bytes were written, so the open has to forget this node as well as find the
    // stored ones.
    AddAt(kOutlet, 3000, 0);
    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::string error;
    ASSERT_TRUE(project.LoadFrom(ar, error)) << error;
    // Makes sure the cable was read back; without it the comparison could pass on a tree that came
    // back without its nodes.
    ASSERT_NE(NodeOf(cable), nullptr);
    ExpectFindsWhatTheWalkFinds(tree, 40, "an open");
}

}  // namespace
