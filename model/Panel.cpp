/*
 * Keeps a panel's component map and its circuit and cabinet trees in step. Nodes carry bare IDs
 * that are looked up in the map, so components are created, copied and deleted here together with
 * their nodes in both trees. A new component enters the map first and gets its nodes after; a
 * deletion empties the map first and then tidies the trees by what the map still holds. Loading
 * fills local objects, takes them over and repairs the result. Code that changes the set of
 * components calls ComponentsChanged, because the output search answers from a cached name index.
 */
#include "model/Panel.h"

#include <algorithm>
#include <utility>

#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "model/UndoStacks.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoPanel, CVoObject, 2)

namespace {

// Schema-1 files stored the opening nodes of front plates under this ID.
constexpr int kSchema1OpeningId = -2;

// The power-loss values a panel starts with where the calculation exists.
constexpr std::pair<PropertyKey, const char*> kPowerLossDefaults[] = {
    {Key::AmbientTemperature, "25.00"},  {Key::OperatingTemperature, "20.00"}, {Key::ApplicationTemperature, "45.00"},
    {Key::PowerLossAutomaticMode, "On"}, {Key::SizeOfSupplyCores, "10.00mm"},  {Key::SizeOfInternalCores, "6.00mm"},
};

// The children of the source become the children of the target, whose own are deleted; all at
// once, since taking them one by one from the front of a list of thousands costs its square.
void TakeChildren(CVoNode& target, CVoNode& source)
{
    // The target is a root that lives inside the panel, so the node stays and its old children
    // have to go before the new ones arrive.
    DeleteChildren(target);
    MoveChildren(source, target);
    target.SetExpanded(source.IsExpanded());
}

// A set, because Repair looks up each component of the panel in it; the ID shared by all opening
// nodes collapses to one entry.
std::set<int> IdsOfTree(const CVoNode& root)
{
    std::vector<int> ids;
    root.CollectIds(ids);
    return {ids.begin(), ids.end()};
}

// The answer for end terminals depends on the setting at the time of the call, so the same type
// can get a cabinet node on one call and none on the next.
bool HasNoCabinetNode(DeviceType nDeviceType)
{
    return nDeviceType == DEVTYPE_OUTPUT || nDeviceType == DEVTYPE_SHORT_CIRCUIT ||
           (nDeviceType == DEVTYPE_END_TERMINAL && IsGeneralExcludeEndTerminals());
}

}  // namespace

CVoPanel::CVoPanel() = default;

CVoPanel::~CVoPanel() { ClearUndoRedo(); }

ObjectType CVoPanel::GetObjectType() const { return OBJECT_PANEL; }

// The two branches must keep the same order of fields. The steps after them work on the live
// panel, and they need the trees and the map complete, since Repair compares one with the other.
void CVoPanel::Serialize(Archive& ar)
{
    const std::uint32_t schema = ar.GetObjectSchema();
    if (ar.IsStoring()) {
        m_nodeCircuitRoot.Serialize(ar);
        m_nodeCabinetRoot.Serialize(ar);
        ar << m_mapProperties;
        ar.SerializeObjectMap(m_mapComponents);
        ar.WriteCount(m_mapStandardMaterial.size());
        // Each ID is followed by an empty object reference. The reading loop takes one object
        // after each ID, so leaving it out here would shift everything read after it.
        for (const std::uint16_t id : m_mapStandardMaterial) {
            ar << id;
            ar.WriteObject(nullptr);
        }
    } else {
        // Everything is read before anything is taken over, so a short record leaves the panel
        // as it was.
        CVoNode circuit(ID_NONE);
        CVoNode cabinet(ID_NONE);
        PropertyMap properties;
        ComponentMap components;
        StandardMaterialSet material;
        circuit.Serialize(ar);
        cabinet.Serialize(ar);
        ar >> properties;
        ar.SerializeObjectMap(components);
        // A key and an empty object reference take four bytes.
        const std::uint32_t count = ar.ReadCount(4);
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint16_t id = 0;
            ar >> id;
            // The set keeps IDs only; an object a damaged file puts there is dropped.
            ar.ReadObject<CSerialObject>();
            material.insert(id);
        }
        TakeChildren(m_nodeCircuitRoot, circuit);
        TakeChildren(m_nodeCabinetRoot, cabinet);
        m_mapProperties = std::move(properties);
        // The new map may have as many components as the old one, and the name generation may be
        // unchanged; then this flag alone tells FindOutputByName that its index is stale.
        ComponentsChanged();
        m_mapComponents = std::move(components);
        m_mapStandardMaterial = std::move(material);
    }

    Repair();
    m_nodeCircuitRoot.SetID(ID_NONE);
    m_nodeCabinetRoot.SetID(ID_NONE);
    // Repair has already run, which does no harm: it looks for component IDs, 0 to 65535, and the
    // old opening ID of -2 is none of them.
    if (ar.IsLoading() && schema == 1)
        m_nodeCabinetRoot.ReplaceId(kSchema1OpeningId, ID_FRONT_PLATE_OPENING);
    // ApplicationTemperature stands for the whole group: when it is empty all six values are
    // written, over any the panel holds, and when it has a text none is, even if others are
    // missing.
    if (IsPowerLossAvailable() && GetProperty(Key::ApplicationTemperature).empty()) {
        for (const auto& [key, value] : kPowerLossDefaults)
            SetProperty(key, value);
    }
    // A panel read anew has no history; a stored one keeps it, and the save empties it.
    if (ar.IsLoading())
        ClearUndoRedo();
}

