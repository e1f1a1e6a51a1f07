/*
 * Keeps a tree of nodes that refer to components by ID, with reading and writing, search,
 * reordering, numbering and display in a tree control. Nodes own their children, while the objects
 * come from the maps passed to each query. A node in an indexed or watched tree knows its root
 * through m_pRoot, and an indexed root can find descendants by ID without a walk. Code that
 * changes the child lists must therefore keep parent, root and index in step through EnterIndex
 * and LeaveIndex, and call Edited so that UnchangedSince notices.
 */
#include "model/Node.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "platform/OwnedContainers.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoNode, CSerialObject, 1)

namespace {

// Used for a node whose component is not found, and also for a category that is not the default
// one.
constexpr int IMAGE_DELETED = 0;
constexpr int IMAGE_CHANNEL_OR_CABLE = 3;
constexpr int IMAGE_DEVICE = 4;
constexpr int IMAGE_CABINET = 15;
constexpr int IMAGE_FRONT_PLATE = 16;
constexpr int IMAGE_FRONT_PLATE_OPENING = 17;
constexpr int IMAGE_PANEL = 18;
constexpr int IMAGE_OUTPUT = 19;
constexpr int IMAGE_CONSUMER = 20;
constexpr int IMAGE_DEFAULT_CATEGORY = 29;

// Kinds that are drawn on the pages but never listed in a tree.
bool IsLeftOutOfTrees(DeviceType nDeviceType) noexcept
{
    return IsBuildingElementType(nDeviceType) || IsChannelPieceType(nDeviceType) ||
           nDeviceType == DEVTYPE_BUILDING_WALL_DUCT || nDeviceType == DEVTYPE_CABLE || nDeviceType == DEVTYPE_ROOM ||
           nDeviceType == DEVTYPE_GRAPHIC;
}

int ImageOf(const CVoComponent& component, DeviceType nDeviceType)
{
    switch (nDeviceType) {
    case DEVTYPE_CABINET:
        return IMAGE_CABINET;
    case DEVTYPE_FRONT_PLATE:
        return IMAGE_FRONT_PLATE;
    case DEVTYPE_CABLE_DUCT_INTERNAL:
    case DEVTYPE_CABLE_DUCT_EXTERNAL:
    case DEVTYPE_CABLE:
        return IMAGE_CHANNEL_OR_CABLE;
    case DEVTYPE_OUTPUT:
        return IMAGE_OUTPUT;
    case DEVTYPE_CONSUMER:
        return IMAGE_CONSUMER;
    case DEVTYPE_CATEGORY:
        return EqualsNoCase(component.GetProperty("DefaultCategory"), "On") ? IMAGE_DEFAULT_CATEGORY : IMAGE_DELETED;
    case DEVTYPE_PANEL:
        return IMAGE_PANEL;
    default:
        return IMAGE_DEVICE;
    }
}

// Returns null for an ID that is not in the map; FillTreeCtrl then leaves the node out.
const CVoAssembly* FindAssembly(const AssemblyMap& mapAssemblies, std::int32_t nAssemblyID)
{
    const auto it = mapAssemblies.find(static_cast<std::uint16_t>(nAssemblyID));
    return it == mapAssemblies.end() ? nullptr : it->second.get();
}

// A node's tree item carries the node's address, which is valid only while the node lives. The
// items FillTreeCtrl adds for a panel's outputs carry the output link ID instead.
TreeItemData NodeData(const CVoNode& node) noexcept { return reinterpret_cast<TreeItemData>(&node); }

// The colon keeps pairs apart that would otherwise run together: panel 1 with link 23 gives
// "1:23", panel 12 with link 3 gives "12:3".
std::string OutputKey(std::int32_t nPanelID, std::int32_t nOutputLinkID)
{
    return Format("%ld:%ld", nPanelID, nOutputLinkID);
}

std::string OutputText(const CVoComponent& output)
{
    return GetFullDeviceName(output) + " - " + output.GetOutputName();
}

}  // namespace

CVoNode::CVoNode(int nID, IndexedRoot) : m_pRoot(this), m_pOwnIndex(std::make_unique<IdIndex>()), m_nID(nID)
{
    // UnchangedSince reads only the tree tick of a root, so that tick has to start from the node's
    // own.
    m_nTreeTick = m_nEditTick;
}

