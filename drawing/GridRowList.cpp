/*
 * Owns the top-level rows of a grid; clearing them destroys their child rows too and invalidates
 * pointers handed out earlier.
 */
#include "drawing/GridRowList.h"

#include <utility>

#include "platform/OwnedContainers.h"

CVoGridRowList::~CVoGridRowList() = default;

CVoGridRow* CVoGridRowList::AddRow(std::unique_ptr<CVoGridRow> pRow) { return AppendOwned(m_arrRows, std::move(pRow)); }

void CVoGridRowList::RemoveAll() noexcept { m_arrRows.clear(); }

CVoGridRow* CVoGridRowList::GetRow(std::size_t nIndex) const noexcept
{
    return nIndex < m_arrRows.size() ? m_arrRows[nIndex].get() : nullptr;
}
