#include "model/Assembly.h"

#include <array>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GridRow.h"
#include "drawing/GridRowList.h"
#include "drawing/GroupProp.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "engineering/ProgramData.h"
#include "engineering/SldSymbolElement.h"
#include "engineering/SldSymbolRules.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoAssembly, CVoObject, 1)

namespace {

constexpr int kGridImageAssembly = 2;
constexpr int kGridImageMainPart = 3;
constexpr int kGridImageAdditive = 4;

constexpr int kUnitsPerMm = 1000;

const std::string kPartnumberKey = "Partnumber";

bool IsMultipleSocketOutlet(const CVoEquipment& record)
{
    const std::string strImage = record.GetImage();
    return strImage == "SocketOutletMultiple3" || strImage == "SocketOutletMultiple4";
}

// The pole symbol of a "NumberOfPoles" value, empty for a value without one.
std::string PoleSymbolTag(const std::string& strPoles)
{
    struct PoleSymbol {
        std::string_view first;
        std::string_view second;
        std::string_view tag;
    };
    static constexpr std::array<PoleSymbol, 8> kPoleSymbols{{
        {"1", "1P", "S00002-1P"},
        {"2", "2P", "S00002-2P"},
        {"3", "3P", "S00002-3P"},
        {"4", "4P", "S00002-4P"},
        {"1N", "1P+N", "S00002-1NP"},
        {"1N+PE", "1P+N+PE", "S00002-1NP+PE"},
        {"3N", "3P+N", "S00002-3NP"},
        {"3N+PE", "3P+N+PE", "S00002-3NP+PE"},
    }};
    for (const PoleSymbol& symbol : kPoleSymbols) {
        if (strPoles == symbol.first || strPoles == symbol.second)
            return std::string(symbol.tag);
    }
    return {};
}

const CVoDataCollection* FindCachedSymbol(const std::string& strTag)
{
    const auto it = SymbolMap.find(MakeLower(strTag));
    return it != SymbolMap.end() ? it->second.get() : nullptr;
}

void RemoveCachedSymbol(const std::string& strKey)
{
    SymbolMap.erase(strKey);
}

std::unique_ptr<CVoStringProp> MakeRow(CVoAssembly* pAssembly, std::string strCaption, std::string strValue,
                                       std::string strKey)
{
    auto pRow = std::make_unique<CVoStringProp>(std::move(strCaption), std::move(strValue), OBJECT_ASSEMBLY,
                                                std::move(strKey));
    pRow->Enable(false);
    pRow->SetDataPtr(pAssembly);
    return pRow;
}

} // namespace

CVoAssembly::CVoAssembly() = default;

CVoAssembly::~CVoAssembly() = default;

void CVoAssembly::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        ar << m_nID << m_arrPartnumbers << m_mapProperties;
        return;
    }
    // Read into locals first, so that a record that breaks off leaves the assembly as it was.
    std::int32_t nID = 0;
    CStringArray arrPartnumbers;
    PropertyMap mapProperties;
    ar >> nID >> arrPartnumbers >> mapProperties;
    m_nID = nID;
    m_arrPartnumbers = std::move(arrPartnumbers);
    for (auto& [strKey, strValue] : mapProperties)
        m_mapProperties[strKey] = std::move(strValue);
}

ObjectType CVoAssembly::GetObjectType() const
{
    return OBJECT_ASSEMBLY;
}

std::unique_ptr<CVoAssembly> CVoAssembly::Clone() const
{
    auto pCopy = std::make_unique<CVoAssembly>();
    pCopy->m_nID = m_nID;
    pCopy->m_arrPartnumbers = m_arrPartnumbers;
    pCopy->m_mapProperties = m_mapProperties;
    return pCopy;
}

std::string CVoAssembly::GetSymbolKey() const
{
    return Format("%s%ld", "Assy", m_nID);
}

void CVoAssembly::AddPartnumber(const std::string& strPartnumber)
{
    m_arrPartnumbers.push_back(strPartnumber);
}

std::string CVoAssembly::GetMainPartnumber() const
{
    return m_arrPartnumbers.empty() ? std::string() : m_arrPartnumbers.front();
}

void CVoAssembly::SetMainPartnumber(const std::string& strPartnumber)
{
    if (strPartnumber == GetMainPartnumber())
        return;
    if (!m_arrPartnumbers.empty())
        m_arrPartnumbers.erase(m_arrPartnumbers.begin());
    m_arrPartnumbers.insert(m_arrPartnumbers.begin(), strPartnumber);
}

