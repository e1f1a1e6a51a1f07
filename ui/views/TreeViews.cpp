/*
 * Connects the installation, category, circuit and cabinet trees with the project's selection and
 * edits. A selection is written into the project as one id per tree type, and the circuit and
 * cabinet commands read it back from there. Outputs in the installation tree are the special case:
 * their items carry circuit ids, so the panel above them has to become the active one before the
 * circuit tree is searched. Changes run inside an edit transaction, and where a handler refills
 * its tree itself, the transaction's block closes first.
 */
#include "ui/views/TreeViews.h"

#include <vector>

#include <wx/menu.h>

#include "catalog/CatalogDialogs.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/DroppedIds.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "ui/Commands.h"
#include "ui/views/ToolkitTreeControl.h"

namespace {

// Automatic placement of the active panel on or off, as both panel trees offer it.
void ToggleAutomaticPlacement(CVoDoc& document, TreeType nTreeType)
{
    // Going manual has no failure path here, but going automatic can fail. The transaction is then
    // refused, so it can't be const as in the handlers without a refusal.
    CVoProject& project = document.m_project;
    CVoEditTransaction edit(document, {nTreeType, TREE_PROJECT});
    if (project.IsPlacementAutomatic())
        project.SetPlacementManual();
    else if (!project.SetPlacementAutomatic())
        edit.Refuse();
}

void BindAutomaticPlacement(CVoBaseTreeView& view, CVoDoc& document, TreeType nTreeType)
{
    // The lambdas hold the document by reference, so it must outlive these bindings; the tree type
    // is copied. The command needs an active panel, while its tick follows the project's placement
    // mode.
    view.BindCommandTo(
        ID_AUTOMATIC_CALCULATION, [&document, nTreeType] { ToggleAutomaticPlacement(document, nTreeType); },
        [&document] { return document.m_project.GetActivePanel() != nullptr; },
        [&document] { return document.m_project.IsPlacementAutomatic(); });
}

}  // namespace

CVoInstallationTreeView::CVoInstallationTreeView(wxWindow* parent, CVoDoc& document)
    : CVoBaseTreeView(parent, document, TREE_INSTALLATION)
{
}

// Climbs from the output item to its parent, the Panel object, and makes the panel that object
// names the active one. Const covers just the view: the project does change. ExpansionNode,
// DeleteSpecialItem and DropOnItem stop on a negative result, OnSelectionChanged goes on
// regardless.
int CVoInstallationTreeView::ActivateOutputPanel(const wxTreeItemId& item) const
{
    const CVoNode* panelNode = NodeOfItem(GetItemParent(item));
    const CVoComponent* panelObject =
        panelNode != nullptr ? Project().GetObject(panelNode->GetID(), TREE_INSTALLATION) : nullptr;
    // Both lookups are checked before the switch, so a failure leaves the active panel as it was.
    if (panelObject == nullptr || Project().GetPanel(panelObject->GetPanelID()) == nullptr)
        return -1;
    Project().SetActivePanelIndex(panelObject->GetPanelID());
    return panelObject->GetPanelID();
}

void CVoInstallationTreeView::OnSelectionChanged(const wxTreeItemId& item)
{
    CVoProject& project = Project();
    const int image = ImageOfItem(item);
    // Outputs come first because their word is an id of the circuit tree and is looked up there,
    // not among the installation nodes.
    if (image == kTreeImageOutput) {
        ActivateOutputPanel(item);
        project.SetSelectedId(static_cast<int>(ItemWord(*this, item)), TREE_CIRCUIT);
        // An empty installation selection beside a circuit id is the state by which OnUpdate
        // recognises a selected output.
        project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
        ShowSelectionProperties();
        return;
    }
    const CVoNode* node = NodeOfItem(item);
    if (image == kTreeImageRoot || node == nullptr) {
        project.SetSelectedId(ID_NONE, TREE_CIRCUIT);
        project.SetSelectedId(ID_NONE, TREE_INSTALLATION);
        ShowSelectionProperties();
        return;
    }
    project.SetSelectedId(node->GetID(), TREE_INSTALLATION);
    // A panel also becomes active and clears the circuit selection. Other objects leave the
    // circuit id standing; OnUpdate ignores it as long as an installation id is set.
    if (image == kTreeImagePanel) {
        if (const CVoComponent* object = project.GetObject(node->GetID(), TREE_INSTALLATION))
            project.SetActivePanelIndex(object->GetPanelID());
        project.SetSelectedId(ID_NONE, TREE_CIRCUIT);
    }
    ShowSelectionProperties();
}

