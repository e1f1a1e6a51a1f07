/*
 * Holds one grid row's texts, images and child rows. Both arrays grow on writing, while reading
 * past their end gives a default instead of growing them.
 */
#include "drawing/GridRow.h"

#include <utility>

#include "platform/OwnedContainers.h"

CVoGridRow::~CVoGridRow() = default;

void CVoGridRow::SetText(std::size_t nColumn, std::string strText)
{
    if (nColumn >= m_arrTexts.size())
        m_arrTexts.resize(nColumn + 1);
    m_arrTexts[nColumn] = std::move(strText);
}

const std::string& CVoGridRow::GetText(std::size_t nColumn) const noexcept
{
    // Static, because a reference is returned and must outlive the call.
    static const std::string empty;
    return nColumn < m_arrTexts.size() ? m_arrTexts[nColumn] : empty;
}

void CVoGridRow::SetCellImage(std::size_t nColumn, int nImage)
{
    if (nColumn == 0) {
        m_nImage = nImage;
        return;
    }
    // Slot 0 stays unused, since column 0 lives in m_nImage; setting column 3 first makes four
    // slots, the others filled with kNoImage.
    if (nColumn >= m_arrCellImages.size())
        m_arrCellImages.resize(nColumn + 1, kNoImage);
    m_arrCellImages[nColumn] = nImage;
}

int CVoGridRow::GetCellImage(std::size_t nColumn) const noexcept
{
    if (nColumn == 0)
        return m_nImage;
    return nColumn < m_arrCellImages.size() ? m_arrCellImages[nColumn] : kNoImage;
}

CVoGridRow* CVoGridRow::AddChild(std::unique_ptr<CVoGridRow> pChild)
{
    return AppendOwned(m_arrChildren, std::move(pChild));
}

CVoGridRow* CVoGridRow::GetChild(std::size_t nIndex) const noexcept
{
    return nIndex < m_arrChildren.size() ? m_arrChildren[nIndex].get() : nullptr;
}
