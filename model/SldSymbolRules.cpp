/*
 * Reads symbol rules from XML into a map of devices and tells, for a device type and its
 * properties, which symbols to draw. Loading empties the map, then descends from the root to each
 * device, its base and decoration parts, their switches and cases; two members hold the names
 * being read for the diagnostics. Unknown elements are mostly reported and skipped, so one slip
 * does not cost the remaining rules. Resolving only reads the map. The two variant methods rewrite
 * tags in the loaded map, so they belong after a load, the Italian one before the French one.
 */
#include "model/SldSymbolRules.h"

#include <utility>

#include "drawing/XmlHelpers.h"
#include "model/PropertyKeys.h"
#include "model/SldPropertySwitch.h"
#include "platform/Archive.h"
#include "platform/FileException.h"
#include "platform/OwnedContainers.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "platform/Xml.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoSldSymbolRules, CSerialObject, 1)

namespace {

// Both variants look up the decoration switch on this key.
constexpr PropertyKey kResidualCurrentProtection = Key::ResidualCurrentProtection;

std::string UnknownTag(const XmlNode& node) { return "Unknown SymbolRules XML tag: <" + node.GetNodeName() + ">"; }

}  // namespace

CVoSldSymbolRules::CVoSldSymbolRules() = default;

CVoSldSymbolRules::~CVoSldSymbolRules() = default;

void CVoSldSymbolRules::Serialize(Archive& ar) { ar.SerializeObjectMap(m_mapDevices); }

void CVoSldSymbolRules::RemoveAll() { m_mapDevices.clear(); }

// The device stays owned by the map, so the pointer ends with RemoveAll and hence with the next
// load.
CVoSldSymbolDevice* CVoSldSymbolRules::FindDevice(const std::string& strDeviceType)
{
    return FindOwned(m_mapDevices, strDeviceType);
}

const CVoSldSymbolDevice* CVoSldSymbolRules::FindDevice(const std::string& strDeviceType) const
{
    return FindOwned(m_mapDevices, strDeviceType);
}

// Const because ResolveSymbols, itself const, reports through it as well.
void CVoSldSymbolRules::ReportError(const std::string&) const {}

bool CVoSldSymbolRules::SplitValues(CStringArray& arrValues, std::string_view strText, char cSeparator)
{
    // What follows the last separator is the final piece: "A,,B" gives "A", "" and "B", and an
    // empty text gives one empty piece.
    std::size_t start = 0;
    for (;;) {
        const std::size_t found = strText.find(cSeparator, start);
        if (found == std::string_view::npos) {
            arrValues.emplace_back(strText.substr(start));
            return true;
        }
        arrValues.emplace_back(strText.substr(start, found - start));
        start = found + 1;
    }
}

bool CVoSldSymbolRules::LoadXml(const std::filesystem::path& path) { return LoadXmlFile(path).ok; }

XmlLoadResult CVoSldSymbolRules::LoadXmlFile(const std::filesystem::path& path)
{
    // Emptied before the file is opened, so a refused file leaves no rules of an earlier load
    // behind.
    RemoveAll();
    m_strReadDeviceType.clear();
    m_strReadPropertyName.clear();
    try {
        XmlDocument document;
        const XmlLoadResult result = LoadXmlElementFile(document, path);
        if (result)
            ParseRootStructure(document.GetDocumentElement(), m_mapDevices);
        return result;
    } catch (const XmlException& e) {
        // Rules read up to the failure would be taken for the whole file by the archive written next.
        RemoveAll();
        MessageBox(WithDetail(LoadResString(IDS_ERR_SYMBOL_RULES_UNREADABLE, {QuotedPath(path)}), e.what()));
        XmlLoadResult failed;
        failed.description = e.what();
        return failed;
    }
}

void CVoSldSymbolRules::ParseRootStructure(const XmlNode& element, DeviceMap& mapDevices)
{
    for (const XmlNode child : element.Children()) {
        if (child.GetNodeName() != "SymbolDevice") {
            ReportError(UnknownTag(child) + " in <RootStructure> Error1");
            continue;
        }
        if (!child.HasAttribute(Key::DeviceType))
            continue;
        std::string deviceType = child.GetAttribute(Key::DeviceType);
        // The first definition of a type stands and a later one is skipped with all it contains.
        // The report names the duplicate, then the type read last before it.
        if (mapDevices.count(deviceType) != 0) {
            ReportError("Property already defined: " + deviceType + " - " + m_strReadDeviceType + " Error12");
            continue;
        }
        m_strReadDeviceType = deviceType;
        auto device = std::make_unique<CVoSldSymbolDevice>();
        ParseSymbolDevice(child, *device);
        // Entered only once it is fully read, so an exception while parsing leaves no half-read
        // device in the map.
        mapDevices.emplace(std::move(deviceType), std::move(device));
    }
}

