// CVoPanel members: the panel's undo and redo snapshots.
#include <optional>
#include <utility>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "model/UndoStacks.h"

std::unique_ptr<CVoPanel> CVoPanel::TakeSnapshot() const
{
    std::unique_ptr<CVoPanel> snapshot = Clone();
    if (ProjectAssemblies == nullptr)
        return snapshot;
    for (const auto& [id, assembly] : *ProjectAssemblies) {
        if (assembly->GetDeviceType() != DEVTYPE_FRONT_PLATE)
            continue;
        const PropertyMap& properties = std::as_const(*assembly).GetPropertyMap();
        const auto found = properties.find(Key::FrontplateDefault);
        snapshot->m_arrFrontplateDefaults.emplace_back(
            id, found == properties.end() ? std::nullopt : std::optional<std::string>(found->second));
    }
    return snapshot;
}

// Only a plate whose default differs is written, as a write counts as a change of the assembly.
void CVoPanel::RestoreFrontplateDefaults(const CVoPanel& snapshot)
{
    if (ProjectAssemblies == nullptr)
        return;
    for (const auto& [id, value] : snapshot.m_arrFrontplateDefaults) {
        const auto found = ProjectAssemblies->find(id);
        if (found == ProjectAssemblies->end())
            continue;
        CVoAssembly& assembly = *found->second;
        const PropertyMap& properties = std::as_const(assembly).GetPropertyMap();
        const auto own = properties.find(Key::FrontplateDefault);
        if (!value && own != properties.end())
            assembly.GetPropertyMap().erase(Key::FrontplateDefault);
        else if (value && (own == properties.end() || own->second != *value))
            assembly.SetProperty(Key::FrontplateDefault, *value);
    }
}

void CVoPanel::PushUndo()
{
    PushSnapshot(m_arrUndo, TakeSnapshot(), kUndoDepth);
    m_arrRedo.clear();
}

void CVoPanel::PushRedo() { PushSnapshot(m_arrRedo, TakeSnapshot(), kUndoDepth); }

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
    PushSnapshot(m_arrUndo, TakeSnapshot(), kUndoDepth);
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
    ComponentsChanged();
    m_mapComponents = std::move(copy->m_mapComponents);
    m_mapProperties = std::move(copy->m_mapProperties);
    MoveChildren(copy->m_nodeCabinetRoot, m_nodeCabinetRoot);
    MoveChildren(copy->m_nodeCircuitRoot, m_nodeCircuitRoot);
    m_mapStandardMaterial = std::move(copy->m_mapStandardMaterial);
    RestoreFrontplateDefaults(snapshot);
}
