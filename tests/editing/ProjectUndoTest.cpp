/*
 * Checks how a project goes back to earlier states and forward again, with one history for the
 * installation data and another held by the panel. The fixture builds a small project in memory;
 * the tests change it, mostly through AddObject and Edit, and compare what snapshots, Undo, Redo
 * and RevertLastChange give back. A state is recorded before the change is made, so an undo entry
 * holds what the change replaced. The tree type passed to a call picks the history it works on.
 * The last test looks at program-wide maps that must outlive discarded snapshots.
 */
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"

namespace {

class ProjectUndoTest : public ::testing::Test {
protected:
    // The page has to be pushed before AddObject runs, because AddObject places its symbol on the
    // front page and front() on an empty vector is undefined.
    ProjectUndoTest()
    {
        project.m_arrInstallationPages.push_back(std::make_unique<CVoPaper>());
        project.m_arrViewpoints.push_back(std::make_unique<CVoViewpoint>());
        project.m_nodeCategoryTree.AddChild(std::make_unique<CVoNode>(100));
        project.m_arrPanels.push_back(std::make_unique<CVoPanel>());
        // An index into m_arrPanels. It makes the panel pushed above the one whose stacks the
        // circuit and cabinet trees use.
        project.m_nActivePanel = 0;
        AddObject(1);
    }

    // An installation object under the root, with its symbol on the first page.
    void AddObject(std::uint16_t nID)
    {
        auto object = std::make_unique<CVoComponent>();
        object->SetProperty("DeviceName", "E" + std::to_string(nID));
        // The same ID ties three places together: the map key, the tree node and the symbol's
        // component ID. A test that an object is gone has to look in all three.
        project.m_mapInstallationObjects[nID] = std::move(object);
        project.m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(nID));
        auto symbol = std::make_unique<CVoDataCollection>();
        symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
        symbol->SetComponentID(nID);
        project.m_arrInstallationPages.front()->AddObject(std::move(symbol));
    }

    // One recorded installation edit: the project name takes the number.
    void Edit(int n)
    {
        // The push comes first, so the entry carries the former name: Edit(2) after Edit(1) stores
        // "edit 1".
        project.PushUndo(TREE_INSTALLATION);
        project.SetProperty("ProjectName", "edit " + std::to_string(n));
    }

    CVoPanel& Panel() { return *project.m_arrPanels.front(); }

    CVoProject project;
};

TEST_F(ProjectUndoTest, RestoringASnapshotTakenBeforeAnAdditionRemovesIt)
{
    project.SetProperty("ProjectName", "before");
    std::unique_ptr<CVoProject> snapshot = project.CreateSnapshot();
    AddObject(2);
    project.SetProperty("ProjectName", "after");
    project.m_nodeCategoryTree.AddChild(std::make_unique<CVoNode>(101));
    // The selection names the object that the restore takes away, so it has to end at ID_NONE
    // rather than keep an ID without an object.
    project.m_nSelectedInstallationId = 2;
    project.RestoreSnapshot(*snapshot);

    EXPECT_EQ(project.m_mapInstallationObjects.count(2), 0u);
    EXPECT_EQ(project.m_nodeInstallationTree.FindNode(2), nullptr);
    EXPECT_EQ(project.m_arrInstallationPages.front()->FindSymbolInstance(2), nullptr);
    EXPECT_NE(project.m_arrInstallationPages.front()->FindSymbolInstance(1), nullptr);
    EXPECT_EQ(project.GetProperty("ProjectName"), "before");
    EXPECT_EQ(project.m_nodeCategoryTree.GetChildCount(), 1u);
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
    // Nodes point back to their parent. After a restore that must be the live root, since a
    // pointer into the snapshot's tree would dangle once the snapshot is destroyed.
    EXPECT_EQ(project.m_nodeInstallationTree.GetChild(0)->GetParent(), &project.m_nodeInstallationTree);

    // The snapshot is unchanged: a second restore gives the same state.
    AddObject(3);
    project.RestoreSnapshot(*snapshot);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), 1u);
    EXPECT_EQ(project.m_nodeInstallationTree.GetChildCount(), 1u);
    // One page and one viewpoint after two restores show that a restore replaces these lists
    // instead of appending to them.
    EXPECT_EQ(project.m_arrInstallationPages.size(), 1u);
    EXPECT_EQ(project.m_arrViewpoints.size(), 1u);
}

TEST_F(ProjectUndoTest, ASnapshotHoldsTheInstallationDataOnly)
{
    std::unique_ptr<CVoProject> snapshot = project.CreateSnapshot();
    EXPECT_EQ(snapshot->m_mapInstallationObjects.size(), 1u);
    // Object 1 is in both maps at different addresses, so a later edit of the live object cannot
    // reach the snapshot.
    EXPECT_NE(snapshot->m_mapInstallationObjects.at(1).get(), project.m_mapInstallationObjects.at(1).get());
    EXPECT_TRUE(snapshot->m_arrPanels.empty());
    EXPECT_TRUE(snapshot->m_mapAssemblies.empty());
    // A snapshot publishes nothing.
    EXPECT_EQ(ProjectAssemblies, &project.m_mapAssemblies);
    EXPECT_EQ(ProjectPropertyMap, &project.m_mapProperties);
}

