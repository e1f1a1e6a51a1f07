#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "editing/Document.h"
#include "model/Project.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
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

}  // namespace
