#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/statbox.h>

#include "model/Project.h"
#include "platform/DialogHost.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/ScopedOverride.h"
#include "ui/DesignRuleCheckDlg.h"
#include "ui/DialogHook.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/Texts.h"

namespace fs = std::filesystem;

namespace {

// The report of the example panel in the French build, as the check writes it.
std::vector<std::string> ExampleReport()
{
    std::ifstream file(fs::path(PLANTORA_FIXTURES) / "golden" / "example-design-rules-panel-fre.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> ListLines(const wxListBox& list)
{
    std::vector<std::string> lines;
    for (unsigned i = 0; i < list.GetCount(); ++i)
        lines.push_back(list.GetString(i).utf8_string());
    return lines;
}

// The user at the modal report: reads its lines and closes it with its Close button.
class ClosingReportHook final : public ScopedDialogHook {
public:
    std::vector<std::vector<std::string>> shown;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* report = dynamic_cast<CVoDesignRuleCheckDlg*>(dialog)) {
            shown.push_back(ListLines(*report->GetList()));
            EXPECT_EQ(report->GetCloseButton()->GetId(), wxID_CANCEL);
        }
        return wxID_CANCEL;
    }
};

TEST(DesignRuleCheckDialog, ShowsTheReportLinesToReadAndFollowsItsSize)
{
    const std::vector<std::string> report = ExampleReport();
    ASSERT_GT(report.size(), 20u);
    auto* dialog = new CVoDesignRuleCheckDlg(nullptr, report);
    dialog->Show();
    PumpEvents();
    EXPECT_EQ(dialog->GetTitle(), GetResString(IDS_DRC_DIALOG_CAPTION));
    EXPECT_EQ(dialog->GetGroup()->GetLabel(), GetResString(IDS_DRC_MESSAGES));
    EXPECT_EQ(dialog->GetGroup()->GetId(), CVoDesignRuleCheckDlg::kGroupId);
    EXPECT_EQ(dialog->GetList()->GetId(), CVoDesignRuleCheckDlg::kListId);
    EXPECT_EQ(dialog->GetCloseButton()->GetLabel(), GetResString(IDS_DRC_CLOSE));
    EXPECT_EQ(ListLines(*dialog->GetList()), report);

    // A click on a line chooses nothing.
    wxListBox& list = *dialog->GetList();
    list.SetSelection(4);
    wxCommandEvent click(wxEVT_LISTBOX, list.GetId());
    click.SetEventObject(&list);
    click.SetInt(4);
    list.ProcessWindowEvent(click);
    EXPECT_EQ(list.GetSelection(), wxNOT_FOUND);

    // Made larger, the list and the button keep their distance to the edges.
    dialog->SetClientSize(720, 520);
    PumpEvents();
    const wxSize client = dialog->GetClientSize();
    EXPECT_EQ(dialog->GetGroup()->GetRect(), wxRect(8, 8, client.x - 16, client.y - 52));
    EXPECT_EQ(list.GetRect(), wxRect(18, 28, client.x - 36, client.y - 82));
    EXPECT_EQ(dialog->GetCloseButton()->GetRect(), wxRect(client.x - 88, client.y - 36, 80, 24));

    const wxImage shot = PaintedScreenshot(*dialog);
    EXPECT_GT(DistinctColours(shot), 4u);
    EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "design-rule-check-dialog.png").string()));

    // Close ends the dialog as Cancel does.
    wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
    close.SetEventObject(dialog->GetCloseButton());
    dialog->GetCloseButton()->ProcessWindowEvent(close);
    PumpEvents();
    EXPECT_FALSE(dialog->IsShown());
    dialog->Destroy();
    PumpEvents();
}

// The check of the project reaches the user through the host the program installs: the report
// opens modally with the check's lines.
TEST(DesignRuleCheckDialog, TheCheckOpensItsReportThroughTheProgramsHost)
{
    const ScopedOverride<std::unique_ptr<IDialogHost>> host(SetDialogHost, std::make_unique<CVoModalDialogHost>());
    ClosingReportHook hook;
    CVoProject project;
    project.Reset();
    const std::vector<std::string> lines = project.CheckDesignRules(TREE_INSTALLATION);
    ASSERT_EQ(hook.shown.size(), 1u);
    EXPECT_EQ(hook.shown.front(), lines);
    EXPECT_EQ(lines[1], "// " + LoadResString(IDS_CHECK_DESIGN_RULES));
}

}  // namespace
