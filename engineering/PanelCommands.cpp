// CVoProject members: the panel commands (new, copy, delete, recalculate, placement modes) and node removal.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "catalog/CatalogAssemblies.h"
#include "drawing/Paper.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// The first generic Panel assembly in the table's order, transparent or not; -1 when none.
int FindGenericPanelAssembly(const AssemblyMap& assemblies)
{
    for (const auto& [id, assembly] : assemblies) {
        if (assembly != nullptr && assembly->GetDeviceType() == DEVTYPE_PANEL && assembly->IsGenericPart())
            return id;
    }
    return -1;
}

}  // namespace

void CVoProject::NewPanel()
{
    const int assembly = FindGenericPanelAssembly(m_mapAssemblies);
    if (assembly < 0)
        return;
    const std::size_t panels = m_arrPanels.size();
    AddInstallationObject(assembly, -1);
    // A new panel is laid out automatically: it takes the cabinets of the project's panel maker,
    // without which the layout has nothing to put its devices in.
    if (m_arrPanels.size() > panels)
        AddCabinetsOfManufacturer(Trim(GetProperty("GeneralPanelManufacturer")), *this);
}

void CVoProject::CopyActivePanel()
{
    const CVoPanel* panel = GetActivePanel();
    if (panel == nullptr)
        return;
    const std::string name = panel->GetProperty(Key::PanelName);
    m_arrPanels.push_back(panel->Clone());
    m_arrPanels.back()->SetProperty(Key::PanelName, name + "-1");
    const int panelIndex = static_cast<int>(m_arrPanels.size()) - 1;
    // A snapshot taken before the copy would bring back the installation without the copy's
    // panel object, while the panel data stay: as with a new panel, the history goes.
    ClearUndoRedo();

    const int assembly = FindGenericPanelAssembly(m_mapAssemblies);
    const int id = GetFreeObjectId();
    if (assembly < 0 || m_arrInstallationPages.empty() || id < 0)
        return;
    m_nodeInstallationTree.AddChild(std::make_unique<CVoNode>(id));
    auto object = std::make_unique<CVoComponent>();
    object->SetAssemblyID(assembly);
    object->SetDefaultProperties(GetDefaultCategoryId());
    object->SetPanelID(panelIndex);
    m_mapInstallationObjects[static_cast<std::uint16_t>(id)] = std::move(object);
    AddObjectSymbol(*m_arrInstallationPages.front(), id);
}

void CVoProject::DeleteActivePanel()
{
    if (m_arrPanels.size() < 2 || GetActivePanel() == nullptr)
        return;
    CVoNode* node = m_nodeInstallationTree.FindNode(FindPanelObjectId(m_nActivePanel));
    if (node == nullptr)
        return;
    // Cancel in the deletion's question changes nothing: with the first panel made active, the
    // next Delete would ask for, and take, another panel than the one the user just kept.
    if (DeleteNode(node, TREE_INSTALLATION))
        m_nActivePanel = 0;
}

void CVoProject::RecalculateActivePanel()
{
    if (GetActivePanel() == nullptr)
        return;
    SetPlacementSemiAutomatic();
    RebuildPages(TREE_PROJECT);
    SetPlacementManual();
}

bool CVoProject::IsPlacementSemiAutomatic() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr && panel->IsPlacementSemiAutomatic();
}

bool CVoProject::IsPlacementManual() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr && panel->IsPlacementManual();
}

bool CVoProject::IsPlacementByPosition() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr && panel->IsPlacementByPosition();
}

void CVoProject::SetPlacementSemiAutomatic()
{
    if (CVoPanel* panel = GetActivePanel()) {
        panel->SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_SEMI_AUTOMATIC));
        panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_POSITION));
    }
}

bool CVoProject::SetPlacementAutomatic()
{
    CVoPanel* panel = GetActivePanel();
    if (panel == nullptr)
        return false;
    if (!panel->IsPlacementAutomatic() && MessageBox(LoadResString(IDS_ASK_AUTOMATIC_PLACEMENT),
                                                     PromptButtons::OkCancel, PromptIcon::Question) != PromptAnswer::Ok)
        return false;
    panel->SetProperty(kPlacementModeKey, LoadResString(IDS_PLACEMENT_AUTOMATIC));
    panel->SetProperty(kPlacementOrderKey, LoadResString(IDS_ORDER_BY_CIRCUIT));
    return true;
}

CVoNode* CVoProject::GetTreeRoot(TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->GetTreeRoot(nTreeType) : nullptr;
    }
    return nTreeType == TREE_INSTALLATION ? &m_nodeInstallationTree : nullptr;
}

