// CVoPanel members: the panel's undo and redo snapshots.
#include "model/Component.h"
#include "model/Panel.h"
#include "model/UndoStacks.h"

void CVoPanel::PushUndo()
{
    PushSnapshot(m_arrUndo, Clone(), kUndoDepth);
    m_arrRedo.clear();
}

void CVoPanel::PushRedo() { PushSnapshot(m_arrRedo, Clone(), kUndoDepth); }

void CVoPanel::Undo()
{
    if (m_arrUndo.empty())
        return;
    PushRedo();
    RestoreSnapshot(*m_arrUndo.front());
    m_arrUndo.erase(m_arrUndo.begin());
}

void CVoPanel::Redo()
{
    if (m_arrRedo.empty())
        return;
    PushSnapshot(m_arrUndo, Clone(), kUndoDepth);
    RestoreSnapshot(*m_arrRedo.front());
    m_arrRedo.erase(m_arrRedo.begin());
}

void CVoPanel::RevertLastChange()
{
    // Only an Undo that did something left a redo entry to drop.
    if (m_arrUndo.empty())
        return;
    Undo();
    m_arrRedo.erase(m_arrRedo.begin());
}

void CVoPanel::RestoreSnapshot(const CVoPanel& snapshot)
{
    // The copy is made before anything is deleted, so restoring from an entry of this panel's
    // own stacks is safe.
    std::unique_ptr<CVoPanel> copy = snapshot.Clone();
    DeleteChildren(m_nodeCabinetRoot);
    DeleteChildren(m_nodeCircuitRoot);
    m_mapComponents = std::move(copy->m_mapComponents);
    m_mapProperties = std::move(copy->m_mapProperties);
    MoveChildren(copy->m_nodeCabinetRoot, m_nodeCabinetRoot);
    MoveChildren(copy->m_nodeCircuitRoot, m_nodeCircuitRoot);
    m_mapStandardMaterial = std::move(copy->m_mapStandardMaterial);
}
