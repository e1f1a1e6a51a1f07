#include "drawing/PropertyList.h"

CVoBaseProp* CVoPropertyList::AddProperty(std::unique_ptr<CVoBaseProp> pProp)
{
    if (!pProp)
        return nullptr;
    m_arrProps.push_back(std::move(pProp));
    return m_arrProps.back().get();
}

void CVoPropertyList::RemoveAll() noexcept
{
    m_arrProps.clear();
    ++m_nClearCount;
}

CVoBaseProp* CVoPropertyList::GetProperty(std::size_t nIndex) const noexcept
{
    return nIndex < m_arrProps.size() ? m_arrProps[nIndex].get() : nullptr;
}