void CVoProject::UpdateReferenceLinks(TreeType)
{
    // The references in the map's order, so that the objects are walked once.
    std::vector<std::pair<int, CVoComponent*>> references;
    for (const auto& [id, object] : m_mapInstallationObjects) {
        if (object->GetDeviceType() == DEVTYPE_REFERENCE) {
            object->SetProperty(Key::ReferenceLinkNameIn, "");
            object->SetProperty(Key::ReferenceLinkNameOut, "");
            references.emplace_back(id, object.get());
        }
    }
    // An installation without references needs no index of its tree.
    if (references.empty())
        return;
    // One walk of the tree finds every node, so that large installations are not searched once
    // per reference.
    const std::map<int, CVoNode*> nodes = m_nodeInstallationTree.IndexDescendants();
    for (const auto& [id, object] : references) {
        const auto node = nodes.find(id);
        if (node == nodes.end() || node->second->GetParent() == nullptr)
            continue;
        CVoComponent* parent = GetObject(node->second->GetParent()->GetID(), TREE_INSTALLATION);
        if (parent == nullptr || parent->GetDeviceType() != DEVTYPE_REFERENCE)
            continue;
        object->SetProperty(Key::ReferenceLinkNameIn, parent->GetDeviceName());
        parent->SetProperty(Key::ReferenceLinkNameOut, object->GetDeviceName());
    }
}

bool CVoProject::DeleteNode(CVoNode* pNode, TreeType nTreeType)
{
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->DeleteComponentNode(pNode);
        return true;
    }
    // A drawing element without a node is deleted by the property view's code, which knows it.
    if (pNode == nullptr || (nTreeType != TREE_INSTALLATION && nTreeType != TREE_CATEGORY))
        return true;
    const int id = pNode->GetID();
    if (nTreeType == TREE_INSTALLATION) {
        const CVoComponent* object = GetObject(id, TREE_INSTALLATION);
        if (object != nullptr && object->GetDeviceType() == DEVTYPE_PANEL && GetPanel(object->GetPanelID())) {
            const int index = object->GetPanelID();
            const std::string question =
                Format(LoadResString(IDS_ASK_DELETE_PANEL).c_str(), GetPanelName(index).c_str());
            if (MessageBox(question, PromptButtons::OkCancel, PromptIcon::Question) != PromptAnswer::Ok)
                return false;
            RemovePanel(index);
            m_nActivePanel = m_arrPanels.empty() ? -1 : 0;
            ClearUndoRedo();
        }
    }
    DeleteInstallationObject(pNode);
    RemoveInstallationNode(pNode);
    if (nTreeType == TREE_INSTALLATION) {
        for (const auto& page : m_arrInstallationPages) {
            while (const CVoDataCollection* symbol = page->FindSymbolInstance(id))
                page->RemoveObject(symbol);
        }
        return true;
    }
    const auto namesNoCategory = [this](const std::string& value) {
        const CVoComponent* object = GetObject(AtoI(value), TREE_CATEGORY);
        return object == nullptr || object->GetDeviceType() != DEVTYPE_CATEGORY;
    };
    for (auto& [kind, defaults] : m_mapDefaultSets) {
        const auto category = defaults.find(Key::Category);
        if (category != defaults.end() && namesNoCategory(category->second))
            category->second = "-1";
    }
    // The deleted IDs are handed out again: an object still naming one would silently join the
    // next new category.
    for (const auto& [objectId, object] : m_mapInstallationObjects) {
        if (!object->HasOwnProperty(Key::Category))
            continue;
        const std::string value = Trim(object->GetProperty(Key::Category));
        if (!value.empty() && value != "-1" && namesNoCategory(value))
            object->SetProperty(Key::Category, "-1");
    }
    return true;
}

void CVoProject::DeleteInstallationObject(CVoNode* pNode)
{
    if (pNode == nullptr)
        return;
    DeleteChildCables(pNode);
    const int id = pNode->GetID();
    if (id < 0 || id > 0xFFFF || m_mapInstallationObjects.erase(static_cast<std::uint16_t>(id)) == 0)
        return;
    std::vector<int> children;
    for (const auto& child : pNode->GetChildren())
        children.push_back(child->GetID());
    for (const int childID : children) {
        CVoNode* child = m_nodeInstallationTree.FindNode(childID);
        if (child == nullptr || child->GetParent() != pNode)
            continue;
        DeleteChildCables(child);
        MoveInstallationNodes(&m_nodeInstallationTree, {childID}, TREE_INSTALLATION);
    }
    std::vector<CVoNode*> remaining;
    for (const auto& child : pNode->GetChildren())
        remaining.push_back(child.get());
    for (CVoNode* child : remaining)
        DeleteInstallationObject(child);
}

void CVoProject::RemoveInstallationNode(CVoNode* pNode)
{
    if (pNode == nullptr)
        return;
    const int id = pNode->GetID();
    if (id >= 0 && GetObject(id, TREE_INSTALLATION) != nullptr) {
        std::vector<CVoNode*> children;
        for (const auto& child : pNode->GetChildren())
            children.push_back(child.get());
        for (CVoNode* child : children)
            RemoveInstallationNode(child);
        return;
    }
    if (CVoNode* parent = pNode->GetParent())
        parent->DeleteChild(pNode);
}

void CVoProject::RemovePanel(int nIndex)
{
    for (const auto& [id, object] : m_mapInstallationObjects) {
        if (object->GetPanelID() > nIndex)
            object->SetPanelID(object->GetPanelID() - 1);
    }
    m_arrPanels.erase(m_arrPanels.begin() + nIndex);
}
