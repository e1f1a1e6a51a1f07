#include <vector>

#include <gtest/gtest.h>

#include "model/Component.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "support/InstallationFixture.h"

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
    project.ToggleSelected(second, TREE_INSTALLATION);
    project.ToggleSelected(first, TREE_INSTALLATION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<std::int32_t>{second, first}));
    EXPECT_EQ(project.GetFirstSelectedId(), second);

    project.ToggleSelected(first, TREE_INSTALLATION);
    project.ToggleSelected(first, TREE_INSTALLATION);
    EXPECT_EQ(project.m_arrSelection, (std::vector<std::int32_t>{second, first}));

    project.ToggleSelected(4711, TREE_INSTALLATION);
    project.ToggleSelected(first, TREE_CIRCUIT);
    EXPECT_EQ(project.GetSelectionCount(), 2);

    project.ClearSelection();
    EXPECT_EQ(project.GetSelectionCount(), 0);
    EXPECT_EQ(project.GetFirstSelectedId(), -1);
}

TEST_F(ProjectSelectionTest, SelectedObjectsSkipIdsWithoutObjectButCountThem)
{
    project.m_arrSelection = {first, 4711, second};
    std::vector<CVoComponent*> objects;
    EXPECT_EQ(project.GetSelectedObjects(objects, TREE_INSTALLATION), 3);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0], project.GetObject(first, TREE_INSTALLATION));
    EXPECT_EQ(objects[1], project.GetObject(second, TREE_INSTALLATION));
}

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
