/*
 * Checks how a project keeps and uses its selection. The state lies in two members:
 * m_arrSelection, the ids in the order they were picked, and m_nSelectedInstallationId, which
 * holds one id, ID_NONE or ID_MULTIPLE_SELECTION. The first tests go through ToggleSelected; the
 * later ones mostly write both members directly, so that ids without an object can be selected
 * too. From there they filter, group, colour, delete and replace what is selected, and look at the
 * objects and the selection left behind.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editing/SelectionFilterCases.h"
#include "model/Component.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"
#include "support/InstallationFixture.h"
#include "support/RecordingPrompt.h"

namespace {

class ProjectSelectionTest : public InstallationFixture {
protected:
    ProjectSelectionTest()
    {
        UseOnePage(6000, 4000);
        first = AddAt(kOutlet, 1000, 1000);
        second = AddAt(kOutlet, 2000, 1000);
    }

    int first = -1;
    int second = -1;
};

TEST_F(ProjectSelectionTest, TogglingTwiceLeavesTheSelectionAsItWasAndKeepsTheOrder)
{
    // The later outlet is picked first, so a list sorted by creation would not pass for one in
    // picking order.
    project.ToggleSelected(second, TREE_INSTALLATION);
    project.ToggleSelected(first, TREE_INSTALLATION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<std::int32_t>{second, first}));
    EXPECT_EQ(project.GetFirstSelectedId(), second);

    // "first" stands last in the list, so dropping and appending it restores the same order:
    // {second, first}, {second}, {second, first}.
    project.ToggleSelected(first, TREE_INSTALLATION);
    project.ToggleSelected(first, TREE_INSTALLATION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<std::int32_t>{second, first}));

    // An id without an object and an installation id offered for the circuit tree are both
    // ignored; the count stays 2.
    project.ToggleSelected(4711, TREE_INSTALLATION);
    project.ToggleSelected(first, TREE_CIRCUIT);
    EXPECT_EQ(project.GetSelectionCount(), 2);

    project.ClearSelection();
    EXPECT_EQ(project.GetSelectionCount(), 0);
    EXPECT_EQ(project.GetFirstSelectedId(), -1);
}

TEST_F(ProjectSelectionTest, SelectedObjectsSkipIdsWithoutObjectButCountThem)
{
    // The result counts the ids, 3, while the vector receives just the 2 objects found. A caller
    // must take its bounds from the vector, not from the result.
    project.m_arrSelection = {first, 4711, second};
    std::vector<CVoComponent*> objects;
    EXPECT_EQ(project.GetSelectedObjects(objects, TREE_INSTALLATION), 3);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], project.GetObject(first, TREE_INSTALLATION));
    EXPECT_EQ(objects[1], project.GetObject(second, TREE_INSTALLATION));
}

// The viewpoint's flag counts for the installation tree alone; with it set, the circuit and
// cabinet trees still report no trackers.
TEST_F(ProjectSelectionTest, TrackersFollowTheActiveViewpointOnInstallationPagesOnly)
{
    CVoViewpoint* viewpoint = project.GetActiveViewpoint();
    ASSERT_NE(viewpoint, nullptr);
    viewpoint->m_bTrackers = true;
    EXPECT_TRUE(project.GetShowTrackers(TREE_INSTALLATION));
    EXPECT_FALSE(project.GetShowTrackers(TREE_CIRCUIT));
    EXPECT_FALSE(project.GetShowTrackers(TREE_CABINET));
    viewpoint->m_bTrackers = false;
    EXPECT_FALSE(project.GetShowTrackers(TREE_INSTALLATION));
}

}  // namespace

namespace {

constexpr std::uint16_t kWallDuct = 60;
constexpr std::uint16_t kNarrowChannel = 61;  // no width of its own, another length

// Adds a channel, a wall duct and an output to the two outlets. The channel's own 50 by 1000 mm
// differ from the 0 by 500 mm of kNarrowChannel, so a replacement shows which sizes it took.
class SelectionSetTest : public ProjectSelectionTest {
protected:
    SelectionSetTest()
    {
        Kind(kWallDuct, DEVTYPE_BUILDING_WALL_DUCT, {{"Image", "Wall.xml"}});
        Kind(kNarrowChannel, DEVTYPE_CHANNEL_HORIZONTAL,
             {{"Image", "Channel.xml"}, {"Width", "0.00mm"}, {"Length", "500.00mm"}});
        channel = AddAt(kGenericChannel, 3000, 2000);
        duct = AddAt(kWallDuct, 3000, 3000);
        // A file may hold an output among the installation objects; a selection never keeps one.
        output = project.GetFreeObjectId();
        // Put straight into the map under a free id, the way a loaded file could leave it, instead
        // of through AddAt.
        auto object = std::make_unique<CVoComponent>();
        object->SetAssemblyID(kOutput);
        project.m_mapInstallationObjects[static_cast<std::uint16_t>(output)] = std::move(object);
        // A drawn channel carries its own sizes.
        project.m_mapInstallationObjects.at(channel)->SetProperty("Width", "50.00mm");
        project.m_mapInstallationObjects.at(channel)->SetProperty("Length", "1000.00mm");
    }

    // The first element speaks for the whole symbol, which therefore must have at least one.
    COLORREF PenOf(int nID) const { return SymbolOf(nID)->GetData().front()->GetPenColor(); }
    void SelectAll(std::vector<std::int32_t> ids)
    {
        // Sets both halves of the selection without any check. A single id is still marked as a
        // multiple selection, which the grouping test uses.
        project.m_arrSelection = std::move(ids);
        project.m_nSelectedInstallationId = ID_MULTIPLE_SELECTION;
    }

    int channel = -1;
    int duct = -1;
    int output = -1;
};

}  // namespace

TEST_F(SelectionSetTest, FilteringKeepsTheTreesObjectsAndOneLeftBecomesTheSelection)
{
    // Each entry gives the ids before, the tree, the ids left and the selected id after. In
    // "OneLeft", 4711 has no object and the output is dropped, so "first" moves from the list to
    // the selected id and the list ends empty.
    ExpectFilteredSelections(
        project, {
                     {"OneLeft", {4711, output, first}, TREE_INSTALLATION, {}, first},
                     {"TwoLeft", {first, output, second}, TREE_INSTALLATION, {first, second}, ID_MULTIPLE_SELECTION},
                     {"NoneLeft", {output, 4711}, TREE_INSTALLATION, {}, ID_NONE},
                     {"OtherTree", {first, second}, TREE_CATEGORY, {}, ID_NONE},
                 });
}

TEST_F(SelectionSetTest, GroupingNeedsSeveralGroupableObjectsNoneAGroup)
{
    SelectAll({first, second});
    EXPECT_FALSE(project.CanGroupSelection());
    for (const int id : {first, second})
        project.m_mapInstallationObjects.at(id)->SetProperty("Groupable", "On");
    EXPECT_TRUE(project.CanGroupSelection());
    // One groupable object is too few, even while the selected id still says multiple.
    SelectAll({first});
    EXPECT_FALSE(project.CanGroupSelection());
    project.m_nSelectedInstallationId = first;
    EXPECT_FALSE(project.CanUngroupSelection());
}

TEST_F(SelectionSetTest, TheColourResetKeepsChannelsAndWallDucts)
{
    const COLORREF red = RGB(200, 0, 0);
    SelectAll({first, channel, duct});
    project.SetSelectionColor(TREE_INSTALLATION, red);
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
    for (const int id : {first, channel, duct})
        EXPECT_EQ(PenOf(id), red) << id;
    {
        // Cancel leaves every colour; white asks instead of painting.
        RecordingPrompt prompts;
        // Queued before the white colour is applied, since the question is asked during that call.
        prompts.QueueAnswer(PromptAnswer::Cancel);
        SelectAll({first});
        project.SetSelectionColor(TREE_INSTALLATION, RGB(255, 255, 255));
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ASK_RESET_COLORS)}));
        EXPECT_EQ(PenOf(first), red);
    }
    RecordingPrompt prompts;
    project.ResetColors(TREE_INSTALLATION);
    // All three pens were red before the reset, so the black outlet beside the red channel and
    // duct shows which kinds it passes over.
    EXPECT_EQ(PenOf(first), RGB(0, 0, 0));
    EXPECT_EQ(PenOf(channel), red);
    EXPECT_EQ(PenOf(duct), red);
}

TEST_F(SelectionSetTest, DeletingTheSelectionLooksUpEveryIdAgain)
{
    // The two outlets are tied together, so deleting the first may affect the second. The id
    // without an object between them must not end the loop early.
    Feed(first, second);
    SelectAll({first, 4711, second});
    project.DeleteSelection(TREE_INSTALLATION);
    EXPECT_EQ(project.GetObject(first, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(project.GetObject(second, TREE_INSTALLATION), nullptr);
    EXPECT_NE(project.GetObject(channel, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(project.m_nSelectedInstallationId, ID_NONE);
}

TEST_F(SelectionSetTest, AReplacedChannelTakesOnlyTheSizesTheNewPartGives)
{
    // Read again after the replacement: the object stays the same one and changes its assembly in
    // place.
    CVoComponent& piece = *project.m_mapInstallationObjects.at(channel);
    project.m_nSelectedInstallationId = channel;
    // A horizontal channel keeps its length, and a width of 0 is none: nothing is rewritten.
    EXPECT_TRUE(project.ReplaceSelectedPart(kNarrowChannel, TREE_INSTALLATION, false));
    EXPECT_EQ(piece.GetAssemblyID(), kNarrowChannel);
    EXPECT_EQ(piece.GetWidth(), 50 * kMm);
    EXPECT_EQ(piece.GetLength(), 1000 * kMm);
    // The same assembly again, or one the table lacks, is no replacement.
    EXPECT_FALSE(project.ReplaceSelectedPart(kNarrowChannel, TREE_INSTALLATION, false));
    EXPECT_FALSE(project.ReplaceSelectedPart(9999, TREE_INSTALLATION, false));
    // An outlet whose new part has the same symbol keeps its graphics.
    CVoDataCollection* symbol = SymbolOf(first);
    project.m_nSelectedInstallationId = first;
    EXPECT_TRUE(project.ReplaceSelectedPart(kJunction, TREE_INSTALLATION, false));
    // Compares addresses: the symbol must be the very same one, not an equal copy built anew.
    EXPECT_EQ(SymbolOf(first), symbol);
    // The objects' own (grouped) assembly is the one replaced.
    const int outlets = project.m_mapInstallationObjects.at(second)->GetAssemblyID();
    // "first" is a junction by now, so "second" is the outlet this call has to find and change,
    // without any selection.
    EXPECT_TRUE(project.ReplaceAssemblyInComponents(outlets, kJunction, TREE_INSTALLATION, false));
    EXPECT_EQ(project.m_mapInstallationObjects.at(second)->GetAssemblyID(), kJunction);
    // An outlet made a channel piece is drawn as a channel, and so is found by a cable run along it.
    project.m_nSelectedInstallationId = second;
    EXPECT_TRUE(project.ReplaceSelectedPart(kGenericChannel, TREE_INSTALLATION, false));
    // In contrast to the outlet turned junction, the symbol has to change here, because its kind
    // must become that of a channel.
    EXPECT_EQ(SymbolOf(second)->GetKind(), KIND_CHANNEL);
}
