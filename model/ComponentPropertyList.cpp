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
#include "model/PropertyKeys.h"
#include "model/PropertyRows.h"
#include "model/PropertyTable.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

bool IsOneOf(DeviceType type, std::initializer_list<DeviceType> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

std::unique_ptr<CVoBaseProp> NewGroup(int nCaption) { return std::make_unique<CVoGroupProp>(LoadResString(nCaption)); }

// A group that is shown only with rows.
void AddUnlessEmpty(CVoPropertyList& list, std::unique_ptr<CVoBaseProp> group)
{
    // An empty group is not handed over and is destroyed with its pointer, so no bare caption
    // appears.
    if (group->GetSubItemsCount() > 0)
        list.AddProperty(std::move(group));
}

// The value that every segment shares, or the marker of differing values.
std::string CommonSegmentValue(const CVoComponent& cable, const std::string& strKey, bool bHorizontalOnly)
{
    // The cap keeps the walk within the supported segments, even when the cable reports more.
    const int count = std::min(cable.GetNumberOfSegments(), kMaxCableSegments);
    std::string common;
    bool first = true;
    for (int segment = 1; segment <= count; ++segment) {
        // A vertical segment is left out of the comparison, so its value cannot turn a shared one
        // into a differing one.
        if (bHorizontalOnly && !cable.IsSegmentHorizontal(segment))
            continue;
        const std::string value = cable.GetProperty(strKey + std::to_string(segment));
        // The flag is needed because the first value may itself be empty: an empty value followed
        // by "A" must count as a difference, not as a first value.
        if (first) {
            common = value;
            first = false;
        } else if (value != common) {
            return LoadResString(IDS_DIFFERENT_VALUES);
        }
    }
    // Still empty when no segment took part, for example with horizontal segments asked for and
    // none present.
    return common;
}

}  // namespace

// The plain case of a row whose value is stored under the key itself, without a segment suffix.
void CVoComponent::AddPropertyRow(CVoBaseProp& group, std::string_view key, const PropertyRowSpec& spec)
{
    AddSegmentPropertyRow(group, key, std::string(), spec);
}

// Builds one row of the kind that the property table declares for the key and moves it into the
// group. The suffix serves to read the value alone: with key Placement and suffix "2" the value
// comes from "Placement2", while caption, declaration and the key carried by the row stay those of
// Placement.
void CVoComponent::AddSegmentPropertyRow(CVoBaseProp& group, std::string_view key, const std::string& strSuffix,
                                         const PropertyRowSpec& spec)
{
    const PropertyKeyRow& declared = FindPropertyRow(PropertyOwner::Component, key);
    const std::string strKey(key);
    const std::string caption = GetPropertyDisplayName(strKey);
    std::string value = GetProperty(strKey + strSuffix);
    std::unique_ptr<CVoBaseProp> row;
    if (declared.value == RowValue::Category) {
        // A category row shows the category's name instead of the value read above.
        row = std::make_unique<CVoCategoryProp>(caption, GetProperty(Key::CategoryName), OBJECT_COMPONENT, strKey);
        row->AllowEdit(false);
    } else if (declared.value == RowValue::YesNo) {
        // Automatic power loss is the default: only an explicit "Off" clears it.
        const bool on = key == Key::PowerLossAutomaticMode ? value != "Off" : EqualsNoCase(value, "On");
        row = std::make_unique<CVoBooleanProp>(caption, on, OBJECT_COMPONENT, strKey);
    } else {
        // These keys are shown differently from how they are stored. The changes are made to the
        // local copy, so the component keeps its own text.
        if (key == Key::DeviceType)
            value = ::GetDeviceTypeDisplayName(value);
        else if (key == Key::Partnumber && IsGenericPart())
            value.clear();
        else if (key == Key::PositionOfTags)
            value = TagPositionText(value);
        row = std::make_unique<CVoStringProp>(caption, std::move(value), OBJECT_COMPONENT, strKey);
        // A choice list named by the caller goes before the declared one, and an ID of 0 means
        // none. The caller's option text is used when neither names a list.
        const int choices = spec.nChoicesId != 0 ? spec.nChoicesId : declared.nChoicesId;
        const std::string options = choices != 0 ? LoadResString(choices) : spec.strOptions;
        // The active segment gets its choices even when the option text is empty, because the
        // entry for all segments is added here and is not part of that text.
        if (!options.empty() || key == Key::ActiveSegment) {
            AddRowChoices(*row, options, key != Key::ActiveSegment && key != Key::PositionOfTags && key != Key::Source);
            if (key == Key::ActiveSegment)
                row->AddOption(LoadResString(IDS_ALL_SEGMENTS));
        }
    }
    row->Enable(spec.bEditable);
    group.AddSubItem(std::move(row));
}

