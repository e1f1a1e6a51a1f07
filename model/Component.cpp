/*
 * Holds an object's properties as texts under keys, backed by an assembly found through its id: a
 * key the component lacks is answered by the assembly. Typed getters and setters translate between
 * these texts and lengths, flags, numbers and ids. SetProperty and RemoveProperty keep the cached
 * device type and the name state in step with the map, while loading, cloning and taking over
 * values replace the map directly and bring that state along themselves. Project default sets are
 * laid over the built-in defaults, and CountedAssemblies adds up quantities per assembly through
 * an array indexed by id.
 */
#include "model/Component.h"

#include <algorithm>

#include <cstdint>
#include <string_view>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/ComponentProperties.h"
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

// The schema number is what Serialize tests on loading; objects stored with schema 1 have their
// tag position converted there.
IMPLEMENT_SERIAL_CLASS(CVoComponent, CVoObject, 2)

namespace {

// The position of the first entry of the string-table list equal to the text ignoring case,
// -1 when none is.
int FindListPosition(int nListId, const std::string& strText)
{
    CStringArray entries;
    SplitString(entries, LoadResString(nListId), ';');
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (EqualsNoCase(entries[i], strText))
            return static_cast<int>(i);
    }
    return -1;
}

// The first voltage of the build's list, the value new consumers and outputs start with.
std::string DefaultVoltage()
{
    CStringArray voltages;
    SplitString(voltages, LoadResString(IDS_VOLTAGES), ';');
    // Falls back to a zero voltage when the first entry is blank. front() relies on SplitString
    // giving at least one entry.
    return voltages.front().empty() ? std::string("0.00V") : voltages.front();
}

bool IsAsciiLetter(char c) noexcept { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The value GetProperty gives, read where it stands, for the readers that only look at it: a
// walk over every object after an open asks a few of them of each.
std::string_view PropertyText(const CVoComponent& object, const std::string& strKey)
{
    // The view points into the component's or the assembly's own map, so it must be used up before
    // that property is changed or removed. An own value wins even when it is empty, as in
    // GetProperty.
    const PropertyMap& own = object.GetPropertyMap();
    if (const auto it = own.find(strKey); it != own.end())
        return it->second;
    const CVoAssembly* assembly = object.GetAssembly();
    return assembly != nullptr ? assembly->FindProperty(strKey).value_or(std::string_view()) : std::string_view();
}

}  // namespace

CVoComponent::CVoComponent() = default;

CVoComponent::~CVoComponent() = default;

void CVoComponent::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nAssemblyID;
        ar << m_mapProperties;
    } else {
        // Both values are read into locals first, so a read that throws leaves the component as it
        // was.
        std::int32_t assemblyID = 0;
        PropertyMap mapProperties;
        ar >> assemblyID;
        ar >> mapProperties;
        m_nAssemblyID = assemblyID;
        m_mapProperties = std::move(mapProperties);
        // Has to follow the move of the map, since the cached type is worked out from the new
        // properties.
        ReadOwnDeviceType();
        OwnNameChanged();
        Edited();
        // Comes last because the conversion reads and writes properties of the map just loaded.
        if (ar.GetObjectSchema() == 1)
            ConvertSchema1PositionOfTags();
    }
    // Runs after storing as well as after loading.
    m_bVisible = true;
}

// Schema 1 kept the tag position as the text of a list entry, now it is the entry's index from 0.
// The third entry's text becomes "2", and a text that is not in the list becomes "0".
void CVoComponent::ConvertSchema1PositionOfTags()
{
    const std::string option = GetProperty(Key::PositionOfTags);
    SetProperty(Key::PositionOfTags, "0");
    const int position = FindListPosition(IDS_TAG_POSITIONS, option);
    if (position >= 0)
        SetProperty(Key::PositionOfTags, Format("%ld", position));
}

ObjectType CVoComponent::GetObjectType() const { return OBJECT_COMPONENT; }

