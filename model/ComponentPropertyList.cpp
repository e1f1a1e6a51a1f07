// CVoComponent members: the component's property grid.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/CategoryProp.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/PropertyRows.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

constexpr bool E = true;
constexpr bool R = false;
constexpr bool kYesNo = true;

bool IsOneOf(DeviceType type, std::initializer_list<DeviceType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::string Choices(int id) { return LoadResString(id); }

std::unique_ptr<CVoBaseProp> NewGroup(int nCaption) { return std::make_unique<CVoGroupProp>(LoadResString(nCaption)); }

// A group that is shown only with rows.
void AddUnlessEmpty(CVoPropertyList& list, std::unique_ptr<CVoBaseProp> group)
{
    if (group->GetSubItemsCount() > 0)
        list.AddProperty(std::move(group));
}

// The value that every segment shares, or the marker of differing values.
std::string CommonSegmentValue(const CVoComponent& cable, const std::string& strKey, bool bHorizontalOnly)
{
    const int count = std::min(cable.GetNumberOfSegments(), kMaxCableSegments);
    std::string common;
    bool first = true;
    for (int segment = 1; segment <= count; ++segment) {
        if (bHorizontalOnly && !cable.IsSegmentHorizontal(segment))
            continue;
        const std::string value = cable.GetProperty(strKey + std::to_string(segment));
        if (first) {
            common = value;
            first = false;
        } else if (value != common) {
            return LoadResString(IDS_DIFFERENT_VALUES);
        }
    }
    return common;
}

}  // namespace

void CVoComponent::AddPropertyRow(CVoBaseProp& group, const std::string& strKey, bool bEnabled, bool bYesNo,
                                  const std::string& strOptions)
{
    AddSegmentPropertyRow(group, strKey, std::string(), bEnabled, bYesNo, strOptions);
}

void CVoComponent::AddSegmentPropertyRow(CVoBaseProp& group, const std::string& strKey, const std::string& strSuffix,
                                         bool bEnabled, bool bYesNo, const std::string& strOptions)
{
    const std::string caption = GetPropertyDisplayName(strKey);
    std::string value = GetProperty(strKey + strSuffix);
    std::unique_ptr<CVoBaseProp> row;
    if (strKey == "Category") {
        row = std::make_unique<CVoCategoryProp>(caption, GetProperty("CategoryName"), OBJECT_COMPONENT, strKey);
        row->AllowEdit(false);
    } else if (bYesNo) {
        // Automatic power loss is the default: only an explicit "Off" clears it.
        const bool on = strKey == "PowerLossAutomaticMode" ? value != "Off" : EqualsNoCase(value, "On");
        row = std::make_unique<CVoBooleanProp>(caption, on, OBJECT_COMPONENT, strKey);
    } else {
        if (strKey == "DeviceType")
            value = ::GetDeviceTypeDisplayName(value);
        else if (strKey == "Partnumber" && IsGenericPart())
            value.clear();
        else if (strKey == "PositionOfTags")
            value = TagPositionText(value);
        row = std::make_unique<CVoStringProp>(caption, std::move(value), OBJECT_COMPONENT, strKey);
        if (!strOptions.empty() || strKey == "ActiveSegment") {
            AddRowChoices(*row, strOptions,
                          strKey != "ActiveSegment" && strKey != "PositionOfTags" && strKey != "Source");
            if (strKey == "ActiveSegment")
                row->AddOption(LoadResString(IDS_ALL_SEGMENTS));
        }
    }
    row->Enable(bEnabled);
    group.AddSubItem(std::move(row));
}

// What the groups read before any of them is added: the fixing group gives the component
// distances of its own, which would make it read as fixed for the groups after it.
struct CVoComponent::CRyListScope {
    DeviceType nType;
    bool bGeneric;
    bool bEditable;
    bool bNameEditable;
    bool bPowerLoss;
    bool bTarvo;
    bool bBuilding;
    bool bTransparent;
};

