#include "ui/views/BasePropView.h"

#include <wx/propgrid/manager.h>
#include <wx/sizer.h>

#include "editing/Document.h"
#include "editing/ProjectProperties.h"
#include "ui/PropertiesBar.h"

CVoBasePropView::CVoBasePropView(wxWindow* parent, CVoDoc& document)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBORDER_NONE), m_document(document)
{
    m_pControl = CreatePropertyListControl(this, 1);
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
}

void CVoBasePropView::ApplyPropertyChange(const CVoBaseProp& row) { ApplyPropertyAndNotify(m_document, row); }
