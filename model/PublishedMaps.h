#pragma once

#include <utility>

#include "drawing/ProgramData.h"
#include "model/ProgramData.h"
#include "model/Project.h"

// Points the model's program-wide maps at one project for a scope, and back at its end, also
// when reading throws: records read or steps run for that project resolve against its own maps.
class PublishedMapsOf {
public:
    explicit PublishedMapsOf(CVoProject& project)
        : m_parts(std::exchange(ProjectPartRecords, &project.m_mapPartRecords)),
          m_assemblies(std::exchange(ProjectAssemblies, &project.m_mapAssemblies)),
          m_defaultSets(std::exchange(ProjectDefaultSets, &project.m_mapDefaultSets)),
          m_properties(std::exchange(ProjectPropertyMap, &project.m_mapProperties))
    {
        MarkDeviceTypesChanged();
    }
    // Keeps the maps published now, to put them back at the end of the scope.
    PublishedMapsOf()
        : m_parts(ProjectPartRecords),
          m_assemblies(ProjectAssemblies),
          m_defaultSets(ProjectDefaultSets),
          m_properties(ProjectPropertyMap)
    {
    }
    ~PublishedMapsOf()
    {
        ProjectPartRecords = m_parts;
        ProjectAssemblies = m_assemblies;
        ProjectDefaultSets = m_defaultSets;
        ProjectPropertyMap = m_properties;
        MarkDeviceTypesChanged();
    }
    PublishedMapsOf(const PublishedMapsOf&) = delete;
    PublishedMapsOf& operator=(const PublishedMapsOf&) = delete;

private:
    PartRecordMap* m_parts;
    AssemblyMap* m_assemblies;
    DefaultSetMap* m_defaultSets;
    PropertyMap* m_properties;
};
