// CVoProject members: hit-test, snapping, drops and moves of the installation tree.
#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataPolygon.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "model/CableRoutes.h"
#include "model/Component.h"
#include "model/DroppedIds.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/Viewpoint.h"
#include "platform/DeviceContext.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

bool Lists(const std::vector<int>& arrIds, int nID)
{
    return std::find(arrIds.begin(), arrIds.end(), nID) != arrIds.end();
}

// Whether the node or one of its ancestors below the root carries one of the IDs: a node moved
// there would become its own ancestor, and every later walk of the tree would never end.
bool IsInBranchOfAny(const CVoNode& node, const std::vector<int>& arrIds)
{
    // The loop stops before the root, so a drop onto the root is never refused.
    for (const CVoNode* at = &node; at->GetParent() != nullptr; at = at->GetParent()) {
        if (Lists(arrIds, at->GetID()))
            return true;
    }
    return false;
}

// True means refused, with the user already told, so callers return without moving anything. It
// has to run before the first Reparent.
bool RefuseOwnBranch(const CVoNode& target, const std::vector<int>& arrIds)
{
    if (!IsInBranchOfAny(target, arrIds))
        return false;
    MessageBox(LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
    return true;
}

void Reparent(CVoNode& node, CVoNode& target)
{
    // RemoveChild hands the node over and AddChild takes it, so the node lives on and callers may
    // go on using it. A node without a parent, the root, stays where it is.
    if (CVoNode* parent = node.GetParent())
        target.AddChild(parent->RemoveChild(&node));
}

bool IsAnchoredAtOutline(DeviceType type)
{
    return type == DEVTYPE_BUILDING_WALL || type == DEVTYPE_CHANNEL_HORIZONTAL;
}

std::vector<CPoint> OutlineVertices(const CVoDataCollection& symbol)
{
    const CVoDataPolygon* outline = symbol.GetWallOutline();
    return outline != nullptr ? outline->GetVertices() : std::vector<CPoint>();
}

// Walls and horizontal channel pieces are placed by a corner of their outline, so that their
// joints and the channels drawn from them meet at a vertex.
void AnchorAtOutline(CVoDataCollection& symbol, const CPoint* pCaught)
{
    const std::vector<CPoint> vertices = OutlineVertices(symbol);
    if (vertices.empty())
        return;
    CPoint anchor = vertices.front();
    // The caught point counts only if it equals a vertex exactly; otherwise, or without one, the
    // first vertex is the anchor. A symbol without an outline keeps its reference point.
    if (pCaught != nullptr && std::find(vertices.begin(), vertices.end(), *pCaught) != vertices.end())
        anchor = *pCaught;
    symbol.SetReferencePoint(anchor);
}

// Has to follow every change of the reference point that is meant to last, or the property and the
// drawing disagree.
void StorePosition(CVoComponent& object, const CVoDataCollection& symbol)
{
    const CPoint reference = symbol.GetReferencePoint();
    object.SetProperty(Key::Position, FormatPointMm(reference.x, reference.y));
}

bool MoveSelected(const CVoProject& project, TreeType nTreeType, bool (CVoPanel::*pPanelMove)(TreeType),
                  bool (CVoNode::*pNodeMove)())
{
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = project.GetActivePanel();
        return panel != nullptr && (panel->*pPanelMove)(nTreeType);
    }
    CVoNode* node = project.GetSelectedNode(nTreeType);
    return node != nullptr && (node->*pNodeMove)();
}

}  // namespace

void CVoProject::ClearAllSelections()
{
    m_nSelectedInstallationId = ID_NONE;
    for (const auto& panel : m_arrPanels) {
        if (panel)
            panel->SetSelectedId(ID_NONE);
    }
}

