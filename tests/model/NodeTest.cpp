/*
 * Checks the tree of model nodes: its stored record, its searches and edits, the component lookups
 * behind it, the numbering of devices and the filling of a tree control. Expected records are put
 * together by hand and compared with what the archive writes, and damaged ones must be refused.
 * Roots that keep an index or a latest tick are held against a plain walk over the same nodes
 * after a table of changes, so the shortcut can't drift from the tree. A node refers to its
 * component by ID alone, so the tests that need components fill a project first. Device numbers
 * are counted in one global map, which the base fixture clears around a test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/ModelClasses.h"
#include "model/Node.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "support/NodeWalk.h"
#include "support/ObjectRecord.h"
#include "support/ProjectComponents.h"
#include "support/RecordBytes.h"
#include "support/RecordingTree.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The first node in an archive brings its class name and schema number along; later nodes refer
// back to that class by the short tag below.
const Bytes kNodeClass = TestBytes::NewClass("CVoNode", 1);
// The word 0x8001, low byte first: a reference to class number 1. Classes and objects share one
// count, which is why the root is object 2 and its first child object 3 in the tests of repeated
// nodes.
const Bytes kKnownNodeClass = {0x01, 0x80};

// A record that starts with the node class header.
TestBytes::RecordBytes NodeRecord() { return TestBytes::RecordBytes().Append(kNodeClass); }

// A chain of nodes, each the only child of the one before, as an archive holds it.
Bytes NestedChain(int nDepth)
{
    // A node is stored as ID, flag and child count, followed by its children. A chain is therefore
    // a flat run of bytes, and this loop can build one of any depth without recursion.
    TestBytes::RecordBytes bytes = NodeRecord();
    for (int i = 0; i < nDepth; ++i) {
        // The first node already has the full class header from NodeRecord.
        if (i > 0)
            bytes.Append(kKnownNodeClass);
        // For a depth of 3 the counts are 1, 1, 0; the 0 ends the chain.
        bytes.Int32s({i, 1}).Count(i + 1 < nDepth ? 1 : 0);
    }
    return bytes.bytes();
}

// Every node's parent link names the node whose list holds it.
void ExpectParentLinks(const CVoNode& node)
{
    // The starting node's own parent is not checked, so a clone or a subtree can be passed as well
    // as a root.
    for (const auto& child : node.GetChildren()) {
        EXPECT_EQ(child->GetParent(), &node) << "child " << child->GetID() << " of " << node.GetID();
        ExpectParentLinks(*child);
    }
}

// Order and duplicates are kept, so comparing the result also checks the order of the walk.
std::vector<int> IdsOf(const std::vector<CVoNode*>& nodes)
{
    std::vector<int> ids;
    for (const CVoNode* node : nodes)
        ids.push_back(node->GetID());
    return ids;
}

std::vector<int> ChildIds(const CVoNode& node)
{
    std::vector<int> ids;
    for (const auto& child : node.GetChildren())
        ids.push_back(child->GetID());
    return ids;
}

class NodeTest : public testing::Test {
protected:
    // The derived fixtures inherit this, so it runs once for each of their suites and the
    // registration has to bear being repeated.
    static void SetUpTestSuite() { RegisterModelClasses(); }
    // The counters are global. A number left over from another test would turn an expected Q1 into
    // a later one.
    void SetUp() override { NextDeviceNumbers.clear(); }
    void TearDown() override { NextDeviceNumbers.clear(); }

    // The parent owns the new node. The returned reference stays good while the node lives, also
    // when the node is moved to another place or parent.
    static CVoNode& Add(CVoNode& parent, int nID, bool bExpanded = true)
    {
        auto node = std::make_unique<CVoNode>(nID);
        node->SetExpanded(bExpanded);
        return *parent.AddChild(std::move(node));
    }

    ProjectComponents project;
};

TEST_F(NodeTest, NewNodeIsAnExpandedRootOfIdZeroOfItsOwnClass)
{
    CVoNode node;
    EXPECT_EQ(node.GetID(), 0);
    EXPECT_EQ(node.GetParent(), nullptr);
    EXPECT_TRUE(node.IsExpanded());
    EXPECT_EQ(node.GetTreeItem(), 0u);
    EXPECT_EQ(node.GetChildCount(), 0u);
    EXPECT_STREQ(node.GetRuntimeClass().m_lpszClassName, "CVoNode");
    EXPECT_EQ(node.GetRuntimeClass().m_nSchema, 1u);
    EXPECT_TRUE(node.IsKindOf<CSerialObject>());
    // The addresses are compared: the lookup by name must give the one class object, not an equal
    // one.
    EXPECT_EQ(CRuntimeClass::FromName("CVoNode"), &CVoNode::GetThisClass());
}

TEST_F(NodeTest, RecordHoldsIdFlagAndChildrenAndRestoresParentLinks)
{
    CVoNode root(ID_NONE);
    CVoNode& a = Add(root, 5, false);
    Add(a, 7);
    Add(root, ID_FRONT_PLATE_OPENING);
    // Set to show that tree items are not stored; the loaded node answers 0.
    a.SetTreeItem(42);

    // Children follow their parent depth first, so 7, the child of 5, comes before the root's
    // second child, -3. The flag is written as a whole integer.
    const Bytes expected = NodeRecord()
                               .Int32s({-1, 1})
                               .Count(2)
                               .Append(kKnownNodeClass)
                               .Int32s({5, 0})
                               .Count(1)
                               .Append(kKnownNodeClass)
                               .Int32s({7, 1})
                               .Count(0)
                               .Append(kKnownNodeClass)
                               .Int32s({-3, 1})
                               .Count(0)
                               .bytes();

    const Bytes bytes = StoreObjectRecord(root);
    EXPECT_EQ(bytes, expected);

    auto pLoaded = LoadObjectRecord<CVoNode>(bytes);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetID(), ID_NONE);
    EXPECT_EQ(pLoaded->GetParent(), nullptr);
    EXPECT_EQ(ChildIds(*pLoaded), (std::vector<int>{5, -3}));
    EXPECT_FALSE(pLoaded->GetChild(0)->IsExpanded());
    EXPECT_EQ(pLoaded->GetChild(0)->GetTreeItem(), 0u);
    EXPECT_EQ(ChildIds(*pLoaded->GetChild(0)), (std::vector<int>{7}));
    ExpectParentLinks(*pLoaded);
    // Storing the loaded tree again must give the same bytes, which would reveal a value that was
    // changed on loading.
    EXPECT_EQ(StoreObjectRecord(*pLoaded), expected);
}

TEST_F(NodeTest, StoringAlsoSetsTheParentLinks)
{
    CVoNode root(ID_NONE);
    CVoNode& a = Add(root, 1);
    auto pLoose = std::make_unique<CVoNode>(2);
    CVoNode& b = *pLoose;
    a.AddChild(std::move(pLoose));
    // Cuts the link by hand while the list of a still holds the node, so only the storing can have
    // restored it.
    b.SetParent(nullptr);
    StoreObjectRecord(root);
    EXPECT_EQ(b.GetParent(), &a);
}

TEST_F(NodeTest, NonZeroFlagReadsExpanded)
{
    const Bytes bytes = NodeRecord().Int32s({3, 7}).Count(0).bytes();
    EXPECT_TRUE(LoadObjectRecord<CVoNode>(bytes)->IsExpanded());
}

TEST_F(NodeTest, TruncatedRecordIsRefusedAndLeavesTheTargetAsItWas)
{
    CVoNode root(ID_NONE);
    Add(Add(root, 5), 7);
    const Bytes bytes = StoreObjectRecord(root);
    // Tries each proper prefix, from no bytes to all but the last one. The full length is left out
    // because it loads.
    for (std::size_t nCut = 0; nCut < bytes.size(); ++nCut) {
        const Bytes shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nCut));
        Archive ar{std::span<const std::uint8_t>(shortened)};
        EXPECT_THROW(ar.ReadObject<CVoNode>(), ArchiveException) << nCut;
    }

    // The record alone, read into a node that already holds a tree.
    const Bytes record(bytes.begin() + static_cast<std::ptrdiff_t>(kNodeClass.size()), bytes.end() - 4);
    // The four missing bytes belong to the innermost node, so the reader has passed the fields of
    // the root and of its first child when it fails. The target must still hold its own ID, flag
    // and child, so nothing may be taken over before the whole record is read.
    CVoNode target(9);
    target.SetExpanded(false);
    Add(target, 11);
    Archive ar{std::span<const std::uint8_t>(record)};
    EXPECT_THROW(target.Serialize(ar), ArchiveException);
    EXPECT_EQ(target.GetID(), 9);
    EXPECT_FALSE(target.IsExpanded());
    EXPECT_EQ(ChildIds(target), (std::vector<int>{11}));
}

TEST_F(NodeTest, TreesOfRealisticDepthLoadAndAbsurdlyDeepOnesAreRefused)
{
    // Building, floor, room, panel, sub-panels, devices and cables stay far below this.
    auto pDeep = LoadObjectRecord<CVoNode>(NestedChain(200));
    ASSERT_NE(pDeep, nullptr);
    const CVoNode* pNode = pDeep.get();
    // The root counts as the first node, so a chain of 200 makes 199 steps down.
    int nDepth = 1;
    while (pNode->GetChildCount() == 1) {
        ASSERT_EQ(pNode->GetChild(0)->GetParent(), pNode);
        pNode = pNode->GetChild(0);
        ++nDepth;
    }
    EXPECT_EQ(nDepth, 200);

    const Bytes absurd = NestedChain(100000);
    Archive ar{std::span<const std::uint8_t>(absurd)};
    // Caught by hand because the cause matters: a truncated record throws the same exception type,
    // and only the cause shows that the depth was the reason.
    try {
        ar.ReadObject<CVoNode>();
        FAIL() << "a chain of 100000 nodes was read";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::Cause::TooDeep);
    }
}

// A node is owned by the one list that holds it. Accepting a reference to a node read before would
// give it two owners, or make it its own descendant, and walks over the tree would not end.
TEST_F(NodeTest, AChildThatIsANodeReadBeforeIsRefused)
{
    // The root lists itself (object number 2) as its child: a cycle.
    const Bytes cyclic = NodeRecord().Int32s({-1, 1}).Count(1).Word(2).bytes();
    Archive ar{std::span<const std::uint8_t>(cyclic)};
    EXPECT_THROW(ar.ReadObject<CVoNode>(), ArchiveException);

    // Two parents sharing one child (the first child, object number 3, listed again).
    const Bytes shared =
        NodeRecord().Int32s({-1, 1}).Count(2).Append(kKnownNodeClass).Int32s({4, 1}).Count(0).Word(3).bytes();
    Archive again{std::span<const std::uint8_t>(shared)};
    EXPECT_THROW(again.ReadObject<CVoNode>(), ArchiveException);
}

TEST_F(NodeTest, ChildOfAnotherClassIsRefused)
{
    // The record is well formed, but its child's header names a component class, which can't go
    // into a list of nodes.
    const Bytes bytes = NodeRecord().Int32s({-1, 1}).Count(1).NewClass("CVoComponent", 2).Int32(4).Count(0).bytes();
    Archive ar{std::span<const std::uint8_t>(bytes)};
    EXPECT_THROW(ar.ReadObject<CVoNode>(), ArchiveException);
}

// root
//   1
//     2
//     3
//       4
//   5 (collapsed)
//     4
//   6
class NodeWalkTest : public NodeTest {
protected:
    // ID 4 is given out twice, to n4 below 3 and to n45 below 5, so that the tests can tell which
    // of two equal IDs a search finds. Node 5 is the only one that starts collapsed.
    void SetUp() override
    {
        NodeTest::SetUp();
        n1 = &Add(root, 1);
        n2 = &Add(*n1, 2);
        n3 = &Add(*n1, 3);
        n4 = &Add(*n3, 4);
        n5 = &Add(root, 5, false);
        n45 = &Add(*n5, 4);
        n6 = &Add(root, 6);
    }

    CVoNode root{ID_NONE};
    // These pointers don't own anything. They follow a node through moves, but dangle once a test
    // deletes it or an ancestor that holds it.
    CVoNode* n1 = nullptr;
    CVoNode* n2 = nullptr;
    CVoNode* n3 = nullptr;
    CVoNode* n4 = nullptr;
    CVoNode* n5 = nullptr;
    CVoNode* n45 = nullptr;
    CVoNode* n6 = nullptr;
};

TEST_F(NodeWalkTest, CollectionsAndSearchesVisitDescendantsInPreOrder)
{
    struct Case {
        const char* walk;
        std::function<std::vector<int>()> run;
        std::vector<int> expected;
    };
    auto collect = [](const CVoNode* pNode, bool bRecursive) {
        std::vector<CVoNode*> nodes;
        pNode->CollectChildren(nodes, bRecursive);
        return IdsOf(nodes);
    };
    auto leaves = [](const CVoNode* pNode) {
        std::vector<CVoNode*> nodes;
        pNode->CollectLeaves(nodes);
        return IdsOf(nodes);
    };
    auto ids = [](const CVoNode* pNode) {
        std::vector<int> result;
        pNode->CollectIds(result);
        return result;
    };
    // The rows differ in whether the starting node counts: collecting IDs includes it, collecting
    // children doesn't, and collecting leaves includes it only when it has no children, as with
    // n6.
    const Case cases[] = {
        {"children", [&] { return collect(&root, false); }, {1, 5, 6}},
        {"descendants", [&] { return collect(&root, true); }, {1, 2, 3, 4, 5, 4, 6}},
        {"descendants of a leaf", [&] { return collect(n6, true); }, {}},
        {"ids", [&] { return ids(&root); }, {-1, 1, 2, 3, 4, 5, 4, 6}},
        {"ids of a subtree", [&] { return ids(n3); }, {3, 4}},
        {"leaves", [&] { return leaves(&root); }, {2, 4, 4, 6}},
        {"a leaf is its own leaf", [&] { return leaves(n6); }, {6}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.run(), c.expected) << c.walk;

    // The IDs alone can't tell the two 4s apart, so the pointers are compared too: the one below 3
    // comes before the one below 5.
    std::vector<CVoNode*> nodes;
    root.CollectLeaves(nodes);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[1], n4);
    EXPECT_EQ(nodes[2], n45);
}

TEST_F(NodeWalkTest, SearchesFindTheFirstDescendantDepthFirstButNeverTheNodeItself)
{
    n4->SetTreeItem(40);
    n45->SetTreeItem(45);
    n3->SetTreeItem(30);
    EXPECT_EQ(root.FindNode(4), n4);
    // Starting at n5 leaves n4 outside the search, so the other node with ID 4 is found.
    EXPECT_EQ(n5->FindNode(4), n45);
    EXPECT_EQ(root.FindNode(3), n3);
    EXPECT_EQ(root.FindNode(ID_NONE), nullptr);
    EXPECT_EQ(n3->FindNode(3), nullptr);
    EXPECT_EQ(root.FindNode(99), nullptr);
    EXPECT_EQ(root.FindTreeItem(4), 40u);
    EXPECT_EQ(n5->FindTreeItem(4), 45u);
    EXPECT_EQ(n1->FindTreeItem(3), 30u);
    // 0 has two meanings here: n3 doesn't look at itself and finds nothing, while in the next line
    // node 2 is found but has no tree item.
    EXPECT_EQ(n3->FindTreeItem(3), 0u);
    EXPECT_EQ(root.FindTreeItem(2), 0u);
}

TEST_F(NodeWalkTest, ReplaceIdChangesDescendantsOnly)
{
    // Only the part below n1 is searched, so the other 4, below node 5, keeps its ID.
    n1->ReplaceId(4, 40);
    EXPECT_EQ(n4->GetID(), 40);
    EXPECT_EQ(n45->GetID(), 4);
    root.ReplaceId(ID_NONE, 8);
    EXPECT_EQ(root.GetID(), ID_NONE);
    n3->ReplaceId(3, 30);
    EXPECT_EQ(n3->GetID(), 3);
}

TEST_F(NodeWalkTest, CollapseAllKeepsTheRootFlagAndExpandAllSetsEveryFlag)
{
    root.CollapseAll();
    EXPECT_TRUE(root.IsExpanded());
    for (CVoNode* pNode : {n1, n2, n3, n4, n5, n45, n6})
        EXPECT_FALSE(pNode->IsExpanded()) << pNode->GetID();

    // The root is collapsed by hand to show how far the next call reaches: n1 and its descendants
    // are expanded, while the parent and the sibling n5 stay as they are.
    root.SetExpanded(false);
    n1->ExpandAll();
    EXPECT_FALSE(root.IsExpanded());
    EXPECT_FALSE(n5->IsExpanded());
    for (CVoNode* pNode : {n1, n2, n3, n4})
        EXPECT_TRUE(pNode->IsExpanded()) << pNode->GetID();
    root.ExpandAll();
    EXPECT_TRUE(root.IsExpanded());
    EXPECT_TRUE(n45->IsExpanded());
}

TEST_F(NodeWalkTest, MovesSwapWithTheNeighbourAndRefuseAtTheEnds)
{
    EXPECT_FALSE(n1->MoveUp());
    EXPECT_FALSE(n6->MoveDown());
    // The root has no neighbours because it has no parent. n4 is an only child, first and last at
    // once, so it can't move either way.
    EXPECT_FALSE(root.MoveUp());
    EXPECT_FALSE(root.MoveDown());
    EXPECT_FALSE(n4->MoveUp());
    EXPECT_FALSE(n4->MoveDown());
    EXPECT_EQ(ChildIds(root), (std::vector<int>{1, 5, 6}));

    EXPECT_TRUE(n5->MoveUp());
    EXPECT_EQ(ChildIds(root), (std::vector<int>{5, 1, 6}));
    // From 5, 1, 6 the first step down gives 1, 5, 6 and the second 1, 6, 5.
    EXPECT_TRUE(n5->MoveDown());
    EXPECT_TRUE(n5->MoveDown());
    EXPECT_EQ(ChildIds(root), (std::vector<int>{1, 6, 5}));
    EXPECT_TRUE(n3->MoveUp());
    EXPECT_EQ(ChildIds(*n1), (std::vector<int>{3, 2}));
    ExpectParentLinks(root);
}

TEST_F(NodeWalkTest, CloneCopiesIdsFlagsAndParentButNotTreeItems)
{
    n1->SetTreeItem(10);
    n4->SetTreeItem(40);
    auto pClone = n1->Clone();
    // The clone takes over the parent pointer although the root's list doesn't hold it. The link
    // goes one way until somebody adds the clone.
    EXPECT_EQ(pClone->GetParent(), &root);
    EXPECT_EQ(pClone->GetTreeItem(), 0u);
    std::vector<int> ids;
    pClone->CollectIds(ids);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3, 4}));
    ExpectParentLinks(*pClone);
    EXPECT_EQ(pClone->FindTreeItem(4), 0u);
    // The clone must find its own copy of node 4, not the one in the source tree.
    EXPECT_NE(pClone->FindNode(4), n4);

    auto pRootClone = root.Clone();
    EXPECT_EQ(pRootClone->GetParent(), nullptr);
    EXPECT_FALSE(pRootClone->GetChild(1)->IsExpanded());
    EXPECT_EQ(ChildIds(*pRootClone), (std::vector<int>{1, 5, 6}));
}

TEST_F(NodeWalkTest, ChildrenAreAddedRemovedAndDeleted)
{
    EXPECT_EQ(root.AddChild(nullptr), nullptr);
    EXPECT_EQ(root.GetChildCount(), 3u);

    std::unique_ptr<CVoNode> pRemoved = root.RemoveChild(n1);
    ASSERT_EQ(pRemoved.get(), n1);
    // Removing hands the ownership to the caller but leaves the old parent link in place. The link
    // is only set anew when n6 takes the node below.
    EXPECT_EQ(n1->GetParent(), &root);
    EXPECT_EQ(ChildIds(root), (std::vector<int>{5, 6}));
    // n4 is a descendant of the root but not a direct child, so nothing is removed and the result
    // is null.
    EXPECT_EQ(root.RemoveChild(n4), nullptr);
    EXPECT_EQ(root.RemoveChild(nullptr), nullptr);

    n6->AddChild(std::move(pRemoved));
    EXPECT_EQ(n1->GetParent(), n6);
    // Branch 1 now hangs below 6, behind node 5, so the first 4 seen from the root is the one
    // below 5.
    EXPECT_EQ(root.FindNode(4), n45);
    EXPECT_EQ(n6->FindNode(4), n4);

    // Only a child of the node itself is deleted.
    root.DeleteChild(n4);
    root.DeleteChild(nullptr);
    EXPECT_EQ(n6->FindNode(4), n4);
    // Takes branch 1 along, which was moved below n6. From here on n1, n2, n3, n4 and n6 dangle;
    // n5 and n45 can still be used.
    root.DeleteChild(n6);
    EXPECT_EQ(ChildIds(root), (std::vector<int>{5}));
    EXPECT_EQ(root.FindNode(1), nullptr);
    EXPECT_EQ(root.FindNode(4), n45);
}

TEST_F(NodeWalkTest, InsertedChildrenTakeTheirPlaceAndKnowTheirAncestors)
{
    EXPECT_EQ(root.InsertChild(0, nullptr), nullptr);
    EXPECT_EQ(root.GetChildIndex(n5), 1u);
    // The child count is the answer for "not a child": n4 is deeper down, so the result is 3, one
    // past the last index.
    EXPECT_EQ(root.GetChildIndex(n4), root.GetChildCount());

    std::unique_ptr<CVoNode> pRemoved = root.RemoveChild(n5);
    // Position 1 lies between the children 2 and 3, which gives 2, 5, 3.
    EXPECT_EQ(n1->InsertChild(1, std::move(pRemoved)), n5);
    EXPECT_EQ(ChildIds(*n1), (std::vector<int>{2, 5, 3}));
    EXPECT_EQ(n5->GetParent(), n1);
    // A position past the end appends.
    n1->InsertChild(99, std::make_unique<CVoNode>(7));
    EXPECT_EQ(ChildIds(*n1), (std::vector<int>{2, 5, 3, 7}));

    // A node counts as lying within itself, which a caller has to know when it uses this to keep a
    // branch from being moved into itself.
    EXPECT_TRUE(n45->IsWithin(n45));
    EXPECT_TRUE(n45->IsWithin(n1));
    EXPECT_TRUE(n45->IsWithin(&root));
    EXPECT_FALSE(n45->IsWithin(n3));
    EXPECT_FALSE(n1->IsWithin(n45));
    EXPECT_FALSE(n1->IsWithin(nullptr));
}

// The walk tree with an indexed root, and a plain one beside it to trade subtrees with.
struct IndexedTree {
    // ID 4 occurs below 3, 5 and 30, so a root that takes the children of another can end up with
    // three equal IDs. The search must still give the first one in walk order.
    IndexedTree()
    {
        n1 = root.AddChild(std::make_unique<CVoNode>(1));
        n1->AddChild(std::make_unique<CVoNode>(2));
        n3 = n1->AddChild(Branch(3, 4));
        n5 = root.AddChild(Branch(5, 4));
        root.AddChild(std::make_unique<CVoNode>(6));
        other.AddChild(Branch(20, 21));
        other.AddChild(std::make_unique<CVoNode>(22));
        indexed.AddChild(Branch(30, 4));
        indexed.AddChild(std::make_unique<CVoNode>(31));
        w1 = watched.AddChild(Branch(40, 41));
    }

    // Built detached, so that adding the result brings a parent and its child into a tree in one
    // step.
    static std::unique_ptr<CVoNode> Branch(int nID, int nChildID)
    {
        auto branch = std::make_unique<CVoNode>(nID);
        branch->AddChild(std::make_unique<CVoNode>(nChildID));
        return branch;
    }

    // The tag argument picks the kind of root at construction; a node built without one is plain.
    CVoNode root{ID_NONE, CVoNode::IndexedRoot{}};
    CVoNode other{ID_NONE};
    CVoNode indexed{ID_NONE, CVoNode::IndexedRoot{}};
    CVoNode watched{ID_NONE, CVoNode::WatchedRoot{}};
    CVoNode* w1 = nullptr;
    CVoNode* n1 = nullptr;
    CVoNode* n3 = nullptr;
    CVoNode* n5 = nullptr;
};

struct TreeChange {
    // Serves as failure text and, through ChangeTestName, as the name of the test. Rows must
    // therefore differ in their letters, and only letters, digits, spaces and commas may be used.
    const char* name;
    std::function<void(IndexedTree&)> run;
};

// The closures capture nothing and work on the tree they are handed, which is new for each test,
// so the rows can't influence one another.
const TreeChange kTreeChanges[] = {
    {"adding a branch deep down", [](IndexedTree& t) { t.n3->AddChild(IndexedTree::Branch(10, 11)); }},
    {"inserting a branch", [](IndexedTree& t) { t.root.InsertChild(1, IndexedTree::Branch(12, 13)); }},
    {"deleting a branch", [](IndexedTree& t) { t.root.DeleteChild(t.n1); }},
    {"deleting every child of the root and adding a branch",
     [](IndexedTree& t) {
         // The new branch uses ID 3 again. An index entry left over from the old node 3 would
         // point to a deleted node.
         t.root.DeleteChildren();
         t.root.AddChild(IndexedTree::Branch(3, 15));
     }},
    {"deleting every child of a branch", [](IndexedTree& t) { t.n1->DeleteChildren(); }},
    {"deleting the first of equal IDs", [](IndexedTree& t) { t.n3->DeleteChild(t.n3->GetChild(0)); }},
    {"removing a branch",
     [](IndexedTree& t) {
         // The branch grows after it has left the tree and is deleted at the end of the closure,
         // so the root must find neither 3 nor 14, and for 4 only the one below 5.
         std::unique_ptr<CVoNode> removed = t.n1->RemoveChild(t.n3);
         removed->AddChild(std::make_unique<CVoNode>(14));
     }},
    {"moving a branch within the tree", [](IndexedTree& t) { t.n5->AddChild(t.root.RemoveChild(t.n1)); }},
    {"moving a branch out, renaming it and back",
     [](IndexedTree& t) {
         // The node gets its new ID while it is below a plain root. When it comes back, the index
         // must know it as 15 and no longer as 3.
         t.other.AddChild(t.n1->RemoveChild(t.n3));
         t.n3->SetID(15);
         t.root.AddChild(t.other.RemoveChild(t.n3));
     }},
    {"taking the children of a plain root", [](IndexedTree& t) { t.root.TakeChildrenOf(t.other); }},
    {"handing the children to a plain root", [](IndexedTree& t) { t.other.TakeChildrenOf(t.root); }},
    {"taking the children of an indexed root", [](IndexedTree& t) { t.root.TakeChildrenOf(t.indexed); }},
    {"handing the children to an indexed root", [](IndexedTree& t) { t.indexed.TakeChildrenOf(t.root); }},
    {"handing the children to an indexed root and taking them back",
     [](IndexedTree& t) {
         // The second root has children of its own, 30 and 31, so the root receives these along
         // with the ones it gave away.
         t.indexed.TakeChildrenOf(t.root);
         t.root.TakeChildrenOf(t.indexed);
     }},
    {"handing the children to an emptied indexed root and taking them back",
     [](IndexedTree& t) {
         // Emptied first, so the root gets back just what it handed over.
         t.indexed.DeleteChildren();
         t.indexed.TakeChildrenOf(t.root);
         t.root.TakeChildrenOf(t.indexed);
     }},
    {"emptying the root and taking the children of an indexed root",
     [](IndexedTree& t) {
         t.root.DeleteChildren();
         t.root.TakeChildrenOf(t.indexed);
     }},
    {"a new ID", [](IndexedTree& t) { t.n3->SetID(16); }},
    {"replacing an ID", [](IndexedTree& t) { t.root.ReplaceId(4, 17); }},
    {"swapping equal IDs into another order", [](IndexedTree& t) { EXPECT_TRUE(t.n5->MoveUp()); }},
    {"loading a record",
     [](IndexedTree& t) {
         // The record goes into a root that already holds a tree, not into a new node.
         CVoNode stored(ID_NONE);
         stored.AddChild(IndexedTree::Branch(18, 4));
         LoadRecord(t.root, StoreRecord(stored));
     }},
    {"renaming deep in a watched root", [](IndexedTree& t) { t.w1->GetChild(0)->SetID(42); }},
    {"moving a branch into a watched root and renaming it there",
     [](IndexedTree& t) {
         // The ID changes only after the move, so the change belongs to the watched tree and has
         // to show there.
         CVoNode* moved = t.watched.AddChild(t.n1->RemoveChild(t.n3));
         moved->GetChild(0)->SetID(43);
     }},
    {"moving a branch out of a watched root and renaming it",
     [](IndexedTree& t) {
         // The reverse case: the rename happens under the plain root, after the branch has left
         // the watched one. For the watched root the removal is the change.
         CVoNode* moved = t.other.AddChild(t.watched.RemoveChild(t.w1));
         moved->GetChild(0)->SetID(44);
     }},
    {"taking the children of a watched root", [](IndexedTree& t) { t.root.TakeChildrenOf(t.watched); }},
    {"handing the children to a watched root", [](IndexedTree& t) { t.watched.TakeChildrenOf(t.other); }},
    {"handing the children to a watched root and renaming one there",
     [](IndexedTree& t) {
         t.watched.TakeChildrenOf(t.indexed);
         // Taken children go behind the present ones, so the list is 40, 30, 31. Child 1 is the 30
         // just taken, and its child 4 becomes 45.
         t.watched.GetChild(1)->GetChild(0)->SetID(45);
     }},
    {"loading a record into a watched root",
     [](IndexedTree& t) {
         CVoNode stored(ID_NONE);
         stored.AddChild(IndexedTree::Branch(46, 47));
         LoadRecord(t.watched, StoreRecord(stored));
     }},
};

// GoogleTest finds this overload through the namespace of TreeChange and prints the name; without
// it a failure would show the raw bytes of the struct.
void PrintTo(const TreeChange& change, std::ostream* os) { *os << change.name; }

class IndexedRootTest : public NodeTest, public testing::WithParamInterface<TreeChange> {};

TEST_P(IndexedRootTest, FindsWhatTheWalkFindsAfterTheChange)
{
    IndexedTree tree;
    // Also checked before the change, so that a mismatch afterwards can be put down to the change
    // itself.
    ExpectFindsWhatTheWalkFinds(tree.root, 40, "building");
    GetParam().run(tree);
    ExpectFindsWhatTheWalkFinds(tree.root, 40, GetParam().name);
    ExpectParentLinks(tree.root);
}

// The slow answer that the roots are measured against: no node of the subtree may carry a tick
// later than nTick. An equal tick counts as unchanged, and a leaf is decided by its own tick.
bool UnchangedByWalk(const CVoNode& node, ModelEditTick nTick)
{
    if (node.GetEditTick() > nTick)
        return false;
    return std::all_of(node.GetChildren().begin(), node.GetChildren().end(),
                       [nTick](const auto& child) { return UnchangedByWalk(*child, nTick); });
}

// Naming is skipped for a tree that UnchangedSince finds unchanged: an indexed or a watched root
// answers from its tree's latest tick, which must say what the walk over every node says.
TEST_P(IndexedRootTest, EveryRootFindsItsTreeChangedAsTheWalkOverItsNodesDoes)
{
    IndexedTree tree;
    // Read after the tree is built, so that building it doesn't count as a change.
    const ModelEditTick before = ModelEditClock;
    GetParam().run(tree);
    const ModelEditTick after = ModelEditClock;
    // Many rows move nodes from one tree to another, so the roots on both sides are asked, and
    // those left alone must report no change.
    for (const CVoNode* root : {&tree.root, &tree.other, &tree.indexed, &tree.watched}) {
        EXPECT_EQ(root->UnchangedSince(before), UnchangedByWalk(*root, before)) << GetParam().name;
        // Nothing has been edited since this reading of the clock, so the answer must be true
        // whatever the change was.
        EXPECT_TRUE(root->UnchangedSince(after)) << GetParam().name;
    }
    ExpectParentLinks(tree.watched);
}

// "deleting a branch" runs as DeletingABranch.
std::string ChangeTestName(const testing::TestParamInfo<TreeChange>& info)
{
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c != 0; ++c) {
        // Dropped characters raise the next letter, and a comma followed by a space does so only
        // once: "moving a branch out, renaming it and back" gives
        // MovingABranchOutRenamingItAndBack. GoogleTest accepts neither spaces nor commas in a
        // test name.
        if (*c == ' ' || *c == ',') {
            upper = true;
        } else {
            // The cast to unsigned char is needed because toupper is undefined for negative values
            // other than EOF.
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        }
    }
    return name;
}

// Each row runs through both parameterised tests above.
INSTANTIATE_TEST_SUITE_P(EveryKindOfChange, IndexedRootTest, testing::ValuesIn(kTreeChanges), ChangeTestName);

// A root that gave its children to another, with children or without, finds none of them and
// what it is given later; the taker finds them and what it is given later too.
TEST_F(NodeTest, AnIndexedRootThatGaveUpItsChildrenFindsOnlyWhatItIsGivenLater)
{
    for (const bool emptied : {false, true}) {
        IndexedTree tree;
        // Two starting points: a taker that has children of its own, and one that has none and is
        // left with the taken ones only.
        if (emptied)
            tree.root.DeleteChildren();
        tree.root.TakeChildrenOf(tree.indexed);
        ExpectFindsWhatTheWalkFinds(tree.indexed, 40, "given up");
        tree.indexed.AddChild(IndexedTree::Branch(32, 2));
        // In the emptied round child 0 is node 30, which came from the other tree, so this adds
        // below a node that changed hands. In the first round it is the root's own node 1.
        tree.root.GetChild(0)->AddChild(std::make_unique<CVoNode>(33));
        ExpectFindsWhatTheWalkFinds(tree.indexed, 40, "given later");
        ExpectFindsWhatTheWalkFinds(tree.root, 40, "taken");
        // AddChild appends, so the new node is the last child of the branch.
        EXPECT_EQ(tree.root.FindNode(33), tree.root.GetChild(0)->GetChild(tree.root.GetChild(0)->GetChildCount() - 1));
        ExpectParentLinks(tree.indexed);
        ExpectParentLinks(tree.root);
    }
}

TEST_F(NodeTest, ComponentLookupsGoThroughTheNodeIdAndTheAssemblyTable)
{
    // The first list lies behind the component, the second on the component itself. Color is in
    // both and the component's "Verde" wins; Description is only in the first and is found there.
    project.Add(1, DEVTYPE_PUSH_BUTTON_IN_DOOR, {{"Description", "Pulsante"}, {"Color", "Rosso"}},
                {{"Color", "Verde"}, {"Empty", ""}});
    project.Add(2, DEVTYPE_RAIL, {{"Description", "Guida DIN"}});
    // 65535 is the largest 16-bit ID, and also what the root's -1 becomes when cut to 16 bits. A
    // lookup that narrowed the ID too early would find this panel for the root.
    project.Add(65535, DEVTYPE_PANEL, {{"Description", "Quadro"}});
    CVoComponent& orphan = project.Add(3, DEVTYPE_CONSUMER, {}, {{"Description", "Propria"}});
    // No assembly has this ID, so the component is found but the next step of the lookup fails.
    orphan.SetAssemblyID(77);

    CVoNode door(1);
    CVoNode rail(2);
    CVoNode stale(9);
    CVoNode none(ID_NONE);
    CVoNode lost(3);

    EXPECT_EQ(door.GetAssemblyId(project.components), 1);
    EXPECT_EQ(door.GetDeviceType(project.components), DEVTYPE_PUSH_BUTTON_IN_DOOR);
    EXPECT_TRUE(door.IsDoorDevice(project.components));
    EXPECT_FALSE(door.IsCabinetPart(project.components));
    EXPECT_EQ(door.GetObjectProperty(project.components, "Color"), "Verde");
    EXPECT_EQ(door.GetObjectProperty(project.components, "Empty"), "");
    EXPECT_EQ(door.GetObjectProperty(project.components, "Description"), "Pulsante");

    EXPECT_EQ(rail.GetDeviceType(project.components), DEVTYPE_RAIL);
    EXPECT_TRUE(rail.IsCabinetPart(project.components));
    EXPECT_FALSE(rail.IsDoorDevice(project.components));

    // The root's special ID is no object, not even the one at the top of the ID range.
    for (const CVoNode* pNode : {&stale, &none}) {
        EXPECT_EQ(pNode->GetComponent(project.components), nullptr);
        EXPECT_EQ(pNode->GetAssemblyId(project.components), ID_NONE);
        EXPECT_EQ(pNode->GetDeviceType(project.components), 0);
        EXPECT_FALSE(pNode->IsDoorDevice(project.components));
        EXPECT_FALSE(pNode->IsCabinetPart(project.components));
        EXPECT_EQ(pNode->GetObjectProperty(project.components, "Description"), "");
    }
    EXPECT_EQ(CVoNode(65535).GetDeviceType(project.components), DEVTYPE_PANEL);

    // A component whose assembly is gone answers nothing, not even its own values.
    EXPECT_EQ(lost.GetAssemblyId(project.components), 77);
    EXPECT_EQ(lost.GetDeviceType(project.components), 0);
    EXPECT_EQ(lost.GetObjectProperty(project.components, "Description"), "");
}

TEST_F(NodeTest, SortIndexNumbersNodesWithComponentsInPreOrder)
{
    project.Add(1, DEVTYPE_CIRCUIT_BREAKER);
    project.Add(3, DEVTYPE_CIRCUIT_BREAKER);
    project.Add(4, DEVTYPE_CIRCUIT_BREAKER);
    CVoNode root(ID_NONE);
    CVoNode& a = Add(root, 1);
    // Node 2 has no component. It is passed over without using up a number.
    Add(root, 2);
    Add(root, 3);
    Add(a, 4);

    int nCounter = 1;
    // The walk visits 1, then its child 4, then 3, so 4 gets the second number although it was
    // added last. The counter is left at the next free number, 4.
    root.NumberSortIndex(project.components, nCounter);
    EXPECT_EQ(project.At(1).GetProperty("SortIndexID"), "000001");
    EXPECT_EQ(project.At(4).GetProperty("SortIndexID"), "000002");
    EXPECT_EQ(project.At(3).GetProperty("SortIndexID"), "000003");
    EXPECT_EQ(nCounter, 4);

    // Six digits are the least width, not a limit: a seven-digit number is written in full. Two
    // nodes are numbered, 1 and its child 4, which brings the counter to 1234569.
    nCounter = 1234567;
    a.NumberSortIndex(project.components, nCounter);
    EXPECT_EQ(project.At(1).GetProperty("SortIndexID"), "1234567");
    EXPECT_EQ(nCounter, 1234569);
}

TEST_F(NodeTest, DeviceNamingWalkNamesTheLastCableFirstThenTheDeviceThenTheChildren)
{
    // A question mark in the name asks for a number; a name without one, such as K7 below, is
    // kept.
    project.Add(1, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}}, {{"DeviceName", "Q?"}});
    project.Add(2, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}}, {{"DeviceName", "Q?"}});
    project.Add(3, DEVTYPE_CABLE, {{"Prefix", "W"}}, {{"DeviceName", "W?"}});
    project.Add(4, DEVTYPE_CABLE, {{"Prefix", "W"}}, {{"DeviceName", "W?"}});
    project.Add(5, DEVTYPE_CONTACTOR, {{"Prefix", "K"}}, {{"DeviceName", "K7"}});
    project.Add(6, DEVTYPE_CONTACTOR, {}, {{"DeviceName", "x?y"}});
    project.Add(7, DEVTYPE_ROOM, {{"Prefix", "R"}}, {{"DeviceName", "R?"}});
    CVoNode root(ID_NONE);
    CVoNode& q1 = Add(root, 1);
    Add(q1, 2);
    Add(q1, 3);
    Add(q1, 9);
    Add(q1, 4);
    Add(q1, 5);
    Add(root, 6);
    Add(root, 7);

    // Device 1 has the cables 3 and 4. The last one, 4, is named first and gets W1, then the
    // device gets Q1, and then the children follow in order: 2 becomes Q2 and 3 becomes W2. Cable
    // 4 has its name by then and uses no second number. Node 9 has no component and is skipped.
    root.NumberDeviceNames(project.components, false);
    EXPECT_EQ(project.Name(4), "W1");
    EXPECT_EQ(project.Name(1), "Q1");
    EXPECT_EQ(project.Name(2), "Q2");
    EXPECT_EQ(project.Name(3), "W2");
    EXPECT_EQ(project.Name(5), "K7");
    // Without a prefix the letter N is used, and the whole of "x?y" is replaced, not just the
    // question mark.
    EXPECT_EQ(project.Name(6), "N1");
    EXPECT_EQ(project.Name(7), "R1");
    // The map holds the next number to give out, so it stands at 3 after Q1 and Q2.
    EXPECT_EQ(NextDeviceNumbers["Q"], 3);
    EXPECT_EQ(NextDeviceNumbers["W"], 3);
    // Asked with count because the index operator would itself create the entry. K7 was kept, so
    // no counter for K may exist.
    EXPECT_EQ(NextDeviceNumbers.count("K"), 0u);
}

TEST_F(NodeTest, DeviceWithOneCableIsNamedAfterItsCableWithTheDashInFunctionLocationMode)
{
    struct Case {
        bool functionLocation;
        const char* device;
        const char* cable;
        const char* room;
    };
    // In function location mode the device and the cable get a leading dash, while the room is
    // written R1 in both modes.
    const Case cases[] = {{false, "Q1", "W1", "R1"}, {true, "-Q1", "-W1", "R1"}};
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so the second row would otherwise go on from the
        // first row's numbers. The components are added again for the same reason: their names
        // must contain the question mark.
        NextDeviceNumbers.clear();
        project.Add(1, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}}, {{"DeviceName", "Q?"}});
        project.Add(2, DEVTYPE_CABLE, {{"Prefix", "W"}}, {{"DeviceName", "W?"}});
        project.Add(3, DEVTYPE_ROOM, {{"Prefix", "R"}}, {{"DeviceName", "R?"}});
        // A counter that stands at 1 must give the same first number as one that is missing, as
        // with W and R here.
        NextDeviceNumbers["Q"] = 1;
        CVoNode root(ID_NONE);
        CVoNode& device = Add(root, 1);
        auto pCable = std::make_unique<CVoNode>(2);
        CVoNode& cable = *pCable;
        device.AddChild(std::move(pCable));
        // The list of the device still holds the cable, only the link back is cut. The naming walk
        // has to restore it.
        cable.SetParent(nullptr);
        Add(root, 3);
        root.NumberDeviceNames(project.components, c.functionLocation);
        EXPECT_EQ(project.Name(1), c.device);
        EXPECT_EQ(project.Name(2), c.cable);
        EXPECT_EQ(project.Name(3), c.room);
        EXPECT_EQ(cable.GetParent(), &device);
    }
}

TEST_F(NodeTest, DeviceNamingUsesThePrefixOfTheAssembly)
{
    CVoComponent& device = project.Add(1, DEVTYPE_CIRCUIT_BREAKER, {{"Prefix", "Q"}}, {{"DeviceName", "F?"}});
    // The component's own prefix and its present name both say F, yet the prefix from behind the
    // component decides and gives Q1.
    device.SetProperty("Prefix", "F");
    CVoNode root(ID_NONE);
    Add(root, 1);
    // Has no component; the walk must get past it.
    Add(root, 2);
    root.NumberDeviceNames(project.components, false);
    EXPECT_EQ(project.Name(1), "Q1");
}

class NodeFillTest : public NodeTest {
protected:
    // The description goes behind the component and the name onto it, the two places from which an
    // item's text is put together.
    CVoComponent& Device(std::uint16_t nID, DeviceType nDeviceType, const char* pszName, const char* pszDescription)
    {
        return project.Add(nID, nDeviceType, {{"Description", pszDescription}}, {{"DeviceName", pszName}});
    }

    // Inserts the root's item itself and records it in the node, since FillTreeCtrl adds only what
    // lies below hRoot. Without pOutputs no outputs are listed under the panels.
    void Fill(CVoNode& root, const std::vector<CVoComponent*>* pOutputs = nullptr,
              OutputNodeMap* pOutputNodes = nullptr)
    {
        const TreeItemId hRoot = tree.AddRoot("Progetto", 1, 1);
        root.SetTreeItem(hRoot);
        root.FillTreeCtrl(tree, project.components, project.assemblies, &project.parts, hRoot, pOutputs, pOutputNodes);
    }

    RecordingTree tree;
};

TEST_F(NodeFillTest, ItemsShowNameAndDescriptionWithTheImageOfTheirKind)
{
    Device(1, DEVTYPE_CABINET, "A1", "Armadio");
    Device(2, DEVTYPE_FRONT_PLATE, "P1", "Piastra");
    Device(3, DEVTYPE_CABLE_DUCT_INTERNAL, "C1", "Canalina");
    Device(4, DEVTYPE_CABLE_DUCT_EXTERNAL, "C2", "Canalina esterna");
    Device(5, DEVTYPE_CONSUMER, "E1", "Lampada");
    Device(6, DEVTYPE_PANEL, "QG", "Quadro generale");
    // An output shows its OutputName, so the description given here must not turn up in the
    // outline.
    Device(7, DEVTYPE_OUTPUT, "QG", "ignorata").SetProperty("OutputName", "Luci");
    Device(8, DEVTYPE_CATEGORY, "Cucina", "Categoria").SetProperty("DefaultCategory", "on");
    Device(9, DEVTYPE_CATEGORY, "Bagno", "Categoria");
    Device(10, DEVTYPE_CIRCUIT_BREAKER, "Q1", "Interruttore");
    Device(11, DEVTYPE_BLACK_BOX, "", "");

    CVoNode root(ID_NONE);
    // Odd IDs are expanded and even ones collapsed, so the plus signs in the outline must
    // alternate.
    for (std::uint16_t nID = 1; nID <= 11; ++nID)
        Add(root, nID, nID % 2 == 1);
    Fill(root);

    // The outline starts below the root's item. Brackets hold an item's two image numbers, and a
    // plus marks an expanded node. A device with neither name nor description still shows the dash
    // between them.
    EXPECT_EQ(tree.Outline(root.GetTreeItem()),
              "A1 - Armadio [15/15] +\n"
              "P1 - Piastra [16/16]\n"
              "C1 - Canalina [3/3] +\n"
              "C2 - Canalina esterna [3/3]\n"
              "E1 - Lampada [20/20] +\n"
              "QG - Quadro generale [18/18]\n"
              "QG - Luci [19/19] +\n"
              "Cucina [29/29]\n"
              "Bagno [0/0] +\n"
              "Q1 - Interruttore [4/4]\n"
              " -  [4/4] +\n");
    for (const auto& pChild : root.GetChildren()) {
        ASSERT_NE(pChild->GetTreeItem(), 0u);
        // An item leads back to its node through the address kept in its data, so the nodes must
        // live as long as the items are used.
        EXPECT_EQ(tree.At(pChild->GetTreeItem()).data, reinterpret_cast<TreeItemData>(pChild.get()));
        EXPECT_EQ(pChild->GetParent(), &root);
    }
}

TEST_F(NodeFillTest, StaleNodesShowAsDeletedAndOpeningsAsSectionsWithTheirChildren)
{
    Device(1, DEVTYPE_CIRCUIT_BREAKER, "Q1", "Interruttore");
    Device(2, DEVTYPE_CONTACTOR, "K1", "Contattore");
    CVoNode root(ID_NONE);
    // No component has ID 40. The node is shown as deleted rather than dropped, so its children
    // stay reachable.
    CVoNode& stale = Add(root, 40);
    Add(stale, 1);
    // This special ID has no component either, but it gets a text and an image of its own instead
    // of "Deleted".
    CVoNode& opening = Add(root, ID_FRONT_PLATE_OPENING, false);
    Add(opening, 2);
    Fill(root);

    EXPECT_EQ(tree.Outline(root.GetTreeItem()),
              "Deleted [0/0] +\n"
              "  Q1 - Interruttore [4/4] +\n"
              "Sezione d'apertura della piastra frontale [17/17]\n"
              "  K1 - Contattore [4/4] +\n");
    EXPECT_EQ(tree.At(stale.GetTreeItem()).data, reinterpret_cast<TreeItemData>(&stale));
    EXPECT_EQ(root.FindTreeItem(2), tree.At(opening.GetTreeItem()).children.at(0));
}

TEST_F(NodeFillTest, KindsThatAreNotListedAreLeftOutWithTheirSubtrees)
{
    const DeviceType hidden[] = {DEVTYPE_BUILDING_WALL,
                                 DEVTYPE_BUILDING_WINDOW,
                                 DEVTYPE_BUILDING_DOOR,
                                 DEVTYPE_CHANNEL_HORIZONTAL,
                                 DEVTYPE_CHANNEL_VERTICAL,
                                 DEVTYPE_CHANNEL_INNER_CORNER,
                                 DEVTYPE_CHANNEL_OUTER_CORNER,
                                 DEVTYPE_CHANNEL_ELBOW,
                                 DEVTYPE_CHANNEL_TEE,
                                 DEVTYPE_CHANNEL_END_CAP,
                                 DEVTYPE_BUILDING_WALL_DUCT,
                                 DEVTYPE_CABLE,
                                 DEVTYPE_ROOM,
                                 DEVTYPE_GRAPHIC};
    CVoNode root(ID_NONE);
    std::uint16_t nID = 1;
    for (DeviceType nDeviceType : hidden) {
        Device(nID, nDeviceType, "X", "nascosto");
        // Node 100 is of a kind that is listed, so it would show up if the walk went on below a
        // hidden node.
        Add(Add(root, nID), 100);
        ++nID;
    }
    // A component whose assembly the map lacks.
    Device(nID, DEVTYPE_CIRCUIT_BREAKER, "Q9", "senza assieme").SetAssemblyID(999);
    // Differs from a missing component: that one shows as "Deleted" with its children, while a
    // component without its assembly is left out together with its subtree.
    Add(Add(root, nID), 100);
    Device(100, DEVTYPE_CIRCUIT_BREAKER, "Q1", "figlio");
    // One listed device at the top shows that the fill did run and that the hidden kinds before it
    // don't stop it.
    Device(200, DEVTYPE_FURNITURE, "M1", "Tavolo");
    Add(root, 200);

    Fill(root);
    EXPECT_EQ(tree.Outline(root.GetTreeItem()), "M1 - Tavolo [4/4] +\n");
    EXPECT_EQ(root.FindTreeItem(100), 0u);
}

TEST_F(NodeFillTest, FunctionLocationModeShowsFullDesignations)
{
    // The mode is set on the project here, while the naming walk takes it as an argument.
    project.SetFunctionLocationMode(true);
    CVoComponent& device = Device(1, DEVTYPE_CIRCUIT_BREAKER, "-Q1", "Interruttore");
    device.SetProperty("Function", "=A1");
    device.SetProperty("Location", "+L2");
    CVoNode root(ID_NONE);
    Add(root, 1);
    Fill(root);
    EXPECT_EQ(tree.Outline(root.GetTreeItem()), "=A1 +L2 -Q1 - Interruttore [4/4] +\n");
}

TEST_F(NodeFillTest, OutputsAppearUnderTheirPanelsWithTheDevicesTheyFeed)
{
    // An output belongs to the panel with the same panel ID, and a device to the output with the
    // same link. Panel 7 thus has the outputs 1 and 2.
    Device(1, DEVTYPE_PANEL, "QG", "Quadro generale").SetPanelID(7);
    Device(2, DEVTYPE_CONSUMER, "E1", "Lampada").SetOutputLinkID(2);
    // No output has link 5, so this device is expected directly under the panel, after the
    // outputs.
    Device(3, DEVTYPE_CONSUMER, "E2", "Presa").SetOutputLinkID(5);
    Device(4, DEVTYPE_CONSUMER, "E3", "Forno").SetOutputLinkID(1);
    Device(5, DEVTYPE_CATEGORY, "Cucina", "Categoria");
    CVoComponent& o1 = Device(20, DEVTYPE_OUTPUT, "F1", "");
    o1.SetPanelID(7);
    o1.SetOutputLinkID(1);
    o1.SetProperty("OutputName", "Forno");
    o1.SetProperty("Expanded", "On");
    CVoComponent& o2 = Device(21, DEVTYPE_OUTPUT, "F2", "");
    o2.SetPanelID(7);
    o2.SetOutputLinkID(2);
    o2.SetProperty("OutputName", "Luci");
    // Only "On" with a capital letter expands an output; this one must stay collapsed.
    o2.SetProperty("Expanded", "on");
    // Has the name and the link of the first output but belongs to panel 8, which is not in the
    // tree, so it must not appear.
    CVoComponent& other = Device(22, DEVTYPE_OUTPUT, "F1", "");
    other.SetPanelID(8);
    other.SetOutputLinkID(1);
    const std::vector<CVoComponent*> outputs = {&o1, &o2, &other};

    CVoNode root(ID_NONE);
    CVoNode& panel = Add(root, 1);
    for (std::uint16_t nID : {2, 3, 4})
        Add(panel, nID);
    Add(root, 5);
    OutputNodeMap outputNodes;
    Fill(root, &outputs, &outputNodes);

    // E3 has link 1 and goes below F1, E1 has link 2 and goes below F2, so the order follows the
    // outputs and not the node list, where E1 comes first.
    EXPECT_EQ(tree.Outline(root.GetTreeItem()),
              "QG - Quadro generale [18/18] +\n"
              "  F1 - Forno [19/19] +\n"
              "    E3 - Forno [20/20] +\n"
              "  F2 - Luci [19/19]\n"
              "    E1 - Lampada [20/20] +\n"
              "  E2 - Presa [20/20] +\n"
              "Cucina - Categoria [0/0] +\n");

    // The key is the panel ID and the link, joined by a colon. The output of panel 8 leaves no
    // entry.
    ASSERT_EQ(outputNodes.size(), 2u);
    const CVoNode& forno = *outputNodes.at("7:1");
    const CVoNode& luci = *outputNodes.at("7:2");
    EXPECT_TRUE(forno.IsExpanded());
    EXPECT_FALSE(luci.IsExpanded());
    // The item of an output carries its link number as data, while a device's item carries the
    // address of its node. Code that reads the data must know which kind of item it has.
    EXPECT_EQ(tree.At(forno.GetTreeItem()).data, 1u);
    EXPECT_EQ(tree.At(luci.GetTreeItem()).data, 2u);
    EXPECT_EQ(tree.At(root.FindTreeItem(4)).parent, forno.GetTreeItem());
    EXPECT_EQ(tree.At(root.FindTreeItem(4)).data, reinterpret_cast<TreeItemData>(root.FindNode(4)));
}

TEST_F(NodeFillTest, DevicesAtTheTopAreMatchedByTheRootIdAndTheirOutputLink)
{
    // -1 is also the ID of the root. The consumer sits beside the panel, directly below the root,
    // so it is matched with outputs of panel -1 and shown under F1 although its node is no child
    // of the panel.
    Device(1, DEVTYPE_PANEL, "QG", "Quadro").SetPanelID(-1);
    Device(2, DEVTYPE_CONSUMER, "E1", "Lampada").SetOutputLinkID(3);
    CVoComponent& output = Device(20, DEVTYPE_OUTPUT, "F1", "");
    output.SetPanelID(-1);
    output.SetOutputLinkID(3);
    output.SetProperty("OutputName", "Luci");
    const std::vector<CVoComponent*> outputs = {&output};
    CVoNode root(ID_NONE);
    Add(root, 1);
    Add(root, 2);
    OutputNodeMap outputNodes;
    Fill(root, &outputs, &outputNodes);
    EXPECT_EQ(tree.Outline(root.GetTreeItem()),
              "QG - Quadro [18/18] +\n"
              "  F1 - Luci [19/19]\n"
              "    E1 - Lampada [20/20] +\n");
    EXPECT_EQ(outputNodes.count("-1:3"), 1u);
}

TEST_F(NodeFillTest, EachFillInsertsFreshItemsAndRecordsThem)
{
    Device(1, DEVTYPE_CIRCUIT_BREAKER, "Q1", "Interruttore");
    CVoNode root(ID_NONE);
    Add(root, 1);
    Fill(root);
    // Kept to show that the second fill overwrites the number in the node, which refers to a
    // deleted item once the tree is emptied.
    const TreeItemId hFirst = root.FindTreeItem(1);
    tree.DeleteAllItems();
    Fill(root);
    EXPECT_NE(root.FindTreeItem(1), hFirst);
    EXPECT_EQ(tree.At(root.FindTreeItem(1)).text, "Q1 - Interruttore");
}

}  // namespace
