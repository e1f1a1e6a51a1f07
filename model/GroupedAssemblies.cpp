#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "platform/Text.h"

namespace {

// The first part's description and a blank, then each later part of the given kind joined as
// the text before and after it say.
std::string DescribeParts(const CVoAssembly& assembly, DeviceType nJoinedType, const char* pszBefore, const char* pszAfter)
{
    std::string d;
    const CStringArray& partnumbers = assembly.GetPartnumbers();
    for (std::size_t i = 0; i < partnumbers.size(); ++i) {
        const CVoEquipment* pRecord = FindPartRecord(partnumbers[i]);
        if (pRecord == nullptr)
            continue;
        if (i == 0)
            d = pRecord->GetDescription() + " ";
        else if (pRecord->GetDeviceType() == nJoinedType)
            d += pszBefore + pRecord->GetDescription() + pszAfter;
    }
    return d;
}

std::string CleanUpDescription(std::string d)
{
    for (std::size_t pos = d.find("  "); pos != std::string::npos; pos = d.find("  "))
        d.erase(pos, 1);
    const std::size_t first = d.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return d.substr(first, d.find_last_not_of(' ') - first + 1);
}

bool IsGroupedKind(DeviceType nType)
{
    return nType == DEVTYPE_CONSUMER || IsChannelPieceType(nType) || nType == DEVTYPE_CABLE ||
           nType == DEVTYPE_BUILDING_WALL_DUCT || nType == DEVTYPE_PANEL;
}

}

void CVoComponent::MoveOverrideToAssembly(const std::string& strKey, CVoAssembly& assembly)
{
    if (!HasOwnProperty(strKey))
        return;
    assembly.SetProperty(strKey, GetProperty(strKey));
    RemoveProperty(strKey);
}

void CVoComponent::UpdateGroupedAssembly()
{
    const DeviceType nType = GetDeviceType();
    const bool bGeneric = IsGenericPart();
    const bool bPanelDevice = IsPanelDeviceType(nType);
    if (!IsGroupedKind(nType) && !(bPanelDevice && bGeneric))
        return;
    const CVoAssembly* pAssembly = GetAssembly();
    if (pAssembly == nullptr)
        return;

    // A copy of the own values, so that a table that takes no more assemblies loses nothing.
    const PropertyMap mapOwnBefore = GetPropertyMap();
    std::unique_ptr<CVoAssembly> pCopy = pAssembly->Clone();
    CVoAssembly& copy = *pCopy;
    copy.SetProperty("Grouped", "On");

    std::string d;
    const auto move = [&](const char* pszKey) { MoveOverrideToAssembly(pszKey, copy); };
    const auto append = [&](const char* pszKey) { d += copy.GetProperty(pszKey) + " "; };
    const auto moveAndAppend = [&](const char* pszKey) {
        move(pszKey);
        append(pszKey);
    };

    if (bPanelDevice) {
        // The blank after each contact keeps it apart from the manufacturer that follows.
        d = DescribeParts(copy, DEVTYPE_AUXILIARY_CONTACT, " + ", " ");
        for (const char* pszKey : {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "Manufacturer"})
            move(pszKey);
        append("Manufacturer");
        append("NumberOfPoles");
        if (const std::string strRated = copy.GetProperty("RatedCurrent"); !strRated.empty())
            d += strRated + "A ";
        if (const std::string strBreaking = copy.GetProperty("BreakingCapacity"); !strBreaking.empty())
            d += Format("%ld", AtoI(strBreaking) / 1000) + "kA ";
    } else {
        d = DescribeParts(copy, DEVTYPE_CONSUMER, " (", ") ");
        if (nType == DEVTYPE_CONSUMER) {
            move("Manufacturer");
            if (bGeneric) {
                append("Manufacturer");
                moveAndAppend("MaterialColor");
                moveAndAppend("Density");
            }
        } else if (nType == DEVTYPE_PANEL) {
            for (const char* pszKey : {"Width", "Height", "Length"})
                move(pszKey);
            if (bGeneric) {
                for (const char* pszKey : {"Manufacturer", "MaterialColor", "Density"})
                    moveAndAppend(pszKey);
            }
        } else if (nType == DEVTYPE_BUILDING_WALL_DUCT) {
            for (const char* pszKey : {"Width", "Height", "Length", "HoleType", "HoleShape"})
                move(pszKey);
            if (bGeneric) {
                append("HoleType");
                append("HoleShape");
                d += copy.GetProperty("Length") + "/" + copy.GetProperty("Width") + "/" + copy.GetProperty("Height") + " ";
                moveAndAppend("MaterialSurface");
            }
        } else if (nType == DEVTYPE_CABLE) {
            for (const char* pszKey : {"Manufacturer", "CableType", "NumberOfCores", "IncludeEarthCore", "SizeOfCores",
                                       "Material", "NumberOfPairs", "SizeOfConcentricCore"})
                move(pszKey);
            if (bGeneric && !pAssembly->IsTransparent()) {
                append("CableType");
                d += copy.GetProperty("NumberOfCores") + "P ";
                if (EqualsNoCase(copy.GetProperty("IncludeEarthCore"), "On"))
                    d += " + PE ";
                for (const char* pszKey : {"SizeOfCores", "Material", "NumberOfPairs", "SizeOfConcentricCore"})
                    append(pszKey);
            }
        } else {
            if (bGeneric) {
                moveAndAppend("Manufacturer");
                moveAndAppend("ChannelType");
            }
            if (nType == DEVTYPE_CHANNEL_VERTICAL) {
                move("Width");
                move("Length");
            } else if (nType == DEVTYPE_CHANNEL_HORIZONTAL) {
                move("Width");
                move("Height");
            } else {
                for (const char* pszKey : {"Width", "Height", "Length"})
                    move(pszKey);
            }
            if (bGeneric) {
                if (nType == DEVTYPE_CHANNEL_VERTICAL) {
                    d += copy.GetProperty("Width") + "/" + copy.GetProperty("Length") + " ";
                } else if (nType == DEVTYPE_CHANNEL_TEE || nType == DEVTYPE_CHANNEL_OUTER_CORNER ||
                           nType == DEVTYPE_CHANNEL_INNER_CORNER) {
                    d += Format("%.2fmm/", AtoF(copy.GetProperty("Width")) / 2.0);
                    append("Height");
                } else {
                    d += copy.GetProperty("Width") + "/" + copy.GetProperty("Height") + " ";
                }
                moveAndAppend("MaterialColor");
                moveAndAppend("MaterialSurface");
            }
        }
    }

    copy.SetProperty("Description", CleanUpDescription(d));

    if (const CVoEquipment* pRecord = FindPartRecord(copy.GetMainPartnumber())) {
        PropertyMap& overrides = copy.GetPropertyMap();
        for (auto it = overrides.begin(); it != overrides.end();) {
            if (it->second == pRecord->GetProperty(it->first))
                it = overrides.erase(it);
            else
                ++it;
        }
    }

    int nID = -1;
    CVoAssembly::Register(std::move(pCopy), nID);
    if (nID < 0) {
        for (const auto& [strKey, strValue] : mapOwnBefore)
            SetProperty(strKey, strValue);
        return;
    }
    SetAssemblyID(nID);
}
