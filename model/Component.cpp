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
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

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
    return voltages.front().empty() ? std::string("0.00V") : voltages.front();
}

bool IsAsciiLetter(char c) noexcept
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

CVoComponent::CVoComponent() = default;

CVoComponent::~CVoComponent() = default;

void CVoComponent::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nAssemblyID;
        ar << m_mapProperties;
    } else {
        std::int32_t nAssemblyID = 0;
        PropertyMap mapProperties;
        ar >> nAssemblyID;
        ar >> mapProperties;
        m_nAssemblyID = nAssemblyID;
        m_mapProperties = std::move(mapProperties);
        if (ar.GetObjectSchema() == 1)
            ConvertSchema1PositionOfTags();
    }
    m_bVisible = true;
}

void CVoComponent::ConvertSchema1PositionOfTags()
{
    const std::string strOption = GetProperty("PositionOfTags");
    SetProperty("PositionOfTags", "0");
    const int nPosition = FindListPosition(IDS_TAG_POSITIONS, strOption);
    if (nPosition >= 0)
        SetProperty("PositionOfTags", Format("%ld", nPosition));
}

ObjectType CVoComponent::GetObjectType() const
{
    return OBJECT_COMPONENT;
}

std::unique_ptr<CVoComponent> CVoComponent::Clone() const
{
    auto pCopy = std::make_unique<CVoComponent>();
    pCopy->m_nAssemblyID = m_nAssemblyID;
    for (const auto& [strKey, strValue] : m_mapProperties)
        pCopy->SetProperty(strKey, strValue);
    return pCopy;
}

CVoAssembly* CVoComponent::GetAssembly() const
{
    if (ProjectAssemblies == nullptr)
        return nullptr;
    const auto it = ProjectAssemblies->find(static_cast<std::uint16_t>(m_nAssemblyID));
    return it != ProjectAssemblies->end() ? it->second.get() : nullptr;
}

void CVoComponent::SetProperty(const std::string& strKey, const std::string& strValue)
{
    m_mapProperties[strKey] = strValue;
}

std::string CVoComponent::GetProperty(const std::string& strKey) const
{
    if (const auto it = m_mapProperties.find(strKey); it != m_mapProperties.end())
        return it->second;
    if (const CVoAssembly* pAssembly = GetAssembly())
        return pAssembly->GetProperty(strKey);
    return std::string();
}

void CVoComponent::RemoveProperty(const std::string& strKey)
{
    m_mapProperties.erase(strKey);
}

bool CVoComponent::HasOwnProperty(const std::string& strKey) const
{
    return m_mapProperties.contains(strKey);
}

std::int32_t CVoComponent::GetLengthOf(const std::string& strKey) const
{
    int nLength = 0;
    ParseLengthMm(GetProperty(strKey), nLength);
    return nLength;
}

void CVoComponent::SetLengthOf(const std::string& strKey, std::int32_t nLength)
{
    SetProperty(strKey, FormatLengthMm(nLength));
}

bool CVoComponent::GetFlag(const std::string& strKey) const
{
    return EqualsNoCase(GetProperty(strKey), "On");
}

int CVoComponent::GetInteger(const std::string& strKey) const
{
    return AtoI(GetProperty(strKey));
}

std::int32_t CVoComponent::GetObjectID(const std::string& strKey) const
{
    const std::string strValue = GetProperty(strKey);
    return strValue.empty() ? -1 : AtoI(strValue);
}

