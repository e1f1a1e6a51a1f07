#pragma once

#include "model/Project.h"
#include "model/TreeType.h"

// The list-only properties of a scope stamped for one list export and removed again on every way
// out, so that no page or room name stays behind on the objects.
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
    CVoProject& m_project;
    TreeType m_nTreeType;
};
