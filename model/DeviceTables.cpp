/*
 * Translates between the key names that property maps store, the numeric ids code works with and
 * the texts users see, and sorts the ids into sets. Two constant tables, indexed by id - 1, carry
 * each key name with its string-table id, so the order of the rows is the numbering of the enums.
 * Kinds are found by name through a hash map built on first use, groups by a plain scan. The set
 * tests below them compare ranges of ids, so they too depend on the enum's order.
 */
#include "model/DeviceTables.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <unordered_map>

#include "model/PropertyKeys.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// A row doesn't hold its own id: the position gives it, "CircuitBreaker" at index 0 being id 1. A
// row put in the middle moves every later name to another id, so the enum has to change in the
// same place.
struct DeviceTypeEntry {
    const char* name;
    int displayId;  // 0: the key name is its own display text
};

// Indexed by id - 1.
constexpr DeviceTypeEntry kDeviceTypes[] = {
    {"CircuitBreaker", IDS_DEVICE_CIRCUIT_BREAKER},
    {"Disconnector", IDS_DEVICE_DISCONNECTOR},
    {"SwitchDisconnector", IDS_DEVICE_SWITCH_DISCONNECTOR},
    {"FuseCartridge", IDS_DEVICE_FUSE_CARTRIDGE},
    {"FuseSwitch", IDS_DEVICE_FUSE_SWITCH},
    {"FuseDisconnector", IDS_DEVICE_FUSE_DISCONNECTOR},
    {"Switch", IDS_DEVICE_SWITCH},
    {"Contactor", IDS_DEVICE_CONTACTOR},
    {"ContactorNC", IDS_DEVICE_CONTACTOR_NC},
    {"SurgeProtection", IDS_DEVICE_SURGE_PROTECTION},
    {"Rectifier", IDS_DEVICE_RECTIFIER},
    {"Transformer", IDS_DEVICE_TRANSFORMER},
    {"VoltMeter", IDS_DEVICE_VOLT_METER},
    {"AmpereMeter", IDS_DEVICE_AMPERE_METER},
    {"IndicatorLamp", IDS_DEVICE_INDICATOR_LAMP},
    {"WattHourMeter", IDS_DEVICE_WATT_HOUR_METER},
    {"TeleVariator", IDS_DEVICE_TELE_VARIATOR},
    {"IndustrialSocket", IDS_DEVICE_INDUSTRIAL_SOCKET},
    {"PanelSocketOutlet", IDS_DEVICE_PANEL_SOCKET_OUTLET},
    {"Buzzer", IDS_DEVICE_BUZZER},
    {"PushButtonInDoor", IDS_DEVICE_PUSH_BUTTON_IN_DOOR},
    {"LampInDoor", IDS_DEVICE_LAMP_IN_DOOR},
    {"Terminal", IDS_DEVICE_TERMINAL},
    {"EndTerminal", IDS_DEVICE_END_TERMINAL},
    {"BlackBox", IDS_DEVICE_BLACK_BOX},
    {"ShortCircuit", IDS_DEVICE_SHORT_CIRCUIT},
    {"AuxiliaryContact", IDS_DEVICE_AUXILIARY_CONTACT},
    {"Cabinet", IDS_DEVICE_CABINET},
    {"CableDuctInternal", IDS_DEVICE_CABLE_DUCT_INTERNAL},
    {"CableDuctExternal", IDS_DEVICE_CABLE_DUCT_EXTERNAL},
    {"Busbar", IDS_DEVICE_BUSBAR},
    {"BusbarSupport", IDS_DEVICE_BUSBAR_SUPPORT},
    {"FrontPlate", IDS_DEVICE_FRONT_PLATE},
    {"Rail", IDS_DEVICE_RAIL},
    {"Door", IDS_DEVICE_DOOR},
    {"PanelAccessory", IDS_DEVICE_ACCESSORY},
    {"OrphanPanelAccessory", 0},
    {"Panel", 0},
    {"Output", 0},
    {"Consumer", IDS_DEVICE_CONSUMER},
    {"ChannelHorizontal", IDS_DEVICE_CHANNEL_HORIZONTAL},
    {"ChannelVertical", IDS_DEVICE_CHANNEL_VERTICAL},
    {"ChannelInnerCorner", IDS_DEVICE_CHANNEL_INNER_CORNER},
    {"ChannelOuterCorner", IDS_DEVICE_CHANNEL_OUTER_CORNER},
    {"ChannelElbow", IDS_DEVICE_CHANNEL_ELBOW},
    {"ChannelTee", IDS_DEVICE_CHANNEL_TEE},
    {"ChannelEndCap", IDS_DEVICE_CHANNEL_END_CAP},
    {"BuildingWall", 0},
    {"BuildingWindow", 0},
    {"BuildingDoor", 0},
    {"BuildingWallDuct", IDS_DEVICE_BUILDING_WALL_DUCT},
    {"Furniture", 0},
    {"Reference", IDS_DEVICE_REFERENCE},
    {"ConnectionPoint", IDS_DEVICE_CONNECTION_POINT},
    {"Cable", IDS_DEVICE_CABLE},
    {"Room", 0},
    {"Category", 0},
    {"InstallationAccessory", IDS_DEVICE_ACCESSORY},
    {"OrphanInstallationAccessory", 0},
    {"Graphic", 0},
};
// Compares the count only: a kind added to the enum, with DEVTYPE_LAST moved, but not to the table
// stops the build, while two rows in the wrong order would still compile.
static_assert(std::size(kDeviceTypes) == DEVTYPE_LAST);

