// CVoPanel members: utility operations (free IDs, names, end terminals, accessories, cross references).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "drawing/Data.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// The reference symbol of a cross-reference at that angle.
const char* CrossReferenceSymbolName(float fAngle)
{
    // The angles are compared exactly, so 360 or 89.9 falls through to "RefRoot" just as any
    // slanted angle does.
    if (fAngle == 0.0f)
        return "Ref0";
    if (fAngle == 90.0f)
        return "Ref90";
    if (fAngle == 180.0f)
        return "Ref180";
    if (fAngle == 270.0f)
        return "Ref270";
    return "RefRoot";
}

}  // namespace

// Finds a free ID without reserving it, so two calls in a row give the same number until the ID is
// used. The result is -1 when all are taken.
int CVoPanel::GetFreeComponentId() const
{
    // Once filled, the kept set holds every ID the walk would find, and all below its next are
    // taken.
    if (m_pLayoutIds && !m_pLayoutIds->arrTaken.Empty()) {
        const CComponentIdSet& taken = m_pLayoutIds->arrTaken;
        // The search can start at nNext because no lower ID is free. FirstFree returns the bound
        // when it finds none, which becomes -1 in the next line.
        const std::size_t id = taken.FirstFree(m_pLayoutIds->nNext);
        return id < taken.Bound() ? static_cast<int>(id) : -1;
    }
    const std::vector<int> free = GetFreeComponentIds(1);
    return free.empty() ? -1 : free.front();
}

// An ID counts as taken if a component has it or a node in either tree carries it. A node left
// without its component therefore still blocks its ID.
CComponentIdSet CVoPanel::GetTakenComponentIds() const
{
    CComponentIdSet taken(kComponentIdCount);
    for (const auto& [id, component] : m_mapComponents)
        taken.Insert(id);
    // The trees' IDs are marked as they are walked, without a list of them.
    const auto mark = [&taken](const CVoNode& node, const auto& self) -> void {
        // Nodes with IDs outside the component range, such as negative ones, are not marked, since
        // the cast would turn them into huge indexes. Their children are visited all the same.
        if (const int id = node.GetID(); id >= 0 && id < kComponentIdCount)
            taken.Insert(static_cast<std::size_t>(id));
        for (const auto& child : node.GetChildren())
            self(*child, self);
    };
    mark(m_nodeCircuitRoot, mark);
    mark(m_nodeCabinetRoot, mark);
    return taken;
}

std::vector<int> CVoPanel::GetFreeComponentIds(std::size_t nCount) const
{
    const CComponentIdSet taken = GetTakenComponentIds();
    std::vector<int> free;
    // Gives the lowest free IDs in ascending order. With 0, 1 and 3 taken, a request for two gives
    // 2 and 4. The list is shorter than nCount when the range runs out, so callers must check its
    // size.
    for (std::size_t id = taken.FirstFree(0); id < taken.Bound() && free.size() < nCount; id = taken.FirstFree(id + 1))
        free.push_back(static_cast<int>(id));
    return free;
}

// Scopes may be nested: the outermost one creates the shared set and the inner ones find it
// present and use it. m_bOwn is settled before the set is created, and it tells the destructor
// whether to drop it.
CVoPanel::CKeptFreeIds::CKeptFreeIds(CVoPanel& panel) : m_panel(panel), m_bOwn(!panel.m_pLayoutIds)
{
    if (!m_bOwn)
        return;
    m_panel.m_pLayoutIds = std::make_unique<CRyLayoutIds>();
    // A deletion inside the scope then removes orphan accessories as one outside it does.
    m_panel.m_pLayoutIds->bOrphans =
        std::any_of(m_panel.m_mapComponents.begin(), m_panel.m_mapComponents.end(),
                    [](const auto& entry) { return entry.second->GetDeviceType() == DEVTYPE_ORPHAN_PANEL_ACCESSORY; });
}

CVoPanel::CKeptFreeIds::~CKeptFreeIds()
{
    if (m_bOwn)
        m_panel.m_pLayoutIds.reset();
}

// Hands out the lowest free ID and reserves it, so repeated calls give different numbers. It needs
// a living CKeptFreeIds scope, because m_pLayoutIds is used without a test.
int CVoPanel::TakeLayoutId()
{
    CRyLayoutIds& ids = *m_pLayoutIds;
    // The trees and components are walked at the first request of the scope, and later requests
    // rely on the set being kept up to date.
    if (ids.arrTaken.Empty()) {
        ids.arrTaken = GetTakenComponentIds();
        ids.nNext = 0;
    }
    if (ids.arrAdded.Empty())
        ids.arrAdded = CComponentIdSet(kComponentIdCount);
    ids.nNext = ids.arrTaken.FirstFree(ids.nNext);
    if (ids.nNext == ids.arrTaken.Bound())
        return -1;
    // nNext stays on the ID just given out. As that ID is now marked, the next search passes over
    // it by itself.
    ids.arrTaken.Insert(ids.nNext);
    // Marked again by AddComponent when the part gets only its cabinet node.
    ids.arrAdded.Erase(ids.nNext);
    return static_cast<int>(ids.nNext);
}