std::unique_ptr<CVoComponent> CVoComponent::Clone() const
{
    auto copy = std::make_unique<CVoComponent>();
    copy->m_nAssemblyID = m_nAssemblyID;
    // The map copied whole, not key by key: a paste of many devices clones every one of them.
    copy->m_mapProperties = m_mapProperties;
    // The cached own type belongs to the copied map, so it is copied along instead of being worked
    // out again.
    copy->m_bOwnDeviceType = m_bOwnDeviceType;
    copy->m_nOwnDeviceType = m_nOwnDeviceType;
    return copy;
}

// Moves the values out of the other component. A moved-from map is valid but its content is
// unspecified, so the other one reads its device type again too and does not keep one that its map
// no longer holds.
void CVoComponent::TakeValuesOf(CVoComponent&& other)
{
    m_nAssemblyID = other.m_nAssemblyID;
    m_mapProperties = std::move(other.m_mapProperties);
    ReadOwnDeviceType();
    other.ReadOwnDeviceType();
    OwnNameChanged();
    Edited();
    other.Edited();
}

// While a main record pass is open, the result is kept under the pass number, a null result
// included, and the table is searched once per pass for this component. A pass with another number
// makes the kept pointer stale. Outside a pass, when Open() gives 0, nothing is kept and each call
// searches.
CVoAssembly* CVoComponent::GetAssembly() const
{
    const std::uint64_t pass = MainRecordPass::Open();
    if (pass != 0 && m_nAssemblyPass == pass)
        return m_pPassAssembly;
    CVoAssembly* assembly = nullptr;
    if (ProjectAssemblies != nullptr) {
        // The table's keys are 16 bits wide, so the id is narrowed before the search; -1 looks for
        // 65535.
        const auto it = ProjectAssemblies->find(static_cast<std::uint16_t>(m_nAssemblyID));
        assembly = it != ProjectAssemblies->end() ? it->second.get() : nullptr;
    }
    if (pass != 0) {
        m_pPassAssembly = assembly;
        m_nAssemblyPass = pass;
    }
    return assembly;
}

// Stores an own value and then updates what is derived from it. Code that writes the map without
// this method has to refresh the device type and the name state itself, as Serialize does.
void CVoComponent::SetProperty(const std::string& strKey, const std::string& strValue)
{
    m_mapProperties[strKey] = strValue;
    Edited();
    if (strKey == kDeviceTypeKey) {
        m_bOwnDeviceType = true;
        m_nOwnDeviceType = static_cast<std::uint8_t>(DeviceTypeFromName(strValue));
        ForgetDeviceType();
    } else if (strKey == kDeviceNameKey)
        OwnNameChanged();
}

// The component's own value comes first, even when it is empty, so storing an empty text hides the
// assembly's value while RemoveProperty lets it show again. Without an own value and without an
// assembly the result is empty.
std::string CVoComponent::GetProperty(const std::string& strKey) const
{
    if (const auto it = m_mapProperties.find(strKey); it != m_mapProperties.end())
        return it->second;
    if (const CVoAssembly* assembly = GetAssembly())
        return assembly->GetProperty(strKey);
    return std::string();
}

// Gives the values of several keys at once, in the order of arrKeys, and reads the inherited ones
// once per assembly. They are cached by position and not by key, so one cache must be used with
// the same arrKeys throughout. Components without an assembly share the entry of the null pointer,
// filled with empty texts.
std::vector<std::string> GetProperties(const CVoComponent& object, const CStringArray& arrKeys,
                                       AssemblyValueCache& cache)
{
    const CVoAssembly* assembly = object.GetAssembly();
    const auto [inherited, added] = cache.try_emplace(assembly);
    if (added) {
        inherited->second.reserve(arrKeys.size());
        for (const std::string& key : arrKeys)
            inherited->second.push_back(assembly != nullptr ? assembly->GetProperty(key) : std::string());
    }
    std::vector<std::string> values;
    values.reserve(arrKeys.size());
    for (std::size_t k = 0; k < arrKeys.size(); ++k) {
        const auto own = object.GetPropertyMap().find(arrKeys[k]);
        values.push_back(own != object.GetPropertyMap().end() ? own->second : inherited->second[k]);
    }
    return values;
}

