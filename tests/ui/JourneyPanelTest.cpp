#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProjectTree.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace fs = std::filesystem;

namespace {

void Shot(wxTopLevelWindow& frame, const std::string& name)
{
    EXPECT_GT(SavePaintedScreenshot(frame, "journey-3-" + name), 16u) << name;
}

// The flat's panel: the bundled example flat, whose devices are wired to their panel, gets a
// panel of its own beside it; its drawings open in their tabs from the project tree, the missing
// outputs come in, and the power table goes onto the installation page.
TEST(JourneyPanel, ANewPanelItsDrawingsItsMissingOutputsAndThePowerTable)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    frame.SetSize(1280, 1000);
    frame.Raise();
    ASSERT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();
    const std::size_t panels = project.m_arrPanels.size();
    ASSERT_GE(panels, 1u);

    RunMenuCommand(frame, ID_NEW_PANEL);
    SettleInput();
    ASSERT_EQ(project.m_arrPanels.size(), panels + 1);
    const int added = static_cast<int>(panels);
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CIRCUIT_DIAGRAMS, added));
    SettleInput();
    CVoBasePageView* circuit = FindPageView(frame.GetCentralView());
    ASSERT_NE(circuit, nullptr);
    EXPECT_EQ(circuit->GetPageKind(), TREE_CIRCUIT);
    EXPECT_EQ(project.m_nActivePanel, added);
    Shot(frame, "01-new-panel-circuit-diagrams");
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CABINET_DRAWINGS, added));
    SettleInput();
    CVoBasePageView* cabinet = FindPageView(frame.GetCentralView());
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->GetPageKind(), TREE_CABINET);
    Shot(frame, "02-new-panel-cabinet-drawings");

    // The example's own panel: its outputs asked for again, with a yes to the question.
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_CIRCUIT_DIAGRAMS, 0));
    SettleInput();
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    const std::size_t components = project.GetPanel(0)->GetComponents().size();
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    SettleInput();
    ASSERT_EQ(prompts.Entries().size(), 1u) << "the question";
    EXPECT_GE(project.GetPanel(0)->GetComponents().size(), components);
    Shot(frame, "03-missing-outputs");

    // The power table of the active panel on the installation page.
    ASSERT_TRUE(SelectInProjectTree(frame, VIEW_INSTALLATION_DRAWINGS));
    SettleInput();
    CVoBasePageView* plan = FindPageView(frame.GetCentralView());
    ASSERT_NE(plan, nullptr);
    const std::size_t objects = project.GetPaper(plan->GetPageIndex(), TREE_INSTALLATION)->GetObjectCount();
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_POWER_TABLE));
    RunMenuCommand(frame, ID_INSERT_POWER_TABLE);
    SettleInput();
    EXPECT_GT(project.GetPaper(plan->GetPageIndex(), TREE_INSTALLATION)->GetObjectCount(), objects);
    EXPECT_TRUE(document.IsModified());
    Shot(frame, "04-power-table");
    EXPECT_EQ(prompts.Entries().size(), 1u);
}

}  // namespace