void CVoAssembly::SetProperty(const std::string& strKey, const std::string& strValue)
{
    m_mapProperties[strKey] = strValue;
}

std::string CVoAssembly::GetProperty(const std::string& strKey) const
{
    const auto it = m_mapProperties.find(strKey);
    if (it != m_mapProperties.end())
        return it->second;
    const CVoEquipment* pRecord = GetMainRecord();
    return pRecord != nullptr ? pRecord->GetProperty(strKey) : std::string();
}

bool CVoAssembly::HasOwnProperty(const std::string& strKey) const
{
    return m_mapProperties.contains(strKey);
}

CVoEquipment* CVoAssembly::GetMainRecord() const
{
    return m_arrPartnumbers.empty() ? nullptr : FindPartRecord(m_arrPartnumbers.front());
}

std::int32_t CVoAssembly::GetLengthProperty(const std::string& strKey) const
{
    int nLength = 0;
    ParseLengthMm(GetProperty(strKey), nLength);
    return nLength;
}

bool CVoAssembly::IsOn(const std::string& strKey) const
{
    return EqualsNoCase(GetProperty(strKey), "On");
}

std::int32_t CVoAssembly::GetWidth() const
{
    return GetLengthProperty("Width");
}

std::int32_t CVoAssembly::GetHeight() const
{
    return GetLengthProperty("Height");
}

std::int32_t CVoAssembly::GetDepth() const
{
    return GetLengthProperty("Depth");
}

std::int32_t CVoAssembly::GetLength() const
{
    return GetLengthProperty("Length");
}

std::int32_t CVoAssembly::GetInnerOffsetX() const
{
    return GetLengthProperty("InnerOffsetX");
}

std::int32_t CVoAssembly::GetInnerOffsetY() const
{
    return GetLengthProperty("InnerOffsetY");
}

std::int32_t CVoAssembly::GetInnerWidth() const
{
    const std::int32_t nWidth = GetLengthProperty("InnerWidth");
    return nWidth != 0 ? nWidth : GetWidth();
}

std::int32_t CVoAssembly::GetInnerHeight() const
{
    const std::int32_t nHeight = GetLengthProperty("InnerHeight");
    return nHeight != 0 ? nHeight : GetHeight();
}

std::string CVoAssembly::GetFrontPlateType() const
{
    return GetProperty("FrontPlateType");
}

std::string CVoAssembly::GetCabinetType() const
{
    return GetProperty("CabinetType");
}

std::string CVoAssembly::GetImage() const
{
    return GetProperty("Image");
}

std::string CVoAssembly::GetDescription() const
{
    return GetProperty("Description");
}

std::string CVoAssembly::GetManufacturer() const
{
    return GetProperty("Manufacturer");
}

std::string CVoAssembly::GetDiscountGroup() const
{
    return GetProperty("DiscountGroup");
}

std::string CVoAssembly::GetPrefix() const
{
    return GetProperty("Prefix");
}

std::string CVoAssembly::GetFamily() const
{
    return GetProperty("Family");
}

int CVoAssembly::GetNumberOfCutOuts() const
{
    return AtoI(GetProperty("NumberOfCutOuts"));
}

int CVoAssembly::GetMaximumEquipments() const
{
    return AtoI(GetProperty("MaximumEquipments"));
}

int CVoAssembly::GetCategory() const
{
    const std::string strCategory = TrimLeft(GetProperty("Category"));
    return strCategory.empty() ? -1 : AtoI(strCategory);
}

DeviceType CVoAssembly::GetDeviceType() const
{
    return DeviceTypeFromName(GetProperty("DeviceType"));
}

std::string CVoAssembly::GetDeviceTypeDisplayName() const
{
    return ::GetDeviceTypeDisplayName(GetProperty("DeviceType"));
}

DeviceGroup CVoAssembly::GetDeviceGroup() const
{
    return DeviceGroupFromName(GetProperty("DeviceGroup"));
}

bool CVoAssembly::IsGrouped() const
{
    return IsOn("Grouped");
}

bool CVoAssembly::IsHidden() const
{
    return IsOn("Hidden");
}

bool CVoAssembly::IsGenericPart() const
{
    return IsOn("GenericPart");
}