void CVoComponent::FillPropertyList(CVoPropertyList& list, TreeType nTreeType, int nOriginX, int nOriginY,
                                    int nObjectID)
{
    const DeviceType type = GetDeviceType();
    const CRyListScope scope{
        type,
        IsGenericPart(),
        !HasOwnProperty("DistanceX") && !IsOneOf(type, {DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_CATEGORY}),
        !IsGeneralAutomaticAnnotation(),
        IsPowerLossAvailable(),
        IsGeneralTarvoMode(),
        IsBuildingElement(),
        IsTransparent(),
    };
    CVoBaseProp& general = *list.AddProperty(NewGroup(IDS_GROUP_GENERAL));
    if (nTreeType == TREE_INSTALLATION || nTreeType == TREE_CATEGORY || type == DEVTYPE_OUTPUT)
        AddInstallationGroups(list, general, scope, nOriginX, nOriginY);
    else
        AddPanelDeviceGroups(list, general, scope, IsPanelTree(nTreeType) && scope.bGeneric);
    SetListTarget(list, {PropertyRowOwner::Component, nTreeType, nObjectID});
}

void CVoComponent::AddPanelDeviceGroups(CVoPropertyList& list, CVoBaseProp& general, const CRyListScope& scope,
                                        bool bGenericInTree)
{
    AddPanelGeneralRows(general, scope, bGenericInTree);
    if (scope.nType == DEVTYPE_SHORT_CIRCUIT) {
        AddAssemblyGroup(list, false);
    } else if (bGenericInTree) {
        AddPanelLogicalGroup(list, scope, true);
        AddTerminalGroup(list, scope.nType);
        AddAssemblyGroup(list, false);
    } else {
        if (!IsCabinetPart()) {
            AddPanelLogicalGroup(list, scope, false);
            if (scope.bPowerLoss)
                AddPowerLossGroup(list);
        }
        AddPanelPhysicalGroup(list);
        AddTerminalGroup(list, scope.nType);
        AddAssemblyGroup(list, !IsOneOf(scope.nType, {DEVTYPE_OUTPUT, DEVTYPE_GRAPHIC, DEVTYPE_ROOM}));
    }
    AddMiscellaneousGroup(list, false);
}

void CVoComponent::AddInstallationGroups(CVoPropertyList& list, CVoBaseProp& general, const CRyListScope& scope,
                                         int nOriginX, int nOriginY)
{
    const DeviceType type = scope.nType;
    AddInstallationGeneralRows(general, scope);
    AddLogicalGroup(list, scope);
    AddPhysicalGroup(list, scope);
    AddPositioningGroup(list, scope, nOriginX, nOriginY);
    AddFixingGroup(list, type);
    AddMountingGroup(list, scope);
    AddElectricalGroup(list, scope);
    AddCableGroup(list, scope);
    AddAssemblyGroup(
        list, !scope.bBuilding && !scope.bTransparent &&
                  !IsOneOf(type, {DEVTYPE_CATEGORY, DEVTYPE_OUTPUT, DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_REFERENCE,
                                  DEVTYPE_CONNECTION_POINT, DEVTYPE_BUILDING_WALL_DUCT}));
    AddMiscellaneousGroup(
        list, !scope.bBuilding && !IsOneOf(type, {DEVTYPE_CATEGORY, DEVTYPE_OUTPUT, DEVTYPE_GRAPHIC, DEVTYPE_ROOM}));
}

void CVoComponent::AddFunctionLocationRows(CVoBaseProp& general)
{
    if (!IsNameableDevice() || !IsGeneralFunctionLocationMode())
        return;
    AddPropertyRow(general, "Function", E, false, "");
    AddPropertyRow(general, "Location", E, false, "");
}

