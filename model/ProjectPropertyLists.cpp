// CVoProject members: the project's property lists.
#include <string>
#include <vector>

#include "drawing/BaseProp.h"
#include "drawing/PropertyList.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyLists.h"
#include "model/PropertyRows.h"
#include "model/Viewpoint.h"

namespace {

// The category IDs of the tree, parents before their children.
void CollectCategoryIds(const CVoNode& node, std::vector<int>& arrIds)
{
    // The ID of the starting node itself is not added.
    for (const auto& child : node.GetChildren()) {
        if (!child)
            continue;
        arrIds.push_back(child->GetID());
        CollectCategoryIds(*child, arrIds);
    }
}

// A yes/no row gives "-1" or "0"; a default set keeps the flag the way components do.
std::string DefaultSetValue(const CVoBaseProp& row)
{
    const std::string value = row.GetValueText();
    // Kind code 2 marks the yes/no row. Any text other than "-1" counts as off there.
    if (row.GetKindCode() == 2)
        return value == "-1" ? "On" : "Off";
    return value;
}

}  // namespace

// Shows one object of the given tree. The list is emptied first, so an unknown ID leaves it empty
// instead of showing the previous object's rows.
void CVoProject::FillComponentPropertyList(CVoPropertyList& list, int nID, TreeType nTreeType)
{
    list.RemoveAll();
    CVoComponent* component = GetObject(nID, nTreeType);
    if (component == nullptr)
        return;
    // The point returned here is passed on as the origin for the rows.
    const CPoint origin = StoreSymbolPosition(component, nTreeType);
    component->FillPropertyList(list, nTreeType, origin.x, origin.y, nID);
}

// Shows the selected objects together. IDs that name no object in this tree are skipped, so the
// selection handed on holds no null pointers.
void CVoProject::FillSelectionPropertyList(CVoPropertyList& list, TreeType nTreeType)
{
    list.RemoveAll();
    ComponentSelection selection;
    for (const int id : m_arrSelection) {
        if (CVoComponent* component = GetObject(id, nTreeType))
            selection.push_back(component);
    }
    ::FillSelectionPropertyList(list, nTreeType, selection);
    // The target names the selection as a whole, not one object, and ApplyPropertyRowEdit then
    // spreads an edit over the selected IDs.
    SetListTarget(list, {PropertyRowOwner::Selection, nTreeType, ID_MULTIPLE_SELECTION});
}

void CVoProject::FillKindDefaultsPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    FillComponentDefaultsPropertyList(list, m_mapInstallationObjects);
}

// The index is passed on along with the list, and an index without a panel leaves the list empty.
void CVoProject::FillPanelSettingsList(CVoPropertyList& list, int nPanelIndex)
{
    list.RemoveAll();
    if (CVoPanel* panel = GetPanel(nPanelIndex))
        panel->FillSettingsProperties(list, nPanelIndex);
}

void CVoProject::FillPanelTechnicalList(CVoPropertyList& list, int nPanelIndex)
{
    list.RemoveAll();
    if (CVoPanel* panel = GetPanel(nPanelIndex))
        panel->FillTechnicalProperties(list, nPanelIndex);
}

void CVoProject::FillViewpointPropertyList(CVoPropertyList& list, int nViewpointIndex)
{
    list.RemoveAll();
    // The sign is tested before the cast, since -1 as size_t would be a huge index. A slot in
    // range may still hold no viewpoint.
    if (nViewpointIndex < 0 || static_cast<std::size_t>(nViewpointIndex) >= m_arrViewpoints.size() ||
        !m_arrViewpoints[static_cast<std::size_t>(nViewpointIndex)])
        return;
    // The viewpoint gets the category IDs in tree order, parents first.
    std::vector<int> categories;
    CollectCategoryIds(m_nodeCategoryTree, categories);
    m_arrViewpoints[static_cast<std::size_t>(nViewpointIndex)]->FillProperties(list, m_mapInstallationObjects,
                                                                               categories, nViewpointIndex);
}

// Routes an edited row to its owner by the target that the row carries. True means that the edit
// was handed to an existing owner, not that the value was accepted, because the component path
// reports nothing back.
bool CVoProject::ApplyPropertyRowEdit(const CVoBaseProp& row)
{
    const PropertyRowTarget target = GetRowTarget(row);
    const std::string key = row.GetKey();
    // Group rows and rows without a key hold nothing that could be stored.
    if (row.IsGroup() || key.empty())
        return false;
    switch (target.owner) {
    case PropertyRowOwner::Component: {
        CVoComponent* component = GetObject(target.index, target.tree);
        if (component == nullptr)
            return false;
        ApplyComponentProperty(component, key, row.GetValueText(), target.tree);
        return true;
    }
    case PropertyRowOwner::Selection: {
        // One object found is enough for success; IDs without an object are passed over.
        bool applied = false;
        // The IDs are copied: an edit may rebuild what the selection names.
        const std::vector<std::int32_t> ids = m_arrSelection;
        for (const int id : ids) {
            // Looked up by ID on each pass, so no component pointer is held across an edit that
            // may rebuild things.
            if (CVoComponent* component = GetObject(id, target.tree)) {
                ApplyComponentProperty(component, key, row.GetValueText(), target.tree);
                applied = true;
            }
        }
        return applied;
    }
    case PropertyRowOwner::KindDefaults: {
        const std::vector<std::string> kinds = GetDefaultsListKinds();
        // The target's index counts in the list of kinds, so it is checked against that list
        // before use.
        if (target.index < 0 || static_cast<std::size_t>(target.index) >= kinds.size())
            return false;
        // Uses find, so that a kind without a default set is refused rather than given a new,
        // empty one.
        const auto it = m_mapDefaultSets.find(kinds[static_cast<std::size_t>(target.index)]);
        if (it == m_mapDefaultSets.end())
            return false;
        // Adds the key if the set does not have it yet.
        it->second[key] = DefaultSetValue(row);
        return true;
    }
    case PropertyRowOwner::Panel: {
        CVoPanel* panel = GetPanel(target.index);
        if (panel == nullptr)
            return false;
        panel->SetProperty(key, row.GetValueText());
        return true;
    }
    case PropertyRowOwner::Viewpoint: {
        if (target.index < 0 || static_cast<std::size_t>(target.index) >= m_arrViewpoints.size() ||
            !m_arrViewpoints[static_cast<std::size_t>(target.index)])
            return false;
        // The viewpoint receives the row itself, not just key and text as the other owners do.
        m_arrViewpoints[static_cast<std::size_t>(target.index)]->SetProperty(row, m_mapInstallationObjects);
        return true;
    }
    case PropertyRowOwner::None:
        break;
    }
    return false;
}