// Not a row of the table, so looking this name up gives DEVTYPE_UNDEFINED again and id 0 survives
// the way to a name and back.
constexpr const char* kUndefinedName = "Undefined";

// Each group has a display text, so there is no 0 case here as there is for kinds. The name
// "Switch" stands in both tables, as kind 7 and as group 4.
struct DeviceGroupEntry {
    const char* name;
    int displayId;
};

// Indexed by id - 1.
constexpr DeviceGroupEntry kDeviceGroups[] = {
    {"Building", IDS_DEVICE_GROUP_BUILDING},
    {"Trunking", IDS_DEVICE_GROUP_TRUNKING},
    {"SocketOutlet", IDS_DEVICE_GROUP_SOCKET_OUTLET},
    {"Switch", IDS_DEVICE_GROUP_SWITCH},
    {"Luminaire", IDS_DEVICE_GROUP_LUMINAIRE},
    {"LightingOutlet", IDS_DEVICE_GROUP_LIGHTING_OUTLET},
    {"Signalling", IDS_DEVICE_GROUP_SIGNALLING},
    {"AudioVisual", IDS_DEVICE_GROUP_AUDIO_VISUAL},
    {"Communication", IDS_DEVICE_GROUP_COMMUNICATION},
    {"Security", IDS_DEVICE_GROUP_SECURITY},
    {"Other", IDS_DEVICE_GROUP_OTHER},
};
// As for the kinds, this ties the number of rows to the last id but can't see their order.
static_assert(std::size(kDeviceGroups) == DEVGROUP_LAST);

