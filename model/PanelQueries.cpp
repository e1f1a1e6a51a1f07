/*
 * Looks up the selected node and tests for output devices; a missing root or node gives null or
 * false, and only the node's own children count.
 */
#include "model/Component.h"
#include "model/Panel.h"

CVoNode* CVoPanel::GetSelectedNode(TreeType nTreeType) const
{
    const CVoNode* root = GetTreeRoot(nTreeType);
    return root != nullptr ? root->FindNode(m_nSelectedId) : nullptr;
}

bool CVoPanel::HasOutputChild(const CVoNode* pNode) const
{
    if (pNode == nullptr)
        return false;
    for (const auto& child : pNode->GetChildren()) {
        if (child->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT)
            return true;
    }
    return false;
}