// What the groups read before any of them is added: the fixing group gives the component
// distances of its own, which would make it read as fixed for the groups after it.
struct CVoComponent::CRyListScope {
    DeviceType nType;
    // Decides for many rows whether the user may edit them: a generic part has no catalog record
    // to supply the values.
    bool bGeneric;
    // False for a component with its own DistanceX and for graphics, rooms and categories. It
    // locks position, mounting and electrical rows together.
    bool bEditable;
    bool bNameEditable;
    // Adds the source row and the power loss group to panel devices, and the core rows to an
    // output's cable group.
    bool bPowerLoss;
    // Adds the colour, density and surface rows to the mounting group, and shows a cable's pair
    // and concentric core rows even when they are empty.
    bool bTarvo;
    // Leaves out the part rows, the logical group, the part list and the comment row in the
    // installation layout.
    bool bBuilding;
    // Leaves out the part rows and the part list in the installation layout, and the cable group
    // of a cable.
    bool bTransparent;
};

// Entry point of the grid: it reads the scope once, adds the general group and hands over to the
// installation or the panel layout. Filling the list is not a pure read, since some groups write
// or remove properties of the component on the way.
void CVoComponent::FillPropertyList(CVoPropertyList& list, TreeType nTreeType, int nOriginX, int nOriginY,
                                    int nObjectID)
{
    const DeviceType type = GetDeviceType();
    // The values are matched to the fields by position, so a new field of CRyListScope needs its
    // value at the same place here.
    const CRyListScope scope{
        type,
        IsGenericPart(),
        !HasOwnProperty(Key::DistanceX) && !IsOneOf(type, {DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_CATEGORY}),
        !IsGeneralAutomaticAnnotation(),
        IsPowerLossAvailable(),
        IsGeneralTarvoMode(),
        IsBuildingElement(),
        IsTransparent(),
    };
    // The general group joins the list before its rows exist, which puts it first; the reference
    // is then used to fill it in place.
    CVoBaseProp& general = *list.AddProperty(NewGroup(IDS_GROUP_GENERAL));
    // An output takes the installation layout in whatever tree it is shown.
    if (nTreeType == TREE_INSTALLATION || nTreeType == TREE_CATEGORY || type == DEVTYPE_OUTPUT)
        AddInstallationGroups(list, general, scope, nOriginX, nOriginY);
    else
        AddPanelDeviceGroups(list, general, scope, IsPanelTree(nTreeType) && scope.bGeneric);
    SetListTarget(list, {PropertyRowOwner::Component, nTreeType, nObjectID});
}

