/*
 * Drives the power table command and the panel wizard through the frame's own menu: first their
 * places in the Tools menu, then their effect on the example project. View changes are queued and
 * pumped, commands run directly through the frame, and the results are read back from the
 * document, the project and the recorded prompts. The second test is one sequence, in which each
 * step relies on the view and the undo state the step before has left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/menu.h>

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"

namespace fs = std::filesystem;

namespace {

void Show(CMainFrame& frame, int nViewId)
{
    // The queue takes ownership of the event, so it must come from the heap. The view has changed
    // only after the pumping below.
    wxQueueEvent(&frame, new wxCommandEvent(wxEVT_MENU, nViewId));
    PumpEvents();
}

class EngineeringCommands : public StartedProgramTest {};

// The Tools menu holds both commands, the power table first.
TEST_F(EngineeringCommands, TheToolsMenuCarriesThePowerTableAndTheWizard)
{
    const wxMenuBar& bar = *frame.GetMenuBar();
    const int tools = bar.FindMenu(GetResString(IDS_RIBBON_PANEL_TOOLS));
    ASSERT_NE(tools, wxNOT_FOUND);
    std::vector<int> commands;
    // Separators are skipped so that the indexes count commands alone, and each item's id is
    // turned back into its command number before comparing.
    for (const wxMenuItem* item : bar.GetMenu(static_cast<std::size_t>(tools))->GetMenuItems())
        if (!item->IsSeparator())
            commands.push_back(CommandOfMenuItem(item->GetId()));
    ASSERT_GE(commands.size(), 2u);
    EXPECT_EQ(commands[0], ID_INSERT_POWER_TABLE);
    EXPECT_EQ(commands[1], ID_PANEL_WIZARD);
}

// On the example: the table goes onto the page the installation drawings show, as one step the
// user can undo; the wizard is offered in the page views only, and declined it changes nothing.
TEST_F(EngineeringCommands, ThePowerTableAndTheWizardRunFromTheMenuInThePageViews)
{
    ASSERT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();

    Show(frame, VIEW_CIRCUIT_TREE);
    EXPECT_FALSE(IsEnabled(frame, ID_INSERT_POWER_TABLE));
    EXPECT_FALSE(IsEnabled(frame, ID_PANEL_WIZARD)) << "the tree views keep the wizard disabled";

    Show(frame, VIEW_INSTALLATION_DRAWINGS);
    ASSERT_EQ(document.GetViewId(), VIEW_INSTALLATION_DRAWINGS);
    EXPECT_TRUE(IsEnabled(frame, ID_INSERT_POWER_TABLE));
    EXPECT_TRUE(IsEnabled(frame, ID_PANEL_WIZARD));
    const CVoPaper& page = *project.GetCurrentInstallationPage();
    const std::size_t objects = page.GetObjectCount();
    RunMenuCommand(frame, ID_INSERT_POWER_TABLE);
    PumpEvents();
    EXPECT_EQ(page.GetObjectCount(), objects + 1);
    EXPECT_TRUE(document.IsModified());
    // The message is evaluated only on failure, when there is a first text to show.
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    RunMenuCommand(frame, ID_EDIT_UNDO);
    PumpEvents();
    // The page is asked of the project again, so the check does not depend on the earlier
    // reference outliving the undo.
    EXPECT_EQ(project.GetCurrentInstallationPage()->GetObjectCount(), objects) << "one undo step takes it away";

    const CVoPanel& panel = *project.GetActivePanel();
    const std::size_t components = panel.GetComponents().size();
    const std::string placement = panel.GetProperty(kPlacementModeKey);
    // The answer has to wait in the queue before the command runs, because the wizard asks its
    // question during the call.
    prompts.QueueAnswer(PromptAnswer::Cancel);
    RunMenuCommand(frame, ID_PANEL_WIZARD);
    PumpEvents();
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_TRUE(prompts.Entries()[0].text.ends_with(LoadResString(IDS_ASK_RESET_CABINET_LAYOUT)))
        << prompts.Entries()[0].text;
    EXPECT_EQ(project.GetActivePanel()->GetComponents().size(), components);
    EXPECT_EQ(project.GetActivePanel()->GetProperty(kPlacementModeKey), placement);
    EXPECT_FALSE(project.CanUndo(TREE_CIRCUIT)) << "a declined wizard leaves no undo step";
}

}  // namespace
