#pragma once

#include <map>
#include <memory>
#include <string>

#include "model/SldSymbolElement.h"
#include "platform/SerialObject.h"

// A choice of symbol by the value of one property. The property it tests is the key under which
// its device holds it. Case values are compared exactly, case-sensitively.
class CVoSldPropertySwitch : public CSerialObject {
    DECLARE_SERIAL_CLASS(CVoSldPropertySwitch)

    using CaseMap = std::map<std::string, std::unique_ptr<CVoSldSymbolElement>>;

    CVoSldPropertySwitch();
    ~CVoSldPropertySwitch() override;
    CVoSldPropertySwitch(const CVoSldPropertySwitch&) = delete;
    CVoSldPropertySwitch& operator=(const CVoSldPropertySwitch&) = delete;

    // The default's four fields as an element record, then the case map (count, then value text
    // and element object).
    void Serialize(Archive& ar) override;

    // The fields of the Default element; an empty tag when there is none.
    const CVoSldSymbolElement& GetDefault() const noexcept { return m_default; }
    void SetDefault(const CVoSldSymbolElement& element) { m_default = element; }
    void SetDefaultTag(std::string strTag) { m_default.SetTag(std::move(strTag)); }

    // The element of the case value, nullptr when the switch has no such case.
    CVoSldSymbolElement* FindCase(const std::string& strValue);
    const CVoSldSymbolElement* FindCase(const std::string& strValue) const;
    // Enters a copy of the element under the value; false, and the first element kept, when the
    // value is already a case.
    bool AddCase(const std::string& strValue, const CVoSldSymbolElement& element);

    CaseMap& GetCases() noexcept { return m_mapCases; }
    const CaseMap& GetCases() const noexcept { return m_mapCases; }

private:
    CVoSldSymbolElement m_default;
    CaseMap m_mapCases;
};
