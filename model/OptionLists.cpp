// CVoComponent members: option lists.
#include "model/OptionLists.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "drawing/Formatting.h"
#include "drawing/Settings.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

struct OptionListSource {
    const char* pszName;
    int nStringId;
    std::size_t nExpectedSize;
};

// Lists 1 to 15 in the order they are loaded and checked; the names are those the size check
// reports, spelling included.
constexpr OptionListSource kSplitLists[] = {
    {"MountingMode", IDS_CHOICES_MOUNTING_MODE, 4},
    {"Placement", IDS_CHOICES_PLACEMENT, 4},
    {"Contruction1", IDS_CHOICES_CONSTRUCTION1, 11},
    {"Contruction2", IDS_CHOICES_CONSTRUCTION2, 8},
    {"Contruction3", IDS_CHOICES_CONSTRUCTION3, 10},
    {"Construction4", IDS_CHOICES_CONSTRUCTION4, 11},
    {"Density", IDS_CHOICES_DENSITY, 10},
    {"MaterialColor", IDS_CHOICES_MATERIAL_COLOR, 3},
    {"RoomType", IDS_CHOICES_ROOM_TYPE, 7},
    {"CableType", IDS_CHOICES_CABLE_TYPE, 11},
    {"ChannelType", IDS_CHOICES_CHANNEL_TYPE, 9},
    {"MaterialSurface1", IDS_CHOICES_MATERIAL_SURFACE1, 6},
    {"MaterialSurface2", IDS_CHOICES_MATERIAL_SURFACE2, 6},
    {"HoleType", IDS_CHOICES_HOLE_TYPE, 3},
    {"HoleShape", IDS_CHOICES_HOLE_SHAPE, 2},
};
static_assert(std::size(kSplitLists) == OPTIONS_ORIENTATION);

std::array<CStringArray, OPTIONS_COUNT> g_optionLists;

struct DefaultSetOption {
    PropertyKey key;
    ComponentOptionListIndex nList;
};

// The option keys converted in every default property set, whatever its kind.
constexpr DefaultSetOption kDefaultSetOptions[] = {
    {Key::MountingMode, OPTIONS_MOUNTING_MODE},
    {Key::Placement, OPTIONS_PLACEMENT},
    {Key::Density, OPTIONS_DENSITY},
    {Key::MaterialColor, OPTIONS_MATERIAL_COLOR},
    {Key::CableType, OPTIONS_CABLE_TYPE},
    {Key::ChannelType, OPTIONS_CHANNEL_TYPE},
    {Key::HoleShape, OPTIONS_HOLE_SHAPE},
    {Key::HoleType, OPTIONS_HOLE_TYPE},
};

const CStringArray* FindDefaultSetList(const std::string& strKey)
{
    for (const DefaultSetOption& option : kDefaultSetOptions) {
        if (strKey == option.key)
            return &g_optionLists[option.nList];
    }
    return nullptr;
}

// The 1-based position of the first entry equal to the value (case-sensitive), 0 when none is.
std::size_t FindOptionPosition(const CStringArray& list, const std::string& strValue)
{
    const auto it = std::find(list.begin(), list.end(), strValue);
    return it == list.end() ? 0 : static_cast<std::size_t>(it - list.begin()) + 1;
}

// The entry at the 1-based position the text gives, or null when it lies outside the list.
const std::string* OptionAt(const CStringArray& list, const std::string& strIndex)
{
    const std::int32_t index = AtoI(strIndex);
    if (index < 1 || static_cast<std::size_t>(index) > list.size())
        return nullptr;
    return &list[static_cast<std::size_t>(index) - 1];
}

// Texts written by early Italian builds, before the lists held them in this form.
std::string ReplaceLegacyItalianValue(std::string strValue)
{
    static constexpr std::pair<std::string_view, std::string_view> kLegacy[] = {
        {"su", "Su"}, {"dentro", "In"}, {"muro", "Parete"}, {"pavimento", "Pavimento"}, {"soffitto", "Soffitto"},
    };
    for (const auto& [legacy, current] : kLegacy) {
        if (strValue == legacy)
            strValue = current;
    }
    return strValue;
}

std::string IndexKey(const std::string& strKey) { return strKey + "ID"; }

// The option keys: ForEachOptionProperty gives them by kind, and OwnsOptionKey asks of every own
// key whether it may be one.
constexpr std::string_view kOptionKeys[] = {Key::MountingMode,    Key::Placement, Key::Construction, Key::MaterialColor,
                                            Key::MaterialSurface, Key::Density,   Key::ChannelType,  Key::HoleType,
                                            Key::HoleShape,       Key::RoomType,  Key::CableType,    Key::Orientation};

