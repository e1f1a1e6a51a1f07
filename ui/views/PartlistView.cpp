/*
 * Shows one part list, whose scope and list kind are fixed at construction and passed on to the
 * project and the export routines. The selection is kept in the project per tree type, not in the
 * view: choosing a row stores its item data there, and a refill looks up the matching row again.
 * Both paths end in ShowSelected, which reads the selection back from the project.
 */
#include "ui/views/PartlistView.h"

#include <wx/menu.h>

#include "editing/Document.h"
#include "model/Component.h"
#include "model/Project.h"
#include "output/ExportDialogs.h"
#include "ui/pageview/BasePageView.h"

CVoBasePartlistView::CVoBasePartlistView(wxWindow* parent, CVoDoc& document, TreeType nTreeType, int nListKind)
    : CVoListGridView(parent, document, true, nTreeType), m_nListKind(nListKind)
{
}

void CVoBasePartlistView::Fill(CVoGridRowList& rows) { GetProject().FillPartListGrid(rows, m_nTreeType, m_nListKind); }

// The list shows the scope's selected object as the selected row, without selecting it anew.
void CVoBasePartlistView::AfterFill()
{
    const int selected = GetProject().GetSelectedId(m_nTreeType);
    const CVoGridRowList& rows = GetRows();
    for (std::size_t index = 0; index < rows.GetRowCount(); ++index) {
        // The test for a negative ID keeps an empty selection, -1, from matching a row whose item
        // data is -1 as well.
        if (selected >= 0 && rows.GetRow(index)->GetItemData() == selected) {
            GetDataView().Select(CGridRowModel::ItemOf(rows.GetRow(index)));
            break;
        }
    }
    // Runs even when no row matched, since the scope's selected object need not appear in this
    // list.
    ShowSelected();
}

void CVoBasePartlistView::OnRowSelected(CVoGridRow* row)
{
    GetProject().SetSelectedId(row != nullptr ? row->GetItemData() : -1, m_nTreeType);
    ShowSelected();
}

void CVoBasePartlistView::ShowSelected()
{
    CVoProject& project = GetProject();
    // The object is looked up by ID each time and no pointer is kept, so an ID that yields no
    // object simply shows nothing.
    CVoComponent* selected = project.GetObject(project.GetSelectedId(m_nTreeType), m_nTreeType);
    ShowInPropertiesBar(selected, selected != nullptr ? PROPKIND_MODEL_OBJECT : PROPKIND_NONE, m_nTreeType);
}

void CVoBasePartlistView::DrawPrintPages(CDeviceContext& dc, const CRect& rect)
{
    GetProject().PrintListDocument(dc, rect, m_nTreeType, m_nListKind);
}

void CVoBasePartlistView::ExportList() { RunPartListExport(GetProject(), m_nTreeType, m_nListKind); }

void CVoBasePartlistView::ExportReport() { RunPartListReportExport(GetProject(), m_nTreeType, m_nListKind); }

std::unique_ptr<wxMenu> CVoBasePartlistView::CreateContextMenu() { return CreateContextMenuOfKind(m_nTreeType); }
