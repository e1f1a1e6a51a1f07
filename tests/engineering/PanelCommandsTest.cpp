/*
 * Runs the project's commands on panels, installation objects and categories, and checks that
 * data, tree nodes and page symbols change together. A panel exists both as an entry in
 * m_arrPanels and as an installation object that holds its index, so creating, copying and
 * deleting must keep the two in step. NewPanel, CopyActivePanel and a confirmed DeleteActivePanel
 * also clear the undo history, which the cases prove by pushing a snapshot first. Questions to the
 * user go to the recording prompt, where a Cancel has to be queued before the command runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/InstallationFixture.h"
#include "support/RecordingPrompt.h"

namespace {

class PanelCommandsTest : public InstallationFixture {
protected:
    // The generic panel gets a size, so that its object shows as a box on the page.
    PanelCommandsTest()
    {
        // The base fixture is constructed first, so the part record of the panel assembly must
        // already exist here; at would throw if it did not.
        CVoEquipment& record = *project.m_mapPartRecords.at("P" + std::to_string(kPanelAssembly));
        record.SetProperty("Width", "300.00mm");
        record.SetProperty("Length", "600.00mm");
    }

    // The installation objects bound to panels, by panel index.
    std::vector<int> PanelObjectIds() const
    {
        // Entry i belongs to panel i. Deleting a panel shifts the indexes, so the list must be
        // taken beforehand to find the object of a deleted panel.
        std::vector<int> ids;
        for (int i = 0; i < static_cast<int>(project.m_arrPanels.size()); ++i)
            ids.push_back(project.FindPanelObjectId(i));
        return ids;
    }

    // Without a queued answer a question counts as confirmed, which the cases rely on when they
    // repeat a cancelled command.
    RecordingPrompt prompts;
};

TEST_F(PanelCommandsTest, NewPanelPlacesAPanelObjectBoundToNewPanelData)
{
    // Without this snapshot CanUndo could be false anyway, and the check that a new panel clears
    // the history would show nothing.
    project.PushUndo(TREE_INSTALLATION);
    project.NewPanel();
    ASSERT_EQ(project.m_arrPanels.size(), 1u);
    EXPECT_EQ(project.GetPanelName(0), LoadResString(IDS_PANEL_DEFAULT_NAME) + "1");
    EXPECT_EQ(project.m_nActivePanel, 0);
    const int id = project.FindPanelObjectId(0);
    ASSERT_GE(id, 0);
    EXPECT_NE(Page().FindSymbolInstance(id), nullptr);
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION)) << "a new panel clears the history";

    project.NewPanel();
    EXPECT_EQ(project.GetPanelName(1), LoadResString(IDS_PANEL_DEFAULT_NAME) + "2");
    EXPECT_EQ(project.m_nActivePanel, 1);
}

TEST_F(PanelCommandsTest, WithoutAGenericPanelAssemblyNewPanelDoesNothing)
{
    // The panel object is made from this assembly. Without it NewPanel must not add the panel data
    // either, or a panel with no object would remain.
    project.m_mapAssemblies.erase(kPanelAssembly);
    project.NewPanel();
    EXPECT_TRUE(project.m_arrPanels.empty());
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
}

TEST_F(PanelCommandsTest, CopyAddsANamedCopyWithItsObjectAndKeepsTheActivePanel)
{
    project.NewPanel();
    project.GetActivePanel()->SetProperty("PanelModularSpace", "24");
    // Pushed after NewPanel, which clears the history itself, so that the copy has a snapshot to
    // remove.
    project.PushUndo(TREE_INSTALLATION);
    project.CopyActivePanel();
    ASSERT_EQ(project.m_arrPanels.size(), 2u);
    EXPECT_EQ(project.GetPanelName(1), LoadResString(IDS_PANEL_DEFAULT_NAME) + "1-1");
    EXPECT_EQ(project.GetPanel(1)->GetProperty("PanelModularSpace"), "24");
    EXPECT_EQ(project.m_nActivePanel, 0);
    const int copy = project.FindPanelObjectId(1);
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, project.FindPanelObjectId(0));
    EXPECT_NE(Page().FindSymbolInstance(copy), nullptr);
    EXPECT_EQ(NodeOf(copy)->GetParent(), &project.m_nodeInstallationTree);
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
}

TEST_F(PanelCommandsTest, CopyWithoutAnInstallationPageCopiesOnlyTheData)
{
    project.NewPanel();
    // The pages go only after NewPanel, so the original panel still has its object. The copy has
    // no page to be placed on, and the number of objects must stay the same.
    project.m_arrInstallationPages.clear();
    const std::size_t objects = project.m_mapInstallationObjects.size();
    project.CopyActivePanel();
    EXPECT_EQ(project.m_arrPanels.size(), 2u);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), objects);
}

TEST_F(PanelCommandsTest, TheLastPanelIsNeverDeleted)
{
    project.NewPanel();
    project.DeleteActivePanel();
    EXPECT_EQ(project.m_arrPanels.size(), 1u);
    // The command gives up before asking, so the user sees no question about a panel that would
    // stay anyway.
    EXPECT_TRUE(prompts.Empty());
}

TEST_F(PanelCommandsTest, DeletingAPanelAsksThenTakesItsObjectAndItsHistory)
{
    project.NewPanel();
    project.NewPanel();
    project.NewPanel();
    const std::vector<int> objects = PanelObjectIds();
    // Deleting the middle of three panels shows both sides: panel 0 becomes active, and the former
    // panel 2 moves to index 1, with the panel ID in its object lowered to match.
    project.SetActivePanelIndex(1);
    project.PushUndo(TREE_INSTALLATION);

    // The same command runs twice. Cancelled, it must leave the panels, the history and the active
    // index alone; the second call has no queued answer and goes through.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    project.DeleteActivePanel();
    EXPECT_EQ(project.m_arrPanels.size(), 3u);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts().front(), "Eliminare il pannello attivo '" + project.GetPanelName(1) + "' permanente?");
    EXPECT_EQ(prompts.Entries().front().buttons, PromptButtons::OkCancel);
    EXPECT_TRUE(project.CanUndo(TREE_INSTALLATION));
    EXPECT_EQ(project.m_nActivePanel, 1) << "Cancel leaves the panel that was kept active";

    const std::string third = project.GetPanelName(2);
    project.DeleteActivePanel();
    ASSERT_EQ(project.m_arrPanels.size(), 2u);
    EXPECT_EQ(project.m_nActivePanel, 0);
    EXPECT_EQ(project.GetPanelName(1), third);
    EXPECT_EQ(project.GetObject(objects[1], TREE_INSTALLATION), nullptr);
    EXPECT_EQ(Page().FindSymbolInstance(objects[1]), nullptr);
    EXPECT_EQ(NodeOf(objects[1]), nullptr);
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(objects[2])).GetPanelID(), 1) << "later panels move down";
    EXPECT_FALSE(project.CanUndo(TREE_INSTALLATION));
}

TEST_F(PanelCommandsTest, DeletingAnObjectHandsWhatItFeedsToTheRoot)
{
    const int box = AddAt(kJunction, 1000, 1000);
    const int outlet = AddAt(kOutlet, 2000, 1000);
    // The outlet is moved under the box first. Otherwise its parent could be the root already, and
    // the check after the deletion would prove nothing.
    ASSERT_TRUE(project.MoveInstallationNodes(NodeOf(box), {outlet}, TREE_INSTALLATION));
    const int cable = Connect(box, outlet, {{2000, 1000}, {1000, 1000}});
    ASSERT_GE(cable, 0);

    EXPECT_TRUE(project.DeleteNode(NodeOf(box), TREE_INSTALLATION));
    EXPECT_EQ(project.GetObject(box, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(SymbolOf(box), nullptr);
    ASSERT_NE(NodeOf(outlet), nullptr);
    EXPECT_EQ(NodeOf(outlet)->GetParent(), &project.m_nodeInstallationTree);
    EXPECT_EQ(project.GetObject(cable, TREE_INSTALLATION), nullptr) << "the outlet's cable ran to the box";
    EXPECT_EQ(SymbolOf(cable), nullptr);
}

TEST_F(PanelCommandsTest, DeletingACategoryDropsItFromTheDefaultSets)
{
    AddCategoryObject(100, "Luce");
    // 101 is a child of 100, and the default set below names the child. Deleting 100 removes both,
    // so a set naming 101 must fall back to "-1" although 101 was not deleted directly.
    AddCategoryObject(101, "Emergenza", 100);
    project.m_mapDefaultSets["Consumer"]["Category"] = "101";
    project.m_mapDefaultSets["Cable"]["Category"] = "-1";
    EXPECT_TRUE(project.DeleteNode(project.m_nodeCategoryTree.FindNode(100), TREE_CATEGORY));
    EXPECT_EQ(project.GetObject(100, TREE_CATEGORY), nullptr);
    EXPECT_EQ(project.GetObject(101, TREE_CATEGORY), nullptr);
    EXPECT_EQ(project.m_nodeCategoryTree.GetChildCount(), 0u);
    EXPECT_EQ(project.m_mapDefaultSets["Consumer"]["Category"], "-1");
}

TEST_F(PanelCommandsTest, DeletingACategoryFreesTheObjectsThatNamedIt)
{
    AddCategoryObject(100, "Luce");
    AddCategoryObject(101, "Emergenza", 100);
    AddCategoryObject(102, "Prese");
    const int lamp = AddAt(kOutlet, 1000, 1000);
    const int emergency = AddAt(kOutlet, 2000, 1000);
    const int socket = AddAt(kOutlet, 3000, 1000);
    // The lamp names the deleted category, the emergency light its subcategory, and the socket an
    // unrelated category that it must keep.
    project.SetObjectProperty(lamp, TREE_INSTALLATION, "Category", "100");
    project.SetObjectProperty(emergency, TREE_INSTALLATION, "Category", "101");
    project.SetObjectProperty(socket, TREE_INSTALLATION, "Category", "102");

    EXPECT_TRUE(project.DeleteNode(project.m_nodeCategoryTree.FindNode(100), TREE_CATEGORY));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(lamp)).GetProperty("Category"), "-1");
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(emergency)).GetProperty("Category"), "-1")
        << "a subcategory goes with its parent";
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(socket)).GetProperty("Category"), "102");

    // The freed ID comes back for the next category; the objects must not join it.
    ASSERT_TRUE(project.AddCategory("Nuova"));
    EXPECT_EQ(ObjectAt(static_cast<std::uint16_t>(lamp)).GetProperty("Category"), "-1");
}

TEST_F(PanelCommandsTest, DeletingTheSelectedInstallationNodeTakesItsObjectAndSymbol)
{
    const int outlet = AddAt(kOutlet, 2000, 1000);
    project.SetSelectedId(outlet, TREE_INSTALLATION);
    EXPECT_TRUE(project.DeleteSelectedInstallationNode());
    EXPECT_EQ(project.GetObject(outlet, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(SymbolOf(outlet), nullptr);
    EXPECT_EQ(NodeOf(outlet), nullptr);

    // With -1 selected there is no object to delete, so the command answers false and leaves the
    // tree whole.
    project.SetSelectedId(-1, TREE_INSTALLATION);
    EXPECT_FALSE(project.DeleteSelectedInstallationNode()) << "the root is never deleted";
    EXPECT_EQ(project.m_nodeInstallationTree.GetParent(), nullptr);
}

TEST_F(PanelCommandsTest, InsertingMakesAnObjectOfTheTreeOrNothing)
{
    const std::size_t installation = project.m_mapInstallationObjects.size();
    EXPECT_TRUE(project.InsertComponent(kOutlet, TREE_INSTALLATION));
    EXPECT_EQ(project.m_mapInstallationObjects.size(), installation + 1);

    // A panel is needed here so that the circuit insert fails for its unknown assembly and not for
    // want of a panel.
    project.NewPanel();
    ASSERT_NE(project.GetActivePanel(), nullptr);
    const CVoPanel& panel = *project.GetActivePanel();
    // Counted again, because NewPanel has added an installation object of its own.
    const std::size_t installationWithPanel = project.m_mapInstallationObjects.size();
    const std::size_t components = panel.GetComponents().size();
    EXPECT_FALSE(project.InsertComponent(0xFFFF, TREE_CIRCUIT)) << "no such assembly";
    EXPECT_FALSE(project.InsertComponent(kOutlet, TREE_CATEGORY));
    EXPECT_EQ(panel.GetComponents().size(), components);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), installationWithPanel);
}

TEST_F(PanelCommandsTest, AutomaticPlacementAsksOnlyWhenItChangesSomething)
{
    EXPECT_FALSE(project.SetPlacementAutomatic()) << "no panel";
    project.NewPanel();
    // A new panel accepts automatic placement without a question, so nothing is recorded.
    EXPECT_TRUE(project.SetPlacementAutomatic());
    EXPECT_TRUE(prompts.Empty());

    project.SetPlacementManual();
    // Leaving manual placement does ask. Cancel answers false and keeps it manual; the repeated
    // call below is confirmed and also selects placement by circuit.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    EXPECT_FALSE(project.SetPlacementAutomatic());
    EXPECT_TRUE(project.IsPlacementManual());
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ASK_AUTOMATIC_PLACEMENT)}));

    EXPECT_TRUE(project.SetPlacementAutomatic());
    EXPECT_TRUE(project.IsPlacementAutomatic());
    EXPECT_TRUE(project.IsPlacementByCircuit());
}

TEST_F(PanelCommandsTest, RecalculatingLaysOutOnceAndThenKeepsThePlacement)
{
    project.NewPanel();
    // Ends in manual placement by position, so the layout just made is kept. The command pushes no
    // snapshot on the panel, so a caller that wants undo must take one beforehand.
    project.RecalculateActivePanel();
    EXPECT_TRUE(project.IsPlacementManual());
    EXPECT_TRUE(project.IsPlacementByPosition());
    EXPECT_FALSE(project.GetActivePanel()->CanUndo()) << "the edit around it takes the snapshot";

    project.SetPlacementSemiAutomatic();
    EXPECT_TRUE(project.IsPlacementSemiAutomatic());
    EXPECT_TRUE(project.IsPlacementByPosition());
}

TEST_F(PanelCommandsTest, TreeRootsFollowTheKind)
{
    // The circuit root is null while there is no active panel, whereas the installation root
    // belongs to the project and is there from the start. The category tree is not handed out
    // here; the deletion cases reach it through m_nodeCategoryTree.
    EXPECT_EQ(project.GetTreeRoot(TREE_CIRCUIT), nullptr);
    EXPECT_EQ(project.GetTreeRoot(TREE_INSTALLATION), &project.m_nodeInstallationTree);
    EXPECT_EQ(project.GetTreeRoot(TREE_CATEGORY), nullptr);
    project.NewPanel();
    EXPECT_EQ(project.GetTreeRoot(TREE_CABINET), project.GetActivePanel()->GetTreeRoot(TREE_CABINET));
}

TEST_F(PanelCommandsTest, ReferenceLinksNameTheReferenceAboveAndBelow)
{
    // Objects 1 to 4 form a chain in which 3 is a socket. Only the direct neighbour counts: 2 gets
    // "R1" from above but nothing from below, and 4 gets nothing from above, although references
    // lie beyond the socket.
    AddObject(1, kReferenceAssembly, ID_NONE, {{"DeviceName", "R1"}, {"ReferenceLinkNameIn", "stale"}});
    AddObject(2, kReferenceAssembly, 1, {{"DeviceName", "R2"}});
    AddObject(3, kSocketAssembly, 2, {{"DeviceName", "X1"}});
    AddObject(4, kReferenceAssembly, 3, {{"DeviceName", "R4"}});
    // The stale names here and on object 1 show that a link without a neighbour is emptied, not
    // left as it was.
    PutObject(5, kReferenceAssembly, {{"DeviceName", "R5"}, {"ReferenceLinkNameOut", "stale"}});
    project.UpdateReferenceLinks(TREE_INSTALLATION);
    EXPECT_EQ(ObjectAt(1).GetProperty("ReferenceLinkNameIn"), "");
    EXPECT_EQ(ObjectAt(1).GetProperty("ReferenceLinkNameOut"), "R2");
    EXPECT_EQ(ObjectAt(2).GetProperty("ReferenceLinkNameIn"), "R1");
    EXPECT_EQ(ObjectAt(2).GetProperty("ReferenceLinkNameOut"), "");
    EXPECT_EQ(ObjectAt(4).GetProperty("ReferenceLinkNameIn"), "") << "below a socket, not a reference";
    EXPECT_EQ(ObjectAt(5).GetProperty("ReferenceLinkNameOut"), "");
}

}  // namespace
