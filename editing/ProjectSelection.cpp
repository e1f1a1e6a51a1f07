// CVoProject: the multiple selection and the operations on it.
#include <algorithm>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyLists.h"
#include "model/Viewpoint.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

// Adds the ID when it is absent and takes it out when it is present: with 4 and 7 selected,
// toggling 4 leaves 7, and toggling it again gives 7, 4, so the list keeps the order of adding. An
// ID that finds no object in the tree changes nothing. The tree's own selected ID is not touched
// here.
void CVoProject::ToggleSelected(int nID, TreeType nTreeType)
{
    if (GetObject(nID, nTreeType) == nullptr) {
        return;
    }
    const auto found = std::find(m_arrSelection.begin(), m_arrSelection.end(), nID);
    if (found != m_arrSelection.end()) {
        m_arrSelection.erase(found);
    } else {
        m_arrSelection.push_back(nID);
    }
}

void CVoProject::ClearSelection() { m_arrSelection.clear(); }

int CVoProject::GetSelectionCount() const { return static_cast<int>(m_arrSelection.size()); }

// Gives the ID that has been in the list longest, or -1 when the list is empty.
int CVoProject::GetFirstSelectedId() const { return m_arrSelection.empty() ? -1 : m_arrSelection.front(); }

int CVoProject::GetSelectedObjects(std::vector<CVoComponent*>& arrObjects, TreeType nTreeType) const
{
    // Objects are appended behind whatever the caller's vector already holds, in selection order.
    // An ID without an object in this tree adds no entry, so callers need not test for null.
    for (const int id : m_arrSelection) {
        if (CVoComponent* object = GetObject(id, nTreeType)) {
            arrObjects.push_back(object);
        }
    }
    return static_cast<int>(m_arrSelection.size());
}

bool CVoProject::GetShowTrackers(TreeType nTreeType) const
{
    if (nTreeType != TREE_INSTALLATION) {
        return false;
    }
    // Without an active viewpoint no trackers are shown.
    const CVoViewpoint* viewpoint = GetActiveViewpoint();
    return viewpoint != nullptr && viewpoint->m_bTrackers;
}

namespace {

// Whether the object is of the tree's kind of selectable objects.
bool BelongsToTree(const CVoComponent& object, TreeType nTreeType)
{
    // The cabinet tree takes cabinet parts besides the panel devices, while the circuit tree takes
    // the devices alone. Any other tree accepts nothing, so FilterSelection empties the selection
    // there.
    switch (nTreeType) {
    case TREE_CIRCUIT:
        return object.IsPanelDevice();
    case TREE_CABINET:
        return object.IsPanelDevice() || object.IsCabinetPart();
    case TREE_INSTALLATION:
        return object.IsInstallationDevice();
    default:
        return false;
    }
}

}  // namespace

int CVoProject::GetCommonDeviceTypeOfSelection(TreeType nTreeType) const
{
    std::vector<CVoComponent*> objects;
    GetSelectedObjects(objects, nTreeType);
    return GetCommonDeviceType(objects, true);
}

std::string CVoProject::GetCommonPropertyOfSelection(const std::string& strKey, TreeType nTreeType) const
{
    std::vector<CVoComponent*> objects;
    GetSelectedObjects(objects, nTreeType);
    // The text that stands for differing values is turned into an empty string, so a caller gets
    // either the shared value or nothing, and never writes the placeholder back as a value.
    const std::string value = GetCommonPropertyValue(objects, strKey);
    return value == LoadResString(IDS_DIFFERENT_VALUES) ? std::string() : value;
}

bool CVoProject::ReplacePartOfSelection(int nAssemblyID, TreeType nTreeType)
{
    // Each replacement selects its object, so the IDs are taken before the first one.
    const std::vector<std::int32_t> ids = m_arrSelection;
    for (const int id : ids) {
        const CVoComponent* object = GetObject(id, nTreeType);
        // Transparent objects keep their part, as do IDs that no longer find an object.
        if (object == nullptr || object->IsTransparent())
            continue;
        // ReplaceSelectedPart is given no ID and works on the tree's selection, so each object has
        // to be selected first.
        SetSelectedId(id, nTreeType);
        ReplaceSelectedPart(nAssemblyID, nTreeType, false);
    }
    // The loop left the last object as the single selection; this puts the tree back into multiple
    // selection.
    SetSelectedId(ID_MULTIPLE_SELECTION, nTreeType);
    return true;
}