// Sorted, so that a key is found by halving.
constexpr std::string_view kKnownCatalogKeys[] = {
    Key::Actuator,
    Key::AdditionalOffsetX,
    Key::AdditionalOffsetY,
    Key::AdditiveAsCores,
    Key::AdditiveGroupIDs,
    Key::AutomaticTripping,
    Key::BackPlateOffsetX,
    Key::BackPlateOffsetX1,
    Key::BackPlateOffsetX2,
    Key::BackPlateOffsetX3,
    Key::BackPlateOffsetY,
    Key::BackPlateOffsetY1,
    Key::BackPlateOffsetY2,
    Key::BackPlateOffsetY3,
    Key::BreakingCapacity,
    Key::CabinetType,
    Key::CableCode,
    Key::CableType,
    Key::ChannelType,
    Key::Density,
    Key::Depth,
    Key::Description,
    Key::DeviceGroup,
    Key::DeviceType,
    Key::DiscountGroup,
    Key::EANnumber,
    Key::Family,
    Key::Fixation,
    "FrontPlateFixX",
    "FrontPlateFixY",
    "FrontPlateFixZ",
    "FrontPlateShowOpening",
    Key::FrontPlateType,
    Key::FrontplateDefault,
    "GenericPart",
    Key::Groupable,
    "Grouped",
    Key::Height,
    Key::HorizontalPosition,
    Key::Image,
    Key::ImplementationType,
    Key::IncludeEarthCore,
    Key::InnerDepth,
    Key::InnerDepth1,
    Key::InnerDepth2,
    Key::InnerDepth3,
    Key::InnerHeight,
    Key::InnerHeight1,
    Key::InnerHeight2,
    Key::InnerHeight3,
    Key::InnerOffsetX,
    Key::InnerOffsetX1,
    Key::InnerOffsetX2,
    Key::InnerOffsetX3,
    Key::InnerOffsetY,
    Key::InnerOffsetY1,
    Key::InnerOffsetY2,
    Key::InnerOffsetY3,
    Key::InnerOffsetZ,
    Key::InnerOffsetZ1,
    Key::InnerOffsetZ2,
    Key::InnerOffsetZ3,
    Key::InnerWidth,
    Key::InnerWidth1,
    Key::InnerWidth2,
    Key::InnerWidth3,
    Key::Length,
    Key::Manufacturer,
    Key::Material,
    Key::MaterialColor,
    Key::MaximumEquipments,
    Key::NumberOfCores,
    Key::NumberOfCutOuts,
    Key::NumberOfPairs,
    Key::NumberOfPoles,
    Key::Partnumber,
    Key::Position,
    Key::Prefix,
    Key::Price,
    Key::RatedCurrent,
    Key::RatedVoltage,
    Key::RequiredPartnumbers,
    Key::ResidualCurrentProtection,
    Key::ResidualCurrentProtectionClass,
    Key::ResidualCurrentProtectionSensitivity,
    Key::SizeOfConcentricCore,
    Key::SizeOfCores,
    Key::TimeCurrentTripping,
    Key::VirtualPart,
    Key::Width,
};
// The count is written out, so adding or dropping a key means changing it here as well.
static_assert(std::size(kKnownCatalogKeys) == 90);
// Looks for a neighbour pair whose left key is equal to or greater than the right one; finding
// none proves strictly ascending order, without duplicates. The order is by character code, where
// capitals come before small letters, and the halving search would miss keys in any other order.
static_assert(std::ranges::adjacent_find(kKnownCatalogKeys, std::ranges::greater_equal()) ==
              std::end(kKnownCatalogKeys));

// The display text of a kind by id; id 0 and kinds without a text show their key name. A text
// missing from the string table also falls back to the key name, so that no kind ever shows
// (and is looked up by) an empty text.
std::string DisplayNameOfType(DeviceType nDeviceType)
{
    // Guards the index on both sides: id 0 would read the row before the table, and an id above 60
    // one behind it.
    if (nDeviceType < 1 || nDeviceType > DEVTYPE_LAST)
        return kUndefinedName;
    const DeviceTypeEntry& entry = kDeviceTypes[nDeviceType - 1];
    // "Panel", for example, has display id 0 and is shown as "Panel" without asking the string
    // table.
    if (entry.displayId != 0) {
        std::string text = LoadResString(entry.displayId);
        if (!text.empty())
            return text;
    }
    return entry.name;
}

}  // namespace

// The map is filled once, at the first call, and only read after that. Its keys are views of the
// table's literals, which live as long as the program, so no names are copied.
DeviceType DeviceTypeFromName(std::string_view strName)
{
    // Every object's kind is read through its name, often for each object of a project in turn,
    // so the names are hashed once rather than compared one by one.
    static const std::unordered_map<std::string_view, DeviceType> byName = [] {
        std::unordered_map<std::string_view, DeviceType> names;
        // Starts at 1 because id 0 has no row; a name outside the table is what stands for it.
        for (int id = 1; id <= DEVTYPE_LAST; ++id)
            names.emplace(kDeviceTypes[id - 1].name, static_cast<DeviceType>(id));
        return names;
    }();
    const auto found = byName.find(strName);
    return found == byName.end() ? DEVTYPE_UNDEFINED : found->second;
}

// The inverse of DeviceTypeFromName for ids 1 to 60. It gives the stored key name, not the text
// for users.
std::string DeviceTypeToName(DeviceType nDeviceType)
{
    if (nDeviceType < 1 || nDeviceType > DEVTYPE_LAST)
        return kUndefinedName;
    return kDeviceTypes[nDeviceType - 1].name;
}

