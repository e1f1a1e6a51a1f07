#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/CategoryProp.h"
#include "drawing/DisplayNames.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "model/TreeType.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

template <typename Test>
bool AllOf(const ComponentSelection& selection, Test test)
{
    return std::all_of(selection.begin(), selection.end(), [&](const CVoComponent* c) { return c && test(*c); });
}

}  // namespace

DeviceType GetCommonDeviceType(const ComponentSelection& selection, bool bTransparentCounts)
{
    if (selection.empty() || selection.front() == nullptr)
        return static_cast<DeviceType>(-1);
    const DeviceType common = selection.front()->GetDeviceType();
    for (const CVoComponent* component : selection) {
        if (component == nullptr || component->GetDeviceType() != common ||
            (bTransparentCounts && component->IsTransparent()))
            return static_cast<DeviceType>(-1);
    }
    return common;
}

std::string GetCommonPropertyValue(const ComponentSelection& selection, const std::string& strKey)
{
    if (selection.empty() || selection.front() == nullptr)
        return std::string();
    const std::string value = selection.front()->GetProperty(strKey);
    for (const CVoComponent* component : selection) {
        if (component == nullptr || component->GetProperty(strKey) != value)
            return LoadResString(IDS_DIFFERENT_VALUES);
    }
    if (strKey == "PositionOfTags")
        return TagPositionText(value.empty() ? std::string("0") : value);
    return value;
}

bool AllGenericParts(const ComponentSelection& selection)
{
    return AllOf(selection, [](const CVoComponent& c) { return c.IsGenericPart(); });
}

bool AnyTransparent(const ComponentSelection& selection)
{
    return std::any_of(selection.begin(), selection.end(),
                       [](const CVoComponent* c) { return c && c->IsTransparent(); });
}

bool AllChannels(const ComponentSelection& selection)
{
    return AllOf(selection, [](const CVoComponent& c) { return c.IsChannel(); });
}

bool AllNameable(const ComponentSelection& selection)
{
    return AllOf(selection, [](const CVoComponent& c) { return c.IsNameableDevice(); });
}

void AddSelectionPropertyRow(const ComponentSelection& selection, TreeType nTreeType, CVoBaseProp& group,
                             const std::string& strKey, bool bEnabled, bool bYesNo, const std::string& strChoices)
{
    const int dataWord = IsPanelTree(nTreeType) ? DATAWORD_PANEL_SELECTION : DATAWORD_SELECTION;
    const std::string caption = GetPropertyDisplayName(strKey);
    std::string value = GetCommonPropertyValue(selection, strKey);
    if (strKey == "DeviceType" && value != LoadResString(IDS_DIFFERENT_VALUES))
        value = ::GetDeviceTypeDisplayName(value);
    std::unique_ptr<CVoBaseProp> row;
    if (strKey == "Category") {
        row = std::make_unique<CVoCategoryProp>(caption, GetCommonPropertyValue(selection, "CategoryName"), dataWord,
                                                strKey);
        row->AllowEdit(false);
    } else if (bYesNo) {
        row = std::make_unique<CVoBooleanProp>(caption, EqualsNoCase(value, "On"), dataWord, strKey);
    } else {
        row = std::make_unique<CVoStringProp>(caption, std::move(value), dataWord, strKey);
        if (!strChoices.empty())
            AddRowChoices(*row, strChoices, strKey != "ActiveSegment" && strKey != "PositionOfTags");
    }
    row->Enable(bEnabled);
    group.AddSubItem(std::move(row));
}

