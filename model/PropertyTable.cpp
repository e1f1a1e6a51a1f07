/*
 * Declares, for each kind of object, what its property keys hold, which choices they offer and how
 * an edit of them is stored, undone and followed by a rebuild. GetPropertyRows picks the table of
 * an owner, and FindPropertyRow searches that table for one key. The same key may be declared
 * differently from one owner to the next, so a row means something only together with its owner.
 * The tables are compile-time constants, and the spans and references handed out point straight
 * into them.
 */
#include "model/PropertyTable.h"

#include "drawing/DisplayNames.h"
#include "resources/StringIds.h"

namespace {

using enum RowValue;
using enum RowStorage;

// A Choice row with string id 0, such as ActiveSegment, MaterialSurface or Construction, has no
// fixed choices; they have to come with the PropertyRowSpec of the fill. The rows marked Routed
// need code of their own in the edit, so changing one to Plain would bypass that code.
constexpr PropertyKeyRow kComponentRows[] = {
    {Key::Manufacturer, Text, 0, Plain},
    {Key::Comment, Text, 0, Plain},
    {Key::SwitchCode, Text, 0, Plain},
    {Key::PhaseNumber, Text, 0, Plain},
    {Key::CableCode, Text, 0, Plain},
    {Key::RoomName, Text, 0, Plain},
    {Key::OffsetOfTags, Text, 0, Plain},
    {Key::ActiveSegment, Choice, 0, Plain},
    {Key::RoomType, Choice, IDS_CHOICES_ROOM_TYPE, Plain},
    {Key::CableType, Choice, IDS_CHOICES_CABLE_TYPE, Plain},
    {Key::Material, Choice, IDS_CHOICES_CABLE_MATERIAL, Plain},
    {Key::ChannelType, Choice, IDS_CHOICES_CHANNEL_TYPE, Plain},
    {Key::MaterialColor, Choice, IDS_CHOICES_MATERIAL_COLOR, Plain},
    {Key::MaterialSurface, Choice, 0, Plain},
    {Key::Density, Choice, IDS_CHOICES_DENSITY, Plain},
    {Key::HoleType, Choice, IDS_CHOICES_HOLE_TYPE, Plain},
    {Key::HoleShape, Choice, IDS_CHOICES_HOLE_SHAPE, Plain},
    {Key::Category, Category, 0, Plain},
    {Key::MountingMode, Choice, IDS_CHOICES_MOUNTING_MODE, PerSegment},
    {Key::Placement, Choice, IDS_CHOICES_PLACEMENT, PerSegment},
    {Key::Construction, Choice, 0, PerSegment},
    {Key::PositionOfTags, Choice, IDS_TAG_POSITIONS, Routed},
    {Key::PowerLossAutomaticMode, YesNo, 0, Routed},
    {Key::FlexibleCores, YesNo, 0, Routed},
    {Key::Mirror, YesNo, 0, Routed},
    {Key::ExcludeTags, YesNo, 0, Routed},
    {Key::IncludeEarthCore, YesNo, 0, Routed},
};

// The storage column is left out, so these rows take the Routed default. Keys that a selection
// shows but that are missing here, such as Construction, are found as plain text rows and get
// their choices from the spec.
constexpr PropertyKeyRow kSelectionRows[] = {
    {Key::ChannelType, Choice, IDS_CHOICES_CHANNEL_TYPE},
    {Key::MountingMode, Choice, IDS_CHOICES_MOUNTING_MODE},
    {Key::Placement, Choice, IDS_CHOICES_PLACEMENT},
    {Key::PositionOfTags, Choice, IDS_TAG_POSITIONS},
    {Key::CableType, Choice, IDS_CHOICES_CABLE_TYPE},
    {Key::Material, Choice, IDS_CHOICES_CABLE_MATERIAL},
    {Key::SizeOfCores, Choice, IDS_CHOICES_CORE_SIZES},
    {Key::Voltage, Choice, IDS_VOLTAGES},
    {Key::FlexibleCores, YesNo},
    {Key::Category, Category},
};

// The kind defaults store every value as it comes.
constexpr PropertyKeyRow kKindDefaultRows[] = {
    {Key::Manufacturer, Text, 0, Plain},
    {Key::ChannelType, Choice, IDS_CHOICES_CHANNEL_TYPE, Plain},
    {Key::MountingMode, Choice, IDS_CHOICES_MOUNTING_MODE, Plain},
    {Key::Placement, Choice, IDS_CHOICES_PLACEMENT, Plain},
    {Key::HoleType, Choice, IDS_CHOICES_HOLE_TYPE, Plain},
    {Key::HoleShape, Choice, IDS_CHOICES_HOLE_SHAPE, Plain},
    {Key::Construction, Choice, 0, Plain},
    {Key::MaterialColor, Choice, IDS_CHOICES_MATERIAL_COLOR, Plain},
    {Key::MaterialSurface, Choice, 0, Plain},
    {Key::Density, Choice, IDS_CHOICES_DENSITY, Plain},
    {Key::CableType, Choice, IDS_CHOICES_CABLE_TYPE, Plain},
    {Key::NumberOfCores, Text, 0, Plain},
    {Key::IncludeEarthCore, YesNo, 0, Plain},
    {Key::SizeOfCores, Choice, IDS_CHOICES_CORE_SIZES, Plain},
    {Key::Material, Choice, IDS_CHOICES_CABLE_MATERIAL, Plain},
    {Key::FixationHeight, Text, 0, Plain},
    {Key::Category, Category, 0, Plain},
};

// As with the selection, the rows name no storage and are Routed. The five yes/no keys also leave
// out the string id, since a check box has no choices.
constexpr PropertyKeyRow kPartRecordRows[] = {
    {Key::NumberOfPoles, Choice, IDS_CHOICES_POLES},
    {Key::CableType, Choice, IDS_CHOICES_CABLE_TYPE},
    {Key::Material, Choice, IDS_CHOICES_CABLE_MATERIAL},
    {Key::ChannelType, Choice, IDS_CHOICES_CHANNEL_TYPE},
    {Key::Groupable, YesNo},
    {Key::AutomaticTripping, YesNo},
    {Key::VirtualPart, YesNo},
    {Key::AdditiveAsCores, YesNo},
    {Key::IncludeEarthCore, YesNo},
};

using RowRebuild::Pages;
using RowRebuild::ProjectTree;
using RowUndo::ActivePanel;

// The last two columns are the undo stack and what is rebuilt. Renaming a panel rebuilds the
// project tree and takes no undo step, while a change of PanelFreeSpace takes a step on the active
// panel and rebuilds the pages. None exists in both RowUndo and RowRebuild, so it is written with
// its enum.
constexpr PropertyKeyRow kPanelRows[] = {
    {Key::PanelName, Text, 0, Plain, RowUndo::None, ProjectTree},
    {Key::PanelPlacementAlgorithm, Choice, 0, Plain, ActivePanel, Pages},
    // A manual layout is laid out once with the new space.
    {Key::PanelModularSpace, Text, 0, Routed, ActivePanel, Pages},
    {Key::PanelFreeSpace, Text, 0, Routed, ActivePanel, Pages},
    // Switching to the automatic layout may be refused.
    {Key::PanelPlacementFullAutomatic, Choice, 0, Routed, ActivePanel, Pages},
    // The two give the application temperature.
    {Key::AmbientTemperature, Choice, 0, Routed, RowUndo::None, Pages},
    {Key::OperatingTemperature, Choice, 0, Routed, RowUndo::None, Pages},
    {Key::PowerLossAutomaticMode, YesNo, 0, Plain, RowUndo::None, Pages},
    {Key::FlexibleCores, YesNo, 0, Plain, RowUndo::None, Pages},
};

// SizeOfCores is free text in millimetres here, though it is a choice for a selection or for the
// kind defaults.
constexpr PropertyKeyRow kOutputRows[] = {
    {Key::SizeOfCores, Text, 0, Millimetres},
    {Key::CableLength, Text, 0, Millimetres},
    {Key::LengthOfCores, Text, 0, Millimetres},
    {Key::FlexibleCores, YesNo, 0, Plain},
    // The current is a number the output keeps as such.
    {Key::Current, Text, 0, Routed},
};

}  // namespace