// Carries a selected output over the refill by way of its panel. Say output 42 is selected below
// Panel object 7: the installation selection is none and the circuit selection 42. The
// installation selection becomes 7 for the refill, then the children of the selected item are
// searched for 42.
void CVoInstallationTreeView::OnUpdate()
{
    CVoProject& project = Project();
    int output = ID_NONE;
    if (project.GetSelectedId(TREE_INSTALLATION) == ID_NONE) {
        const CVoComponent* selected = project.GetObject(project.GetSelectedId(TREE_CIRCUIT), TREE_CIRCUIT);
        // The device type is checked too, since a circuit id can also belong to a device that has
        // no item in this tree.
        if (selected != nullptr && selected->GetDeviceType() == DEVTYPE_OUTPUT) {
            output = project.GetSelectedId(TREE_CIRCUIT);
            project.SetSelectedId(project.FindPanelObjectId(project.m_nActivePanel), TREE_INSTALLATION);
        }
    }
    RefreshTree();
    if (output != ID_NONE)
        SelectOutputItem(output);
    ShowSelectionProperties();
}

// Expects the panel's item to be the tree's current selection, so it has to run after RefreshTree.
// If no child matches, the panel item stays selected.
void CVoInstallationTreeView::SelectOutputItem(int nOutputId)
{
    Project().SetSelectedId(nOutputId, TREE_CIRCUIT);
    const wxTreeItemId panelItem = GetSelection();
    if (!panelItem.IsOk())
        return;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = GetFirstChild(panelItem, cookie); child.IsOk(); child = GetNextChild(panelItem, cookie)) {
        // The image is tested before the word, because the word is read as a circuit id for output
        // items alone.
        if (ImageOfItem(child) == kTreeImageOutput && static_cast<int>(ItemWord(*this, child)) == nOutputId) {
            SelectItem(child);
            break;
        }
    }
}

// An output expands with the nodes below it in the circuit tree, not with installation nodes. Null
// means there is nothing to expand from.
CVoNode* CVoInstallationTreeView::ExpansionNode(const wxTreeItemId& item) const
{
    if (ImageOfItem(item) != kTreeImageOutput)
        return CVoBaseTreeView::ExpansionNode(item);
    // The circuit root fetched below is the active panel's, so the switch has to come before it.
    if (ActivateOutputPanel(item) < 0)
        return nullptr;
    const int output = static_cast<int>(ItemWord(*this, item));
    Project().SetSelectedId(output, TREE_CIRCUIT);
    CVoNode* root = Project().GetTreeRoot(TREE_CIRCUIT);
    return root != nullptr ? root->FindNode(output) : nullptr;
}

// True means the item was dealt with here, even if nothing was deleted, as for an output whose
// panel is not found. False is left for items that are neither panel nor output.
bool CVoInstallationTreeView::DeleteSpecialItem(const wxTreeItemId& item)
{
    CVoDoc& document = GetDocument();
    CVoProject& project = Project();
    const int image = ImageOfItem(item);
    if (image == kTreeImagePanel) {
        // Deleting a panel clears the history: no snapshot. The project tree loses the panel.
        CVoEditTransaction edit(document, {std::nullopt, TREE_INSTALLATION, false, EditNotifyProjectTree});
        // The project deletes its own selected node and is not told the item, so the item must be
        // the selected one.
        if (!project.DeleteSelectedInstallationNode())
            edit.Refuse();
        return true;
    }
    if (image != kTreeImageOutput)
        return false;
    if (ActivateOutputPanel(item) < 0)
        return true;
    const int output = static_cast<int>(ItemWord(*this, item));
    project.SetSelectedId(output, TREE_CIRCUIT);
    CVoNode* root = project.GetTreeRoot(TREE_CIRCUIT);
    CVoNode* node = root != nullptr ? root->FindNode(output) : nullptr;
    if (node != nullptr) {
        // Opened after the node is found, so a missing output starts no edit.
        const CVoEditTransaction edit(document, {TREE_CIRCUIT, TREE_PROJECT});
        project.DeleteNode(node, TREE_CIRCUIT);
    }
    RefreshTree();
    return true;
}

