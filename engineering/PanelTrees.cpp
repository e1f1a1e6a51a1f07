// CVoPanel members: the circuit and cabinet trees and their drop rules.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/Formatting.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// GetChildIndex gives an index at or past the child count for a node that is not a direct child,
// so this comparison is the membership test. Deeper descendants do not count as children here.
bool IsChildOf(const CVoNode& parent, const CVoNode* pNode)
{
    return parent.GetChildIndex(pNode) < parent.GetChildCount();
}

// The rules may run before the node hangs under the parent as well as after: the node counts
// among the parent's children either way.
std::size_t CountChildrenWith(const CVoNode& parent, const CVoNode& node)
{
    // With two children on the parent, a node not yet among them gives 3, while a node that is
    // already one of the two gives 2. The rules below can therefore compare with one limit before
    // and after a move.
    return parent.GetChildCount() + (IsChildOf(parent, &node) ? 0 : 1);
}

// The constant false lets a rule set its message and fail in a single return statement. A rule
// that returns plain false leaves the text empty, which CheckInsertedNodes takes as a refusal
// without a message box.
bool Refuse(std::string& strMessage, int nStringId)
{
    strMessage = LoadResString(nStringId);
    return false;
}

// Front plates and ducts go only into a cabinet, and only into one that matches them.
bool CheckCabinetFit(DeviceType nParentType, int nOutsideStringId, bool bMatches, int nMismatchStringId,
                     std::string& strMessage)
{
    // The parent type is tested first, so a part dropped outside a cabinet gets the "outside" text
    // even when its measures do not match either.
    if (nParentType != DEVTYPE_CABINET)
        return Refuse(strMessage, nOutsideStringId);
    if (!bMatches)
        return Refuse(strMessage, nMismatchStringId);
    return true;
}

// Where a node was before an edit took it away, so that a refused edit puts it back in place.
struct CRyNodePlace {
    // Both pointers are plain references into the tree and own nothing. They stay usable because a
    // move hands over the node object itself instead of copying it.
    CVoNode* pNode = nullptr;
    CVoNode* pParent = nullptr;
    // Position among the parent's children just before this node was taken out, so moves recorded
    // earlier are already reflected in it.
    std::size_t nIndex = 0;
};

// Ownership passes from the old parent to the target through the unique_ptr, so the node keeps its
// address and pointers held by the caller remain valid. The node must have a parent, which
// KeepMovableNodes ensures for both move methods.
void MoveChildTo(CVoNode& node, CVoNode& target)
{
    CVoNode* parent = node.GetParent();
    std::unique_ptr<CVoNode> owned = parent != nullptr ? parent->RemoveChild(&node) : nullptr;
    target.AddChild(std::move(owned));
}

// Takes the nodes back to their places, the last moved first, so that every position recorded
// is valid again when its node returns.
void RestorePlaces(const std::vector<CRyNodePlace>& arrPlaces)
{
    // Take children A, B, C with A and B moved away: A is recorded at 0, and B also at 0 because A
    // has already gone. Going backwards puts B at 0, giving B, C, and then A at 0, giving A, B, C.
    // Going forwards would end in B, A, C.
    for (auto it = arrPlaces.rbegin(); it != arrPlaces.rend(); ++it) {
        CVoNode* parent = it->pNode->GetParent();
        std::unique_ptr<CVoNode> owned = parent != nullptr ? parent->RemoveChild(it->pNode) : nullptr;
        // The node was detached from wherever the move left it before this insertion, so the
        // recorded index is counted without the node itself. This matters when the old parent and
        // the target are the same.
        it->pParent->InsertChild(it->nIndex, std::move(owned));
    }
}