void CVoSldSymbolRules::ParseSymbolDevice(const XmlNode& element, CVoSldSymbolDevice& device)
{
    // Several Base or SymbolDecoration elements are allowed; they all add to the same device.
    for (const XmlNode child : element.Children()) {
        const std::string name = child.GetNodeName();
        if (name == "Base")
            ParseBase(child, device);
        else if (name == "SymbolDecoration")
            ParseSymbolDecoration(child, device);
        else
            ReportError(UnknownTag(child) + " in <SymbolDevice> - " + m_strReadDeviceType + " Error2");
    }
}

void CVoSldSymbolRules::ParseBase(const XmlNode& element, CVoSldSymbolDevice& device)
{
    for (const XmlNode child : element.Children()) {
        const std::string name = child.GetNodeName();
        if (name == "Symbol") {
            // Only the text counts here: offsets on a base Symbol are not read, and of several
            // Symbols the last one gives the tag.
            device.SetBaseTag(child.GetText());
        } else if (name == "Additive") {
            device.GetAdditiveTags().push_back(child.GetText());
        } else if (name == "PropertySwitch") {
            // Kept in the member because ParsePropertySwitch needs the name for its own reports.
            m_strReadPropertyName = child.GetAttribute("PropertyName");
            CVoSldPropertySwitch* pSwitch = device.AddBaseSwitch(m_strReadPropertyName);
            // A second switch on a property is dropped whole; its cases are not merged into the
            // first.
            if (pSwitch == nullptr)
                ReportError("Property already defined: " + m_strReadPropertyName + " - " + m_strReadDeviceType +
                            " Error3");
            else
                ParsePropertySwitch(child, *pSwitch);
        } else {
            ReportError(UnknownTag(child) + " - <Base> - " + m_strReadDeviceType + " Error5");
        }
    }
}

void CVoSldSymbolRules::ParseSymbolDecoration(const XmlNode& element, CVoSldSymbolDevice& device)
{
    for (const XmlNode child : element.Children()) {
        if (child.GetNodeName() != "PropertySwitch") {
            ReportError(UnknownTag(child) + " in <VoSymbolDecoration> - " + m_strReadDeviceType + " Error4");
            continue;
        }
        m_strReadPropertyName = child.GetAttribute("PropertyName");
        // Base and decoration switches are separate lists, so one property may steer both.
        CVoSldPropertySwitch* pSwitch = device.AddDecorationSwitch(m_strReadPropertyName);
        if (pSwitch == nullptr)
            ReportError("Property already defined: " + m_strReadPropertyName + " - " + m_strReadDeviceType + " Error3");
        else
            ParsePropertySwitch(child, *pSwitch);
    }
}

void CVoSldSymbolRules::ParsePropertySwitch(const XmlNode& element, CVoSldPropertySwitch& propertySwitch)
{
    for (const XmlNode child : element.Children()) {
        const std::string name = child.GetNodeName();
        if (name != "Case" && name != "Default") {
            ReportError(UnknownTag(child) + " - <Case> - " + m_strReadDeviceType + " Error7");
            continue;
        }
        // Fresh for each Case or Default, so no tag or offset carries over from the one before.
        CVoSldSymbolElement symbol;
        for (const XmlNode grandChild : child.Children())
            if (grandChild.GetNodeName() == "Symbol")
                ParseSymbol(grandChild, symbol);
        if (name == "Default") {
            // Stored even without a tag; ResolveSymbols takes an empty default tag as no default.
            propertySwitch.SetDefault(symbol);
            continue;
        }
        const std::string values = child.GetAttribute("Values");
        // A Case needs both a tag and values; lacking either, it is passed over without a report.
        if (symbol.GetTag().empty() || values.empty())
            continue;
        CStringArray arrValues;
        SplitValues(arrValues, values, ',');
        for (const std::string& piece : arrValues) {
            // "RCCB, RCBO" splits into "RCCB" and " RCBO"; without the trim the second value would
            // be entered with its leading blank.
            const std::string value = TrimLeft(piece);
            if (!propertySwitch.AddCase(value, symbol))
                ReportError("Already exist : " + m_strReadPropertyName + " - " + value + " - " + m_strReadDeviceType +
                            " Error6");
        }
    }
}

void CVoSldSymbolRules::ParseSymbol(const XmlNode& element, CVoSldSymbolElement& symbol)
{
    // A Symbol sets only what it carries, so of several Symbols the last one's fields prevail.
    symbol.SetTag(element.GetText());
    // An offset missing here keeps what an earlier Symbol of the same Case set: OffsetX 5 followed
    // by a Symbol without offsets leaves the second tag at X 5.
    if (element.HasAttribute("OffsetX"))
        symbol.SetOffsetX(AtoI(element.GetAttribute("OffsetX")));
    if (element.HasAttribute("OffsetY"))
        symbol.SetOffsetY(AtoI(element.GetAttribute("OffsetY")));
    if (element.HasAttribute("Direction"))
        symbol.SetDirection(element.GetAttribute("Direction"));
}

