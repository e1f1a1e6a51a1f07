#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/Geometry.h"
#include "model/ComponentIdSet.h"
#include "model/DeviceNames.h"
#include "model/Node.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "model/TreeType.h"
#include "platform/Object.h"
#include "platform/Types.h"

class CDeviceContext;
class CVoComponent;
class CountedAssemblies;
class CVoDataCollection;
class CVoDesignRuleCheckError;
class CVoGridRowList;
class CVoPaper;
struct DroppedIds;
struct PageSwitches;  // pages/PageSwitches.h

// Component IDs are 16 bits wide.
constexpr int kComponentIdCount = 0x10000;

// The most openings a front plate gets. A cut-out count comes from the catalog or a file, and
// every opening is a node and a loop turn, so a damaged count must not make millions of them.
constexpr int MaxFrontPlateOpenings = 64;

// A rebuild draws the cabinet pages the user sees, prints and numbers, then the wiring model after
// them, which only the power-loss calculation measures.
constexpr int kShownCabinetPageCount = 5;
constexpr int kWiringModelPage = kShownCabinetPageCount;

// The panel properties that hold the placement mode and the device order of the layout.
constexpr PropertyKey kPlacementModeKey = Key::PanelPlacementFullAutomatic;
constexpr PropertyKey kPlacementOrderKey = Key::PanelPlacementAlgorithm;

// The key of a front plate's value for one of its openings: "InnerWidth" for the first,
// "InnerWidth1" for the second, and so on.
inline std::string OpeningKey(const std::string& strKey, std::size_t nOpening)
{
    return nOpening == 0 ? strKey : strKey + std::to_string(nOpening);
}

// The assembly IDs of a panel's standard material; the set holds IDs only, never assemblies.
using StandardMaterialSet = std::set<std::uint16_t>;