// A watched root has no index of its own: UnchangedSince can answer from its tree tick, but
// FindNode has to walk.
CVoNode::CVoNode(int nID, WatchedRoot) noexcept : m_pRoot(this), m_nID(nID) { m_nTreeTick = m_nEditTick; }

// A root answers from its tree tick alone. Another node compares its own tick and then its
// subtree, stopping at the first newer one. If the latest tick below is 9, asking with 9 gives
// true and with 8 gives false.
bool CVoNode::UnchangedSince(ModelEditTick nTick) const noexcept
{
    if (m_pRoot == this)
        return m_nTreeTick <= nTick;
    if (m_nEditTick > nTick)
        return false;
    for (const auto& child : m_listChildren) {
        if (!child->UnchangedSince(nTick))
            return false;
    }
    return true;
}

CVoNode::~CVoNode() = default;

void CVoNode::SetID(int nID)
{
    // The root is not an entry of its own index.
    if (IdIndex* index = TreeIndex(); index != nullptr && !m_pOwnIndex) {
        // Must run while m_nID still holds the old ID, because EraseEntry searches by it.
        EraseEntry();
        index->emplace(nID, this);
    }
    // Setting the same ID again does not count as an edit.
    if (nID != m_nID)
        Edited();
    m_nID = nID;
}

// Several nodes may share an ID, so the entry to erase is the one that points at this node, not
// just the first with its ID. The tree must have an index; the callers check that.
void CVoNode::EraseEntry()
{
    IdIndex& index = *TreeIndex();
    const auto [first, last] = index.equal_range(m_nID);
    for (auto it = first; it != last; ++it) {
        if (it->second == this) {
            index.erase(it);
            return;
        }
    }
}

// Gives the child and its whole subtree this node's root and, if the tree has an index, an entry
// each. Below a node without a root nothing happens; the subtree is entered later, when its top is
// attached to such a tree.
void CVoNode::EnterIndex(CVoNode& child)
{
    if (m_pRoot == nullptr)
        return;
    // Set before the recursion, since EnterIndex returns at once on a node whose root is null.
    child.m_pRoot = m_pRoot;
    if (IdIndex* index = TreeIndex())
        index->emplace(child.m_nID, &child);
    for (auto& grandchild : child.m_listChildren)
        child.EnterIndex(*grandchild);
}

void CVoNode::LeaveIndex(CVoNode& node)
{
    if (node.m_pRoot == nullptr)
        return;
    // The entry goes before the root pointer is cleared, because without its root the node no
    // longer knows which tree it is in.
    if (node.TreeIndex() != nullptr)
        node.EraseEntry();
    node.m_pRoot = nullptr;
    for (auto& child : node.m_listChildren)
        LeaveIndex(*child);
}

// The record is the ID, the expanded flag and the children, and both branches must keep that
// order.
void CVoNode::Serialize(Archive& ar)
{
    CSerialObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nID);
        bool expanded = m_bExpanded;
        ar.SerializeBool(expanded);
        ar.SerializeObjects(m_listChildren);
    } else {
        // Nothing changes unless the whole record, subtree included, could be read.
        std::int32_t id = 0;
        bool expanded = false;
        std::vector<std::unique_ptr<CVoNode>> listRead;
        ar >> id;
        ar.SerializeBool(expanded);
        ar.SerializeObjects(listRead);
        SetID(id);
        m_bExpanded = expanded;
        for (auto& child : listRead) {
            // The children were read while outside this node's tree, so each one is entered here
            // with its complete subtree. They are added behind children the node already has.
            EnterIndex(*child);
            m_listChildren.push_back(std::move(child));
        }
        Edited();
    }
    // Parent pointers are not part of the record and are set again here.
    for (auto& child : m_listChildren)
        child->SetParent(this);
}

// Returns the number of children when the node is not among them, and callers compare with that
// before using the result.
std::size_t CVoNode::IndexOf(const CVoNode* pNode) const noexcept
{
    // From the back: the child looked for is most often the one just added, below a root of
    // thousands of children.
    for (std::size_t index = m_listChildren.size(); index > 0; --index) {
        if (m_listChildren[index - 1].get() == pNode)
            return index - 1;
    }
    return m_listChildren.size();
}

CVoNode* CVoNode::AddChild(std::unique_ptr<CVoNode> pNode)
{
    if (pNode) {
        // Parent, root and index are set while pNode still holds the node; the move below empties
        // it.
        pNode->SetParent(this);
        EnterIndex(*pNode);
        Edited();
    }
    return AppendOwned(m_listChildren, std::move(pNode));
}