bool CVoSldSymbolRules::ResolveSymbols(const std::string& strDeviceType, const PropertyMap& mapProperties,
                                       ElementArray& arrElements) const
{
    const CVoSldSymbolDevice* device = FindDevice(strDeviceType);
    if (device == nullptr) {
        ReportError("No symbol definition for TAG: " + strDeviceType);
        return false;
    }

    CVoSldSymbolElement base(device->GetBaseTag(), 0, 0, std::string());
    for (const auto& [strKey, pSwitch] : device->GetBaseSwitches()) {
        auto itValue = mapProperties.find(strKey);
        // A property the device lacks passes over the switch altogether; the default applies only
        // when the property is there with a value no case lists.
        if (itValue == mapProperties.end())
            continue;
        // A case replaces tag, offsets and direction together, a default the tag alone. So when
        // one switch's case sets X to 5 and a later switch falls to its default, that default's
        // tag is drawn at X 5.
        if (const CVoSldSymbolElement* pCase = pSwitch->FindCase(itValue->second))
            base = *pCase;
        else if (!pSwitch->GetDefault().GetTag().empty())
            base.SetTag(pSwitch->GetDefault().GetTag());
    }
    // This test has to stay ahead of the first push_back, or a failure would leave symbols in the
    // caller's array.
    if (base.GetTag().empty()) {
        MessageBox(LoadResString(IDS_ERR_NO_BASE_SYMBOL_RULE, {strDeviceType}), PromptButtons::Ok);
        return false;
    }

    arrElements.push_back(std::make_unique<CVoSldSymbolElement>(std::move(base)));
    for (const std::string& tag : device->GetAdditiveTags())
        arrElements.push_back(std::make_unique<CVoSldSymbolElement>(tag, 0, 0, std::string()));
    for (const auto& [strKey, pSwitch] : device->GetDecorationSwitches()) {
        auto itValue = mapProperties.find(strKey);
        if (itValue == mapProperties.end())
            continue;
        // Unlike a base switch, each decoration switch adds a symbol of its own. A case is copied
        // with its offsets and direction, while a default gives only its tag, placed at 0, 0.
        if (const CVoSldSymbolElement* pCase = pSwitch->FindCase(itValue->second))
            arrElements.push_back(std::make_unique<CVoSldSymbolElement>(*pCase));
        else if (!pSwitch->GetDefault().GetTag().empty())
            arrElements.push_back(
                std::make_unique<CVoSldSymbolElement>(pSwitch->GetDefault().GetTag(), 0, 0, std::string()));
    }
    return true;
}

void CVoSldSymbolRules::ApplyItaVariant()
{
    static constexpr std::pair<const char*, const char*> kBaseTags[] = {
        {"S00059-1", "XS00059-1"}, {"S00227", "XS00227"}, {"S00229", "XS00229"},
        {"S00362", "XS00362"},     {"S00368", "XS00368"},
    };
    for (auto& [strDeviceType, pDevice] : m_mapDevices) {
        // None of the new tags occurs among the old ones, so applying the variant again changes no
        // base tag further.
        for (const auto& [pszFrom, pszTo] : kBaseTags) {
            if (pDevice->GetBaseTag() == pszFrom) {
                pDevice->SetBaseTag(pszTo);
                break;
            }
        }
        // Only defaults are changed; a case that carries the same tag keeps it.
        for (auto& [strKey, pSwitch] : pDevice->GetBaseSwitches())
            if (pSwitch->GetDefault().GetTag() == "S00227-AUX")
                pSwitch->SetDefaultTag("XS00227-AUX");
        if (CVoSldPropertySwitch* pSwitch = pDevice->FindDecorationSwitch(kResidualCurrentProtection))
            if (CVoSldSymbolElement* pCase = pSwitch->FindCase("RCBO"))
                pCase->SetTag("S00108-4");
    }
}

void CVoSldSymbolRules::ApplyFreVariant()
{
    for (auto& [strDeviceType, pDevice] : m_mapDevices) {
        CVoSldPropertySwitch* pSwitch = pDevice->FindDecorationSwitch(kResidualCurrentProtection);
        if (pSwitch == nullptr)
            continue;
        // Overwrites the RCBO tag that ApplyItaVariant sets, so S00108-4 becomes A01; run in the
        // reverse order, RCBO would end as S00108-4.
        for (const char* pszValue : {"RCCB", "RCBO"})
            if (CVoSldSymbolElement* pCase = pSwitch->FindCase(pszValue))
                pCase->SetTag("A01");
    }
}
