// CVoPanel members: outputs, terminals and circuit letters.
#include <memory>
#include <string>
#include <vector>

#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/PropertyKeys.h"

namespace {

// "A" to "Z", then "AA", "AB" ... as column names run, so that every letter stays a capital
// however many outputs a panel has.
std::string CircuitLetter(std::size_t nIndex)
{
    // The letters work as digits from 1 to 26 with no zero, hence the minus one before each
    // division. Index 27 starts n at 28, writes B, goes on with n = 1, puts A in front and gives
    // AB; index 25 stops after Z.
    std::string letters;
    for (std::size_t n = nIndex + 1; n > 0; n = (n - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    return letters;
}

}  // namespace

void CVoPanel::AssignCircuitIndexLetters()
{
    std::vector<CVoNode*> leaves;
    m_nodeCircuitRoot.CollectLeaves(leaves);
    std::size_t index = 0;
    for (const CVoNode* leaf : leaves) {
        CVoComponent* component = leaf->GetComponent(m_mapComponents);
        // The index advances only for an output, so leaves of another kind use up no letter:
        // output, terminal, output get A and B.
        if (component != nullptr && component->GetDeviceType() == DEVTYPE_OUTPUT)
            component->SetProperty("CircuitIndexID", CircuitLetter(index++));
    }
}

// Climbs from the output's parent towards the circuit root and returns the first device that is
// not a terminal. The result is null when the climb reaches the root or meets a node without a
// component, so callers must test it.
const CVoComponent* CVoPanel::FindProtectiveDevice(const CVoNode& output) const
{
    for (const CVoNode* node = output.GetParent(); node != nullptr && node != &m_nodeCircuitRoot;
         node = node->GetParent()) {
        const CVoComponent* device = node->GetComponent(m_mapComponents);
        if (device == nullptr)
            return nullptr;
        const DeviceType type = device->GetDeviceType();
        // A circuit leaves through its terminals, whose rating is the clamp's, not the circuit's.
        if (type != DEVTYPE_TERMINAL && type != DEVTYPE_END_TERMINAL)
            return device;
    }
    return nullptr;
}

void CVoPanel::WriteOutputRating(const CVoNode& output, CVoComponent& component) const
{
    const CVoComponent* device = FindProtectiveDevice(output);
    const std::string rated = device != nullptr ? device->GetProperty(Key::RatedCurrent) : std::string();
    const std::string poles = device != nullptr ? device->GetProperty(Key::NumberOfPoles) : std::string();
    // An empty value removes the property, so an output that has lost its device keeps no stale
    // rating. A rated current of 16 is written as 16A, the pole count without a unit.
    if (rated.empty())
        component.RemoveProperty(Key::RatedCurrent);
    else
        component.SetProperty(Key::RatedCurrent, rated + "A");
    if (poles.empty())
        component.RemoveProperty(Key::NumberOfPoles);
    else
        component.SetProperty(Key::NumberOfPoles, poles);
}

void CVoPanel::InsertMissingOutputs()
{
    const int output = CVoAssembly::FindGenericAssembly(DEVTYPE_OUTPUT, false);
    // Only the German setting asks for end terminals; otherwise the -1 makes InsertOutputNodes
    // hang the output straight below the last device.
    const int terminal =
        GetLanguageIndex() == UILANG_GER ? CVoAssembly::FindGenericAssembly(DEVTYPE_END_TERMINAL, false) : -1;
    if (output != -1) {
        // The walk adds nodes, so it goes over the children as they were.
        std::vector<CVoNode*> tops;
        m_nodeCircuitRoot.CollectChildren(tops, false);
        for (CVoNode* node : tops)
            InsertOutputNodes(node, output, terminal);
    }
    ResetSelection();
}

void CVoPanel::InsertOutputNodes(CVoNode* pNode, int nOutputAssemblyID, int nEndTerminalAssemblyID)
{
    if (pNode == nullptr)
        return;
    if (pNode->GetChildCount() > 0) {
        std::vector<CVoNode*> children;
        pNode->CollectChildren(children, false);
        for (CVoNode* child : children)
            InsertOutputNodes(child, nOutputAssemblyID, nEndTerminalAssemblyID);
        return;
    }
    // A branch that already ends in an output is left alone, so a second run adds nothing to it.
    const CVoComponent* component = pNode->GetComponent(m_mapComponents);
    if (component == nullptr || component->GetDeviceType() == DEVTYPE_OUTPUT)
        return;
    // The new nodes must not hang below whatever happens to be selected.
    ResetSelection();
    CVoNode* parent = pNode;
    if (nEndTerminalAssemblyID != -1 && component->GetDeviceType() != DEVTYPE_END_TERMINAL) {
        CVoNode* terminal = AddComponent(nEndTerminalAssemblyID, TREE_CIRCUIT);
        if (terminal == nullptr)
            return;
        CVoComponent* created = terminal->GetComponent(m_mapComponents);
        created->SetProperty(Key::NumberOfPoles, component->GetProperty(Key::NumberOfPoles));
        created->SetProperty(Key::TerminalName, "X?");
        created->UpdateGroupedAssembly();
        // The output now goes below the new terminal, which gives the chain device, end terminal,
        // output.
        parent = MoveNodeUnder(terminal, pNode);
    }
    if (CVoNode* output = AddComponent(nOutputAssemblyID, TREE_CIRCUIT))
        MoveNodeUnder(output, parent);
}
