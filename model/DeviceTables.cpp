#include "model/DeviceTables.h"

#include <iterator>

#include "resources/StringTable.h"

namespace {

struct DeviceTypeEntry {
    const char* name;
    int displayId;  // 0: the key name is its own display text
};

// Indexed by id - 1.
constexpr DeviceTypeEntry kDeviceTypes[] = {
    {"CircuitBreaker", 34001},
    {"Disconnector", 34020},
    {"SwitchDisconnector", 34004},
    {"FuseCartridge", 34006},
    {"FuseSwitch", 34012},
    {"FuseDisconnector", 34013},
    {"Switch", 34016},
    {"Contactor", 34019},
    {"ContactorNC", 34023},
    {"SurgeProtection", 34014},
    {"Rectifier", 34008},
    {"Transformer", 34009},
    {"VoltMeter", 34010},
    {"AmpereMeter", 34021},
    {"IndicatorLamp", 34022},
    {"WattHourMeter", 34011},
    {"TeleVariator", 34024},
    {"IndustrialSocket", 34015},
    {"PanelSocketOutlet", 34025},
    {"Buzzer", 34026},
    {"PushButtonInDoor", 34017},
    {"LampInDoor", 34018},
    {"Terminal", 34007},
    {"EndTerminal", 34029},
    {"BlackBox", 34028},
    {"ShortCircuit", 34027},
    {"AuxiliaryContact", 34005},
    {"Cabinet", 34100},
    {"CableDuctInternal", 34104},
    {"CableDuctExternal", 34105},
    {"Busbar", 34106},
    {"BusbarSupport", 34107},
    {"FrontPlate", 34101},
    {"Rail", 34102},
    {"Door", 34103},
    {"PanelAccessory", 34108},
    {"OrphanPanelAccessory", 0},
    {"Panel", 0},
    {"Output", 0},
    {"Consumer", 34209},
    {"ChannelHorizontal", 34201},
    {"ChannelVertical", 34202},
    {"ChannelInnerCorner", 34203},
    {"ChannelOuterCorner", 34204},
    {"ChannelElbow", 34207},
    {"ChannelTee", 34205},
    {"ChannelEndCap", 34206},
    {"BuildingWall", 0},
    {"BuildingWindow", 0},
    {"BuildingDoor", 0},
    {"BuildingWallDuct", 34208},
    {"Furniture", 0},
    {"Reference", 34210},
    {"ConnectionPoint", 34211},
    {"Cable", 34200},
    {"Room", 0},
    {"Category", 0},
    {"InstallationAccessory", 34108},
    {"OrphanInstallationAccessory", 0},
    {"Graphic", 0},
};
static_assert(std::size(kDeviceTypes) == DEVTYPE_LAST);

constexpr const char* kUndefinedName = "Undefined";

struct DeviceGroupEntry {
    const char* name;
    int displayId;
};

// Indexed by id - 1.
constexpr DeviceGroupEntry kDeviceGroups[] = {
    {"Building", 34300},
    {"Trunking", 34301},
    {"SocketOutlet", 34302},
    {"Switch", 34303},
    {"Luminaire", 34304},
    {"LightingOutlet", 34305},
    {"Signalling", 34310},
    {"AudioVisual", 34311},
    {"Communication", 34312},
    {"Security", 34313},
    {"Other", 34306},
};
static_assert(std::size(kDeviceGroups) == DEVGROUP_LAST);

constexpr std::string_view kKnownCatalogKeys[] = {
    "DeviceType", "Description", "DeviceGroup", "Manufacturer", "Material", "MaterialColor",
    "Density", "Prefix", "FrontPlateType", "FrontPlateShowOpening", "FrontPlateFixX",
    "FrontPlateFixY", "FrontPlateFixZ", "CabinetType", "NumberOfPoles", "ImplementationType",
    "BreakingCapacity", "RatedVoltage", "Partnumber", "EANnumber", "Price", "DiscountGroup",
    "Image", "RequiredPartnumbers", "Fixation", "Family", "Width", "HorizontalPosition",
    "InnerWidth", "Height", "InnerHeight", "Depth", "Length", "InnerDepth", "InnerDepth1",
    "InnerDepth2", "InnerDepth3", "RatedCurrent", "TimeCurrentTripping", "InnerOffsetX",
    "InnerOffsetY", "InnerOffsetZ", "InnerOffsetZ1", "InnerOffsetZ2", "InnerOffsetZ3",
    "NumberOfCutOuts", "InnerWidth1", "InnerWidth2", "InnerWidth3", "InnerHeight1",
    "InnerHeight2", "InnerHeight3", "InnerOffsetX1", "InnerOffsetX2", "InnerOffsetX3",
    "InnerOffsetY1", "InnerOffsetY2", "InnerOffsetY3", "BackPlateOffsetX", "BackPlateOffsetY",
    "BackPlateOffsetX1", "BackPlateOffsetY1", "BackPlateOffsetX2", "BackPlateOffsetY2",
    "BackPlateOffsetX3", "BackPlateOffsetY3", "AdditionalOffsetX", "AdditionalOffsetY",
    "ResidualCurrentProtection", "ResidualCurrentProtectionClass",
    "ResidualCurrentProtectionSensitivity", "MaximumEquipments", "FrontplateDefault",
    "Actuator", "AutomaticTripping", "CableType", "CableCode", "NumberOfCores", "SizeOfCores",
    "IncludeEarthCore", "NumberOfPairs", "SizeOfConcentricCore", "Groupable", "Grouped",
    "AdditiveGroupIDs", "ChannelType", "GenericPart", "VirtualPart", "AdditiveAsCores",
    "Position",
};
static_assert(std::size(kKnownCatalogKeys) == 90);

// The display text of a kind by id; id 0 and kinds without a text show their key name. A text
// missing from the string table also falls back to the key name, so that no kind ever shows
// (and is looked up by) an empty text.
std::string DisplayNameOfType(DeviceType nDeviceType)
{
    if (nDeviceType < 1 || nDeviceType > DEVTYPE_LAST)
        return kUndefinedName;
    const DeviceTypeEntry& entry = kDeviceTypes[nDeviceType - 1];
    if (entry.displayId != 0) {
        std::string text = LoadResString(entry.displayId);
        if (!text.empty())
            return text;
    }
    return entry.name;
}

} // namespace