void CVoComponent::KeepProperty(const std::string& strKey, const std::string& strValue)
{
    KeepProperty(m_mapProperties.end(), strKey, strValue);
}

// Writes only when the own value is missing or different, so keeping an equal value does not mark
// the component as edited. An inherited value does not count: one equal to strValue is still
// stored as an own value. The hint must be an iterator of this component's map; if it stands on
// another key or at the end, the key is searched.
void CVoComponent::KeepProperty(PropertyMap::const_iterator hint, const std::string& strKey,
                                const std::string& strValue)
{
    if (hint == m_mapProperties.end() || hint->first != strKey)
        hint = m_mapProperties.find(strKey);
    if (hint == m_mapProperties.end() || hint->second != strValue)
        SetProperty(strKey, strValue);
}

// Works out the cached own device type from the map. It is needed after the map has been replaced
// as a whole, when SetProperty had no chance to do it.
void CVoComponent::ReadOwnDeviceType()
{
    const auto it = m_mapProperties.find(kDeviceTypeKey);
    m_bOwnDeviceType = it != m_mapProperties.end();
    m_nOwnDeviceType = static_cast<std::uint8_t>(m_bOwnDeviceType ? DeviceTypeFromName(it->second) : DEVTYPE_UNDEFINED);
    ForgetDeviceType();
}

void CVoComponent::RemoveProperty(const std::string& strKey)
{
    // One search: erase by key looks for the range of equal keys, two searches.
    if (const auto it = m_mapProperties.find(strKey); it != m_mapProperties.end()) {
        m_mapProperties.erase(it);
        Edited();
    }
    // Without an own type, GetDeviceType turns to the assembly, so a type remembered for the pass
    // has to be dropped.
    if (strKey == kDeviceTypeKey) {
        m_bOwnDeviceType = false;
        ForgetDeviceType();
    } else if (strKey == kDeviceNameKey)
        OwnNameChanged();
}

bool CVoComponent::HasOwnProperty(const std::string& strKey) const { return m_mapProperties.contains(strKey); }

std::int32_t CVoComponent::GetLengthOf(const std::string& strKey) const
{
    // Starts at 0, which is the result when ParseLengthMm writes nothing.
    int length = 0;
    ParseLengthMm(GetProperty(strKey), length);
    return length;
}

void CVoComponent::SetLengthOf(const std::string& strKey, std::int32_t nLength)
{
    SetProperty(strKey, FormatLengthMm(nLength));
}

bool CVoComponent::GetFlag(const std::string& strKey) const { return EqualsNoCase(PropertyText(*this, strKey), "On"); }

// Switching off removes the own value instead of storing "Off", so the assembly's value decides
// again. Where a flag must be off whatever the assembly says, "Off" has to be stored as text, as
// SetDefaultProperties does for Key::Mirror.
void CVoComponent::SetFlag(const std::string& strKey, bool bOn)
{
    if (bOn)
        SetProperty(strKey, "On");
    else
        RemoveProperty(strKey);
}

int CVoComponent::GetInteger(const std::string& strKey) const { return AtoI(GetProperty(strKey)); }

// An empty value gives -1, which keeps "no object" apart from the id 0. An id inherited from the
// assembly counts here, whereas GetOwnObjectID looks only at the component's own map.
std::int32_t CVoComponent::GetObjectID(const std::string& strKey) const
{
    const std::string value = GetProperty(strKey);
    return value.empty() ? -1 : AtoI(value);
}

std::int32_t CVoComponent::GetOwnObjectID(const std::string& strKey) const
{
    const auto it = m_mapProperties.find(strKey);
    return it != m_mapProperties.end() ? AtoI(it->second) : -1;
}

