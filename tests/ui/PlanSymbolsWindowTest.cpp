#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

// What the example shows on its plans, in the program's window.
class PlanSymbolsWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.SetSize(1280, 860);
        frame.Raise();
        PumpEvents();
    }

    CVoProject& Project() { return document.m_project; }
    CVoBasePageView* View() { return FindPageView(frame.GetCentralView()); }
    // Dereferences the view unchecked, so a test asserts View() before it asks for the page.
    const CVoPaper& Page() { return *Project().GetPaper(View()->GetPageIndex(), TREE_INSTALLATION); }
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
};

// Insert > Power table on the example's day area: the table stands to the right of the plan and
// covers none of it.
TEST_F(PlanSymbolsWindowTest, ThePowerTableLandsBesideThePlan)
{
    StandInUser user({AnswerFileDialog(fs::path(ApplicationFolder) / "Projects" / "Appartamento.vop")});
    ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
    ASSERT_NE(View(), nullptr);
    ASSERT_EQ(View()->GetPageIndex(), 0);
    const std::size_t before = Page().GetObjectCount();
    ASSERT_TRUE(ChooseFromMenu(frame, ID_INSERT_POWER_TABLE));
    ASSERT_NE(View(), nullptr);
    ASSERT_EQ(Page().GetObjectCount(), before + 1);
    const int table = Project().GetSelectedId(TREE_INSTALLATION);
    CRect tableRect;
    int planRight = std::numeric_limits<int>::min();
    for (const auto& object : Page().GetObjects()) {
        // Counting these would shift the right edge that the table is measured against.
        if (object->GetDataID() == DATAID_TITLE_BLOCK || object->GetKind() == KIND_LEGEND)
            continue;
        CRect rect = object->GetBoundingRect();
        // A rectangle stored from 50 to 10 becomes 10 to 50; otherwise its right would give the
        // smaller edge.
        rect.NormalizeRect();
        if (object->GetComponentID() == table)
            tableRect = rect;
        else
            planRight = std::max(planRight, rect.right);
    }
    ASSERT_FALSE(tableRect.IsRectNull());
    EXPECT_GT(tableRect.left, planRight);
    EXPECT_GT(SaveStep(frame, "plan-symbols-power-table"), 8u);
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

}  // namespace