void CVoComponent::AddPanelGeneralRows(CVoBaseProp& general, const CRyListScope& scope, bool bGenericInTree)
{
    AddFunctionLocationRows(general);
    AddPropertyRow(general, "DeviceName", scope.bNameEditable, false, "");
    if (scope.nType == DEVTYPE_SHORT_CIRCUIT) {
        AddPropertyRow(general, "Description", R, false, "");
        AddPropertyRow(general, "DeviceType", R, false, "");
    } else if (bGenericInTree) {
        AddPropertyRow(general, "Partnumber", R, false, "");
        AddPropertyRow(general, "Description", R, false, "");
        AddPropertyRow(general, "Manufacturer", E, false, "");
        AddPropertyRow(general, "DeviceType", R, false, "");
    } else {
        AddPropertyRow(general, "Partnumber", R, false, "");
        AddPropertyRow(general, "Description", R, false, "");
        AddPropertyRow(general, "DeviceType", R, false, "");
        AddPropertyRow(general, "Manufacturer", R, false, "");
    }
}

// A generic part's values are the user's to give; a catalog part's come from its record, with the
// protection rows it has.
void CVoComponent::AddPanelLogicalGroup(CVoPropertyList& list, const CRyListScope& scope, bool bGenericInTree)
{
    CVoBaseProp& logical = *list.AddProperty(NewGroup(IDS_GROUP_LOGICAL));
    const bool own = bGenericInTree;
    AddPropertyRow(logical, "NumberOfPoles", own, false, own ? Choices(IDS_CHOICES_POLES) : "");
    AddPropertyRow(logical, "RatedCurrent", own, false, "");
    AddPropertyRow(logical, "BreakingCapacity", own, false, "");
    AddPropertyRow(logical, "PhaseNumber", E, false, "");
    if (!own && !GetProperty("TimeCurrentTripping").empty())
        AddPropertyRow(logical, "TimeCurrentTripping", R, false, "");
    if (!own && !GetProperty("ResidualCurrentProtection").empty()) {
        AddPropertyRow(logical, "ResidualCurrentProtection", R, false, "");
        AddPropertyRow(logical, "ResidualCurrentProtectionClass", R, false, "");
        AddPropertyRow(logical, "ResidualCurrentProtectionSensitivity", R, false, "");
    }
    if (scope.bPowerLoss)
        AddPropertyRow(logical, "Source", R, false, GetProperty("SourceOptions"));
}

void CVoComponent::AddPowerLossGroup(CVoPropertyList& list)
{
    CVoBaseProp& loss = *list.AddProperty(NewGroup(IDS_GROUP_POWER_LOSS));
    const bool manual = GetProperty("PowerLossAutomaticMode") == "Off";
    AddPropertyRow(loss, "PowerLossAutomaticMode", E, kYesNo, "");
    AddPropertyRow(loss, "ConcurrencyFactor", manual, false, "");
    AddPropertyRow(loss, "SizeOfCores", E, false, Choices(IDS_CHOICES_PANEL_CORE_SIZES));
    AddPropertyRow(loss, "FlexibleCores", E, kYesNo, "");
    AddPropertyRow(loss, "LengthOfCores", manual || GetProperty("SourceID") == "-1", false, "");
    RemoveProperty("PowerLossAutomaticMode");
}

void CVoComponent::AddPanelPhysicalGroup(CVoPropertyList& list)
{
    CVoBaseProp& physical = *list.AddProperty(NewGroup(IDS_GROUP_PHYSICAL));
    AddPropertyRow(physical, "Width", R, false, "");
    AddPropertyRow(physical, "Height", R, false, "");
    AddPropertyRow(physical, "Depth", R, false, "");
}

void CVoComponent::AddTerminalGroup(CVoPropertyList& list, DeviceType nType)
{
    if (nType != DEVTYPE_END_TERMINAL)
        return;
    auto terminal = NewGroup(IDS_GROUP_TERMINAL);
    AddPropertyRow(*terminal, "TerminalName", E, false, "");
    const int poles = std::min(GetNumberOfPoles(), 4);
    for (int pole = 1; pole <= poles; ++pole)
        AddPropertyRow(*terminal, "TerminalID" + std::to_string(pole), E, false, "");
    AddUnlessEmpty(list, std::move(terminal));
}