CVoComponent* CVoProject::SelectObjectAt(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                         CPoint point)
{
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->HitTestComponent(dc, client, nPage, nTreeType, point) : nullptr;
    }
    if (nTreeType != TREE_INSTALLATION || m_arrInstallationPages.empty())
        return nullptr;
    // The old selection is remembered for the search and dropped at once, so every later return
    // without a hit leaves nothing selected.
    const int previous = m_nSelectedInstallationId;
    m_nSelectedInstallationId = ID_NONE;
    const CVoPaper* page = GetInstallationPage(nPage);
    if (page == nullptr)
        return nullptr;
    const CVoViewpoint* viewpoint = GetActiveViewpoint();
    const bool dimming = viewpoint != nullptr && viewpoint->m_bDimming;
    int found = page->FindComponentAt(dc, client, point, previous, dimming);
    // Past the last of a stack the cycle starts again at the top.
    if (found == ID_NONE && previous != ID_NONE)
        found = page->FindComponentAt(dc, client, point, ID_NONE, dimming);
    CVoComponent* object = GetObject(found, TREE_INSTALLATION);
    if (object == nullptr)
        return nullptr;
    m_nSelectedInstallationId = found;

    const CVoDataCollection* symbol = page->FindSymbolInstance(found);
    if (object->GetDeviceType() == DEVTYPE_CABLE && symbol != nullptr) {
        const CPoint at = page->DeviceToPage(dc, client, point);
        const int line = symbol->HitTestSegmentIndex(at.x, at.y, page->GetSnapSize() / 2);
        // The lines drawn are the horizontal runs; vertical segments have none.
        const int segment = FindHorizontalSegment(*object, line);
        // At least 1, because std::clamp needs a lower bound not above the upper one: a cable
        // without segments gives last = 1.
        const int last = std::max(1, std::min(object->GetNumberOfSegments(), kMaxCableSegments));
        // Where no horizontal segment matches (0), the line's own number is used, held within the
        // range: with three segments a 5 becomes 3, and a value below 1 becomes 1.
        object->SetActiveSegment(std::clamp(segment != 0 ? segment : line, 1, last));
    }
    return object;
}

// Appends to the list without clearing it; the entries belong to the caller, so changing them
// leaves the installation's symbols alone.
void CVoProject::CloneObjectGraphics(std::vector<std::unique_ptr<CVoDataCollection>>& arrObjects, int nPage,
                                     TreeType nTreeType, int nID) const
{
    if (IsPanelTree(nTreeType)) {
        if (const CVoPanel* panel = GetActivePanel())
            panel->CollectNodeGraphics(arrObjects, nPage, nTreeType, nID);
        return;
    }
    const CVoPaper* page = nTreeType == TREE_INSTALLATION ? GetInstallationPage(nPage) : nullptr;
    if (const CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(nID) : nullptr)
        arrObjects.push_back(symbol->Clone());
}

// Without a page the point comes back unchanged and bSnapped is not written, so the caller has to
// set it beforehand.
CPoint CVoProject::SnapToObjects(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point,
                                 bool& bSnapped) const
{
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    return page != nullptr ? page->SnapToObjects(dc, client, point, bSnapped) : point;
}

CVoComponent* CVoProject::SnapToObjectsExceptCables(CDeviceContext& dc, const CRect& client, int nPage,
                                                    TreeType nTreeType, CPoint& point) const
{
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    if (page == nullptr)
        return nullptr;
    int id = ID_NONE;
    // The snapped point goes out through the parameter, also on a panel page, where the result is
    // null. So null does not mean that nothing was caught.
    point = page->SnapToSymbols(dc, client, point, id);
    return nTreeType == TREE_INSTALLATION ? GetObject(id, TREE_INSTALLATION) : nullptr;
}

