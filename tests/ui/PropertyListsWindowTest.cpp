/*
 * Runs two property grids against a live project, one for a component and one for a panel. The
 * project fills each adapter's list, Rebuild shows it, and an edit goes through the project's edit
 * handler into the model, with a callback that fills and shows that list again. The tests follow
 * this circle from model to cell and back, including an edit whose object has already left the
 * project.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <wx/frame.h>
#include <wx/propgrid/propgrid.h>
#include <wx/sizer.h>

#include "model/Panel.h"
#include "support/InstallationFixture.h"
#include "support/PropertyListDump.h"
#include "ui/PropertyGridAdapter.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"

namespace {

// A frame of its own with two grids side by side: a component's list on the left, the active
// panel's technical data on the right, both fed from a live project.
class PropertyListsWindowTest : public InstallationFixture {
protected:
    void SetUp() override
    {
        m_pFrame = new wxFrame(nullptr, wxID_ANY, "Proprietà", wxPoint(0, 0), wxSize(900, 640));
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_pComponentGrid = new wxPropertyGrid(m_pFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                              wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER);
        m_pPanelGrid = new wxPropertyGrid(m_pFrame, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxPG_DEFAULT_STYLE | wxPG_SPLITTER_AUTO_CENTER);
        sizer->Add(m_pComponentGrid, 1, wxEXPAND);
        sizer->Add(m_pPanelGrid, 1, wxEXPAND);
        m_pFrame->SetSizer(sizer);
        m_pFrame->Layout();
        m_pFrame->Show();

        // The model gets its values before the first Show calls, so that the grids start out with
        // them.
        m_nSocket = AddAt(kOutlet, 100, 50);
        ObjectAt(m_nSocket).SetProperty("Placement", "Parete");
        CVoPanel* panel = project.CreatePanelData();
        panel->SetProperty("PanelNumberID", "QG-1");
        panel->SetProperty("RatedOutputCurrent", "\tQ1;16\tQ2;25");

        m_pComponent = std::make_unique<CVoPropertyGridAdapter>(m_pComponentGrid);
        // The callback refills the very list the edit came from, so a cell fetched before an edit
        // must not be used after it.
        m_pComponent->SetEditHandler(MakeProjectEditHandler(project, [this] { ShowComponent(); }));
        m_pPanel = std::make_unique<CVoPropertyGridAdapter>(m_pPanelGrid);
        m_pPanel->SetEditHandler(MakeProjectEditHandler(project, [this] { ShowPanel(); }));
        // Nothing has been edited yet, so the first fill is done by hand.
        ShowComponent();
        ShowPanel();
        PumpEvents();
    }

    void TearDown() override
    {
        // Both adapters go before the frame that owns their grids.
        m_pComponent.reset();
        m_pPanel.reset();
        if (m_pFrame)
            m_pFrame->Destroy();
        PumpEvents();
    }

    // Also runs as the callback after an edit. If the object is no longer in the project, the list
    // ends up empty and so does the grid.
    void ShowComponent()
    {
        project.FillComponentPropertyList(m_pComponent->GetList(), m_nSocket, TREE_INSTALLATION);
        m_pComponent->Rebuild();
    }

    // Index 0 is the panel created in SetUp.
    void ShowPanel()
    {
        project.FillPanelTechnicalList(m_pPanel->GetList(), 0);
        m_pPanel->Rebuild();
    }

    // Finds the row by key in the list as it is now, then its cell, which keeps lookups valid
    // across refills.
    wxPGProperty* Cell(CVoPropertyGridAdapter& adapter, const char* key) const
    {
        return adapter.FindGridProperty(FindRow(adapter.GetList(), key));
    }

    wxFrame* m_pFrame = nullptr;
    wxPropertyGrid* m_pComponentGrid = nullptr;
    wxPropertyGrid* m_pPanelGrid = nullptr;
    std::unique_ptr<CVoPropertyGridAdapter> m_pComponent;
    std::unique_ptr<CVoPropertyGridAdapter> m_pPanel;
    int m_nSocket = -1;
};

TEST_F(PropertyListsWindowTest, ShowsTheListsOfTheModel)
{
    wxPGProperty* root = m_pComponentGrid->GetRoot();
    ASSERT_GT(root->GetChildCount(), 3u);
    EXPECT_EQ(root->Item(0)->GetLabel(), "Informazioni generali");
    wxPGProperty* placement = Cell(*m_pComponent, "Placement");
    ASSERT_NE(placement, nullptr);
    EXPECT_EQ(placement->GetValueAsString(), "Parete");
    // The description is shown but cannot be changed from the grid.
    EXPECT_FALSE(Cell(*m_pComponent, "Description")->IsEnabled());

    wxPGProperty* number = Cell(*m_pPanel, "PanelNumberID");
    ASSERT_NE(number, nullptr);
    EXPECT_EQ(number->GetValueAsString(), "QG-1");
    EXPECT_EQ(m_pPanelGrid->GetRoot()->GetChildCount(), 5u);
    EXPECT_TRUE(SaveWindowScreenshot(*m_pFrame, "property-lists-window.png"));
}

TEST_F(PropertyListsWindowTest, EditsReachTheModel)
{
    ASSERT_TRUE(m_pComponentGrid->ChangePropertyValue(Cell(*m_pComponent, "Comment"), wxVariant("vicino alla porta")));
    // Lets the refill that follows the edit finish, so the next lookups see the new cells.
    PumpEvents();
    EXPECT_EQ(ObjectAt(m_nSocket).GetProperty("Comment"), "vicino alla porta");
    // The cell is looked up again: its text now comes from the model and not from what was typed.
    EXPECT_EQ(Cell(*m_pComponent, "Comment")->GetValueAsString(), "vicino alla porta");

    ASSERT_TRUE(m_pPanelGrid->ChangePropertyValue(Cell(*m_pPanel, "RatedSupplyFuse"), wxVariant("63A")));
    PumpEvents();
    EXPECT_EQ(project.GetPanel(0)->GetProperty("RatedSupplyFuse"), "63A");
}

TEST_F(PropertyListsWindowTest, EditAfterTheObjectWentDoesNothing)
{
    // Saves the state that still holds the object, for Undo to bring it back below.
    project.PushUndo(TREE_INSTALLATION);
    // Erased behind the adapter's back, so the grid still shows cells for an object that is gone.
    project.m_mapInstallationObjects.erase(static_cast<std::uint16_t>(m_nSocket));
    // The grid itself accepts the change; the handler must neither fail nor bring the object back,
    // and the refill leaves an empty list.
    ASSERT_TRUE(m_pComponentGrid->ChangePropertyValue(Cell(*m_pComponent, "Comment"), wxVariant("perso")));
    PumpEvents();
    EXPECT_EQ(project.GetObject(m_nSocket, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(m_pComponent->GetList().GetPropertyCount(), 0u);

    project.Undo(TREE_INSTALLATION);
    // The list was emptied by the refill, so it is filled again by hand before the "Comment" cell
    // can be found.
    ShowComponent();
    PumpEvents();
    ASSERT_TRUE(m_pComponentGrid->ChangePropertyValue(Cell(*m_pComponent, "Comment"), wxVariant("ritrovato")));
    PumpEvents();
    EXPECT_EQ(ObjectAt(m_nSocket).GetProperty("Comment"), "ritrovato");
}

}  // namespace
