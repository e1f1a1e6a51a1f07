/*
 * Stores, loads and compares one symbol reference; equality takes in the same four fields as the
 * archive.
 */
#include "model/SldSymbolElement.h"

#include <utility>

#include "platform/Archive.h"

IMPLEMENT_SERIAL_CLASS(CVoSldSymbolElement, CSerialObject, 1)

CVoSldSymbolElement::CVoSldSymbolElement(std::string strTag, std::int32_t nOffsetX, std::int32_t nOffsetY,
                                         std::string strDirection)
    : m_strTag(std::move(strTag)), m_nOffsetX(nOffsetX), m_nOffsetY(nOffsetY), m_strDirection(std::move(strDirection))
{
}

void CVoSldSymbolElement::Serialize(Archive& ar)
{
    // These lines serve both storing and loading, so changing their order makes archives written
    // before load values into the wrong fields.
    ar.Serialize(m_strTag);
    ar.Serialize(m_nOffsetX);
    ar.Serialize(m_nOffsetY);
    ar.Serialize(m_strDirection);
}

bool CVoSldSymbolElement::operator==(const CVoSldSymbolElement& other) const noexcept
{
    return m_strTag == other.m_strTag && m_nOffsetX == other.m_nOffsetX && m_nOffsetY == other.m_nOffsetY &&
           m_strDirection == other.m_strDirection;
}