void FillSelectionPropertyList(CVoPropertyList& list, TreeType nTreeType, const ComponentSelection& selection)
{
    const DeviceType common = GetCommonDeviceType(selection, false);
    const bool generic = AllGenericParts(selection);
    const bool transparent = AnyTransparent(selection);
    const bool channels = AllChannels(selection);
    const bool nameable = AllNameable(selection);
    const bool panelTree = IsPanelTree(nTreeType);
    const bool consumer = common == DEVTYPE_CONSUMER;
    const bool cable = common == DEVTYPE_CABLE;
    const auto add = [&](CVoBaseProp& group, const char* key, bool enabled, const std::string& choices = {},
                         bool yesNo = false) {
        AddSelectionPropertyRow(selection, nTreeType, group, key, enabled, yesNo, choices);
    };
    const auto group = [&](int caption) -> CVoBaseProp& {
        return *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(caption)));
    };

    CVoBaseProp& general = group(IDS_GROUP_GENERAL);
    if (nameable && IsGeneralFunctionLocationMode()) {
        add(general, "Function", true);
        add(general, "Location", true);
    }
    for (const char* key : {"DeviceName", "Partnumber", "Description", "DeviceType"})
        add(general, key, false);
    if (consumer || cable || channels)
        add(general, "Manufacturer", !transparent && generic);
    if (panelTree && (common == DEVTYPE_CABINET || common == DEVTYPE_FRONT_PLATE))
        add(general, "Manufacturer", generic);
    if (panelTree && common >= 1 && common <= 27) {
        add(general, "Manufacturer", generic);
        CVoBaseProp& logical = group(IDS_GROUP_LOGICAL);
        for (const char* key : {"NumberOfPoles", "RatedCurrent", "BreakingCapacity"})
            add(logical, key, generic);
    }
    if (consumer) {
        CVoBaseProp& logical = group(IDS_GROUP_LOGICAL);
        add(logical, "PanelName", false);
        add(logical, "OutputName", false);
        add(logical, "SwitchCode", true);
    }
    if (channels || cable) {
        CVoBaseProp& physical = group(IDS_GROUP_PHYSICAL);
        add(physical, "Length", false);
        if (cable) {
            for (const char* key : {"LengthVirtual", "LengthAdditional", "LengthTotal"})
                add(physical, key, false);
        }
        if (channels) {
            add(physical, "Width", false);
            add(physical, "Height", false);
        }
    }
    const std::string tagPositions = LoadResString(IDS_TAG_POSITIONS);
    if (consumer || channels) {
        CVoBaseProp& positioning = group(IDS_GROUP_POSITIONING);
        add(positioning, "Position", false);
        add(positioning, "Angle", false);
        add(positioning, "PositionOfTags", true, tagPositions);

        CVoBaseProp& mounting = group(IDS_GROUP_MOUNTING);
        if (channels)
            add(mounting, "ChannelType", generic, LoadResString(IDS_CHOICES_CHANNEL_TYPE));
        add(mounting, "MountingMode", true, LoadResString(IDS_CHOICES_MOUNTING_MODE));
        add(mounting, "Placement", true, LoadResString(IDS_CHOICES_PLACEMENT));
        add(mounting, "Construction", true,
            LoadResString(consumer ? IDS_CHOICES_CONSTRUCTION1 : IDS_CHOICES_CONSTRUCTION3));
        if (channels && IsGeneralTarvoMode()) {
            add(mounting, "MaterialColor", generic);
            add(mounting, "MaterialSurface", generic);
        }
        add(mounting, "FixationHeight", true);
        add(mounting, "Category", true);
    } else if (cable) {
        CVoBaseProp& positioning = group(IDS_GROUP_POSITIONING);
        add(positioning, "PositionOfTags", true, tagPositions);
    }

    if (cable) {
        CVoBaseProp& mounting = group(IDS_GROUP_MOUNTING);
        add(mounting, "Category", true);
        CVoBaseProp& cableGroup = group(IDS_GROUP_CABLE);
        add(cableGroup, "CableType", generic, LoadResString(IDS_CHOICES_CABLE_TYPE));
        add(cableGroup, "CableCode", generic);
        add(cableGroup, "NumberOfCores", generic);
        add(cableGroup, "SizeOfCores", generic, LoadResString(IDS_CHOICES_CORE_SIZES));
        add(cableGroup, "IncludeEarthCore", generic, LoadResString(IDS_ACTIVE) + ";" + LoadResString(IDS_INACTIVE));
        add(cableGroup, "Material", generic, LoadResString(IDS_CHOICES_CABLE_MATERIAL));
        if (IsGeneralTarvoMode()) {
            add(cableGroup, "NumberOfPairs", generic);
            add(cableGroup, "SizeOfConcentricCore", generic);
        }
    } else if (common == DEVTYPE_OUTPUT) {
        CVoBaseProp& electrical = group(IDS_GROUP_ELECTRICAL);
        const bool unconnected = GetCommonPropertyValue(selection, "NumberOfConnections") == "0";
        add(electrical, "Power", unconnected);
        add(electrical, "Current", unconnected);
        add(electrical, "Voltage", generic, LoadResString(IDS_VOLTAGES));
        CVoBaseProp& cableGroup = group(IDS_GROUP_CABLE);
        add(cableGroup, "CableType", generic, LoadResString(IDS_CHOICES_CABLE_TYPE));
        add(cableGroup, "CableCode", generic);
        add(cableGroup, "NumberOfCores", generic);
        add(cableGroup, "SizeOfCores", generic, LoadResString(IDS_CHOICES_CORE_SIZES));
        if (IsPowerLossAvailable()) {
            add(cableGroup, "FlexibleCores", generic, {}, true);
            add(cableGroup, "LengthOfCores", generic);
        }
        add(cableGroup, "CableLength", generic);
    } else if (consumer) {
        CVoBaseProp& electrical = group(IDS_GROUP_ELECTRICAL);
        add(electrical, "Power", true);
        add(electrical, "Current", true);
        add(electrical, "Voltage", true, LoadResString(IDS_VOLTAGES));
    } else if (common == DEVTYPE_END_TERMINAL) {
        auto terminal = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_TERMINAL));
        add(*terminal, "TerminalName", true);
        list.AddProperty(std::move(terminal));
    }

    group(IDS_GROUP_ASSEMBLY);
    group(IDS_GROUP_MISCELLANEOUS);
}
