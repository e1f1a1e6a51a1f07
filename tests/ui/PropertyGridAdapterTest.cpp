/*
 * Checks the path between a list of rows and the wxPropertyGrid that shows it, in both directions.
 * Rows go into the adapter's list and Rebuild turns them into cells; a change made in a cell comes
 * back through the adapter to its row and to the edit handler, which the fixture uses to record
 * edits. The tests change cells through the grid's own calls or through hand-made events, then
 * compare the recorded edit, the row and the cell. Some also refill the list or destroy the grid
 * midway, to pin down which of the three may disappear first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/odcombo.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/propgrid.h>
#include <wx/propgrid/props.h>

#include "drawing/BooleanProp.h"
#include "drawing/CategoryProp.h"
#include "drawing/ColorProp.h"
#include "drawing/GroupProp.h"
#include "drawing/StringProp.h"
#include "platform/CategoryPicker.h"
#include "support/ScopedOverride.h"
#include "ui/PropertyGridAdapter.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"

namespace {

// Serves as the object behind a row: only its address is compared, when it comes back in an edit's
// dwData.
struct Sheet {
    int id = 0;
};

// The rows a page shows, in short: texts, a disabled text, choice rows, a yes/no row, a colour
// row, a category row and a collapsed group.
struct SampleRows {
    // The list owns the rows through their groups, so these pointers hold only until RemoveAll;
    // after a refill they must be taken again from FillSample.
    CVoBaseProp* pName = nullptr;
    CVoBaseProp* pPageId = nullptr;
    CVoBaseProp* pViewpoint = nullptr;
    CVoBaseProp* pGrid = nullptr;
    CVoBaseProp* pGridSize = nullptr;
    CVoBaseProp* pColor = nullptr;
    CVoBaseProp* pCategory = nullptr;
    CVoBaseProp* pHidden = nullptr;
    CVoBaseProp* pCollapsedGroup = nullptr;
};

// Builds three groups of 3, 4 and 1 rows and hands them to the list. The number and the last text
// given to each row come back in its edits as nDataWord and strKey, so "Nome" reports 12 and
// "Name". Tests compare against these literals and counts; change them together.
SampleRows FillSample(CVoPropertyList& list, Sheet* pSheet)
{
    SampleRows rows;
    auto general = std::make_unique<CVoGroupProp>("Informazioni generali");
    rows.pName = general->AddSubItem(std::make_unique<CVoStringProp>("Nome", "Piano terra", 12, "Name"));
    rows.pName->SetDataPtr(pSheet);
    rows.pName->SetDescription("Nome della pagina");
    rows.pPageId = general->AddSubItem(std::make_unique<CVoStringProp>("Numero di foglio", "3", 12, "PageID"));
    rows.pPageId->Enable(false);
    rows.pViewpoint =
        general->AddSubItem(std::make_unique<CVoStringProp>("Punto di vista", "Standard", 15, "ViewpointName"));
    // Options together with AllowEdit(false) give a pure choice cell. "Dimensione griglia" below
    // has options but stays editable, so its cell also takes free text.
    rows.pViewpoint->AddOption("Standard");
    rows.pViewpoint->AddOption("Impianto elettrico");
    rows.pViewpoint->AllowEdit(false);
    list.AddProperty(std::move(general));

    auto grid = std::make_unique<CVoGroupProp>("Informazioni griglia");
    rows.pGrid = grid->AddSubItem(std::make_unique<CVoBooleanProp>("Griglia", false, 12, "Grid"));
    rows.pGrid->SetDataPtr(pSheet);
    rows.pGridSize =
        grid->AddSubItem(std::make_unique<CVoStringProp>("Dimensione griglia", "50.00mm,50.00mm", 12, "GridSize"));
    for (const char* option : {"25.00mm,25.00mm", "50.00mm,50.00mm", "100.00mm,100.00mm"})
        rows.pGridSize->AddOption(option);
    rows.pColor = grid->AddSubItem(std::make_unique<CVoColorProp>("Colore sigle", RGB(200, 0, 0), 15, "TagColor"));
    rows.pCategory = grid->AddSubItem(std::make_unique<CVoCategoryProp>("Categoria", "Cucina", 11, "Category"));
    // Without options, a row that may not be edited by typing still gets a button cell; the picker
    // is then the way to change it.
    rows.pCategory->AllowEdit(false);
    list.AddProperty(std::move(grid));

    auto misc = std::make_unique<CVoGroupProp>("Informazioni varie");
    rows.pHidden = misc->AddSubItem(std::make_unique<CVoStringProp>("Nascosta", "x", 0, "Hidden"));
    // Collapsed before the first Rebuild, so the state has to travel from the list to the grid.
    misc->Expand(false);
    rows.pCollapsedGroup = list.AddProperty(std::move(misc));
    return rows;
}

// Stands in for the category dialog: each run is counted and gets the same prepared answer. The
// installed function holds this object's address, which is why copying is ruled out.
class ScriptedPicker {
public:
    explicit ScriptedPicker(CategoryPickResult answer)
        : m_install(SetCategoryPicker, [this, answer] {
              ++m_nRuns;
              return answer;
          })
    {
    }
    ScriptedPicker(const ScriptedPicker&) = delete;
    ScriptedPicker& operator=(const ScriptedPicker&) = delete;
    int Runs() const { return m_nRuns; }

private:
    // Declared before m_install, so the counter exists before the picker is installed and is
    // destroyed after the override.
    int m_nRuns = 0;
    ScopedOverride<CategoryPicker> m_install;
};

class PropertyGridAdapterTest : public ::testing::Test {
protected:
    // The list is filled before Rebuild, which creates the cells; the pump then lets the shown
    // window settle before a test touches it.
    void SetUp() override
    {
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "Proprietà", wxPoint(0, 0), wxSize(420, 360));
        m_pGrid = new wxPropertyGrid(m_pFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER);
        m_pFrame->Show();
        m_pAdapter = std::make_unique<CVoPropertyGridAdapter>(m_pGrid);
        // Each edit is copied, so tests can look at it after the handler has returned.
        m_pAdapter->SetEditHandler([this](const CVoPropertyGridAdapter::Edit& edit) { m_edits.push_back(edit); });
        m_rows = FillSample(m_pAdapter->GetList(), &m_sheet);
        m_pAdapter->Rebuild();
        PumpEvents();
    }

    void TearDown() override
    {
        // The usual order is adapter first, grid second; GridMayCloseBeforeTheAdapter covers the
        // reverse and leaves m_pFrame null. Destroy only queues the frame, and the pump's idle
        // time deletes it.
        m_pAdapter.reset();
        if (m_pFrame)
            m_pFrame->Destroy();
        PumpEvents();
    }

    // Looks the cell up on each call instead of keeping it, because cells can be replaced by a
    // Rebuild. Gives null once the grid is gone.
    wxPGProperty* Cell(const CVoBaseProp* pRow) const { return m_pAdapter->FindGridProperty(pRow); }

    // The frame deletes the grid as its child window, so neither is held by a smart pointer.
    wxFrame* m_pFrame = nullptr;
    wxPropertyGrid* m_pGrid = nullptr;
    std::unique_ptr<CVoPropertyGridAdapter> m_pAdapter;
    Sheet m_sheet;
    SampleRows m_rows;
    std::vector<CVoPropertyGridAdapter::Edit> m_edits;
};

}  // namespace

TEST_F(PropertyGridAdapterTest, ShowsEachKindOfRowWithItsCell)
{
    wxPGProperty* pRoot = m_pGrid->GetRoot();
    // Stops the test here if the groups are missing, since Item() below indexes into them.
    ASSERT_EQ(pRoot->GetChildCount(), 3u);
    EXPECT_TRUE(pRoot->Item(0)->IsCategory());
    EXPECT_EQ(pRoot->Item(0)->GetLabel(), "Informazioni generali");
    EXPECT_EQ(pRoot->Item(0)->GetChildCount(), 3u);
    EXPECT_EQ(pRoot->Item(1)->GetChildCount(), 4u);

    wxPGProperty* pName = Cell(m_rows.pName);
    ASSERT_NE(pName, nullptr);
    EXPECT_EQ(pName->GetLabel(), "Nome");
    EXPECT_EQ(pName->GetValueAsString(), "Piano terra");
    EXPECT_EQ(pName->GetHelpString(), "Nome della pagina");
    EXPECT_TRUE(pName->IsEnabled());
    // The lookup must work both ways: row to cell and cell back to the same row.
    EXPECT_EQ(m_pAdapter->FindRow(pName), m_rows.pName);

    EXPECT_FALSE(Cell(m_rows.pPageId)->IsEnabled());

    wxPGProperty* pViewpoint = Cell(m_rows.pViewpoint);
    ASSERT_NE(dynamic_cast<wxEnumProperty*>(pViewpoint), nullptr);
    EXPECT_EQ(pViewpoint->GetEditorClass(), wxPGEditor_Choice);
    ASSERT_EQ(pViewpoint->GetChoices().GetCount(), 2u);
    EXPECT_EQ(pViewpoint->GetChoices().GetLabel(1), "Impianto elettrico");
    EXPECT_EQ(pViewpoint->GetValueAsString(), "Standard");

    wxPGProperty* pGridSize = Cell(m_rows.pGridSize);
    // The combo box editor offers the three sizes and still accepts typed text, unlike the choice
    // editor above.
    EXPECT_EQ(pGridSize->GetEditorClass(), wxPGEditor_ComboBox);
    EXPECT_EQ(pGridSize->GetChoices().GetCount(), 3u);

    EXPECT_NE(wxDynamicCast(Cell(m_rows.pGrid), wxBoolProperty), nullptr);
    EXPECT_FALSE(Cell(m_rows.pGrid)->GetValue().GetBool());

    auto* pColor = wxDynamicCast(Cell(m_rows.pColor), wxColourProperty);
    ASSERT_NE(pColor, nullptr);
    EXPECT_EQ(pColor->GetVal().m_colour, wxColour(200, 0, 0));

    wxPGProperty* pCategory = Cell(m_rows.pCategory);
    EXPECT_EQ(pCategory->GetEditorClass(), wxPGEditor_TextCtrlAndButton);
    // The flag shuts out typing in the text part while the button stays usable.
    EXPECT_TRUE(pCategory->HasFlag(wxPG_PROP_NOEDITOR));
    EXPECT_EQ(pCategory->GetValueAsString(), "Cucina");

    EXPECT_FALSE(Cell(m_rows.pCollapsedGroup)->IsExpanded());
    EXPECT_TRUE(pRoot->Item(0)->IsExpanded());
}

TEST_F(PropertyGridAdapterTest, UserEditsReachTheHandlerByKey)
{
    // One change to a cell and the edit it must produce: value goes into the grid, while key, text
    // and dataWord are expected back.
    struct Case {
        const char* name;
        CVoBaseProp* pRow;
        wxVariant value;
        const char* key;
        const char* text;
        int dataWord;
    };
    // The cases share one grid and run in order: "yes" turns the row from false to true and "no"
    // turns it back. A boolean reaches the handler as "-1" or "0", and the accented case checks
    // that UTF-8 survives the way through wxString.
    const Case cases[] = {
        {"text", m_rows.pName, wxVariant("Primo piano"), "Name", "Primo piano", 12},
        {"yes", m_rows.pGrid, wxVariant(true), "Grid", "-1", 12},
        {"no", m_rows.pGrid, wxVariant(false), "Grid", "0", 12},
        {"free text over choices", m_rows.pGridSize, wxVariant("20.00mm,10.00mm"), "GridSize", "20.00mm,10.00mm", 12},
        {"choice", m_rows.pViewpoint, wxVariant("Impianto elettrico"), "ViewpointName", "Impianto elettrico", 15},
        {"accented text", m_rows.pName, wxVariant(wxString::FromUTF8("Città")), "Name", "Città", 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_edits.clear();
        // ChangePropertyValue acts as an edit by the user, sending the change events that the
        // adapter listens to; merely setting the value would send none.
        ASSERT_TRUE(m_pGrid->ChangePropertyValue(Cell(c.pRow), c.value));
        ASSERT_EQ(m_edits.size(), 1u);
        EXPECT_EQ(m_edits[0].strKey, c.key);
        EXPECT_EQ(m_edits[0].strValue, c.text);
        EXPECT_EQ(m_edits[0].nDataWord, c.dataWord);
        EXPECT_EQ(m_edits[0].pRow, c.pRow);
        EXPECT_EQ(c.pRow->GetValueText(), c.text);
    }
    m_edits.clear();
    ASSERT_TRUE(m_pGrid->ChangePropertyValue(Cell(m_rows.pName), wxVariant("Sotto tetto")));
    ASSERT_EQ(m_edits.size(), 1u);
    EXPECT_EQ(reinterpret_cast<Sheet*>(m_edits[0].dwData), &m_sheet);
}

TEST_F(PropertyGridAdapterTest, ColourEditUpdatesTheRowColour)
{
    wxVariant colour;
    // wxVariant has no constructor for a wxColour, so the colour is streamed in.
    colour << wxColour(0, 128, 255);
    ASSERT_TRUE(m_pGrid->ChangePropertyValue(Cell(m_rows.pColor), colour));
    ASSERT_EQ(m_edits.size(), 1u);
    EXPECT_EQ(m_edits[0].strKey, "TagColor");
    EXPECT_EQ(static_cast<CVoColorProp*>(m_rows.pColor)->GetColor(), RGB(0, 128, 255));
    // The text is the decimal colour number with red in the lowest byte: 0 + 128 * 256 + 255 *
    // 65536 = 16744448.
    EXPECT_EQ(m_edits[0].strValue, "16744448");
}

TEST_F(PropertyGridAdapterTest, ChoiceOnlyRowKeepsUnlistedValueAndTakesAPickedEntry)
{
    // Setting the row changes the list alone; Rebuild carries the value to the grid. "Vecchio" is
    // not among the options, yet the cell must show it and not fall back to a listed entry.
    m_rows.pViewpoint->SetValue(std::string("Vecchio"));
    m_pAdapter->Rebuild();
    wxPGProperty* pCell = Cell(m_rows.pViewpoint);
    EXPECT_EQ(pCell->GetValueAsString(), "Vecchio");

    // The editor control exists only while its property is selected, so the cell is selected
    // before the combo box is fetched.
    ASSERT_TRUE(m_pGrid->SelectProperty(pCell, true));
    PumpEvents();
    auto* pCombo = wxDynamicCast(m_pGrid->GetEditorControl(), wxOwnerDrawnComboBox);
    ASSERT_NE(pCombo, nullptr);
    // SetSelection sends no event, so the one a user's pick would cause is built by hand. Index 1
    // is "Impianto elettrico", after "Standard" at 0.
    pCombo->SetSelection(1);
    wxCommandEvent picked(wxEVT_COMBOBOX, pCombo->GetId());
    picked.SetEventObject(pCombo);
    picked.SetInt(1);
    pCombo->GetEventHandler()->ProcessEvent(picked);
    // Brings over whatever the editor still holds; the pick and this commit together must give
    // exactly one edit.
    m_pGrid->CommitChangesFromEditor();
    PumpEvents();

    ASSERT_EQ(m_edits.size(), 1u);
    EXPECT_EQ(m_edits[0].strKey, "ViewpointName");
    EXPECT_EQ(m_edits[0].strValue, "Impianto elettrico");
    EXPECT_EQ(m_rows.pViewpoint->GetValueText(), "Impianto elettrico");
    EXPECT_EQ(pCell->GetValueAsString(), "Impianto elettrico");
}

TEST_F(PropertyGridAdapterTest, CategoryButtonRunsThePickerThroughTheGrid)
{
    wxPGProperty* pCell = Cell(m_rows.pCategory);
    // Selects the cell so that its button exists, then sends the button a click. A failed ASSERT
    // leaves only this lambda, not the test around it.
    auto pressButton = [&] {
        ASSERT_TRUE(m_pGrid->SelectProperty(pCell, true));
        PumpEvents();
        wxWindow* pButton = m_pGrid->GetEditorControlSecondary();
        ASSERT_NE(pButton, nullptr);
        wxCommandEvent click(wxEVT_BUTTON, pButton->GetId());
        click.SetEventObject(pButton);
        pButton->GetEventHandler()->ProcessEvent(click);
        PumpEvents();
    };
    {
        // A cancelled pick: the picker ran, but its "42" must reach neither the row nor the
        // handler.
        ScriptedPicker picker({false, "42"});
        pressButton();
        EXPECT_EQ(picker.Runs(), 1);
        EXPECT_TRUE(m_edits.empty());
        EXPECT_EQ(m_rows.pCategory->GetValueText(), "Cucina");
    }
    {
        // An accepted pick: the answer's text becomes the value of the row and the cell, and is
        // reported once.
        ScriptedPicker picker({true, "-1"});
        pressButton();
        EXPECT_EQ(picker.Runs(), 1);
        ASSERT_EQ(m_edits.size(), 1u);
        EXPECT_EQ(m_edits[0].strKey, "Category");
        EXPECT_EQ(m_edits[0].strValue, "-1");
        EXPECT_EQ(m_edits[0].nDataWord, 11);
        EXPECT_EQ(m_rows.pCategory->GetValueText(), "-1");
        EXPECT_EQ(pCell->GetValueAsString(), "-1");
    }
}

TEST_F(PropertyGridAdapterTest, HandlerMayRefillTheListDuringTheEdit)
{
    // The properties bar shows the object again after applying an edit; the cell that was being
    // edited is gone by then.
    for (const bool bCallsRebuild : {true, false}) {
        SCOPED_TRACE(bCallsRebuild ? "with rebuild" : "without rebuild");
        int nCalls = 0;
        // Replaces the recording handler, and is itself replaced in the next round because it
        // refers to that round's nCalls.
        m_pAdapter->SetEditHandler([&](const CVoPropertyGridAdapter::Edit& edit) {
            ++nCalls;
            EXPECT_EQ(edit.strKey, "Name");
            CVoPropertyList& list = m_pAdapter->GetList();
            // This drops the row behind edit.pRow, so from here on the handler uses only the
            // edit's text and the newly filled rows.
            list.RemoveAll();
            m_rows = FillSample(list, &m_sheet);
            m_rows.pName->SetValue(edit.strValue + " (applicato)");
            if (bCallsRebuild)
                m_pAdapter->Rebuild();
        });
        ASSERT_TRUE(m_pGrid->ChangePropertyValue(Cell(m_rows.pName), wxVariant("Nuovo")));
        EXPECT_EQ(nCalls, 1);
        PumpEvents();
        wxPGProperty* pName = Cell(m_rows.pName);
        ASSERT_NE(pName, nullptr);
        // The suffix exists only in the refilled row, so it shows that the cell follows the new
        // list and not the typed "Nuovo". Without the handler's own Rebuild, the adapter has to
        // bring the grid up to date.
        EXPECT_EQ(pName->GetValueAsString(), "Nuovo (applicato)");
        EXPECT_EQ(m_pGrid->GetRoot()->GetChildCount(), 3u);
    }
}

TEST_F(PropertyGridAdapterTest, RefilledListIsNotReachedThroughOldCells)
{
    // The cell is taken while its row exists; after RemoveAll it stays in the grid until Rebuild,
    // but must lead to no row and cause no edit.
    wxPGProperty* pOld = Cell(m_rows.pName);
    m_pAdapter->GetList().RemoveAll();
    EXPECT_EQ(m_pAdapter->FindRow(pOld), nullptr);
    ASSERT_TRUE(m_pGrid->ChangePropertyValue(pOld, wxVariant("Perso")));
    EXPECT_TRUE(m_edits.empty());
    m_pAdapter->Rebuild();
    EXPECT_EQ(m_pGrid->GetRoot()->GetChildCount(), 0u);
}

TEST_F(PropertyGridAdapterTest, CollapsingAGroupIsKeptInTheList)
{
    CVoBaseProp* pGeneral = m_rows.pName->GetParent();
    ASSERT_TRUE(pGeneral->IsExpanded());
    m_pGrid->Collapse(Cell(pGeneral));
    // Collapse through the API sends no event; the user's click does.
    wxPropertyGridEvent collapsed(wxEVT_PG_ITEM_COLLAPSED, m_pGrid->GetId());
    collapsed.SetPropertyGrid(m_pGrid);
    collapsed.SetProperty(Cell(pGeneral));
    m_pGrid->GetEventHandler()->ProcessEvent(collapsed);
    EXPECT_FALSE(pGeneral->IsExpanded());
    // Rebuild sets the grid up from the list, so a group still collapsed afterwards proves that
    // the list kept the state.
    m_pAdapter->Rebuild();
    EXPECT_FALSE(Cell(pGeneral)->IsExpanded());
}

TEST_F(PropertyGridAdapterTest, GridMayCloseBeforeTheAdapter)
{
    m_pFrame->Destroy();
    // Cleared so that TearDown does not destroy the frame a second time.
    m_pFrame = nullptr;
    PumpEvents();
    EXPECT_EQ(m_pAdapter->GetGrid(), nullptr);
    EXPECT_EQ(m_pAdapter->FindGridProperty(m_rows.pName), nullptr);
    // With the grid gone, Rebuild and the adapter's destruction must both pass without touching
    // it.
    m_pAdapter->Rebuild();
    m_pAdapter.reset();
}

TEST_F(PropertyGridAdapterTest, ScreenshotOfTheSampleGrid)
{
    ASSERT_TRUE(m_pGrid->ChangePropertyValue(Cell(m_rows.pGrid), wxVariant(true)));
    EXPECT_TRUE(SaveWindowScreenshot(*m_pFrame, "property-grid.png"));
}
