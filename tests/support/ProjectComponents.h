#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "support/PublishedProjectMaps.h"

// Published project maps with a component map beside them: each component added gets its own
// part record and assembly, numbered like the component, so that its kind and values resolve the
// way they do in a project.
class ProjectComponents : public PublishedProjectMaps {
public:
    // A component of the kind under the object ID; the record holds the given values, the
    // component the own ones.
    CVoComponent& Add(std::uint16_t nID, DeviceType nDeviceType, Properties record = {}, Properties own = {})
    {
        const std::string partnumber = "P" + std::to_string(nID);
        CVoEquipment& part = AddPart(partnumber, record);
        part.SetProperty("DeviceType", DeviceTypeToName(nDeviceType));
        AddAssembly(nID, partnumber);
        auto owned = std::make_unique<CVoComponent>();
        owned->SetAssemblyID(nID);
        return PutWithValues(components, nID, std::move(owned), own);
    }

    CVoComponent& At(std::uint16_t nID) { return *components.at(nID); }
    std::string Name(std::uint16_t nID) { return At(nID).GetDeviceName(); }

    void SetFunctionLocationMode(bool bOn) { properties["GeneralFunctionLocationMode"] = bOn ? "On" : "Off"; }

    ComponentMap components;
};
