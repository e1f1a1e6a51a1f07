#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "platform/Types.h"
#include "support/ScopedOverride.h"

// Stands in for the live project's published maps while it lives, so that components and
// assemblies resolve their properties against records a test makes; the maps that were
// published before come back on destruction.
class PublishedProjectMaps {
public:
    using Properties = std::initializer_list<std::pair<const char*, const char*>>;

    PublishedProjectMaps() = default;
    PublishedProjectMaps(const PublishedProjectMaps&) = delete;
    PublishedProjectMaps& operator=(const PublishedProjectMaps&) = delete;

    // A part record under its part number.
    CVoEquipment& AddPart(const std::string& strPartnumber, Properties properties)
    {
        auto pRecord = std::make_unique<CVoEquipment>();
        pRecord->SetPartnumber(strPartnumber);
        for (const auto& [pszKey, pszValue] : properties)
            pRecord->SetProperty(pszKey, pszValue);
        CVoEquipment& record = *pRecord;
        parts[strPartnumber] = std::move(pRecord);
        return record;
    }

    // An assembly of the main part under the ID, with its own overrides.
    CVoAssembly& AddAssembly(std::uint16_t nID, const std::string& strPartnumber, Properties overrides = {})
    {
        auto pAssembly = std::make_unique<CVoAssembly>();
        pAssembly->SetID(nID);
        pAssembly->SetMainPartnumber(strPartnumber);
        for (const auto& [pszKey, pszValue] : overrides)
            pAssembly->SetProperty(pszKey, pszValue);
        CVoAssembly& assembly = *pAssembly;
        assemblies[nID] = std::move(pAssembly);
        return assembly;
    }

    PartRecordMap parts;
    AssemblyMap assemblies;
    DefaultSetMap defaultSets;
    PropertyMap properties;

private:
    ScopedOverride<PartRecordMap*> m_publishedParts{ProjectPartRecords, &parts};
    ScopedOverride<AssemblyMap*> m_publishedAssemblies{ProjectAssemblies, &assemblies};
    ScopedOverride<DefaultSetMap*> m_publishedDefaultSets{ProjectDefaultSets, &defaultSets};
    ScopedOverride<PropertyMap*> m_publishedProperties{ProjectPropertyMap, &properties};
};