// For each first character (as its low six bits), the option keys that start with it, so that
// OwnsOptionKey compares an own key with those few only (an open asks it of every own key of
// every object).
constexpr std::array<std::uint16_t, 64> kOptionsByFirst = [] {
    static_assert(std::size(kOptionKeys) <= 16);
    std::array<std::uint16_t, 64> options{};
    for (std::size_t i = 0; i < std::size(kOptionKeys); ++i)
        options[static_cast<unsigned char>(kOptionKeys[i].front()) & 63U] |= static_cast<std::uint16_t>(1U << i);
    return options;
}();

// Calls the function with each option key of the component's kind and its list, in the order
// the conversions run.
template <class Function>
void ForEachOptionProperty(const CVoComponent& component, Function&& function)
{
    const auto& lists = g_optionLists;
    const auto call = [&function](std::string_view key, const CStringArray& list) { function(std::string(key), list); };
    const DeviceType deviceType = component.GetDeviceType();
    if (deviceType == DEVTYPE_CONSUMER || deviceType == DEVTYPE_PANEL) {
        call(Key::MountingMode, lists[OPTIONS_MOUNTING_MODE]);
        call(Key::Placement, lists[OPTIONS_PLACEMENT]);
        call(Key::Construction, lists[OPTIONS_CONSTRUCTION1]);
        call(Key::MaterialColor, lists[OPTIONS_MATERIAL_COLOR]);
        call(Key::Density, lists[OPTIONS_DENSITY]);
    } else if (IsChannelPieceType(deviceType)) {
        call(Key::ChannelType, lists[OPTIONS_CHANNEL_TYPE]);
        call(Key::MountingMode, lists[OPTIONS_MOUNTING_MODE]);
        call(Key::Placement, lists[OPTIONS_PLACEMENT]);
        call(Key::Construction, lists[OPTIONS_CONSTRUCTION3]);
        call(Key::MaterialColor, lists[OPTIONS_MATERIAL_COLOR]);
        call(Key::MaterialSurface, lists[OPTIONS_MATERIAL_SURFACE1]);
    } else if (deviceType == DEVTYPE_BUILDING_WALL_DUCT) {
        call(Key::HoleType, lists[OPTIONS_HOLE_TYPE]);
        call(Key::HoleShape, lists[OPTIONS_HOLE_SHAPE]);
        call(Key::Construction, lists[OPTIONS_CONSTRUCTION2]);
        call(Key::MaterialSurface, lists[OPTIONS_MATERIAL_SURFACE2]);
    } else if (deviceType == DEVTYPE_ROOM) {
        call(Key::RoomType, lists[OPTIONS_ROOM_TYPE]);
    } else if (deviceType == DEVTYPE_CABLE) {
        call(Key::CableType, lists[OPTIONS_CABLE_TYPE]);
        const int segments = std::min(component.GetNumberOfSegments(), kMaxCableSegments);
        const std::pair<std::string_view, ComponentOptionListIndex> segmentOptions[] = {
            {Key::MountingMode, OPTIONS_MOUNTING_MODE},
            {Key::Placement, OPTIONS_PLACEMENT},
            {Key::Construction, OPTIONS_CONSTRUCTION4},
            {Key::Orientation, OPTIONS_ORIENTATION},
        };
        for (const auto& [key, nList] : segmentOptions) {
            for (int n = 1; n <= segments; ++n)
                function(std::string(key) + std::to_string(n), lists[nList]);
        }
    }
}

}  // namespace

const std::array<CStringArray, OPTIONS_COUNT>& ComponentOptionList = g_optionLists;

void SplitOptionText(CStringArray& list, std::string_view text, char separator)
{
    list.clear();
    CStringArray pieces;
    SplitString(pieces, text, separator);
    for (std::string& piece : pieces) {
        if (!piece.empty())
            list.push_back(std::move(piece));
    }
}

void LoadComponentOptionLists()
{
    for (std::size_t i = 0; i < std::size(kSplitLists); ++i)
        SplitOptionText(g_optionLists[i], LoadResString(kSplitLists[i].nStringId), ';');

    CStringArray& orientations = g_optionLists[OPTIONS_ORIENTATION];
    orientations.clear();
    orientations.push_back(LoadResString(IDS_ORIENTATION_HORIZONTAL));
    orientations.push_back(LoadResString(IDS_ORIENTATION_VERTICAL));

    for (std::size_t i = 0; i < std::size(kSplitLists); ++i) {
        if (g_optionLists[i].size() != kSplitLists[i].nExpectedSize) {
            MessageBox(WithDetail(LoadResString(IDS_ERR_OPTION_LIST_SIZE, {kSplitLists[i].pszName}),
                                  Format("%ld:%s ID:%ld", static_cast<int>(i + 1), kSplitLists[i].pszName,
                                         kSplitLists[i].nStringId)),
                       PromptButtons::Ok);
        }
    }
}

