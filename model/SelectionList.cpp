/*
 * Fills a property list for several selected components at once, showing the value they share or a
 * text saying that the values differ. FillSelectionPropertyList first works out what the selection
 * has in common, its device type and a few yes/no traits, and from these decides the groups, the
 * rows and which rows may be edited. Each row goes through AddSelectionPropertyRow, which joins
 * the key's declaration in the property table with the spec given by the fill.
 * GetCommonPropertyValue supplies the shown value. Nothing here changes the components.
 */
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
#include "model/PropertyKeys.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "model/PropertyTable.h"
#include "model/TreeType.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// A null entry fails the test, but an empty selection passes it, so a caller that needs at least
// one component has to check that itself.
template <typename Test>
bool AllOf(const ComponentSelection& selection, Test test)
{
    return std::all_of(selection.begin(), selection.end(), [&](const CVoComponent* c) { return c && test(*c); });
}

}  // namespace

// Returns -1 as the device type when the selection is empty, holds a null or mixes types. With
// bTransparentCounts set, a single transparent component also gives -1.
DeviceType GetCommonDeviceType(const ComponentSelection& selection, bool bTransparentCounts)
{
    if (selection.empty() || selection.front() == nullptr)
        return static_cast<DeviceType>(-1);
    const DeviceType common = selection.front()->GetDeviceType();
    // The first component is visited again on purpose: its type matches itself, but its
    // transparency has not been tested yet.
    for (const CVoComponent* component : selection) {
        if (component == nullptr || component->GetDeviceType() != common ||
            (bTransparentCounts && component->IsTransparent()))
            return static_cast<DeviceType>(-1);
    }
    return common;
}

// The different-values text comes back as an ordinary string, so a caller that goes on to
// translate or interpret the value must compare with IDS_DIFFERENT_VALUES first. An empty
// selection gives an empty string.
std::string GetCommonPropertyValue(const ComponentSelection& selection, const std::string& strKey)
{
    if (selection.empty() || selection.front() == nullptr)
        return std::string();
    const std::string value = selection.front()->GetProperty(strKey);
    // The stored texts are compared, before any translation for display.
    for (const CVoComponent* component : selection) {
        if (component == nullptr || component->GetProperty(strKey) != value)
            return LoadResString(IDS_DIFFERENT_VALUES);
    }
    // A component without a stored tag position counts as position 0, so the row shows the first
    // position's name and not an empty text.
    if (strKey == Key::PositionOfTags)
        return TagPositionText(value.empty() ? std::string("0") : value);
    return value;
}

bool AllGenericParts(const ComponentSelection& selection)
{
    return AllOf(selection, [](const CVoComponent& c) { return c.IsGenericPart(); });
}

// Null entries are skipped here and do not decide the result, unlike in the All tests; an empty
// selection gives false.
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

// Builds one row for the key and hands it to the group, which then owns it. The declared value
// picks the row class: category picker, check box or text, the last with choices where there are
// some.
void AddSelectionPropertyRow(const ComponentSelection& selection, TreeType nTreeType, CVoBaseProp& group,
                             std::string_view key, const PropertyRowSpec& spec)
{
    const PropertyKeyRow& declared = FindPropertyRow(PropertyOwner::Selection, key);
    const std::string strKey(key);
    // The data word tells selections in a panel tree from those in the other trees.
    const int dataWord = IsPanelTree(nTreeType) ? DATAWORD_PANEL_SELECTION : DATAWORD_SELECTION;
    const std::string caption = GetPropertyDisplayName(strKey);
    std::string value = GetCommonPropertyValue(selection, strKey);
    // The different-values text is no device type and must not go through the type's name lookup.
    if (key == Key::DeviceType && value != LoadResString(IDS_DIFFERENT_VALUES))
        value = ::GetDeviceTypeDisplayName(value);
    std::unique_ptr<CVoBaseProp> row;
    if (declared.value == RowValue::Category) {
        // The picker shows the shared CategoryName, while the row keeps the Category key it was
        // asked for.
        row = std::make_unique<CVoCategoryProp>(caption, GetCommonPropertyValue(selection, Key::CategoryName), dataWord,
                                                strKey);
        row->AllowEdit(false);
    } else if (declared.value == RowValue::YesNo) {
        // Only "On", in either letter case, ticks the box; an empty value leaves it unticked.
        row = std::make_unique<CVoBooleanProp>(caption, EqualsNoCase(value, "On"), dataWord, strKey);
    } else {
        row = std::make_unique<CVoStringProp>(caption, std::move(value), dataWord, strKey);
        // The spec's string id goes before the declared one, and the spec's own text is used only
        // when both are 0. Construction has no declaration for a selection, so its choices come
        // from the spec.
        const int choices = spec.nChoicesId != 0 ? spec.nChoicesId : declared.nChoicesId;
        const std::string options = choices != 0 ? LoadResString(choices) : spec.strOptions;
        // Choices are added even if the key is not declared as Choice; without them the row stays
        // free text. An empty choice goes last, except for ActiveSegment and PositionOfTags.
        if (!options.empty())
            AddRowChoices(*row, options, key != Key::ActiveSegment && key != Key::PositionOfTags);
    }
    row->Enable(spec.bEditable);
    group.AddSubItem(std::move(row));
}

