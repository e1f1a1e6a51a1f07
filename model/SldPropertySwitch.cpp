/*
 * Stores the default symbol element and the elements by case value, and looks cases up; loading
 * and storing share one field order.
 */
#include "model/SldPropertySwitch.h"

#include "platform/Archive.h"
#include "platform/OwnedContainers.h"

IMPLEMENT_SERIAL_CLASS(CVoSldPropertySwitch, CSerialObject, 1)

CVoSldPropertySwitch::CVoSldPropertySwitch() = default;

CVoSldPropertySwitch::~CVoSldPropertySwitch() = default;

void CVoSldPropertySwitch::Serialize(Archive& ar)
{
    // The default is held inline: its fields stand in the switch's own record, not as an object.
    m_default.Serialize(ar);
    ar.SerializeObjectMap(m_mapCases);
}

CVoSldSymbolElement* CVoSldPropertySwitch::FindCase(const std::string& strValue)
{
    return FindOwned(m_mapCases, strValue);
}

const CVoSldSymbolElement* CVoSldPropertySwitch::FindCase(const std::string& strValue) const
{
    return FindOwned(m_mapCases, strValue);
}

bool CVoSldPropertySwitch::AddCase(const std::string& strValue, const CVoSldSymbolElement& element)
{
    // The element is copied before the lookup, so a repeated value costs a copy that is dropped at
    // once while the first entry stays.
    return m_mapCases.try_emplace(strValue, std::make_unique<CVoSldSymbolElement>(element)).second;
}