// Components keep their IDs, so the cloned nodes find the copy's own components and not those of
// the source. The name index needs no reset, since a new panel starts without one.
std::unique_ptr<CVoPanel> CVoPanel::Clone() const
{
    auto copy = std::make_unique<CVoPanel>();
    for (const auto& [key, value] : m_mapProperties)
        copy->SetProperty(key, value);
    // The source is walked in ascending ID order, so the end is the right place for each entry and
    // no search is needed.
    for (const auto& [id, component] : m_mapComponents)
        copy->m_mapComponents.emplace_hint(copy->m_mapComponents.end(), id, component->Clone());
    for (const auto& child : m_nodeCabinetRoot.GetChildren())
        copy->m_nodeCabinetRoot.AddChild(child->Clone());
    for (const auto& child : m_nodeCircuitRoot.GetChildren())
        copy->m_nodeCircuitRoot.AddChild(child->Clone());
    copy->m_mapStandardMaterial = m_mapStandardMaterial;
    return copy;
}

void CVoPanel::SetProperty(const std::string& strKey, const std::string& strValue)
{
    m_mapProperties[strKey] = strValue;
}

void CVoPanel::RemoveProperty(const std::string& strKey) { m_mapProperties.erase(strKey); }

// A key stored with an empty value reads the same as a missing one; code that must tell them apart
// has to look at GetProperties.
std::string CVoPanel::GetProperty(const std::string& strKey) const
{
    const auto it = m_mapProperties.find(strKey);
    return it != m_mapProperties.end() ? it->second : std::string();
}

CVoComponent* CVoPanel::GetComponent(int nID) const
{
    // Tested before the cast, which would wrap: 65536 would find component 0, and -1 component
    // 65535.
    if (nID < 0 || nID > 0xFFFF)
        return nullptr;
    const auto it = m_mapComponents.find(static_cast<std::uint16_t>(nID));
    return it != m_mapComponents.end() ? it->second.get() : nullptr;
}

// The map is walked in ID order, so each list comes out ascending, which the merge in
// FindOutputByName relies on. A component without a name of its own is listed apart, because its
// name has to be asked at each search.
void CVoPanel::IndexComponentNames() const
{
    m_mapComponentNames.clear();
    m_arrInheritedNames.clear();
    for (const auto& [id, component] : m_mapComponents) {
        component->MarkNameIndexed();
        const PropertyMap& own = component->GetPropertyMap();
        if (const auto name = own.find(kDeviceNameKey); name != own.end())
            m_mapComponentNames[name->second].push_back(id);
        else
            m_arrInheritedNames.push_back(id);
    }
    // The generation and the count are what FindOutputByName compares to see whether the index
    // still fits the map.
    m_nNamesGeneration = IndexedNameGeneration;
    m_nNamesIndexedCount = m_mapComponents.size();
    m_bNamesIndexed = true;
}

