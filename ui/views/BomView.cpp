/*
 * Shows, prints and exports the bill of materials of one scope. The view keeps no list data of its
 * own here: filling, printing and exporting are passed on to the project or an export routine
 * together with m_nTreeType, which is fixed at construction.
 */
#include "ui/views/BomView.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "output/ExportDialogs.h"

CVoBomView::CVoBomView(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
    : CVoListGridView(parent, document, false, nTreeType)
{
}

void CVoBomView::Fill(CVoGridRowList& rows) { GetProject().FillBomGrid(rows, m_nTreeType); }

// A part row shows its part record; the total and generic rows show nothing.
void CVoBomView::OnRowSelected(CVoGridRow* row)
{
    // A row without an object is treated like no row at all, so the bar is asked to show nothing
    // instead of staying on the part shown before.
    if (row != nullptr && row->GetObject() != nullptr)
        ShowInPropertiesBar(row->GetObject(), PROPKIND_BOM_PART_RECORD, m_nTreeType);
    else
        ShowInPropertiesBar(nullptr, PROPKIND_NONE, m_nTreeType);
}

void CVoBomView::DrawPrintPages(CDeviceContext& dc, const CRect& rect)
{
    GetProject().PrintBillOfMaterials(dc, rect, m_nTreeType);
}

void CVoBomView::ExportList() { RunBillOfMaterialsExport(GetProject(), m_nTreeType); }

void CVoBomView::ExportReport() { RunBillOfMaterialsReportExport(GetProject(), m_nTreeType); }
