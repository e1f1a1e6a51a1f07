#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"
#include "platform/Types.h"

// Program-wide model data: what many classes reach without a project pointer. One project is
// live at a time, so these always speak of that one project.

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
extern PartRecordMap* ProjectPartRecords;
extern AssemblyMap* ProjectAssemblies;
extern DefaultSetMap* ProjectDefaultSets;
extern PropertyMap* ProjectPropertyMap;

class CVoSldSymbolRules;

// The symbol rules of the run: empty until the library archive is read at start, refilled by a
// library rebuild.
extern CVoSldSymbolRules SymbolRules;

// Drawings by name, kept for the whole run: the symbol files under their lower-case file names
// without ".xml", the composed assembly symbols ("Assy" and the assembly ID), the cached front
// views of parts ("Zoduv-" and the part number) and the title-block templates.
extern SymbolCollectionMap SymbolMap;

// The settings of the property grids, loaded from the library archives at start: the child
// texts of PropertyGridRules.xml's root by node name, and the "Property" texts of
// PropertyGridDefines.xml in file order (the row labels of circuit-diagram pages).
extern std::map<std::string, std::string> PropertyGridRules;
extern CStringArray PropertyGridDefines;

// The shared pens and brushes of page drawing. They are values, so a replaced project leaves
// nothing dangling and a second project makes no second set.
inline constexpr CPen CablePen{PS_SOLID, CablePenWidth, CablePenColor};
inline constexpr CPen RoomPen{PS_SOLID, RoomPenWidth, RoomPenColor};
inline constexpr CPen ChannelPen{PS_SOLID, ChannelPenWidth, ChannelPenColor};
inline constexpr CBrush ChannelBrush = CBrush::Solid(ChannelBrushColor);
inline constexpr CBrush WhiteBrush = CBrush::Solid(RGB(255, 255, 255));
// A pie filled with the caller's brush is edged with it, so the edge does not show.
inline constexpr CPen WhitePen{PS_SOLID, 1, RGB(255, 255, 255)};