// A short way to delete a part that was added within the current scope. False means that the
// conditions are not met and that nothing has been changed.
bool CVoPanel::DeleteAddedLayoutPart(CVoNode* pNode)
{
    CRyLayoutIds& ids = *m_pLayoutIds;
    if (!ids.bTreesClean || ids.bOrphans || ids.arrAdded.Empty())
        return false;
    // Climbs to the top of the tree, as this way is meant for nodes in the cabinet tree and must
    // leave a node of any other tree alone.
    const CVoNode* root = pNode;
    while (root->GetParent() != nullptr)
        root = root->GetParent();
    if (root != &m_nodeCabinetRoot)
        return false;
    // The components RemoveComponentsOfNode would take: the walk stops below a node without one.
    std::vector<std::uint16_t> removed;
    std::vector<const CVoNode*> pending{pNode};
    while (!pending.empty()) {
        const CVoNode* node = pending.back();
        pending.pop_back();
        const int id = node->GetID();
        if (GetComponent(id) == nullptr)
            continue;
        // A single component that is not marked as added rules out the short way for the whole
        // branch. The IDs are collected before anything is erased so that this return leaves the
        // panel untouched.
        if (!ids.arrAdded.Contains(static_cast<std::size_t>(id)))
            return false;
        removed.push_back(static_cast<std::uint16_t>(id));
        for (const auto& child : node->GetChildren())
            pending.push_back(child.get());
    }
    if (removed.empty())
        return false;
    for (const std::uint16_t id : removed) {
        ComponentsChanged();
        m_mapComponents.erase(id);
        ids.arrAdded.Erase(id);
        if (!ids.arrTaken.Empty()) {
            ids.arrTaken.Erase(id);
            // A freed ID below nNext pulls it down, which keeps the rule that everything below
            // nNext is taken. With nNext at 12, freeing 7 sets it to 7; without this the ID would
            // not be offered again.
            ids.nNext = std::min<std::size_t>(ids.nNext, id);
        }
    }
    // Nothing else in either tree lacks its component, so the walks over both trees would lift
    // only what survives below this node and then prune this node alone.
    LiftOrphanedNodes(pNode, &m_nodeCabinetRoot, true);
    // This destroys the node, so it has to come after the surviving nodes have been lifted out of
    // its branch, and pNode must not be used afterwards.
    pNode->GetParent()->DeleteChild(pNode);
    return true;
}

void CVoPanel::SetDeviceNameDashOnAll(bool bAdd)
{
    for (auto& [id, component] : m_mapComponents)
        SetDeviceNameDash(*component, bAdd);
}

// Appends to the list without clearing it, each node before its children. The starting node needs
// no component, so the walk can begin at a root.
void CVoPanel::CollectEndTerminalNodes(CVoNode* pNode, std::vector<CVoNode*>& arrNodes) const
{
    if (pNode == nullptr)
        return;
    const CVoComponent* component = pNode->GetComponent(m_mapComponents);
    if (component != nullptr && component->GetDeviceType() == DEVTYPE_END_TERMINAL)
        arrNodes.push_back(pNode);
    for (const auto& child : pNode->GetChildren()) {
        // A child without a component is skipped together with everything below it.
        if (child->GetComponent(m_mapComponents) != nullptr)
            CollectEndTerminalNodes(child.get(), arrNodes);
    }
}

// Calling this twice with the same value changes nothing the second time, because each branch acts
// just when the cabinet node is in the opposite state.
void CVoPanel::ApplyExcludeEndTerminals(bool bExclude)
{
    for (auto& [id, component] : m_mapComponents) {
        if (component->GetDeviceType() != DEVTYPE_END_TERMINAL)
            continue;
        CVoNode* node = FindCabinetNode(id);
        if (bExclude && node != nullptr) {
            component->SetProperty("FrontPlateTypeID", "-1");
            component->SetProperty("UsedCabinetID", "-1");
            // Just the cabinet node goes. The component stays in the map, so the loop over the map
            // remains valid and the terminal can be brought back later.
            node->GetParent()->DeleteChild(node);
        } else if (!bExclude && node == nullptr) {
            // The terminal returns directly under the cabinet root, not to the place it had before
            // it was excluded.
            m_nodeCabinetRoot.AddChild(std::make_unique<CVoNode>(id));
        }
    }
}