// Sizes are stored as millimetre texts and handed out in internal units; AddQuantityTo divides by
// UnitsPerMm to get back to millimetres.
std::int32_t CVoComponent::GetWidth() const { return GetLengthOf(Key::Width); }
void CVoComponent::SetWidth(std::int32_t nWidth) { SetLengthOf(Key::Width, nWidth); }
std::int32_t CVoComponent::GetHeight() const { return GetLengthOf(Key::Height); }
void CVoComponent::SetHeight(std::int32_t nHeight) { SetLengthOf(Key::Height, nHeight); }
std::int32_t CVoComponent::GetDepth() const { return GetLengthOf(Key::Depth); }
std::int32_t CVoComponent::GetLength() const { return GetLengthOf(Key::Length); }
void CVoComponent::SetLength(std::int32_t nLength) { SetLengthOf(Key::Length, nLength); }
std::int32_t CVoComponent::GetLengthVirtual() const { return GetLengthOf(Key::LengthVirtual); }
std::int32_t CVoComponent::GetLengthAdditional() const { return GetLengthOf(Key::LengthAdditional); }
std::int32_t CVoComponent::GetFixationHeight() const { return GetLengthOf(Key::FixationHeight); }
void CVoComponent::SetFixationHeight(std::int32_t nHeight) { SetLengthOf(Key::FixationHeight, nHeight); }

double CVoComponent::GetAngle() const { return AtoF(GetProperty(Key::Angle)); }

// The angle is normalized and then stored with two decimals, so 45.678 reads back as 45.68.
void CVoComponent::SetAngle(double dAngle) { SetProperty(Key::Angle, Format("%.2f", NormalizeAngle(dAngle))); }

bool CVoComponent::IsMirror() const { return GetFlag(Key::Mirror); }
bool CVoComponent::IsGenericPart() const { return GetFlag("GenericPart"); }
bool CVoComponent::IsScalable() const { return GetFlag(Key::Scalable); }
bool CVoComponent::IsGroupable() const { return GetFlag(Key::Groupable); }
bool CVoComponent::IsTransparent() const { return GetFlag("Transparent"); }

std::string CVoComponent::GetImage() const { return GetProperty(Key::Image); }
// An own type is answered from the cached pair without a search in the map. Otherwise the
// assembly's type is used, and a component with neither gets the type that belongs to an empty
// name.
DeviceType CVoComponent::GetDeviceType() const
{
    if (m_bOwnDeviceType)
        return static_cast<DeviceType>(m_nOwnDeviceType);
    return m_passDeviceType.Get([this] {
        // The type of its assembly, which a pass works out once for all its devices.
        if (const CVoAssembly* assembly = GetAssembly())
            return assembly->GetDeviceType();
        return DeviceTypeFromName(std::string_view());
    });
}
DeviceGroup CVoComponent::GetDeviceGroup() const { return DeviceGroupFromName(GetProperty(Key::DeviceGroup)); }
std::string CVoComponent::GetDeviceName() const { return GetProperty(Key::DeviceName); }
void CVoComponent::SetDeviceName(const std::string& strName) { SetProperty(Key::DeviceName, strName); }
std::string CVoComponent::GetDescription() const { return GetProperty(Key::Description); }
std::string CVoComponent::GetManufacturer() const { return GetProperty(Key::Manufacturer); }
std::string CVoComponent::GetOutputName() const { return GetProperty(Key::OutputName); }

int CVoComponent::GetNumberOfConnections() const { return GetInteger(Key::NumberOfConnections); }
void CVoComponent::SetNumberOfConnections(int nCount) { SetProperty(Key::NumberOfConnections, Format("%ld", nCount)); }
int CVoComponent::GetNumberOfSegments() const { return GetInteger(Key::NumberOfSegments); }
void CVoComponent::SetNumberOfSegments(int nCount) { SetProperty(Key::NumberOfSegments, Format("%ld", nCount)); }
void CVoComponent::SetActiveSegment(int nSegment) { SetProperty(Key::ActiveSegment, Format("%ld", nSegment)); }
std::int32_t CVoComponent::GetPanelID() const { return GetObjectID("PanelID"); }
void CVoComponent::SetPanelID(std::int32_t nID) { SetProperty("PanelID", Format("%ld", nID)); }
std::int32_t CVoComponent::GetOutputLinkID() const { return GetObjectID("OutputLinkID"); }
void CVoComponent::SetOutputLinkID(std::int32_t nID) { SetProperty("OutputLinkID", Format("%ld", nID)); }

