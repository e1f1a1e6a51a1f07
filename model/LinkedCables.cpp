/*
 * Climbs from a cable's node through the references above it and gathers the transparent cables
 * found there. The overload with an ID finds the node and passes it to the other, which does the
 * walk. Results are appended, so the caller's array keeps what it held.
 */
#include "model/LinkedCables.h"

#include "model/Component.h"

void CollectLinkedCables(const CVoNode& installationRoot, const ComponentMap& objects, int nCableID,
                         std::vector<CVoComponent*>& arrCables)
{
    if (nCableID >= 0)
        CollectLinkedCables(installationRoot.FindNode(nCableID), objects, arrCables);
}

void CollectLinkedCables(const CVoNode* node, const ComponentMap& objects, std::vector<CVoComponent*>& arrCables)
{
    const CVoComponent* cable = node != nullptr ? node->GetComponent(objects) : nullptr;
    // The parent must exist, because the walk below starts from its parent.
    if (cable == nullptr || cable->GetDeviceType() != DEVTYPE_CABLE || node->GetParent() == nullptr)
        return;
    for (const CVoNode* current = node->GetParent()->GetParent(); current != nullptr; current = current->GetParent()) {
        const CVoComponent* object = current->GetComponent(objects);
        if (object == nullptr || object->GetDeviceType() != DEVTYPE_REFERENCE)
            return;
        for (const auto& child : current->GetChildren()) {
            CVoComponent* linked = child->GetComponent(objects);
            if (linked != nullptr && linked->GetDeviceType() == DEVTYPE_CABLE && linked->IsTransparent())
                arrCables.push_back(linked);
        }
    }
}