// Moves the children with their subtrees behind this node's own, in their order, and leaves the
// other node without children.
void CVoNode::TakeChildrenOf(CVoNode& other)
{
    if (&other == this)
        return;
    // After the children's own ticks, so that a watched or indexed root's tree holds the latest.
    const auto edited = [&] {
        Edited();
        other.Edited();
    };
    // An indexed root without children that takes all of another's: their indexes hold exactly
    // their descendants, so the entries change hands at once instead of one by one.
    if (IsIndexedRoot() && m_listChildren.empty() && m_pOwnIndex->empty() && other.IsIndexedRoot()) {
        // This index was empty, so the swap also leaves the other root with an empty one, in step
        // with its cleared list.
        std::swap(*m_pOwnIndex, *other.m_pOwnIndex);
        // The swapped entries still point at the right nodes, since moving a unique_ptr does not
        // move its node. Only the root pointers are left to change.
        const auto pointAtIndex = [this](const auto& self, CVoNode& node) -> void {
            node.m_pRoot = this;
            for (auto& child : node.m_listChildren)
                self(self, *child);
        };
        for (auto& child : other.m_listChildren) {
            child->SetParent(this);
            pointAtIndex(pointAtIndex, *child);
        }
        m_listChildren = std::move(other.m_listChildren);
        other.m_listChildren.clear();
        edited();
        return;
    }
    for (auto& child : other.m_listChildren) {
        child->SetParent(this);
        // LeaveIndex works on the old root and must come before EnterIndex writes the new one. If
        // this node has no root, the children simply end up without one.
        LeaveIndex(*child);
        EnterIndex(*child);
    }
    if (m_listChildren.empty()) {
        m_listChildren = std::move(other.m_listChildren);
    } else {
        m_listChildren.insert(m_listChildren.end(), std::make_move_iterator(other.m_listChildren.begin()),
                              std::make_move_iterator(other.m_listChildren.end()));
    }
    // Moving the elements singly leaves null pointers behind, which must not stay in the other
    // node's list.
    other.m_listChildren.clear();
    edited();
}

void CVoNode::DeleteChild(CVoNode* pNode)
{
    const std::size_t index = IndexOf(pNode);
    if (pNode != nullptr && index < m_listChildren.size()) {
        // Done while the node exists; the index would otherwise keep pointers to a deleted
        // subtree.
        LeaveIndex(*pNode);
        m_listChildren.erase(m_listChildren.begin() + static_cast<std::ptrdiff_t>(index));
        Edited();
    }
}

// A watched root without an index skips both steps, as there are no entries to erase and the
// children are about to be destroyed.
void CVoNode::DeleteChildren()
{
    // An indexed root's index holds nothing but its subtree: emptied at once rather than entry
    // by entry.
    if (m_pOwnIndex)
        m_pOwnIndex->clear();
    else if (m_pRoot != this)
        for (auto& child : m_listChildren)
            LeaveIndex(*child);
    m_listChildren.clear();
    Edited();
}

// Takes the child out of the list and the index with its subtree and passes ownership to the
// caller. Gives null if the node is not a direct child.
std::unique_ptr<CVoNode> CVoNode::RemoveChild(CVoNode* pNode)
{
    const std::size_t index = IndexOf(pNode);
    if (pNode == nullptr || index == m_listChildren.size())
        return nullptr;
    // Moved out first, because erasing the element would otherwise delete the node.
    std::unique_ptr<CVoNode> removed = std::move(m_listChildren[index]);
    m_listChildren.erase(m_listChildren.begin() + static_cast<std::ptrdiff_t>(index));
    LeaveIndex(*removed);
    Edited();
    return removed;
}

CVoNode* CVoNode::InsertChild(std::size_t nIndex, std::unique_ptr<CVoNode> pNode)
{
    if (!pNode)
        return nullptr;
    pNode->SetParent(this);
    EnterIndex(*pNode);
    Edited();
    // A position past the end appends: with 3 children, 10 becomes 3.
    const std::size_t index = std::min(nIndex, m_listChildren.size());
    return m_listChildren.insert(m_listChildren.begin() + static_cast<std::ptrdiff_t>(index), std::move(pNode))->get();
}

