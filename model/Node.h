#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "platform/SerialObject.h"
#include "platform/TreeControl.h"

class CVoComponent;
class CVoNode;

// IDs a node or a selection field can hold besides object IDs.
enum SpecialObjectId : int {
    ID_NONE = -1,                 // the root of every tree; nothing selected
    ID_MULTIPLE_SELECTION = -2,   // several objects selected
    ID_FRONT_PLATE_OPENING = -3,  // a cabinet-tree node grouping the devices of one front-plate opening
};

// The objects a tree names, by their 16-bit object IDs: the project's installation objects or
// a panel's components.
using ComponentMap = std::map<std::uint16_t, std::unique_ptr<CVoComponent>>;
// The transient nodes of panel outputs shown under their panels, by "PanelID:OutputLinkID".
using OutputNodeMap = std::map<std::string, std::unique_ptr<CVoNode>>;

// One node of a project or panel tree. It holds only the ID of the object it stands for (found
// in the owner's map), its children in display order and whether its item is shown expanded;
// a node whose ID no longer resolves is shown as deleted and skipped by the walks.
class CVoNode : public CSerialObject {
    DECLARE_SERIAL_CLASS(CVoNode)

    CVoNode() = default;
    explicit CVoNode(int nID) noexcept : m_nID(nID) {}
    // A root that keeps its descendants indexed by ID, so that FindNode on it needs no walk over
    // a tree of thousands; the node's own changes below keep the index true.
    struct IndexedRoot {};
    CVoNode(int nID, IndexedRoot);
    // A root that knows the tick of the latest change anywhere in its tree, without an index, so
    // that UnchangedSince on it needs no walk either (as on an indexed root).
    struct WatchedRoot {};
    CVoNode(int nID, WatchedRoot) noexcept;
    // Deletes the whole subtree.
    ~CVoNode() override;
    // Copies go through Clone.
    CVoNode(const CVoNode&) = delete;
    CVoNode& operator=(const CVoNode&) = delete;

    // ID (int32), expanded (int32), then the children as an object list. Each child's parent
    // link is set to this node afterwards; links are not stored.
    void Serialize(Archive& ar) override;

    int GetID() const noexcept { return m_nID; }
    // The ModelEditClock tick of the node's making or its last change of ID, parent or children.
    ModelEditTick GetEditTick() const noexcept { return m_nEditTick; }
    // Whether no node of the subtree took a tick after nTick: one look on an indexed or watched
    // root, a walk below any other node.
    bool UnchangedSince(ModelEditTick nTick) const noexcept;
    void SetID(int nID);
    CVoNode* GetParent() const noexcept { return m_pParent; }
    void SetParent(CVoNode* pParent) noexcept
    {
        if (pParent != m_pParent) {
            m_pParent = pParent;
            Edited();
        }
    }
    bool IsExpanded() const noexcept { return m_bExpanded; }
    void SetExpanded(bool bExpanded) noexcept { m_bExpanded = bExpanded; }
    // The item last inserted for this node; valid until the control is filled again.
    TreeItemId GetTreeItem() const noexcept { return m_hTreeItem; }
    void SetTreeItem(TreeItemId hItem) noexcept { m_hTreeItem = hItem; }

    const std::vector<std::unique_ptr<CVoNode>>& GetChildren() const noexcept { return m_listChildren; }
    std::size_t GetChildCount() const noexcept { return m_listChildren.size(); }
    CVoNode* GetChild(std::size_t nIndex) const noexcept
    {
        return nIndex < m_listChildren.size() ? m_listChildren[nIndex].get() : nullptr;
    }

    // Appends the node as the last child and makes this node its parent; null is ignored.
    // Returns the node added.
    CVoNode* AddChild(std::unique_ptr<CVoNode> pNode);
    // Appends every child of the other node, in their order, and leaves it none.
    void TakeChildrenOf(CVoNode& other);
    // Deletes the child with its subtree; a node that is not a child is left alone.
    void DeleteChild(CVoNode* pNode);
    // Deletes every child with its subtree.
    void DeleteChildren();
    // Takes the child out of the list and hands it over, its parent link unchanged; null when it
    // is not a child.
    std::unique_ptr<CVoNode> RemoveChild(CVoNode* pNode);
    // Inserts the node before the child at that position (appends it past the last one) and
    // makes this node its parent; null is ignored. Returns the node inserted.
    CVoNode* InsertChild(std::size_t nIndex, std::unique_ptr<CVoNode> pNode);
    // Position of the child in the list; the list's size when it is not a child.
    std::size_t GetChildIndex(const CVoNode* pNode) const noexcept { return IndexOf(pNode); }
    // Whether this node is the given one or lies in its subtree, by the parent links.
    bool IsWithin(const CVoNode* pNode) const noexcept;

    // The first descendant (not the node itself) with the ID, depth first in child order.
    CVoNode* FindNode(int nID) const;
    // The tree item of that descendant, 0 when there is none.
    TreeItemId FindTreeItem(int nID) const;