bool CVoAssembly::IsTransparent() const
{
    return IsOn("Transparent");
}

bool CVoAssembly::IsPanelDevice() const
{
    return IsPanelDeviceType(GetDeviceType());
}

bool CVoAssembly::IsCabinetPart() const
{
    return IsCabinetPartType(GetDeviceType());
}

bool CVoAssembly::IsInstallationDevice() const
{
    return IsInstallationDeviceType(GetDeviceType());
}

bool CVoAssembly::IsDoorDevice() const
{
    return IsDoorDeviceType(GetDeviceType());
}

bool CVoAssembly::IsChannel() const
{
    return IsChannelPieceType(GetDeviceType());
}

bool CVoAssembly::IsBuildingElement() const
{
    return IsBuildingElementType(GetDeviceType());
}

bool CVoAssembly::IsConsumer() const
{
    return GetDeviceType() == DEVTYPE_CONSUMER;
}

bool CVoAssembly::IsNameableDevice() const
{
    const DeviceType nType = GetDeviceType();
    return nType != DEVTYPE_UNDEFINED && (nType == DEVTYPE_CABLE || nType < DEVTYPE_BUILDING_WALL);
}

bool CVoAssembly::IsPanelConsumerOrReference() const
{
    const DeviceType nType = GetDeviceType();
    return nType == DEVTYPE_PANEL || nType == DEVTYPE_CONSUMER || nType == DEVTYPE_REFERENCE ||
           nType == DEVTYPE_CONNECTION_POINT;
}

bool CVoAssembly::IsPhysicalPart() const
{
    const CVoEquipment* pRecord = GetMainRecord();
    return pRecord != nullptr && pRecord->IsPhysicalPart();
}

std::int32_t CVoAssembly::GetPartsWidthSum() const
{
    std::int32_t nSum = 0;
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        if (const CVoEquipment* pRecord = FindPartRecord(strPartnumber))
            nSum += pRecord->GetWidth();
    }
    return nSum;
}

int CVoAssembly::CountConsumerParts() const
{
    int nCount = 0;
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        const CVoEquipment* pRecord = FindPartRecord(strPartnumber);
        if (pRecord != nullptr && pRecord->GetDeviceType() == DEVTYPE_CONSUMER)
            ++nCount;
    }
    return nCount;
}

int CVoAssembly::CountOutletPoints() const
{
    const bool bFrench = GetLanguageIndex() == UILANG_FRE;
    int nCount = 0;
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        const CVoEquipment* pRecord = FindPartRecord(strPartnumber);
        if (pRecord == nullptr || pRecord->GetDeviceType() != DEVTYPE_CONSUMER)
            continue;
        const DeviceGroup nGroup = pRecord->GetDeviceGroup();
        if (nGroup != DEVGROUP_SOCKET_OUTLET && nGroup != DEVGROUP_LUMINAIRE && nGroup != DEVGROUP_LIGHTING_OUTLET)
            continue;
        ++nCount;
        if (bFrench && IsMultipleSocketOutlet(*pRecord))
            ++nCount;
    }
    return nCount;
}

int CVoAssembly::CountSocketOutlets() const
{
    const bool bFrench = GetLanguageIndex() == UILANG_FRE;
    int nCount = 0;
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        const CVoEquipment* pRecord = FindPartRecord(strPartnumber);
        if (pRecord == nullptr || pRecord->GetDeviceGroup() != DEVGROUP_SOCKET_OUTLET)
            continue;
        nCount += bFrench && IsMultipleSocketOutlet(*pRecord) ? 2 : 1;
    }
    if (!bFrench)
        return nCount;
    // The French build counts outlet boxes of up to two sockets each, at most three.
    if (nCount == 0)
        return 0;
    if (nCount <= 2)
        return 1;
    if (nCount <= 4)
        return 2;
    return 3;
}

int CVoAssembly::CountLuminaires() const
{
    int nCount = 0;
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        const CVoEquipment* pRecord = FindPartRecord(strPartnumber);
        if (pRecord != nullptr && pRecord->GetDeviceGroup() == DEVGROUP_LUMINAIRE)
            ++nCount;
    }
    return nCount;
}

int CVoAssembly::CountSwitches() const
{
    int nCount = 0;
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        const CVoEquipment* pRecord = FindPartRecord(strPartnumber);
        if (pRecord != nullptr && pRecord->GetDeviceGroup() == DEVGROUP_SWITCH)
            ++nCount;
    }
    return nCount;
}

