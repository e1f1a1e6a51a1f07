#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "model/OptionLists.h"
#include "model/SldSymbolRules.h"
#include "platform/Types.h"

// The program-wide state of the model: what many classes reach without a project pointer. One
// project is live at a time, so these always speak of that one project; each line says who
// writes it and when it holds.

class CVoEquipment;
class CVoAssembly;

// Part records by part number (compared exactly), each owned by the map.
using PartRecordMap = std::map<std::string, std::unique_ptr<CVoEquipment>>;
// Assemblies by assembly ID; IDs are unsigned 16-bit words, 0 to 65535.
using AssemblyMap = std::map<std::uint16_t, std::unique_ptr<CVoAssembly>>;
// Default property sets by ComponentKind name; each set is owned by value.
using DefaultSetMap = std::map<std::string, PropertyMap>;

// Members of the live project, published by its constructor and null until the first project
// exists. Nothing but the project's constructor writes them; undo snapshots publish nothing.
// The project's own properties, which page drawing reads too, are ProjectPropertyMap of
// drawing/ProgramData.h, published with these.
extern PartRecordMap* ProjectPartRecords;
extern AssemblyMap* ProjectAssemblies;
extern DefaultSetMap* ProjectDefaultSets;

// The device-type pass: while DeviceTypePassDepth is above 0 (a DeviceTypePass of
// model/DeviceTypePass.h is open: the page rebuild and the quantities, whose walks ask every
// object its kind many times), a component keeps its device type once worked out, with the
// DeviceTypeGeneration it was worked out in, and forgets it when its own assembly ID or
// "DeviceType" changes. A pass opened starts a new generation; so does, through
// MarkDeviceTypesChanged, every making, deleting, reading or writing of an assembly or a part
// record, an entry into the assembly table and a change of the published maps, so that no
// component answers from inputs that changed since. Outside a pass nothing reads them.
extern int DeviceTypePassDepth;
extern std::uint64_t DeviceTypeGeneration;
// The model's edit clock, moved on by every edit that naming devices reads (see
// AnnotationRecord of model/DeviceNames.h): each component and tree node takes a tick when it is
// made and each time its own values, its assembly ID, its ID, its parent or its children change.
// AssemblyEditTick is the tick of the last MarkDeviceTypesChanged, which the opening of a
// device-type pass does not move on. A tick is 32 bits, so that it fits where the objects had
// room; the clock stops at the largest (ModelEditClockStopped), after which nothing is taken as
// unchanged. Valid at all times; nothing else writes them.
using ModelEditTick = std::uint32_t;
extern ModelEditTick ModelEditClock;
extern ModelEditTick AssemblyEditTick;
inline constexpr ModelEditTick ModelEditClockStopped = UINT32_MAX;
inline ModelEditTick NextModelEditTick() noexcept
{
    if (ModelEditClock != ModelEditClockStopped)
        ++ModelEditClock;
    return ModelEditClock;
}
inline void MarkDeviceTypesChanged() noexcept
{
    ++DeviceTypeGeneration;
    AssemblyEditTick = NextModelEditTick();
}

// Moved on by a component that a panel's name index holds (CVoPanel::FindOutputByName) when its
// own device name is written, removed, read or taken from another, so that the index is made
// anew before it answers again. Valid at all times; nothing else writes it.
extern std::uint64_t IndexedNameGeneration;

// The settings of the property grids, loaded from the library archives at start: the child
// texts of PropertyGridRules.xml's root by node name, and the "Property" texts of
// PropertyGridDefines.xml in file order (the row labels of circuit-diagram pages).
extern std::map<std::string, std::string> PropertyGridRules;
extern CStringArray PropertyGridDefines;

// The next number to give per device-name prefix (compared case-sensitively). An annotation run
// empties it, NumberDeviceName raises it past the numbers in use and the numbering walk of the
// trees reads and advances it.
extern std::unordered_map<std::string, std::int32_t> NextDeviceNumbers;

// The sixteen option lists, indexed by ComponentOptionListIndex; empty until
// LoadComponentOptionLists fills them, once per run, and read-only everywhere else.
extern const std::array<CStringArray, OPTIONS_COUNT>& ComponentOptionList;

// The user's off-line drawing of devices, generic boxes in place of the catalog symbols: written
// by CVoProject::SetOfflineMode, forced on by the cabinet rebuild for its wiring-model page only;
// off at start.
extern bool OfflineMode;
inline bool GetOfflineMode() noexcept { return OfflineMode; }

// The switch "AutoExtendCableChannels" of the program's settings: the bill-of-materials folds of
// the exports count each straight channel one width longer at both ends. Read by the main frame
// when it is created; off until then, and in a run without windows.
extern bool AutoExtendCableChannels;

// Catalog records by part number (compared exactly), each owned by the map; a record's key is
// its "Partnumber". LoadPartsCatalog, LoadCatalogWorkbook and the user-database commands write
// it; a project being loaded takes the catalog's current copy of each of its records from it.
extern PartRecordMap PartsCatalogMap;

// The symbol rules of the run: empty until the library archive is read at start, refilled by a
// library rebuild.
extern CVoSldSymbolRules SymbolRules;

// The installation folders of the two companion programs (the drawing editor and the report
// editor), read from the settings store by the main frame when it is created and by the exports
// that hand files to them; empty until then and in a run without windows.
extern std::string CompanionProgramFolder1;
extern std::string CompanionProgramFolder2;

// The assembly the Add tool places: written by whoever asks for the tool (the symbols bar, the
// favourites, the parts database) before the tool switch, read by the tool's start and each click.
extern int AssemblyToAdd;
