#include "ui/views/AssemblyView.h"

#include <wx/bitmap.h>
#include <wx/imaglist.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "ui/SharedImages.h"

CVoAssemblyView::CVoAssemblyView(wxWindow* parent, CVoDoc& document, TreeType nTreeType)
    : CVoBaseGridView(parent, document, true), m_nTreeType(nTreeType)
{
    // A main part's row keeps its image index, which tells the properties bar what it shows, but
    // shows a part of its own instead of the cable the trees give that index.
    const wxBitmap mainPart = MainPartRowImage();
    if (mainPart.IsOk() && GetImages()->GetImageCount() > PROPKIND_MAIN_PART_RECORD)
        GetImages()->Replace(PROPKIND_MAIN_PART_RECORD, mainPart);
}

void CVoAssemblyView::Fill(CVoGridRowList& rows) { GetProject().FillAssemblyGrid(rows, m_nTreeType); }

void CVoAssemblyView::AfterFill()
{
    const CVoGridRowList& rows = GetRows();
    for (std::size_t index = 0; index < rows.GetRowCount(); ++index)
        GetDataView().Collapse(CGridRowModel::ItemOf(rows.GetRow(index)));
}

// The row's image tells what it shows (assembly, main part, additive) to the properties bar.
void CVoAssemblyView::OnRowSelected(CVoGridRow* row)
{
    if (row == nullptr)
        ShowInPropertiesBar(nullptr, PROPKIND_NONE, TREE_PROJECT);
    else
        ShowInPropertiesBar(row->GetObject(), static_cast<PropertyObjectKind>(row->GetImage()), TREE_PROJECT);
}