// Sums the inner width of the assembly and of its additional part numbers. A null node, or one
// without a component or assembly, is 0 wide and so takes no space in an opening.
std::int32_t DeviceWidth(const ComponentMap& mapComponents, const CVoNode* pNode)
{
    const CVoComponent* component = pNode != nullptr ? pNode->GetComponent(mapComponents) : nullptr;
    const CVoAssembly* assembly = component != nullptr ? component->GetAssembly() : nullptr;
    if (assembly == nullptr)
        return 0;
    std::int32_t width = assembly->GetInnerWidth();
    const CStringArray& partnumbers = assembly->GetPartnumbers();
    // The loop starts at 1 because the assembly's own inner width is already in the sum. An
    // assembly of 36 with two further parts of 18 and 9 gives 63; a part number without a record
    // adds nothing.
    for (std::size_t i = 1; i < partnumbers.size(); ++i) {
        if (const CVoEquipment* record = FindPartRecord(partnumbers[i]))
            width += record->GetInnerWidth();
    }
    return width;
}

// Opening i of a front plate is as wide as its "InnerWidth", "InnerWidth1", "InnerWidth2" ...
std::int32_t OpeningWidth(const ComponentMap& mapComponents, const CVoNode& opening)
{
    const CVoNode* frontPlate = opening.GetParent();
    if (frontPlate == nullptr)
        return 0;
    // The index counts all children of the plate and selects the property key, so the order of the
    // openings under the plate decides which width each one gets.
    const std::size_t index = frontPlate->GetChildIndex(&opening);
    int width = 0;
    ParseLengthMm(frontPlate->GetObjectProperty(mapComponents, OpeningKey(Key::InnerWidth, index)), width);
    return width;
}

// Adds up the direct children of the opening and nothing below them. Whether a device that is
// being dropped is included depends on whether it already hangs here, so CheckCabinetTreeDrop has
// to allow for both cases.
std::int32_t UsedOpeningWidth(const ComponentMap& mapComponents, const CVoNode& opening)
{
    std::int32_t used = 0;
    for (const auto& device : opening.GetChildren())
        used += DeviceWidth(mapComponents, device.get());
    return used;
}

// The devices in all openings of the plate, the node counted once whether it hangs in one yet or not.
std::size_t CountFrontPlateDevicesWith(const CVoNode& frontPlate, const CVoNode& node)
{
    // The count starts at 1 for the node itself, and the loop takes one off where it finds the
    // node hanging. Openings with 3 and 2 devices give 6 for a new node, but 1 + 3 + 2 - 1 = 5 for
    // a node already in one of them.
    std::size_t count = 1;
    for (const auto& opening : frontPlate.GetChildren()) {
        if (opening->GetID() != ID_FRONT_PLATE_OPENING)
            continue;
        count += opening->GetChildCount();
        if (IsChildOf(*opening, &node))
            --count;
    }
    return count;
}

// What a move may take of the nodes found for its IDs: none of the roots, and nothing at all
// when the target lies in a moved node's own branch (the tree would own itself then). False,
// after the message in that case, when nothing is to be moved.
bool KeepMovableNodes(const CVoNode& target, std::vector<CVoNode*>& arrNodes)
{
    // Roots go first, because every target in a root's tree lies within that root and would bring
    // up the message below. Afterwards each remaining node has a parent, as PlaceOf and
    // MoveChildTo require.
    std::erase_if(arrNodes, [](const CVoNode* node) { return node->GetParent() == nullptr; });
    if (std::any_of(arrNodes.begin(), arrNodes.end(), [&](const CVoNode* node) { return target.IsWithin(node); })) {
        MessageBox(LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
        return false;
    }
    return !arrNodes.empty();
}

// The node's place, kept for putting it back.
CRyNodePlace PlaceOf(CVoNode& node)
{
    // The parent is used without a test, so this may be called just for nodes that passed
    // KeepMovableNodes. It has to run before the node is moved, or it would record the new place.
    CVoNode* parent = node.GetParent();
    return {&node, parent, parent->GetChildIndex(&node)};
}

}  // namespace

// The roots are members of the panel, so the returned pointer is not owned by the caller. Any
// other tree type gives null.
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
    // Casting const away lets both overloads share one switch. The called overload changes
    // nothing, and the result becomes const again on return.
    return const_cast<CVoPanel*>(this)->GetTreeRoot(nTreeType);
}

CVoNode* CVoPanel::FindCircuitNode(int nID) const { return m_nodeCircuitRoot.FindNode(nID); }