void CVoComponent::AddInstallationGeneralRows(CVoBaseProp& general, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(general, "DeviceName", E, false, "");
    } else {
        AddFunctionLocationRows(general);
        AddPropertyRow(general, "DeviceName", scope.bNameEditable, false, "");
    }
    if (type == DEVTYPE_PANEL)
        AddPropertyRow(general, "PanelLabel", R, false, "");
    const bool bare = scope.bBuilding || scope.bTransparent ||
                      IsOneOf(type, {DEVTYPE_REFERENCE, DEVTYPE_OUTPUT, DEVTYPE_CONNECTION_POINT, DEVTYPE_GRAPHIC,
                                     DEVTYPE_ROOM, DEVTYPE_CATEGORY});
    if (!bare) {
        AddPropertyRow(general, "Partnumber", R, false, "");
        AddPropertyRow(general, "Description", R, false, "");
        AddPropertyRow(general, "DeviceType", R, false, "");
    }
    if (!bare && type != DEVTYPE_BUILDING_WALL_DUCT)
        AddPropertyRow(general, "Manufacturer", scope.bGeneric, false, "");
    if (type == DEVTYPE_ROOM) {
        AddPropertyRow(general, "RoomName", E, false, "");
        AddPropertyRow(general, "RoomSize", R, false, "");
        AddPropertyRow(general, "RoomType", E, false, Choices(IDS_CHOICES_ROOM_TYPE));
    }
}

void CVoComponent::AddLogicalGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    if (scope.bBuilding || IsChannelPieceType(type) ||
        IsOneOf(type, {DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_CATEGORY, DEVTYPE_CABLE, DEVTYPE_BUILDING_WALL_DUCT}))
        return;
    auto logical = NewGroup(IDS_GROUP_LOGICAL);
    AddPropertyRow(*logical, "PanelName", R, false, "");
    if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(*logical, "OutputName", E, false, "");
        AddPropertyRow(*logical, "Destination", E, false, "");
    } else {
        const std::string links = GetProperty("OutputLinkOptions");
        AddPropertyRow(*logical, "OutputName", !links.empty(), false, links);
    }
    if (type == DEVTYPE_CONSUMER) {
        AddPropertyRow(*logical, "SwitchCode", E, false, "");
        if (GetLanguageIndex() == UILANG_NDL)
            AddPropertyRow(*logical, "CircuitGroup", R, false, "");
    }
    if (type == DEVTYPE_REFERENCE) {
        const std::string links = GetProperty("ReferenceLinkOptions");
        AddPropertyRow(*logical, "ReferenceLinkNameIn", !links.empty(), false, links);
    }
    AddUnlessEmpty(list, std::move(logical));
}

void CVoComponent::AddPhysicalGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    if (IsOneOf(type,
                {DEVTYPE_OUTPUT, DEVTYPE_CATEGORY, DEVTYPE_CONSUMER, DEVTYPE_REFERENCE, DEVTYPE_CONNECTION_POINT}))
        return;
    auto physical = NewGroup(IDS_GROUP_PHYSICAL);
    const bool cable = type == DEVTYPE_CABLE;
    const bool scalable = scope.bGeneric && !cable && scope.bEditable;
    const bool canScale = scalable && IsScalable();
    AddPropertyRow(*physical, "Length", scalable ? canScale : type == DEVTYPE_CHANNEL_HORIZONTAL, false, "");
    if (!cable) {
        AddPropertyRow(*physical, "Width", scalable && canScale, false, "");
        AddPropertyRow(*physical, "Height", scalable ? canScale : type == DEVTYPE_CHANNEL_VERTICAL, false, "");
    } else {
        AddPropertyRow(*physical, "LengthVirtual", R, false, "");
        AddPropertyRow(*physical, "LengthAdditional", R, false, "");
        AddPropertyRow(*physical, "LengthTotal", R, false, "");
    }
    AddUnlessEmpty(list, std::move(physical));
}

