/*
 * Checks that a property row filled from a project can still be applied after the component,
 * panel, viewpoint or formula line behind it is gone. The tests fill a list, find a row by name,
 * remove its target and hand the row to ApplyPropertyRowEdit. The edit gives false while the
 * target object is missing, and the same row works again once an object stands in its place.
 */
#include <string>

#include <gtest/gtest.h>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "support/ProjectFixture.h"
#include "support/PropertyListDump.h"

namespace {

// Rows outlive the objects they were made for: undo, restore and rebuilds delete and re-create
// them while a list is shown. Under AddressSanitizer an edit through such a row must touch no
// freed memory.
class PropertyRowAsanTest : public ProjectFixture {
protected:
    CVoPropertyList list;
};

TEST_F(PropertyRowAsanTest, ComponentRowAfterDeleteAndUndo)
{
    AddObject(100, kSocketAssembly);
    PlaceSymbol(Page(), 100);
    project.FillComponentPropertyList(list, 100, TREE_INSTALLATION);
    CVoBaseProp* comment = FindRow(list, "Comment");
    ASSERT_NE(comment, nullptr);

    // The snapshot has to be taken while component 100 still exists; otherwise Undo would have
    // nothing to bring back for the second edit.
    project.PushUndo(TREE_INSTALLATION);
    project.m_mapInstallationObjects.erase(100);
    comment->SetValue(std::string("perso"));
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*comment));

    project.Undo(TREE_INSTALLATION);
    comment->SetValue(std::string("ritrovato"));
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*comment));
    EXPECT_EQ(ObjectAt(100).GetProperty("Comment"), "ritrovato");
}

TEST_F(PropertyRowAsanTest, PanelAndViewpointRowsAfterTheirObjectsWereReplaced)
{
    project.CreatePanelData();
    project.FillPanelSettingsList(list, 0);
    CVoBaseProp* name = FindRow(list, "PanelName");
    ASSERT_NE(name, nullptr);
    project.m_arrPanels.clear();
    name->SetValue(std::string("Q9"));
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*name));
    project.CreatePanelData();
    // The row still holds Q9 from the refused edit, so it reaches the new panel at index 0 without
    // being set again.
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*name));
    EXPECT_EQ(project.GetPanel(0)->GetProperty("PanelName"), "Q9");

    CVoPropertyList viewpointList;
    project.FillViewpointPropertyList(viewpointList, 0);
    CVoBaseProp* description = FindRow(viewpointList, "Description");
    ASSERT_NE(description, nullptr);
    project.m_arrViewpoints.clear();
    EXPECT_FALSE(project.ApplyPropertyRowEdit(*description));
}

TEST_F(PropertyRowAsanTest, FormulaRowOfALineThatWent)
{
    CVoViewpoint& viewpoint = *project.m_arrViewpoints.front();
    viewpoint.m_arrCableFormulas = {"[DeviceName]", "[Comment]"};
    project.FillViewpointPropertyList(list, 0);
    CVoBaseProp* second = FindRow(list, "ViewpointCableFormula2");
    ASSERT_NE(second, nullptr);
    viewpoint.m_arrCableFormulas.clear();
    second->SetValue(std::string("[Partnumber]"));
    // The viewpoint itself still exists, so the edit reports true, but the missing second line is
    // not created again.
    EXPECT_TRUE(project.ApplyPropertyRowEdit(*second));
    EXPECT_TRUE(viewpoint.m_arrCableFormulas.empty());
}

}  // namespace
