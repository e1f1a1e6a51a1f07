#include "ui/views/PropertyView.h"

#include "editing/Document.h"
#include "model/Project.h"

CVoPropertyView::CVoPropertyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
    : CVoBasePropView(parent, document), m_nTreeType(nTreeType)
{
    CVoProject& project = m_document.m_project;
    CVoPropertyListWindow& window = GetListWindow();
    window.Hide();
    if (m_nTreeType == TREE_PROJECT)
        project.FillProjectPropertyList(window.GetList());
    else
        project.FillPanelPropertyList(window.GetList());
    window.Show();
}

CVoDocumentPropertyView::CVoDocumentPropertyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType, int nMode)
    : CVoBasePropView(parent, document), m_nTreeType(nTreeType), m_nMode(nMode)
{
    Refill();
    Bind(wxEVT_SHOW, [this](wxShowEvent& event) {
        if (event.IsShown())
            Refill();
        event.Skip();
    });
}

void CVoDocumentPropertyView::Refill()
{
    m_document.m_project.FillPanelDocumentPropertyList(GetListWindow(), static_cast<TreeType>(m_nTreeType), m_nMode);
}

CVoPanelPowerLossView::CVoPanelPowerLossView(wxWindow* parent, CVoDoc& document)
    : CVoDocumentPropertyView(parent, document, TREE_CABINET, 1)
{
}