CVoNode* CVoPanel::FindCabinetNode(int nID) const { return m_nodeCabinetRoot.FindNode(nID); }

// False means either that nothing is selected in that tree or that the node itself could not move
// up.
bool CVoPanel::MoveSelectedUp(TreeType nTreeType)
{
    CVoNode* node = GetSelectedNode(nTreeType);
    return node != nullptr && node->MoveUp();
}

bool CVoPanel::MoveSelectedDown(TreeType nTreeType)
{
    CVoNode* node = GetSelectedNode(nTreeType);
    return node != nullptr && node->MoveDown();
}

int CVoPanel::GetComponentId(const CVoComponent* pComponent) const
{
    for (const auto& [id, component] : m_mapComponents) {
        // The search compares addresses, not contents, so an equal copy of a component is not
        // found. A null argument ends in -1 even if an entry of the map were empty.
        if (component.get() == pComponent && pComponent != nullptr)
            return id;
    }
    return -1;
}

bool CVoPanel::IsStandardMaterial(int nAssemblyID) const
{
    // The range is tested before the narrowing cast. Without it an ID of 65537 would be cut to 1
    // and be mistaken for the material with ID 1.
    return nAssemblyID >= 0 && nAssemblyID <= 0xFFFF &&
           m_mapStandardMaterial.count(static_cast<std::uint16_t>(nAssemblyID)) != 0;
}

// Unlike MoveChildTo this places a copy and destroys the original, so after success pNode is
// dangling and the caller must go on with the returned pointer. Null means nothing was placed: an
// argument was null, the target lay in the node's own branch, or the node had no parent to be
// taken from.
CVoNode* CVoPanel::MoveNodeUnder(CVoNode* pNode, CVoNode* pParent)
{
    if (pNode == nullptr || pParent == nullptr)
        return nullptr;
    // Under itself or its own subtree the node would be freed before its copy could be placed.
    if (pParent->IsWithin(pNode)) {
        MessageBox(LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
        return nullptr;
    }
    CVoNode* oldParent = pNode->GetParent();
    std::unique_ptr<CVoNode> removed = oldParent != nullptr ? oldParent->RemoveChild(pNode) : nullptr;
    if (!removed)
        return nullptr;
    // The copy is made while the detached original is still owned here, and the original is freed
    // before the copy enters the tree, so the two never hang in it together.
    std::unique_ptr<CVoNode> copy = removed->Clone();
    removed.reset();
    return pParent->AddChild(std::move(copy));
}

std::int32_t CVoPanel::GetNodeDeviceWidth(const CVoNode* pNode) const { return DeviceWidth(m_mapComponents, pNode); }

bool CVoPanel::OpeningHasSpace(const CVoNode* pOpening) const
{
    // An exact fit is accepted. The check covers the devices already in the opening, so a new one
    // has to be hung there first to be counted.
    return pOpening != nullptr &&
           UsedOpeningWidth(m_mapComponents, *pOpening) <= OpeningWidth(m_mapComponents, *pOpening);
}

// Checks the links around one node: the node under its parent, then each child under the node. It
// stops at the first refusal and leaves that rule's text in strMessage. Grandchildren are looked
// at just for front plates, and a null node or another tree type passes.
bool CVoPanel::CheckBranchRules(const CVoNode* pNode, TreeType nTreeType, std::string& strMessage) const
{
    strMessage.clear();
    if (pNode == nullptr || (nTreeType != TREE_CIRCUIT && nTreeType != TREE_CABINET))
        return true;
    const bool circuit = nTreeType == TREE_CIRCUIT;
    // An opening parent is passed on as it is: the cabinet rule puts its front plate in its
    // place and still measures the opening.
    if (const CVoNode* parent = pNode->GetParent()) {
        if (!(circuit ? CheckCircuitTreeDrop(parent, pNode, strMessage)
                      : CheckCabinetTreeDrop(parent, pNode, strMessage)))
            return false;
    }
    // The children of a front plate are openings, which are no devices of their own. The loop
    // below therefore skips that level and checks each device against its opening, so an empty
    // opening passes.
    const bool frontPlate = !circuit && pNode->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE;
    for (const auto& child : pNode->GetChildren()) {
        if (circuit) {
            if (!CheckCircuitTreeDrop(pNode, child.get(), strMessage))
                return false;
        } else if (frontPlate) {
            for (const auto& device : child->GetChildren()) {
                if (!CheckCabinetTreeDrop(child.get(), device.get(), strMessage))
                    return false;
            }
        } else if (!CheckCabinetTreeDrop(pNode, child.get(), strMessage)) {
            return false;
        }
    }
    return true;
}

// Applies the drop rule of the tree to each node and shows the first refusal itself. MoveNodesInto
// calls it with the nodes already under the parent and undoes the move when it returns false.
bool CVoPanel::CheckInsertedNodes(const CVoNode* pParent, const std::vector<CVoNode*>& arrNodes,
                                  TreeType nTreeType) const
{
    if (nTreeType != TREE_CIRCUIT && nTreeType != TREE_CABINET)
        return true;
    // The parent's outputs are the same for every node, which hangs there already or not.
    const bool outputs = nTreeType == TREE_CIRCUIT && HasOutputChild(pParent);
    for (const CVoNode* node : arrNodes) {
        std::string message;
        // The output flag worked out above is handed in by address, which saves a search through
        // the parent's children for every node.
        const bool accepted = nTreeType == TREE_CIRCUIT ? CheckCircuitTreeDrop(pParent, node, message, &outputs)
                                                        : CheckCabinetTreeDrop(pParent, node, message);
        if (!accepted) {
            // A silent refusal (a missing component) has nothing to tell.
            if (!message.empty())
                MessageBox(message);
            return false;
        }
    }
    return true;
}

bool CVoPanel::CheckCircuitTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage) const
{
    // With null for the flag, the overload below looks for an output among the parent's children
    // itself.
    return CheckCircuitTreeDrop(pParent, pChild, strMessage, nullptr);
}