bool CVoInstallationTreeView::DropOnItem(const wxTreeItemId& target, const DroppedIds& ids, unsigned nEffect)
{
    CVoProject& project = Project();
    if (ids.format == DroppedIds::Format::AssemblyIds) {
        // A new panel object brings a panel the project tree must show.
        for (const int id : ids.ids) {
            const auto assembly = project.m_mapAssemblies.find(static_cast<std::uint16_t>(id));
            if (assembly != project.m_mapAssemblies.end() && assembly->second &&
                assembly->second->GetDeviceType() == DEVTYPE_PANEL)
                PostToFrame(ID_REFRESH_PROJECT_TREE);
        }
    }
    // Only outputs need the circuit-side drop; other targets go to the base class.
    if (ImageOfItem(target) != kTreeImageOutput)
        return CVoBaseTreeView::DropOnItem(target, ids, nEffect);
    const int panel = ActivateOutputPanel(target);
    if (panel < 0)
        return false;
    // Starts after the panel check, so a target without a panel begins no edit. A drop the project
    // rejects is refused and reported as false.
    CVoEditTransaction edit(GetDocument(), {TREE_INSTALLATION, TREE_INSTALLATION});
    if (project.DropOnPanelOutput(ids, panel, static_cast<int>(ItemWord(*this, target))))
        return true;
    edit.Refuse();
    return false;
}

CVoCategoryTreeView::CVoCategoryTreeView(wxWindow* parent, CVoDoc& document)
    : CVoBaseTreeView(parent, document, TREE_CATEGORY)
{
    // Both commands are enabled at all times, so OnSetDefaultCategory has to cope with an empty
    // selection itself.
    BindCommand(ID_NEW_CATEGORY, &CVoCategoryTreeView::OnNewCategory, &CVoCategoryTreeView::Always);
    BindCommand(ID_SET_DEFAULT_CATEGORY, &CVoCategoryTreeView::OnSetDefaultCategory, &CVoCategoryTreeView::Always);
}

void CVoCategoryTreeView::OnNewCategory()
{
    {
        // No undo step, but the change is the project's: it is marked, so that closing asks.
        const CVoEditTransaction edit(GetDocument(), {std::nullopt, TREE_INSTALLATION});
        Project().AddCategory(LoadResString(IDS_UNTITLED));
    }
    RefreshTree();
}

void CVoCategoryTreeView::OnSetDefaultCategory()
{
    const CVoNode* node = GetSelectedItemNode();
    if (node == nullptr)
        return;
    {
        const CVoEditTransaction edit(GetDocument(), {std::nullopt, TREE_INSTALLATION});
        // SetDefaultCategory takes no id, so the chosen category is first made the project's
        // selection.
        Project().SetSelectedId(node->GetID(), TREE_CATEGORY);
        Project().SetDefaultCategory();
    }
    RefreshTree();
}

CVoPanelCircuitTreeView::CVoPanelCircuitTreeView(wxWindow* parent, CVoDoc& document)
    : CVoBaseTreeView(parent, document, TREE_CIRCUIT)
{
    // The three functions are the action, its enabling and its tick. The tick checks the device
    // again, so it stays off when nothing is selected.
    BindCommandTo(
        ID_PAGE_BREAK, [this] { OnPageBreak(); }, [this] { return IsPanelDeviceSelected(); },
        [this] {
            const CVoComponent* object = Project().GetObject(Project().GetSelectedId(TREE_CIRCUIT), TREE_CIRCUIT);
            return object != nullptr && object->IsPanelDevice() && object->IsPageBreak();
        });
    BindAutomaticPlacement(*this, document, TREE_CIRCUIT);
}

bool CVoPanelCircuitTreeView::IsPanelDeviceSelected() const
{
    const CVoComponent* object = Project().GetObject(Project().GetSelectedId(TREE_CIRCUIT), TREE_CIRCUIT);
    return object != nullptr && object->IsPanelDevice();
}

