/*
 * Refreshes the grid from the list while keeping its cells where possible. Show() turns the rows
 * into one string and compares it with that of the last rebuild: the same text lets the cells stay
 * and be tied to the new rows, a different one makes new cells. A row to select is named by key
 * and data word rather than by pointer, because refills replace the rows, and a call queued by
 * Show() looks it up.
 */
#include "ui/PropertyListWindow.h"

#include <wx/propgrid/propgrid.h>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"

namespace {

// What the grid shows of the rows, in their order; two fills with the same text look the same.
void AppendShown(const CVoBaseProp& row, std::string& shown)
{
    shown += row.GetName();
    // Without separators, name "ab" with key "c" would read the same as name "a" with key "bc".
    shown += '\x1f';
    shown += row.GetKey();
    shown += '\x1f';
    // The index of the held type is included, so a value that changes type but reads the same
    // still counts as different.
    shown += std::to_string(row.GetDataWord()) + ':' + std::to_string(row.GetValue().index()) + ':' +
             (row.IsEnabled() ? 'e' : '-') + (row.IsAllowEdit() ? 'a' : '-') + (row.IsExpanded() ? 'x' : '-') +
             (row.HasButton() ? 'b' : '-');
    shown += '\x1f';
    shown += row.GetValueText();
    shown += '\x1f';
    shown += row.GetDescription();
    for (const std::string& option : row.GetOptions()) {
        shown += '\x1e';
        shown += option;
    }
    shown += '\x1d';
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
        AppendShown(*row.GetSubItem(i), shown);
    // Closes the row after its sub-items, so that a sub-item and a following sibling give
    // different text.
    shown += '\x1c';
}

std::string ShownText(const CVoPropertyList& list)
{
    std::string shown;
    for (std::size_t i = 0; i < list.GetPropertyCount(); ++i)
        AppendShown(*list.GetProperty(i), shown);
    return shown;
}

// Groups never match themselves, but their sub-items are searched.
CVoBaseProp* FindKeyed(CVoBaseProp& row, const std::string& key, int nDataWord)
{
    if (!row.IsGroup() && row.GetKey() == key && row.GetDataWord() == nDataWord)
        return &row;
    for (std::size_t i = 0; i < row.GetSubItemsCount(); ++i)
        if (CVoBaseProp* found = FindKeyed(*row.GetSubItem(i), key, nDataWord))
            return found;
    return nullptr;
}

}  // namespace

CVoPropertyListWindow::CVoPropertyListWindow(wxPropertyGrid* pGrid) : m_adapter(pGrid) {}

void CVoPropertyListWindow::Show()
{
    m_bHidden = false;
    std::string shown = ShownText(m_adapter.GetList());
    if (shown != m_strShown || !m_adapter.Rebind()) {
        m_strShown = std::move(shown);
        m_adapter.Rebuild();
        ++m_nRebuilds;
    }
    if (!m_bSelectPending)
        return;
    m_bSelectPending = false;
    wxPropertyGrid* grid = m_adapter.GetGrid();
    if (grid == nullptr)
        return;
    // Selecting a row scrolls the grid and updates it at once; the bar is often filled while a
    // page view paints, and a paint of another window inside that paint crashes the toolkit.
    grid->CallAfter([this, key = m_strSelectKey, dataWord = m_nSelectDataWord] { SelectKeyedRow(key, dataWord); });
}

void CVoPropertyListWindow::SelectKeyedRow(const std::string& strKey, int nDataWord)
{
    wxPropertyGrid* grid = m_adapter.GetGrid();
    CVoPropertyList& list = m_adapter.GetList();
    for (std::size_t i = 0; grid != nullptr && !m_bHidden && i < list.GetPropertyCount(); ++i) {
        if (CVoBaseProp* row = FindKeyed(*list.GetProperty(i), strKey, nDataWord)) {
            // A cell that is already selected is left alone, and false leaves the keyboard focus
            // where it is.
            if (wxPGProperty* cell = m_adapter.FindGridProperty(row); cell != nullptr && cell != grid->GetSelection())
                grid->SelectProperty(cell, false);
            return;
        }
    }
}

CVoBaseProp* CVoPropertyListWindow::FindSelectedRow() const
{
    wxPropertyGrid* grid = m_adapter.GetGrid();
    if (grid == nullptr || m_bHidden)
        return nullptr;
    return m_adapter.FindRow(grid->GetSelection());
}

std::string CVoPropertyListWindow::GetSelectedKey() const
{
    const CVoBaseProp* row = FindSelectedRow();
    return row != nullptr ? row->GetKey() : std::string();
}

int CVoPropertyListWindow::GetSelectedDataWord() const
{
    const CVoBaseProp* row = FindSelectedRow();
    return row != nullptr ? row->GetDataWord() : 0;
}

void CVoPropertyListWindow::SelectRow(const std::string& strKey, int nDataWord)
{
    // Takes effect at the next Show(). A later call replaces an earlier one, and an empty key
    // cancels it.
    m_strSelectKey = strKey;
    m_nSelectDataWord = nDataWord;
    m_bSelectPending = !strKey.empty();
}
