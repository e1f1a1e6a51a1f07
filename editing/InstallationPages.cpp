// CVoProject: the installation pages' order, deletion, fitting and the alignment of symbols.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/TitleBlock.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

namespace {

// Every installation object shown on the page stores where its symbol stands now.
void StorePositionsOfPage(CVoProject& project, const CVoPaper& page)
{
    std::vector<int> ids;
    page.GetComponentIDs(ids);
    for (const int id : ids) {
        CVoComponent* object = project.GetObject(id, TREE_INSTALLATION);
        const CVoDataCollection* symbol = page.FindSymbolInstance(id);
        // An ID without an installation object, or without a symbol on this page, has no position
        // to store and is skipped.
        if (object != nullptr && symbol != nullptr) {
            const CPoint reference = symbol->GetReferencePoint();
            object->SetProperty(Key::Position, FormatPointMm(reference.x, reference.y));
        }
    }
}

// The body of a symbol with left <= right and top (the smaller y) <= bottom.
CRect NormalisedBody(const CVoDataCollection& symbol)
{
    CRect body = symbol.GetBodyRect();
    body.NormalizeRect();
    return body;
}

// Gives the move that brings one rectangle into line with the reference. Modes 0 to 2 move only in
// x (left edge, centre, right edge) and modes 3 to 5 only in y (larger y, centre, smaller y), so
// the other coordinate stays. Both rectangles must be normalised.
CPoint AlignmentShift(int nMode, const CRect& reference, const CRect& moved)
{
    switch (nMode) {
    case 0:
        return {reference.left - moved.left, 0};
    case 1:
        // For a reference from 100 to 300 and a symbol from 500 to 540 the centres are 200 and
        // 520, so the shift is -320 and the symbol ends at 180 to 220.
        return {(reference.left + reference.right) / 2 - (moved.left + moved.right) / 2, 0};
    case 2:
        return {reference.right - moved.right, 0};
    case 3:
        return {0, reference.bottom - moved.bottom};
    case 4:
        return {0, (reference.top + reference.bottom) / 2 - (moved.top + moved.bottom) / 2};
    case 5:
        return {0, reference.top - moved.top};
    // An unknown mode leaves the symbol where it is.
    default:
        return {0, 0};
    }
}

// The current page's content to the origin, which becomes (0,0), the page sized to it unless the
// size is kept.
void FitCurrentPage(CVoProject& project, bool bKeepSize)
{
    CVoPaper* page = project.GetCurrentInstallationPage();
    if (page == nullptr)
        return;
    // Set before fitting and storing, so that the positions are written from the new origin.
    // Unlike in AlignSelection, the old origin is not put back.
    page->SetGridOrigin(0, 0);
    if (bKeepSize)
        FitToContentKeepScale(*page);
    else
        FitToContent(*page);
    // Fitting moves the symbols but not the stored positions, so these are written again from the
    // symbols.
    StorePositionsOfPage(project, *page);
}

}  // namespace

// Deletes the objects shown on the current page after asking the user, then the page itself unless
// it is the last one. False means that nothing was done; true is also returned when the deletion
// stops part of the way.
bool CVoProject::DeleteInstallationPage()
{
    CVoPaper* page = GetCurrentInstallationPage();
    if (page == nullptr)
        return false;
    if (MessageBox(LoadResString(IDS_ASK_DELETE_PAGE), PromptButtons::OkCancel, PromptIcon::Question) !=
        PromptAnswer::Ok)
        return false;
    // IDs, not instances: deleting one object also deletes its cables and their symbols.
    std::vector<CVoDataCollection*> instances;
    page->CollectObjectsInRect(page->GetExtents(), instances);
    std::vector<int> ids;
    for (const CVoDataCollection* instance : instances) {
        // A negative component ID belongs to no object, so there is no node to delete for it.
        if (instance->GetComponentID() >= 0)
            ids.push_back(instance->GetComponentID());
    }
    for (const int id : ids) {
        CVoNode* node = m_nodeInstallationTree.FindNode(id);
        // The node may already have gone together with an object deleted earlier in this loop.
        if (node == nullptr)
            continue;
        DeleteNode(node, TREE_INSTALLATION);
        // A node that is still there was not deleted. The loop then stops and the page stays,
        // since it still shows that object; the result is true because earlier objects may already
        // be gone.
        if (m_nodeInstallationTree.FindNode(id) != nullptr) {
            MessageBox(LoadResString(IDS_DELETE_PAGE_STOPPED), PromptButtons::Ok, PromptIcon::Warning);
            return true;
        }
    }
    // The last page is kept, emptied of its objects, so that the project does not end up without a
    // page.
    if (m_arrInstallationPages.size() > 1) {
        const auto found = std::find_if(m_arrInstallationPages.begin(), m_arrInstallationPages.end(),
                                        [page](const auto& owned) { return owned.get() == page; });
        // Erasing the owning pointer destroys the page, so page must not be used from here on.
        m_arrInstallationPages.erase(found);
    }
    return true;
}