std::int32_t CVoComponent::GetWidth() const { return GetLengthOf("Width"); }
void CVoComponent::SetWidth(std::int32_t nWidth) { SetLengthOf("Width", nWidth); }
std::int32_t CVoComponent::GetHeight() const { return GetLengthOf("Height"); }
void CVoComponent::SetHeight(std::int32_t nHeight) { SetLengthOf("Height", nHeight); }
std::int32_t CVoComponent::GetDepth() const { return GetLengthOf("Depth"); }
std::int32_t CVoComponent::GetLength() const { return GetLengthOf("Length"); }
void CVoComponent::SetLength(std::int32_t nLength) { SetLengthOf("Length", nLength); }
std::int32_t CVoComponent::GetLengthVirtual() const { return GetLengthOf("LengthVirtual"); }
std::int32_t CVoComponent::GetLengthAdditional() const { return GetLengthOf("LengthAdditional"); }
std::int32_t CVoComponent::GetFixationHeight() const { return GetLengthOf("FixationHeight"); }
void CVoComponent::SetFixationHeight(std::int32_t nHeight) { SetLengthOf("FixationHeight", nHeight); }

double CVoComponent::GetAngle() const
{
    return AtoF(GetProperty("Angle"));
}

void CVoComponent::SetAngle(double dAngle)
{
    SetProperty("Angle", Format("%.2f", NormalizeAngle(dAngle)));
}

bool CVoComponent::IsMirror() const { return GetFlag("Mirror"); }
bool CVoComponent::IsGenericPart() const { return GetFlag("GenericPart"); }
bool CVoComponent::IsScalable() const { return GetFlag("Scalable"); }
bool CVoComponent::IsGroupable() const { return GetFlag("Groupable"); }
bool CVoComponent::IsTransparent() const { return GetFlag("Transparent"); }

std::string CVoComponent::GetImage() const { return GetProperty("Image"); }
DeviceType CVoComponent::GetDeviceType() const { return DeviceTypeFromName(GetProperty("DeviceType")); }
DeviceGroup CVoComponent::GetDeviceGroup() const { return DeviceGroupFromName(GetProperty("DeviceGroup")); }
std::string CVoComponent::GetDeviceName() const { return GetProperty("DeviceName"); }
void CVoComponent::SetDeviceName(const std::string& strName) { SetProperty("DeviceName", strName); }
std::string CVoComponent::GetDescription() const { return GetProperty("Description"); }
std::string CVoComponent::GetManufacturer() const { return GetProperty("Manufacturer"); }
std::string CVoComponent::GetOutputName() const { return GetProperty("OutputName"); }

int CVoComponent::GetNumberOfConnections() const { return GetInteger("NumberOfConnections"); }
void CVoComponent::SetNumberOfConnections(int nCount) { SetProperty("NumberOfConnections", Format("%ld", nCount)); }
int CVoComponent::GetNumberOfSegments() const { return GetInteger("NumberOfSegments"); }
void CVoComponent::SetNumberOfSegments(int nCount) { SetProperty("NumberOfSegments", Format("%ld", nCount)); }
void CVoComponent::SetActiveSegment(int nSegment) { SetProperty("ActiveSegment", Format("%ld", nSegment)); }
std::int32_t CVoComponent::GetPanelID() const { return GetObjectID("PanelID"); }
void CVoComponent::SetPanelID(std::int32_t nID) { SetProperty("PanelID", Format("%ld", nID)); }
std::int32_t CVoComponent::GetOutputLinkID() const { return GetObjectID("OutputLinkID"); }
void CVoComponent::SetOutputLinkID(std::int32_t nID) { SetProperty("OutputLinkID", Format("%ld", nID)); }

int CVoComponent::GetPositionOfTags() const
{
    const int nPosition = GetInteger("PositionOfTags");
    return nPosition >= 0 && nPosition <= 3 ? nPosition : 0;
}

void CVoComponent::SetPositionOfTags(const std::string& strOption)
{
    RemoveProperty("OffsetOfTags");
    const int nPosition = FindListPosition(IDS_TAG_POSITIONS, strOption);
    SetProperty("PositionOfTags", Format("%ld", nPosition >= 0 ? nPosition : 0));
}

bool CVoComponent::IsPanelDevice() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsPanelDevice();
}

bool CVoComponent::IsCabinetPart() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsCabinetPart();
}

bool CVoComponent::IsDoorDevice() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsDoorDevice();
}

bool CVoComponent::IsConsumer() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsConsumer();
}

bool CVoComponent::IsChannel() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsChannel();
}