// The position row shows the symbol's position from the origin of its page.
void CVoComponent::AddPositioningGroup(CVoPropertyList& list, const CRyListScope& scope, int nOriginX, int nOriginY)
{
    const DeviceType type = scope.nType;
    if (IsOneOf(type, {DEVTYPE_OUTPUT, DEVTYPE_CABLE, DEVTYPE_CATEGORY, DEVTYPE_ROOM}))
        return;
    const bool editable = scope.bEditable;
    auto positioning = NewGroup(IDS_GROUP_POSITIONING);
    AddPropertyRow(*positioning, "Position", editable, false, "");
    CPoint position;
    if (ParsePointMm(GetProperty("Position"), position)) {
        CVoBaseProp& row = *positioning->GetSubItem(positioning->GetSubItemsCount() - 1);
        row.SetValue(FormatPointMm(position.x - nOriginX, position.y - nOriginY));
    }
    AddPropertyRow(*positioning, "Angle", editable, false, "");
    if (type == DEVTYPE_BUILDING_DOOR)
        AddPropertyRow(*positioning, "Mirror", editable, kYesNo, "");
    if (IsPanelConsumerOrReference() || IsChannelPieceType(type)) {
        AddPropertyRow(*positioning, "PositionOfTags", E, false, Choices(IDS_TAG_POSITIONS));
        if (type == DEVTYPE_REFERENCE || type == DEVTYPE_CONNECTION_POINT)
            AddPropertyRow(*positioning, "ExcludeTags", E, kYesNo, "");
    }
    AddUnlessEmpty(list, std::move(positioning));
}

// The distances are measured anew from the fixation points each time the list is shown.
void CVoComponent::AddFixingGroup(CVoPropertyList& list, DeviceType nType)
{
    if (nType == DEVTYPE_OUTPUT || (!HasOwnProperty("DistanceX") && !HasOwnProperty("DistanceY")))
        return;
    CPoint fixation;
    CPoint origin;
    if (ParsePointMm(GetProperty("FixationPoint"), fixation) &&
        ParsePointMm(GetProperty("FixationOriginPoint"), origin)) {
        SetProperty("DistanceX", FormatLengthMm(std::abs(fixation.x - origin.x)));
        SetProperty("DistanceY", FormatLengthMm(std::abs(fixation.y - origin.y)));
    }
    CVoBaseProp& fixing = *list.AddProperty(NewGroup(IDS_GROUP_FIXING));
    AddPropertyRow(fixing, "DistanceX", E, false, "");
    AddPropertyRow(fixing, "DistanceY", E, false, "");
}