// A node counts as within itself. Null gives false, as the loop stops before comparing it.
bool CVoNode::IsWithin(const CVoNode* pNode) const noexcept
{
    for (const CVoNode* node = this; node != nullptr; node = node->m_pParent) {
        if (node == pNode)
            return true;
    }
    return false;
}

// Searches the descendants and never returns this node itself. Only an indexed root can use the
// index; a node further down walks its own subtree.
CVoNode* CVoNode::FindNode(int nID) const
{
    if (m_pOwnIndex) {
        const auto [first, last] = m_pOwnIndex->equal_range(nID);
        if (first == last)
            return nullptr;
        // Of equal IDs the first in pre-order wins, which only the walk knows.
        if (std::next(first) == last)
            return first->second;
    }
    return FindNodeByWalk(nID);
}

// Looks at a child, then at everything below it, before the next sibling. This order settles which
// of several equal IDs is found.
CVoNode* CVoNode::FindNodeByWalk(int nID) const
{
    for (const auto& child : m_listChildren) {
        if (child->m_nID == nID)
            return child.get();
        if (CVoNode* found = child->FindNodeByWalk(nID))
            return found;
    }
    return nullptr;
}

// Gives 0 if there is no such node. Otherwise the item is the one FillTreeCtrl last stored in it.
TreeItemId CVoNode::FindTreeItem(int nID) const
{
    const CVoNode* node = FindNode(nID);
    return node == nullptr ? 0 : node->m_hTreeItem;
}

// Copies the subtree with IDs and expanded flags but without tree items. The copy belongs to no
// indexed or watched tree until it is attached to one.
std::unique_ptr<CVoNode> CVoNode::Clone() const
{
    auto clone = std::make_unique<CVoNode>(m_nID);
    // The top of the copy refers to the same parent without being in its child list. For the nodes
    // below, AddChild replaces the pointer with the copied parent.
    clone->m_pParent = m_pParent;
    clone->m_bExpanded = m_bExpanded;
    for (const auto& child : m_listChildren) {
        std::unique_ptr<CVoNode> childClone = child->Clone();
        clone->AddChild(std::move(childClone));
    }
    return clone;
}

void CVoNode::ExpandAll()
{
    m_bExpanded = true;
    for (auto& child : m_listChildren)
        child->ExpandAll();
}

// Changes only the flags, not a tree control that is already filled. A node without a parent keeps
// its state, so the top level stays open.
void CVoNode::CollapseAll()
{
    if (m_pParent != nullptr)
        m_bExpanded = false;
    for (auto& child : m_listChildren)
        child->CollapseAll();
}

bool CVoNode::MoveUp()
{
    if (m_pParent == nullptr)
        return false;
    auto& siblings = m_pParent->m_listChildren;
    const std::size_t index = m_pParent->IndexOf(this);
    // The second test catches a node that its parent does not list, such as a fresh clone.
    if (index == 0 || index >= siblings.size())
        return false;
    std::swap(siblings[index - 1], siblings[index]);
    // The order belongs to the parent, so the edit is recorded there. The index needs no change,
    // as it does not depend on order.
    m_pParent->Edited();
    return true;
}

bool CVoNode::MoveDown()
{
    if (m_pParent == nullptr)
        return false;
    auto& siblings = m_pParent->m_listChildren;
    const std::size_t index = m_pParent->IndexOf(this);
    // Covers the last child and an unlisted node alike: with 3 siblings, index 2 gives 3 and the
    // not-found value 3 gives 4.
    if (index + 1 >= siblings.size())
        return false;
    std::swap(siblings[index], siblings[index + 1]);
    m_pParent->Edited();
    return true;
}

// Changes the descendants only, not this node. It goes through SetID so that the index and the
// edit tick follow.
void CVoNode::ReplaceId(int nOldID, int nNewID)
{
    for (auto& child : m_listChildren) {
        if (child->m_nID == nOldID)
            child->SetID(nNewID);
        child->ReplaceId(nOldID, nNewID);
    }
}

// Appends the nodes in pre-order; the pointers stay owned by the tree.
void CVoNode::CollectChildren(std::vector<CVoNode*>& arrNodes, bool bRecursive) const
{
    for (const auto& child : m_listChildren) {
        arrNodes.push_back(child.get());
        if (bRecursive)
            child->CollectChildren(arrNodes, true);
    }
}

