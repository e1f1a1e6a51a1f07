// CVoPanel members: circuit values (concurrency, cores, sources) and cable chains.
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "drawing/Geometry.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/PropertyKeys.h"
#include "platform/Text.h"

CVoNode* CVoPanel::FindCircuitNodeOf(const CVoComponent& component) const
{
    const int id = GetComponentId(&component);
    // A negative ID is not looked up; callers take the null result as nothing to do.
    return id >= 0 ? FindCircuitNode(id) : nullptr;
}

// Works from the leaves below the node: a leaf device stands for itself, an output or end terminal
// for the device above it. Devices are appended without a duplicate test, so one that feeds two
// outputs appears twice.
void CVoPanel::CollectFeedingDevices(const CVoNode* pNode, std::vector<CVoComponent*>& arrDevices) const
{
    if (pNode == nullptr)
        return;
    std::vector<CVoNode*> leaves;
    pNode->CollectLeaves(leaves);
    for (const CVoNode* leaf : leaves) {
        if (leaf == pNode)
            continue;
        CVoComponent* component = leaf->GetComponent(m_mapComponents);
        const DeviceType type = component != nullptr ? component->GetDeviceType() : DEVTYPE_UNDEFINED;
        if (type != DEVTYPE_OUTPUT && type != DEVTYPE_END_TERMINAL) {
            if (component != nullptr)
                arrDevices.push_back(component);
            continue;
        }
        const CVoNode* feeder = leaf->GetParent();
        // An end terminal between the output and its device is stepped over, one level only.
        if (feeder != nullptr && feeder->GetDeviceType(m_mapComponents) == DEVTYPE_END_TERMINAL)
            feeder = feeder->GetParent();
        // The starting node is left out, so an empty list tells SetConcurrencyFactor that no
        // further device lies below it.
        if (feeder == nullptr || feeder == pNode)
            continue;
        if (CVoComponent* device = feeder->GetComponent(m_mapComponents))
            arrDevices.push_back(device);
    }
}

void CVoPanel::SetConcurrencyFactor(const CVoComponent& component, float fFactor)
{
    // Factors above 1 are dropped without a change; 1 itself is accepted.
    if (fFactor > 1.0f)
        return;
    const CVoNode* target = FindCircuitNodeOf(component);
    if (target == nullptr)
        return;
    std::vector<CVoComponent*> loads;
    CollectFeedingDevices(target, loads);
    // An output, or a device with nothing but outputs below it, passes the factor to its parent.
    // Directly under the circuit root there is no such parent, and the factor stays with the
    // component.
    if (loads.empty() && target->GetParent() != nullptr && target->GetParent() != &m_nodeCircuitRoot)
        target = target->GetParent();
    if (CVoComponent* device = target->GetComponent(m_mapComponents))
        device->SetConcurrencyFactor(fFactor);
}

// Core settings are shared by everything under one parent, so the result holds the component and
// its siblings. Directly under the circuit root the component stands alone, because its neighbours
// there have no common feeder.
std::vector<CVoComponent*> CVoPanel::CollectCoreSettingTargets(const CVoComponent& component) const
{
    std::vector<CVoComponent*> targets;
    const CVoNode* node = FindCircuitNodeOf(component);
    if (node == nullptr)
        return targets;
    const CVoNode* parent = node->GetParent();
    if (parent == nullptr || parent == &m_nodeCircuitRoot) {
        targets.push_back(node->GetComponent(m_mapComponents));
        return targets;
    }
    for (const auto& child : parent->GetChildren()) {
        if (CVoComponent* sibling = child->GetComponent(m_mapComponents))
            targets.push_back(sibling);
    }
    return targets;
}

void CVoPanel::SetFlexibleCores(const CVoComponent& component, bool bFlexible)
{
    for (CVoComponent* target : CollectCoreSettingTargets(component))
        target->SetFlexibleCores(bFlexible);
}