bool CVoAssembly::HasGenericPart() const
{
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        const CVoEquipment* pRecord = FindPartRecord(strPartnumber);
        if (pRecord != nullptr && pRecord->IsGenericPart())
            return true;
    }
    return false;
}

void CVoAssembly::AddQuantityToParts() const
{
    for (const std::string& strPartnumber : m_arrPartnumbers) {
        if (CVoEquipment* pRecord = FindPartRecord(strPartnumber))
            pRecord->AddQuantity(m_nQuantity);
    }
}

bool CVoAssembly::Register(std::unique_ptr<CVoAssembly> pAssembly, int& nID)
{
    nID = -1;
    if (!pAssembly || ProjectAssemblies == nullptr)
        return false;
    AssemblyMap& table = *ProjectAssemblies;

    // An assembly handed in again while the table holds it stays the table's alone: it is its
    // own registered equal, and deleting it here would leave the table pointing at nothing.
    for (auto& [nKey, pRegistered] : table) {
        if (pRegistered.get() == pAssembly.get()) {
            static_cast<void>(pAssembly.release());
            pRegistered->BuildSymbols();
            nID = nKey;
            return true;
        }
    }

    for (auto& [nKey, pRegistered] : table) {
        if (pRegistered == nullptr)
            continue;
        if (pAssembly->IsEqual(*pRegistered)) {
            pRegistered->BuildSymbols();
            nID = nKey;
            return true;
        }
    }

    // The keys come in ascending order: the first gap is the lowest free ID.
    std::int32_t nFree = 0;
    for (const auto& entry : table) {
        if (entry.first != nFree)
            break;
        ++nFree;
    }
    if (nFree > std::numeric_limits<std::uint16_t>::max())
        return false;

    CVoAssembly* pEntered = pAssembly.get();
    pEntered->m_nID = nFree;
    table[static_cast<std::uint16_t>(nFree)] = std::move(pAssembly);
    nID = nFree;
    pEntered->BuildSymbols();
    return false;
}

int CVoAssembly::FindGenericAssembly(DeviceType nDeviceType, bool bTransparent)
{
    if (ProjectAssemblies == nullptr)
        return -1;
    for (const auto& [nKey, pAssembly] : *ProjectAssemblies) {
        if (pAssembly != nullptr && pAssembly->GetDeviceType() == nDeviceType && pAssembly->IsGenericPart() &&
            pAssembly->IsTransparent() == bTransparent)
            return nKey;
    }
    return -1;
}

std::unique_ptr<CVoEquipment> CVoAssembly::CreateCatalogEquipment(const std::string& strPartnumber)
{
    if (ProjectPartRecords != nullptr)
        ProjectPartRecords->erase(strPartnumber);
    return std::make_unique<CVoEquipment>();
}

bool CVoAssembly::IsEqual(const CVoAssembly& other) const
{
    if (GetMainPartnumber() != other.GetMainPartnumber())
        return false;
    if (m_arrPartnumbers != other.m_arrPartnumbers)
        return false;
    const auto containsAll = [](const PropertyMap& from, const PropertyMap& in) {
        for (const auto& [strKey, strValue] : from) {
            if (strKey == kPartnumberKey)
                continue;
            const auto it = in.find(strKey);
            if (it == in.end() || it->second != strValue)
                return false;
        }
        return true;
    };
    return containsAll(other.m_mapProperties, m_mapProperties) && containsAll(m_mapProperties, other.m_mapProperties);
}

void CVoAssembly::UpdateCombinedDescription()
{
    if (!IsPanelDevice())
        return;
    std::string strDescription;
    for (std::size_t i = 0; i < m_arrPartnumbers.size(); ++i) {
        const CVoEquipment* pRecord = FindPartRecord(m_arrPartnumbers[i]);
        if (pRecord == nullptr)
            continue;
        if (i == 0)
            strDescription = pRecord->GetDescription() + " ";
        else if (pRecord->GetDeviceType() == DEVTYPE_AUXILIARY_CONTACT)
            strDescription += " + " + pRecord->GetDescription();
    }
    SetProperty("Description", TrimRight(strDescription));
}

