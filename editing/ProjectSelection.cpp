// CVoProject: the multiple selection and the operations on it.
#include <algorithm>

#include "model/Project.h"
#include "model/Viewpoint.h"

void CVoProject::ToggleSelected(int nID, TreeType nTreeType)
{
    if (GetObject(nID, nTreeType) == nullptr) {
        return;
    }
    const auto found = std::find(m_arrSelection.begin(), m_arrSelection.end(), nID);
    if (found != m_arrSelection.end()) {
        m_arrSelection.erase(found);
    } else {
        m_arrSelection.push_back(nID);
    }
}

void CVoProject::ClearSelection() { m_arrSelection.clear(); }

int CVoProject::GetSelectionCount() const { return static_cast<int>(m_arrSelection.size()); }

int CVoProject::GetFirstSelectedId() const { return m_arrSelection.empty() ? -1 : m_arrSelection.front(); }

int CVoProject::GetSelectedObjects(std::vector<CVoComponent*>& arrObjects, TreeType nTreeType) const
{
    for (const int id : m_arrSelection) {
        if (CVoComponent* object = GetObject(id, nTreeType)) {
            arrObjects.push_back(object);
        }
    }
    return static_cast<int>(m_arrSelection.size());
}

bool CVoProject::GetShowTrackers(TreeType nTreeType) const
{
    if (nTreeType != TREE_INSTALLATION) {
        return false;
    }
    const CVoViewpoint* viewpoint = GetActiveViewpoint();
    return viewpoint != nullptr && viewpoint->m_bTrackers;
}
