/*
 * Exports the power-loss list of the example's first panel to a workbook and checks it against the
 * value on screen. The fixture opens the project and shows the panel's documents; the test then
 * picks the tab, remembers its total row, cancels one export and completes a second. LibreOffice
 * turns the workbook into CSV, whose total must equal the text of that row. The panel itself must
 * still hold no total afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/DisplayNames.h"
#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/PropertyListDump.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedResString.h"
#include "support/SpreadsheetCheck.h"
#include "support/WholeFile.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/views/DocumentView.h"
#include "ui/views/PropertyView.h"

namespace fs = std::filesystem;

namespace {

// The power-loss tab of the example's first panel in the build with the power-loss calculation:
// the export of the list writes the panel's data as a workbook where the user chooses.
class PowerLossExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A workbook left by an earlier run would break the check after the cancelled dialog and
        // could pass for the new export.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ASSERT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        document.m_project.SetActivePanelIndex(0);
        frame.SetSize(1280, 860);
        frame.Raise();
        document.SetViewId(-1);
        frame.OnSwitchView(VIEW_PANEL_DOCUMENTS);
        PumpEvents();
    }

    const fs::path m_folder = fs::path(PLANTORA_TEST_OUTPUT) / "ui" / "power-loss-export";
    // Declared before program, so the language code is set before the program starts and stays
    // until it is gone.
    const ScopedResString language{IDS_LANGUAGE_CODE, "ENG"};
    RecordingPrompt prompts;
    RecordingLauncher launches;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
};

TEST_F(PowerLossExport, TheListCommandWritesThePanelsPowerLossWorkbook)
{
    auto* tabs = dynamic_cast<CVoDocumentView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    // Tabs are picked by index; the cast below fails if index 3 is no longer the power-loss view.
    tabs->ActivateTab(3);
    PumpEvents();
    auto* view = dynamic_cast<CVoPanelPowerLossView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(view, nullptr);
    const CVoBaseProp* shown = FindRow(view->GetListWindow().GetList(), "PowerLossTotal");
    ASSERT_NE(shown, nullptr);
    // With an empty text here, the comparison at the end could succeed on two blanks.
    ASSERT_FALSE(shown->GetValueText().empty());
    ASSERT_TRUE(IsEnabled(frame, ID_EXPORT_LIST)) << "the power-loss view exports its data";

    const fs::path book = m_folder / "Perdite.xml";
    {
        // Cancelling the save dialog writes nothing.
        StandInUser user;
        RunMenuCommand(frame, ID_EXPORT_LIST);
        EXPECT_EQ(user.Opened(), 1u);
    }
    EXPECT_FALSE(fs::exists(book));
    {
        StandInUser user({AnswerFileDialog(book)});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_EXPORT_LIST));
        EXPECT_EQ(user.Opened(), 1u) << "the save dialog, once";
    }
    ASSERT_TRUE(fs::exists(book));

    // LibreOffice reads the header, then the panel's values beside their names.
    const fs::path converted = m_folder / "converted";
    fs::create_directories(converted);
    ASSERT_EQ(ConvertWithLibreOffice(book, converted, m_folder / "soffice.log", false), 0)
        << ReadWholeFile(m_folder / "soffice.log");
    // The converted file keeps the workbook's base name: Perdite.xml becomes Perdite.csv.
    const Table sheet = ParseCsv(ReadWholeFile(converted / "Perdite.csv"));
    ASSERT_GT(sheet.size(), 5u);
    EXPECT_EQ(sheet[0],
              (std::vector<std::string>{LoadResString(IDS_COLUMN_PROPERTY), LoadResString(IDS_COLUMN_VALUE)}));
    // Rows carry the display name, not the property key, so the key is translated before
    // comparing. Empty rows are passed over because they have no first cell to read.
    const auto total = std::find_if(sheet.begin(), sheet.end(), [](const std::vector<std::string>& row) {
        return !row.empty() && row[0] == GetPropertyDisplayName("PowerLossTotal");
    });
    ASSERT_NE(total, sheet.end());
    ASSERT_EQ(total->size(), 2u);
    // The row pointer was taken before the export, so the view and its list must stay alive up to
    // here.
    EXPECT_EQ((*total)[1], shown->GetValueText()) << "the value the view shows";
    const CVoPanel* panel = document.m_project.GetActivePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->GetProperty("PowerLossTotal").empty()) << "the calculated values stay off the panel";
}

}  // namespace
