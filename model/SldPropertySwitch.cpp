#include "model/SldPropertySwitch.h"

#include "platform/Archive.h"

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
    auto it = m_mapCases.find(strValue);
    return it == m_mapCases.end() ? nullptr : it->second.get();
}

const CVoSldSymbolElement* CVoSldPropertySwitch::FindCase(const std::string& strValue) const
{
    auto it = m_mapCases.find(strValue);
    return it == m_mapCases.end() ? nullptr : it->second.get();
}

bool CVoSldPropertySwitch::AddCase(const std::string& strValue, const CVoSldSymbolElement& element)
{
    return m_mapCases.try_emplace(strValue, std::make_unique<CVoSldSymbolElement>(element)).second;
}