bool CVoComponent::IsNameableDevice() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsNameableDevice();
}

bool CVoComponent::IsPanelConsumerOrReference() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsPanelConsumerOrReference();
}

bool CVoComponent::IsBuildingElement() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsBuildingElement();
}

bool CVoComponent::IsPhysicalPart() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr && pAssembly->IsPhysicalPart();
}

std::int32_t CVoComponent::GetPartsWidthSum() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetPartsWidthSum() : 0;
}

std::int32_t CVoComponent::GetInnerWidth() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetInnerWidth() : 0;
}

std::int32_t CVoComponent::GetInnerHeight() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetInnerHeight() : 0;
}

std::int32_t CVoComponent::GetInnerOffsetX() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetInnerOffsetX() : 0;
}

std::int32_t CVoComponent::GetInnerOffsetY() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetInnerOffsetY() : 0;
}

std::string CVoComponent::GetFrontPlateType() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetFrontPlateType() : std::string();
}

std::string CVoComponent::GetCabinetType() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetCabinetType() : std::string();
}

std::string CVoComponent::GetMainPartnumber() const
{
    const CVoAssembly* pAssembly = GetAssembly();
    return pAssembly != nullptr ? pAssembly->GetMainPartnumber() : std::string();
}

void CVoComponent::AddQuantityToAssembly(AssemblyMap& mapAssemblies) const
{
    const auto it = mapAssemblies.find(static_cast<std::uint16_t>(m_nAssemblyID));
    if (it == mapAssemblies.end() || !it->second)
        return;
    CVoAssembly& assembly = *it->second;
    std::int64_t nQuantity = 1;
    switch (assembly.GetDeviceType()) {
    case DEVTYPE_CABLE:
        nQuantity = (static_cast<std::int64_t>(GetLengthVirtual()) + GetLengthAdditional() + GetLength()) / UnitsPerMm;
        break;
    case DEVTYPE_CHANNEL_VERTICAL:
        nQuantity = GetHeight() / UnitsPerMm;
        break;
    case DEVTYPE_CHANNEL_HORIZONTAL:
        nQuantity = GetLength() / UnitsPerMm;
        break;
    default:
        break;
    }
    assembly.AddQuantity(static_cast<std::int32_t>(nQuantity));
    assembly.AddUserCount(1);
}

std::string CVoComponent::GetDeviceNameSortKey() const
{
    std::string strLetters;
    std::string strOthers;
    for (const char c : GetDeviceName()) {
        if (IsAsciiLetter(c))
            strLetters += c;
        else
            strOthers += c;
    }
    return Format("%s%09s", strLetters.c_str(), strOthers.c_str());
}

