#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/SldPropertySwitch.h"
#include "platform/SerialObject.h"
#include "platform/Types.h"

// Property switches by property key, in the order they were read. Resolution visits them in
// this order, so where several switches fire the one read last decides; archives keep it too.
using SldSwitchList = std::vector<std::pair<std::string, std::unique_ptr<CVoSldPropertySwitch>>>;

// The symbol rules of one DeviceType: a base symbol that base switches may replace, additive
// symbols always added after it, and decoration switches that add further symbols.
class CVoSldSymbolDevice : public CSerialObject {
    DECLARE_SERIAL_CLASS(CVoSldSymbolDevice)

    CVoSldSymbolDevice();
    ~CVoSldSymbolDevice() override;
    CVoSldSymbolDevice(const CVoSldSymbolDevice&) = delete;
    CVoSldSymbolDevice& operator=(const CVoSldSymbolDevice&) = delete;

    // Base tag; base switches (count, then key text and switch object); decoration switches
    // (same form); additive tags (count, then texts).
    void Serialize(Archive& ar) override;

    const std::string& GetBaseTag() const noexcept { return m_strBaseTag; }
    void SetBaseTag(std::string strTag) { m_strBaseTag = std::move(strTag); }

    CStringArray& GetAdditiveTags() noexcept { return m_arrAdditiveTags; }
    const CStringArray& GetAdditiveTags() const noexcept { return m_arrAdditiveTags; }

    SldSwitchList& GetBaseSwitches() noexcept { return m_arrBaseSwitches; }
    const SldSwitchList& GetBaseSwitches() const noexcept { return m_arrBaseSwitches; }
    SldSwitchList& GetDecorationSwitches() noexcept { return m_arrDecorationSwitches; }
    const SldSwitchList& GetDecorationSwitches() const noexcept { return m_arrDecorationSwitches; }

    // The switch on that property key, nullptr when there is none.
    CVoSldPropertySwitch* FindBaseSwitch(const std::string& strKey);
    CVoSldPropertySwitch* FindDecorationSwitch(const std::string& strKey);
    // A new empty switch on the key, after the others; nullptr when the key has a switch already.
    CVoSldPropertySwitch* AddBaseSwitch(const std::string& strKey);
    CVoSldPropertySwitch* AddDecorationSwitch(const std::string& strKey);

private:
    std::string m_strBaseTag;
    CStringArray m_arrAdditiveTags;
    SldSwitchList m_arrDecorationSwitches;
    SldSwitchList m_arrBaseSwitches;
};