// Each step works on what the one before left, so the order matters: pick or copy the object, set
// its angle, bring its symbol to this page, snap it, then store the position, reroute its cables
// and fill in wall joints.
bool CVoProject::OnDropSelectedByPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                       CPoint point, bool bCopy, float angle)
{
    if (IsPanelTree(nTreeType)) {
        MessageBox(LoadResString(IDS_ERR_PLACE_ON_PANEL_PAGE));
        return false;
    }
    CVoPaper* page = nTreeType == TREE_INSTALLATION ? GetInstallationPage(nPage) : nullptr;
    CVoComponent* object = GetObject(m_nSelectedInstallationId, TREE_INSTALLATION);
    if (page == nullptr || object == nullptr)
        return false;
    // A category dragged from its tree has no symbol on any page: there is nothing to place.
    if (FindObjectGraphics(-1, TREE_INSTALLATION, m_nSelectedInstallationId) == nullptr)
        return false;
    const DeviceType type = object->GetDeviceType();

    if (bCopy) {
        if (CVoDataCollection* original =
                IsAnchoredAtOutline(type) ? page->FindSymbolInstance(m_nSelectedInstallationId) : nullptr) {
            // A wall or horizontal channel is first anchored at its first vertex and that position
            // stored, so that AddInstallationObject starts from an original already placed by a
            // corner.
            AnchorAtOutline(*original, nullptr);
            StorePosition(*object, *original);
        }
        const CVoNode* copy = AddInstallationObject(object->GetAssemblyID(), m_nSelectedInstallationId);
        if (copy == nullptr)
            return false;
        m_nSelectedInstallationId = copy->GetID();
        object = GetObject(m_nSelectedInstallationId, TREE_INSTALLATION);
    }
    const int id = m_nSelectedInstallationId;
    // The angle goes in as text with two decimals, 90 as 90.00, before the snapping takes its
    // clone of the symbol.
    ApplyComponentProperty(object, Key::Angle, Format("%.2f", static_cast<double>(angle)), TREE_INSTALLATION);

    // The object was dragged here from another page: its symbol is cloned into this page before
    // the other page gives it up, as held points into that page. The search ends at the first page
    // that has it.
    if (!bCopy && page->FindSymbolInstance(id) == nullptr) {
        for (const auto& other : m_arrInstallationPages) {
            const CVoDataCollection* held = other ? other->FindSymbolInstance(id) : nullptr;
            if (held == nullptr)
                continue;
            if (type == DEVTYPE_BUILDING_WALL)
                page->InsertObjectAboveBackground(held->Clone());
            else
                page->AddObject(held->Clone());
            other->RemoveObject(held);
            break;
        }
        // Connections are drawn within a page: on another page the object and what it fed
        // start unconnected. Disconnecting a child moves it, so the walk takes the IDs first.
        std::vector<int> children;
        if (const CVoNode* node = m_nodeInstallationTree.FindNode(id)) {
            for (const auto& child : node->GetChildren())
                children.push_back(child->GetID());
        }
        DisconnectObject(id);
        for (const int child : children)
            DisconnectObject(child);
    }

    CVoDataCollection* symbol = page->FindSymbolInstance(id);
    if (symbol == nullptr)
        return false;
    const CPoint pointer = page->DeviceToPage(dc, client, point);
    const CPoint origin = page->GetGridOrigin();
    const CSize step = page->GetGridStep();
    const CPoint onGrid = CVoPaper::SnapToGrid(origin.x, origin.y, step.cx, step.cy, pointer.x, pointer.y);

    // The snapping is tried on a clone moved to the pointer, so the page's symbol keeps its place
    // until the final point is known. With the reference at (100, 50) and the pointer at (130, 90)
    // the clone moves by (30, 40).
    std::unique_ptr<CVoDataCollection> moving = symbol->Clone();
    moving->Offset(pointer.x - moving->GetReferencePoint().x, pointer.y - moving->GetReferencePoint().y);
    int metID = ID_NONE;
    CPoint caught;
    const CPoint final =
        SnapToWallsAndChannels(*moving, type, id, nPage, TREE_INSTALLATION, pointer, onGrid, &metID, &caught);
    moving.reset();
    symbol->Offset(final.x - symbol->GetReferencePoint().x, final.y - symbol->GetReferencePoint().y);

    const CVoComponent* met = metID != ID_NONE ? GetObject(metID, TREE_INSTALLATION) : nullptr;
    if (met != nullptr && (type == DEVTYPE_BUILDING_WINDOW || type == DEVTYPE_BUILDING_DOOR)) {
        const CPoint reference = symbol->GetReferencePoint();
        // A window or door takes the angle of the object it meets. The symbol is turned back by
        // its old angle before SetAngle overwrites it, then on by the new one: from 30 to 90 it
        // turns by -30, then by 90.
        symbol->Rotate(reference.x, reference.y, static_cast<float>(-object->GetAngle()));
        object->SetAngle(met->GetAngle());
        symbol->Rotate(reference.x, reference.y, static_cast<float>(object->GetAngle()));
    }
    if (IsAnchoredAtOutline(type))
        AnchorAtOutline(*symbol, met != nullptr ? &caught : nullptr);
    // Comes after the last lasting change of the reference point and before the cables are routed
    // again.
    StorePosition(*object, *symbol);
    RerouteCablesOfObject(object, TREE_INSTALLATION);

    if (type == DEVTYPE_BUILDING_WALL) {
        // Walls at right angles meet cleanly; only an oblique one needs a joint filled in.
        const CPoint reference = symbol->GetReferencePoint();
        const bool aligned = IsAxisAligned(object->GetAngle());
        for (const CPoint& vertex : OutlineVertices(*symbol)) {
            // Each corner becomes the reference point in turn while the other walls with a symbol
            // on this page are gone through.
            symbol->SetReferencePoint(vertex);
            for (const auto& [otherID, other] : m_mapInstallationObjects) {
                if (otherID == id || other->GetDeviceType() != DEVTYPE_BUILDING_WALL)
                    continue;
                const CVoDataCollection* wall = page->FindSymbolInstance(otherID);
                // The joint is skipped only when both walls are axis-aligned: 0 against 90 needs
                // none, while 45 against 0, or 45 against 45, goes to AddWallJoint.
                if (wall != nullptr && !(aligned && IsAxisAligned(other->GetAngle())))
                    symbol->AddWallJoint(*wall);
            }
        }
        // Puts back the anchor that StorePosition has saved, which the loop moved from corner to
        // corner.
        symbol->SetReferencePoint(reference);
    }
    return true;
}

