#include <memory>
#include <string>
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
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

enum class RowKind { Text, Choice, YesNo, Category };

struct DefaultsRow {
    const char* key;
    RowKind kind;
    bool tarvoOnly;
};

constexpr DefaultsRow kDefaultsRows[] = {
    {"Manufacturer", RowKind::Text, false},      {"ChannelType", RowKind::Choice, false},
    {"MountingMode", RowKind::Choice, false},    {"Placement", RowKind::Choice, false},
    {"HoleType", RowKind::Choice, false},        {"HoleShape", RowKind::Choice, false},
    {"Construction", RowKind::Choice, false},    {"MaterialColor", RowKind::Choice, true},
    {"MaterialSurface", RowKind::Choice, true},  {"Density", RowKind::Choice, true},
    {"CableType", RowKind::Choice, false},       {"NumberOfCores", RowKind::Text, false},
    {"IncludeEarthCore", RowKind::YesNo, false}, {"SizeOfCores", RowKind::Choice, false},
    {"Material", RowKind::Choice, false},        {"FixationHeight", RowKind::Text, false},
    {"Category", RowKind::Category, false},
};

// The choices of the keys whose list is the same for every kind.
struct FixedChoices {
    const char* key;
    int id;
};

constexpr FixedChoices kFixedChoices[] = {
    {"ChannelType", IDS_CHOICES_CHANNEL_TYPE}, {"MountingMode", IDS_CHOICES_MOUNTING_MODE},
    {"Placement", IDS_CHOICES_PLACEMENT},      {"HoleType", IDS_CHOICES_HOLE_TYPE},
    {"HoleShape", IDS_CHOICES_HOLE_SHAPE},     {"MaterialColor", IDS_CHOICES_MATERIAL_COLOR},
    {"Density", IDS_CHOICES_DENSITY},          {"CableType", IDS_CHOICES_CABLE_TYPE},
    {"SizeOfCores", IDS_CHOICES_CORE_SIZES},   {"Material", IDS_CHOICES_CABLE_MATERIAL},
};

// The string-table entry of the key's choices for the kind.
int ChoiceList(const std::string& strKey, const std::string& strKind)
{
    const bool trunking = DeviceGroupFromName(strKind) == DEVGROUP_TRUNKING;
    const DeviceType type = DeviceTypeFromName(strKind);
    if (strKey == "Construction") {
        if (type == DEVTYPE_CABLE)
            return IDS_CHOICES_CONSTRUCTION4;
        if (trunking)
            return IDS_CHOICES_CONSTRUCTION3;
        return type == DEVTYPE_BUILDING_WALL_DUCT ? IDS_CHOICES_CONSTRUCTION2 : IDS_CHOICES_CONSTRUCTION1;
    }
    if (strKey == "MaterialSurface")
        return trunking ? IDS_CHOICES_MATERIAL_SURFACE1 : IDS_CHOICES_MATERIAL_SURFACE2;
    for (const FixedChoices& choices : kFixedChoices) {
        if (strKey == choices.key)
            return choices.id;
    }
    return IDS_CHOICES_CABLE_MATERIAL;
}

std::string CategoryName(const std::string& strID, const ComponentMap& mapObjects)
{
    const std::string id = Trim(strID);
    if (id.empty())
        return std::string();
    const int value = AtoI(id);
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
        if (itSet == ProjectDefaultSets->end())
            continue;
        const PropertyMap& set = itSet->second;
        auto group = std::make_unique<CVoGroupProp>(GetDeviceGroupDisplayName(kind));
        for (const DefaultsRow& row : kDefaultsRows) {
            const auto it = set.find(row.key);
            if (it == set.end() || (row.tarvoOnly && !tarvo))
                continue;
            const int kindIndex = static_cast<int>(index);
            if (row.kind == RowKind::Category)
                AddDefaultsPropertyRow(*group, row.key, CategoryName(it->second, mapObjects), kindIndex, false, "");
            else if (row.kind == RowKind::YesNo)
                AddDefaultsPropertyRow(*group, row.key, it->second, kindIndex, true, "");
            else if (row.kind == RowKind::Text)
                AddDefaultsPropertyRow(*group, row.key, it->second, kindIndex, false, "");
            else
                AddDefaultsPropertyRow(*group, row.key, it->second, kindIndex, false,
                                       LoadResString(ChoiceList(row.key, kind)));
        }
        SetRowTarget(*group, {PropertyRowOwner::KindDefaults, TREE_PROJECT, static_cast<int>(index)});
        list.AddProperty(std::move(group));
    }
}

void AddDefaultsPropertyRow(CVoBaseProp& group, const std::string& strKey, const std::string& strValue, int nKindIndex,
                            bool bYesNo, const std::string& strChoices)
{
    const std::string caption = GetPropertyDisplayName(strKey);
    std::unique_ptr<CVoBaseProp> row;
    if (strKey == "Category") {
        row = std::make_unique<CVoCategoryProp>(caption, strValue, OBJECT_COMPONENT, strKey);
        row->AllowEdit(false);
    } else if (bYesNo) {
        row = std::make_unique<CVoBooleanProp>(caption, EqualsNoCase(strValue, "On"), OBJECT_COMPONENT, strKey);
    } else {
        row = std::make_unique<CVoStringProp>(caption, strValue, OBJECT_COMPONENT, strKey);
        if (!strChoices.empty())
            AddRowChoices(*row, strChoices, strKey != "ActiveSegment");
    }
    SetRowTarget(*row, {PropertyRowOwner::KindDefaults, TREE_PROJECT, nKindIndex});
    group.AddSubItem(std::move(row));
}