void CVoComponent::SetDefaultProperties(int nCategoryID)
{
    const DeviceType nDeviceType = GetDeviceType();
    if (nDeviceType == DEVTYPE_OUTPUT) {
        SetProperty("Power", "0.00W");
        SetProperty("Current", "0.00A");
        SetProperty("NumberOfConnections", "0");
        SetProperty("Voltage", DefaultVoltage());
        SetProperty("OutputName", LoadResString(IDS_OUTPUT_NAME));
        return;
    }

    if (nDeviceType == DEVTYPE_CABLE) {
        SetProperty("ActiveSegment", "1");
        if (ProjectDefaultSets != nullptr) {
            if (const auto itSet = ProjectDefaultSets->find("Cable"); itSet != ProjectDefaultSets->end()) {
                const auto itHeight = itSet->second.find("FixationHeight");
                const std::string strHeight = itHeight != itSet->second.end() ? itHeight->second : std::string();
                const std::string strHorizontal = LoadResString(IDS_ORIENTATION_HORIZONTAL);
                const int nSegments = std::min(GetNumberOfSegments(), kMaxCableSegments);
                for (int n = 1; n <= nSegments; ++n) {
                    const std::string strSuffix = Format("%ld", n);
                    if (GetProperty("FixationHeight" + strSuffix).empty())
                        SetProperty("FixationHeight" + strSuffix, strHeight);
                    if (strHeight.empty())
                        SetProperty("FixationHeight" + strSuffix, "0.00mm");
                    SetProperty("Orientation" + strSuffix, strHorizontal);
                }
            }
        }
        ApplyKindDefaults(nCategoryID);
        return;
    }

    std::string strSymbol = MakeLower(GetImage());
    for (std::size_t nAt = strSymbol.find(".xml"); nAt != std::string::npos; nAt = strSymbol.find(".xml", nAt))
        strSymbol.erase(nAt, 4);
    if (const auto itSymbol = SymbolMap.find(strSymbol); itSymbol != SymbolMap.end() && itSymbol->second) {
        const CRect frame = itSymbol->second->GetFrameRect();
        if (GetProperty("Length").empty())
            SetLength(frame.Width());
        if (GetProperty("Width").empty())
            SetWidth(frame.Height());
    }

    const std::pair<const char*, const char*> kGeometryDefaults[] = {
        {"Position", "0.00mm,0.00mm"}, {"Length", "0.00mm"}, {"Width", "0.00mm"},
        {"Height", "0.00mm"},          {"Angle", "0.00"},    {"Mirror", "Off"},
    };
    for (const auto& [pszKey, pszValue] : kGeometryDefaults) {
        if (GetProperty(pszKey).empty())
            SetProperty(pszKey, pszValue);
    }

    if (nDeviceType == DEVTYPE_CONSUMER || nDeviceType == DEVTYPE_PANEL) {
        if (GetProperty("Power").empty())
            SetProperty("Power", "0.00W");
        if (GetProperty("Current").empty())
            SetProperty("Current", "0.00A");
        if (GetProperty("Voltage").empty())
            SetProperty("Voltage", DefaultVoltage());
    }

    SetProperty("FixationHeight", "0.00mm");
    SetProperty("PositionOfTags", "0");
    if (nDeviceType == DEVTYPE_CHANNEL_VERTICAL)
        SetProperty("Height", "1000.00mm");
    ApplyKindDefaults(nCategoryID);
}

void CVoComponent::ApplyKindDefaults(int nCategoryID)
{
    if (ProjectDefaultSets == nullptr)
        return;
    for (const auto& [strName, set] : *ProjectDefaultSets) {
        const DeviceType nDeviceType = GetDeviceType();
        const DeviceGroup nDeviceGroup = GetDeviceGroup();
        const bool bGroupMatches = nDeviceGroup != 0 && DeviceGroupFromName(strName) == nDeviceGroup;
        // A group name is no DeviceType name and converts to 0, so only a real kind may match
        // here; otherwise every group's set would reach components without a kind.
        const DeviceType nSetType = DeviceTypeFromName(strName);
        const bool bMatches = (nDeviceType == DEVTYPE_CONSUMER && bGroupMatches) || (IsChannel() && bGroupMatches) ||
                              (nSetType != 0 && nSetType == nDeviceType);
        if (!bMatches)
            continue;

        if (IsTransparent()) {
            for (const char* pszKey : {"MountingMode", "Construction", "Placement", "Category"}) {
                if (const auto it = set.find(pszKey); it != set.end())
                    SetProperty(it->first, it->second);
            }
            return;
        }

        const bool bGeneric = IsGenericPart();
        const bool bTarvoMode = IsGeneralTarvoMode();
        for (const auto& [strKey, strValue] : set) {
            if (!bGeneric) {
                if (strKey == "MaterialColor" || strKey == "Density" || strKey == "ChannelType" ||
                    strKey == "Manufacturer" || strKey == "MaterialSurface")
                    continue;
                SetProperty(strKey, strValue);
                continue;
            }
            if (!bTarvoMode && (strKey == "MaterialColor" || strKey == "Density" || strKey == "MaterialSurface"))
                continue;
            if (strKey == "Category" && nCategoryID != -1)
                SetProperty(strKey, Format("%ld", nCategoryID));
            else
                SetProperty(strKey, strValue);
        }
    }
}