int CVoPanel::FindOutputByName(const std::string& strName) const
{
    if (!m_bNamesIndexed || m_nNamesGeneration != IndexedNameGeneration ||
        m_nNamesIndexedCount != m_mapComponents.size())
        IndexComponentNames();
    const auto named = m_mapComponentNames.find(strName);
    const std::vector<std::uint16_t> noOwn;
    const std::vector<std::uint16_t>& own = named != m_mapComponentNames.end() ? named->second : noOwn;
    // Both lists ascend, so the first output of the two merged is the first in ID order.
    auto nextOwn = own.begin();
    auto nextInherited = m_arrInheritedNames.begin();
    while (nextOwn != own.end() || nextInherited != m_arrInheritedNames.end()) {
        // Takes the lower of the two next IDs. With own names at 4 and 9 and inherited ones at 2
        // and 7, the visits go 2, 4, 7, 9, and the first output among them whose name fits is the
        // result.
        const bool fromOwn =
            nextInherited == m_arrInheritedNames.end() || (nextOwn != own.end() && *nextOwn < *nextInherited);
        const std::uint16_t id = fromOwn ? *nextOwn++ : *nextInherited++;
        const auto it = m_mapComponents.find(id);
        if (it == m_mapComponents.end() || !it->second)
            continue;
        // IDs from the own list were found under the name itself; inherited ones are merely
        // candidates until their name is compared.
        if (!fromOwn && it->second->GetDeviceName() != strName)
            continue;
        if (it->second->GetDeviceType() == DEVTYPE_OUTPUT)
            return id;
    }
    return -1;
}

void CVoPanel::AddQuantities(AssemblyMap& mapAssemblies) const { AddQuantities(CountedAssemblies(mapAssemblies)); }

void CVoPanel::AddQuantities(const CountedAssemblies& assemblies) const
{
    for (const auto& [id, component] : m_mapComponents)
        assemblies.Add(*component);
}

void CVoPanel::SetComponentProperty(int nComponentID, const std::string& strKey, const std::string& strValue)
{
    if (CVoComponent* component = GetComponent(nComponentID))
        component->SetProperty(strKey, strValue);
}

void CVoPanel::AddStandardMaterial(std::uint16_t nAssemblyID) { m_mapStandardMaterial.insert(nAssemblyID); }

void CVoPanel::RemoveCabinetStandardMaterial()
{
    if (ProjectAssemblies == nullptr)
        return;
    std::erase_if(m_mapStandardMaterial, [](std::uint16_t id) {
        const auto it = ProjectAssemblies->find(id);
        return it != ProjectAssemblies->end() && it->second->IsCabinetPart();
    });
}

// The panel takes the component over, so a caller has to fetch it again with GetComponent. The ID
// is found before the map is touched: without a free one the component is destroyed and the map
// and its index stay as they were.
int CVoPanel::CreateComponent(std::unique_ptr<CVoComponent> pComponent, NewDeviceName nName)
{
    const int id = m_pLayoutIds ? TakeLayoutId() : GetFreeComponentId();
    if (id < 0)
        return -1;
    // Tells the next DeleteComponentNode that it has to walk the components for orphan
    // accessories, which it otherwise skips while the layout IDs are kept.
    if (m_pLayoutIds && pComponent->GetDeviceType() == DEVTYPE_ORPHAN_PANEL_ACCESSORY)
        m_pLayoutIds->bOrphans = true;
    if (nName == NewDeviceName::Empty)
        pComponent->SetDeviceName("");
    else
        ResetDeviceName(*pComponent, IsGeneralFunctionLocationMode());
    ComponentsChanged();
    m_mapComponents[static_cast<std::uint16_t>(id)] = std::move(pComponent);
    return id;
}

int CVoPanel::GetOpeningCount(const CVoNode& node) const
{
    const int count = AtoI(node.GetObjectProperty(m_mapComponents, Key::NumberOfCutOuts));
    // A count of -3 gives 0 openings and one of 200 gives 64.
    return std::clamp(count, 0, MaxFrontPlateOpenings);
}

void CVoPanel::AddOpeningNodes(CVoNode& node) const
{
    const int count = GetOpeningCount(node);
    for (int i = 0; i < count; ++i)
        node.AddChild(std::make_unique<CVoNode>(ID_FRONT_PLATE_OPENING));
}