// A snapshot that later changes to the tree do not reach. Since emplace keeps the first entry,
// equal IDs resolve to the first node in pre-order, as in FindNode.
std::map<int, CVoNode*> CVoNode::IndexDescendants() const
{
    std::vector<CVoNode*> nodes;
    CollectChildren(nodes, true);
    std::map<int, CVoNode*> index;
    for (CVoNode* node : nodes)
        index.emplace(node->GetID(), node);
    return index;
}

// Starts with this node's own ID, unlike CollectChildren, which leaves the node itself out.
void CVoNode::CollectIds(std::vector<int>& arrIds) const
{
    arrIds.push_back(m_nID);
    for (const auto& child : m_listChildren)
        child->CollectIds(arrIds);
}

// A node without children reports itself, so the result is not empty even when called on a single
// node.
void CVoNode::CollectLeaves(std::vector<CVoNode*>& arrNodes) const
{
    if (m_listChildren.empty()) {
        arrNodes.push_back(const_cast<CVoNode*>(this));
        return;
    }
    for (const auto& child : m_listChildren)
        child->CollectLeaves(arrNodes);
}

CVoComponent* CVoNode::GetComponent(const ComponentMap& mapComponents) const
{
    // Special IDs are negative and must not be taken for the object IDs at the top of the range.
    if (m_nID < 0 || m_nID > 0xFFFF)
        return nullptr;
    const auto it = mapComponents.find(static_cast<std::uint16_t>(m_nID));
    return it == mapComponents.end() ? nullptr : it->second.get();
}

int CVoNode::GetAssemblyId(const ComponentMap& mapComponents) const
{
    const CVoComponent* component = GetComponent(mapComponents);
    return component == nullptr ? ID_NONE : component->GetAssemblyID();
}

// The type comes from the assembly, so a component without one is undefined just like a missing
// component.
DeviceType CVoNode::GetDeviceType(const ComponentMap& mapComponents) const
{
    const CVoComponent* component = GetComponent(mapComponents);
    const CVoAssembly* assembly = component == nullptr ? nullptr : component->GetAssembly();
    return assembly == nullptr ? DEVTYPE_UNDEFINED : assembly->GetDeviceType();
}

bool CVoNode::IsDoorDevice(const ComponentMap& mapComponents) const
{
    const CVoComponent* component = GetComponent(mapComponents);
    const CVoAssembly* assembly = component == nullptr ? nullptr : component->GetAssembly();
    return assembly != nullptr && assembly->IsDoorDevice();
}

bool CVoNode::IsCabinetPart(const ComponentMap& mapComponents) const
{
    const CVoComponent* component = GetComponent(mapComponents);
    const CVoAssembly* assembly = component == nullptr ? nullptr : component->GetAssembly();
    return assembly != nullptr && assembly->IsCabinetPart();
}

// The component's own value wins over the assembly's. Without an assembly the result is empty,
// even if the component has the property itself.
std::string CVoNode::GetObjectProperty(const ComponentMap& mapComponents, const std::string& strKey) const
{
    const CVoComponent* component = GetComponent(mapComponents);
    const CVoAssembly* assembly = component == nullptr ? nullptr : component->GetAssembly();
    if (assembly == nullptr)
        return {};
    return component->HasOwnProperty(strKey) ? component->GetProperty(strKey) : assembly->GetProperty(strKey);
}

// Numbers the components in pre-order. The counter runs on through the recursion by reference, and
// nodes without a component use up no number.
void CVoNode::NumberSortIndex(const ComponentMap& mapComponents, int& nCounter) const
{
    if (CVoComponent* component = GetComponent(mapComponents)) {
        // The leading zeros make text order equal number order up to 999999: "000009" sorts before
        // "000010", while "9" would sort after "10".
        component->SetProperty("SortIndexID", Format("%06ld", nCounter));
        ++nCounter;
    }
    for (const auto& child : m_listChildren)
        child->NumberSortIndex(mapComponents, nCounter);
}

void CVoNode::NumberDeviceNames(const ComponentMap& mapComponents, bool bFunctionLocation)
{
    NumberDevicesInTreeOrder(*this, mapComponents, bFunctionLocation);
}

