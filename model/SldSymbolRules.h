#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/SldSymbolDevice.h"
#include "model/SldSymbolElement.h"
#include "platform/SerialObject.h"
#include "platform/Types.h"
#include "platform/Xml.h"

class CVoSldPropertySwitch;

// The symbol rules: for each DeviceType key name (compared exactly), the rules that choose the
// circuit-diagram symbols of a device from its properties. Read from Settings\SymbolRules.xml by
// the library rebuild, kept in the library archive SymbolRules.vol (and its language variants).
class CVoSldSymbolRules : public CSerialObject {
    DECLARE_SERIAL_CLASS(CVoSldSymbolRules)

    using DeviceMap = std::map<std::string, std::unique_ptr<CVoSldSymbolDevice>>;
    using ElementArray = std::vector<std::unique_ptr<CVoSldSymbolElement>>;

    CVoSldSymbolRules();
    ~CVoSldSymbolRules() override;
    CVoSldSymbolRules(const CVoSldSymbolRules&) = delete;
    CVoSldSymbolRules& operator=(const CVoSldSymbolRules&) = delete;

    // The device map: count, then DeviceType text and device object. Loading enters the archived
    // devices into the map (replacing a device of the same name); a failed load changes nothing.
    void Serialize(Archive& ar) override;

    // Replaces the rules by those of the file. False, with the rules empty, when the file is
    // missing or not well-formed (silently) or when the XML layer fails (with a message box).
    bool LoadXml(const std::filesystem::path& path);
    // The same with the loader's result, whose message says why a file was refused.
    XmlLoadResult LoadXmlFile(const std::filesystem::path& path);
    void RemoveAll();

    // Appends the symbols of one device to the caller's array: its base symbol, its additive
    // symbols in order, then its decoration symbols. False, with nothing appended, when the
    // DeviceType has no rules or no base symbol results (the latter with a message box).
    bool ResolveSymbols(const std::string& strDeviceType, const PropertyMap& mapProperties,
                        ElementArray& arrElements) const;

    // The tags of the Italian build, then (on top of those) of the French build.
    void ApplyItaVariant();
    void ApplyFreVariant();

    // Appends the pieces of the text between separators, empty pieces included; always true.
    static bool SplitValues(CStringArray& arrValues, std::string_view strText, char cSeparator);

    DeviceMap& GetDevices() noexcept { return m_mapDevices; }
    const DeviceMap& GetDevices() const noexcept { return m_mapDevices; }
    // The rules of the DeviceType, nullptr when there are none.
    CVoSldSymbolDevice* FindDevice(const std::string& strDeviceType);
    const CVoSldSymbolDevice* FindDevice(const std::string& strDeviceType) const;

protected:
    // Receives every diagnostic of the reader and the resolver. The rules file is maintained by
    // hand and read at rebuild time; its slips are not the user's business, so nothing is shown.
    virtual void ReportError(const std::string& strText) const;

private:
    void ParseRootStructure(const XmlNode& element, DeviceMap& mapDevices);
    void ParseSymbolDevice(const XmlNode& element, CVoSldSymbolDevice& device);
    void ParseBase(const XmlNode& element, CVoSldSymbolDevice& device);
    void ParseSymbolDecoration(const XmlNode& element, CVoSldSymbolDevice& device);
    void ParsePropertySwitch(const XmlNode& element, CVoSldPropertySwitch& propertySwitch);
    void ParseSymbol(const XmlNode& element, CVoSldSymbolElement& symbol);

    DeviceMap m_mapDevices;
    // What is being read, for the diagnostics; not archived.
    std::string m_strReadDeviceType;
    std::string m_strReadPropertyName;
};
