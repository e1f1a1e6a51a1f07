// CVoProject members: the devices the symbols bar offers, page by page.
#include <algorithm>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

namespace {

// The DeviceGroup values of the circuit pages, by page index.
constexpr const char* kCircuitGroups[] = {"Protectives", "Fuses", "Switches", "Contactors", "Measuring", "Others"};

// The page of the installation lists the assembly belongs on by its device group, or -1.
int InstallationPageOf(const CVoAssembly& assembly, bool bFullList)
{
    const DeviceType type = assembly.GetDeviceType();
    if (!IsInstallationDeviceType(type) || type == DEVTYPE_CABLE)
        return -1;
    // Channels, building elements and wall ducts belong on plans, which offer the full list.
    if (!bFullList && type >= DEVTYPE_CHANNEL_HORIZONTAL && type <= DEVTYPE_BUILDING_WALL_DUCT)
        return -1;
    return assembly.GetDeviceGroup() - 1;
}

// The page of the circuit lists the assembly's DeviceGroup names, or -1.
int CircuitPageOf(const CVoAssembly& assembly)
{
    const std::string group = assembly.GetProperty(Key::DeviceGroup);
    const auto found = std::find(std::begin(kCircuitGroups), std::end(kCircuitGroups), group);
    return found == std::end(kCircuitGroups) ? -1 : static_cast<int>(found - std::begin(kCircuitGroups));
}

}  // namespace

std::vector<SymbolEntry> CVoProject::ListSymbolEntries(TreeType nTreeType, int nPage, bool bFullList) const
{
    if (nTreeType == TREE_CABINET) {
        std::vector<SymbolEntry> entries;
        if (const CVoPanel* panel = GetActivePanel()) {
            for (const std::uint16_t id : panel->GetStandardMaterial()) {
                const auto assembly = m_mapAssemblies.find(id);
                if (assembly != m_mapAssemblies.end() && assembly->second)
                    entries.push_back({id, assembly->second->GetDescription(), assembly->second->GetSymbolKey()});
            }
        }
        return entries;
    }
    if (nPage < 0)
        return {};
    return std::move(ListSymbolPages(nTreeType, nPage + 1, bFullList)[static_cast<std::size_t>(nPage)]);
}

std::vector<std::vector<SymbolEntry>> CVoProject::ListSymbolPages(TreeType nTreeType, int nPages, bool bFullList) const
{
    std::vector<std::vector<SymbolEntry>> pages(static_cast<std::size_t>(std::max(nPages, 0)));
    if (nTreeType == TREE_CABINET) {
        for (int page = 0; page < nPages; ++page)
            pages[static_cast<std::size_t>(page)] = ListSymbolEntries(nTreeType, page, bFullList);
        return pages;
    }
    if (nTreeType != TREE_CIRCUIT && nTreeType != TREE_INSTALLATION)
        return pages;
    // Per page the sort keys of the taken assemblies; equal keys keep the walking order.
    std::vector<std::vector<std::pair<std::string, const CVoAssembly*>>> kept(pages.size());
    std::vector<std::vector<int>> ids(pages.size());
    const auto keep = [&](int nPage, int id, const CVoAssembly& assembly, const std::string& key) {
        if (nPage < 0 || nPage >= nPages)
            return;
        auto& onPage = kept[static_cast<std::size_t>(nPage)];
        const auto place = std::upper_bound(onPage.begin(), onPage.end(), key,
                                            [](const std::string& k, const auto& entry) { return k < entry.first; });
        auto& idsOnPage = ids[static_cast<std::size_t>(nPage)];
        idsOnPage.insert(idsOnPage.begin() + (place - onPage.begin()), id);
        onPage.insert(place, {key, &assembly});
    };
    for (const auto& [id, assembly] : m_mapAssemblies) {
        if (!assembly || !assembly->IsGenericPart() || assembly->IsGrouped() || assembly->IsHidden())
            continue;
        int page = nTreeType == TREE_INSTALLATION ? InstallationPageOf(*assembly, bFullList) : CircuitPageOf(*assembly);
        // The generic output opens the first page, but for the plans' full list.
        const bool output = assembly->GetDeviceType() == DEVTYPE_OUTPUT;
        const bool outputFirst = output && !(nTreeType == TREE_INSTALLATION && bFullList);
        if (output && page == 0)
            page = -1;
        if (page < 0 && !outputFirst)
            continue;
        const std::string key = assembly->GetSortKey();
        if (outputFirst)
            keep(0, id, *assembly, key);
        keep(page, id, *assembly, key);
    }
    for (std::size_t page = 0; page < pages.size(); ++page) {
        for (std::size_t i = 0; i < kept[page].size(); ++i) {
            const CVoAssembly& assembly = *kept[page][i].second;
            std::string image;
            if (nTreeType == TREE_CIRCUIT)
                image = assembly.GetDeviceType() == DEVTYPE_OUTPUT ? "output" : assembly.GetSymbolKey();
            else
                image = MakeLower(assembly.GetProperty(Key::Image));
            pages[page].push_back({ids[page][i], assembly.GetDescription(), std::move(image)});
        }
    }
    return pages;
}
