/*
 * Keeps the top-level rows in the order added and counts clearings.
 */
#include "drawing/PropertyList.h"

#include "platform/OwnedContainers.h"

CVoBaseProp* CVoPropertyList::AddProperty(std::unique_ptr<CVoBaseProp> pProp)
{
    return AppendOwned(m_arrProps, std::move(pProp));
}

void CVoPropertyList::RemoveAll() noexcept
{
    m_arrProps.clear();
    // Counts even when the list was already empty.
    ++m_nClearCount;
}

CVoBaseProp* CVoPropertyList::GetProperty(std::size_t nIndex) const noexcept
{
    return nIndex < m_arrProps.size() ? m_arrProps[nIndex].get() : nullptr;
}
