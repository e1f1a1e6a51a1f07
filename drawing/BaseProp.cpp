/*
 * Builds property rows, links them into a tree and turns their values into text. A parent owns its
 * sub-rows, while a sub-row holds only a plain pointer back to its parent.
 */
#include "drawing/BaseProp.h"

#include <type_traits>

#include "platform/OwnedContainers.h"
#include "platform/Text.h"

std::string PropVariantToText(const PropVariant& value)
{
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The branch is picked at compile time from the type held. White, 0xFFFFFF, becomes
            // "16777215".
            if constexpr (std::is_same_v<T, std::string>)
                return v;
            else if constexpr (std::is_same_v<T, bool>)
                return v ? "-1" : "0";
            else if constexpr (std::is_same_v<T, COLORREF>)
                return Format("%ld", static_cast<std::int32_t>(v));
            else
                return std::string();
        },
        value);
}

CVoBaseProp::CVoBaseProp(std::string strCaption) : m_strName(std::move(strCaption)), m_bGroup(true) {}

CVoBaseProp::CVoBaseProp(std::string strCaption, PropVariant value, int nDataWord, int nKindCode, std::string strKey)
    : m_strName(std::move(strCaption)),
      m_varValue(std::move(value)),
      m_nDataWord(nDataWord),
      m_nKindCode(nKindCode),
      m_strKey(std::move(strKey))
{
}

CVoBaseProp::~CVoBaseProp() = default;

CVoBaseProp* CVoBaseProp::AddSubItem(std::unique_ptr<CVoBaseProp> pItem)
{
    // The parent is set before the move, since pItem is empty afterwards.
    if (pItem)
        pItem->m_pParent = this;
    return AppendOwned(m_arrSubItems, std::move(pItem));
}

CVoBaseProp* CVoBaseProp::GetSubItem(std::size_t nIndex) const noexcept
{
    // An index past the end gives null, so callers may probe without asking for the count.
    return nIndex < m_arrSubItems.size() ? m_arrSubItems[nIndex].get() : nullptr;
}
