// CVoProject members: the devices the symbols bar offers, page by page.
#include <algorithm>
#include <string>
#include <vector>

#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Text.h"

namespace {

// The DeviceGroup values of the circuit pages, by page index.
constexpr const char* kCircuitGroups[] = {"Protectives", "Fuses", "Switches", "Contactors", "Measuring", "Others"};

bool IsOnInstallationPage(const CVoAssembly& assembly, int nPage, bool bFullList)
{
    const DeviceType type = assembly.GetDeviceType();
    if (!IsInstallationDeviceType(type) || type == DEVTYPE_CABLE || assembly.GetDeviceGroup() != nPage + 1)
        return false;
    if (bFullList)
        return true;
    // Channels, building elements and wall ducts belong on plans, which offer the full list.
    return !(type >= DEVTYPE_CHANNEL_HORIZONTAL && type <= DEVTYPE_BUILDING_WALL_DUCT);
}

bool IsOnCircuitPage(const CVoAssembly& assembly, int nPage)
{
    return nPage >= 0 && nPage < static_cast<int>(std::size(kCircuitGroups)) &&
           assembly.GetProperty("DeviceGroup") == kCircuitGroups[nPage];
}

}  // namespace

std::vector<SymbolEntry> CVoProject::ListSymbolEntries(TreeType nTreeType, int nPage, bool bFullList) const
{
    std::vector<SymbolEntry> entries;
    if (nTreeType == TREE_CABINET) {
        if (const CVoPanel* panel = GetActivePanel()) {
            for (const std::uint16_t id : panel->GetStandardMaterial()) {
                const auto assembly = m_mapAssemblies.find(id);
                if (assembly != m_mapAssemblies.end() && assembly->second)
                    entries.push_back({id, assembly->second->GetDescription(), assembly->second->GetSymbolKey()});
            }
        }
        return entries;
    }
    if (nTreeType != TREE_CIRCUIT && nTreeType != TREE_INSTALLATION)
        return entries;
    std::vector<std::pair<std::string, const CVoAssembly*>> kept;
    std::vector<int> ids;
    for (const auto& [id, assembly] : m_mapAssemblies) {
        if (!assembly || !assembly->IsGenericPart() || assembly->IsGrouped() || assembly->IsHidden())
            continue;
        bool taken = nTreeType == TREE_INSTALLATION ? IsOnInstallationPage(*assembly, nPage, bFullList)
                                                    : IsOnCircuitPage(*assembly, nPage);
        // The generic output opens the first page, but for the plans' full list.
        if (assembly->GetDeviceType() == DEVTYPE_OUTPUT)
            taken = nPage == 0 ? !(nTreeType == TREE_INSTALLATION && bFullList) : taken;
        if (!taken)
            continue;
        // Equal keys keep the walking order.
        std::string key = assembly->GetSortKey();
        const auto place = std::upper_bound(kept.begin(), kept.end(), key,
                                            [](const std::string& k, const auto& entry) { return k < entry.first; });
        ids.insert(ids.begin() + (place - kept.begin()), id);
        kept.insert(place, {std::move(key), assembly.get()});
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const CVoAssembly& assembly = *kept[i].second;
        std::string image;
        if (nTreeType == TREE_CIRCUIT)
            image = assembly.GetDeviceType() == DEVTYPE_OUTPUT ? "output" : assembly.GetSymbolKey();
        else
            image = MakeLower(assembly.GetProperty("Image"));
        entries.push_back({ids[i], assembly.GetDescription(), std::move(image)});
    }
    return entries;
}
