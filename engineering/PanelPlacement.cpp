// CVoPanel members: placement modes and the ordering of devices.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

const char* const kFrontPlateTypeIdKey = "FrontPlateTypeID";
const char* const kUsedCabinetIdKey = "UsedCabinetID";
const char* const kForceNewCabinetKey = "ForceNewCabinet";
const char* const kForceNewFrontplateKey = "ForceNewFrontplate";

bool HasRegisteredAssembly(const CVoComponent& component) { return component.GetAssembly() != nullptr; }

// The placement settings hold the texts of the build's language, in any case.
bool HasSetting(const CVoPanel& panel, const PropertyKey& key, int nTextId)
{
    return EqualsNoCase(panel.GetProperty(key), LoadResString(nTextId));
}

}  // namespace

// Each mode is compared with its own text, so a setting that matches none of them makes all three
// tests false: not manual does not imply automatic.
bool CVoPanel::IsPlacementAutomatic() const { return HasSetting(*this, kPlacementModeKey, IDS_PLACEMENT_AUTOMATIC); }

bool CVoPanel::IsPlacementSemiAutomatic() const
{
    return HasSetting(*this, kPlacementModeKey, IDS_PLACEMENT_SEMI_AUTOMATIC);
}

bool CVoPanel::IsPlacementManual() const { return HasSetting(*this, kPlacementModeKey, IDS_PLACEMENT_MANUAL); }

bool CVoPanel::IsPlacementByType() const { return HasSetting(*this, kPlacementOrderKey, IDS_ORDER_BY_TYPE); }

bool CVoPanel::IsPlacementByCircuit() const { return HasSetting(*this, kPlacementOrderKey, IDS_ORDER_BY_CIRCUIT); }

bool CVoPanel::IsPlacementByPosition() const { return HasSetting(*this, kPlacementOrderKey, IDS_ORDER_BY_POSITION); }

// Writes -1 instead of removing the keys, and passes over cabinet parts; the force flags stay as
// they are.
void CVoPanel::ResetPlacementIds()
{
    for (auto& [id, component] : m_mapComponents) {
        if (!HasRegisteredAssembly(*component) || component->IsCabinetPart())
            continue;
        component->SetProperty(kFrontPlateTypeIdKey, "-1");
        component->SetProperty(kUsedCabinetIdKey, "-1");
    }
}

// Unlike ResetPlacementIds, this takes the keys away altogether, from cabinet parts too, and the
// force flags with them.
void CVoPanel::RemovePlacementKeys()
{
    for (auto& [id, component] : m_mapComponents) {
        if (!HasRegisteredAssembly(*component))
            continue;
        for (const char* key :
             {kFrontPlateTypeIdKey, "CabinetTypeID", kUsedCabinetIdKey, kForceNewFrontplateKey, kForceNewCabinetKey})
            component->RemoveProperty(key);
    }
}

// Lists the devices in cabinet tree order and notes on them where they sit. Ordering by circuit or
// type then replaces the list, but the properties written during the walk remain. The walk only
// sets the force flags, so flags from an earlier run last until RemovePlacementKeys clears them.
void CVoPanel::SortDevicesForPlacement(std::vector<int>& arrIds, bool bAutomatic)
{
    const bool byPosition = IsPlacementByPosition();
    // Starts at -1 so that the first cabinet gets index 0; plates and devices directly below the
    // root do not count.
    int cabinet = -1;
    for (const auto& top : m_nodeCabinetRoot.GetChildren()) {
        const DeviceType type = top->GetDeviceType(m_mapComponents);
        if (type == DEVTYPE_CABINET) {
            ++cabinet;
            bool firstInCabinet = true;
            for (const auto& part : top->GetChildren()) {
                if (part->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE) {
                    bool firstOnPlate = true;
                    const std::string plateAssembly = std::to_string(part->GetAssemblyId(m_mapComponents));
                    for (const auto& opening : part->GetChildren()) {
                        for (const auto& device : opening->GetChildren()) {
                            arrIds.push_back(device->GetID());
                            SetComponentProperty(device->GetID(), kFrontPlateTypeIdKey, plateAssembly);
                            if (firstInCabinet)
                                SetComponentProperty(device->GetID(), kForceNewCabinetKey, "On");
                            if (firstOnPlate && byPosition)
                                SetComponentProperty(device->GetID(), kForceNewFrontplateKey, "On");
                            // The marks fall only once a device has been listed, so empty openings
                            // and plates pass them on. If the first plate is empty and the second
                            // holds devices 7 and 8, device 7 gets ForceNewCabinet, and by
                            // position ForceNewFrontplate too; device 8 gets neither.
                            firstInCabinet = firstOnPlate = false;
                        }
                    }
                } else if (part->IsDoorDevice(m_mapComponents)) {
                    // A door device hangs in the cabinet itself, not in a plate, so outside
                    // automatic placement it records the cabinet by its index.
                    if (!bAutomatic)
                        SetComponentProperty(part->GetID(), kUsedCabinetIdKey, std::to_string(cabinet));
                    arrIds.push_back(part->GetID());
                } else if (!part->IsCabinetPart(m_mapComponents)) {
                    // A part that is neither plate, door device nor cabinet part is reported and
                    // left out of the list, and the walk goes on.
                    MessageBox(LoadResString(IDS_ERR_PLACEMENT_ORDER));
                }
            }
        } else if (type == DEVTYPE_FRONT_PLATE) {
            // Devices of a plate outside a cabinet are listed without any placement properties.
            for (const auto& opening : top->GetChildren()) {
                for (const auto& device : opening->GetChildren())
                    arrIds.push_back(device->GetID());
            }
        } else if (!top->IsCabinetPart(m_mapComponents)) {
            arrIds.push_back(top->GetID());
        }
    }

    const bool byCircuit = IsPlacementByCircuit();
    if (byCircuit || IsPlacementByType()) {
        // Clearing also drops whatever the caller had in the array. With neither order set, the
        // cabinet tree order stands.
        arrIds.clear();
        OrderDevicesFromCircuitTree(arrIds, &m_nodeCircuitRoot, byCircuit ? 0 : 1);
    }
}

void CVoPanel::OrderDevicesFromCircuitTree(std::vector<int>& arrIds, const CVoNode* pNode, int nMode) const
{
    if (pNode == nullptr)
        return;
    // The devices in circuit order, each with its ImplementationType for the sort by type.
    std::vector<std::pair<std::string, int>> devices;
    auto walk = [&](auto& self, const CVoNode& node) -> void {
        for (const auto& child : node.GetChildren()) {
            const DeviceType type = child->GetDeviceType(m_mapComponents);
            // Skipping the node also skips everything below it, since the walk does not descend
            // into it.
            if (type == DEVTYPE_OUTPUT || type == DEVTYPE_SHORT_CIRCUIT)
                continue;
            const CVoComponent* component = child->GetComponent(m_mapComponents);
            // A node without a component gets an empty type and so comes first in the sort by
            // type.
            devices.emplace_back(component != nullptr ? component->GetProperty(Key::ImplementationType) : std::string(),
                                 child->GetID());
            self(self, *child);
        }
    };
    walk(walk, *pNode);
    // Stable, so that devices of one ImplementationType keep their circuit order.
    if (nMode == 1) {
        // Types compare as plain text: devices 1, 2 and 3 of types B, A and B come out as 2, 1, 3.
        std::stable_sort(devices.begin(), devices.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    for (const auto& [type, id] : devices)
        arrIds.push_back(id);
}