// One distribution panel of a project: its circuit tree (which device feeds which) and cabinet
// tree (where each device sits), the components the trees name by 16-bit ID, the panel
// properties, the generated pages, the standard material and the panel's own undo and redo
// stacks.
//
// Each component has one node in each tree, except that cabinet parts have no circuit node,
// outputs, short circuits and (while end terminals are excluded) end terminals have no cabinet
// node, and orphan accessories have no node at all. Below a front plate's cabinet node hang its
// opening nodes (ID_FRONT_PLATE_OPENING), which hold the devices mounted in them.
class CVoPanel : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoPanel)

    using PageArray = std::vector<std::unique_ptr<CVoPaper>>;
    using SnapshotStack = std::vector<std::unique_ptr<CVoPanel>>;

    // The panel's own stacks keep this many snapshots.
    static constexpr std::size_t kUndoDepth = 10;

    CVoPanel();
    ~CVoPanel() override;
    // Copies go through Clone, which says what a copy leaves out.
    CVoPanel(const CVoPanel&) = delete;
    CVoPanel& operator=(const CVoPanel&) = delete;

    // Circuit root, cabinet root, properties, components and standard material; then, after
    // storing as after loading, the repair, the root IDs, the opening IDs of schema 1, the
    // power-loss defaults and the emptied undo stacks.
    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    // Properties, components under their IDs, both trees and the standard material; no pages,
    // no selection, no snapshots.
    std::unique_ptr<CVoPanel> Clone() const;

    // Properties; a missing key reads as the empty text.
    void SetProperty(const std::string& strKey, const std::string& strValue);
    std::string GetProperty(const std::string& strKey) const;
    void RemoveProperty(const std::string& strKey);
    const PropertyMap& GetProperties() const noexcept { return m_mapProperties; }

    // Components by ID; an ID outside 0 to 65535 finds nothing.
    CVoComponent* GetComponent(int nID) const;
    const ComponentMap& GetComponents() const noexcept { return m_mapComponents; }
    // The ID of the output, first in ID order, whose device name is the text; -1 for none. It
    // is answered from the components by name, which the panel keeps, so that putting a device
    // on an output costs no walk over the panel.
    int FindOutputByName(const std::string& strName) const;
    // Nothing when no component has the ID.
    void SetComponentProperty(int nComponentID, const std::string& strKey, const std::string& strValue);

    int GetSelectedId() const noexcept { return m_nSelectedId; }
    void SetSelectedId(int nID) noexcept { m_nSelectedId = nID; }
    void ResetSelection() noexcept { m_nSelectedId = ID_NONE; }

    void AddStandardMaterial(std::uint16_t nAssemblyID);
    // Drops the IDs whose assembly is a cabinet part; IDs without an assembly stay.
    void RemoveCabinetStandardMaterial();
    const StandardMaterialSet& GetStandardMaterial() const noexcept { return m_mapStandardMaterial; }

    // A new component of the assembly with its nodes. The result is its node in the tree asked
    // for (for the cabinet tree a front plate gets its openings then); null for an orphan
    // accessory, a tree it has no node in, another tree, or when all 65536 IDs are taken.
    CVoNode* AddComponent(int nAssemblyID, TreeType nTreeType);
    // AddComponent for the cabinet tree; in manual placement the new node moves under the
    // selected cabinet part.
    void InsertComponent(int nAssemblyID);
    // Removes one component that uses the assembly: through its cabinet node when it has one.
    void RemoveAssembly(int nAssemblyID);
    // The last node below pNode, depth first, whose component uses the assembly; pFound when
    // there is none.
    CVoNode* FindNodeOfAssembly(const CVoNode* pNode, int nAssemblyID, CVoNode* pFound) const;
    // How the device name of a new component starts: reset to its prefix and "?", or empty, as a
    // paste under automatic annotation leaves it for the next count to number. Empty is the
    // copy's ClearDeviceNames: each name is left empty as its component is made, rather than
    // reset and cleared after.
    enum class NewDeviceName { Reset, Empty };
    // A copy of the node's subtree with new components; the caller places the node returned.
    // Null when the node's component is missing, for another tree, or when the IDs run out.
    std::unique_ptr<CVoNode> CopyComponentNode(const CVoNode* pNode, TreeType nTreeType,
                                               NewDeviceName nName = NewDeviceName::Reset);
    // Deletes the node's component and those below it, then cleans both trees; null is ignored.
    void DeleteComponentNode(CVoNode* pNode);
    // The node's component leaves the map; only when it was there are the children visited.
    void RemoveComponentsOfNode(const CVoNode* pNode);
    // Gives every surviving component below a vanished node its own node at the end of pRoot.
    void LiftOrphanedNodes(CVoNode* pNode, CVoNode* pRoot, bool bOrphaned);
    // Deletes the node with its subtree when its component is gone; openings stay.
    void PruneNode(CVoNode* pNode);
    // Removes the components that lack an assembly or a node they must have, with one message.
    void Repair();
    // The openings a front plate's node gets: its NumberOfCutOuts, within 0 and
    // MaxFrontPlateOpenings.
    int GetOpeningCount(const CVoNode& node) const;

    // Deletes every snapshot of both stacks.
    void ClearUndoRedo();

    // Undo and redo of the panel's trees by whole copies (editing/PanelUndo.cpp). A new undo entry
    // forgets the redo history; each stack keeps kUndoDepth entries, newest first.
    void PushUndo();
    void PushRedo();
    // Nothing with an empty stack.
    void Undo();
    void Redo();
    // Undo that leaves no redo entry behind.
    void RevertLastChange();
    bool CanUndo() const noexcept { return !m_arrUndo.empty(); }
    bool CanRedo() const noexcept { return !m_arrRedo.empty(); }
    // Replaces the trees, components, properties and standard material by copies of the
    // snapshot's, and gives the front plates back the defaults an undo or redo entry saw; the
    // pages stay for the caller to rebuild.
    void RestoreSnapshot(const CVoPanel& snapshot);
    const SnapshotStack& GetUndoStack() const noexcept { return m_arrUndo; }
    const SnapshotStack& GetRedoStack() const noexcept { return m_arrRedo; }

    const PageArray& GetCircuitPages() const noexcept { return m_arrCircuitPages; }
    const PageArray& GetCabinetPages() const noexcept { return m_arrCabinetPages; }
    PageArray& GetDocumentPages() noexcept { return m_arrDocumentPages; }

    std::int32_t GetDimensionOffset1() const noexcept { return m_nDimensionOffset1; }
    std::int32_t GetDimensionOffset2() const noexcept { return m_nDimensionOffset2; }
    std::int32_t GetDimensionOverhang() const noexcept { return m_nDimensionOverhang; }

    // Utilities (engineering/PanelUtilities.cpp).
    // The lowest ID from 0 up that neither the map nor a node of either tree holds; -1 when all
    // 65536 are taken.
    int GetFreeComponentId() const;
    // The lowest free IDs in ascending order, as many as asked for where so many are free: the
    // IDs that GetFreeComponentId would give components entered one after the other.
    std::vector<int> GetFreeComponentIds(std::size_t nCount) const;
    // While it lives, the IDs of the components added come from one walk of the panel, kept as
    // they are added and deleted, as in a layout, rather than from a walk for each: a paste or an
    // import adds thousands one after another. Inside a layout or another such scope it shares
    // theirs.
    class CKeptFreeIds {
    public:
        explicit CKeptFreeIds(CVoPanel& panel);
        ~CKeptFreeIds();
        CKeptFreeIds(const CKeptFreeIds&) = delete;
        CKeptFreeIds& operator=(const CKeptFreeIds&) = delete;

    private:
        CVoPanel& m_panel;
        const bool m_bOwn;
    };
    void SetDeviceNameDashOnAll(bool bAdd);
    // pNode when it is an end terminal, then the same below every child with a component.
    void CollectEndTerminalNodes(CVoNode* pNode, std::vector<CVoNode*>& arrNodes) const;
    // Excluding takes every end terminal out of the cabinet tree; including gives those without
    // a cabinet node one at the end of the root.
    void ApplyExcludeEndTerminals(bool bExclude);
    // Mode 1 selects the next match and returns -1; mode 0 returns the first circuit page that
    // shows it (and then selects it), -1 when none does.
    int FindNextComponentByName(const std::string& strText, bool bCaseSensitive, bool bWholeName, int nMode);
    // Kind 0 the circuit-diagram pages, 1 the cabinet drawings.
    void SavePageViews(std::vector<double>& arrZooms, std::vector<CPoint>& arrOrigins, int nKind) const;
    // Only when there is one saved entry per page of the kind.
    void RestorePageViews(const std::vector<double>& arrZooms, const std::vector<CPoint>& arrOrigins, int nKind);

    // Orphan accessories (engineering/PanelUtilities.cpp): components of no place in the trees.
    void RemoveOrphanAccessories();
    // The main part number of each orphan accessory's assembly, empty without one.
    void CollectOrphanAccessoryTypes(CStringArray& arrPartnumbers) const;

    // Every output, in map order.
    void CollectOutputs(std::vector<CVoComponent*>& arrOutputs) const;
    // A copy of the reference symbol of the angle ("RefRoot" for any other angle) in that cell of
    // the circuit grid, naming the target page; nothing when the symbol is missing.
    void AddCrossReferenceSymbol(CVoPaper& page, float fAngle, int nColumn, int nLevel, int nTargetPage) const;

    // Circuit values that property editing sets (engineering/PanelCircuitValues.cpp); each finds the
    // component's circuit node and does nothing without one.
    // Factors above 1 are ignored; a device that feeds nothing passes the factor to its parent.
    void SetConcurrencyFactor(const CVoComponent& component, float fFactor);
    // The component alone at the top level, else every child of its parent.
    void SetFlexibleCores(const CVoComponent& component, bool bFlexible);
    void SetSizeOfCores(const CVoComponent& component, const std::string& strSize);
    // The parent's component, then each other child of the parent with at least as many poles.
    void CollectSourceCandidates(const CVoComponent& component, std::vector<CVoComponent*>& arrCandidates) const;
    // The final devices that feed circuits below the node, once per leaf.
    void CollectFeedingDevices(const CVoNode* pNode, std::vector<CVoComponent*>& arrDevices) const;
    // The device that protects the circuit of an output node: the nearest one above it that is no
    // terminal; null when the output hangs at the top or below a missing component.
    const CVoComponent* FindProtectiveDevice(const CVoNode& output) const;
    // The output's rated current (its protective device's, followed by "A") and number of poles,
    // which the label rows of the circuit diagrams show (engineering/PanelOutputs.cpp).
    void WriteOutputRating(const CVoNode& output, CVoComponent& component) const;
    // 1 when no chain of cables loops, 0 when one does.
    int CheckCableLoops() const;
    // Appends the components downstream of the cable chain from nFromID; 0 when it reaches a
    // cable whose destination is nOriginID.
    int TraceCableChain(int nFromID, std::vector<CVoComponent*>& arrChain, int nOriginID) const;

    // Trees, placement and component queries
    // Trees (engineering/PanelTrees.cpp). The roots of TREE_CIRCUIT and TREE_CABINET, null for other trees.
    CVoNode* GetTreeRoot(TreeType nTreeType);
    const CVoNode* GetTreeRoot(TreeType nTreeType) const;
    CVoNode* FindCircuitNode(int nID) const;
    CVoNode* FindCabinetNode(int nID) const;
    // Swap the selected node with its previous or next sibling; false without either.
    bool MoveSelectedUp(TreeType nTreeType);
    bool MoveSelectedDown(TreeType nTreeType);
    // The component's ID in the map, -1 for a component of no panel or another one.
    int GetComponentId(const CVoComponent* pComponent) const;
    bool IsStandardMaterial(int nAssemblyID) const;
    // Re-parents the node as a copy of its branch appended below pParent and returns the copy;
    // pNode is gone afterwards. Null for a null argument, and (with a message) for a parent in
    // the node's own branch, which changes nothing.
    CVoNode* MoveNodeUnder(CVoNode* pNode, CVoNode* pParent);
    // The inner width of the device's assembly and of its additive parts.
    std::int32_t GetNodeDeviceWidth(const CVoNode* pNode) const;
    // The widths of the opening's devices together fit into the opening.
    bool OpeningHasSpace(const CVoNode* pOpening) const;

    // The structure rules. They change no tree and show nothing: false leaves the reason in the
    // message, which stays empty for a silent refusal (a missing component or assembly). A node
    // counts among the parent's children whether it hangs there yet or not.
    // The node against its parent and each of its children; a front plate answers for the
    // devices in its openings.
    bool CheckBranchRules(const CVoNode* pNode, TreeType nTreeType, std::string& strMessage) const;
    // Each node against the parent; the first refusal is shown. Other trees accept.
    bool CheckInsertedNodes(const CVoNode* pParent, const std::vector<CVoNode*>& arrNodes, TreeType nTreeType) const;
    bool CheckCircuitTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage) const;
    bool CheckCircuitCombination(int nParentAssemblyID, int nChildAssemblyID, std::string& strMessage) const;
    // An opening as the parent stands for its front plate, and its room is measured.
    bool CheckCabinetTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage) const;
    bool CheckCabinetCombination(int nParentAssemblyID, int nChildAssemblyID, std::string& strMessage) const;

    // Moves the nodes of the IDs (tree order) below the target and keeps them there only when
    // the rules accept them, which selects the target; refused, each goes back to its place. A
    // front plate target places them into its openings. False when no ID has a node, and (with
    // a message) for a target in a moved node's own branch.
    bool MoveNodesInto(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType);
    // Each node into the first opening of the plate where the plate's rules accept it; when one
    // fits nowhere, all go back and the last refusal is shown.
    bool MoveNodesIntoFrontPlate(CVoNode* pFrontPlate, const std::vector<int>& arrIds, TreeType nTreeType);

    // Drops, copies, inserts and replacements in the trees (engineering/PanelTreeEdits.cpp). Each
    // changes the tree first and asks the rules after; a refusal shows the rule's message and
    // leaves the panel as it was, the selected ID included.
    // A drop or paste at the target: component IDs move (or copy) their nodes, assembly IDs make
    // new components. Moving a node into its own branch is refused with a message, onto itself
    // silently; assembly IDs absent from the assembly table are skipped, and none left is false.
    bool DropFromClipboard(bool bCopy, const DroppedIds& data, CVoNode* pTarget, TreeType nTreeType);
    bool MoveNodesTo(bool bCopy, CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType);
    // Only a copy inserts; a move of assemblies is false and does nothing.
    bool InsertAssembliesTo(bool bCopy, CVoNode* pTarget, const std::vector<int>& arrAssemblyIds, TreeType nTreeType);
    // Copies of the nodes' branches with new components below the target (new components of the
    // same assemblies into a front plate's openings); with one copy it becomes the selection.
    bool CopyNodesInto(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType);
    bool InsertCopiesIntoFrontPlate(CVoNode* pFrontPlate, const std::vector<int>& arrIds, TreeType nTreeType);
    // New components of the assemblies below the target, or into a front plate's openings.
    bool InsertAssembliesInto(CVoNode* pTarget, const std::vector<int>& arrAssemblyIds, TreeType nTreeType);
    bool InsertAssembliesIntoFrontPlate(CVoNode* pFrontPlate, const std::vector<int>& arrAssemblyIds,
                                        TreeType nTreeType);
    // The rows of the replace-device list: Description, main part number, Manufacturer and the
    // DeviceType's display text, each row's item data the assembly ID. With a selected cabinet
    // in a placement that is not automatic (or with the override), the front plates of its
    // CabinetType and (unless left out) the external ducts of its height; without a selected
    // assembly, the cabinets of the standard material.
    void FillStandardMaterialList(CVoGridRowList& list, TreeType nTreeType, bool bWithoutDucts, bool bOverride);
    // The parts that may take the selected node's place: for a cabinet part what its parent
    // offers, for a device the standard material of its DeviceType.
    void FillReplacementList(CVoGridRowList& list, TreeType nTreeType, bool bOverride);
    // A cabinet, a front plate in manual placement, or any other device.
    bool ReplaceSelectedPart(int nAssemblyID, TreeType nTreeType);
    // The selected component takes the assembly when the rules of both trees accept it.
    bool ReplaceSelectedDevice(int nAssemblyID);
    // The cabinet takes the assembly, its external ducts the matching standard-material ducts,
    // and the front plates that no longer fit go to the root.
    bool ReplaceSelectedCabinet(int nAssemblyID);
    // A new plate of the assembly takes the old one's place and its devices, or nothing changes.
    bool ReplaceSelectedFrontPlate(int nAssemblyID, TreeType nTreeType);
    // Every component of the old assembly takes the new one (cabinets as ReplaceSelectedCabinet);
    // the old one leaves the standard material. Whether it was in it.
    bool ReplaceAssemblyInComponents(int nOldAssemblyID, int nNewAssemblyID);

    // Placement (engineering/PanelPlacement.cpp): the mode and order settings, compared ignoring case with
    // the build's texts; a text of another language build is none of them.
    bool IsPlacementAutomatic() const;
    bool IsPlacementSemiAutomatic() const;
    bool IsPlacementManual() const;
    bool IsPlacementByType() const;
    bool IsPlacementByCircuit() const;
    bool IsPlacementByPosition() const;
    // FrontPlateTypeID and UsedCabinetID "-1" on every registered device that is no cabinet part.
    void ResetPlacementIds();
    // Drops every placement key from the components with a registered assembly.
    void RemovePlacementKeys();
    // The device order for the layout: the cabinet tree's, with the keys that carry it into the
    // next layout written, or, by circuit or by type, the circuit tree's. The trees are left
    // as they are.
    void SortDevicesForPlacement(std::vector<int>& arrIds, bool bAutomatic);
    // Appends the IDs below the node depth first, outputs and short circuits left out with their
    // branches; mode 1 sorts them stably by ImplementationType.
    void OrderDevicesFromCircuitTree(std::vector<int>& arrIds, const CVoNode* pNode, int nMode) const;

    // Component queries (engineering/PanelQueries.cpp).
    // The node of the selected component below that tree's root; null when none.
    CVoNode* GetSelectedNode(TreeType nTreeType) const;
    bool HasOutputChild(const CVoNode* pNode) const;
    // Every node of the tree, root included, whose ID is in the array, in pre-order.
    void CollectNodesById(const std::vector<int>& arrIds, std::vector<CVoNode*>& arrNodes, TreeType nTreeType) const;
    // Inserts the IDs of the components in scope (0 panel devices, 1 all but cables unless the
    // filter is Cable, else all), of the filter's DeviceType (0: physical parts), and not of the
    // excluded one, each before the first entry whose sort key is greater: the values of the
    // ";"-separated keys, then the device-name key.
    void GetSortedComponentIds(std::vector<int>& arrIds, const std::string& strKeys, int nFilter, int nExcluded,
                               int nScope) const;
    // Copies of the symbols drawn for the node of the ID and its branch on that page of the tree
    // type, and on circuit pages the page's own lines in their area.
    void CollectNodeGraphics(std::vector<std::unique_ptr<CVoDataCollection>>& arrGraphics, int nPage,
                             TreeType nTreeType, int nID) const;
    void CollectBranchGraphics(std::vector<std::unique_ptr<CVoDataCollection>>& arrGraphics, const CVoPaper& page,
                               const CVoNode* pNode) const;

    // Pages, numbering and tree display
    // Appends the outputs of the circuit tree, depth first, each told its panel, its node and
    // whether its node is expanded, for the project tree to show below the panel.
    void CollectTreeOutputs(int nPanelIndex, std::vector<CVoComponent*>& arrOutputs);
    // Appends the circuit or cabinet tree as a top-level item with the nodes below it and
    // selects the selected component's item; another tree does nothing.
    void FillTree(ITreeControl& tree, const AssemblyMap& mapAssemblies, const PartRecordMap* pPartRecords,
                  TreeType nTreeType);
    // Counts every component into its assembly of the map and, with automatic annotation,
    // numbers the device names of both trees and the end terminals of each terminal strip.
    // Whether the names are settled (RunAnnotation). When nothing the naming reads changed since
    // the last settled one, naming again would leave all as it is, and only the count is made.
    bool UpdateQuantitiesAndNumbering(AssemblyMap& mapAssemblies);
    bool UpdateQuantitiesAndNumbering(const CountedAssemblies& assemblies);
    // One strip's terminals are numbered on across the whole circuit tree, one number a pole.
    void NumberEndTerminals();
    // Only the count of UpdateQuantitiesAndNumbering.
    void AddQuantities(AssemblyMap& mapAssemblies) const;
    void AddQuantities(const CountedAssemblies& assemblies) const;
    // A new empty cabinet drawing, numbered by its position, with a snap radius of 10 mm.
    CVoPaper* AddCabinetPage();
    // A new circuit-diagram page with its frame and row labels; the first one also gets the
    // supply's cross-reference.
    CVoPaper* AddCircuitPage();
    // Numbers the circuit and cabinet pages and resolves the texts of all the panel's pages
    // against the caller's maps and the panel's properties; the list is given back as it came.
    void RenumberPages(PropertyMapArray& stack);
    // The circuit or cabinet page of that index; null outside the array or for another tree.
    CVoPaper* GetPage(int nIndex, TreeType nTreeType) const;
    // The page's own operation and its result, 0 when there is no such page. Cabinet drawings
    // share one view: the others take the page's zoom and origin.
    int CenterOnPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point);
    int ZoomAtPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point, bool bZoomIn);
    // The component under the device point, which becomes the selection; null (and nothing
    // selected) when there is none.
    CVoComponent* HitTestComponent(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                   CPoint point);
    // Null unless the page exists and the component is the panel's.
    CVoDataCollection* FindSymbolInstance(int nPage, TreeType nTreeType, int nComponentID) const;
    // The opening node of the front plate under the device point; where the plate's drawing
    // shows no opening there, the plate's own cabinet node. Null when the ID is no front plate.
    CVoNode* FindFrontPlateSectionAt(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                     CPoint point, int nFrontPlateID);
    // Draws the selected component's symbol over the page in the highlight colour.
    void DrawSelectedComponent(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType);

    // Automatic cabinet layout (engineering/PanelLayout.cpp).

    // Lays the cabinet tree out from the devices unless placement is manual. The layout works on
    // a copy, so a run that fails keeps the arrangement the panel had.
    void AutoLayoutCabinets();
    // The cabinet tree for one cabinet type; false when the list is empty or a device finds no
    // place.
    bool LayoutCabinet(int nCabinetAssemblyID, bool bTrial, const std::vector<int>& arrIds, bool bCircuitOrder);
    // Places the device on the current plate or a new one and returns that plate's node; null on
    // failure. The cabinet list's first entry is the cabinet being filled.
    CVoNode* PlaceDeviceOnFrontPlate(CVoNode* pFrontPlate, CVoNode* pDevice, int nCabinetAssemblyID,
                                     std::vector<CVoNode*>& arrCabinets, bool bCircuitOrder);
    // The front plate assembly to open for the device in the cabinet, -1 when none fits.
    int CheckTypeMatch(const CVoNode* pDevice, const CVoNode* pCabinet) const;
    static bool FrontPlateTypesMatch(const std::string& strFirst, const std::string& strSecond);
    // The deepest standard-material device, 0 when none.
    std::int32_t GetMaxDeviceDepth() const;
    std::int32_t SumFrontPlateHeights(const CVoNode* pCabinet) const;
    // Fills each cabinet's remaining height with blank plates.
    void FillCabinetsWithBlankPlates();
    // The blank plate taken first, -1 when only the fallback candidates exist; the candidates
    // leave out plates of no height, which would never fill anything.
    int ChooseBlankPlate(const std::string& strCabinetType, std::vector<int>& arrCandidates) const;
    void FillCabinetHeight(CVoNode* pCabinet, std::int32_t nHeight, std::int32_t nUsed, int nChosen,
                           const std::vector<int>& arrCandidates);

    // Outputs, terminals and circuit letters (engineering/PanelOutputs.cpp).

    // Letters each output leaf of the circuit tree in tree order: "A" to "Z", then "AA", "AB", ...
    void AssignCircuitIndexLetters();
    // Gives every leaf device of the circuit tree an output (in the GER build an end terminal and
    // an output below it); nothing is selected afterwards.
    void InsertMissingOutputs();
    void InsertOutputNodes(CVoNode* pNode, int nOutputAssemblyID, int nEndTerminalAssemblyID);

    // Circuit diagrams (pages/CircuitDiagrams.cpp).

    // Throws the circuit pages away and draws them anew from the circuit tree; the page the
    // drawing ended on.
    CVoPaper* RebuildCircuitDiagrams();
    // Draws the node's children from the column and level given, which it moves on; the page
    // the drawing goes on with.
    CVoPaper* DrawCircuitNode(const CVoNode* pNode, CVoPaper* pPage, int& nColumn, int& nLevel, bool bTopLevel);
    // The node's assembly symbol centred on the point; null without component, assembly or symbol.
    CVoDataCollection* PlaceCircuitSymbol(const CVoNode* pNode, CVoPaper& page, int x, int y);
    // Mode 1 joins a last child to its parent's line, mode 0 carries the line to the next page.
    void DrawCircuitConnection(const CVoNode* pNode, CVoPaper& page, int nMode);
    // A new page for a column overflow, with cross references both ways.
    CVoPaper* ContinueOnNextPage(const CVoNode* pNode, CVoPaper& page, int nLevel);
    // The children of the parent on a new page of their own, for a level overflow.
    CVoPaper* DrawSubtreeOnNewPage(const CVoNode* pParent);
    // Drops the values devices with children must not carry and gives outputs their empty ones.
    void RemoveCircuitOverrides(const CVoNode* pNode);
    // The 0-based index of the first circuit page showing the selected component, 0 when none.
    int FindCircuitPageOfSelection() const;

    // Device front views, cabinet contents and cabinet drawings (pages/CabinetDrawings.cpp).
    // Throws the cabinet-drawing pages away and draws the six of them again from the cabinet
    // tree: structure, assemblies, circuit cabling, front plates, doors and the wiring model.
    void RebuildCabinetDrawings();
    // Deletes the circuit-diagram, cabinet-drawing and document pages.
    void DeleteAllPages();
    // The first cabinet of the map whose drawing on cabinet page 0 contains the page point; null
    // when none does or there is no such page.
    CVoComponent* HitTestCabinet(CPoint point) const;
    // Every cabinet of the tree with what it holds, then the loose devices and front plates.
    void DrawCabinetNode(const CVoNode& root, CVoPaper& page, const PageSwitches& switches) const;
    // Dotted links from the node's drawing to each child's, down the branch.
    void DrawCablingLinks(const CVoNode& node, CVoPaper& page) const;
    // Name, rated current, destination and output name below each device that feeds an output;
    // the flag has no effect.
    void DrawCircuitLabels(const CVoNode& node, CVoPaper& page, bool bFlag) const;
    // Dimension lines of the rectangle's height and width, moved by the offset.
    static void AddDimensionText(CVoPaper& page, const CRect& rect, int dx, int dy);
    static void AddWidthDimension(CVoPaper& page, const CRect& rect, int dx, int dy);
    // The door kind of a cabinet: its first door part decides; without one both are false.
    bool IsInternalDoor(const CVoNode& cabinet) const;
    bool IsTransparentDoor(const CVoNode& cabinet) const;
    // The front view of the part, sizes from the assembly when one is given: its catalog symbol
    // or a generic box, with its reference point in its middle; null without a part record. A
    // duct shows its opening only where the switches draw neither doors nor front plates.
    std::unique_ptr<CVoDataCollection> DrawDeviceFrontView(const CVoAssembly* pAssembly,
                                                           const std::string& strPartnumber,
                                                           const PageSwitches& switches) const;

    // Power loss (engineering/PowerLoss.cpp).
    // Flag 1 computes the derived data into the panel and its components (mounting, outputs and,
    // where the build has the power loss, currents, losses and temporary cables); flag 0 removes
    // them. Callers pair the two.
    void CalcPowerLoss(int nFlag);
    // "PowerLossAutomaticMode" is "On", ignoring case.
    bool IsPowerLossAutomatic() const;
    // The first child whose component is an Output; null when there is none.
    CVoNode* FindOutputChild(const CVoNode* pNode) const;

    // Power table (engineering/PowerTable.cpp): the circuits on an installation drawing, each
    // row with its protective device, socket outlets, luminaires, switches, cable length and
    // power, and below them the totals with the expected simultaneous load. Lengths are
    // internal units; the table is drawn at half size and scaled by 2 at the end.
    // The new table; null, after a message, when the circuit tree is empty.
    std::unique_ptr<CVoDataCollection> BuildPowerTable();
    // Draws the device symbols and rows of the node's subtree, starting at the row given; the
    // number of rows the subtree adds after the node's own.
    double BuildPowerTableRows(const CVoNode* pNode, CVoDataCollection& table, int nLevel, double dRow,
                               int nColumnWidth, int nRowHeight, int f);
    // The device symbol of one row with its rated current and its row marker (DataID: the
    // component ID + 10000), 1000 mm right of the returned collection's origin; empty without
    // a component, a registered assembly or its symbol.
    std::unique_ptr<CVoDataCollection> BuildPowerTableSymbol(const CVoComponent* pComponent,
                                                             const CVoNode* pNode) const;
    // No children, or a child that is an Output or an EndTerminal.
    bool IsCircuitEnd(const CVoNode* pNode) const;
    // The row markers of the node's children found in the table, in child order, with the
    // lowest and highest marker y; the two stay as they came when none is found.
    void CollectChildMarkerPoints(const CVoNode* pNode, const CVoDataCollection& table, std::vector<CPoint>& arrPoints,
                                  int& nLowest, int& nHighest) const;

    // Panel wizard (engineering/PanelWizard.cpp).
    // After a confirmation, the panel anew from its outputs: a main device, one protective
    // device of the manufacturer per output sized by its current (in the GER build with an end
    // terminal), no cabinet parts. False, and nothing changed, when the user declined.
    bool ResetCabinetLayout(const std::string& strManufacturer);

    // Design rule check (engineering/DesignRuleCheck.cpp): appends the panel's sections.
    void CheckDesignRules(TreeType nTreeType, std::vector<CVoDesignRuleCheckError>& arrReport) const;

    // Settings lists, technical data and printing (PanelDocuments.cpp).
    // The rows name the panel by its index in the project, so that an edit finds it again.
    void FillSettingsProperties(class CVoPropertyList& list, int nPanelIndex);
    void FillTechnicalProperties(class CVoPropertyList& list, int nPanelIndex);
    // The technical data as the property list and the panel data page show it: sections of a
    // caption and its keys (unused places null), then the rated currents of the outputs.
    struct TechnicalSection {
        int nCaptionID;
        // Empty keys fill the rest.
        std::array<PropertyKey, 6> keys;
    };
    static std::span<const TechnicalSection> GetTechnicalSections();
    // The "name;current" items of RatedOutputCurrent as the name and the current followed by
    // "A"; an item of another form gives none.
    std::vector<std::pair<std::string, std::string>> GetRatedOutputCurrents() const;
    // One device-context page per printed page: the document pages, circuit diagrams and cabinet
    // drawings the switches leave on ("Disattivo", in any case, is off). The job is the caller's.
    void PrintDocuments(CDeviceContext& dc, const CRect& rect, const PropertyMap& mapSwitches);