// Chooses between three layouts: a short circuit, a generic part in a panel tree, and the rest. A
// generic part shown outside a panel tree arrives with bGenericInTree false and is laid out like a
// catalog part.
void CVoComponent::AddPanelDeviceGroups(CVoPropertyList& list, CVoBaseProp& general, const CRyListScope& scope,
                                        bool bGenericInTree)
{
    AddPanelGeneralRows(general, scope, bGenericInTree);
    if (scope.nType == DEVTYPE_SHORT_CIRCUIT) {
        // The false leaves the group without its part rows; the caption is still shown.
        AddAssemblyGroup(list, false);
    } else if (bGenericInTree) {
        AddPanelLogicalGroup(list, scope, true);
        AddTerminalGroup(list, scope.nType);
        AddAssemblyGroup(list, false);
    } else {
        // A cabinet part has neither logical nor power loss rows, but keeps its size, parts and
        // comment-free closing group.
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

// The calls fix the order of the groups on screen. Most of these methods test the device type
// themselves and add nothing when it does not fit, so no type switch is needed here.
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
    // The group itself is added in each case; the condition decides whether the part numbers are
    // listed in it.
    AddAssemblyGroup(
        list, !scope.bBuilding && !scope.bTransparent &&
                  !IsOneOf(type, {DEVTYPE_CATEGORY, DEVTYPE_OUTPUT, DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_REFERENCE,
                                  DEVTYPE_CONNECTION_POINT, DEVTYPE_BUILDING_WALL_DUCT}));
    AddMiscellaneousGroup(
        list, !scope.bBuilding && !IsOneOf(type, {DEVTYPE_CATEGORY, DEVTYPE_OUTPUT, DEVTYPE_GRAPHIC, DEVTYPE_ROOM}));
}

void CVoComponent::AddFunctionLocationRows(CVoBaseProp& general)
{
    // Both conditions must hold: the device can carry a name, and the function and location mode
    // is on.
    if (!IsNameableDevice() || !IsGeneralFunctionLocationMode())
        return;
    AddPropertyRow(general, Key::Function, {.bEditable = true});
    AddPropertyRow(general, Key::Location, {.bEditable = true});
}

// The variants differ in more than their order: a short circuit has no part number or manufacturer
// row, and the manufacturer can be edited for a generic part in the tree.
void CVoComponent::AddPanelGeneralRows(CVoBaseProp& general, const CRyListScope& scope, bool bGenericInTree)
{
    AddFunctionLocationRows(general);
    AddPropertyRow(general, Key::DeviceName, {.bEditable = scope.bNameEditable});
    if (scope.nType == DEVTYPE_SHORT_CIRCUIT) {
        AddPropertyRow(general, Key::Description);
        AddPropertyRow(general, Key::DeviceType);
    } else if (bGenericInTree) {
        AddPropertyRow(general, Key::Partnumber);
        AddPropertyRow(general, Key::Description);
        AddPropertyRow(general, Key::Manufacturer, {.bEditable = true});
        AddPropertyRow(general, Key::DeviceType);
    } else {
        AddPropertyRow(general, Key::Partnumber);
        AddPropertyRow(general, Key::Description);
        AddPropertyRow(general, Key::DeviceType);
        AddPropertyRow(general, Key::Manufacturer);
    }
}

// A generic part's values are the user's to give; a catalog part's come from its record, with the
// protection rows it has.
void CVoComponent::AddPanelLogicalGroup(CVoPropertyList& list, const CRyListScope& scope, bool bGenericInTree)
{
    CVoBaseProp& logical = *list.AddProperty(NewGroup(IDS_GROUP_LOGICAL));
    const bool own = bGenericInTree;
    // The pole choices are offered with an editable row; otherwise the 0 leaves it to the
    // declaration in the property table.
    AddPropertyRow(logical, Key::NumberOfPoles, {.bEditable = own, .nChoicesId = own ? IDS_CHOICES_POLES : 0});
    AddPropertyRow(logical, Key::RatedCurrent, {.bEditable = own});
    AddPropertyRow(logical, Key::BreakingCapacity, {.bEditable = own});
    AddPropertyRow(logical, Key::PhaseNumber, {.bEditable = true});
    if (!own && !GetProperty(Key::TimeCurrentTripping).empty())
        AddPropertyRow(logical, Key::TimeCurrentTripping);
    // The class and sensitivity rows depend on the protection value alone, so they appear with it
    // even when they are empty themselves.
    if (!own && !GetProperty(Key::ResidualCurrentProtection).empty()) {
        AddPropertyRow(logical, Key::ResidualCurrentProtection);
        AddPropertyRow(logical, Key::ResidualCurrentProtectionClass);
        AddPropertyRow(logical, Key::ResidualCurrentProtectionSensitivity);
    }
    if (scope.bPowerLoss)
        AddPropertyRow(logical, Key::Source, {.strOptions = GetProperty(Key::SourceOptions)});
}

void CVoComponent::AddPowerLossGroup(CVoPropertyList& list)
{
    CVoBaseProp& loss = *list.AddProperty(NewGroup(IDS_GROUP_POWER_LOSS));
    // Just an explicit "Off" means manual. An unset mode counts as automatic, in step with how
    // AddSegmentPropertyRow fills the mode's checkbox.
    const bool manual = GetProperty(Key::PowerLossAutomaticMode) == "Off";
    AddPropertyRow(loss, Key::PowerLossAutomaticMode, {.bEditable = true});
    AddPropertyRow(loss, Key::ConcurrencyFactor, {.bEditable = manual});
    AddPropertyRow(loss, Key::SizeOfCores, {.bEditable = true, .nChoicesId = IDS_CHOICES_PANEL_CORE_SIZES});
    AddPropertyRow(loss, Key::FlexibleCores, {.bEditable = true});
    // The length can be edited in manual mode, and also in automatic mode when the source ID is
    // the text "-1".
    AddPropertyRow(loss, Key::LengthOfCores, {.bEditable = manual || GetProperty(Key::SourceID) == "-1"});
    // The removal has to follow the rows, because both the manual flag and the mode row read this
    // property.
    RemoveProperty(Key::PowerLossAutomaticMode);
}

void CVoComponent::AddPanelPhysicalGroup(CVoPropertyList& list)
{
    CVoBaseProp& physical = *list.AddProperty(NewGroup(IDS_GROUP_PHYSICAL));
    AddPropertyRow(physical, Key::Width);
    AddPropertyRow(physical, Key::Height);
    AddPropertyRow(physical, Key::Depth);
}

// Adds the terminal name and one ID row per pole, for end terminals alone.
void CVoComponent::AddTerminalGroup(CVoPropertyList& list, DeviceType nType)
{
    if (nType != DEVTYPE_END_TERMINAL)
        return;
    auto terminal = NewGroup(IDS_GROUP_TERMINAL);
    AddPropertyRow(*terminal, Key::TerminalName, {.bEditable = true});
    // At most four ID rows: six poles still give TerminalID1 to TerminalID4, and no poles leave
    // the name row alone.
    const int poles = std::min(GetNumberOfPoles(), 4);
    // Unlike a segment suffix, the number is part of the key that is looked up in the property
    // table, so a higher limit needs declarations for the added keys.
    for (int pole = 1; pole <= poles; ++pole)
        AddPropertyRow(*terminal, "TerminalID" + std::to_string(pole), {.bEditable = true});
    AddUnlessEmpty(list, std::move(terminal));
}

void CVoComponent::AddInstallationGeneralRows(CVoBaseProp& general, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    // An output's name stays editable even under automatic annotation, and it has no function and
    // location rows.
    if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(general, Key::DeviceName, {.bEditable = true});
    } else {
        AddFunctionLocationRows(general);
        AddPropertyRow(general, Key::DeviceName, {.bEditable = scope.bNameEditable});
    }
    if (type == DEVTYPE_PANEL)
        AddPropertyRow(general, Key::PanelLabel);
    // Bare types have no part behind them worth a row, so part number, description, device type
    // and manufacturer are left out together.
    const bool bare = scope.bBuilding || scope.bTransparent ||
                      IsOneOf(type, {DEVTYPE_REFERENCE, DEVTYPE_OUTPUT, DEVTYPE_CONNECTION_POINT, DEVTYPE_GRAPHIC,
                                     DEVTYPE_ROOM, DEVTYPE_CATEGORY});
    if (!bare) {
        AddPropertyRow(general, Key::Partnumber);
        AddPropertyRow(general, Key::Description);
        AddPropertyRow(general, Key::DeviceType);
    }
    // A wall duct is not bare and shows its part rows, but no manufacturer.
    if (!bare && type != DEVTYPE_BUILDING_WALL_DUCT)
        AddPropertyRow(general, Key::Manufacturer, {.bEditable = scope.bGeneric});
    if (type == DEVTYPE_ROOM) {
        AddPropertyRow(general, Key::RoomName, {.bEditable = true});
        AddPropertyRow(general, Key::RoomSize);
        AddPropertyRow(general, Key::RoomType, {.bEditable = true});
    }
}