// Component ids move nodes that exist; assembly ids create new ones, outside the panels only in
// the installation tree. Panel trees leave the whole drop to the active panel.
bool CVoProject::OnDropComponent(bool bCopy, const DroppedIds& data, CVoNode* pTarget, TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = GetActivePanel();
        return panel != nullptr && panel->DropFromClipboard(bCopy, data, pTarget, nTreeType);
    }
    const bool components = data.format == DroppedIds::Format::ComponentIds;
    if (nTreeType == TREE_INSTALLATION) {
        if (components) {
            if (bCopy) {
                MessageBox(LoadResString(IDS_ERR_COPY_IN_INSTALLATION_TREE));
                return false;
            }
            // A single node dropped on itself is turned down quietly; without this test
            // RefuseOwnBranch would show its message for it.
            if (pTarget == nullptr || (data.ids.size() == 1 && data.ids.front() == pTarget->GetID()))
                return false;
            if (RefuseOwnBranch(*pTarget, data.ids))
                return false;
            return MoveInstallationNodes(pTarget, data.ids, TREE_INSTALLATION);
        }
        if (data.format != DroppedIds::Format::AssemblyIds || pTarget == nullptr)
            return false;
        // Each assembly is added without a source object (-1) and then moved below the target. One
        // that cannot be added is skipped, and the answer is still true.
        for (const int assemblyID : data.ids) {
            if (const CVoNode* node = AddInstallationObject(assemblyID, -1))
                MoveInstallationNodes(pTarget, {node->GetID()}, TREE_INSTALLATION);
        }
        return true;
    }
    if (nTreeType != TREE_CATEGORY || !components)
        return false;
    if (bCopy) {
        MessageBox(LoadResString(IDS_ERR_COPY_IN_CATEGORY_TREE));
        return false;
    }
    if (pTarget == nullptr || RefuseOwnBranch(*pTarget, data.ids))
        return false;
    std::vector<CVoNode*> nodes;
    // The nodes are gathered before the first move, because Reparent changes the child lists the
    // search walks through. If a node and its child are both listed, both end directly below the
    // target.
    CollectNodesByIds(&m_nodeCategoryTree, data.ids, nodes);
    if (nodes.empty())
        return false;
    for (CVoNode* node : nodes)
        Reparent(*node, *pTarget);
    // The category tree shares the selected id with the installation tree, and the target becomes
    // the selection.
    m_nSelectedInstallationId = pTarget->GetID();
    return true;
}