// Null does not mean that nothing was added: an orphan accessory is in the map without a node, and
// a device may have its node in the tree that was not asked for.
CVoNode* CVoPanel::AddComponent(int nAssemblyID, TreeType nTreeType)
{
    auto created = std::make_unique<CVoComponent>();
    created->SetAssemblyID(nAssemblyID);
    const int id = CreateComponent(std::move(created));
    if (id < 0)
        return nullptr;
    CVoComponent* component = GetComponent(id);
    const DeviceType type = component->GetDeviceType();
    if (type == DEVTYPE_END_TERMINAL)
        component->SetProperty(Key::TerminalName, "X?");
    if (type == DEVTYPE_ORPHAN_PANEL_ACCESSORY)
        return nullptr;

    auto circuitNode = std::make_unique<CVoNode>(id);
    std::unique_ptr<CVoNode> cabinetNode;
    // An excluded end terminal takes neither branch: it gets no default properties, no cabinet
    // node and no grouped assembly.
    if (type == DEVTYPE_OUTPUT || type == DEVTYPE_SHORT_CIRCUIT) {
        component->SetDefaultProperties(-1);
    } else if (!HasNoCabinetNode(type)) {
        cabinetNode = std::make_unique<CVoNode>(id);
        component->UpdateGroupedAssembly();
    }

    CVoNode* circuit = nullptr;
    if (!component->IsCabinetPart()) {
        CVoNode* parent = &m_nodeCircuitRoot;
        CVoNode* selected = GetSelectedNode(TREE_CIRCUIT);
        // Keeps an output the sole child of its parent. If the selected device already feeds
        // another device, a new output goes to the root while a new device is hung beside the
        // first; if it feeds an output, both go to the root.
        if (selected != nullptr &&
            !((type == DEVTYPE_OUTPUT && selected->GetChildCount() > 0) || HasOutputChild(selected)))
            parent = selected;
        circuit = parent->AddChild(std::move(circuitNode));
        // The rule looks at the node where it hangs; refused, it goes to the root instead.
        std::string message;
        // The message is dropped on purpose of the flow: a refusal here changes the place of the
        // node, not the outcome, so the user is told nothing.
        if (parent != &m_nodeCircuitRoot && !CheckCircuitTreeDrop(parent, circuit, message))
            circuit = m_nodeCircuitRoot.AddChild(parent->RemoveChild(circuit));
    }

    CVoNode* cabinet = cabinetNode ? m_nodeCabinetRoot.AddChild(std::move(cabinetNode)) : nullptr;
    // A part with a cabinet node and no circuit node can later be deleted through its own subtree
    // alone; this records it for DeleteAddedLayoutPart.
    if (m_pLayoutIds && cabinet != nullptr && circuit == nullptr)
        m_pLayoutIds->arrAdded.Insert(static_cast<std::size_t>(id));
    switch (nTreeType) {
    case TREE_CIRCUIT:
        return circuit;
    case TREE_CABINET:
        if (cabinet != nullptr)
            AddOpeningNodes(*cabinet);
        return cabinet;
    default:
        return nullptr;
    }
}

// AddComponent has already hung the node at the end of the cabinet root, so when there is no
// selected cabinet part, or the rules refuse the move, it simply stays there.
void CVoPanel::InsertComponent(int nAssemblyID)
{
    CVoNode* node = AddComponent(nAssemblyID, TREE_CABINET);
    if (node == nullptr || !IsPlacementManual())
        return;
    CVoNode* selected = GetSelectedNode(TREE_CABINET);
    if (selected != nullptr && selected->IsCabinetPart(m_mapComponents))
        MoveNodesInto(selected, {node->GetID()}, TREE_CABINET);
}

// The match so far is handed down and back up, and each later one replaces it. If a node and its
// child both use the assembly, the child is returned. The start node itself is not tested.
CVoNode* CVoPanel::FindNodeOfAssembly(const CVoNode* pNode, int nAssemblyID, CVoNode* pFound) const
{
    if (pNode == nullptr)
        return pFound;
    for (const auto& child : pNode->GetChildren()) {
        const CVoComponent* component = child->GetComponent(m_mapComponents);
        if (component != nullptr && component->GetAssemblyID() == nAssemblyID)
            pFound = child.get();
        pFound = FindNodeOfAssembly(child.get(), nAssemblyID, pFound);
    }
    return pFound;
}