    // Same ID, parent and flag, with clones of the children; tree items are not copied.
    std::unique_ptr<CVoNode> Clone() const;

    void ExpandAll();
    // Collapses every node of the subtree that has a parent; a root keeps its flag.
    void CollapseAll();
    // Swaps the node with its previous (next) sibling; false without parent or sibling.
    bool MoveUp();
    bool MoveDown();
    // Every descendant (not the node itself) with the old ID gets the new one.
    void ReplaceId(int nOldID, int nNewID);

    // The descendants in pre-order (only the children when not recursive), without this node.
    void CollectChildren(std::vector<CVoNode*>& arrNodes, bool bRecursive) const;
    // Every descendant by its ID, for walks that would otherwise look up nodes one at a time; the
    // first of equal IDs in pre-order wins, as with FindNode.
    std::map<int, CVoNode*> IndexDescendants() const;
    // This node's ID, then those of its descendants, pre-order.
    void CollectIds(std::vector<int>& arrIds) const;
    // The nodes of the subtree without children, this node included when it has none.
    void CollectLeaves(std::vector<CVoNode*>& arrNodes) const;

    // The node's component in the map, null for a special or stale ID.
    CVoComponent* GetComponent(const ComponentMap& mapComponents) const;

    // These go to the node's component and its assembly in the live project's assembly table:
    // ID_NONE, 0, false or the empty text when either is missing.
    int GetAssemblyId(const ComponentMap& mapComponents) const;
    DeviceType GetDeviceType(const ComponentMap& mapComponents) const;
    bool IsDoorDevice(const ComponentMap& mapComponents) const;
    bool IsCabinetPart(const ComponentMap& mapComponents) const;
    // The component's own value when it has the key, else the assembly's.
    std::string GetObjectProperty(const ComponentMap& mapComponents, const std::string& strKey) const;

    // Pre-order: each node with a component gets "SortIndexID" = the counter as "%06ld", and the
    // counter goes up by one.
    void NumberSortIndex(const ComponentMap& mapComponents, int& nCounter) const;
    // Gives each name holding "?" the next number of its assembly's prefix, in tree order, a
    // device's last cable child before the device itself; in function/location mode nameable
    // devices get a leading "-".
    void NumberDeviceNames(const ComponentMap& mapComponents, bool bFunctionLocation);

    // Inserts items for the children (not this node) below hParent, recursively, and records
    // them in the nodes. With the output list and the output-node map, the outputs of each panel
    // are shown under it, the devices fed by an output under the output's item, and the caller
    // receives the transient output nodes in the map. pPartRecords is passed on for the window
    // side and not read here.
    void FillTreeCtrl(ITreeControl& tree, const ComponentMap& mapComponents, const AssemblyMap& mapAssemblies,
                      const PartRecordMap* pPartRecords, TreeItemId hParent, const std::vector<CVoComponent*>* pOutputs,
                      OutputNodeMap* pOutputNodes);

private:
    using IdIndex = std::unordered_multimap<int, CVoNode*>;

    // Position of the child in the list, or the list's size.
    std::size_t IndexOf(const CVoNode* pNode) const noexcept;
    // FindNode by the walk over the subtree.
    CVoNode* FindNodeByWalk(int nID) const;
    // Puts a child's subtree into this node's index, when its tree keeps one.
    void EnterIndex(CVoNode& child);
    // Takes the subtree out of the index it is in, if any.
    static void LeaveIndex(CVoNode& node);
    // Takes this node's own entry out of its index.
    void EraseEntry();

    // The indexed or watched root of the tree this node lies in (itself for such a root), null
    // for a tree whose root is neither.
    CVoNode* m_pRoot = nullptr;
    // An indexed root's index of its descendants.
    std::unique_ptr<IdIndex> m_pOwnIndex;
    // The index of the tree this node lies in, null for none.
    IdIndex* TreeIndex() const noexcept { return m_pRoot != nullptr ? m_pRoot->m_pOwnIndex.get() : nullptr; }
    bool IsIndexedRoot() const noexcept { return m_pRoot == this && m_pOwnIndex; }
    void Edited() noexcept
    {
        m_nEditTick = NextModelEditTick();
        if (m_pRoot != nullptr)
            m_pRoot->m_nTreeTick = m_nEditTick;
    }

    int m_nID = 0;
    // Beside the ID, in room the next member's alignment leaves.
    ModelEditTick m_nEditTick = NextModelEditTick();
    CVoNode* m_pParent = nullptr;
    std::vector<std::unique_ptr<CVoNode>> m_listChildren;
    bool m_bExpanded = true;
    // An indexed or watched root's latest tick of a change of any node in its tree, in room the
    // next member's alignment leaves.
    ModelEditTick m_nTreeTick = 0;
    TreeItemId m_hTreeItem = 0;
};
