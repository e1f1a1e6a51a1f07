#include "platform/WorkspaceSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/SettingsStore.h"
#include "platform/Text.h"
#include "platform/WindowPlacement.h"

namespace {

constexpr std::string_view kLayoutHeader = "layout2|";
// The display server keeps positions and sizes in 16 bits.
constexpr long kLargest = 32767;
// Layers, rows and positions of the panes: the manager numbers them from 0, a few of each.
constexpr long kMostPlaces = 100;
// The proportions of panes sharing a row: the manager starts each at 100000.
constexpr long kLargestProportion = 10'000'000;
// The state bits a pane may be saved with; the manager's internal ones (bits 30 and 31) and the
// unused bits 18 to 20 are refused.
constexpr std::uint32_t kSavedStateBits = (1u << 18) - 1 | 0xFFu << 21;
constexpr int kMostMarginFactor = 1000;

std::optional<long> Number(std::string_view text, long lowest, long highest)
{
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty() || value < lowest || value > highest)
        return std::nullopt;
    return value;
}

// The parts of the text split at each of the character; a text ending in it gives no empty last part.
std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    while (!text.empty()) {
        const std::size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos)
            break;
        text.remove_prefix(at + 1);
    }
    return parts;
}

struct PaneKey {
    std::string_view key;
    long lowest;
    long highest;
};

// Every key the manager writes of a pane, with the range of its number (none for the texts).
constexpr std::array<PaneKey, 18> kPaneKeys{{
    {"name", 0, 0},
    {"caption", 0, 0},
    {"state", 0, 0xFFFFFFFFL},
    {"dir", 1, 5},
    {"layer", 0, kMostPlaces},
    {"row", 0, kMostPlaces},
    {"pos", 0, kMostPlaces},
    {"prop", 1, kLargestProportion},
    {"bestw", -1, kLargest},
    {"besth", -1, kLargest},
    {"minw", -1, kLargest},
    {"minh", -1, kLargest},
    {"maxw", -1, kLargest},
    {"maxh", -1, kLargest},
    {"floatx", -kLargest, kLargest},
    {"floaty", -kLargest, kLargest},
    {"floatw", -1, kLargest},
    {"floath", -1, kLargest},
}};

// The name of the pane the part describes, when the part is usable.
std::optional<std::string_view> UsablePane(std::string_view part, std::span<const PerspectivePane> panes)
{
    std::array<bool, kPaneKeys.size()> seen{};
    std::string_view name;
    long direction = 0;
    for (const std::string_view field : Split(part, ';')) {
        const std::size_t equals = field.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        const auto found =
            std::find_if(kPaneKeys.begin(), kPaneKeys.end(), [key](const PaneKey& known) { return known.key == key; });
        if (found == kPaneKeys.end())
            return std::nullopt;
        const auto index = static_cast<std::size_t>(found - kPaneKeys.begin());
        if (seen[index])
            return std::nullopt;
        seen[index] = true;
        // The texts hold no escaped delimiters: the program's names and captions have none.
        if (value.find('\\') != std::string_view::npos)
            return std::nullopt;
        if (key == "name") {
            name = value;
        } else if (key != "caption") {
            const std::optional<long> number = Number(value, found->lowest, found->highest);
            if (!number)
                return std::nullopt;
            if (key == "state" && (static_cast<std::uint32_t>(*number) & ~kSavedStateBits) != 0)
                return std::nullopt;
            if (key == "dir")
                direction = *number;
        }
    }
    if (!std::all_of(seen.begin(), seen.end(), [](bool present) { return present; }))
        return std::nullopt;
    const auto pane =
        std::find_if(panes.begin(), panes.end(), [name](const PerspectivePane& known) { return known.name == name; });
    if (pane == panes.end() || (direction == 5) != pane->bCentre)
        return std::nullopt;
    return name;
}

// "dock_size(direction,layer,row)=size".
bool IsUsableDockSize(std::string_view part)
{
    constexpr std::string_view kHead = "dock_size(";
    if (!part.starts_with(kHead))
        return false;
    part.remove_prefix(kHead.size());
    const std::size_t close = part.find(")=");
    if (close == std::string_view::npos)
        return false;
    const std::vector<std::string_view> place = Split(part.substr(0, close), ',');
    return place.size() == 3 && Number(place[0], 1, 5) && Number(place[1], 0, kMostPlaces) &&
           Number(place[2], 0, kMostPlaces) && Number(part.substr(close + 2), 0, kLargest);
}

}  // namespace

bool IsUsablePerspective(std::string_view text, std::span<const PerspectivePane> panes)
{
    if (!text.starts_with(kLayoutHeader) || !text.ends_with('|'))
        return false;
    text.remove_prefix(kLayoutHeader.size());
    std::vector<std::string_view> names;
    bool docks = false;
    for (const std::string_view part : Split(text, '|')) {
        if (part.starts_with("dock_size(")) {
            if (!IsUsableDockSize(part))
                return false;
            docks = true;
            continue;
        }
        // The panes come before the dock sizes.
        if (docks)
            return false;
        const std::optional<std::string_view> name = UsablePane(part, panes);
        if (!name || std::find(names.begin(), names.end(), *name) != names.end())
            return false;
        names.push_back(*name);
    }
    return true;
}

std::int32_t ReadApplicationLook(const ISettingsStore& store)
{
    const std::int32_t look = store.GetInt(kWorkspaceSettingsSection, "ApplicationLook", kDefaultApplicationLook);
    return look >= kFirstApplicationLook && look <= kLastApplicationLook ? look : kDefaultApplicationLook;
}

int ParsePanUpdateMarginFactor(std::string_view text)
{
    const std::int32_t value = AtoI(text);
    return value >= 0 && value <= kMostMarginFactor ? value : 1;
}

std::string UsableProgramFolder(std::string_view text)
{
    if (text.empty() || text.front() != '/' || text.size() > 4096)
        return {};
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        return {};
    return std::string(text);
}