bool CVoPanel::CheckCircuitTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage,
                                    const bool* pParentHasOutput) const
{
    strMessage.clear();
    if (pParent == nullptr || pChild == nullptr)
        return false;
    // A parent with ID_NONE takes anything at this point, before the components are looked up, so
    // neither node needs a component here.
    if (pParent->GetID() == ID_NONE)
        return true;
    const CVoComponent* parent = pParent->GetComponent(m_mapComponents);
    const CVoComponent* child = pChild->GetComponent(m_mapComponents);
    if (parent == nullptr || child == nullptr)
        return false;

    const bool output = pChild->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT;
    // An output must be the single child of its parent. A lone output gives a count of 1 and
    // passes, though HasOutputChild may report that very node; a second child beside it gives 2
    // and is refused, whichever of the two is the output.
    if (CountChildrenWith(*pParent, *pChild) > 1 &&
        (output || (pParentHasOutput != nullptr ? *pParentHasOutput : HasOutputChild(pParent))))
        return Refuse(strMessage, IDS_ERR_CONNECTION_NODE_PLACEMENT);
    // An end terminal takes nothing but an output below it.
    if (pParent->GetDeviceType(m_mapComponents) == DEVTYPE_END_TERMINAL && !output)
        return Refuse(strMessage, IDS_ERR_END_TERMINAL_PLACEMENT);
    return CheckCircuitCombination(parent->GetAssemblyID(), child->GetAssemblyID(), strMessage);
}

