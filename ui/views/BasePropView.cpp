/*
 * Fills a panel with one property list and ties it to the document. An edit passes from the list's
 * adapter to ApplyPropertyChange, which a derived view may override, and print commands pass
 * through PrintList to the derived view's DrawPrintPages.
 */
#include "ui/views/BasePropView.h"

#include <wx/propgrid/manager.h>
#include <wx/sizer.h>

#include "editing/Document.h"
#include "editing/ProjectProperties.h"
#include "ui/Commands.h"
#include "ui/PropertiesBar.h"
#include "ui/views/ListPrint.h"

CVoBasePropView::CVoBasePropView(wxWindow* parent, CVoDoc& document)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBORDER_NONE), m_document(document)
{
    m_pControl = CreatePropertyListControl(this, 1);
    // The wrapper works on the grid of m_pControl, which has this panel as its parent. As a member
    // it is destroyed before the base class deletes the child windows, so the grid outlives it.
    m_pWindow = std::make_unique<CVoPropertyListWindow>(m_pControl->GetGrid());
    m_pWindow->GetAdapter().SetEditHandler([this](const CVoPropertyGridAdapter::Edit& edit) {
        if (edit.pRow != nullptr)
            ApplyPropertyChange(*edit.pRow);
    });
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pControl, 1, wxEXPAND);
    SetSizer(sizer);
    // The list covers the view: the focus goes on to it.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_pControl->GetGrid()->SetFocus(); });
    for (const int id : {int(ID_FILE_PRINT), int(ID_FILE_PRINT_DIRECT), int(ID_FILE_PRINT_PREVIEW)}) {
        Bind(wxEVT_MENU, &CVoBasePropView::OnCommand, this, id);
        Bind(wxEVT_UPDATE_UI, &CVoBasePropView::OnUpdateCommand, this, id);
    }
}

int CVoBasePropView::PrintList(bool bPrompt)
{
    // Tested before PrintListPages is called, so a view that cannot print starts no job and the
    // callback can return true.
    if (!CanPrint())
        return 0;
    return PrintListPages(
        this,
        [this](CDeviceContext& dc, const CRect& rect) {
            DrawPrintPages(dc, rect);
            return true;
        },
        bPrompt);
}

void CVoBasePropView::OnCommand(wxCommandEvent& event)
{
    if (event.GetId() == ID_FILE_PRINT)
        PrintList(true);
    else if (event.GetId() == ID_FILE_PRINT_DIRECT)
        PrintList(false);
}

void CVoBasePropView::OnUpdateCommand(wxUpdateUIEvent& event)
{
    // The preview of a property view is not offered: its pages are laid out only for the printer.
    event.Enable(event.GetId() != ID_FILE_PRINT_PREVIEW && CanPrint());
}

void CVoBasePropView::ApplyPropertyChange(const CVoBaseProp& row) { ApplyPropertyAndNotify(m_document, row); }
