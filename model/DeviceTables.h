#pragma once

#include <string>
#include <string_view>

// The tables that classify parts. A part's kind (DeviceType) and the group of an installation
// device (DeviceGroup) are stored in property maps as key names; code works with their ids.
// Every comparison of names is case-sensitive.

enum DeviceType : int {
    DEVTYPE_UNDEFINED = 0,
    DEVTYPE_CIRCUIT_BREAKER = 1,
    DEVTYPE_DISCONNECTOR = 2,
    DEVTYPE_SWITCH_DISCONNECTOR = 3,
    DEVTYPE_FUSE_CARTRIDGE = 4,
    DEVTYPE_FUSE_SWITCH = 5,
    DEVTYPE_FUSE_DISCONNECTOR = 6,
    DEVTYPE_SWITCH = 7,
    DEVTYPE_CONTACTOR = 8,
    DEVTYPE_CONTACTOR_NC = 9,
    DEVTYPE_SURGE_PROTECTION = 10,
    DEVTYPE_RECTIFIER = 11,
    DEVTYPE_TRANSFORMER = 12,
    DEVTYPE_VOLT_METER = 13,
    DEVTYPE_AMPERE_METER = 14,
    DEVTYPE_INDICATOR_LAMP = 15,
    DEVTYPE_WATT_HOUR_METER = 16,
    DEVTYPE_TELE_VARIATOR = 17,
    DEVTYPE_INDUSTRIAL_SOCKET = 18,
    DEVTYPE_PANEL_SOCKET_OUTLET = 19,
    DEVTYPE_BUZZER = 20,
    DEVTYPE_PUSH_BUTTON_IN_DOOR = 21,
    DEVTYPE_LAMP_IN_DOOR = 22,
    DEVTYPE_TERMINAL = 23,
    DEVTYPE_END_TERMINAL = 24,
    DEVTYPE_BLACK_BOX = 25,
    DEVTYPE_SHORT_CIRCUIT = 26,
    DEVTYPE_AUXILIARY_CONTACT = 27,
    DEVTYPE_CABINET = 28,
    DEVTYPE_CABLE_DUCT_INTERNAL = 29,
    DEVTYPE_CABLE_DUCT_EXTERNAL = 30,
    DEVTYPE_BUSBAR = 31,
    DEVTYPE_BUSBAR_SUPPORT = 32,
    DEVTYPE_FRONT_PLATE = 33,
    DEVTYPE_RAIL = 34,
    DEVTYPE_DOOR = 35,
    DEVTYPE_PANEL_ACCESSORY = 36,
    DEVTYPE_ORPHAN_PANEL_ACCESSORY = 37,
    DEVTYPE_PANEL = 38,
    DEVTYPE_OUTPUT = 39,
    DEVTYPE_CONSUMER = 40,
    DEVTYPE_CHANNEL_HORIZONTAL = 41,
    DEVTYPE_CHANNEL_VERTICAL = 42,
    DEVTYPE_CHANNEL_INNER_CORNER = 43,
    DEVTYPE_CHANNEL_OUTER_CORNER = 44,
    DEVTYPE_CHANNEL_ELBOW = 45,
    DEVTYPE_CHANNEL_TEE = 46,
    DEVTYPE_CHANNEL_END_CAP = 47,
    DEVTYPE_BUILDING_WALL = 48,
    DEVTYPE_BUILDING_WINDOW = 49,
    DEVTYPE_BUILDING_DOOR = 50,
    DEVTYPE_BUILDING_WALL_DUCT = 51,
    DEVTYPE_FURNITURE = 52,
    DEVTYPE_REFERENCE = 53,
    DEVTYPE_CONNECTION_POINT = 54,
    DEVTYPE_CABLE = 55,
    DEVTYPE_ROOM = 56,
    DEVTYPE_CATEGORY = 57,
    DEVTYPE_INSTALLATION_ACCESSORY = 58,
    DEVTYPE_ORPHAN_INSTALLATION_ACCESSORY = 59,
    DEVTYPE_GRAPHIC = 60,
};
inline constexpr DeviceType DEVTYPE_LAST = DEVTYPE_GRAPHIC;

