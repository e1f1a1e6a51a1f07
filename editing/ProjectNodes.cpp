// CVoProject members: the nodes the tools and views add.
#include "model/Panel.h"
#include "model/Project.h"

// Null comes back for a panel tree without an active panel and for any tree this method does not
// serve.
CVoNode* CVoProject::AddComponentNode(int nAssemblyID, TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->AddComponent(nAssemblyID, nTreeType) : nullptr;
    }
    if (nTreeType == TREE_INSTALLATION)
        return AddInstallationObject(nAssemblyID, -1);
    return nullptr;
}

bool CVoProject::DeleteSelectedInstallationNode()
{
    CVoNode* node = m_nodeInstallationTree.FindNode(m_nSelectedInstallationId);
    // The root is the node without a parent, and it is never deleted here.
    return node != nullptr && node->GetParent() != nullptr && DeleteNode(node, TREE_INSTALLATION);
}