TEST_F(ProjectUndoTest, PanelDataAreOutsideTheInstallationSnapshots)
{
    Panel().SetProperty("PanelName", "Main");
    Edit(1);
    Panel().SetProperty("PanelName", "Sub");
    // The entry was pushed while the panel was called "Main". Undo takes back the project name but
    // leaves the later "Sub" alone.
    project.Undo(TREE_INSTALLATION);
    EXPECT_EQ(Panel().GetProperty("PanelName"), "Sub");
}

TEST_F(ProjectUndoTest, ARestoreWithFewerPagesKeepsTheCurrentPageOnAPage)
{
    // With page 2 current, a restore to one page must give index 0, to two pages index 1 and to
    // three pages index 2. No pages give 0 as well, although there is then no page at that index.
    struct Case {
        int pagesInSnapshot;
        int current;
        int expected;
    };
    for (const Case& c : {Case{1, 2, 0}, Case{2, 2, 1}, Case{3, 2, 2}, Case{0, 2, 0}}) {
        project.m_arrInstallationPages.resize(c.pagesInSnapshot);
        // Growing the vector with resize adds null pointers, as when the second case goes from one
        // page to two, so the gaps are filled before the snapshot is taken.
        for (auto& page : project.m_arrInstallationPages)
            if (!page)
                page = std::make_unique<CVoPaper>();
        std::unique_ptr<CVoProject> snapshot = project.CreateSnapshot();
        project.m_arrInstallationPages.resize(3);
        for (auto& page : project.m_arrInstallationPages)
            if (!page)
                page = std::make_unique<CVoPaper>();
        // Set after the snapshot was taken. The 1 expected in the second case therefore comes from
        // limiting this live index, as the snapshot was taken with page 0 current.
        project.m_nCurrentInstallationPage = c.current;
        project.RestoreSnapshot(*snapshot);
        EXPECT_EQ(project.m_arrInstallationPages.size(), static_cast<std::size_t>(c.pagesInSnapshot));
        EXPECT_EQ(project.m_nCurrentInstallationPage, c.expected) << c.pagesInSnapshot << " pages";
    }
}

TEST_F(ProjectUndoTest, SixEditsKeepFive)
{
    for (int n = 1; n <= 6; ++n)
        Edit(n);
    EXPECT_EQ(project.m_arrUndo.size(), CVoProject::kUndoDepth);
    while (project.CanUndo(TREE_INSTALLATION))
        project.Undo(TREE_INSTALLATION);
    // The six pushes stored the empty name and then "edit 1" to "edit 5". The sixth pushed out the
    // empty one, so undoing everything stops at "edit 1".
    EXPECT_EQ(project.GetProperty("ProjectName"), "edit 1");
    EXPECT_EQ(project.m_arrRedo.size(), CVoProject::kUndoDepth);
}

TEST_F(ProjectUndoTest, UndoTwiceRedoOnceThenANewEdit)
{
    Edit(1);
    Edit(2);
    // The edits were pushed for the installation tree and are undone through the category tree,
    // which works on the same stacks.
    project.Undo(TREE_CATEGORY);
    project.Undo(TREE_CATEGORY);
    EXPECT_EQ(project.GetProperty("ProjectName"), "");
    project.Redo(TREE_CATEGORY);
    EXPECT_EQ(project.GetProperty("ProjectName"), "edit 1");
    EXPECT_EQ(project.m_arrRedo.size(), 1u);
    ASSERT_EQ(project.m_arrUndo.size(), 1u);
    // The redone state's predecessor heads the undo stack.
    EXPECT_EQ(project.m_arrUndo.front()->GetProperty("ProjectName"), "");
    // Redo still holds "edit 2" here. A new edit starts from "edit 1", so that entry no longer
    // follows from the current state and must go.
    Edit(3);
    EXPECT_FALSE(project.CanRedo(TREE_INSTALLATION));
}

TEST_F(ProjectUndoTest, RevertLastChangeLeavesNoTrace)
{
    for (int n = 1; n <= 5; ++n)
        Edit(n);
    Edit(6);
    // The push for the sixth edit stored "edit 5". The revert restores that entry and removes it,
    // but unlike Undo it puts nothing on the redo stack.
    project.RevertLastChange(TREE_INSTALLATION);
    EXPECT_EQ(project.GetProperty("ProjectName"), "edit 5");
    EXPECT_FALSE(project.CanRedo(TREE_INSTALLATION));
    // Five were held before the push; the oldest fell off.
    EXPECT_EQ(project.m_arrUndo.size(), 4u);
}

