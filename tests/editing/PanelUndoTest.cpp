/*
 * Checks the panel's undo and redo history. An edit first saves the current state with PushUndo
 * and then changes the panel; Undo and Redo swap the present state with a saved one, moving an
 * entry from one stack to the other. The fixture starts with one named component in the circuit,
 * so a restored state can be checked in the component tree as well as in the properties.
 */
#include <gtest/gtest.h>

#include "support/PanelFixture.h"

namespace {

class PanelUndoTest : public ::testing::Test, public PanelFixture {
protected:
    PanelUndoTest()
    {
        Kinds({{1, DEVTYPE_CIRCUIT_BREAKER}, {2, DEVTYPE_CABINET}});
        Place(Circuit(), 0, 1, {{"DeviceName", "Q1"}});
    }

    // One recorded edit: the panel's name takes the number.
    void Edit(int n)
    {
        // The save comes before the change; the other way round, Undo would bring back the edited
        // name.
        panel.PushUndo();
        panel.SetProperty("PanelName", "edit " + std::to_string(n));
    }
};

TEST_F(PanelUndoTest, AnUndoneEditComesBackWithRedo)
{
    // Added before the save, so Undo must bring the material back after its removal below.
    panel.AddStandardMaterial(2);
    panel.SetProperty("PanelName", "before");
    panel.PushUndo();
    panel.SetComponentProperty(0, "DeviceName", "Q9");
    Place(Circuit(), 1, 1);
    panel.SetProperty("PanelName", "after");
    panel.RemoveCabinetStandardMaterial();

    panel.Undo();
    EXPECT_EQ(panel.GetProperty("PanelName"), "before");
    EXPECT_EQ(panel.GetComponent(0)->GetDeviceName(), "Q1");
    EXPECT_EQ(panel.GetComponent(1), nullptr);
    EXPECT_EQ(Circuit().GetChildCount(), 1u);
    // The restored child must point to the panel's live circuit, not to a saved copy of it.
    EXPECT_EQ(Circuit().GetChild(0)->GetParent(), &Circuit());
    EXPECT_TRUE(panel.IsStandardMaterial(2));
    EXPECT_FALSE(panel.CanUndo());
    EXPECT_TRUE(panel.CanRedo());

    panel.Redo();
    EXPECT_EQ(panel.GetProperty("PanelName"), "after");
    EXPECT_EQ(panel.GetComponent(0)->GetDeviceName(), "Q9");
    ASSERT_NE(panel.GetComponent(1), nullptr);
    EXPECT_EQ(Circuit().GetChildCount(), 2u);
    EXPECT_FALSE(panel.IsStandardMaterial(2));
    EXPECT_TRUE(panel.CanUndo());
    EXPECT_FALSE(panel.CanRedo());
}

TEST_F(PanelUndoTest, ElevenEditsKeepTen)
{
    // The eleven saves hold the empty name and "edit 1" to "edit 10". The limit of ten drops the
    // empty one, so undoing everything ends at "edit 1".
    for (int n = 1; n <= 11; ++n)
        Edit(n);
    EXPECT_EQ(panel.GetUndoStack().size(), CVoPanel::kUndoDepth);
    while (panel.CanUndo())
        panel.Undo();
    // The state before the first edit is gone; the oldest kept is the one after it.
    EXPECT_EQ(panel.GetProperty("PanelName"), "edit 1");
    EXPECT_EQ(panel.GetRedoStack().size(), CVoPanel::kUndoDepth);
}

TEST_F(PanelUndoTest, ANewEditForgetsTheRedoHistory)
{
    Edit(1);
    Edit(2);
    // Two undos and one redo leave one entry on each stack, so the third edit has a redo entry to
    // forget.
    panel.Undo();
    panel.Undo();
    panel.Redo();
    EXPECT_EQ(panel.GetRedoStack().size(), 1u);
    EXPECT_EQ(panel.GetUndoStack().size(), 1u);
    Edit(3);
    EXPECT_FALSE(panel.CanRedo());
}

TEST_F(PanelUndoTest, RevertingLeavesNoTraceAndNeverDropsARedoEntryItDidNotMake)
{
    Edit(1);
    panel.Undo();
    ASSERT_EQ(panel.GetRedoStack().size(), 1u);
    // Nothing to undo: the redo entry of the earlier Undo stays.
    panel.RevertLastChange();
    EXPECT_EQ(panel.GetRedoStack().size(), 1u);

    // The edit clears the older redo entry, and the revert restores the empty name without adding
    // one of its own, so both stacks end empty.
    Edit(2);
    panel.RevertLastChange();
    EXPECT_EQ(panel.GetProperty("PanelName"), "");
    EXPECT_FALSE(panel.CanUndo());
    EXPECT_FALSE(panel.CanRedo());
}

TEST_F(PanelUndoTest, UndoAndRedoOnEmptyStacksChangeNothing)
{
    panel.SetProperty("PanelName", "kept");
    panel.Undo();
    panel.Redo();
    EXPECT_EQ(panel.GetProperty("PanelName"), "kept");
    EXPECT_FALSE(panel.CanUndo());
    EXPECT_FALSE(panel.CanRedo());
}

}  // namespace