void CVoComponent::AddLogicalGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    // These types have no place in the circuit rows below, so the group is not even created.
    if (scope.bBuilding || IsChannelPieceType(type) ||
        IsOneOf(type, {DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_CATEGORY, DEVTYPE_CABLE, DEVTYPE_BUILDING_WALL_DUCT}))
        return;
    auto logical = NewGroup(IDS_GROUP_LOGICAL);
    AddPropertyRow(*logical, Key::PanelName);
    // An output's name is typed in freely. The other types pick theirs from the link options, and
    // without options the row is locked.
    if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(*logical, Key::OutputName, {.bEditable = true});
        AddPropertyRow(*logical, Key::Destination, {.bEditable = true});
    } else {
        const std::string links = GetProperty(Key::OutputLinkOptions);
        AddPropertyRow(*logical, Key::OutputName, {.bEditable = !links.empty(), .strOptions = links});
    }
    if (type == DEVTYPE_CONSUMER) {
        AddPropertyRow(*logical, Key::SwitchCode, {.bEditable = true});
        // The circuit group row depends on the language of the user interface, not on the device.
        if (GetLanguageIndex() == UILANG_NDL)
            AddPropertyRow(*logical, Key::CircuitGroup);
    }
    // A reference has a second link, for its incoming side, with options of its own; again no
    // options means a locked row.
    if (type == DEVTYPE_REFERENCE) {
        const std::string links = GetProperty(Key::ReferenceLinkOptions);
        AddPropertyRow(*logical, Key::ReferenceLinkNameIn, {.bEditable = !links.empty(), .strOptions = links});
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
    // Free scaling needs a generic part that is no cable and is not locked by the scope;
    // IsScalable then has the last word.
    const bool scalable = scope.bGeneric && !cable && scope.bEditable;
    const bool canScale = scalable && IsScalable();
    // When free scaling is ruled out, a horizontal channel can still have its length edited and a
    // vertical one its height. A catalog channel of the horizontal type thus has an editable
    // length, but locked width and height.
    AddPropertyRow(*physical, Key::Length, {.bEditable = scalable ? canScale : type == DEVTYPE_CHANNEL_HORIZONTAL});
    if (!cable) {
        AddPropertyRow(*physical, Key::Width, {.bEditable = scalable && canScale});
        AddPropertyRow(*physical, Key::Height, {.bEditable = scalable ? canScale : type == DEVTYPE_CHANNEL_VERTICAL});
    } else {
        // A cable has no width and height; the parts of its length and their total take that
        // place.
        AddPropertyRow(*physical, Key::LengthVirtual);
        AddPropertyRow(*physical, Key::LengthAdditional);
        AddPropertyRow(*physical, Key::LengthTotal);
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
    // The row is first added with the stored position and then given the shifted text, so the
    // component's property stays in its own coordinates.
    AddPropertyRow(*positioning, Key::Position, {.bEditable = editable});
    CPoint position;
    // With a position of 1200, 800 and an origin of 200, 300 the row shows the point 1000, 500. A
    // text that cannot be parsed stays in the row as stored.
    if (ParsePointMm(GetProperty(Key::Position), position)) {
        // The last row is taken to be the position row, so nothing may be added to the group
        // between it and this line.
        CVoBaseProp& row = *positioning->GetSubItem(positioning->GetSubItemsCount() - 1);
        row.SetValue(FormatPointMm(position.x - nOriginX, position.y - nOriginY));
    }
    AddPropertyRow(*positioning, Key::Angle, {.bEditable = editable});
    if (type == DEVTYPE_BUILDING_DOOR)
        AddPropertyRow(*positioning, Key::Mirror, {.bEditable = editable});
    if (IsPanelConsumerOrReference() || IsChannelPieceType(type)) {
        AddPropertyRow(*positioning, Key::PositionOfTags, {.bEditable = true});
        // Excluding tags is offered just to these two types, and just where the tag position row
        // is shown.
        if (type == DEVTYPE_REFERENCE || type == DEVTYPE_CONNECTION_POINT)
            AddPropertyRow(*positioning, Key::ExcludeTags, {.bEditable = true});
    }
    AddUnlessEmpty(list, std::move(positioning));
}

// The distances are measured anew from the fixation points each time the list is shown.
void CVoComponent::AddFixingGroup(CVoPropertyList& list, DeviceType nType)
{
    // One own distance is enough. A component with DistanceY alone can be given its DistanceX
    // here, after the scope was read.
    if (nType == DEVTYPE_OUTPUT || (!HasOwnProperty(Key::DistanceX) && !HasOwnProperty(Key::DistanceY)))
        return;
    CPoint fixation;
    CPoint origin;
    // Both points must parse; otherwise the distances stored earlier are shown unchanged.
    if (ParsePointMm(GetProperty(Key::FixationPoint), fixation) &&
        ParsePointMm(GetProperty(Key::FixationOriginPoint), origin)) {
        // The distance has no direction: a fixation at 300 with its origin at 500 gives 200, as
        // does the reverse. The result is stored in the component, because the rows below read it
        // from there.
        SetProperty(Key::DistanceX, FormatLengthMm(std::abs(fixation.x - origin.x)));
        SetProperty(Key::DistanceY, FormatLengthMm(std::abs(fixation.y - origin.y)));
    }
    CVoBaseProp& fixing = *list.AddProperty(NewGroup(IDS_GROUP_FIXING));
    AddPropertyRow(fixing, Key::DistanceX, {.bEditable = true});
    AddPropertyRow(fixing, Key::DistanceY, {.bEditable = true});
}

// The first matching branch decides the rows. The Construction key occurs in several of them with
// a different choice list each, so the list is given by the caller rather than by the property
// table.
void CVoComponent::AddMountingGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    if (type == DEVTYPE_OUTPUT)
        return;
    const bool editable = scope.bEditable;
    const bool generic = scope.bGeneric;
    auto mounting = NewGroup(IDS_GROUP_MOUNTING);
    if (IsConsumer() || type == DEVTYPE_PANEL) {
        AddPropertyRow(*mounting, Key::MountingMode, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Placement, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Construction, {.bEditable = editable, .nChoicesId = IDS_CHOICES_CONSTRUCTION1});
        // Colour and density belong to the part, so they follow the generic flag, whereas the
        // mounting rows around them follow the editable flag.
        if (scope.bTarvo) {
            AddPropertyRow(*mounting, Key::MaterialColor, {.bEditable = generic});
            AddPropertyRow(*mounting, Key::Density, {.bEditable = generic});
        }
        AddPropertyRow(*mounting, Key::FixationHeight, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Category, {.bEditable = editable});
    } else if (type == DEVTYPE_BUILDING_WALL_DUCT) {
        AddPropertyRow(*mounting, Key::HoleType, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::HoleShape, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Construction, {.bEditable = editable, .nChoicesId = IDS_CHOICES_CONSTRUCTION2});
        AddPropertyRow(*mounting, Key::MaterialSurface,
                       {.bEditable = editable, .nChoicesId = IDS_CHOICES_MATERIAL_SURFACE2});
        AddPropertyRow(*mounting, Key::FixationHeight, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Category, {.bEditable = editable});
    } else if (type == DEVTYPE_CABLE) {
        // A cable is mounted segment by segment, so its rows come from the active segment; the
        // category applies to the whole cable.
        AddSegmentRows(*mounting, editable);
        AddPropertyRow(*mounting, Key::Category, {.bEditable = editable});
    } else if (IsChannelPieceType(type)) {
        AddPropertyRow(*mounting, Key::ChannelType, {.bEditable = generic});
        AddPropertyRow(*mounting, Key::MountingMode, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Placement, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Construction, {.bEditable = editable, .nChoicesId = IDS_CHOICES_CONSTRUCTION3});
        if (scope.bTarvo) {
            AddPropertyRow(*mounting, Key::MaterialColor, {.bEditable = generic});
            AddPropertyRow(*mounting, Key::MaterialSurface,
                           {.bEditable = generic, .nChoicesId = IDS_CHOICES_MATERIAL_SURFACE1});
        }
        AddPropertyRow(*mounting, Key::FixationHeight, {.bEditable = editable});
        AddPropertyRow(*mounting, Key::Category, {.bEditable = editable});
    } else {
        // Graphics, rooms and categories match neither condition of this branch. Their group stays
        // empty and is dropped at the end.
        if (!IsOneOf(type, {DEVTYPE_GRAPHIC, DEVTYPE_ROOM, DEVTYPE_CATEGORY}))
            AddPropertyRow(*mounting, Key::FixationHeight, {.bEditable = editable});
        if (type == DEVTYPE_REFERENCE || type == DEVTYPE_CONNECTION_POINT)
            AddPropertyRow(*mounting, Key::Category, {.bEditable = editable});
    }
    AddUnlessEmpty(list, std::move(mounting));
}

