#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "editing/Document.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"

namespace {

// The import from the menu asks for the file first: cancelled there, the open project stays as
// it was and is not marked.
TEST(CalculationImportWindow, CancelAtTheFileDialogKeepsTheOpenProject)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    // The name is set on the project directly. The assertion on IsModified below makes sure that
    // this has not marked the document already; otherwise the last check would say nothing about
    // the import.
    project.SetProperty("ProjectName", "Villetta");
    const std::size_t panels = project.m_arrPanels.size();
    const std::size_t objects = project.m_mapInstallationObjects.size();
    const std::string title = document.GetTitle();
    ASSERT_FALSE(document.IsModified());
    ASSERT_TRUE(IsEnabled(frame, ID_IMPORT_CALCULATION));

    StandInUser user;
    RunMenuCommand(frame, ID_IMPORT_CALCULATION);
    PumpEvents();
    ASSERT_EQ(user.opened.size(), 1u);
    EXPECT_TRUE(user.opened[0].Contains("FileDialog")) << user.opened[0];
    EXPECT_EQ(project.GetProperty("ProjectName"), "Villetta");
    EXPECT_EQ(project.m_arrPanels.size(), panels);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), objects);
    EXPECT_EQ(document.GetTitle(), title);
    EXPECT_FALSE(document.IsModified());
}

// The calculation's device names, chosen in the file dialog from the menu, are still the names
// once the import's page rebuild has numbered the panel; the user is told how they were kept.
TEST(CalculationImportWindow, TheImportKeepsTheCalculationsDeviceNames)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    const std::filesystem::path file = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "ui" / "named-calculation.xml";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << "<Project><Equipment><Node><Properties PartSet_Code='QM-1' BaseTagSymbol='CircuitBreaker' "
                           "Device_FunctionalLabel='QM'/><Node><Properties PartSet_Code='Q-1' "
                           "BaseTagSymbol='CircuitBreaker' Device_FunctionalLabel='Q1'/><Node><Properties "
                           "PartSet_Code='M-1' BaseTagSymbol='Contactor' Device_FunctionalLabel='M1'/></Node></Node>"
                           "</Node></Equipment></Project>";
    RecordingPrompt prompts;
    StandInUser user({AnswerFileDialog(file)});
    RunMenuCommand(frame, ID_IMPORT_CALCULATION);
    // Looks the active panel up again on each call, since there may be none yet. Three components
    // are expected because the file holds three Node elements, nested one inside the other.
    const auto imported = [&document] {
        const CVoPanel* panel = document.m_project.GetActivePanel();
        return panel != nullptr && panel->GetComponents().size() == 3;
    };
    // Gives the import up to 500 rounds with a 10 ms sleep, about five seconds, and stops early
    // once the components are there. The bound keeps a failed import from hanging the test.
    for (int wait = 0; wait < 500 && !imported(); ++wait) {
        PumpEvents();
        wxMilliSleep(10);
    }
    ASSERT_TRUE(imported());
    PumpEvents();
    EXPECT_EQ(user.Opened(), 1u);
    const CVoPanel& panel = *document.m_project.GetActivePanel();
    std::string names;
    // Takes itself as a parameter because a lambda cannot name itself, and the recursive call
    // needs the explicit void return type to compile. A parent is named before its children, so
    // the nested file gives QM, Q1, M1, each followed by a space.
    const auto walk = [&](const CVoNode& node, const auto& self) -> void {
        for (const auto& child : node.GetChildren()) {
            names += panel.GetComponent(child->GetID())->GetDeviceName() + " ";
            self(*child, self);
        }
    };
    walk(*panel.GetTreeRoot(TREE_CIRCUIT), walk);
    EXPECT_EQ(names, "QM Q1 M1 ");
    EXPECT_EQ(document.m_project.GetProperty("GeneralIncrementalAnnotation"), "On");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_CALCULATION_NAMES_KEPT)}));
    EXPECT_TRUE(document.IsModified());
}

}  // namespace