DeviceType DeviceTypeFromName(std::string_view strName)
{
    for (int id = 1; id <= DEVTYPE_LAST; ++id) {
        if (strName == kDeviceTypes[id - 1].name)
            return static_cast<DeviceType>(id);
    }
    return DEVTYPE_UNDEFINED;
}

std::string DeviceTypeToName(DeviceType nDeviceType)
{
    if (nDeviceType < 1 || nDeviceType > DEVTYPE_LAST)
        return kUndefinedName;
    return kDeviceTypes[nDeviceType - 1].name;
}

std::string GetDeviceTypeDisplayName(std::string_view strName)
{
    const DeviceType id = DeviceTypeFromName(strName);
    if (id == DEVTYPE_UNDEFINED)
        return std::string(strName);
    return DisplayNameOfType(id);
}

std::string DeviceTypeFromDisplayName(std::string_view strDisplayName)
{
    for (int i = 0; i <= DEVTYPE_LAST; ++i) {
        const auto id = static_cast<DeviceType>(i);
        if (DisplayNameOfType(id) == strDisplayName)
            return DeviceTypeToName(id);
    }
    return std::string(strDisplayName);
}

DeviceGroup DeviceGroupFromName(std::string_view strName)
{
    for (int id = 1; id <= DEVGROUP_LAST; ++id) {
        if (strName == kDeviceGroups[id - 1].name)
            return static_cast<DeviceGroup>(id);
    }
    return DEVGROUP_UNDEFINED;
}

std::string GetDeviceGroupDisplayName(std::string_view strName)
{
    const DeviceGroup id = DeviceGroupFromName(strName);
    if (id == DEVGROUP_UNDEFINED)
        return GetDeviceTypeDisplayName(strName);
    std::string text = LoadResString(kDeviceGroups[id - 1].displayId);
    return text.empty() ? std::string(strName) : text;
}

bool IsKnownCatalogKey(std::string_view strKey)
{
    for (const std::string_view key : kKnownCatalogKeys) {
        if (key == strKey)
            return true;
    }
    return false;
}

bool IsPanelDeviceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_CIRCUIT_BREAKER && nDeviceType <= DEVTYPE_AUXILIARY_CONTACT;
}

bool IsCabinetPartType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_CABINET && nDeviceType <= DEVTYPE_DOOR && nDeviceType != DEVTYPE_BUSBAR_SUPPORT;
}

bool IsInstallationDeviceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_PANEL && nDeviceType <= DEVTYPE_GRAPHIC;
}

bool IsDoorDeviceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType == DEVTYPE_PUSH_BUTTON_IN_DOOR || nDeviceType == DEVTYPE_LAMP_IN_DOOR;
}

bool IsAccessoryType(DeviceType nDeviceType) noexcept
{
    switch (nDeviceType) {
    case DEVTYPE_AUXILIARY_CONTACT:
    case DEVTYPE_RAIL:
    case DEVTYPE_DOOR:
    case DEVTYPE_PANEL_ACCESSORY:
    case DEVTYPE_ORPHAN_PANEL_ACCESSORY:
    case DEVTYPE_INSTALLATION_ACCESSORY:
    case DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY:
        return true;
    default:
        return false;
    }
}

bool IsChannelPieceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_CHANNEL_HORIZONTAL && nDeviceType <= DEVTYPE_CHANNEL_END_CAP;
}

bool IsBuildingElementType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_BUILDING_WALL && nDeviceType <= DEVTYPE_BUILDING_DOOR;
}

bool IsPhysicalPartType(DeviceType nDeviceType) noexcept
{
    switch (nDeviceType) {
    case DEVTYPE_SHORT_CIRCUIT:
    case DEVTYPE_OUTPUT:
    case DEVTYPE_BUILDING_WALL:
    case DEVTYPE_BUILDING_WINDOW:
    case DEVTYPE_BUILDING_DOOR:
    case DEVTYPE_FURNITURE:
    case DEVTYPE_REFERENCE:
    case DEVTYPE_CONNECTION_POINT:
    case DEVTYPE_ROOM:
    case DEVTYPE_CATEGORY:
    case DEVTYPE_GRAPHIC:
        return false;
    default:
        return true;
    }
}

DeviceClass GetDeviceClassOfType(DeviceType nDeviceType) noexcept
{
    if (IsPanelDeviceType(nDeviceType))
        return DEVCLASS_PANEL_DEVICE;
    if (IsCabinetPartType(nDeviceType))
        return DEVCLASS_CABINET_PART;
    if (IsInstallationDeviceType(nDeviceType))
        return DEVCLASS_INSTALLATION_DEVICE;
    return DEVCLASS_NONE;
}
