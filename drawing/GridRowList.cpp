#include "drawing/GridRowList.h"

#include <utility>

CVoGridRowList::~CVoGridRowList() = default;

CVoGridRow* CVoGridRowList::AddRow(std::unique_ptr<CVoGridRow> pRow)
{
    if (!pRow)
        return nullptr;
    m_arrRows.push_back(std::move(pRow));
    return m_arrRows.back().get();
}

void CVoGridRowList::RemoveAll() noexcept { m_arrRows.clear(); }

CVoGridRow* CVoGridRowList::GetRow(std::size_t nIndex) const noexcept
{
    return nIndex < m_arrRows.size() ? m_arrRows[nIndex].get() : nullptr;
}