void CVoPanel::SetSizeOfCores(const CVoComponent& component, const std::string& strSize)
{
    for (CVoComponent* target : CollectCoreSettingTargets(component))
        target->SetProperty(Key::SizeOfCores, strSize);
}

// Appends the feeding device first, then the siblings that can supply enough poles: a component
// with three poles is not offered a sibling with one. The list is not cleared beforehand.
void CVoPanel::CollectSourceCandidates(const CVoComponent& component, std::vector<CVoComponent*>& arrCandidates) const
{
    const CVoNode* node = FindCircuitNodeOf(component);
    if (node == nullptr || node->GetParent() == nullptr || node->GetParent() == &m_nodeCircuitRoot)
        return;
    const CVoNode* parent = node->GetParent();
    if (CVoComponent* feeder = parent->GetComponent(m_mapComponents))
        arrCandidates.push_back(feeder);
    const int poles = component.GetPoleCount();
    for (const auto& child : parent->GetChildren()) {
        CVoComponent* sibling = child->GetComponent(m_mapComponents);
        if (child.get() != node && sibling != nullptr && sibling->GetPoleCount() >= poles)
            arrCandidates.push_back(sibling);
    }
}

// Returns 0 as soon as one cable lies on a loop, otherwise 1. The index is built once and shared
// by the traces, while each cable starts with its own visited set.
int CVoPanel::CheckCableLoops() const
{
    const CableSourceIndex index = IndexCablesBySource();
    for (const auto& [id, cable] : m_mapComponents) {
        if (cable->GetDeviceType() != DEVTYPE_CABLE)
            continue;
        std::vector<CVoComponent*> chain;
        std::set<int> visited;
        // Starts at the cable's destination and looks for a way back to its source. With cables 1
        // to 2, 2 to 3 and 3 to 1, the first trace starts at 2, reaches 3 and meets the origin 1
        // there, so it returns 0.
        if (TraceCableChain(cable->GetDestinationID(), chain, cable->GetSourceID(), index, visited) == 0)
            return 0;
    }
    return 1;
}

int CVoPanel::TraceCableChain(int nFromID, std::vector<CVoComponent*>& arrChain, int nOriginID) const
{
    std::set<int> visited;
    return TraceCableChain(nFromID, arrChain, nOriginID, IndexCablesBySource(), visited);
}

CVoPanel::CableSourceIndex CVoPanel::IndexCablesBySource() const
{
    // The index borrows the cables from the component map and must not be used after one of them
    // is removed.
    CableSourceIndex index;
    for (const auto& [id, cable] : m_mapComponents) {
        if (cable->GetDeviceType() == DEVTYPE_CABLE)
            index[cable->GetSourceID()].push_back(cable.get());
    }
    return index;
}

int CVoPanel::TraceCableChain(int nFromID, std::vector<CVoComponent*>& arrChain, int nOriginID,
                              const CableSourceIndex& index, std::set<int>& visited) const
{
    // Ends the recursion on loops that do not pass through the origin, and follows a point reached
    // by two routes only once. The 1 is no verdict on the whole chain: the first visit reports
    // what lies beyond.
    if (!visited.insert(nFromID).second)
        return 1;
    const auto cables = index.find(nFromID);
    if (cables == index.end())
        return 1;
    for (const CVoComponent* cable : cables->second) {
        const int destinationID = cable->GetDestinationID();
        CVoComponent* destination = GetComponent(destinationID);
        if (destination == nullptr)
            continue;
        if (destinationID == nOriginID)
            return 0;
        // Added before going deeper, so the chain lists destinations in the order they are
        // reached. One reached over two cables is listed twice, and after a result of 0 the chain
        // holds only what was found up to the loop.
        arrChain.push_back(destination);
        if (TraceCableChain(destinationID, arrChain, nOriginID, index, visited) == 0)
            return 0;
    }
    return 1;
}
