/*
 * Maps the circuit and cabinet tree types to the panel's two root nodes, finds nodes by ID from
 * there and finds a component's ID by its address.
 */
#include "model/Component.h"
#include "model/Panel.h"

CVoNode* CVoPanel::GetTreeRoot(TreeType nTreeType)
{
    switch (nTreeType) {
    case TREE_CIRCUIT:
        return &m_nodeCircuitRoot;
    case TREE_CABINET:
        return &m_nodeCabinetRoot;
    default:
        return nullptr;
    }
}

const CVoNode* CVoPanel::GetTreeRoot(TreeType nTreeType) const
{
    // Casting const away lets both overloads share one switch, which only takes addresses and
    // changes nothing.
    return const_cast<CVoPanel*>(this)->GetTreeRoot(nTreeType);
}

CVoNode* CVoPanel::FindCircuitNode(int nID) const { return m_nodeCircuitRoot.FindNode(nID); }

CVoNode* CVoPanel::FindCabinetNode(int nID) const { return m_nodeCabinetRoot.FindNode(nID); }

int CVoPanel::GetComponentId(const CVoComponent* pComponent) const
{
    // Compares addresses entry by entry, so the cost grows with the number of components.
    for (const auto& [id, component] : m_mapComponents) {
        if (component.get() == pComponent)
            return id;
    }
    return -1;
}

bool CVoPanel::CheckCircuitTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage) const
{
    strMessage.clear();
    return pParent != nullptr && pChild != nullptr;
}

bool CVoPanel::MoveNodesInto(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType)
{
    (void)pTarget;
    (void)arrIds;
    (void)nTreeType;
    return false;
}