int CVoPanel::FindNextComponentByName(const std::string& strText, bool bCaseSensitive, bool bWholeName, int nMode)
{
    std::vector<int> matches;
    for (const auto& [id, component] : m_mapComponents) {
        if (CVoProject::DeviceNameMatches(component->GetDeviceName(), strText, bCaseSensitive, bWholeName))
            matches.push_back(id);
    }
    int found = -1;
    if (!matches.empty()) {
        const auto selected = std::find(matches.begin(), matches.end(), m_nSelectedId);
        // Steps to the match after the selected one and wraps round at the end. With matches 3, 8
        // and 15, a selection of 8 gives 15 and 15 gives 3; a selection that is no match starts at
        // 3.
        found = selected == matches.end() || selected + 1 == matches.end() ? matches.front() : *(selected + 1);
    }
    // Mode 1 just moves the selection, which becomes -1 without a match, and returns -1 in either
    // case. Mode 0 returns the index of the circuit page that shows the component.
    if (nMode == 1) {
        m_nSelectedId = found;
        return -1;
    }
    // Without a match there is nothing to show, and ID -1 would name the page's own objects.
    if (nMode != 0 || found < 0)
        return -1;
    for (std::size_t i = 0; i < m_arrCircuitPages.size(); ++i) {
        if (m_arrCircuitPages[i]->FindSymbolInstance(found) != nullptr) {
            // In this mode the selection follows when a page really shows the component; otherwise
            // it stays as it was.
            m_nSelectedId = found;
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Kind 0 stands for the circuit pages and 1 for the cabinet pages. Values are appended, so the
// arrays should be empty at the start, or their sizes will not match the pages in
// RestorePageViews.
void CVoPanel::SavePageViews(std::vector<double>& arrZooms, std::vector<CPoint>& arrOrigins, int nKind) const
{
    if (nKind != 0 && nKind != 1)
        return;
    for (const auto& page : nKind == 0 ? m_arrCircuitPages : m_arrCabinetPages) {
        arrZooms.push_back(page->GetZoom());
        arrOrigins.push_back(page->GetViewOrigin());
    }
}

void CVoPanel::RestorePageViews(const std::vector<double>& arrZooms, const std::vector<CPoint>& arrOrigins, int nKind)
{
    if (nKind != 0 && nKind != 1)
        return;
    PageArray& pages = nKind == 0 ? m_arrCircuitPages : m_arrCabinetPages;
    // The views are matched to pages by index alone. If the number of pages has changed since
    // saving, no view is restored at all.
    if (arrZooms.size() != pages.size() || arrOrigins.size() != pages.size())
        return;
    for (std::size_t i = 0; i < pages.size(); ++i)
        pages[i]->SetView(arrZooms[i], arrOrigins[i]);
}

void CVoPanel::RemoveOrphanAccessories()
{
    ComponentsChanged();
    std::erase_if(m_mapComponents, [this](const auto& entry) {
        const CVoComponent& component = *entry.second;
        if (component.GetDeviceType() != DEVTYPE_ORPHAN_PANEL_ACCESSORY)
            return false;
        // The material entry is removed with the component that refers to it, while the component
        // can still be asked for its assembly ID.
        m_mapStandardMaterial.erase(static_cast<std::uint16_t>(component.GetAssemblyID()));
        return true;
    });
}

// Adds one entry per component, so equal part numbers appear repeatedly, and a component without
// an assembly contributes an empty string.
void CVoPanel::CollectOrphanAccessoryTypes(CStringArray& arrPartnumbers) const
{
    for (const auto& [id, component] : m_mapComponents) {
        if (component->GetDeviceType() != DEVTYPE_ORPHAN_PANEL_ACCESSORY)
            continue;
        const CVoAssembly* assembly = component->GetAssembly();
        arrPartnumbers.push_back(assembly != nullptr ? assembly->GetMainPartnumber() : std::string());
    }
}

// The pointers belong to the panel's component map and become invalid when their components are
// erased.
void CVoPanel::CollectOutputs(std::vector<CVoComponent*>& arrOutputs) const
{
    for (const auto& [id, component] : m_mapComponents) {
        if (component->GetDeviceType() == DEVTYPE_OUTPUT)
            arrOutputs.push_back(component.get());
    }
}

// Places a copy of the symbol for the angle in the given circuit cell, labelled with the target
// page. If no such symbol is loaded, nothing is drawn.
void CVoPanel::AddCrossReferenceSymbol(CVoPaper& page, float fAngle, int nColumn, int nLevel, int nTargetPage) const
{
    const auto symbol = SymbolMap.find(MakeLower(CrossReferenceSymbolName(fAngle)));
    if (symbol == SymbolMap.end() || !symbol->second)
        return;
    // The copy is what gets shifted and filled in, so the shared symbol keeps its placeholder for
    // the next reference.
    std::unique_ptr<CVoDataCollection> reference = symbol->second->Clone();
    const CPoint centre = CircuitCellCentre(nColumn, nLevel);
    reference->Offset(centre.x, centre.y);
    const std::string pageText = LoadResString(IDS_PAGE_LABEL) + Format("%ld", nTargetPage);
    reference->ReplaceInFormulas("[RefPageID]", pageText);
    // The placeholder may stand in a formula or in a plain text object, so both are replaced;
    // other kinds of objects are passed over by the cast.
    for (const auto& data : reference->GetData()) {
        if (auto* text = dynamic_cast<CVoDataText*>(data.get()))
            text->SetValue(ReplaceAll(text->GetValue(), "[RefPageID]", pageText));
    }
    reference->SetReferencePoint(centre);
    reference->SetDataID(DATAID_CROSS_REFERENCE);
    // The index keeps the target page as a number, next to the label that shows it as text.
    reference->SetIndex(nTargetPage);
    page.AddObject(std::move(reference));
}