std::string CVoAssembly::GetSortKey() const
{
    const DeviceType nType = GetDeviceType();
    std::string strKey = Format("%04ld", nType);
    if (IsPanelDeviceType(nType)) {
        if (!GetProperty("AutomaticTripping").empty())
            strKey += ":A";
        if (!GetProperty("ResidualCurrentProtection").empty())
            strKey += ":B";
        if (!GetProperty("Actuator").empty())
            strKey += ":C";
    }
    if (nType == DEVTYPE_CONSUMER)
        strKey += GetMainPartnumber();
    return strKey;
}

void CVoAssembly::BuildSymbols()
{
    using ElementArray = CVoSldSymbolRules::ElementArray;

    const std::string strSymbolKey = GetSymbolKey();
    RemoveCachedSymbol(strSymbolKey);
    for (const std::string& strPartnumber : m_arrPartnumbers)
        RemoveCachedSymbol(Format("%s-%s", "Zoduv", strPartnumber.c_str()));

    CVoEquipment* pMainRecord = GetMainRecord();
    if (pMainRecord != nullptr) {
        for (auto it = m_mapProperties.begin(); it != m_mapProperties.end();) {
            if (it->second == pMainRecord->GetProperty(it->first))
                it = m_mapProperties.erase(it);
            else
                ++it;
        }
    }

    const DeviceType nType = GetDeviceType();
    if (IsInstallationDeviceType(nType) && nType != DEVTYPE_OUTPUT)
        return;

    const std::string strMainPartnumber = GetMainPartnumber();
    if (IsCabinetPartType(nType)) {
        if (pMainRecord != nullptr) {
            SetProperty(kPartnumberKey, strMainPartnumber);
            pMainRecord->SetPartnumber(strMainPartnumber);
            for (std::size_t i = 1; i < m_arrPartnumbers.size(); ++i) {
                if (CVoEquipment* pRecord = FindPartRecord(m_arrPartnumbers[i]))
                    pRecord->SetPartnumber(m_arrPartnumbers[i]);
            }
        }
        return;
    }

    auto pSymbol = std::make_unique<CVoDataCollection>();

    if (pMainRecord != nullptr) {
        SetProperty(kPartnumberKey, strMainPartnumber);
        pMainRecord->SetPartnumber(strMainPartnumber);

        PropertyMap mapSymbolProperties = pMainRecord->GetPropertyMap();
        for (const auto& [strKey, strValue] : m_mapProperties)
            mapSymbolProperties[strKey] = strValue;

        for (const std::string& strPartnumber : m_arrPartnumbers) {
            CVoEquipment* pRecord = FindPartRecord(strPartnumber);
            if (pRecord == nullptr)
                continue;
            pRecord->SetPartnumber(strPartnumber);
            if (pRecord->GetDeviceType() != DEVTYPE_AUXILIARY_CONTACT)
                continue;
            if (pRecord->IsResidualCurrentDevice()) {
                mapSymbolProperties["ResidualCurrentProtection"] = pRecord->GetProperty("ResidualCurrentProtection");
                SetProperty("ResidualCurrentProtectionClass", pRecord->GetProperty("ResidualCurrentProtectionClass"));
                SetProperty("ResidualCurrentProtectionSensitivity",
                            pRecord->GetProperty("ResidualCurrentProtectionSensitivity"));
            } else {
                mapSymbolProperties["AuxiliaryContacts"] = "1";
            }
        }

        ElementArray arrElements;
        if (SymbolRules.ResolveSymbols(pMainRecord->GetProperty("DeviceType"), mapSymbolProperties, arrElements)) {
            const auto itPoles = mapSymbolProperties.find("NumberOfPoles");
            if (itPoles != mapSymbolProperties.end()) {
                std::string strPoleTag = PoleSymbolTag(itPoles->second);
                if (!strPoleTag.empty() && nType != DEVTYPE_TERMINAL) {
                    auto pPole = std::make_unique<CVoSldSymbolElement>();
                    pPole->SetTag(std::move(strPoleTag));
                    arrElements.push_back(std::move(pPole));
                }
            }
            for (const auto& pElement : arrElements) {
                const CVoDataCollection* pCached = FindCachedSymbol(pElement->GetTag());
                if (pCached == nullptr)
                    continue;
                pSymbol->CopyFrom(*pCached);
                if (pElement->GetOffsetX() != 0 || pElement->GetOffsetY() != 0)
                    pSymbol->Offset(pElement->GetOffsetX() * kUnitsPerMm, pElement->GetOffsetY() * kUnitsPerMm);
            }
        }
    }

    // Additives of one direction are lined up one after another from the symbol's origin.
    static constexpr std::array<std::string_view, 4> kDirections{"North", "South", "East", "West"};
    std::array<CPoint, kDirections.size()> arrRunningOffsets{};
    for (std::size_t i = 1; i < m_arrPartnumbers.size(); ++i) {
        const CVoEquipment* pRecord = FindPartRecord(m_arrPartnumbers[i]);
        if (pRecord == nullptr)
            continue;
        ElementArray arrElements;
        SymbolRules.ResolveSymbols(pRecord->GetProperty("DeviceType"), pRecord->GetPropertyMap(), arrElements);
        for (const auto& pElement : arrElements) {
            const CVoDataCollection* pCached = FindCachedSymbol(pElement->GetTag());
            if (pCached == nullptr)
                continue;
            CVoDataCollection copy;
            copy.CopyFrom(*pCached);
            for (std::size_t nDirection = 0; nDirection < kDirections.size(); ++nDirection) {
                if (pElement->GetDirection() != kDirections[nDirection])
                    continue;
                CPoint& running = arrRunningOffsets[nDirection];
                copy.Offset(running.x, running.y);
                running.Offset(pElement->GetOffsetX() * kUnitsPerMm, pElement->GetOffsetY() * kUnitsPerMm);
                break;
            }
            pSymbol->CopyFrom(copy);
        }
    }

    SymbolMap.try_emplace(strSymbolKey, std::move(pSymbol));
}