// Reduces the selection to objects that exist, belong to the tree and are not outputs, then picks
// the form that fits what is left. Of the IDs 3, 8 and 12, where 8 has no object and 12 is an
// output, only 3 stays and becomes a single selection. With two or more left, the list is replaced
// and the tree's selected ID stays as it is.
void CVoProject::FilterSelection(TreeType nTreeType)
{
    std::vector<std::int32_t> kept;
    for (const int id : m_arrSelection) {
        const CVoComponent* object = GetObject(id, nTreeType);
        if (object != nullptr && object->GetDeviceType() != DEVTYPE_OUTPUT && BelongsToTree(*object, nTreeType))
            kept.push_back(id);
    }
    // The kept IDs are in their own vector by now, so the list can be emptied before SetSelectedId
    // is called.
    m_arrSelection.clear();
    if (kept.empty())
        SetSelectedId(ID_NONE, nTreeType);
    else if (kept.size() == 1)
        SetSelectedId(kept.front(), nTreeType);
    else
        m_arrSelection = std::move(kept);
}

void CVoProject::DeleteSelection(TreeType nTreeType)
{
    // The loops run over a copy, because selecting and deleting inside them must not disturb the
    // iteration.
    const std::vector<std::int32_t> ids = m_arrSelection;
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel()) {
            for (const int id : ids) {
                panel->SetSelectedId(id);
                // Looked up again: deleting a device takes the devices below it along.
                if (CVoNode* node = panel->GetSelectedNode(nTreeType))
                    panel->DeleteComponentNode(node);
            }
        }
    } else if (nTreeType == TREE_INSTALLATION) {
        for (const int id : ids) {
            // The node is searched when its turn comes, since an earlier deletion may have taken
            // it along; a missing one is passed over.
            CVoNode* node = m_nodeInstallationTree.FindNode(id);
            if (node == nullptr)
                continue;
            const CVoComponent* object = GetObject(id, TREE_INSTALLATION);
            // Panels are not deleted through a multiple selection. The user is told once for each
            // panel, and the remaining objects are still deleted.
            if (object != nullptr && object->GetDeviceType() == DEVTYPE_PANEL) {
                MessageBox(LoadResString(IDS_ERR_DELETE_PANELS_IN_SELECTION));
                continue;
            }
            DeleteNode(node, TREE_INSTALLATION);
        }
    }
    // Nothing stays selected, even when panels were refused above.
    SetSelectedId(ID_NONE, nTreeType);
}

bool CVoProject::CanGroupSelection() const
{
    if (m_nSelectedInstallationId != ID_MULTIPLE_SELECTION || m_arrSelection.size() < 2)
        return false;
    // Grouping needs at least two objects, each of them groupable and holding no more than one
    // consumer part. An object with two parts is a group already: CanUngroupSelection accepts it
    // and this test turns the selection down.
    return std::all_of(m_arrSelection.begin(), m_arrSelection.end(), [this](int id) {
        const CVoComponent* object = GetObject(id, TREE_INSTALLATION);
        return object != nullptr && object->IsGroupable() && object->CountConsumerParts() <= 1;
    });
}

bool CVoProject::CanUngroupSelection() const
{
    const CVoComponent* object = GetObject(m_nSelectedInstallationId, TREE_INSTALLATION);
    return object != nullptr && object->CountConsumerParts() > 1;
}