// The groups and rows appear in the order they are added here, so moving a block moves it in the
// list too. Rows without a spec are read-only.
void FillSelectionPropertyList(CVoPropertyList& list, TreeType nTreeType, const ComponentSelection& selection)
{
    // Transparent components do not break the common type here; transparency is looked at on its
    // own below, where it locks the manufacturer.
    const DeviceType common = GetCommonDeviceType(selection, false);
    const bool generic = AllGenericParts(selection);
    const bool transparent = AnyTransparent(selection);
    const bool channels = AllChannels(selection);
    const bool nameable = AllNameable(selection);
    const bool panelTree = IsPanelTree(nTreeType);
    const bool consumer = common == DEVTYPE_CONSUMER;
    const bool cable = common == DEVTYPE_CABLE;
    const auto add = [&](CVoBaseProp& group, std::string_view key, const PropertyRowSpec& spec = {}) {
        AddSelectionPropertyRow(selection, nTreeType, group, key, spec);
    };
    // The group is put in the list first and filled through the returned reference, so the list
    // owns it from the start.
    const auto group = [&](int caption) -> CVoBaseProp& {
        return *list.AddProperty(std::make_unique<CVoGroupProp>(LoadResString(caption)));
    };

    CVoBaseProp& general = group(IDS_GROUP_GENERAL);
    if (nameable && IsGeneralFunctionLocationMode()) {
        add(general, Key::Function, {.bEditable = true});
        add(general, Key::Location, {.bEditable = true});
    }
    for (const PropertyKey& key : {Key::DeviceName, Key::Partnumber, Key::Description, Key::DeviceType})
        add(general, key);
    // Part data such as the manufacturer can be edited only if every selected component is a
    // generic part; here a single transparent one locks it as well.
    if (consumer || cable || channels)
        add(general, Key::Manufacturer, {.bEditable = !transparent && generic});
    if (panelTree && (common == DEVTYPE_CABINET || common == DEVTYPE_FRONT_PLATE))
        add(general, Key::Manufacturer, {.bEditable = generic});
    // A mixed selection has type -1, fails the lower bound and gets no logical group from this
    // block.
    if (panelTree && common >= 1 && common <= 27) {
        add(general, Key::Manufacturer, {.bEditable = generic});
        CVoBaseProp& logical = group(IDS_GROUP_LOGICAL);
        for (const PropertyKey& key : {Key::NumberOfPoles, Key::RatedCurrent, Key::BreakingCapacity})
            add(logical, key, {.bEditable = generic});
    }
    if (consumer) {
        CVoBaseProp& logical = group(IDS_GROUP_LOGICAL);
        add(logical, Key::PanelName);
        add(logical, Key::OutputName);
        add(logical, Key::SwitchCode, {.bEditable = true});
    }
    // The channel test asks each component and not the common type, so channels need not share one
    // device type to get these rows.
    if (channels || cable) {
        CVoBaseProp& physical = group(IDS_GROUP_PHYSICAL);
        add(physical, Key::Length);
        if (cable) {
            for (const PropertyKey& key : {Key::LengthVirtual, Key::LengthAdditional, Key::LengthTotal})
                add(physical, key);
        }
        if (channels) {
            add(physical, Key::Width);
            add(physical, Key::Height);
        }
    }
    if (consumer || channels) {
        CVoBaseProp& positioning = group(IDS_GROUP_POSITIONING);
        add(positioning, Key::Position);
        add(positioning, Key::Angle);
        add(positioning, Key::PositionOfTags, {.bEditable = true});

        CVoBaseProp& mounting = group(IDS_GROUP_MOUNTING);
        if (channels)
            add(mounting, Key::ChannelType, {.bEditable = generic});
        add(mounting, Key::MountingMode, {.bEditable = true});
        add(mounting, Key::Placement, {.bEditable = true});
        // Consumers and channels offer different construction lists, so the id is chosen here and
        // not in the property table.
        add(mounting, Key::Construction,
            {.bEditable = true, .nChoicesId = consumer ? IDS_CHOICES_CONSTRUCTION1 : IDS_CHOICES_CONSTRUCTION3});
        if (channels && IsGeneralTarvoMode()) {
            add(mounting, Key::MaterialColor, {.bEditable = generic});
            add(mounting, Key::MaterialSurface, {.bEditable = generic});
        }
        add(mounting, Key::FixationHeight, {.bEditable = true});
        add(mounting, Key::Category, {.bEditable = true});
    } else if (cable) {
        // A cable has no position or angle row; only the place of its tags can be set.
        CVoBaseProp& positioning = group(IDS_GROUP_POSITIONING);
        add(positioning, Key::PositionOfTags, {.bEditable = true});
    }

    if (cable) {
        CVoBaseProp& mounting = group(IDS_GROUP_MOUNTING);
        add(mounting, Key::Category, {.bEditable = true});
        CVoBaseProp& cableGroup = group(IDS_GROUP_CABLE);
        add(cableGroup, Key::CableType, {.bEditable = generic});
        add(cableGroup, Key::CableCode, {.bEditable = generic});
        add(cableGroup, Key::NumberOfCores, {.bEditable = generic});
        add(cableGroup, Key::SizeOfCores, {.bEditable = generic});
        // IncludeEarthCore is not declared for a selection, so it becomes a text row with choices
        // instead of a check box, and can show that the values differ. The two names are joined
        // with ";" because AddRowChoices splits there, and the empty choice follows as the third.
        add(cableGroup, Key::IncludeEarthCore,
            {.bEditable = generic, .strOptions = LoadResString(IDS_ACTIVE) + ";" + LoadResString(IDS_INACTIVE)});
        add(cableGroup, Key::Material, {.bEditable = generic});
        if (IsGeneralTarvoMode()) {
            add(cableGroup, Key::NumberOfPairs, {.bEditable = generic});
            add(cableGroup, Key::SizeOfConcentricCore, {.bEditable = generic});
        }
    } else if (common == DEVTYPE_OUTPUT) {
        CVoBaseProp& electrical = group(IDS_GROUP_ELECTRICAL);
        // Power and current are open only if each selected output has exactly "0" connections.
        // Outputs with 0 and 2 connections give the different-values text, which is not "0", so
        // both rows are locked.
        const bool unconnected = GetCommonPropertyValue(selection, Key::NumberOfConnections) == "0";
        add(electrical, Key::Power, {.bEditable = unconnected});
        add(electrical, Key::Current, {.bEditable = unconnected});
        add(electrical, Key::Voltage, {.bEditable = generic});
        CVoBaseProp& cableGroup = group(IDS_GROUP_CABLE);
        add(cableGroup, Key::CableType, {.bEditable = generic});
        add(cableGroup, Key::CableCode, {.bEditable = generic});
        add(cableGroup, Key::NumberOfCores, {.bEditable = generic});
        add(cableGroup, Key::SizeOfCores, {.bEditable = generic});
        if (IsPowerLossAvailable()) {
            add(cableGroup, Key::FlexibleCores, {.bEditable = generic});
            add(cableGroup, Key::LengthOfCores, {.bEditable = generic});
        }
        add(cableGroup, Key::CableLength, {.bEditable = generic});
    } else if (consumer) {
        CVoBaseProp& electrical = group(IDS_GROUP_ELECTRICAL);
        add(electrical, Key::Power, {.bEditable = true});
        add(electrical, Key::Current, {.bEditable = true});
        add(electrical, Key::Voltage, {.bEditable = true});
    } else if (common == DEVTYPE_END_TERMINAL) {
        // The group is filled before it moves into the list; after the move the local pointer is
        // empty and must not be used.
        auto terminal = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_TERMINAL));
        add(*terminal, Key::TerminalName, {.bEditable = true});
        list.AddProperty(std::move(terminal));
    }

    // These two groups get no rows here and close the list for every selection.
    group(IDS_GROUP_ASSEMBLY);
    group(IDS_GROUP_MISCELLANEOUS);
}