int CVoComponent::GetCategory() const
{
    // Static, so that the key string is not built again on each call.
    static const std::string kCategoryKey = Key::Category;
    return CategoryFromText(PropertyText(*this, kCategoryKey));
}

// A blank text gives -1 and not a number, so it cannot be taken for category 0: "  7" gives 7, "
// " gives -1.
int CVoComponent::CategoryFromText(std::string_view strValue)
{
    // Blank is no category; AtoI skips the same leading blanks.
    return strValue.find_first_not_of(" \t\n\r\v\f") == std::string_view::npos ? -1 : AtoI(strValue);
}

int CVoComponent::GetPositionOfTags() const
{
    const int position = GetInteger(Key::PositionOfTags);
    // Stored numbers outside 0 to 3 are read as 0, so callers can rely on that range.
    return position >= 0 && position <= 3 ? position : 0;
}

// Takes the text of a list entry and stores its index, or 0 for a text that is not in the list. An
// own tag offset is dropped, so it does not carry over to the new position.
void CVoComponent::SetPositionOfTags(const std::string& strOption)
{
    RemoveProperty(Key::OffsetOfTags);
    const int position = FindListPosition(IDS_TAG_POSITIONS, strOption);
    SetProperty(Key::PositionOfTags, Format("%ld", position >= 0 ? position : 0));
}

// This and the queries that follow, down to GetMainPartnumber, are answered by the assembly alone.
// A component without one answers false, 0 or an empty text.
bool CVoComponent::IsPanelDevice() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsPanelDevice();
}

bool CVoComponent::IsCabinetPart() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsCabinetPart();
}

bool CVoComponent::IsDoorDevice() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsDoorDevice();
}

bool CVoComponent::IsConsumer() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsConsumer();
}

bool CVoComponent::IsChannel() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsChannel();
}

bool CVoComponent::IsNameableDevice() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsNameableDevice();
}

bool CVoComponent::IsPanelConsumerOrReference() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsPanelConsumerOrReference();
}

bool CVoComponent::IsBuildingElement() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsBuildingElement();
}

bool CVoComponent::IsPhysicalPart() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr && assembly->IsPhysicalPart();
}

std::int32_t CVoComponent::GetPartsWidthSum() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetPartsWidthSum() : 0;
}

std::int32_t CVoComponent::GetInnerWidth() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetInnerWidth() : 0;
}

std::int32_t CVoComponent::GetInnerHeight() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetInnerHeight() : 0;
}

std::int32_t CVoComponent::GetInnerOffsetX() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetInnerOffsetX() : 0;
}

std::int32_t CVoComponent::GetInnerOffsetY() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetInnerOffsetY() : 0;
}

std::string CVoComponent::GetFrontPlateType() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetFrontPlateType() : std::string();
}

std::string CVoComponent::GetCabinetType() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetCabinetType() : std::string();
}

std::string CVoComponent::GetMainPartnumber() const
{
    const CVoAssembly* assembly = GetAssembly();
    return assembly != nullptr ? assembly->GetMainPartnumber() : std::string();
}

void CVoComponent::AddQuantityToAssembly(AssemblyMap& mapAssemblies, std::optional<std::int64_t> nCableUnits) const
{
    // The live table's assembly is the one the device keeps for the count.
    CVoAssembly* found = nullptr;
    // For the project's own table GetAssembly can reuse the pointer kept for the pass; another
    // table has to be searched by id. A component whose id is not in the table adds nothing.
    if (&mapAssemblies == ProjectAssemblies) {
        found = GetAssembly();
    } else if (const auto it = mapAssemblies.find(static_cast<std::uint16_t>(m_nAssemblyID));
               it != mapAssemblies.end()) {
        found = it->second.get();
    }
    if (found != nullptr)
        AddQuantityTo(*found, found->GetDeviceType(), nCableUnits);
}