void CVoProject::SetSelectionColor(TreeType nTreeType, COLORREF color)
{
    // White stands for a reset. It goes to ResetColors, which covers the objects of the whole
    // installation and not just the selected ones.
    if (color == RGB(255, 255, 255)) {
        ResetColors(nTreeType);
        return;
    }
    if (nTreeType == TREE_INSTALLATION) {
        std::vector<int> ids(m_arrSelection.begin(), m_arrSelection.end());
        // Outside multiple selection the single selected object replaces whatever the list holds.
        if (m_nSelectedInstallationId != ID_MULTIPLE_SELECTION)
            ids = {m_nSelectedInstallationId};
        for (const int id : ids) {
            if (GetObject(id, TREE_INSTALLATION) == nullptr)
                continue;
            if (CVoDataCollection* symbol = FindObjectGraphics(0, TREE_INSTALLATION, id))
                symbol->SetColor(color);
        }
    }
    SetSelectedId(ID_NONE, nTreeType);
}

void CVoProject::ResetColors(TreeType nTreeType)
{
    // The tree is tested first, so the question is asked for the installation tree alone.
    // Declining it leaves the colours alone, but the selection is still cleared below.
    if (nTreeType == TREE_INSTALLATION &&
        MessageBox(LoadResString(IDS_ASK_RESET_COLORS), PromptButtons::OkCancel) == PromptAnswer::Ok) {
        for (const auto& [id, object] : m_mapInstallationObjects) {
            const DeviceType type = object->GetDeviceType();
            // Channels, wall ducts and panels keep the colours their symbols were drawn in.
            if (IsChannelPieceType(type) || type == DEVTYPE_BUILDING_WALL_DUCT || type == DEVTYPE_PANEL)
                continue;
            CVoDataCollection* symbol = FindObjectGraphics(0, TREE_INSTALLATION, id);
            if (symbol == nullptr)
                continue;
            switch (type) {
            case DEVTYPE_CABLE:
                symbol->SetColor(CablePenColor);
                break;
            case DEVTYPE_ROOM:
                symbol->SetColor(RoomPenColor);
                break;
            case DEVTYPE_GRAPHIC:
                symbol->SetColor(GraphicColor);
                break;
            // Types without a pen colour of their own go back to black.
            default:
                symbol->SetColor(RGB(0, 0, 0));
                break;
            }
        }
    }
    SetSelectedId(ID_NONE, nTreeType);
}

void CVoProject::SelectObjectsOfOutput(int nPanelIndex, int nOutputLinkID)
{
    m_arrSelection.clear();
    const CVoNode* panel = m_nodeInstallationTree.FindNode(FindPanelObjectId(nPanelIndex));
    if (panel != nullptr) {
        for (const auto& child : panel->GetChildren()) {
            const CVoComponent* object = GetObject(child->GetID(), TREE_INSTALLATION);
            if (object == nullptr || object->GetOutputLinkID() != nOutputLinkID)
                continue;
            std::vector<CVoNode*> nodes;
            // An object of the output brings along the nodes connected to it, so the selection can
            // reach beyond the panel's direct children.
            CollectConnectedNodes(child.get(), nodes, false);
            // The list was emptied above, so toggling adds the IDs. This relies on a node being
            // collected once, because a second toggle would take it out again.
            for (const CVoNode* node : nodes)
                ToggleSelected(node->GetID(), TREE_INSTALLATION);
        }
    }
    // Set even when the panel or a matching object was not found; the tree is then in multiple
    // selection with an empty list.
    m_nSelectedInstallationId = ID_MULTIPLE_SELECTION;
}

// Covers the installation objects and the devices of every panel. The result is the number of
// panels, not of names changed.
int CVoProject::SetDeviceNameDashPrefix(bool bAdd)
{
    for (const auto& [id, object] : m_mapInstallationObjects)
        SetDeviceNameDash(*object, bAdd);
    for (const auto& panel : m_arrPanels)
        panel->SetDeviceNameDashOnAll(bAdd);
    return static_cast<int>(m_arrPanels.size());
}

void CVoProject::CollectOrphanAccessoryTypes(CStringArray& arrPartnumbers) const
{
    // Only the active panel is searched; without one the array stays as the caller passed it.
    if (const CVoPanel* panel = GetActivePanel())
        panel->CollectOrphanAccessoryTypes(arrPartnumbers);
}

void CVoProject::RemoveOrphanAccessories()
{
    if (CVoPanel* panel = GetActivePanel())
        panel->RemoveOrphanAccessories();
}