void CVoPanelCircuitTreeView::OnPageBreak()
{
    CVoComponent* object = Project().GetObject(Project().GetSelectedId(TREE_CIRCUIT), TREE_CIRCUIT);
    if (object == nullptr || !object->IsPanelDevice())
        return;
    {
        const CVoEditTransaction edit(GetDocument(), {TREE_CIRCUIT, TREE_PROJECT});
        // Works as a toggle: a device without a page break gets one, and the next call removes it.
        object->SetPageBreak(!object->IsPageBreak());
    }
    RefreshTree();
}

CVoPanelCabinetTreeView::CVoPanelCabinetTreeView(wxWindow* parent, CVoDoc& document)
    : CVoBaseTreeView(parent, document, TREE_CABINET)
{
    // The tick does not look at the placement mode, while enabling does through CanRailBreak.
    BindCommandTo(
        ID_RAIL_BREAK, [this] { OnRailBreak(); }, [this] { return CanRailBreak(); },
        [this] {
            const CVoComponent* object = Project().GetObject(Project().GetSelectedId(TREE_CABINET), TREE_CABINET);
            return object != nullptr && object->IsPanelDevice() && object->IsForceNewRail();
        });
    BindCommand(ID_RECALCULATE_PANEL, &CVoPanelCabinetTreeView::OnRecalculate,
                &CVoPanelCabinetTreeView::CanRecalculate);
    BindCommand(ID_SET_STANDARD, &CVoPanelCabinetTreeView::OnSetStandard, &CVoPanelCabinetTreeView::CanSetStandard);
    BindAutomaticPlacement(*this, document, TREE_CABINET);
}

void CVoPanelCabinetTreeView::OnSelectionChanged(const wxTreeItemId& item)
{
    // An opening of a front plate stands for its plate.
    const wxTreeItemId shown = ImageOfItem(item) == kTreeImageFrontPlateOpening ? GetItemParent(item) : item;
    // An opening resolves to its plate's id: with plate 12 selected, a click on one of its
    // openings gives 12 again and ends at the comparison below.
    const CVoNode* node = NodeOfItem(shown);
    const int id = node != nullptr ? node->GetID() : ID_NONE;
    // The toolkit selects the root by itself once the tree is idle: no change for the bar.
    if (id == Project().GetSelectedId(TREE_CABINET))
        return;
    Project().SetSelectedId(id, TREE_CABINET);
    ShowSelectionProperties();
    PostToFrame(ID_SYMBOLS_BAR_MODE);
}

bool CVoPanelCabinetTreeView::CanRailBreak() const
{
    const CVoComponent* object = Project().GetObject(Project().GetSelectedId(TREE_CABINET), TREE_CABINET);
    return object != nullptr && object->IsPanelDevice() && Project().IsPlacementAutomatic();
}

void CVoPanelCabinetTreeView::OnRailBreak()
{
    CVoComponent* object = Project().GetObject(Project().GetSelectedId(TREE_CABINET), TREE_CABINET);
    // CanRailBreak adds the demand for automatic placement, so a call under manual placement
    // changes nothing.
    if (object == nullptr || !CanRailBreak())
        return;
    {
        const CVoEditTransaction edit(GetDocument(), {TREE_CABINET, TREE_PROJECT});
        object->SetForceNewRail(!object->IsForceNewRail());
    }
    RefreshTree();
}

// Requires manual placement, where the rail break requires automatic.
bool CVoPanelCabinetTreeView::CanRecalculate() const { return Project().IsPlacementManual(); }

void CVoPanelCabinetTreeView::OnRecalculate()
{
    if (!CanRecalculate())
        return;
    {
        const CVoEditTransaction edit(GetDocument(), {TREE_CABINET, TREE_PROJECT});
        Project().RecalculateActivePanel();
    }
    RefreshTree();
}

bool CVoPanelCabinetTreeView::CanSetStandard() const { return Project().IsFrontPlateSelected(TREE_CABINET); }

void CVoPanelCabinetTreeView::OnSetStandard()
{
    if (!CanSetStandard())
        return;
    const std::vector<std::int32_t> ids = Project().CollectReplacementIds(TREE_CABINET, true);
    // The choice is made before the transaction opens, so a negative answer leaves without an
    // edit. Zero counts as a choice.
    const int chosen = ChooseReplacement(Project(), ids, true);
    if (chosen < 0)
        return;
    {
        const CVoEditTransaction edit(GetDocument(), {TREE_CABINET, TREE_CABINET});
        Project().SetDefaultFrontplate(chosen);
    }
    RefreshTree();
}