// The measure follows the assembly's type, not a type the component itself may carry: cables and
// channels count in whole millimetres, everything else as one piece. A cable with 1000, 200 and 50
// mm in its three lengths adds 1250.
void CVoComponent::AddQuantityTo(CVoAssembly& assembly, DeviceType nAssemblyType,
                                 std::optional<std::int64_t> nCableUnits) const
{
    std::int64_t quantity = 1;
    switch (nAssemblyType) {
    case DEVTYPE_CABLE:
        // Not value_or: that would read the three lengths whether given or not.
        quantity = (nCableUnits ? *nCableUnits
                                : static_cast<std::int64_t>(GetLengthVirtual()) + GetLengthAdditional() + GetLength()) /
                   UnitsPerMm;
        break;
    case DEVTYPE_CHANNEL_VERTICAL:
        quantity = GetHeight() / UnitsPerMm;
        break;
    case DEVTYPE_CHANNEL_HORIZONTAL:
        quantity = GetLength() / UnitsPerMm;
        break;
    default:
        break;
    }
    assembly.AddQuantity(static_cast<std::int32_t>(quantity));
    // The user count goes up by one per component whatever its quantity, so a cable of 1250 mm is
    // still one user.
    assembly.AddUserCount(1);
}

// The values are joined in the order of the keys, so the first key weighs most and the device name
// decides between components that agree in them.
std::string CVoComponent::GetListSortKey(const CStringArray& keys) const
{
    std::string key;
    for (const std::string& name : keys)
        key += GetProperty(name);
    return key + GetDeviceNameSortKey();
}

// Collects the letters first and then the other characters, padded to nine places. As plain text
// "K10" would sort before "K2"; with the padding 2 comes before 10. "A1B2" and "AB12" get the same
// key.
std::string CVoComponent::GetDeviceNameSortKey() const
{
    std::string letters;
    std::string others;
    for (const char c : GetDeviceName()) {
        if (IsAsciiLetter(c))
            letters += c;
        else
            others += c;
    }
    return Format("%s%09s", letters.c_str(), others.c_str());
}