TEST_F(ProjectUndoTest, RevertWithNothingToUndoKeepsTheRedoHistory)
{
    Edit(1);
    project.Undo(TREE_INSTALLATION);
    ASSERT_EQ(project.m_arrRedo.size(), 1u);
    // The undo stack is empty now, so the revert must do nothing at all, which includes leaving
    // the redo entry in place.
    project.RevertLastChange(TREE_INSTALLATION);
    EXPECT_EQ(project.m_arrRedo.size(), 1u);
    project.Redo(TREE_INSTALLATION);
    EXPECT_EQ(project.GetProperty("ProjectName"), "edit 1");
}

TEST_F(ProjectUndoTest, TheTreeTypeChoosesTheStacks)
{
    project.PushUndo(TREE_CABINET);
    EXPECT_TRUE(project.CanUndo(TREE_CIRCUIT));
    EXPECT_TRUE(Panel().CanUndo());
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
    project.PushUndo(TREE_CATEGORY);
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
    // Neither value has a history: the push must store nothing, and the two stack sizes checked
    // below stay at one.
    for (TreeType other : {TREE_PROJECT, static_cast<TreeType>(7)}) {
        project.PushUndo(other);
        EXPECT_FALSE(project.CanUndo(other));
        EXPECT_FALSE(project.CanRedo(other));
    }
    EXPECT_EQ(project.m_arrUndo.size(), 1u);
    EXPECT_EQ(Panel().GetUndoStack().size(), 1u);

    project.Undo(TREE_CIRCUIT);
    EXPECT_TRUE(project.CanRedo(TREE_CABINET));
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));

    // Without an active panel the panel trees do nothing.
    project.m_nActivePanel = 5;
    // There is one panel, so index 5 finds none. That panel still holds the redo entry from the
    // undo above, yet CanRedo has to answer false.
    project.PushUndo(TREE_CIRCUIT);
    project.Undo(TREE_CIRCUIT);
    EXPECT_FALSE(project.CanUndo(TREE_CIRCUIT));
    EXPECT_FALSE(project.CanRedo(TREE_CIRCUIT));
}

// Every tree's step, with a change to step over or none; the category tree selects among the
// installation's objects, so its selection is the installation's.
TEST_F(ProjectUndoTest, AnUndoStepDissolvesAMultipleSelection)
{
    using Step = void (CVoProject::*)(TreeType);
    const struct {
        TreeType nTree;
        TreeType nSelectionOf;
    } trees[] = {{TREE_INSTALLATION, TREE_INSTALLATION},
                 {TREE_CATEGORY, TREE_INSTALLATION},
                 {TREE_CIRCUIT, TREE_CIRCUIT},
                 {TREE_CABINET, TREE_CABINET}};
    for (Step step : {&CVoProject::Undo, &CVoProject::Redo, &CVoProject::RevertLastChange}) {
        for (const auto& tree : trees) {
            for (const bool bHistory : {false, true}) {
                SCOPED_TRACE(std::to_string(tree.nTree) + (bHistory ? " with a change" : ""));
                project.SetSelectedId(ID_MULTIPLE_SELECTION, tree.nTree);
                project.m_arrSelection = {1, 2};
                // The snapshots hold the multiple selection too.
                if (bHistory) {
                    project.PushUndo(tree.nTree);
                    // Redo needs an entry on the redo stack, and the push fills the undo stack, so
                    // an undo moves it across. That undo already dissolves the selection, which is
                    // why it is set again below.
                    if (step == &CVoProject::Redo)
                        project.Undo(tree.nTree);
                    project.SetSelectedId(ID_MULTIPLE_SELECTION, tree.nTree);
                    project.m_arrSelection = {1, 2};
                }
                (project.*step)(tree.nTree);
                EXPECT_EQ(project.GetSelectedId(tree.nSelectionOf), ID_NONE);
                EXPECT_TRUE(project.m_arrSelection.empty());
            }
        }
    }
    // A single selection stays.
    project.ClearUndoRedo();
    // With the history cleared there is nothing to step to, and 1 is an ordinary object ID, so the
    // undo must leave the selection as it is.
    project.SetSelectedId(1, TREE_INSTALLATION);
    project.Undo(TREE_INSTALLATION);
    EXPECT_EQ(project.GetSelectedId(TREE_INSTALLATION), 1);
}

}  // namespace

TEST_F(ProjectUndoTest, SnapshotsThatGoLeaveTheLiveProjectsNumbersAndTitleBlocks)
{
    // These maps belong to the whole program, not to one project object. Destroying a project that
    // served as a snapshot must not empty them, while Clear on the live project does.
    NextDeviceNumbers["Q"] = 7;
    SymbolMap["CircuitDiagramTemplate"] = std::make_unique<CVoDataCollection>();
    Edit(1);
    Edit(2);
    project.ClearUndoRedo();
    project.CreateSnapshot().reset();

    EXPECT_EQ(NextDeviceNumbers["Q"], 7);
    EXPECT_TRUE(SymbolMap.contains("CircuitDiagramTemplate"));

    project.Clear();
    EXPECT_TRUE(NextDeviceNumbers.empty());
    EXPECT_FALSE(SymbolMap.contains("CircuitDiagramTemplate"));
}