private:
    // Every change of the component map calls it: the name index is made anew when next asked.
    void ComponentsChanged() noexcept { m_bNamesIndexed = false; }
    void IndexComponentNames() const;

    // An undo or redo entry: Clone with the front plates' defaults of the moment, which
    // RestoreSnapshot gives back (editing/PanelUndo.cpp).
    std::unique_ptr<CVoPanel> TakeSnapshot() const;
    static void RestoreFrontplateDefaults(const CVoPanel& snapshot);

    // CheckCircuitTreeDrop with the parent's outputs known when the pointer is given, so that a
    // drop of many nodes looks at the parent's children once (engineering/PanelTrees.cpp).
    bool CheckCircuitTreeDrop(const CVoNode* pParent, const CVoNode* pChild, std::string& strMessage,
                              const bool* pParentHasOutput) const;

    // Private helpers of engineering/PanelLayout.cpp.

    // One layout run on this panel, as AutoLayoutCabinets runs it on a copy; false when it failed.
    bool RunCabinetLayout();
    // Takes over the trees, properties, standard material and components of a laid-out copy;
    // components that both hold keep their objects here, since callers hold them across the
    // rebuild that lays the panel out.
    void TakeLayoutFrom(CVoPanel& laidOut);
    // Deletes every node of the cabinet tree and every cabinet-part component.
    void ClearCabinetTree();
    // The steps of LayoutCabinet.
    struct CRyLayoutHeights;
    // A trial starts from an empty cabinet tree and lets every device choose its plate again.
    void ClearForTrialLayout();
    // Keeps the cabinets at the top of the tree with their doors, drops their front plates and
    // every other cabinet part, and frees the devices' nodes; the cabinets kept, in tree order.
    std::vector<CVoNode*> StripToCabinets();
    // Puts each device on a front plate, the cabinet list's first entry being the cabinet filled,
    // and lays the doors aside at the top; false when a device found no place.
    bool PlaceLayoutDevices(int nCabinetAssemblyID, const std::vector<int>& arrIds, std::vector<CVoNode*>& arrCabinets,
                            bool bCircuitOrder, std::vector<int>& arrDoors);
    // Deletes the cabinets whose plates hold no device.
    void DeleteEmptyCabinets();
    CRyLayoutHeights SumLayoutHeights() const;
    void AddModularReserve(int nCabinetAssemblyID, const CVoAssembly& cabinetType, CRyLayoutHeights& heights);
    void AddFreeSpaceReserve(int nCabinetAssemblyID, const CVoAssembly& cabinetType, const CRyLayoutHeights& heights);
    void HangDoorsInCabinets(const std::vector<int>& arrDoors);
    // While a layout adds and deletes its plates and cabinets: the IDs in use, found in one walk
    // and kept as parts are added and deleted. Orphan accessories need their walk over every
    // component only when one was added. Once a deletion has cleaned both trees, every node is
    // an opening or has its component (the layout removes components only by deleting nodes); a
    // part the layout added then has its one node in the cabinet tree (its ID was free, and a
    // cabinet part gets no circuit node), so deleting it touches only its own subtree.
    struct CRyLayoutIds {
        CComponentIdSet arrTaken;
        std::size_t nNext = 0;
        bool bOrphans = false;
        bool bTreesClean = false;
        CComponentIdSet arrAdded;
    };
    std::unique_ptr<CRyLayoutIds> m_pLayoutIds;
    // The lowest ID free in the layout, taken; -1 when all are in use.
    int TakeLayoutId();
    // DeleteComponentNode for a part the layout added, in clean trees, with what the walks over
    // both trees would do; false, and nothing done, for any other node.
    bool DeleteAddedLayoutPart(CVoNode* pNode);
    // Which of the 65536 IDs a component or a node of either tree holds.
    CComponentIdSet GetTakenComponentIds() const;

    // Private helpers of engineering/PanelOutputs.cpp.

    // Private helpers of pages/CircuitDiagrams.cpp.

    // Where the generator drew a circuit node; kept only until the next regeneration.
    struct CRyCircuitCell {
        bool bLastChild = false;
        bool bContinued = false;
        // A device with children in the last level: its reference to the page its branch goes
        // on is placed once that page exists.
        bool bWantsContinuation = false;
        int nColumn = 0;
        int nLevel = 0;
        int nPage = 0;
        CPoint position;
    };
    CRyCircuitCell& CircuitCell(const CVoNode* pNode);
    // Re-derives each device's source from the circuit tree where the power loss is calculated.
    void DeriveCircuitSources();
    // The "-LABEL" symbols with their counts below an output, from UsedConsumerAssemblies.
    void AddConsumerSummary(const CVoComponent& component, CVoDataCollection& instance, CPoint centre);
    std::map<const CVoNode*, CRyCircuitCell> m_mapCircuitCells;

    // Private helpers of pages/CabinetDrawings.cpp.
    // The steps of DrawCabinetNode for what a cabinet holds; each adds page objects.
    void DrawExternalDucts(const CVoNode& cabinet, CVoPaper& page, CPoint& cursor, bool bLeft,
                           const PageSwitches& switches) const;
    void DrawInternalDucts(const CVoNode& cabinet, CVoPaper& page, CPoint& point, bool bLeft,
                           const PageSwitches& switches) const;
    void DrawBusbars(const CVoNode& node, CVoPaper& page, int x, int y) const;
    // Into the cabinet's own view.
    void DrawDoor(const CVoNode& cabinet, CVoDataCollection& view, int x, int y, const PageSwitches& switches) const;
    void DrawDoorDevices(const CVoNode& cabinet, CVoPaper& page, int x, int y, const PageSwitches& switches) const;
    void DrawFrontPlates(const CVoNode& parent, CVoPaper& page, int x, int y, bool bUpwards,
                         const PageSwitches& switches) const;
    void DrawRails(const CVoNode& plate, CVoPaper& page, int x, int y, const PageSwitches& switches) const;
    void DrawOpeningDevices(const CVoNode& opening, CVoPaper& page, CPoint& origin, const PageSwitches& switches) const;
    void DrawMountedDevice(const CVoNode& device, const CVoNode* pOpening, CVoPaper& page, CPoint& point,
                           bool bInOpening, const PageSwitches& switches) const;
    // Counts the part numbers without record while a rebuild runs, which tells of them once at
    // its end; -1 outside a rebuild, where a front view tells at once.
    mutable int m_nMissingPartnumbers = -1;

    // Private helpers of engineering/PowerLoss.cpp.
    void RemovePowerLossData();
    // Every Cable component leaves the map.
    void DeleteTemporaryCables();
    // The feeding cable of each device, and the outgoing one of each final device.
    void CreateTemporaryCables(bool bAutomatic);
    // The steps of CalcPowerLoss, in its order; the node lists are the circuit tree's, depth first.
    // Each physical part learns the cabinet it is mounted in and its part numbers.
    void MarkMountingCabinets();
    // Each output takes function, location, name and rated current of the device feeding it.
    void CopyFeedersToOutputs();
    void UpdateDeviceLossValues(bool bAutomatic);
    // Each feeding device's operating current and concurrency factor from the loads below it, and
    // the panel's phase loads from its three-pole top-level devices.
    void ShareLoadsOnPhases(const std::vector<CVoNode*>& arrNodes, bool bAutomatic);
    void SumComponentLosses();
    void ListRatedOutputCurrents(const std::vector<CVoNode*>& arrNodes);
    void CombineCableCurrents();
    void SumWireLosses();
    void RateCabinetLoss(double dTotalLoss);

    // Private helpers of PanelDocuments.cpp.

    // Enters the component under a free ID with its device name started as asked; the ID, or -1
    // (and the component is dropped) when no ID is free.
    int CreateComponent(std::unique_ptr<CVoComponent> pComponent, NewDeviceName nName = NewDeviceName::Reset);
    // Appends the openings of a front plate below its cabinet node.
    void AddOpeningNodes(CVoNode& node) const;
    // PruneNode on each child in order.
    void PruneChildren(CVoNode& node);
    // The circuit node of a component of this panel, null for any other.
    CVoNode* FindCircuitNodeOf(const CVoComponent& component) const;
    // What a cable setting of the component reaches: the component alone at the top level, else
    // every child of its parent.
    std::vector<CVoComponent*> CollectCoreSettingTargets(const CVoComponent& component) const;
    // The panel's cables by their SourceID, in ID order, made once for the many traces of a
    // calculation so that each step of a trace reads only the cables leaving its component.
    using CableSourceIndex = std::unordered_map<int, std::vector<const CVoComponent*>>;
    CableSourceIndex IndexCablesBySource() const;
    // TraceCableChain over the index, with the components met so far, so that a loop the chain
    // enters from outside ends the walk instead of running forever.
    int TraceCableChain(int nFromID, std::vector<CVoComponent*>& arrChain, int nOriginID, const CableSourceIndex& index,
                        std::set<int>& visited) const;

    CVoNode m_nodeCircuitRoot{ID_NONE, CVoNode::WatchedRoot{}};
    CVoNode m_nodeCabinetRoot{ID_NONE, CVoNode::WatchedRoot{}};
    PageArray m_arrCircuitPages;
    PageArray m_arrCabinetPages;
    PropertyMap m_mapProperties;
    ComponentMap m_mapComponents;
    std::int32_t m_nSelectedId = ID_NONE;
    SnapshotStack m_arrUndo;
    SnapshotStack m_arrRedo;
    std::int32_t m_nDimensionOffset1 = 50 * UnitsPerMm;
    std::int32_t m_nDimensionOffset2 = 50 * UnitsPerMm;
    std::int32_t m_nDimensionOverhang = 7500;
    StandardMaterialSet m_mapStandardMaterial;
    PageArray m_arrDocumentPages;
    // Of an undo or redo entry only: each front-plate assembly's own FrontplateDefault when the
    // entry was taken (none: the plate read its record's). The default plates are the project's
    // assemblies, not the panel's, yet setting the standard plate is an edit of the panel.
    std::vector<std::pair<std::uint16_t, std::optional<std::string>>> m_arrFrontplateDefaults;
    // The name index: the IDs, ascending, of the components with each own device name, and of
    // those that take their name from the assembly, asked each time; valid while the component
    // map is unchanged and IndexedNameGeneration is the one it was made in.
    mutable std::unordered_map<std::string, std::vector<std::uint16_t>> m_mapComponentNames;
    mutable std::vector<std::uint16_t> m_arrInheritedNames;
    mutable std::uint64_t m_nNamesGeneration = 0;
    mutable std::size_t m_nNamesIndexedCount = 0;
    mutable bool m_bNamesIndexed = false;
    // The last settled naming of the trees (UpdateQuantitiesAndNumbering); a copy starts without.
    AnnotationRecord m_naming;
};
