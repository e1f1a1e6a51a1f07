#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/Project.h"

// A part record "P<id>" of the kind with the values, and an assembly of that ID on it, in the
// project: the kinds a benchmark builds its objects from, without the bundled catalog.
inline void AddBenchAssembly(CVoProject& project, std::uint16_t nID, const char* pszType,
                             const std::vector<std::pair<const char*, const char*>>& values)
{
    const std::string partnumber = "P" + std::to_string(nID);
    auto part = std::make_unique<CVoEquipment>();
    part->SetPartnumber(partnumber);
    part->SetProperty("DeviceType", pszType);
    for (const auto& [key, value] : values)
        part->SetProperty(key, value);
    project.m_mapPartRecords[partnumber] = std::move(part);
    auto assembly = std::make_unique<CVoAssembly>();
    assembly->SetID(nID);
    assembly->SetMainPartnumber(partnumber);
    project.m_mapAssemblies[nID] = std::move(assembly);
}