std::unique_ptr<CVoDataCollection> CVoAssembly::GetSymbol() const
{
    const auto it = SymbolMap.find(GetSymbolKey());
    if (it == SymbolMap.end() || it->second == nullptr)
        return nullptr;
    return it->second->Clone();
}

void CVoAssembly::AddGridRows(CVoGridRowList& grid, TreeType nTreeType)
{
    const DeviceType nType = GetDeviceType();
    switch (nTreeType) {
    case TREE_CIRCUIT:
    case TREE_CABINET:
        if (m_nQuantity < 1 || nType > DEVTYPE_ORPHAN_PANEL_ACCESSORY)
            return;
        break;
    case TREE_INSTALLATION:
        if (m_nQuantity < 1)
            return;
        switch (nType) {
        case DEVTYPE_PANEL:
        case DEVTYPE_OUTPUT:
        case DEVTYPE_REFERENCE:
        case DEVTYPE_CONNECTION_POINT:
        case DEVTYPE_ROOM:
        case DEVTYPE_CATEGORY:
        case DEVTYPE_GRAPHIC:
            return;
        default:
            break;
        }
        if (nType == DEVTYPE_CABLE && IsTransparent())
            return;
        break;
    default:
        break;
    }

    CVoEquipment* pMainRecord = GetMainRecord();
    if (pMainRecord == nullptr)
        return;

    const auto fillPartRow = [](CVoGridRow& row, CVoEquipment& record) {
        row.SetText(0, record.GetDescription());
        row.SetText(1, record.GetPartnumber());
        row.SetText(2, ::GetDeviceTypeDisplayName(record.GetProperty("DeviceType")));
        row.SetObject(&record);
    };

    auto pRow = std::make_unique<CVoGridRow>();
    pRow->SetImage(kGridImageAssembly);
    pRow->SetText(0, GetDescription());
    pRow->SetText(3, Format("%ld", m_nQuantity));
    pRow->SetObject(this);
    CVoGridRow* pAssemblyRow = grid.AddRow(std::move(pRow));

    auto pMainRow = std::make_unique<CVoGridRow>();
    pMainRow->SetImage(kGridImageMainPart);
    fillPartRow(*pMainRow, *pMainRecord);
    pAssemblyRow->AddChild(std::move(pMainRow));

    for (std::size_t i = 1; i < m_arrPartnumbers.size(); ++i) {
        auto pPartRow = std::make_unique<CVoGridRow>();
        pPartRow->SetImage(kGridImageAdditive);
        if (CVoEquipment* pRecord = FindPartRecord(m_arrPartnumbers[i]))
            fillPartRow(*pPartRow, *pRecord);
        pAssemblyRow->AddChild(std::move(pPartRow));
    }
}