// Swaps the page with the next one. With three pages the indexes 0 and 1 can move; index 2 is
// refused because nothing follows it.
bool CVoProject::MovePageForward(int nPage, TreeType nTreeType)
{
    if (nTreeType != TREE_INSTALLATION || nPage < 0 || nPage + 1 >= GetInstallationPageCount())
        return false;
    // Only the owning pointers change places, so pointers to the pages themselves stay valid.
    std::swap(m_arrInstallationPages[static_cast<std::size_t>(nPage)],
              m_arrInstallationPages[static_cast<std::size_t>(nPage) + 1]);
    return true;
}

bool CVoProject::MovePageBackward(int nPage, TreeType nTreeType)
{
    // Moving page 2 back is the same as moving page 1 forward; page 0 has no predecessor and is
    // refused before the subtraction.
    return nPage >= 1 && MovePageForward(nPage - 1, nTreeType);
}

void CVoProject::FitPageToContents() { FitCurrentPage(*this, false); }

void CVoProject::AlignContentsToPage() { FitCurrentPage(*this, true); }

void CVoProject::AlignSelection(int nMode, TreeType nTreeType)
{
    CVoPaper* page = GetCurrentInstallationPage();
    if (nTreeType != TREE_INSTALLATION || GetSelectedId(TREE_INSTALLATION) != ID_MULTIPLE_SELECTION || page == nullptr)
        return;
    // Positions are stored from the page's corner while the symbols line up.
    const CPoint origin = page->GetGridOrigin();
    page->SetGridOrigin(0, 0);
    bool haveReference = false;
    CRect reference;
    // Works on a copy, so that a change to m_arrSelection during the loop cannot disturb the
    // iteration.
    const std::vector<std::int32_t> selection = m_arrSelection;
    for (const int id : selection) {
        CVoComponent* object = GetObject(id, TREE_INSTALLATION);
        CVoDataCollection* symbol = object != nullptr ? page->FindSymbolInstance(id) : nullptr;
        if (symbol == nullptr)
            continue;
        // The first selected object that has a symbol gives the line the others follow.
        if (!haveReference) {
            reference = NormalisedBody(*symbol);
            haveReference = true;
            continue;
        }
        const CPoint shift = AlignmentShift(nMode, reference, NormalisedBody(*symbol));
        // The symbol is moved first, and its new reference point is then stored as the object's
        // position, so that drawing and property agree.
        symbol->Offset(shift.x, shift.y);
        const CPoint moved = symbol->GetReferencePoint();
        ApplyComponentProperty(object, Key::Position, FormatPointMm(moved.x, moved.y), TREE_INSTALLATION);
    }
    // The loop has no early return, so the user's grid origin is put back on each path that
    // replaced it.
    page->SetGridOrigin(origin.x, origin.y);
}

// One room, cable or graphic in the selection rules out aligning. An ID without an object does
// not, since AlignSelection skips it.
bool CVoProject::CanAlignSelection(TreeType nTreeType) const
{
    if (nTreeType != TREE_INSTALLATION || GetSelectedId(TREE_INSTALLATION) != ID_MULTIPLE_SELECTION ||
        m_arrSelection.empty())
        return false;
    return std::none_of(m_arrSelection.begin(), m_arrSelection.end(), [this](int id) {
        const CVoComponent* object = GetObject(id, TREE_INSTALLATION);
        if (object == nullptr)
            return false;
        const DeviceType type = object->GetDeviceType();
        return type == DEVTYPE_ROOM || type == DEVTYPE_CABLE || type == DEVTYPE_GRAPHIC;
    });
}

// Besides the installation branch itself, the circuits of each panel found in it are opened or
// closed, although these nodes belong to the panel and not to the installation tree.
void CVoProject::ExpandInstallationBranch(TreeType nTreeType, CVoNode* pNode, bool bExpand)
{
    if (nTreeType != TREE_INSTALLATION || pNode == nullptr)
        return;
    if (bExpand)
        pNode->ExpandAll();
    else
        pNode->CollapseAll();
    // The list starts with the node itself, so that a branch whose root is a panel has its
    // circuits handled too.
    std::vector<CVoNode*> nodes{pNode};
    pNode->CollectChildren(nodes, true);
    for (const CVoNode* node : nodes) {
        const CVoComponent* object = node->GetComponent(m_mapInstallationObjects);
        if (object == nullptr || object->GetDeviceType() != DEVTYPE_PANEL)
            continue;
        CVoPanel* panel = GetPanel(object->GetPanelID());
        if (panel == nullptr)
            continue;
        std::vector<CVoComponent*> outputs;
        panel->CollectOutputs(outputs);
        for (const CVoComponent* output : outputs) {
            // An output without a circuit node has nothing to open or close and is passed over.
            if (CVoNode* circuit = panel->FindCircuitNode(panel->GetComponentId(output)))
                circuit->SetExpanded(bExpand);
        }
    }
}