enum DeviceGroup : int {
    DEVGROUP_UNDEFINED = 0,
    DEVGROUP_BUILDING = 1,
    DEVGROUP_TRUNKING = 2,
    DEVGROUP_SOCKET_OUTLET = 3,
    DEVGROUP_SWITCH = 4,
    DEVGROUP_LUMINAIRE = 5,
    DEVGROUP_LIGHTING_OUTLET = 6,
    DEVGROUP_SIGNALLING = 7,
    DEVGROUP_AUDIO_VISUAL = 8,
    DEVGROUP_COMMUNICATION = 9,
    DEVGROUP_SECURITY = 10,
    DEVGROUP_OTHER = 11,
};
inline constexpr DeviceGroup DEVGROUP_LAST = DEVGROUP_OTHER;

// The broad class of a part; also the scope of the catalog dialogs.
enum DeviceClass : int {
    DEVCLASS_NONE = -1,
    DEVCLASS_PANEL_DEVICE = 0,
    DEVCLASS_CABINET_PART = 1,
    DEVCLASS_INSTALLATION_DEVICE = 2,
};

// The id of the key name, 0 for a name outside the table.
DeviceType DeviceTypeFromName(std::string_view strName);
// The key name of ids 1 to 60, "Undefined" for any other id.
std::string DeviceTypeToName(DeviceType nDeviceType);
// The string-table text of the name's kind; the name itself for a kind without one and for a
// name outside the table.
std::string GetDeviceTypeDisplayName(std::string_view strName);
// The key name of the first kind (ids 0 to 60) whose display text equals the text; the text
// itself when none does. "Accessorio" is the text of two kinds and gives the panel one.
std::string DeviceTypeFromDisplayName(std::string_view strDisplayName);

// The conductors a "NumberOfPoles" text names: its number, one more for an N and one more for a
// PE ("3P+N" is 4).
int PoleCountFromText(const std::string& strPoles);

// The group id of the key name, 0 for a name outside the table.
DeviceGroup DeviceGroupFromName(std::string_view strName);
// The group's display text; a name outside the group table is shown as a DeviceType name.
std::string GetDeviceGroupDisplayName(std::string_view strName);

// Whether the key is one of the parts catalog's own keys (case-sensitive).
bool IsKnownCatalogKey(std::string_view strKey);

// The sets of kinds that records, assemblies and components classify themselves by.
bool IsPanelDeviceType(DeviceType nDeviceType) noexcept;         // 1 to 27
bool IsCabinetPartType(DeviceType nDeviceType) noexcept;         // 28 to 35 except 32
bool IsInstallationDeviceType(DeviceType nDeviceType) noexcept;  // 38 to 60
bool IsDoorDeviceType(DeviceType nDeviceType) noexcept;          // 21, 22
bool IsAccessoryType(DeviceType nDeviceType) noexcept;           // 27, 34, 35, 36, 37, 58, 59
bool IsChannelPieceType(DeviceType nDeviceType) noexcept;        // 41 to 47
bool IsBuildingElementType(DeviceType nDeviceType) noexcept;     // 48 to 50
// The kinds bought by the metre, whose counted quantity is a length: cable and straight channel.
bool IsCountedByLength(DeviceType nDeviceType) noexcept;  // 41, 42, 55
// The plan symbols drawn to paper size, which a plan shows at the project's symbol scale: the
// consumers'. Panels, building elements and channel pieces are drawn at their true size.
bool TakesSymbolScale(DeviceType nDeviceType) noexcept;  // 40
// False for the kinds that never appear in a bill of materials (short circuits, outputs,
// building elements, furniture, references, connection points, rooms, categories, graphics).
bool IsPhysicalPartType(DeviceType nDeviceType) noexcept;
// Panel device, cabinet part, installation device, or none, tested in that order.
DeviceClass GetDeviceClassOfType(DeviceType nDeviceType) noexcept;
