/*
 * Drives the program's options sheet as a user would and checks what its two closing buttons do to
 * the project. Each test starts a program with one new panel, installs a SheetUser, then runs the
 * options menu command. The hook queues a script that runs inside the sheet's modal loop, changes
 * rows on four pages through the property grids and presses Cancel or OK. The outcome is judged by
 * comparing stored bytes of the project from before and after, together with single properties and
 * the document's modified flag. The hook has to exist before the menu command runs, since nothing
 * else here closes the sheet.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/modalhook.h>
#include <wx/propgrid/propgrid.h>

#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/DialogHook.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/views/OptionsSheet.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// The sheet's user: acts on each page from inside the modal loop, then presses one button.
class SheetUser final : public ScopedDialogHook {
public:
    using Script = std::function<void(COptionsPropSheet&)>;
    explicit SheetUser(Script script) : m_script(std::move(script)) {}
    int Opened() const noexcept { return m_nOpened; }

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* sheet = dynamic_cast<COptionsPropSheet*>(dialog);
        // Any other dialog is answered as cancelled without being shown, so an unexpected one
        // can't block the test, and it isn't counted in Opened().
        if (sheet == nullptr)
            return wxID_CANCEL;
        ++m_nOpened;
        // The call is only queued here, because the sheet isn't modal yet; its modal loop runs it
        // later. The lambda holds this, so the SheetUser must outlive the loop.
        sheet->CallAfter([this, sheet] {
            PumpEvents();
            m_script(*sheet);
            // A script stopped by a failed assertion still closes the sheet.
            if (sheet->IsModal())
                sheet->EndModal(wxID_CANCEL);
        });
        // wxID_NONE tells wxWidgets to go on and show the dialog; any other value would become the
        // result of ShowModal.
        return wxID_NONE;
    }

private:
    Script m_script;
    int m_nOpened = 0;
};

// What a save writes of the object; of the project: installation, panels, default sets and settings.
template <class Object>
Bytes RecordOf(Object& object)
{
    return StoreRecord(object);
}
Bytes ProjectBytes(CVoProject& project) { return RecordOf(project); }

wxPGProperty* RowOf(wxPropertyGrid& grid, const std::string& strLabel)
{
    // This mode skips category captions and hidden rows. Labels must match exactly, and the first
    // match wins if two rows share one.
    for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it)
        if ((*it)->GetLabel() == wxString::FromUTF8(strLabel))
            return *it;
    return nullptr;
}

// The user changes a row's value as the grid's editor would, which sends the change event.
void Change(wxPropertyGrid& grid, const std::string& strLabel, const wxVariant& value)
{
    wxPGProperty* row = RowOf(grid, strLabel);
    // A failed ASSERT returns from this function only, so the caller carries on with its next
    // change.
    ASSERT_NE(row, nullptr) << strLabel;
    grid.SelectProperty(row, true);
    EXPECT_TRUE(grid.ChangePropertyValue(row, value)) << strLabel;
    PumpEvents();
}

void ShowPage(COptionsPropSheet& sheet, COptionsPropSheet::Page nPage)
{
    // SetSelection sends the page change events, as a click on the tab does, and needs the Page
    // values to equal the page positions in the book.
    sheet.GetBookCtrl()->SetSelection(static_cast<size_t>(nPage));
    PumpEvents();
}

void Press(wxDialog& dialog, int nId)
{
    wxWindow* button = dialog.FindWindow(nId);
    ASSERT_NE(button, nullptr);
    // The event is handled synchronously, so the button's handler has run by the time Press
    // returns.
    wxCommandEvent event(wxEVT_BUTTON, nId);
    event.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(event);
}

// One change on every page: a viewpoint row, a default height, a print switch, and the general
// switches that reach the panels (name prefixes) and the title blocks.
void ChangeEveryPage(COptionsPropSheet& sheet, bool bShoot)
{
    const struct {
        COptionsPropSheet::Page nPage;
        const char* szShot;
    } pages[] = {{COptionsPropSheet::PAGE_VIEWPOINT, "options-viewpoint.png"},
                 {COptionsPropSheet::PAGE_DEFAULTS, "options-defaults.png"},
                 {COptionsPropSheet::PAGE_PRINT, "options-print.png"},
                 {COptionsPropSheet::PAGE_GENERAL, "options-general.png"}};
    for (const auto& page : pages) {
        ShowPage(sheet, page.nPage);
        wxPropertyGrid& grid = *sheet.GetPageGrid(page.nPage);
        switch (page.nPage) {
        case COptionsPropSheet::PAGE_VIEWPOINT: {
            // The first yes/no row of the viewpoint turned over.
            for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it) {
                if ((*it)->GetValue().GetType() == "bool") {
                    // The label is copied because Change looks the row up again by it, and the
                    // loop ends right after, so the iterator isn't used once events have been
                    // pumped.
                    const std::string label = (*it)->GetLabel().utf8_string();
                    Change(grid, label, wxVariant(!(*it)->GetValue().GetBool()));
                    break;
                }
            }
            for (wxButton* button : sheet.GetViewpointButtons())
                EXPECT_FALSE(button->IsEnabled());
            // The loop above would pass on an empty list, so the count is checked as well.
            EXPECT_EQ(sheet.GetViewpointButtons().size(), 4u);
            break;
        }
        case COptionsPropSheet::PAGE_DEFAULTS: {
            // Picks the first row whose displayed value ends in "mm"; the null test keeps later
            // matches from replacing it.
            wxPGProperty* height = nullptr;
            for (wxPropertyGridIterator it = grid.GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it)
                if (height == nullptr && (*it)->GetValueAsString().EndsWith("mm"))
                    height = *it;
            ASSERT_NE(height, nullptr);
            // The text goes in without a unit: "1200" is expected back as "1200.00mm" under
            // FixationHeight in the OK test.
            Change(grid, height->GetLabel().utf8_string(), wxVariant(wxString("1200")));
            break;
        }
        case COptionsPropSheet::PAGE_PRINT:
            // This switch is stored as the word "Disattivo" when false, whereas the general
            // switches below are stored as "On" and "Off".
            Change(grid, "Disegno Quadro - Porte", wxVariant(false));
            break;
        case COptionsPropSheet::PAGE_GENERAL:
            // SetUp stores "Off" for this mode, so true is a real change.
            Change(grid, "Modo Funzione Locazione", wxVariant(true));
            Change(grid, "Includi Sigle Simbolo", wxVariant(false));
            Change(grid, "Fornitore del Quadro", wxVariant(wxString("Rossi Quadri")));
            break;
        default:
            break;
        }
        if (bShoot) {
            const wxImage shot = PaintedScreenshot(sheet);
            // A page that was left unpainted would show only a few colours.
            EXPECT_GT(DistinctColours(shot), 8u) << page.szShot;
            EXPECT_TRUE(SaveWindowScreenshot(sheet, page.szShot));
        }
    }
}

// GoogleTest builds a new fixture for each test, so neither test sees the other's program or
// project.
class OptionsSheetWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CVoProject& project = program.Document().m_project;
        RunMenuCommand(program.Frame(), ID_NEW_PANEL);
        PumpEvents();
        ASSERT_FALSE(project.m_arrPanels.empty());
        // Cleared after the panel is added, so a flag found set later comes from the sheet.
        program.Document().SetModifiedFlag(false);
        ASSERT_FALSE(project.m_mapDefaultSets.empty());
        // A device of the panel whose name the function-location switch prefixes.
        project.SetProperty("GeneralFunctionLocationMode", "Off");
    }

    StartedProgram program;
    RecordingPrompt prompts;
};

TEST_F(OptionsSheetWindowTest, CancelLeavesTheProjectByteForByteAsItWas)
{
    CVoProject& project = program.Document().m_project;
    const Bytes before = ProjectBytes(project);
    const Bytes panelBefore = RecordOf(*project.m_arrPanels.front());
    std::string duringPrint, duringPrefix;
    bool panelChanged = false;
    SheetUser user([&](COptionsPropSheet& sheet) {
        ChangeEveryPage(sheet, true);
        // Read while the sheet is still open, since after Cancel the panel should match its old
        // record again. The panel is fetched anew from the project instead of being kept by
        // pointer.
        panelChanged = RecordOf(*project.m_arrPanels.front()) != panelBefore;
        duringPrint = project.GetProperty("PrintPanelCabinetDrawingsDoors");
        duringPrefix = project.GetProperty("GeneralFunctionLocationMode");
        Press(sheet, wxID_CANCEL);
    });
    RunMenuCommand(program.Frame(), ID_OPTIONS);
    PumpEvents();
    // Without this check, a sheet that never opened would leave the project untouched and the byte
    // comparison below would prove nothing.
    ASSERT_EQ(user.Opened(), 1);
    EXPECT_EQ(duringPrint, "Disattivo") << "each change is written at once";
    EXPECT_EQ(duringPrefix, "On");
    EXPECT_TRUE(panelChanged) << "the name prefixes reached the panel";
    EXPECT_TRUE(ProjectBytes(project) == before) << "Cancel restores installation, panels, default sets, settings";
    EXPECT_FALSE(program.Document().IsModified());
}

// Makes the same changes without screenshots and closes with OK, then looks for them in the
// project's properties and default sets.
TEST_F(OptionsSheetWindowTest, OkKeepsTheChangesAndMarksTheProjectModified)
{
    CVoProject& project = program.Document().m_project;
    const Bytes before = ProjectBytes(project);
    SheetUser user([](COptionsPropSheet& sheet) {
        ChangeEveryPage(sheet, false);
        Press(sheet, wxID_OK);
    });
    RunMenuCommand(program.Frame(), ID_OPTIONS);
    PumpEvents();
    ASSERT_EQ(user.Opened(), 1);
    EXPECT_EQ(project.GetProperty("PrintPanelCabinetDrawingsDoors"), "Disattivo");
    EXPECT_EQ(project.GetProperty("GeneralIncludeSymbolLabels"), "Off");
    EXPECT_EQ(project.GetProperty("GeneralPanelManufacturer"), "Rossi Quadri");
    bool height = false;
    // One set holding the new height is enough. The count test comes first because at() throws for
    // a missing key.
    for (const auto& [kind, set] : project.m_mapDefaultSets)
        height = height || (set.count("FixationHeight") != 0 && set.at("FixationHeight") == "1200.00mm");
    EXPECT_TRUE(height);
    EXPECT_FALSE(ProjectBytes(project) == before);
    EXPECT_TRUE(program.Document().IsModified());
}

}  // namespace
