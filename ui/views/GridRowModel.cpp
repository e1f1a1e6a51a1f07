/*
 * Presents a row list to a wxDataViewCtrl. An item's ID is the address of its row, so cells and
 * children are read straight from the list, while the way up to a parent goes through m_parents,
 * which Reset builds. Reset must follow every refill of the list, because the map and the
 * control's items hold row addresses.
 */
#include "ui/views/GridRowModel.h"

#include <wx/imaglist.h>

#include "drawing/GridRowList.h"
#include "ui/Texts.h"

CGridRowModel::CGridRowModel(const CVoGridRowList& rows, const wxImageList* pImages) : m_rows(rows), m_pImages(pImages)
{
}

void CGridRowModel::Reset()
{
    m_parents.clear();
    // Walks the tree depth first; the lambda is passed to itself because it cannot name itself.
    // Top-level rows get no entry, and GetParent takes a missing entry to mean the invisible root.
    const auto note = [this](const auto& self, const CVoGridRow& row) -> void {
        for (std::size_t child = 0; child < row.GetChildCount(); ++child) {
            m_parents[row.GetChild(child)] = &row;
            self(self, *row.GetChild(child));
        }
    };
    for (std::size_t index = 0; index < m_rows.GetRowCount(); ++index)
        note(note, *m_rows.GetRow(index));
    // Comes after the map is complete, since the control may ask for parents as soon as it is told
    // of the change.
    Cleared();
}

unsigned int CGridRowModel::GetColumnCount() const { return static_cast<unsigned>(m_rows.GetColumns().size()); }

wxString CGridRowModel::GetColumnType(unsigned int) const { return "wxDataViewIconText"; }

void CGridRowModel::GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int nColumn) const
{
    const CVoGridRow* row = RowOf(item);
    wxBitmapBundle icon;
    // A missing image list or an index outside it leaves the icon empty, and the cell still shows
    // its text.
    const int image = row != nullptr ? row->GetCellImage(nColumn) : CVoGridRow::kNoImage;
    if (m_pImages != nullptr && image >= 0 && image < m_pImages->GetImageCount())
        icon = wxBitmapBundle(m_pImages->GetBitmap(image));
    value << wxDataViewIconText(row != nullptr ? Utf8(row->GetText(nColumn)) : wxString(), icon);
}

bool CGridRowModel::SetValue(const wxVariant&, const wxDataViewItem&, unsigned int) { return false; }

wxDataViewItem CGridRowModel::GetParent(const wxDataViewItem& item) const
{
    const auto it = m_parents.find(RowOf(item));
    return it != m_parents.end() ? ItemOf(it->second) : wxDataViewItem();
}

bool CGridRowModel::IsContainer(const wxDataViewItem& item) const
{
    const CVoGridRow* row = RowOf(item);
    // A null row is the invisible root. It has to be a container, or the control would not ask for
    // the top-level rows.
    return row == nullptr || row->GetChildCount() > 0;
}

// By default wxDataViewModel shows just the first column of a container; true keeps the other
// cells of parent rows visible.
bool CGridRowModel::HasContainerColumns(const wxDataViewItem&) const { return true; }

unsigned int CGridRowModel::GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const
{
    if (const CVoGridRow* row = RowOf(item)) {
        for (std::size_t child = 0; child < row->GetChildCount(); ++child)
            children.Add(ItemOf(row->GetChild(child)));
    } else {
        for (std::size_t index = 0; index < m_rows.GetRowCount(); ++index)
            children.Add(ItemOf(m_rows.GetRow(index)));
    }
    return static_cast<unsigned>(children.size());
}
