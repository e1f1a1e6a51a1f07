#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <wx/weakref.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"

namespace {

// What happens while the print system is asked for a printer, which runs the event loop: a panel
// is deleted and the deletion's question cancelled, which makes the central view anew. Then no
// printer answers.
struct DuringPrint {
    CMainFrame* pFrame = nullptr;
    RecordingPrompt* pPrompts = nullptr;
    wxWindow* pPrinting = nullptr;
    bool bViewKept = false;
};
DuringPrint During;

std::string DeletePanelAndCancelWhileLooking(const std::string&)
{
    During.pPrinting = During.pFrame->GetCentralView();
    wxWeakRef<wxWindow> watched(During.pPrinting);
    During.pPrompts->QueueAnswer(PromptAnswer::Cancel);
    During.pFrame->OnDeletePanel();
    PumpEvents();
    During.bViewKept = watched && During.pFrame->GetCentralView() != During.pPrinting;
    return {};
}

TEST(PrintDuringViewChange, TheViewPrintingOutlivesAViewChangeAndAQuickPrintWithoutPrinterSaysSo)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    ASSERT_TRUE(document.OnOpenDocument(std::filesystem::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    document.m_project.NewPanel();
    ASSERT_GE(frame.GetPanelCount(), 2u);
    // The project tree refills after the open and its selection switches the view; let it first.
    PumpEvents();
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_CIRCUIT_DIAGRAMS);
    PumpEvents();
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    prompts.Clear();

    During = {&frame, &prompts};
    const ScopedOverride<PrinterFinder> finder(FindPrinterWithoutDialog, DeletePanelAndCancelWhileLooking);
    wxWeakRef<wxWindow> watched(frame.GetCentralView());
    wxCommandEvent quickPrint(wxEVT_MENU, MenuItemId(ID_FILE_PRINT_DIRECT));
    frame.ProcessWindowEvent(quickPrint);
    PumpEvents();
    PumpEvents();

    EXPECT_TRUE(During.bViewKept) << "the view stays until its print has returned";
    EXPECT_FALSE(watched) << "and goes then";
    EXPECT_EQ(FindPageView(frame.GetCentralView()), nullptr) << "the view the deletion asked for is shown";
    ASSERT_FALSE(prompts.Texts().empty());
    EXPECT_EQ(prompts.Texts().back().rfind(LoadResString(IDS_PRINT_NOT_STARTED), 0), 0u) << prompts.Texts().back();
    EXPECT_EQ(frame.GetPanelCount(), 2u) << "the cancelled deletion kept the panel";
}

}  // namespace