std::string GetDeviceTypeDisplayName(std::string_view strName)
{
    const DeviceType id = DeviceTypeFromName(strName);
    // An unknown name has to be returned here, before the id is used: DisplayNameOfType would turn
    // it into "Undefined" and lose what the record says.
    if (id == DEVTYPE_UNDEFINED)
        return std::string(strName);
    return DisplayNameOfType(id);
}

// Builds the display text of one id after another, up to 61 of them, so it costs far more than a
// lookup by key name. The lowest id wins when texts are equal: kinds 36 and 58 share one string
// id, so 58 is never the answer for that text.
std::string DeviceTypeFromDisplayName(std::string_view strDisplayName)
{
    // Starts at 0, unlike the other loops, so that the text "Undefined" is matched as well.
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

// Groups are tried first, so "Switch" gets the group's text rather than the kind's. A name in
// neither table comes back unchanged through GetDeviceTypeDisplayName.
std::string GetDeviceGroupDisplayName(std::string_view strName)
{
    const DeviceGroup id = DeviceGroupFromName(strName);
    if (id == DEVGROUP_UNDEFINED)
        return GetDeviceTypeDisplayName(strName);
    std::string text = LoadResString(kDeviceGroups[id - 1].displayId);
    return text.empty() ? std::string(strName) : text;
}

// Relies on the strict order asserted above; about seven comparisons settle a key among the 90.
bool IsKnownCatalogKey(std::string_view strKey) { return std::ranges::binary_search(kKnownCatalogKeys, strKey); }

// A range test: a new panel kind must get an id between these two ends, and renumbering the enum
// changes the set.
bool IsPanelDeviceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_CIRCUIT_BREAKER && nDeviceType <= DEVTYPE_AUXILIARY_CONTACT;
}

// Busbar supports lie inside the range but are taken out, so GetDeviceClassOfType gives them no
// class.
bool IsCabinetPartType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_CABINET && nDeviceType <= DEVTYPE_DOOR && nDeviceType != DEVTYPE_BUSBAR_SUPPORT;
}

// Includes kinds that are no parts at all, such as rooms and categories; IsPhysicalPartType tells
// those apart.
bool IsInstallationDeviceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_PANEL && nDeviceType <= DEVTYPE_GRAPHIC;
}

bool IsDoorDeviceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType == DEVTYPE_PUSH_BUTTON_IN_DOOR || nDeviceType == DEVTYPE_LAMP_IN_DOOR;
}

// Cuts across the classes: 27 is also a panel device, 34 and 35 are cabinet parts, 58 and 59
// installation devices, and 36 and 37 belong to no class.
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

// Only the straight pieces of the channel range qualify; corners, elbow, tee and end cap (43 to
// 47) give false.
bool IsCountedByLength(DeviceType nDeviceType) noexcept
{
    return nDeviceType == DEVTYPE_CABLE || nDeviceType == DEVTYPE_CHANNEL_HORIZONTAL ||
           nDeviceType == DEVTYPE_CHANNEL_VERTICAL;
}

bool IsChannelPieceType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_CHANNEL_HORIZONTAL && nDeviceType <= DEVTYPE_CHANNEL_END_CAP;
}

// Ends before the wall duct (51), which does count as a physical part.
bool IsBuildingElementType(DeviceType nDeviceType) noexcept
{
    return nDeviceType >= DEVTYPE_BUILDING_WALL && nDeviceType <= DEVTYPE_BUILDING_DOOR;
}

bool TakesSymbolScale(DeviceType nDeviceType) noexcept { return nDeviceType == DEVTYPE_CONSUMER; }

// Lists the exceptions, so a kind added to the enum, and also DEVTYPE_UNDEFINED, is physical
// unless it is named here.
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

// The three sets don't overlap, so the order of the tests doesn't affect the result. Ids 0, 32, 36
// and 37 fall through to no class.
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

// The number comes first, then each letter mark adds one at most, however often it occurs:
// "3P+N+PE" is 3 + 1 + 1 = 5. The marks are capitals; a small "n" adds nothing.
int PoleCountFromText(const std::string& strPoles)
{
    int count = AtoI(strPoles);
    if (strPoles.find('N') != std::string::npos)
        ++count;
    if (strPoles.find("PE") != std::string::npos)
        ++count;
    return count;
}