// Fills a new component according to its device type. Outputs get fixed values and no project set,
// cables get their segments set up, and the rest get geometry, electrical and mounting defaults.
// The number of segments and the image must already be known, since they are read here.
void CVoComponent::SetDefaultProperties(int nCategoryID)
{
    const DeviceType deviceType = GetDeviceType();
    if (deviceType == DEVTYPE_OUTPUT) {
        SetProperty(Key::Power, "0.00W");
        SetProperty(Key::Current, "0.00A");
        SetProperty(Key::NumberOfConnections, "0");
        SetProperty(Key::Voltage, DefaultVoltage());
        SetProperty(Key::OutputName, LoadResString(IDS_OUTPUT_NAME));
        return;
    }

    if (deviceType == DEVTYPE_CABLE) {
        SetProperty(Key::ActiveSegment, "1");
        if (ProjectDefaultSets != nullptr) {
            if (const auto itSet = ProjectDefaultSets->find("Cable"); itSet != ProjectDefaultSets->end()) {
                const auto itHeight = itSet->second.find(Key::FixationHeight);
                const std::string height = itHeight != itSet->second.end() ? itHeight->second : std::string();
                const std::string horizontal = LoadResString(IDS_ORIENTATION_HORIZONTAL);
                // The same upper limit as in RebuildSegments. Without a "Cable" set the numbered
                // heights and orientations are not written at all.
                const int segments = std::min(GetNumberOfSegments(), kMaxCableSegments);
                for (int n = 1; n <= segments; ++n) {
                    const std::string suffix = Format("%ld", n);
                    if (GetProperty(Key::FixationHeight + suffix).empty())
                        SetProperty(Key::FixationHeight + suffix, height);
                    if (height.empty())
                        SetProperty(Key::FixationHeight + suffix, "0.00mm");
                    // Segments start out horizontal; the vertical ones are added by
                    // RebuildSegments from the heights.
                    SetProperty(Key::Orientation + suffix, horizontal);
                }
            }
        }
        ApplyKindDefaults(nCategoryID);
        return;
    }

    // Brings the image name into the form of the symbol table's keys, in lower case and without
    // ".xml": "Lamp.XML" becomes "lamp".
    std::string symbol = MakeLower(GetImage());
    for (std::size_t at = symbol.find(".xml"); at != std::string::npos; at = symbol.find(".xml", at))
        symbol.erase(at, 4);
    // The symbol's frame gives the size where none is set, its width as the length and its height
    // as the width. This must come before the defaults below, whose "0.00mm" would otherwise count
    // as a size already set.
    if (const auto itSymbol = SymbolMap.find(symbol); itSymbol != SymbolMap.end() && itSymbol->second) {
        const CRect frame = itSymbol->second->GetFrameRect();
        if (GetProperty(Key::Length).empty())
            SetLength(frame.Width());
        if (GetProperty(Key::Width).empty())
            SetWidth(frame.Height());
    }

    const std::pair<PropertyKey, const char*> kGeometryDefaults[] = {
        {Key::Position, "0.00mm,0.00mm"}, {Key::Length, "0.00mm"}, {Key::Width, "0.00mm"},
        {Key::Height, "0.00mm"},          {Key::Angle, "0.00"},    {Key::Mirror, "Off"},
    };
    // GetProperty also sees the assembly's values, so an inherited value stays inherited and is
    // not covered by a default.
    for (const auto& [key, pszValue] : kGeometryDefaults) {
        if (GetProperty(key).empty())
            SetProperty(key, pszValue);
    }

    if (deviceType == DEVTYPE_CONSUMER || deviceType == DEVTYPE_PANEL) {
        if (GetProperty(Key::Power).empty())
            SetProperty(Key::Power, "0.00W");
        if (GetProperty(Key::Current).empty())
            SetProperty(Key::Current, "0.00A");
        if (GetProperty(Key::Voltage).empty())
            SetProperty(Key::Voltage, DefaultVoltage());
    }

    SetProperty(Key::FixationHeight, "0.00mm");
    SetProperty(Key::PositionOfTags, "0");
    // Placed after the geometry defaults because it replaces a height that is already set. The
    // project's set is applied afterwards and can still change it.
    if (deviceType == DEVTYPE_CHANNEL_VERTICAL)
        SetProperty(Key::Height, "1000.00mm");
    ApplyKindDefaults(nCategoryID);
}

// Lays the matching project sets over the component, replacing values it already has. Several sets
// can match, and then a later one overwrites an earlier one. nCategoryID replaces the category of
// the set for generic parts only; -1 keeps the one from the set.
void CVoComponent::ApplyKindDefaults(int nCategoryID)
{
    if (ProjectDefaultSets == nullptr)
        return;
    for (const auto& [strName, set] : *ProjectDefaultSets) {
        // Read anew for each set, because a set applied before may have written the type or the
        // group.
        const DeviceType deviceType = GetDeviceType();
        const DeviceGroup deviceGroup = GetDeviceGroup();
        const bool groupMatches = deviceGroup != 0 && DeviceGroupFromName(strName) == deviceGroup;
        // A group name is no DeviceType name and converts to 0, so only a real kind may match
        // here; otherwise every group's set would reach components without a kind.
        const DeviceType setType = DeviceTypeFromName(strName);
        // A set named after a group reaches consumers and channels of that group, a set named
        // after a device type reaches the components of that type.
        const bool matches = (deviceType == DEVTYPE_CONSUMER && groupMatches) || (IsChannel() && groupMatches) ||
                             (setType != 0 && setType == deviceType);
        if (!matches)
            continue;

        // A transparent component takes just these four properties, and the return ends the
        // search, so the first matching set is the only one applied. nCategoryID is not used here.
        if (IsTransparent()) {
            for (const PropertyKey& key : {Key::MountingMode, Key::Construction, Key::Placement, Key::Category}) {
                if (const auto it = set.find(key); it != set.end())
                    SetProperty(it->first, it->second);
            }
            return;
        }

        // Both are read before the set is written, so a value from the set cannot change the rules
        // halfway through it.
        const bool generic = IsGenericPart();
        const bool tarvoMode = IsGeneralTarvoMode();
        for (const auto& [strKey, strValue] : set) {
            // A part that is not generic keeps its own material, density, channel type,
            // manufacturer and surface; these five are skipped and the rest of the set is written.
            if (!generic) {
                if (strKey == Key::MaterialColor || strKey == Key::Density || strKey == Key::ChannelType ||
                    strKey == Key::Manufacturer || strKey == Key::MaterialSurface)
                    continue;
                SetProperty(strKey, strValue);
                continue;
            }
            // Generic parts do take the channel type and the manufacturer from the set, but
            // colour, density and surface only in this mode.
            if (!tarvoMode &&
                (strKey == Key::MaterialColor || strKey == Key::Density || strKey == Key::MaterialSurface))
                continue;
            if (strKey == Key::Category && nCategoryID != -1)
                SetProperty(strKey, Format("%ld", nCategoryID));
            else
                SetProperty(strKey, strValue);
        }
    }
}

