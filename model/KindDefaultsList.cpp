/*
 * Fills a property list with the project's default sets, one group for each device kind that has a
 * set. FillComponentDefaultsPropertyList takes the kinds from GetDefaultsListKinds, looks each one
 * up in ProjectDefaultSets and hands the stored values to AddDefaultsPropertyRow, which picks the
 * kind of property to show. Groups and rows carry the kind's position in the list as their target,
 * so a position means something only against GetDefaultsListKinds under the same interface
 * language.
 */
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/BooleanProp.h"
#include "drawing/CategoryProp.h"
#include "drawing/DisplayNames.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "drawing/StringProp.h"
#include "model/Component.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "model/PropertyTable.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The kind defaults show these only in the Tarvo mode.
bool IsTarvoOnly(std::string_view key)
{
    return key == Key::MaterialColor || key == Key::MaterialSurface || key == Key::Density;
}

// The string-table entry of the key's choices for the kind, where the kind decides them; else the
// key's own.
int ChoiceList(const PropertyKeyRow& row, const std::string& strKind)
{
    const bool trunking = DeviceGroupFromName(strKind) == DEVGROUP_TRUNKING;
    const DeviceType type = DeviceTypeFromName(strKind);
    if (row.key == Key::Construction) {
        // Tested before the trunking group, so a cable gets its own choices whatever group its
        // name belongs to.
        if (type == DEVTYPE_CABLE)
            return IDS_CHOICES_CONSTRUCTION4;
        if (trunking)
            return IDS_CHOICES_CONSTRUCTION3;
        return type == DEVTYPE_BUILDING_WALL_DUCT ? IDS_CHOICES_CONSTRUCTION2 : IDS_CHOICES_CONSTRUCTION1;
    }
    if (row.key == Key::MaterialSurface)
        return trunking ? IDS_CHOICES_MATERIAL_SURFACE1 : IDS_CHOICES_MATERIAL_SURFACE2;
    // An id of 0 here makes AddDefaultsPropertyRow leave the row without choices.
    return row.nChoicesId;
}

// Turns a stored category ID into the name of its component. Blank text, a number out of range and
// an unknown ID give an empty string.
std::string CategoryName(const std::string& strID, const ComponentMap& mapObjects)
{
    const std::string id = Trim(strID);
    if (id.empty())
        return std::string();
    const int value = AtoI(id);
    // Checked before the cast to 16 bits, which would turn 65537 into 1 and show the name of
    // another object.
    if (value < 0 || value > 0xFFFF)
        return std::string();
    const auto it = mapObjects.find(static_cast<std::uint16_t>(value));
    return it != mapObjects.end() && it->second ? it->second->GetDeviceName() : std::string();
}

}  // namespace

std::vector<std::string> GetDefaultsListKinds()
{
    std::vector<std::string> kinds = {"Trunking", "SocketOutlet", "Switch",           "Luminaire", "LightingOutlet",
                                      "Other",    "Cable",        "BuildingWallDuct", "Panel"};
    // Position 4 is LightingOutlet. Without it the later kinds move up by one, Panel from 8 to 7;
    // a kind inserted further ahead means changing the 4 too.
    if (GetLanguageIndex() == UILANG_FRE)
        kinds.erase(kinds.begin() + 4);
    return kinds;
}

void FillComponentDefaultsPropertyList(CVoPropertyList& list, const ComponentMap& mapObjects)
{
    if (ProjectDefaultSets == nullptr)
        return;
    const bool tarvo = IsGeneralTarvoMode();
    const std::vector<std::string> kinds = GetDefaultsListKinds();
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        const std::string& kind = kinds[index];
        const auto itSet = ProjectDefaultSets->find(kind);
        // The skipped kind still uses up its index: without a set for Switch (2), Luminaire keeps
        // 3 as its target.
        if (itSet == ProjectDefaultSets->end())
            continue;
        const PropertyMap& set = itSet->second;
        auto group = std::make_unique<CVoGroupProp>(GetDeviceGroupDisplayName(kind));
        // The declared rows decide the order in the group; the set only decides which of them
        // appear.
        for (const PropertyKeyRow& row : GetPropertyRows(PropertyOwner::KindDefaults)) {
            const auto it = set.find(std::string(row.key));
            if (it == set.end() || (IsTarvoOnly(row.key) && !tarvo))
                continue;
            const int kindIndex = static_cast<int>(index);
            // The set stores a category as an ID, so it is replaced by the name before the row is
            // made.
            if (row.value == RowValue::Category)
                AddDefaultsPropertyRow(*group, row, CategoryName(it->second, mapObjects), kindIndex, 0);
            else
                AddDefaultsPropertyRow(*group, row, it->second, kindIndex,
                                       row.value == RowValue::Choice ? ChoiceList(row, kind) : 0);
        }
        SetRowTarget(*group, {PropertyRowOwner::KindDefaults, TREE_PROJECT, static_cast<int>(index)});
        list.AddProperty(std::move(group));
    }
}

void AddDefaultsPropertyRow(CVoBaseProp& group, const PropertyKeyRow& declared, const std::string& strValue,
                            int nKindIndex, int nChoicesId)
{
    const std::string strKey(declared.key);
    const std::string caption = GetPropertyDisplayName(strKey);
    std::unique_ptr<CVoBaseProp> row;
    if (declared.value == RowValue::Category) {
        // The row holds the looked-up name and not the stored ID, so it is closed to direct
        // editing.
        row = std::make_unique<CVoCategoryProp>(caption, strValue, OBJECT_COMPONENT, strKey);
        row->AllowEdit(false);
    } else if (declared.value == RowValue::YesNo) {
        // A value other than "On", an empty one included, shows as no.
        row = std::make_unique<CVoBooleanProp>(caption, EqualsNoCase(strValue, "On"), OBJECT_COMPONENT, strKey);
    } else {
        row = std::make_unique<CVoStringProp>(caption, strValue, OBJECT_COMPONENT, strKey);
        if (nChoicesId != 0)
            AddRowChoices(*row, LoadResString(nChoicesId), true);
    }
    SetRowTarget(*row, {PropertyRowOwner::KindDefaults, TREE_PROJECT, nKindIndex});
    group.AddSubItem(std::move(row));
}
