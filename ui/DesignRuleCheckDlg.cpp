/*
 * Shows the lines of a design rule report in a resizable modal dialog. The constructor creates the
 * controls and fills the list, then places them by pixel arithmetic that each size event repeats.
 * The host keeps the dialog on the stack, so it lives only while the modal loop runs.
 */
#include "ui/DesignRuleCheckDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/statbox.h>

#include "resources/StringIds.h"
#include "ui/Texts.h"

CVoDesignRuleCheckDlg::CVoDesignRuleCheckDlg(wxWindow* parent, const std::vector<std::string>& arrLines)
    : wxDialog(parent, wxID_ANY, GetResString(IDS_DRC_DIALOG_CAPTION), wxDefaultPosition, wxSize(560, 420),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
{
    m_pGroup = new wxStaticBox(this, kGroupId, GetResString(IDS_DRC_MESSAGES));
    m_pList = new wxListBox(this, kListId, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE | wxLB_HSCROLL);
    m_pList->SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    m_pClose = new wxButton(this, wxID_CANCEL, GetResString(IDS_DRC_CLOSE));
    wxArrayString items;
    for (const std::string& line : arrLines)
        items.Add(Utf8(line));
    m_pList->Append(items);
    // A report line is read, never chosen.
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { m_pList->SetSelection(wxNOT_FOUND); });
    // Bound after the three controls exist, because the layout dereferences all of them.
    Bind(wxEVT_SIZE, &CVoDesignRuleCheckDlg::OnSize, this);
    LayOutControls();
    CentreOnParent();
}

void CVoDesignRuleCheckDlg::LayOutControls()
{
    // For a client area of 500 by 400, the group ends at 492, 356 and the list at 482, 346,
    // leaving 10 pixels between them.
    const wxSize client = GetClientSize();
    const int w = client.GetWidth();
    const int h = client.GetHeight();
    m_pGroup->SetSize(8, 8, w - 16, h - 52);
    m_pList->SetSize(18, 28, w - 36, h - 82);
    m_pClose->SetSize(w - 88, h - 36, 80, 24);
}

void CVoDesignRuleCheckDlg::OnSize(wxSizeEvent& event)
{
    LayOutControls();
    event.Skip();
}

void CVoModalDialogHost::ShowDesignRuleReport(const std::vector<std::string>& arrLines)
{
    CVoDesignRuleCheckDlg dialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, arrLines);
    dialog.ShowModal();
}