void CVoComponent::AddMountingGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    if (type == DEVTYPE_OUTPUT)
        return;
    const bool editable = scope.bEditable;
    const bool generic = scope.bGeneric;
    auto mounting = NewGroup(IDS_GROUP_MOUNTING);
    if (IsConsumer() || type == DEVTYPE_PANEL) {
        AddPropertyRow(*mounting, "MountingMode", editable, false, Choices(IDS_CHOICES_MOUNTING_MODE));
        AddPropertyRow(*mounting, "Placement", editable, false, Choices(IDS_CHOICES_PLACEMENT));
        AddPropertyRow(*mounting, "Construction", editable, false, Choices(IDS_CHOICES_CONSTRUCTION1));
        if (scope.bTarvo) {
            AddPropertyRow(*mounting, "MaterialColor", generic, false, Choices(IDS_CHOICES_MATERIAL_COLOR));
            AddPropertyRow(*mounting, "Density", generic, false, Choices(IDS_CHOICES_DENSITY));
        }
        AddPropertyRow(*mounting, "FixationHeight", editable, false, "");
        AddPropertyRow(*mounting, "Category", editable, false, "");
    } else if (type == DEVTYPE_BUILDING_WALL_DUCT) {
        AddPropertyRow(*mounting, "HoleType", editable, false, Choices(IDS_CHOICES_HOLE_TYPE));
        AddPropertyRow(*mounting, "HoleShape", editable, false, Choices(IDS_CHOICES_HOLE_SHAPE));
        AddPropertyRow(*mounting, "Construction", editable, false, Choices(IDS_CHOICES_CONSTRUCTION2));
        AddPropertyRow(*mounting, "MaterialSurface", editable, false, Choices(IDS_CHOICES_MATERIAL_SURFACE2));
        AddPropertyRow(*mounting, "FixationHeight", editable, false, "");
        AddPropertyRow(*mounting, "Category", editable, false, "");
    } else if (type == DEVTYPE_CABLE) {
        AddSegmentRows(*mounting, editable);
        AddPropertyRow(*mounting, "Category", editable, false, "");
    } else if (IsChannelPieceType(type)) {
        AddPropertyRow(*mounting, "ChannelType", generic, false, Choices(IDS_CHOICES_CHANNEL_TYPE));
        AddPropertyRow(*mounting, "MountingMode", editable, false, Choices(IDS_CHOICES_MOUNTING_MODE));
        AddPropertyRow(*mounting, "Placement", editable, false, Choices(IDS_CHOICES_PLACEMENT));
        AddPropertyRow(*mounting, "Construction", editable, false, Choices(IDS_CHOICES_CONSTRUCTION3));
        if (scope.bTarvo) {
            AddPropertyRow(*mounting, "MaterialColor", generic, false, Choices(IDS_CHOICES_MATERIAL_COLOR));
            AddPropertyRow(*mounting, "MaterialSurface", generic, false, Choices(IDS_CHOICES_MATERIAL_SURFACE1));
        }
        AddPropertyRow(*mounting, "FixationHeight", editable, false, "");
        AddPropertyRow(*mounting, "Category", editable, false, "");
    } else {
        if (!IsOneOf(type, {DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_CATEGORY}))
            AddPropertyRow(*mounting, "FixationHeight", editable, false, "");
        if (type == DEVTYPE_REFERENCE || type == DEVTYPE_CONNECTION_POINT)
            AddPropertyRow(*mounting, "Category", editable, false, "");
    }
    AddUnlessEmpty(list, std::move(mounting));
}

// A device fed by a panel takes its voltage from there.
void CVoComponent::AddElectricalGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    const bool editable = scope.bEditable;
    auto electrical = NewGroup(IDS_GROUP_ELECTRICAL);
    const auto addVoltage = [&](CVoBaseProp& group) {
        if (GetProperty("PanelName").empty())
            AddPropertyRow(group, "Voltage", editable, false, Choices(IDS_VOLTAGES));
        else
            AddPropertyRow(group, "Voltage", R, false, "");
    };
    const bool unconnected = GetNumberOfConnections() == 0;
    if (IsConsumer()) {
        AddPropertyRow(*electrical, "Power", editable, false, "");
        AddPropertyRow(*electrical, "Current", editable, false, "");
        addVoltage(*electrical);
        if (GetVoltage() == 400.0) {
            if (!HasOwnProperty("CosinePi"))
                SetProperty("CosinePi", "1.00");
            AddPropertyRow(*electrical, "CosinePi", editable, false, "");
        }
    } else if (type == DEVTYPE_PANEL) {
        AddPropertyRow(*electrical, "Power", R, false, "");
        AddPropertyRow(*electrical, "Current", R, false, "");
        addVoltage(*electrical);
    } else if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(*electrical, "Power", unconnected, false, "");
        AddPropertyRow(*electrical, "Current", unconnected, false, "");
        AddPropertyRow(*electrical, "Voltage", E, false, Choices(IDS_VOLTAGES));
    }
    AddUnlessEmpty(list, std::move(electrical));
}

