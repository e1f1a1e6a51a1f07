// CVoProject members: the project's undo and redo snapshots.
#include <algorithm>

#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/UndoStacks.h"
#include "model/Viewpoint.h"

namespace {

bool IsInstallationTree(TreeType nTreeType) { return nTreeType == TREE_INSTALLATION || nTreeType == TREE_CATEGORY; }

// Clones of the installation data of one project appended to the (empty) collections of
// another.
void CopyInstallationData(const CVoProject& from, CVoProject& to)
{
    for (const auto& [id, object] : from.m_mapInstallationObjects)
        to.m_mapInstallationObjects[id] = object->Clone();
    for (const auto& child : from.m_nodeInstallationTree.GetChildren())
        to.m_nodeInstallationTree.AddChild(child->Clone());
    for (const auto& child : from.m_nodeCategoryTree.GetChildren())
        to.m_nodeCategoryTree.AddChild(child->Clone());
    for (const auto& page : from.m_arrInstallationPages)
        to.m_arrInstallationPages.push_back(page->Clone());
    for (const auto& viewpoint : from.m_arrViewpoints)
        to.m_arrViewpoints.push_back(viewpoint->Clone());
    to.m_mapProperties = from.m_mapProperties;
    to.m_nSelectedInstallationId = from.m_nSelectedInstallationId;
    to.m_nActiveViewpoint = from.m_nActiveViewpoint;
}

// One undo or redo step: the current state goes onto the other stack, and the newest entry of
// the first is restored and dropped. Nothing with an empty stack.
void StepBetweenStacks(CVoProject& project, CVoProject::SnapshotStack& from, CVoProject::SnapshotStack& to)
{
    if (from.empty())
        return;
    PushSnapshot(to, project.CreateSnapshot(), CVoProject::kUndoDepth);
    project.RestoreSnapshot(*from.front());
    from.erase(from.begin());
}

}  // namespace

std::unique_ptr<CVoProject> CVoProject::CreateSnapshot() const
{
    auto snapshot = std::make_unique<CVoProject>(SnapshotTag{});
    CopyInstallationData(*this, *snapshot);
    return snapshot;
}

void CVoProject::RestoreSnapshot(const CVoProject& snapshot)
{
    DeleteChildren(m_nodeInstallationTree);
    DeleteChildren(m_nodeCategoryTree);
    m_mapInstallationObjects.clear();
    // The cabling markers point into the pages about to go.
    m_mapConnectionMarkers.clear();
    ForgetShownDrawingElement();
    m_arrInstallationPages.clear();
    m_arrViewpoints.clear();
    CopyInstallationData(snapshot, *this);
    // The views expect the index to name a page.
    const int pages = static_cast<int>(m_arrInstallationPages.size());
    m_nCurrentInstallationPage = std::clamp(m_nCurrentInstallationPage, 0, std::max(pages - 1, 0));
}

void CVoProject::PushUndo(TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->PushUndo();
    } else if (IsInstallationTree(nTreeType)) {
        auto snapshot = CreateSnapshot();
        snapshot->m_nUndoSerial = ++m_nUndoSerial;
        PushSnapshot(m_arrUndo, std::move(snapshot), kUndoDepth);
        m_arrRedo.clear();
    }
}

void CVoProject::PushRedo() { PushSnapshot(m_arrRedo, CreateSnapshot(), kUndoDepth); }

void CVoProject::Undo(TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->Undo();
    } else if (IsInstallationTree(nTreeType)) {
        StepBetweenStacks(*this, m_arrUndo, m_arrRedo);
    }
    DissolveMultipleSelection(nTreeType);
}

void CVoProject::Redo(TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->Redo();
    } else if (IsInstallationTree(nTreeType)) {
        StepBetweenStacks(*this, m_arrRedo, m_arrUndo);
    }
    DissolveMultipleSelection(nTreeType);
}

void CVoProject::RevertLastChange(TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->RevertLastChange();
    } else if (IsInstallationTree(nTreeType) && !m_arrUndo.empty()) {
        // Only an Undo that did something left a redo entry to drop.
        Undo(nTreeType);
        m_arrRedo.erase(m_arrRedo.begin());
    }
    DissolveMultipleSelection(nTreeType);
}

std::uint64_t CVoProject::GetTopUndoSerial() const { return m_arrUndo.empty() ? 0 : m_arrUndo.front()->m_nUndoSerial; }

bool CVoProject::CanUndo(TreeType nTreeType) const
{
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr && panel->CanUndo();
    }
    return IsInstallationTree(nTreeType) && !m_arrUndo.empty();
}

bool CVoProject::CanRedo(TreeType nTreeType) const
{
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr && panel->CanRedo();
    }
    return IsInstallationTree(nTreeType) && !m_arrRedo.empty();
}

void CVoProject::DissolveMultipleSelection(TreeType nTreeType)
{
    // The category tree selects among the installation's objects: its selection is the
    // installation's, which the installation tree's id tells.
    const TreeType selection = nTreeType == TREE_CATEGORY ? TREE_INSTALLATION : nTreeType;
    if (GetSelectedId(selection) != ID_MULTIPLE_SELECTION)
        return;
    m_arrSelection.clear();
    SetSelectedId(ID_NONE, selection);
}
