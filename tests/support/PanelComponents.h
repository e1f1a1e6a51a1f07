#pragma once

#include <string>
#include <vector>

#include "model/Component.h"
#include "model/Panel.h"

// The IDs of the panel's components of the type, in ID order.
inline std::vector<int> ComponentIdsOfType(const CVoPanel& panel, DeviceType nType)
{
    std::vector<int> ids;
    for (const auto& [id, component] : panel.GetComponents()) {
        if (component->GetDeviceType() == nType)
            ids.push_back(id);
    }
    return ids;
}

// The ID of the panel's component of that device name; -1 when there is none.
inline int ComponentIdOfName(const CVoPanel& panel, const std::string& name)
{
    for (const auto& [id, component] : panel.GetComponents()) {
        if (component->GetDeviceName() == name)
            return id;
    }
    return -1;
}
