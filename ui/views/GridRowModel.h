#pragma once

#include <unordered_map>

#include <wx/dataview.h>

class CVoGridRow;
class CVoGridRowList;
class wxImageList;

// The rows of a grid as the data view asks for them: an item is a row, its children the rows
// below it; every cell is a text with the row's image on it where the row has one. The model
// reads the list it is given; Reset tells the control that the list was filled anew.
class CGridRowModel : public wxDataViewModel {
public:
    CGridRowModel(const CVoGridRowList& rows, const wxImageList* pImages);

    void Reset();

    static CVoGridRow* RowOf(const wxDataViewItem& item) { return static_cast<CVoGridRow*>(item.GetID()); }
    static wxDataViewItem ItemOf(const CVoGridRow* row) { return wxDataViewItem(const_cast<CVoGridRow*>(row)); }

    unsigned int GetColumnCount() const override;
    wxString GetColumnType(unsigned int nColumn) const override;
    void GetValue(wxVariant& value, const wxDataViewItem& item, unsigned int nColumn) const override;
    bool SetValue(const wxVariant& value, const wxDataViewItem& item, unsigned int nColumn) override;
    wxDataViewItem GetParent(const wxDataViewItem& item) const override;
    bool IsContainer(const wxDataViewItem& item) const override;
    bool HasContainerColumns(const wxDataViewItem& item) const override;
    unsigned int GetChildren(const wxDataViewItem& item, wxDataViewItemArray& children) const override;

private:
    const CVoGridRowList& m_rows;
    const wxImageList* m_pImages;
    std::unordered_map<const CVoGridRow*, const CVoGridRow*> m_parents;
};