void CVoPanel::RemoveAssembly(int nAssemblyID)
{
    if (CVoNode* node = FindNodeOfAssembly(&m_nodeCabinetRoot, nAssemblyID, nullptr)) {
        DeleteComponentNode(node);
        return;
    }
    // Reached for components without a cabinet node, such as orphan accessories. The loop ends
    // with the first match, as the erased iterator can't be advanced.
    for (auto it = m_mapComponents.begin(); it != m_mapComponents.end(); ++it) {
        if (it->second->GetAssemblyID() == nAssemblyID) {
            ComponentsChanged();
            m_mapComponents.erase(it);
            return;
        }
    }
}

// The branch keeps its shape in the tree asked for. In the other tree the new components get
// single nodes, side by side at the end of the root, where their types allow one.
std::unique_ptr<CVoNode> CVoPanel::CopyComponentNode(const CVoNode* pNode, TreeType nTreeType, NewDeviceName nName)
{
    if (pNode == nullptr || (nTreeType != TREE_CIRCUIT && nTreeType != TREE_CABINET))
        return nullptr;
    const CVoComponent* original = pNode->GetComponent(m_mapComponents);
    if (original == nullptr)
        return nullptr;
    const int id = CreateComponent(original->Clone(), nName);
    if (id < 0)
        return nullptr;
    const CVoComponent* component = GetComponent(id);

    auto circuitNode = std::make_unique<CVoNode>(id);
    auto cabinetNode = std::make_unique<CVoNode>(id);
    std::unique_ptr<CVoNode> copy;
    if (nTreeType == TREE_CIRCUIT) {
        copy = std::move(circuitNode);
        if (!HasNoCabinetNode(component->GetDeviceType()))
            m_nodeCabinetRoot.AddChild(std::move(cabinetNode));
    } else {
        copy = std::move(cabinetNode);
        if (!component->IsCabinetPart())
            m_nodeCircuitRoot.AddChild(std::move(circuitNode));
    }

    // Openings are made here and not by the recursion, which returns null for a node without a
    // component.
    for (const auto& child : pNode->GetChildren()) {
        if (child->GetID() == ID_FRONT_PLATE_OPENING) {
            CVoNode* opening = copy->AddChild(std::make_unique<CVoNode>(ID_FRONT_PLATE_OPENING));
            for (const auto& device : child->GetChildren())
                opening->AddChild(CopyComponentNode(device.get(), nTreeType, nName));
        } else {
            copy->AddChild(CopyComponentNode(child.get(), nTreeType, nName));
        }
    }
    return copy;
}

// The order matters: components leave the map first, because the tree walks judge a node by
// whether its component still exists, and lifting comes before pruning, which deletes whole
// subtrees and would take the surviving devices' nodes along. The node passed in is gone
// afterwards.
void CVoPanel::DeleteComponentNode(CVoNode* pNode)
{
    if (pNode == nullptr || (m_pLayoutIds && DeleteAddedLayoutPart(pNode)))
        return;
    RemoveComponentsOfNode(pNode);
    if (!m_pLayoutIds || m_pLayoutIds->bOrphans)
        RemoveOrphanAccessories();
    // The removal has freed IDs, so the collected set of used ones is dropped. The trees count as
    // clean from here because the lifting and pruning below finish before the next deletion.
    if (m_pLayoutIds) {
        m_pLayoutIds->bOrphans = false;
        m_pLayoutIds->arrTaken = CComponentIdSet();
        m_pLayoutIds->bTreesClean = true;
    }
    LiftOrphanedNodes(&m_nodeCircuitRoot, &m_nodeCircuitRoot, false);
    LiftOrphanedNodes(&m_nodeCabinetRoot, &m_nodeCabinetRoot, false);
    PruneChildren(m_nodeCircuitRoot);
    PruneChildren(m_nodeCabinetRoot);
}