// A device fed by a panel takes its voltage from there.
void CVoComponent::AddElectricalGroup(CVoPropertyList& list, const CRyListScope& scope)
{
    const DeviceType type = scope.nType;
    const bool editable = scope.bEditable;
    auto electrical = NewGroup(IDS_GROUP_ELECTRICAL);
    // The lambda captures by reference and is used within this method alone, so the references
    // stay valid. It keeps the voltage rule the same for consumers and panels.
    const auto addVoltage = [&](CVoBaseProp& group) {
        if (GetProperty(Key::PanelName).empty())
            AddPropertyRow(group, Key::Voltage, {.bEditable = editable, .nChoicesId = IDS_VOLTAGES});
        else
            AddPropertyRow(group, Key::Voltage);
    };
    const bool unconnected = GetNumberOfConnections() == 0;
    if (IsConsumer()) {
        AddPropertyRow(*electrical, Key::Power, {.bEditable = editable});
        AddPropertyRow(*electrical, Key::Current, {.bEditable = editable});
        addVoltage(*electrical);
        // The exact comparison works because the voltage is parsed from text with two decimals,
        // and "400.00V" gives exactly 400.0. It is the same voltage at which the power factor
        // enters the current calculation.
        if (GetVoltage() == 400.0) {
            // The default is stored before the row is added, as the row reads the property and
            // would otherwise have no own value to show.
            if (!HasOwnProperty(Key::CosinePi))
                SetProperty(Key::CosinePi, "1.00");
            AddPropertyRow(*electrical, Key::CosinePi, {.bEditable = editable});
        }
    } else if (type == DEVTYPE_PANEL) {
        AddPropertyRow(*electrical, Key::Power);
        AddPropertyRow(*electrical, Key::Current);
        addVoltage(*electrical);
    } else if (type == DEVTYPE_OUTPUT) {
        // Power and current are the user's to give while nothing is connected; the voltage stays
        // editable either way.
        AddPropertyRow(*electrical, Key::Power, {.bEditable = unconnected});
        AddPropertyRow(*electrical, Key::Current, {.bEditable = unconnected});
        AddPropertyRow(*electrical, Key::Voltage, {.bEditable = true, .nChoicesId = IDS_VOLTAGES});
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
    // A transparent cable matches neither branch, so its group stays empty and is not shown.
    if (type == DEVTYPE_CABLE && !scope.bTransparent) {
        AddPropertyRow(*cableGroup, Key::CableType, {.bEditable = generic});
        AddPropertyRow(*cableGroup, Key::CableCode, {.bEditable = generic});
        AddPropertyRow(*cableGroup, Key::NumberOfCores, {.bEditable = generic});
        AddPropertyRow(*cableGroup, Key::SizeOfCores, {.bEditable = generic, .nChoicesId = IDS_CHOICES_CORE_SIZES});
        AddPropertyRow(*cableGroup, Key::IncludeEarthCore, {.bEditable = generic});
        AddPropertyRow(*cableGroup, Key::Material, {.bEditable = generic});
        for (const PropertyKey& key : {Key::NumberOfPairs, Key::SizeOfConcentricCore}) {
            // Without the mode, an empty value has no row, so these two appear just for cables
            // that have them.
            if (scope.bTarvo || !GetProperty(key).empty())
                AddPropertyRow(*cableGroup, key, {.bEditable = generic});
        }
    } else if (type == DEVTYPE_OUTPUT) {
        AddPropertyRow(*cableGroup, Key::CableType, {.bEditable = unconnected});
        AddPropertyRow(*cableGroup, Key::CableCode, {.bEditable = unconnected});
        AddPropertyRow(*cableGroup, Key::NumberOfCores, {.bEditable = unconnected});
        AddPropertyRow(*cableGroup, Key::SizeOfCores, {.bEditable = unconnected, .nChoicesId = IDS_CHOICES_CORE_SIZES});
        // These two rows stay editable with connections present, unlike the cable rows around
        // them.
        if (scope.bPowerLoss) {
            AddPropertyRow(*cableGroup, Key::FlexibleCores, {.bEditable = true});
            AddPropertyRow(*cableGroup, Key::LengthOfCores, {.bEditable = true});
            RemoveProperty(Key::PowerLossAutomaticMode);
        }
        AddPropertyRow(*cableGroup, Key::CableLength, {.bEditable = unconnected});
    }
    AddUnlessEmpty(list, std::move(cableGroup));
}

void CVoComponent::AddAssemblyGroup(CVoPropertyList& list, bool bListParts)
{
    // The group is added before the checks below, so its caption appears even without an assembly
    // or a part list.
    CVoBaseProp& group = *list.AddProperty(NewGroup(IDS_GROUP_ASSEMBLY));
    const CVoAssembly* assembly = GetAssembly();
    if (!bListParts || assembly == nullptr)
        return;
    for (const std::string& partnumber : assembly->GetPartnumbers()) {
        // The row is built by hand because a listed part is not a property of the component: it
        // carries "-1" where the other rows carry their property key, and it is disabled.
        auto row =
            std::make_unique<CVoStringProp>(LoadResString(IDS_PROP_PARTNUMBER), partnumber, OBJECT_COMPONENT, "-1");
        row->Enable(false);
        group.AddSubItem(std::move(row));
    }
}

// The caller decides about the comment row; without it the group still closes the list with its
// caption.
void CVoComponent::AddMiscellaneousGroup(CVoPropertyList& list, bool bComment)
{
    CVoBaseProp& miscellaneous = *list.AddProperty(NewGroup(IDS_GROUP_MISCELLANEOUS));
    if (bComment)
        AddPropertyRow(miscellaneous, Key::Comment, {.bEditable = true});
}

// Shows the mounting rows of the active segment, or of all segments at once. The text of the
// active segment serves as the key suffix: "2" reads "Placement2". For all segments the suffix is
// the display text of that choice, under which shared values are stored for the time of this call.
void CVoComponent::AddSegmentRows(CVoBaseProp& group, bool bEditable)
{
    const std::string active = GetProperty(Key::ActiveSegment);
    AddPropertyRow(group, Key::ActiveSegment,
                   {.bEditable = bEditable, .strOptions = GetProperty(Key::ActiveSegmentOptions)});
    AddPropertyRow(group, Key::NumberOfSegments);
    AddSegmentPropertyRow(group, Key::Orientation, active);

    // The choice is recognised by its text from the string table, the same text that
    // AddSegmentPropertyRow adds as an option.
    const bool all = active == LoadResString(IDS_ALL_SEGMENTS);
    static constexpr PropertyKey kCommonKeys[] = {Key::MountingMode, Key::Placement, Key::Construction,
                                                  Key::FixationHeight};
    if (all) {
        for (const PropertyKey& key : kCommonKeys) {
            const bool horizontalOnly = std::string(key) == Key::FixationHeight;
            // With "A" in both Placement1 and Placement2 the temporary value is "A"; with "A" and
            // "B" it is the marker of differing values. The rows below then read it like that of a
            // single segment.
            SetProperty(key + active, CommonSegmentValue(*this, key, horizontalOnly));
        }
    }
    AddSegmentPropertyRow(group, Key::MountingMode, active, {.bEditable = bEditable});
    AddSegmentPropertyRow(group, Key::Placement, active, {.bEditable = bEditable});
    AddSegmentPropertyRow(group, Key::Construction, active,
                          {.bEditable = bEditable, .nChoicesId = IDS_CHOICES_CONSTRUCTION4});
    // A vertical segment has no fixation height row, which is also why CommonSegmentValue skips
    // such segments for this key.
    if (GetProperty(Key::Orientation + active) != LoadResString(IDS_ORIENTATION_VERTICAL))
        AddSegmentPropertyRow(group, Key::FixationHeight, active, {.bEditable = bEditable});
    if (all) {
        // The temporary values go once the last row has read them; left in place, they would
        // remain among the component's properties as if they belonged to a segment.
        for (const PropertyKey& key : kCommonKeys)
            RemoveProperty(key + active);
    }
}