bool CVoProject::DropOnPanelOutput(const DroppedIds& data, int nPanelIndex, int nOutputLinkID)
{
    const int panelObject = FindPanelObjectId(nPanelIndex);
    CVoNode* target = panelObject >= 0 ? m_nodeInstallationTree.FindNode(panelObject) : nullptr;
    if (target == nullptr)
        return false;
    if (data.format == DroppedIds::Format::ComponentIds) {
        std::vector<CVoNode*> nodes;
        CollectNodesByIds(&m_nodeInstallationTree, data.ids, nodes);
        if (nodes.empty() || RefuseOwnBranch(*target, data.ids))
            return false;
        std::vector<int> found;
        for (const CVoNode* node : nodes)
            found.push_back(node->GetID());
        for (const int id : found) {
            // The cables an earlier node lost may have been listed too: each is looked up again.
            CVoNode* node = m_nodeInstallationTree.FindNode(id);
            CVoComponent* object = node != nullptr ? node->GetComponent(m_mapInstallationObjects) : nullptr;
            if (object == nullptr)
                continue;
            // Cables are deleted only when the node changes its parent; going to another output of
            // the same panel keeps them and changes just the link id.
            if (node->GetParent() != target)
                DeleteChildCables(node);
            object->SetOutputLinkID(nOutputLinkID);
            Reparent(*node, *target);
        }
        return true;
    }
    if (data.format != DroppedIds::Format::AssemblyIds)
        return false;
    for (const int assemblyID : data.ids) {
        CVoNode* node = AddInstallationObject(assemblyID, -1);
        if (node == nullptr)
            continue;
        if (CVoComponent* object = node->GetComponent(m_mapInstallationObjects))
            object->SetOutputLinkID(nOutputLinkID);
        Reparent(*node, *target);
    }
    return true;
}

// The start node comes first if listed, then its listed descendants as the walk finds them. The
// order is not that of arrIds, and an id without a node adds nothing.
void CVoProject::CollectNodesByIds(CVoNode* pStart, const std::vector<int>& arrIds,
                                   std::vector<CVoNode*>& arrNodes) const
{
    if (pStart == nullptr)
        return;
    if (Lists(arrIds, pStart->GetID()))
        arrNodes.push_back(pStart);
    std::vector<CVoNode*> descendants;
    pStart->CollectChildren(descendants, true);
    std::copy_if(descendants.begin(), descendants.end(), std::back_inserter(arrNodes),
                 [&](const CVoNode* node) { return Lists(arrIds, node->GetID()); });
}

bool CVoProject::DisconnectObject(int nID)
{
    CVoNode* node = m_nodeInstallationTree.FindNode(nID);
    if (node == nullptr)
        return false;
    CVoComponent* object = node->GetComponent(m_mapInstallationObjects);
    // Nothing to undo counts as success, so false means only that no node has the id.
    if (object == nullptr || !object->IsPanelConsumerOrReference())
        return true;
    // The node goes back below the root without its cables, and its output link is cleared with
    // the parent it belonged to.
    DeleteChildCables(node);
    Reparent(*node, m_nodeInstallationTree);
    object->SetOutputLinkID(-1);
    return true;
}

// Makes the source the parent of the object. If 4 already feeds 7, connecting 4 to source 7 is
// refused: the way up from 7 passes 4, and the move would close a circle. Linking an object to
// itself is refused the same way.
bool CVoProject::ConnectObjects(int nSourceID, int nObjectID)
{
    CVoNode* source = m_nodeInstallationTree.FindNode(nSourceID);
    CVoNode* node = m_nodeInstallationTree.FindNode(nObjectID);
    if (source == nullptr || node == nullptr)
        return false;
    if (RefuseOwnBranch(*source, {nObjectID}))
        return false;
    DeleteChildCables(node);
    Reparent(*node, *source);
    // The new parent alone tells the connection, so an output link left from an earlier panel is
    // cleared.
    if (CVoComponent* object = node->GetComponent(m_mapInstallationObjects))
        object->SetOutputLinkID(-1);
    return true;
}

bool CVoProject::MoveSelectedUp(TreeType nTreeType)
{
    return MoveSelected(*this, nTreeType, &CVoPanel::MoveSelectedUp, &CVoNode::MoveUp);
}

bool CVoProject::MoveSelectedDown(TreeType nTreeType)
{
    return MoveSelected(*this, nTreeType, &CVoPanel::MoveSelectedDown, &CVoNode::MoveDown);
}

// Only the active panel is searched, so without one the answer is null.
CVoNode* CVoProject::FindFrontPlateSectionAt(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                             CPoint point, int nFrontPlateID)
{
    CVoPanel* panel = GetActivePanel();
    return panel != nullptr ? panel->FindFrontPlateSectionAt(dc, client, nPage, nTreeType, point, nFrontPlateID)
                            : nullptr;
}
