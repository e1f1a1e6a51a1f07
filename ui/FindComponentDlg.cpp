/*
 * Asks for a component name with two matching options and runs one search with them. The dialog
 * starts from a copy of RememberedSearch and writes it back only on OK, so cancelling leaves the
 * remembered values alone. RunFindComponent then reads the accepted search from the dialog, passes
 * it to the project and refreshes the views.
 */
#include "ui/FindComponentDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "resources/StringIds.h"
#include "ui/Commands.h"
#include "ui/Texts.h"

CVoFindComponentDlg::CVoFindComponentDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, GetResString(IDS_FIND_COMPONENT_CAPTION)), m_search(RememberedSearch)
{
    m_pText = new wxTextCtrl(this, kTextId, wxString::FromUTF8(m_search.strText));
    m_pMatchCase = new wxCheckBox(this, kMatchCaseId, GetResString(IDS_FIND_MATCH_CASE));
    m_pWholeWords = new wxCheckBox(this, kWholeWordsId, GetResString(IDS_FIND_WHOLE_WORDS));
    m_pMatchCase->SetValue(m_search.bMatchCase);
    m_pWholeWords->SetValue(m_search.bWholeWords);
    auto* find = new wxButton(this, wxID_OK, GetResString(IDS_CMD_FIND));
    auto* cancel = new wxButton(this, wxID_CANCEL, GetResString(IDS_DIALOG_CANCEL));
    find->SetDefault();

    auto* value = new wxBoxSizer(wxHORIZONTAL);
    value->Add(new wxStaticText(this, wxID_ANY, GetResString(IDS_FIND_VALUE_LABEL)), 0,
               wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    value->Add(m_pText, 1, wxEXPAND);
    auto* options = new wxBoxSizer(wxHORIZONTAL);
    options->Add(m_pMatchCase, 0, wxRIGHT, 12);
    options->Add(m_pWholeWords, 0);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(value, 0, wxEXPAND | wxBOTTOM, 8);
    left->Add(options, 0);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(find, 0, wxEXPAND | wxBOTTOM, 4);
    buttons->Add(cancel, 0, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(left, 1, wxEXPAND | wxALL, 8);
    sizer->Add(buttons, 0, wxALL, 8);
    SetSizerAndFit(sizer);
    // The fitted height stays, while the width is the larger of the fitted one and 213 dialog
    // units: if the fit gives 300 pixels and the units convert to 400, the dialog is 400 wide.
    SetSize(wxSize(std::max(GetSize().GetWidth(), ConvertDialogToPixels(wxSize(213, 62)).GetWidth()),
                   GetSize().GetHeight()));
    CentreOnParent();
    Bind(wxEVT_BUTTON, &CVoFindComponentDlg::OnOK, this, wxID_OK);
}

void CVoFindComponentDlg::OnOK(wxCommandEvent& /*event*/)
{
    // The event is not skipped, so the dialog's default OK handling does not run; the fields have
    // to be copied here before the modal loop ends.
    m_search.strText = m_pText->GetValue().utf8_string();
    m_search.bMatchCase = m_pMatchCase->GetValue();
    m_search.bWholeWords = m_pWholeWords->GetValue();
    RememberedSearch = m_search;
    EndModal(wxID_OK);
}

bool RunFindComponent(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
{
    CVoFindComponentDlg dialog(parent);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    const FindComponentSearch& search = dialog.GetSearch();
    CVoProject& project = document.m_project;
    const int page = project.FindNextComponentByName(search.strText, search.bMatchCase, search.bWholeWords, nTreeType);
    // Page 0 is a valid result and a negative one leaves the current page as it was. Only the
    // installation tree changes page here, and the page is set before the zoom command is posted.
    if (page >= 0 && nTreeType == TREE_INSTALLATION) {
        project.m_nCurrentInstallationPage = page;
        PostToMainFrame(ID_ZOOM_100);
    }
    // Reached with or without a match, so true means that the search was run, not that something
    // was found.
    document.UpdateAllViews();
    return true;
}
