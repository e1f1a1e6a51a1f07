#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "drawing/GridRow.h"

// The top-level rows of a grid view, in the order they were added. The list owns its rows; a
// window shows them.
class CVoGridRowList {
public:
    CVoGridRowList() = default;
    CVoGridRowList(const CVoGridRowList&) = delete;
    CVoGridRowList& operator=(const CVoGridRowList&) = delete;
    ~CVoGridRowList();

    // Takes ownership of the row and returns it, so that the filler can still add children.
    CVoGridRow* AddRow(std::unique_ptr<CVoGridRow> pRow);
    void RemoveAll() noexcept;

    std::size_t GetRowCount() const noexcept { return m_arrRows.size(); }
    // Null outside the rows.
    CVoGridRow* GetRow(std::size_t nIndex) const noexcept;

private:
    std::vector<std::unique_ptr<CVoGridRow>> m_arrRows;
};
