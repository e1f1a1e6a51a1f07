/*
 * Shows property lists of the project or a panel and prints the matching pages. CVoPropertyView
 * fills its list once, at construction; CVoDocumentPropertyView fills it then and again whenever
 * it is shown. Printing does not read the list on screen but has the project draw the page.
 */
#include "ui/views/PropertyView.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "output/ExportDialogs.h"
#include "platform/DeviceContext.h"
#include "ui/views/BaseTabView.h"

CVoPropertyView::CVoPropertyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
    : CVoBasePropView(parent, document), m_nTreeType(nTreeType)
{
    CVoProject& project = m_document.m_project;
    CVoPropertyListWindow& window = GetListWindow();
    // Hidden during the fill, so the list is not painted in half-filled states.
    window.Hide();
    // Any scope other than the project is filled as a panel.
    if (m_nTreeType == TREE_PROJECT)
        project.FillProjectPropertyList(window.GetList());
    else
        project.FillPanelPropertyList(window.GetList());
    window.Show();
}

void CVoPropertyView::DrawPrintPages(CDeviceContext& dc, const CRect& rect)
{
    CVoProject& project = m_document.m_project;
    // Must come before the drawing, which picks its page from the built documents by an index
    // counted from 0.
    project.BuildProjectDocumentPages();
    // The project's documents are the front page, the property page and the bill of materials.
    constexpr int kPropertyPage = 1;
    dc.StartPage();
    project.DrawDocumentPage(dc, rect, kPropertyPage);
    dc.EndPage();
}

CVoDocumentPropertyView::CVoDocumentPropertyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType, int nMode)
    : CVoBasePropView(parent, document), m_nTreeType(nTreeType), m_nMode(nMode)
{
    Refill();
    // Showing the view again picks up changes made to the project in the meantime; hiding it
    // triggers no fill. Skip lets other handlers see the event too.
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

bool CVoDocumentPropertyView::CanPrint() const { return IsPanelTree(static_cast<TreeType>(m_nTreeType)); }

void CVoDocumentPropertyView::DrawPrintPages(CDeviceContext& dc, const CRect& rect)
{
    // Mode 0 is the panel's settings, without its technical data.
    m_document.m_project.DrawPanelDataPage(dc, rect, static_cast<TreeType>(m_nTreeType), m_nMode != 0);
}

void CVoDocumentPropertyView::ExportList()
{
    // The flag is set for mode 1 alone, whereas DrawPrintPages sets its own for any mode but 0.
    RunPowerLossExport(m_document.m_project, static_cast<TreeType>(m_nTreeType), m_nMode == 1);
}

CVoDocumentPropertyView* FindDocumentPropertyView(wxWindow* window)
{
    // A tab view is replaced by its active tab; any other window is tested itself. A null window,
    // or one of another type, gives null.
    auto* tabs = dynamic_cast<CVoBaseTabView*>(window);
    return dynamic_cast<CVoDocumentPropertyView*>(tabs != nullptr ? tabs->GetActiveTabWindow() : window);
}

// Mode 1 makes this view print the panel's technical data and export with the flag set.
CVoPanelPowerLossView::CVoPanelPowerLossView(wxWindow* parent, CVoDoc& document)
    : CVoDocumentPropertyView(parent, document, TREE_CABINET, 1)
{
}
