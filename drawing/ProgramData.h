#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"
#include "platform/SurfaceImage.h"
#include "platform/Types.h"

// The program-wide state of page drawing: what the drawing code reaches without a page or a
// project in hand. None of it belongs to a project; each line says who writes it and when it
// holds. The metafile folder is the one exception, CVoDataMetaFile::MetaFileFolder, set with the
// class that reads it.

// The program's installation folder; empty until the project stores it at start-up.
extern std::string ApplicationFolder;

// The live project's properties (its settings, read by the getters of drawing/Settings.h),
// published by the project's constructor with the model's maps and null until the first project
// exists.
extern PropertyMap* ProjectPropertyMap;

// Drawings by name, kept for the whole run: the symbol files under their lower-case file names
// without ".xml", the composed assembly symbols ("Assy" and the assembly ID), the cached front
// views of parts ("Zoduv-" and the part number) and the title-block templates.
extern SymbolCollectionMap SymbolMap;

// Moved on when a page object that a sheet holds gets another data ID, component ID or kind, so
// that the sheet's index of its objects (CVoPaper::FindSymbolInstance and the place of
// InsertObjectAboveBackground) is made anew before it answers again. Only CVoDataCollection
// writes it; valid at all times.
extern std::uint64_t SheetObjectIdGeneration;

// Property key -> display name. Empty at start, filled by LoadPropertyDisplayNames and never
// cleared.
extern std::unordered_map<std::string, std::string> PropertyDisplayNames;

// Switches of page drawing, picking and routing: the page views, the tools and the printing
// code set them around the calls that read them.
// Printer drawings of installation pages show the scale text and bar while this is set.
extern bool PrintScaleBar;
// While a page view re-renders during a live pan, the project's page drawing skips the logical
// connections, which walk the whole installation tree, and keeps its draw cache.
extern bool PanRedrawInProgress;
// While set, a sheet's object search passes over rooms.
extern bool ExcludeRoomsFromPick;
// How the cable tool routes: 0 orthogonal, 1 linear, 2 curved, 3 spline.
extern int CableRouteMode;
// The off-screen image of the page under the tools' feedback, kept as the surface it was
// rendered on; empty until a view draws.
extern CSurfaceImage PageScreenImage;

// The report of the drawing file being read, which collects its unknown tags; set and put back
// by UnknownXmlTagReport alone, null outside a file's read.
extern UnknownXmlTagReport* UnknownXmlTags;

// The shared pens and brushes of page drawing. They are values, so a replaced project leaves
// nothing dangling and a second project makes no second set.
inline constexpr CPen CablePen{PS_SOLID, CablePenWidth, CablePenColor};
inline constexpr CPen RoomPen{PS_SOLID, RoomPenWidth, RoomPenColor};
inline constexpr CPen ChannelPen{PS_SOLID, ChannelPenWidth, ChannelPenColor};
inline constexpr CBrush ChannelBrush = CBrush::Solid(ChannelBrushColor);
inline constexpr CBrush WhiteBrush = CBrush::Solid(RGB(255, 255, 255));
// A pie filled with the caller's brush is edged with it, so the edge does not show.
inline constexpr CPen WhitePen{PS_SOLID, 1, RGB(255, 255, 255)};