// An output's cable is the user's to give only while nothing is connected to it.
void CVoComponent::AddCableGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    const bool generic = scope.bGeneric;
    const bool unconnected = GetNumberOfConnections() == 0;
    auto cableGroup = NewGroup(IDS_GROUP_CABLE);
    if (type == DEVTYPE_CABLE && !scope.bTransparent) {
        AddPropertyRow(*cableGroup, "CableType", generic, false, Choices(IDS_CHOICES_CABLE_TYPE));
        AddPropertyRow(*cableGroup, "CableCode", generic, false, "");
        AddPropertyRow(*cableGroup, "NumberOfCores", generic, false, "");
        AddPropertyRow(*cableGroup, "SizeOfCores", generic, false, Choices(IDS_CHOICES_CORE_SIZES));
        AddPropertyRow(*cableGroup, "IncludeEarthCore", generic, kYesNo, "");
        AddPropertyRow(*cableGroup, "Material", generic, false, Choices(IDS_CHOICES_CABLE_MATERIAL));
        for (const char* key : {"NumberOfPairs", "SizeOfConcentricCore"}) {
            if (scope.bTarvo || !GetProperty(key).empty())
                AddPropertyRow(*cableGroup, key, generic, false, "");
        }
    } else if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(*cableGroup, "CableType", unconnected, false, Choices(IDS_CHOICES_CABLE_TYPE));
        AddPropertyRow(*cableGroup, "CableCode", unconnected, false, "");
        AddPropertyRow(*cableGroup, "NumberOfCores", unconnected, false, "");
        AddPropertyRow(*cableGroup, "SizeOfCores", unconnected, false, Choices(IDS_CHOICES_CORE_SIZES));
        if (scope.bPowerLoss) {
            AddPropertyRow(*cableGroup, "FlexibleCores", E, kYesNo, "");
            AddPropertyRow(*cableGroup, "LengthOfCores", E, false, "");
            RemoveProperty("PowerLossAutomaticMode");
        }
        AddPropertyRow(*cableGroup, "CableLength", unconnected, false, "");
    }
    AddUnlessEmpty(list, std::move(cableGroup));
}

void CVoComponent::AddAssemblyGroup(CVoPropertyList& list, bool bListParts)
{
    CVoBaseProp& group = *list.AddProperty(NewGroup(IDS_GROUP_ASSEMBLY));
    const CVoAssembly* assembly = GetAssembly();
    if (!bListParts || assembly == nullptr)
        return;
    for (const std::string& partnumber : assembly->GetPartnumbers()) {
        auto row =
            std::make_unique<CVoStringProp>(LoadResString(IDS_PROP_PARTNUMBER), partnumber, OBJECT_COMPONENT, "-1");
        row->Enable(false);
        group.AddSubItem(std::move(row));
    }
}

void CVoComponent::AddMiscellaneousGroup(CVoPropertyList& list, bool bComment)
{
    CVoBaseProp& miscellaneous = *list.AddProperty(NewGroup(IDS_GROUP_MISCELLANEOUS));
    if (bComment)
        AddPropertyRow(miscellaneous, "Comment", E, false, "");
}

void CVoComponent::AddSegmentRows(CVoBaseProp& group, bool bEditable)
{
    const std::string active = GetProperty("ActiveSegment");
    AddPropertyRow(group, "ActiveSegment", bEditable, false, GetProperty("ActiveSegmentOptions"));
    AddPropertyRow(group, "NumberOfSegments", R, false, "");
    AddSegmentPropertyRow(group, "Orientation", active, R, false, "");

    const bool all = active == LoadResString(IDS_ALL_SEGMENTS);
    static const char* const kCommonKeys[] = {"MountingMode", "Placement", "Construction", "FixationHeight"};
    if (all) {
        for (const char* key : kCommonKeys) {
            const bool horizontalOnly = std::string(key) == "FixationHeight";
            SetProperty(key + active, CommonSegmentValue(*this, key, horizontalOnly));
        }
    }
    AddSegmentPropertyRow(group, "MountingMode", active, bEditable, false, Choices(IDS_CHOICES_MOUNTING_MODE));
    AddSegmentPropertyRow(group, "Placement", active, bEditable, false, Choices(IDS_CHOICES_PLACEMENT));
    AddSegmentPropertyRow(group, "Construction", active, bEditable, false, Choices(IDS_CHOICES_CONSTRUCTION4));
    if (GetProperty("Orientation" + active) != LoadResString(IDS_ORIENTATION_VERTICAL))
        AddSegmentPropertyRow(group, "FixationHeight", active, bEditable, false, "");
    if (all) {
        for (const char* key : kCommonKeys)
            RemoveProperty(key + active);
    }
}
