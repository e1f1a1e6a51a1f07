// CVoPanel members: drops, copies, inserts and part replacements in the circuit and cabinet trees.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/GridRow.h"
#include "drawing/GridRowList.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTypePass.h"
#include "model/DroppedIds.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

namespace {

bool Lists(const std::vector<int>& arrIds, int nID)
{
    return std::find(arrIds.begin(), arrIds.end(), nID) != arrIds.end();
}

std::vector<CVoNode*> OpeningsOf(const CVoNode& frontPlate)
{
    std::vector<CVoNode*> openings;
    for (const auto& child : frontPlate.GetChildren()) {
        if (child->GetID() == ID_FRONT_PLATE_OPENING)
            openings.push_back(child.get());
    }
    return openings;
}

// The IDs of the devices hung in the plate's openings, in opening order.
std::vector<int> DevicesInOpenings(const CVoNode& frontPlate)
{
    std::vector<int> ids;
    for (const CVoNode* opening : OpeningsOf(frontPlate)) {
        for (const auto& device : opening->GetChildren())
            ids.push_back(device->GetID());
    }
    return ids;
}

void AddListRow(CVoGridRowList& list, const CVoAssembly& assembly)
{
    auto row = std::make_unique<CVoGridRow>();
    row->SetText(0, assembly.GetDescription());
    row->SetText(1, assembly.GetMainPartnumber());
    row->SetText(2, assembly.GetManufacturer());
    row->SetText(3, assembly.GetDeviceTypeDisplayName());
    row->SetItemData(assembly.GetID());
    list.AddRow(std::move(row));
}

// Each node into the first opening of the plate whose rules accept it, taken from where it
// hangs; one that fits nowhere goes back there and ends the placing with the last refusal shown.
bool PlaceInOpenings(const CVoPanel& panel, CVoNode& frontPlate, const std::vector<CVoNode*>& arrNodes,
                     TreeType nTreeType)
{
    const std::vector<CVoNode*> openings = OpeningsOf(frontPlate);
    if (openings.empty()) {
        MessageBox(LoadResString(IDS_ERR_NO_OPENINGS));
        return false;
    }
    std::string message;
    for (CVoNode* node : arrNodes) {
        CVoNode* home = node->GetParent();
        const bool placed = std::any_of(openings.begin(), openings.end(), [&](CVoNode* opening) {
            opening->AddChild(node->GetParent()->RemoveChild(node));
            return panel.CheckBranchRules(&frontPlate, nTreeType, message);
        });
        if (!placed) {
            home->AddChild(node->GetParent()->RemoveChild(node));
            if (!message.empty())
                MessageBox(message);
            return false;
        }
    }
    return true;
}

// Deletes components an edit has just added, through a node of either tree; a component of no
// place in the trees is an orphan accessory, which the deletion of orphans takes.
void DeleteAddedComponents(CVoPanel& panel, const std::vector<int>& arrIds)
{
    for (const int id : arrIds) {
        CVoNode* node = panel.FindCabinetNode(id);
        if (node == nullptr)
            node = panel.FindCircuitNode(id);
        if (node != nullptr)
            panel.DeleteComponentNode(node);
        else
            panel.RemoveOrphanAccessories();
    }
}

// New components of the assemblies with their nodes of the tree, each selected in turn as it is
// added, so that a chain of circuit devices hangs as the user dropped it. False when one of them
// has no node in the tree (or no ID is left); the IDs added are given either way.
bool AddComponents(CVoPanel& panel, const std::vector<int>& arrAssemblyIds, TreeType nTreeType,
                   std::vector<int>& arrAdded, std::vector<CVoNode*>& arrNodes)
{
    for (const int assemblyID : arrAssemblyIds) {
        const int id = panel.GetFreeComponentId();
        CVoNode* node = panel.AddComponent(assemblyID, nTreeType);
        if (id >= 0 && panel.GetComponent(id) != nullptr)
            arrAdded.push_back(id);
        if (node == nullptr) {
            // A part the tree has no place for: a cabinet part in the circuit tree, an output in
            // the cabinet tree.
            if (id >= 0)
                MessageBox(LoadResString(nTreeType == TREE_CIRCUIT ? IDS_ERR_MATERIAL_NOT_PANEL_DEVICE
                                                                   : IDS_ERR_PLACEMENT_IN_CABINET_TREE));
            return false;
        }
        arrNodes.push_back(node);
        panel.SetSelectedId(id);
    }
    return true;
}

// Which trees a component of that kind has its nodes in: the circuit tree, the cabinet tree,
// none (an orphan accessory).
struct TreePlaces {
    bool bCircuit = false;
    bool bCabinet = false;
    bool operator==(const TreePlaces&) const = default;
};

template <class Part>
TreePlaces PlacesOf(const Part& part)
{
    const DeviceType type = part.GetDeviceType();
    if (type == DEVTYPE_ORPHAN_PANEL_ACCESSORY)
        return {};
    return {!part.IsCabinetPart(),
            type != DEVTYPE_OUTPUT && type != DEVTYPE_SHORT_CIRCUIT && type != DEVTYPE_END_TERMINAL};
}

}  // namespace