// Copies the assembly pointers and their types into an array indexed by id, so that counting many
// components needs no map search for each. The types are those at construction; a later change in
// the table is not seen here.
CountedAssemblies::CountedAssemblies(AssemblyMap& mapAssemblies)
    : m_map(mapAssemblies), m_bLive(&mapAssemblies == ProjectAssemblies), m_nNoAssemblyType(DeviceTypeFromName({}))
{
    // An empty map has no last element, so rbegin() below must not be read.
    if (mapAssemblies.empty())
        return;
    // One entry more than the highest id, up to kDenseIds: ids 3 and 7 give eight entries, and
    // those without an assembly keep a null pointer.
    m_entries.resize(std::min<std::size_t>(static_cast<std::size_t>(mapAssemblies.rbegin()->first) + 1, kDenseIds));
    for (const auto& [id, assembly] : mapAssemblies) {
        // The ids come in ascending order, so the first one beyond the array ends the copying.
        if (id >= m_entries.size())
            break;
        if (assembly)
            m_entries[id] = {assembly.get(), assembly->GetDeviceType()};
    }
}

// Null means that the id lies beyond the array, and the callers then take the slower way through
// the component. An entry with a null assembly means that the table has none for this id.
const CountedAssemblies::Entry* CountedAssemblies::Find(std::int32_t nAssemblyID) const noexcept
{
    const auto id = static_cast<std::uint16_t>(nAssemblyID);
    return id < m_entries.size() ? &m_entries[id] : nullptr;
}

// Gives the same answer as the component's GetDeviceType. An inherited type comes from the
// project's table, so the entries may be used only when they were built from that table; for
// another one the component is asked itself.
DeviceType CountedAssemblies::TypeOf(const CVoComponent& component) const
{
    if (const std::optional<DeviceType> own = component.FindOwnDeviceType())
        return *own;
    const Entry* entry = m_bLive ? Find(component.GetAssemblyID()) : nullptr;
    if (entry == nullptr)
        return component.GetDeviceType();
    return entry->assembly != nullptr ? entry->type : m_nNoAssemblyType;
}

// The quantity goes to the assembly of the table given at construction, whether it is the
// project's or not, so the entries can be used here in both cases. An id without an assembly adds
// nothing, just as in AddQuantityToAssembly.
void CountedAssemblies::Add(const CVoComponent& component, std::optional<std::int64_t> nCableUnits) const
{
    const Entry* entry = Find(component.GetAssemblyID());
    if (entry == nullptr)
        component.AddQuantityToAssembly(m_map, nCableUnits);
    else if (entry->assembly != nullptr)
        component.AddQuantityTo(*entry->assembly, entry->type, nCableUnits);
}