// Adds the children below hParent and recurses into each one shown. If both output arguments are
// given, a panel's outputs become items of their own and the devices hang under the output they
// are linked to; otherwise the items follow the node tree.
void CVoNode::FillTreeCtrl(ITreeControl& tree, const ComponentMap& mapComponents, const AssemblyMap& mapAssemblies,
                           const PartRecordMap* pPartRecords, TreeItemId hParent,
                           const std::vector<CVoComponent*>* pOutputs, OutputNodeMap* pOutputNodes)
{
    const bool showOutputs = pOutputs != nullptr && pOutputNodes != nullptr;
    const CVoComponent* ownComponent = GetComponent(mapComponents);

    for (auto& pChild : m_listChildren) {
        CVoNode& child = *pChild;
        child.SetParent(this);

        const CVoComponent* component = child.GetComponent(mapComponents);
        // A node without a component still gets an item, and its children are listed below it.
        if (component == nullptr) {
            const bool opening = child.m_nID == ID_FRONT_PLATE_OPENING;
            const int image = opening ? IMAGE_FRONT_PLATE_OPENING : IMAGE_DELETED;
            const TreeItemId hItem =
                tree.InsertItem(hParent, opening ? LoadResString(IDS_FRONT_PLATE_OPENING) : "Deleted", image, image);
            child.m_hTreeItem = hItem;
            tree.SetItemData(hItem, NodeData(child));
            child.FillTreeCtrl(tree, mapComponents, mapAssemblies, pPartRecords, hItem, pOutputs, pOutputNodes);
            if (child.m_bExpanded)
                tree.Expand(hItem);
            continue;
        }

        const CVoAssembly* assembly = FindAssembly(mapAssemblies, component->GetAssemblyID());
        // Skipping here drops the whole subtree, since the recursion comes further down.
        if (assembly == nullptr || IsLeftOutOfTrees(assembly->GetDeviceType()))
            continue;

        const DeviceType deviceType = component->GetDeviceType();
        std::string text = GetFullDeviceName(*component) + " - " + component->GetDescription();
        if (deviceType == DEVTYPE_OUTPUT)
            text = OutputText(*component);
        else if (!showOutputs && deviceType == DEVTYPE_CATEGORY)
            text = component->GetDeviceName();
        const int image = ImageOf(*component, deviceType);

        TreeItemId hUnder = hParent;
        const CVoNode* outputNode = nullptr;
        if (showOutputs) {
            // The panel is that of the node being filled, not of the child. Where this node has no
            // component, its own ID serves as the panel ID.
            const std::int32_t panelID = ownComponent != nullptr ? ownComponent->GetPanelID() : m_nID;
            const auto it = pOutputNodes->find(OutputKey(panelID, component->GetOutputLinkID()));
            if (it != pOutputNodes->end() && it->second) {
                outputNode = it->second.get();
                // Without a matching output the item stays under hParent.
                hUnder = outputNode->m_hTreeItem;
            }
        }
        const TreeItemId hItem = tree.InsertItem(hUnder, text, image, image);
        // The output is expanded here, once it has an item below it, rather than where it was
        // added.
        if (outputNode != nullptr && outputNode->m_bExpanded)
            tree.Expand(hUnder);

        // The outputs are added before the recursion into the panel, because its children look up
        // their output in pOutputNodes.
        if (showOutputs && deviceType == DEVTYPE_PANEL) {
            const std::int32_t panelID = component->GetPanelID();
            for (const CVoComponent* output : *pOutputs) {
                if (output == nullptr || output->GetPanelID() != panelID)
                    continue;
                const std::int32_t outputLinkID = output->GetOutputLinkID();
                const TreeItemId hOutput = tree.InsertItem(hItem, OutputText(*output), IMAGE_OUTPUT, IMAGE_OUTPUT);
                tree.SetItemData(hOutput, static_cast<TreeItemData>(static_cast<std::intptr_t>(outputLinkID)));
                // This node is not part of the tree. It only keeps the output's item and expanded
                // state for the lookup above, and the map owns it.
                auto node = std::make_unique<CVoNode>();
                node->m_hTreeItem = hOutput;
                node->m_bExpanded = output->GetProperty("Expanded") == "On";
                // Filling again with the same map replaces the entry, so the item of an earlier
                // filling is not used.
                pOutputNodes->insert_or_assign(OutputKey(panelID, outputLinkID), std::move(node));
            }
        }

        child.m_hTreeItem = hItem;
        tree.SetItemData(hItem, NodeData(child));
        child.FillTreeCtrl(tree, mapComponents, mapAssemblies, pPartRecords, hItem, pOutputs, pOutputNodes);
        // Expanded only after the recursion has added the items below.
        if (child.m_bExpanded)
            tree.Expand(hItem);
    }
}