// Judges the pair by their assemblies alone, without knowing the tree, so limits on the number of
// children have to be checked by the caller, as CheckCircuitTreeDrop does.
bool CVoPanel::CheckCircuitCombination(int nParentAssemblyID, int nChildAssemblyID, std::string& strMessage) const
{
    strMessage.clear();
    const CVoAssembly* parent = CVoAssembly::Find(nParentAssemblyID);
    const CVoAssembly* child = CVoAssembly::Find(nChildAssemblyID);
    if (nParentAssemblyID == ID_NONE && child != nullptr) {
        if (child->IsCabinetPart())
            return Refuse(strMessage, IDS_ERR_MATERIAL_NOT_PANEL_DEVICE);
        return true;
    }
    if (parent == nullptr || child == nullptr)
        return false;
    // This refusal leaves the message empty, so it shows no text to the user.
    if (child->IsCabinetPart() && !parent->IsCabinetPart())
        return false;
    if (parent->GetDeviceType() == DEVTYPE_OUTPUT)
        return Refuse(strMessage, IDS_ERR_CONNECTION_NODE_PLACEMENT);
    // Every remaining pair is accepted once both device types are defined; an undefined type on
    // either side is reported as an unknown combination.
    if (parent->GetDeviceType() != DEVTYPE_UNDEFINED && child->GetDeviceType() != DEVTYPE_UNDEFINED)
        return true;
    return Refuse(strMessage, IDS_ERR_UNKNOWN_COMBINATION);
}

// The order of the tests matters: fixed position, busbars and door devices are settled first, then
// the assemblies are compared, and last come the limits that depend on what already hangs there.
// It works before a drop as well as on a node already in place.
bool CVoPanel::CheckCabinetTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage) const
{
    strMessage.clear();
    if (pParent == nullptr || pChild == nullptr)
        return false;
    if (pParent->GetID() == ID_NONE)
        return true;
    const CVoNode* opening = pParent->GetID() == ID_FRONT_PLATE_OPENING ? pParent : nullptr;
    // For a device in an opening, the front plate stands in as the parent for the type rules and
    // the device limit, since the opening itself supplies no assembly. The opening is kept apart
    // for measuring the width.
    const CVoNode* holder = opening != nullptr ? opening->GetParent() : pParent;
    const CVoComponent* parent = holder != nullptr ? holder->GetComponent(m_mapComponents) : nullptr;
    const CVoComponent* child = pChild->GetComponent(m_mapComponents);
    const CVoAssembly* parentAssembly = parent != nullptr ? parent->GetAssembly() : nullptr;
    const CVoAssembly* childAssembly = child != nullptr ? child->GetAssembly() : nullptr;
    if (parentAssembly == nullptr || childAssembly == nullptr)
        return false;

    if (EqualsNoCase(childAssembly->GetProperty("PositionFixed"), "On"))
        return Refuse(strMessage, IDS_ERR_POSITION_FIXED);
    const DeviceType parentType = parentAssembly->GetDeviceType();
    const DeviceType childType = childAssembly->GetDeviceType();
    // Busbars are decided completely here and reach neither the combination rules nor the width
    // and count limits below.
    if (childType == DEVTYPE_BUSBAR) {
        if (parentType == DEVTYPE_CABINET || parentType == DEVTYPE_CABLE_DUCT_EXTERNAL ||
            parentType == DEVTYPE_CABLE_DUCT_INTERNAL)
            return true;
        return Refuse(strMessage, IDS_ERR_BUSBAR_OUTSIDE_CABINET);
    }
    // Door devices go straight onto a cabinet. Under any other parent they are handled like the
    // remaining parts.
    if (IsDoorDeviceType(childType) && parentType == DEVTYPE_CABINET)
        return true;
    if (!CheckCabinetCombination(parent->GetAssemblyID(), child->GetAssemblyID(), strMessage))
        return false;

    switch (childType) {
    case DEVTYPE_CABINET:
        return Refuse(strMessage, IDS_ERR_CABINET_NOT_MOVABLE);
    case DEVTYPE_FRONT_PLATE:
        if (child->GetCabinetType() == parent->GetCabinetType())
            return true;
        return Refuse(strMessage, IDS_ERR_FRONT_PLATE_WRONG_CABINET);
    case DEVTYPE_CABLE_DUCT_EXTERNAL: {
        std::vector<const CVoNode*> ducts;
        // Collects the external ducts the cabinet would have after the drop, of which two are
        // allowed if their positions differ.
        for (const auto& sibling : holder->GetChildren()) {
            if (sibling->GetDeviceType(m_mapComponents) == DEVTYPE_CABLE_DUCT_EXTERNAL)
                ducts.push_back(sibling.get());
        }
        // A duct that already hangs in the cabinet was found by the loop, and adding it again
        // would make one duct look like two.
        if (std::find(ducts.begin(), ducts.end(), pChild) == ducts.end())
            ducts.push_back(pChild);
        if (ducts.size() == 2) {
            // The duct is compared with the other one, never with itself.
            const CVoNode* other = ducts[0] == pChild ? ducts[1] : ducts[0];
            if (pChild->GetObjectProperty(m_mapComponents, Key::Position) ==
                other->GetObjectProperty(m_mapComponents, Key::Position))
                return Refuse(strMessage, IDS_ERR_EXTERNAL_DUCT_SAME_POSITION);
        } else if (ducts.size() > 2) {
            return Refuse(strMessage, IDS_ERR_TOO_MANY_EXTERNAL_DUCTS);
        }
        return true;
    }
    case DEVTYPE_CABLE_DUCT_INTERNAL: {
        // The loop below counts the dropped duct itself if it already hangs here, so it is added
        // in advance just when it does not. A first duct gives 1 either way, and a second gives 2
        // and is refused.
        std::size_t ducts = IsChildOf(*holder, pChild) ? 0 : 1;
        for (const auto& sibling : holder->GetChildren()) {
            if (sibling->GetDeviceType(m_mapComponents) == DEVTYPE_CABLE_DUCT_INTERNAL)
                ++ducts;
        }
        if (ducts > 1)
            return Refuse(strMessage, IDS_ERR_TOO_MANY_INTERNAL_DUCTS);
        return true;
    }
    default:
        break;
    }

    if (!childAssembly->IsCabinetPart() && parentType == DEVTYPE_FRONT_PLATE) {
        // Without an opening (a device straight below a plate) there is no width to measure.
        if (opening != nullptr) {
            // A device already in the opening is part of the used width, so adding it again would
            // count it twice. In an opening of 200 with 180 used, a new device of 20 still fits,
            // while one of 36 makes 216 and is refused.
            const std::int32_t added = IsChildOf(*opening, pChild) ? 0 : GetNodeDeviceWidth(pChild);
            if (UsedOpeningWidth(m_mapComponents, *opening) + added > OpeningWidth(m_mapComponents, *opening))
                return Refuse(strMessage, IDS_ERR_OPENING_WITHOUT_SPACE);
        }
        const int maximum = parentAssembly->GetMaximumEquipments();
        // A maximum of 0 or less means no limit, and testing that first also keeps a negative
        // value out of the unsigned conversion. The limit covers all openings of the plate
        // together, not each one.
        if (maximum > 0 && CountFrontPlateDevicesWith(*holder, *pChild) > static_cast<std::size_t>(maximum))
            return Refuse(strMessage, IDS_ERR_TOO_MANY_MATERIALS);
    }
    return true;
}

