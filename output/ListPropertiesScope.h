#pragma once

#include "model/DeviceTypePass.h"
#include "model/Project.h"
#include "model/TreeType.h"

// The list-only properties of a scope stamped for one list export and removed again on every way
// out, so that no page or room name stays behind on the objects. The stamp, the list's walk and
// the removal ask every object its kind, which the stamped names do not change: one device-type
// pass covers them all.
class ListPropertiesScope {
public:
    ListPropertiesScope(CVoProject& project, TreeType nTreeType) : m_project(project), m_nTreeType(nTreeType)
    {
        m_project.StampListProperties(m_nTreeType);
    }
    ~ListPropertiesScope()
    {
        try {
            m_project.ClearListProperties(m_nTreeType);
        } catch (...) {
            // A destructor must not throw.
        }
    }
    ListPropertiesScope(const ListPropertiesScope&) = delete;
    ListPropertiesScope& operator=(const ListPropertiesScope&) = delete;

private:
    const DeviceTypePass m_pass;
    CVoProject& m_project;
    TreeType m_nTreeType;
};