void StoreDefaultSetOptionIndex(const std::string& strKey, const std::string& strValue, const CStringArray& list,
                                PropertyMap& set)
{
    set.erase(IndexKey(strKey));
    if (strValue.empty())
        return;
    if (const std::size_t position = FindOptionPosition(list, strValue); position != 0)
        set[IndexKey(strKey)] = Format("%ld", static_cast<int>(position));
}

void StoreDefaultSetOptionIndexes()
{
    if (ProjectDefaultSets == nullptr)
        return;
    for (auto& [strName, set] : *ProjectDefaultSets) {
        // Collected first: the conversion adds and removes entries of the set it walks.
        std::vector<std::pair<std::string, std::string>> options;
        for (const auto& [strKey, strValue] : set) {
            if (FindDefaultSetList(strKey) != nullptr)
                options.emplace_back(strKey, strValue);
        }
        for (const auto& [strKey, strValue] : options)
            StoreDefaultSetOptionIndex(strKey, strValue, *FindDefaultSetList(strKey), set);
    }
}

void ApplyDefaultSetOptionTexts()
{
    if (ProjectDefaultSets == nullptr)
        return;
    // Construction and MaterialSurface have no stored position in a set (their list depends on
    // the kind), so their texts are kept as stored rather than lost on every load.
    for (auto& [strName, set] : *ProjectDefaultSets) {
        std::vector<std::pair<std::string, std::string>> changes;
        for (const auto& [strKey, strValue] : set) {
            const CStringArray* list = FindDefaultSetList(strKey);
            if (list == nullptr)
                continue;
            const auto itIndex = set.find(IndexKey(strKey));
            if (itIndex == set.end())
                continue;
            if (const std::string* text = OptionAt(*list, itIndex->second))
                changes.emplace_back(strKey, *text);
        }
        for (auto& [strKey, strText] : changes)
            set[strKey] = std::move(strText);
    }
}

void CVoComponent::StoreOptionIndex(const std::string& strKey, const CStringArray& list)
{
    if (!HasOwnProperty(strKey))
        return;
    RemoveProperty(IndexKey(strKey));
    std::string value = GetProperty(strKey);
    if (value.empty())
        return;
    if (GetLanguageIndex() == UILANG_ITA)
        value = ReplaceLegacyItalianValue(std::move(value));
    if (const std::size_t position = FindOptionPosition(list, value); position != 0) {
        SetProperty(IndexKey(strKey), Format("%ld", static_cast<int>(position)));
        return;
    }
    MessageBox(LoadResString(IDS_ERR_OPTION_VALUE_UNKNOWN, {GetDeviceName(), strKey, value}), PromptButtons::Ok);
}

void CVoComponent::StoreOptionIndexes()
{
    ForEachOptionProperty(
        *this, [this](const std::string& strKey, const CStringArray& list) { StoreOptionIndex(strKey, list); });
}

void CVoComponent::ApplyOptionText(const std::string& strKey, const CStringArray& list)
{
    if (!HasOwnProperty(strKey))
        return;
    if (const std::string* text = OptionAt(list, GetProperty(IndexKey(strKey))))
        SetProperty(strKey, *text);
}

namespace {

// Whether an own key may be an option key of some kind: one of the option keys or a cable
// segment's (the key and its number). A superset will do; most objects own none of them.
bool OwnsOptionKey(const CVoComponent& component)
{
    const PropertyMap& own = component.GetPropertyMap();
    return std::any_of(own.begin(), own.end(), [](const auto& entry) {
        const std::string_view key = entry.first;
        if (key.empty())
            return false;
        for (unsigned options = kOptionsByFirst[static_cast<unsigned char>(key.front()) & 63U]; options != 0;
             options &= options - 1) {
            const std::string_view option = kOptionKeys[std::countr_zero(options)];
            if (key.size() < option.size() || key.front() != option.front())
                continue;
            // Compared here, not through memcmp: the keys differ within a few characters.
            std::size_t i = 1;
            while (i < option.size() && key[i] == option[i])
                ++i;
            if (i == option.size())
                return true;
        }
        return false;
    });
}

}  // namespace

void CVoComponent::ApplyOptionTexts()
{
    if (!OwnsOptionKey(*this))
        return;
    ForEachOptionProperty(
        *this, [this](const std::string& strKey, const CStringArray& list) { ApplyOptionText(strKey, list); });
}