bool CVoPanel::CheckCabinetCombination(int nParentAssemblyID, int nChildAssemblyID, std::string& strMessage) const
{
    strMessage.clear();
    const CVoAssembly* parent = CVoAssembly::Find(nParentAssemblyID);
    const CVoAssembly* child = CVoAssembly::Find(nChildAssemblyID);
    // Without a parent assembly just a cabinet is accepted, and anything else is refused without a
    // message.
    if (nParentAssemblyID == ID_NONE && child != nullptr)
        return child->GetDeviceType() == DEVTYPE_CABINET;
    if (parent == nullptr || child == nullptr)
        return false;
    const DeviceType parentType = parent->GetDeviceType();
    switch (child->GetDeviceType()) {
    case DEVTYPE_CABINET:
        return Refuse(strMessage, IDS_ERR_CABINET_NOT_MOVABLE);
    case DEVTYPE_FRONT_PLATE:
        return CheckCabinetFit(parentType, IDS_ERR_FRONT_PLATE_ONLY_IN_CABINET,
                               child->GetCabinetType() == parent->GetCabinetType(), IDS_ERR_MATERIAL_WRONG_FRONT_PLATE,
                               strMessage);
    case DEVTYPE_CABLE_DUCT_EXTERNAL:
        return CheckCabinetFit(parentType, IDS_ERR_EXTERNAL_DUCT_ONLY_IN_CABINET,
                               child->GetHeight() == parent->GetHeight(), IDS_ERR_EXTERNAL_DUCT_HEIGHT, strMessage);
    // Because text is compared, "800" and "800.0" count as different heights.
    case DEVTYPE_CABLE_DUCT_INTERNAL:
        // The texts are compared, not the lengths they give.
        return CheckCabinetFit(parentType, IDS_ERR_INTERNAL_DUCT_ONLY_IN_CABINET,
                               child->GetProperty(Key::Height) == parent->GetProperty(Key::InnerHeight),
                               IDS_ERR_INTERNAL_DUCT_HEIGHT, strMessage);
    default:
        break;
    }
    // Cabinet parts not handled by the switch go under any parent with a defined type, whereas
    // ordinary devices further down need a cabinet part as their parent.
    if (child->IsCabinetPart()) {
        if (parentType != DEVTYPE_UNDEFINED && child->GetDeviceType() != DEVTYPE_UNDEFINED)
            return true;
        return Refuse(strMessage, IDS_ERR_UNKNOWN_COMBINATION);
    }
    if (parent->IsCabinetPart())
        return true;
    return Refuse(strMessage, IDS_ERR_PLACEMENT_IN_CABINET_TREE);
}