void LoadPropertyDisplayNames()
{
    // The names are set in list order, and each key is copied into a string of its own because the
    // table holds only views.
    for (const DisplayedPropertyKey& displayed : kDisplayedPropertyKeys)
        SetPropertyDisplayName(displayed.nDisplayNameId, std::string(displayed.key));
}

// The span views an array with static lifetime, so callers may keep it.
std::span<const PropertyKeyRow> GetPropertyRows(PropertyOwner owner)
{
    switch (owner) {
    case PropertyOwner::Component:
        return kComponentRows;
    case PropertyOwner::Selection:
        return kSelectionRows;
    case PropertyOwner::KindDefaults:
        return kKindDefaultRows;
    case PropertyOwner::PartRecord:
        return kPartRecordRows;
    case PropertyOwner::Panel:
        return kPanelRows;
    case PropertyOwner::Output:
        return kOutputRows;
    }
    // Reached only by a value outside the enumerators; the empty span then makes FindPropertyRow
    // fall back to its default row.
    return {};
}

// The search is linear and the first match wins, so a second row for the same key in one table
// would have no effect.
const PropertyKeyRow& FindPropertyRow(PropertyOwner owner, std::string_view key)
{
    // Static, because a reference to it is returned. Its key is empty, so a caller that must tell
    // an undeclared key from a declared one can compare the row's key with the one it asked for.
    // Looking up Manufacturer for a Panel ends here, for example.
    static constexpr PropertyKeyRow kNone{};
    for (const PropertyKeyRow& row : GetPropertyRows(owner)) {
        if (row.key == key)
            return row;
    }
    return kNone;
}