bool CVoPanel::DropFromClipboard(bool bCopy, const DroppedIds& data, CVoNode* pTarget, TreeType nTreeType)
{
    // The structure rules ask each dropped node and its new neighbours their kind many times.
    const DeviceTypePass pass;
    if (data.format == DroppedIds::Format::ComponentIds) {
        if (!bCopy && pTarget != nullptr) {
            if (data.ids.size() == 1 && data.ids.front() == pTarget->GetID())
                return false;
            for (const CVoNode* at = pTarget; at->GetParent() != nullptr; at = at->GetParent()) {
                if (Lists(data.ids, at->GetID())) {
                    MessageBox(LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
                    return false;
                }
            }
        }
        return MoveNodesTo(bCopy, pTarget, data.ids, nTreeType);
    }
    if (data.format == DroppedIds::Format::AssemblyIds) {
        // The payload may come from another instance with another assembly table.
        std::vector<int> known;
        std::copy_if(data.ids.begin(), data.ids.end(), std::back_inserter(known),
                     [](int id) { return CVoAssembly::Find(id) != nullptr; });
        if (known.empty())
            return false;
        return InsertAssembliesTo(bCopy, pTarget, known, nTreeType);
    }
    return false;
}

bool CVoPanel::MoveNodesTo(bool bCopy, CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType)
{
    return bCopy ? CopyNodesInto(pTarget, arrIds, nTreeType) : MoveNodesInto(pTarget, arrIds, nTreeType);
}

bool CVoPanel::InsertAssembliesTo(bool bCopy, CVoNode* pTarget, const std::vector<int>& arrAssemblyIds,
                                  TreeType nTreeType)
{
    return bCopy && InsertAssembliesInto(pTarget, arrAssemblyIds, nTreeType);
}

bool CVoPanel::CopyNodesInto(CVoNode* pTarget, const std::vector<int>& arrIds, TreeType nTreeType)
{
    if (pTarget == nullptr)
        return false;
    std::vector<CVoNode*> nodes;
    CollectNodesById(arrIds, nodes, nTreeType);
    std::erase_if(nodes, [](const CVoNode* node) { return node->GetParent() == nullptr; });
    if (nodes.empty())
        return false;
    if (pTarget->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE)
        return InsertCopiesIntoFrontPlate(pTarget, arrIds, nTreeType);
    const bool clearNames = IsGeneralAutomaticAnnotation();
    std::vector<CVoNode*> copies;
    {
        // The free IDs of all the copies come from one walk, as a layout takes those of its parts.
        const CKeptFreeIds copyIds(*this);
        // Under automatic annotation the copies' names are left empty for the next count.
        const NewDeviceName names = clearNames ? NewDeviceName::Empty : NewDeviceName::Reset;
        for (const CVoNode* node : nodes) {
            std::unique_ptr<CVoNode> copy = CopyComponentNode(node, nTreeType, names);
            if (!copy)
                continue;
            copies.push_back(pTarget->AddChild(std::move(copy)));
        }
    }
    if (copies.empty() || !CheckInsertedNodes(pTarget, copies, nTreeType)) {
        // Every component of the copied branches goes, those in a copied plate's openings too.
        std::vector<int> ids;
        for (const CVoNode* copy : copies)
            copy->CollectIds(ids);
        std::erase_if(ids, [](int id) { return id < 0; });
        DeleteAddedComponents(*this, ids);
        return false;
    }
    m_nSelectedId = copies.size() == 1 ? copies.front()->GetID() : pTarget->GetID();
    return true;
}

bool CVoPanel::InsertCopiesIntoFrontPlate(CVoNode* pFrontPlate, const std::vector<int>& arrIds, TreeType nTreeType)
{
    std::vector<CVoNode*> nodes;
    CollectNodesById(arrIds, nodes, nTreeType);
    std::vector<int> assemblies;
    for (const CVoNode* node : nodes) {
        if (node->GetParent() != nullptr)
            assemblies.push_back(node->GetAssemblyId(m_mapComponents));
    }
    // Properties and branches of the dropped nodes stay behind: the plate takes new parts.
    return pFrontPlate != nullptr && !assemblies.empty() &&
           InsertAssembliesIntoFrontPlate(pFrontPlate, assemblies, nTreeType);
}

bool CVoPanel::InsertAssembliesInto(CVoNode* pTarget, const std::vector<int>& arrAssemblyIds, TreeType nTreeType)
{
    if (pTarget == nullptr || arrAssemblyIds.empty())
        return false;
    if (pTarget->GetDeviceType(m_mapComponents) == DEVTYPE_FRONT_PLATE)
        return InsertAssembliesIntoFrontPlate(pTarget, arrAssemblyIds, nTreeType);
    const int selected = m_nSelectedId;
    std::vector<int> added;
    std::vector<CVoNode*> nodes;
    const bool complete = AddComponents(*this, arrAssemblyIds, nTreeType, added, nodes);
    for (CVoNode* node : nodes)
        pTarget->AddChild(node->GetParent()->RemoveChild(node));
    if (!complete || !CheckInsertedNodes(pTarget, nodes, nTreeType)) {
        DeleteAddedComponents(*this, added);
        m_nSelectedId = selected;
        return false;
    }
    if (arrAssemblyIds.size() > 1)
        m_nSelectedId = pTarget->GetID();
    return true;
}

bool CVoPanel::InsertAssembliesIntoFrontPlate(CVoNode* pFrontPlate, const std::vector<int>& arrAssemblyIds,
                                              TreeType nTreeType)
{
    if (pFrontPlate == nullptr || arrAssemblyIds.empty())
        return false;
    const int selected = m_nSelectedId;
    std::vector<int> added;
    std::vector<CVoNode*> nodes;
    if (!AddComponents(*this, arrAssemblyIds, TREE_CABINET, added, nodes) ||
        !PlaceInOpenings(*this, *pFrontPlate, nodes, nTreeType)) {
        DeleteAddedComponents(*this, added);
        m_nSelectedId = selected;
        return false;
    }
    m_nSelectedId = nodes.size() == 1 ? nodes.front()->GetID() : pFrontPlate->GetID();
    return true;
}

void CVoPanel::FillStandardMaterialList(CVoGridRowList& list, TreeType nTreeType, bool bWithoutDucts, bool bOverride)
{
    list.RemoveAll();
    if (ProjectAssemblies == nullptr)
        return;
    const CVoNode* selected = GetSelectedNode(nTreeType);
    const CVoComponent* component = selected != nullptr ? selected->GetComponent(m_mapComponents) : nullptr;
    const CVoAssembly* reference = component != nullptr ? component->GetAssembly() : nullptr;
    const bool automatic = !bOverride && IsPlacementAutomatic();
    for (const auto& [id, assembly] : *ProjectAssemblies) {
        if (!IsStandardMaterial(id))
            continue;
        const DeviceType type = assembly->GetDeviceType();
        if (type != DEVTYPE_CABINET && type != DEVTYPE_FRONT_PLATE && type != DEVTYPE_CABLE_DUCT_EXTERNAL)
            continue;
        bool offered = false;
        if (reference == nullptr) {
            offered = type == DEVTYPE_CABINET;
        } else if (reference->GetDeviceType() == DEVTYPE_CABINET && !automatic) {
            if (type == DEVTYPE_FRONT_PLATE)
                offered = assembly->GetCabinetType() == reference->GetCabinetType();
            else if (type == DEVTYPE_CABLE_DUCT_EXTERNAL)
                offered = !bWithoutDucts && assembly->GetHeight() == reference->GetHeight();
        }
        if (offered)
            AddListRow(list, *assembly);
    }
}

void CVoPanel::FillReplacementList(CVoGridRowList& list, TreeType nTreeType, bool bOverride)
{
    list.RemoveAll();
    const CVoNode* selected = GetSelectedNode(nTreeType);
    const CVoComponent* component = selected != nullptr ? selected->GetComponent(m_mapComponents) : nullptr;
    if (component == nullptr || ProjectAssemblies == nullptr)
        return;
    if (!component->IsCabinetPart()) {
        // A device is offered the standard material of its own kind: what the panel builder
        // stocks in its place.
        for (const auto& [id, assembly] : *ProjectAssemblies) {
            if (IsStandardMaterial(id) && id != component->GetAssemblyID() &&
                assembly->GetDeviceType() == component->GetDeviceType())
                AddListRow(list, *assembly);
        }
        return;
    }
    // The parent cabinet (or, for a cabinet, the root) is the reference the list is made for.
    const int selectedId = m_nSelectedId;
    const CVoNode* parent = selected->GetParent();
    m_nSelectedId = parent != nullptr ? parent->GetID() : ID_NONE;
    FillStandardMaterialList(list, nTreeType, true, bOverride);
    m_nSelectedId = selectedId;
}

bool CVoPanel::ReplaceSelectedPart(int nAssemblyID, TreeType nTreeType)
{
    const CVoNode* selected = GetSelectedNode(nTreeType);
    if (selected == nullptr)
        return false;
    switch (selected->GetDeviceType(m_mapComponents)) {
    case DEVTYPE_CABINET:
        return ReplaceSelectedCabinet(nAssemblyID);
    case DEVTYPE_FRONT_PLATE:
        if (IsPlacementManual())
            return ReplaceSelectedFrontPlate(nAssemblyID, nTreeType);
        break;
    default:
        break;
    }
    return ReplaceSelectedDevice(nAssemblyID);
}

bool CVoPanel::ReplaceSelectedDevice(int nAssemblyID)
{
    CVoComponent* component = GetComponent(m_nSelectedId);
    if (component == nullptr || CVoAssembly::Find(nAssemblyID) == nullptr || component->GetAssemblyID() == nAssemblyID)
        return true;
    const int previous = component->GetAssemblyID();
    const TreePlaces places = PlacesOf(*component);
    component->SetAssemblyID(nAssemblyID);
    std::string message;
    const CVoNode* circuit = FindCircuitNode(m_nSelectedId);
    const CVoNode* cabinet = FindCabinetNode(m_nSelectedId);
    // A part of another kind of place (a cabinet part for a device, a device for an output)
    // would lack a node it needs, or keep one it must not have.
    if (PlacesOf(*component) != places)
        message = LoadResString(IDS_ERR_REPLACEMENT_CHANGES_TREES);
    if (!message.empty() || (circuit != nullptr && !CheckBranchRules(circuit, TREE_CIRCUIT, message)) ||
        (cabinet != nullptr && !CheckBranchRules(cabinet, TREE_CABINET, message))) {
        if (!message.empty())
            MessageBox(message);
        component->SetAssemblyID(previous);
        return false;
    }
    return true;
}

bool CVoPanel::ReplaceSelectedCabinet(int nAssemblyID)
{
    CVoComponent* cabinet = GetComponent(m_nSelectedId);
    if (cabinet == nullptr)
        return true;
    const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
    if (assembly == nullptr || assembly->GetDeviceType() != DEVTYPE_CABINET)
        return false;
    cabinet->SetAssemblyID(nAssemblyID);
    CVoNode* node = FindCabinetNode(m_nSelectedId);
    if (node == nullptr)
        return true;
    std::vector<int> unfitting;
    for (const auto& child : node->GetChildren()) {
        CVoComponent* part = child->GetComponent(m_mapComponents);
        if (part == nullptr)
            continue;
        const DeviceType type = part->GetDeviceType();
        if (type == DEVTYPE_CABLE_DUCT_EXTERNAL) {
            for (const std::uint16_t id : m_mapStandardMaterial) {
                const CVoAssembly* duct = CVoAssembly::Find(id);
                if (duct != nullptr && duct->GetDeviceType() == DEVTYPE_CABLE_DUCT_EXTERNAL &&
                    duct->GetHeight() == cabinet->GetHeight() && duct->GetDepth() == cabinet->GetDepth() &&
                    duct->GetFamily() == assembly->GetFamily() &&
                    duct->GetProperty(Key::Position) == part->GetProperty(Key::Position)) {
                    part->SetAssemblyID(id);
                    break;
                }
            }
        } else if (type == DEVTYPE_FRONT_PLATE && part->GetCabinetType() != assembly->GetCabinetType()) {
            unfitting.push_back(child->GetID());
        }
    }
    if (!unfitting.empty()) {
        const int selected = m_nSelectedId;
        MoveNodesInto(&m_nodeCabinetRoot, unfitting, TREE_CABINET);
        m_nSelectedId = selected;
    }
    return true;
}

bool CVoPanel::ReplaceSelectedFrontPlate(int nAssemblyID, TreeType nTreeType)
{
    CVoNode* old = GetSelectedNode(nTreeType);
    // Only a plate takes a plate's place; any other part would have no openings for its devices.
    const CVoAssembly* assembly = CVoAssembly::Find(nAssemblyID);
    if (old == nullptr || old->GetDeviceType(m_mapComponents) != DEVTYPE_FRONT_PLATE || assembly == nullptr ||
        assembly->GetDeviceType() != DEVTYPE_FRONT_PLATE)
        return false;
    const int oldId = old->GetID();
    CVoNode* plate = AddComponent(nAssemblyID, TREE_CABINET);
    if (plate == nullptr) {
        m_nSelectedId = oldId;
        return false;
    }
    const int plateId = plate->GetID();
    const std::vector<int> devices = DevicesInOpenings(*old);
    if (!devices.empty()) {
        // Trial copies tell whether the devices fit, so that a refusal leaves them in place.
        const bool fits = InsertCopiesIntoFrontPlate(plate, devices, nTreeType);
        for (const int id : DevicesInOpenings(*plate))
            DeleteComponentNode(FindCabinetNode(id));
        plate = FindCabinetNode(plateId);
        old = FindCabinetNode(oldId);
        if (!fits || !MoveNodesIntoFrontPlate(plate, devices, nTreeType)) {
            DeleteComponentNode(plate);
            m_nSelectedId = oldId;
            return false;
        }
    }
    CVoNode* parent = old->GetParent();
    const std::size_t index = parent->GetChildIndex(old);
    parent->InsertChild(index, plate->GetParent()->RemoveChild(plate));
    DeleteComponentNode(FindCabinetNode(oldId));
    m_nSelectedId = plateId;
    return true;
}

bool CVoPanel::ReplaceAssemblyInComponents(int nOldAssemblyID, int nNewAssemblyID)
{
    // A part of another kind of place would leave every component without the nodes it needs.
    const CVoAssembly* previous = CVoAssembly::Find(nOldAssemblyID);
    const CVoAssembly* next = CVoAssembly::Find(nNewAssemblyID);
    if (next == nullptr || (previous != nullptr && PlacesOf(*previous) != PlacesOf(*next)) ||
        (previous != nullptr &&
         (previous->GetDeviceType() == DEVTYPE_CABINET) != (next->GetDeviceType() == DEVTYPE_CABINET)))
        return false;
    const int selected = m_nSelectedId;
    for (const auto& [id, component] : m_mapComponents) {
        if (component->GetAssemblyID() != nOldAssemblyID)
            continue;
        if (component->GetDeviceType() == DEVTYPE_CABINET) {
            m_nSelectedId = id;
            ReplaceSelectedCabinet(nNewAssemblyID);
        } else {
            component->SetAssemblyID(nNewAssemblyID);
        }
    }
    m_nSelectedId = selected;
    return nOldAssemblyID >= 0 && nOldAssemblyID <= 0xFFFF &&
           m_mapStandardMaterial.erase(static_cast<std::uint16_t>(nOldAssemblyID)) != 0;
}