// Moves first and checks afterwards, with the nodes in their new place, and puts everything back
// if a single node is refused. The result is all or nothing.
bool CVoPanel::MoveNodesInto(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType)
{
    if (pTarget == nullptr)
        return false;
    if (pTarget->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE)
        return MoveNodesIntoFrontPlate(pTarget, arrIds, nTreeType);
    std::vector<CVoNode*> nodes;
    CollectNodesById(arrIds, nodes, nTreeType);
    if (!KeepMovableNodes(*pTarget, nodes))
        return false;
    std::vector<CRyNodePlace> places;
    for (CVoNode* node : nodes) {
        // Each place is recorded directly before its own move, not for all nodes in advance;
        // RestorePlaces depends on this to undo the moves one by one.
        places.push_back(PlaceOf(*node));
        MoveChildTo(*node, *pTarget);
    }
    if (!CheckInsertedNodes(pTarget, nodes, nTreeType)) {
        RestorePlaces(places);
        return false;
    }
    // The selection changes after the check has passed, so a refused move leaves it as it was.
    m_nSelectedId = pTarget->GetID();
    return true;
}

// Puts each node into the first opening where the plate still satisfies the rules. If one node
// fits nowhere, the nodes placed before it go back as well.
bool CVoPanel::MoveNodesIntoFrontPlate(CVoNode* pFrontPlate, const std::vector<int>& arrIds, TreeType nTreeType)
{
    if (pFrontPlate == nullptr)
        return false;
    std::vector<CVoNode*> nodes;
    CollectNodesById(arrIds, nodes, nTreeType);
    if (!KeepMovableNodes(*pFrontPlate, nodes))
        return false;
    std::vector<CVoNode*> openings;
    for (const auto& child : pFrontPlate->GetChildren()) {
        if (child->GetID() == ID_FRONT_PLATE_OPENING)
            openings.push_back(child.get());
    }
    if (openings.empty()) {
        MessageBox(LoadResString(IDS_ERR_NO_OPENINGS));
        return false;
    }
    std::vector<CRyNodePlace> places;
    for (CVoNode* node : nodes) {
        places.push_back(PlaceOf(*node));
        std::string message;
        // The search moves the node as it tests: each try takes it out of the previous opening and
        // hangs it in the next, and any_of stops where it may stay. If the first two of three
        // openings are full, the node ends up in the third.
        const bool placed = std::any_of(openings.begin(), openings.end(), [&](CVoNode* opening) {
            MoveChildTo(*node, *opening);
            // The whole plate is checked after each try, not just the new device. The message is
            // rewritten every time, so after a failure it tells why the last opening was refused.
            return CheckBranchRules(pFrontPlate, nTreeType, message);
        });
        if (!placed) {
            RestorePlaces(places);
            if (!message.empty())
                MessageBox(message);
            return false;
        }
    }
    return true;
}
