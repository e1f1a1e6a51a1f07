/*
 * Carries one edit from snapshot to refreshed views by the lifetime of a scope object.
 * Construction pushes the undo steps, the caller then changes the project, and destruction takes
 * the steps back if the edit was refused before it rebuilds and notifies. Both ends read the same
 * stored EditScope, so the two must list the same stacks.
 */
#include "editing/EditTransaction.h"

#include <utility>

#include "editing/Document.h"
#include "model/Panel.h"
#include "platform/DocumentWindow.h"

CVoEditTransaction::CVoEditTransaction(CVoDoc& document, EditScope scope)
    : m_document(document), m_scope(std::move(scope))
{
    CVoProject& project = m_document.m_project;
    if (m_scope.undoTree)
        project.PushUndo(*m_scope.undoTree);
    if (m_scope.alsoUndoTree)
        project.PushUndo(*m_scope.alsoUndoTree);
    // An index without a panel is skipped, here and in Revert alike.
    for (const int index : m_scope.arrPanelUndo) {
        if (CVoPanel* panel = project.GetPanel(index))
            panel->PushUndo();
    }
}

void CVoEditTransaction::Revert()
{
    CVoProject& project = m_document.m_project;
    // Mirrors the constructor: with panels {0, 2} the pushes go undoTree, alsoUndoTree, 0, 2, and
    // the reverts 2, 0, alsoUndoTree, undoTree.
    for (auto index = m_scope.arrPanelUndo.rbegin(); index != m_scope.arrPanelUndo.rend(); ++index) {
        if (CVoPanel* panel = project.GetPanel(*index))
            panel->RevertLastChange();
    }
    if (m_scope.alsoUndoTree)
        project.RevertLastChange(*m_scope.alsoUndoTree);
    if (m_scope.undoTree)
        project.RevertLastChange(*m_scope.undoTree);
}

CVoEditTransaction::~CVoEditTransaction()
{
    try {
        CVoProject& project = m_document.m_project;
        // Must come before the rebuild, or the pages would be built from the refused state.
        if (m_bRefused)
            Revert();
        if (m_scope.bRebuild)
            project.RebuildPages(m_scope.nRebuild);
        if (m_scope.afterRebuild)
            m_scope.afterRebuild();
        if (m_scope.bRemakeView)
            m_document.SetViewId(-1);
        if (!m_bRefused)
            m_document.SetModifiedFlag(true);
        m_document.UpdateAllViews();
        IDocumentWindow* window = GetDocumentWindow();
        // The flags are tested bit by bit, so a scope with both set posts both commands.
        if (window != nullptr && (m_scope.nNotify & EditNotifySymbolsBar))
            window->PostCommand(ID_SYMBOLS_BAR_MODE);
        if (window != nullptr && (m_scope.nNotify & EditNotifyProjectTree))
            window->PostCommand(ID_REFRESH_PROJECT_TREE);
    } catch (...) {
        // Nothing may leave a destructor; a change's own failure is already on its way out.
    }
}
