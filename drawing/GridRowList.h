#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/GridRow.h"

// A column of a grid view: its caption, its width in pixels, numbers right-aligned, a fixed
// width that fitting the columns to the window leaves alone (0 keeps it hidden), and an image in
// the header (CVoGridRow::kNoImage for none).
struct CVoGridColumn {
    std::string strCaption;
    int nWidth = 100;
    bool bRightAligned = false;
    bool bFixed = false;
    int nHeaderImage = -1;
};

// The columns and the top-level rows of a grid view, in the order they were added. The list owns
// its rows; a window shows them.
class CVoGridRowList {
public:
    CVoGridRowList() = default;
    CVoGridRowList(const CVoGridRowList&) = delete;
    CVoGridRowList& operator=(const CVoGridRowList&) = delete;
    ~CVoGridRowList();

    // Takes ownership of the row and returns it, so that the filler can still add children.
    CVoGridRow* AddRow(std::unique_ptr<CVoGridRow> pRow);
    // Removes the rows; the columns stay.
    void RemoveAll() noexcept;

    void AddColumn(CVoGridColumn column) { m_arrColumns.push_back(std::move(column)); }
    void RemoveAllColumns() noexcept { m_arrColumns.clear(); }
    const std::vector<CVoGridColumn>& GetColumns() const noexcept { return m_arrColumns; }
    CVoGridColumn* GetColumn(std::size_t nIndex) noexcept
    {
        return nIndex < m_arrColumns.size() ? &m_arrColumns[nIndex] : nullptr;
    }

    std::size_t GetRowCount() const noexcept { return m_arrRows.size(); }
    // Null outside the rows.
    CVoGridRow* GetRow(std::size_t nIndex) const noexcept;

private:
    std::vector<CVoGridColumn> m_arrColumns;
    std::vector<std::unique_ptr<CVoGridRow>> m_arrRows;
};