void CVoAssembly::AddPropertyRow(CVoBaseProp& group, const std::string& strKey)
{
    std::string strValue;
    const auto it = m_mapProperties.find(strKey);
    if (it != m_mapProperties.end()) {
        strValue = it->second;
    } else {
        const CVoEquipment* pRecord = GetMainRecord();
        if (pRecord == nullptr || !pRecord->HasProperty(strKey))
            return;
        strValue = pRecord->GetProperty(strKey);
    }
    if (strKey == "DeviceType")
        strValue = ::GetDeviceTypeDisplayName(strValue);
    group.AddSubItem(MakeRow(this, GetPropertyDisplayName(strKey), std::move(strValue), strKey));
}

void CVoAssembly::FillPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    auto pGeneral = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GENERAL));
    auto pLogical = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_LOGICAL));
    auto pPhysical = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_PHYSICAL));
    auto pAdditional = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_ADDITIONAL));
    auto pMiscellaneous = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_MISCELLANEOUS));
    const auto addRows = [this](CVoBaseProp& group, std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            AddPropertyRow(group, key);
    };

    pGeneral->AddSubItem(MakeRow(this, LoadResString(IDS_OBJECT_CAPTION), LoadResString(IDS_OBJECT_ASSEMBLY), "Object"));
    addRows(*pGeneral, {"Partnumber", "EANnumber", "Description", "DeviceType", "DeviceGroup", "Manufacturer", "Family",
                        "Price", "DiscountGroup", "Prefix"});
    addRows(*pLogical,
            {"NumberOfPoles", "RatedCurrent", "TimeCurrentTripping", "RatedVoltage", "BreakingCapacity", "Actuator",
             "AutomaticTripping", "ResidualCurrentProtection", "ResidualCurrentProtectionClass",
             "ResidualCurrentProtectionSensitivity", "ChannelType", "CableType", "CableCode", "NumberOfCores",
             "SizeOfCores", "IncludeEarthCore", "Material", "NumberOfPairs", "SizeOfConcentricCore", "AdditiveAsCores",
             "MaterialColor", "Density", "RequiredPartnumbers", "Groupable", "GenericPart", "VirtualPart",
             "AdditiveGroupIDs", "Image"});
    addRows(*pPhysical,
            {"Fixation",          "Position",          "CabinetType",       "FrontPlateType",    "ImplementationType",
             "MaximumEquipments", "FrontplateDefault", "Length",            "Width",             "Height",
             "Depth",             "NumberOfCutOuts",   "InnerWidth",        "InnerHeight",       "InnerDepth",
             "InnerOffsetX",      "InnerOffsetY",      "InnerOffsetZ",      "FrontPlateFixX",    "FrontPlateFixY",
             "FrontPlateFixZ",    "InnerWidth1",       "InnerHeight1",      "InnerDepth1",       "InnerOffsetX1",
             "InnerOffsetY1",     "InnerOffsetZ1",     "InnerWidth2",       "InnerHeight2",      "InnerDepth2",
             "InnerOffsetX2",     "InnerOffsetY2",     "InnerOffsetZ2",     "InnerWidth3",       "InnerHeight3",
             "InnerDepth3",       "InnerOffsetX3",     "InnerOffsetY3",     "InnerOffsetZ3",     "BackPlateOffsetX",
             "BackPlateOffsetY",  "BackPlateOffsetX1", "BackPlateOffsetY1", "BackPlateOffsetX2", "BackPlateOffsetY2",
             "BackPlateOffsetX3", "BackPlateOffsetY3", "AdditionalOffsetX", "AdditionalOffsetY", "HorizontalPosition"});

    // Overrides the catalog does not know are still shown, under their own names.
    for (const auto& [strKey, strValue] : m_mapProperties) {
        if (!IsKnownCatalogKey(strKey))
            pMiscellaneous->AddSubItem(MakeRow(this, strKey, strValue, strKey));
    }

    for (const std::string& strPartnumber : m_arrPartnumbers)
        pAdditional->AddSubItem(MakeRow(this, LoadResString(IDS_ADDITIONAL_CAPTION), strPartnumber, "-1"));

    list.AddProperty(std::move(pGeneral));
    list.AddProperty(std::move(pLogical));
    list.AddProperty(std::move(pPhysical));
    list.AddProperty(std::move(pAdditional));
    list.AddProperty(std::move(pMiscellaneous));
}
