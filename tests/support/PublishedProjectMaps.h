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

using PropertyPairs = std::initializer_list<std::pair<const char*, const char*>>;

// The object with the values set, stored in the map under the key.
template <class Map, class Object>
Object& PutWithValues(Map& map, const typename Map::key_type& key, std::unique_ptr<Object> owned, PropertyPairs values)
{
    for (const auto& [pszKey, pszValue] : values)
        owned->SetProperty(pszKey, pszValue);
    Object& object = *owned;
    map[key] = std::move(owned);
    return object;
}

// A part record with the values, stored in the map under its part number.
inline CVoEquipment& PutPartRecord(PartRecordMap& parts, const std::string& strPartnumber, PropertyPairs properties)
{
    auto owned = std::make_unique<CVoEquipment>();
    owned->SetPartnumber(strPartnumber);
    return PutWithValues(parts, strPartnumber, std::move(owned), properties);
}

// An assembly of the main part with its own overrides, stored in the map under the ID.
inline CVoAssembly& PutAssembly(AssemblyMap& assemblies, std::uint16_t nID, const std::string& strPartnumber,
                                PropertyPairs overrides)
{
    auto owned = std::make_unique<CVoAssembly>();
    owned->SetID(nID);
    owned->SetMainPartnumber(strPartnumber);
    return PutWithValues(assemblies, nID, std::move(owned), overrides);
}

// Stands in for the live project's published maps while it lives, so that components and
// assemblies resolve their properties against records a test makes; the maps that were
// published before come back on destruction.
class PublishedProjectMaps {
public:
    using Properties = PropertyPairs;

    PublishedProjectMaps() = default;
    PublishedProjectMaps(const PublishedProjectMaps&) = delete;
    PublishedProjectMaps& operator=(const PublishedProjectMaps&) = delete;

    // A part record under its part number.
    CVoEquipment& AddPart(const std::string& strPartnumber, Properties properties)
    {
        return PutPartRecord(parts, strPartnumber, properties);
    }

    // An assembly of the main part under the ID, with its own overrides.
    CVoAssembly& AddAssembly(std::uint16_t nID, const std::string& strPartnumber, Properties overrides = {})
    {
        return PutAssembly(assemblies, nID, strPartnumber, overrides);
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