// Nodes are left alone, for the later walks need them. An opening has no component, so the descent
// ends there: deleting a front plate leaves the devices in its openings in the map, and
// LiftOrphanedNodes then gives them nodes at the root.
void CVoPanel::RemoveComponentsOfNode(const CVoNode* pNode)
{
    if (pNode == nullptr || GetComponent(pNode->GetID()) == nullptr)
        return;
    ComponentsChanged();
    m_mapComponents.erase(static_cast<std::uint16_t>(pNode->GetID()));
    for (const auto& child : pNode->GetChildren())
        RemoveComponentsOfNode(child.get());
}

// The flag says that a node above has lost its component; an opening passes it on unchanged. If a
// plate is gone and its opening holds A with B below it, A and B both end up directly under the
// root, so nesting below a vanished node is flattened.
void CVoPanel::LiftOrphanedNodes(CVoNode* pNode, CVoNode* pRoot, bool bOrphaned)
{
    if (pNode == nullptr || pRoot == nullptr)
        return;
    // By index: lifting appends to the root, which may be the node walked.
    for (std::size_t i = 0; i < pNode->GetChildCount(); ++i) {
        CVoNode* child = pNode->GetChild(i);
        if (child->GetID() == ID_FRONT_PLATE_OPENING) {
            LiftOrphanedNodes(child, pRoot, bOrphaned);
        } else if (GetComponent(child->GetID()) == nullptr) {
            LiftOrphanedNodes(child, pRoot, true);
        } else if (!bOrphaned) {
            LiftOrphanedNodes(child, pRoot, false);
        } else {
            pRoot->AddChild(std::make_unique<CVoNode>(child->GetID()));
            // The old node gives up its ID so that the component isn't found in two places; it now
            // counts as vanished and is pruned with the rest.
            child->SetID(ID_NONE);
            LiftOrphanedNodes(child, pRoot, true);
        }
    }
}

void CVoPanel::PruneNode(CVoNode* pNode)
{
    if (pNode == nullptr)
        return;
    if (pNode->GetID() == ID_FRONT_PLATE_OPENING || GetComponent(pNode->GetID()) != nullptr) {
        PruneChildren(*pNode);
        return;
    }
    // A node without a parent has nothing to remove it from and stays.
    if (CVoNode* parent = pNode->GetParent())
        parent->DeleteChild(pNode);
}

void CVoPanel::PruneChildren(CVoNode& node)
{
    // A pruned child leaves the list, and the next one takes its place.
    for (std::size_t i = 0; i < node.GetChildCount();) {
        const std::size_t count = node.GetChildCount();
        PruneNode(node.GetChild(i));
        if (node.GetChildCount() == count)
            ++i;
    }
}

// Invalid components are collected first and erased after the walk, since erasing inside it would
// invalidate the iterator in use.
void CVoPanel::Repair()
{
    const std::set<int> circuitIds = IdsOfTree(m_nodeCircuitRoot);
    const std::set<int> cabinetIds = IdsOfTree(m_nodeCabinetRoot);
    std::vector<std::uint16_t> marked;
    for (const auto& [id, component] : m_mapComponents) {
        const CVoAssembly* assembly = component->GetAssembly();
        bool invalid = assembly == nullptr;
        if (!invalid && assembly->GetDeviceType() != DEVTYPE_ORPHAN_PANEL_ACCESSORY) {
            const DeviceType type = assembly->GetDeviceType();
            // A cabinet part is excused from the circuit tree; outputs, short circuits and end
            // terminals from the cabinet tree, end terminals whatever the exclusion setting says.
            // A breaker-like device with a circuit node but no cabinet node is therefore removed.
            invalid = (!component->IsCabinetPart() && !circuitIds.contains(id)) ||
                      (type != DEVTYPE_OUTPUT && type != DEVTYPE_SHORT_CIRCUIT && type != DEVTYPE_END_TERMINAL &&
                       !cabinetIds.contains(id));
        }
        if (invalid)
            marked.push_back(id);
    }
    // With nothing to remove, no message appears and the name index stays valid.
    if (marked.empty())
        return;
    MessageBox(LoadResString(IDS_REPAIR_INVALID_NODES));
    ComponentsChanged();
    for (const std::uint16_t id : marked)
        m_mapComponents.erase(id);
}

// Snapshots are panels too, but Clone copies no stacks, so there is no history nested inside them
// to release.
void CVoPanel::ClearUndoRedo()
{
    m_arrUndo.clear();
    m_arrRedo.clear();
}
