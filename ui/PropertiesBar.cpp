/*
 * Creates the two-column property grid and places it in the docking bar. The control is made
 * first, because the list window's adapter works on the grid inside it. A value the user changes
 * then travels from the grid through the adapter into its row, and from there to the document.
 */
#include "ui/PropertiesBar.h"

#include <wx/propgrid/manager.h>
#include <wx/settings.h>

#include "editing/Document.h"
#include "editing/ProjectProperties.h"
#include "resources/StringTable.h"
#include "ui/Texts.h"

wxPropertyGridManager* CreatePropertyListControl(wxWindow* parent, wxWindowID id)
{
    auto* control =
        new wxPropertyGridManager(parent, id, wxDefaultPosition, wxDefaultSize,
                                  wxPG_SPLITTER_AUTO_CENTER | wxPG_BOLD_MODIFIED | wxTAB_TRAVERSAL | wxBORDER_THEME);
    control->SetExtraStyle(wxPG_EX_HELP_AS_TOOLTIPS);
    control->AddPage();
    control->ShowHeader();
    control->SetColumnTitle(0, GetResString(IDS_COLUMN_PROPERTY));
    control->SetColumnTitle(1, GetResString(IDS_COLUMN_VALUE));
    wxPropertyGrid* grid = control->GetGrid();
    // Categories stand out as bands, as a desktop's property editors show them.
    grid->SetCaptionBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    grid->SetMarginColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    return control;
}

CVoPropertiesBar::CVoPropertiesBar(wxWindow* parent, const wxSize& size, CVoDoc& document) : CVoFramedBar(parent, size)
{
    m_pControl = CreatePropertyListControl(this, 1);
    SetFramedControl(m_pControl);
    m_pWindow = std::make_unique<CVoPropertyListWindow>(m_pControl->GetGrid());
    // The handler keeps a reference to the document, which must therefore outlive this bar. The
    // row says what to change, so an edit without one is ignored.
    m_pWindow->GetAdapter().SetEditHandler([&document](const CVoPropertyGridAdapter::Edit& edit) {
        if (edit.pRow != nullptr)
            ApplyPropertyAndNotify(document, *edit.pRow);
    });
}
