#include "model/Node.h"

#include <utility>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/DeviceTables.h"
#include "model/ProgramData.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoNode, CSerialObject, 1)

namespace {

constexpr int IMAGE_DELETED = 0;
constexpr int IMAGE_CHANNEL_OR_CABLE = 3;
constexpr int IMAGE_DEVICE = 4;
constexpr int IMAGE_CABINET = 15;
constexpr int IMAGE_FRONT_PLATE = 16;
constexpr int IMAGE_FRONT_PLATE_OPENING = 17;
constexpr int IMAGE_PANEL = 18;
constexpr int IMAGE_OUTPUT = 19;
constexpr int IMAGE_CONSUMER = 20;
constexpr int IMAGE_DEFAULT_CATEGORY = 29;

// Kinds that are drawn on the pages but never listed in a tree.
bool IsLeftOutOfTrees(DeviceType nDeviceType) noexcept
{
    return IsBuildingElementType(nDeviceType) || IsChannelPieceType(nDeviceType) ||
           nDeviceType == DEVTYPE_BUILDING_WALL_DUCT || nDeviceType == DEVTYPE_CABLE ||
           nDeviceType == DEVTYPE_ROOM || nDeviceType == DEVTYPE_GRAPHIC;
}

int ImageOf(const CVoComponent& component, DeviceType nDeviceType)
{
    switch (nDeviceType) {
    case DEVTYPE_CABINET:
        return IMAGE_CABINET;
    case DEVTYPE_FRONT_PLATE:
        return IMAGE_FRONT_PLATE;
    case DEVTYPE_CABLE_DUCT_INTERNAL:
    case DEVTYPE_CABLE_DUCT_EXTERNAL:
    case DEVTYPE_CABLE:
        return IMAGE_CHANNEL_OR_CABLE;
    case DEVTYPE_OUTPUT:
        return IMAGE_OUTPUT;
    case DEVTYPE_CONSUMER:
        return IMAGE_CONSUMER;
    case DEVTYPE_CATEGORY:
        return EqualsNoCase(component.GetProperty("DefaultCategory"), "On") ? IMAGE_DEFAULT_CATEGORY : IMAGE_DELETED;
    case DEVTYPE_PANEL:
        return IMAGE_PANEL;
    default:
        return IMAGE_DEVICE;
    }
}

const CVoAssembly* FindAssembly(const AssemblyMap& mapAssemblies, std::int32_t nAssemblyID)
{
    const auto it = mapAssemblies.find(static_cast<std::uint16_t>(nAssemblyID));
    return it == mapAssemblies.end() ? nullptr : it->second.get();
}

TreeItemData NodeData(const CVoNode& node) noexcept
{
    return reinterpret_cast<TreeItemData>(&node);
}

std::string OutputKey(std::int32_t nPanelID, std::int32_t nOutputLinkID)
{
    return Format("%ld:%ld", nPanelID, nOutputLinkID);
}

std::string OutputText(const CVoComponent& output)
{
    return GetFullDeviceName(output) + " - " + output.GetOutputName();
}

} // namespace

CVoNode::~CVoNode() = default;

void CVoNode::Serialize(Archive& ar)
{
    CSerialObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_nID);
        bool bExpanded = m_bExpanded;
        ar.SerializeBool(bExpanded);
        ar.SerializeObjects(m_listChildren);
    } else {
        // Nothing changes unless the whole record, subtree included, could be read.
        std::int32_t nID = 0;
        bool bExpanded = false;
        std::vector<std::unique_ptr<CVoNode>> listRead;
        ar >> nID;
        ar.SerializeBool(bExpanded);
        ar.SerializeObjects(listRead);
        m_nID = nID;
        m_bExpanded = bExpanded;
        for (auto& pChild : listRead)
            m_listChildren.push_back(std::move(pChild));
    }
    for (auto& pChild : m_listChildren)
        pChild->m_pParent = this;
}

std::size_t CVoNode::IndexOf(const CVoNode* pNode) const noexcept
{
    std::size_t nIndex = 0;
    while (nIndex < m_listChildren.size() && m_listChildren[nIndex].get() != pNode)
        ++nIndex;
    return nIndex;
}

CVoNode* CVoNode::AddChild(std::unique_ptr<CVoNode> pNode)
{
    if (!pNode)
        return nullptr;
    pNode->m_pParent = this;
    m_listChildren.push_back(std::move(pNode));
    return m_listChildren.back().get();
}

void CVoNode::DeleteChild(CVoNode* pNode)
{
    const std::size_t nIndex = IndexOf(pNode);
    if (pNode != nullptr && nIndex < m_listChildren.size())
        m_listChildren.erase(m_listChildren.begin() + static_cast<std::ptrdiff_t>(nIndex));
}

std::unique_ptr<CVoNode> CVoNode::RemoveChild(CVoNode* pNode)
{
    const std::size_t nIndex = IndexOf(pNode);
    if (pNode == nullptr || nIndex == m_listChildren.size())
        return nullptr;
    std::unique_ptr<CVoNode> pRemoved = std::move(m_listChildren[nIndex]);
    m_listChildren.erase(m_listChildren.begin() + static_cast<std::ptrdiff_t>(nIndex));
    return pRemoved;
}

CVoNode* CVoNode::FindNode(int nID) const
{
    for (const auto& pChild : m_listChildren) {
        if (pChild->m_nID == nID)
            return pChild.get();
        if (CVoNode* pFound = pChild->FindNode(nID))
            return pFound;
    }
    return nullptr;
}

TreeItemId CVoNode::FindTreeItem(int nID) const
{
    const CVoNode* pNode = FindNode(nID);
    return pNode == nullptr ? 0 : pNode->m_hTreeItem;
}

std::unique_ptr<CVoNode> CVoNode::Clone() const
{
    auto pClone = std::make_unique<CVoNode>(m_nID);
    pClone->m_pParent = m_pParent;
    pClone->m_bExpanded = m_bExpanded;
    for (const auto& pChild : m_listChildren) {
        std::unique_ptr<CVoNode> pChildClone = pChild->Clone();
        pClone->AddChild(std::move(pChildClone));
    }
    return pClone;
}

void CVoNode::ExpandAll()
{
    m_bExpanded = true;
    for (auto& pChild : m_listChildren)
        pChild->ExpandAll();
}

void CVoNode::CollapseAll()
{
    if (m_pParent != nullptr)
        m_bExpanded = false;
    for (auto& pChild : m_listChildren)
        pChild->CollapseAll();
}

bool CVoNode::MoveUp()
{
    if (m_pParent == nullptr)
        return false;
    auto& siblings = m_pParent->m_listChildren;
    const std::size_t nIndex = m_pParent->IndexOf(this);
    if (nIndex == 0 || nIndex >= siblings.size())
        return false;
    std::swap(siblings[nIndex - 1], siblings[nIndex]);
    return true;
}

bool CVoNode::MoveDown()
{
    if (m_pParent == nullptr)
        return false;
    auto& siblings = m_pParent->m_listChildren;
    const std::size_t nIndex = m_pParent->IndexOf(this);
    if (nIndex + 1 >= siblings.size())
        return false;
    std::swap(siblings[nIndex], siblings[nIndex + 1]);
    return true;
}

void CVoNode::ReplaceId(int nOldID, int nNewID)
{
    for (auto& pChild : m_listChildren) {
        if (pChild->m_nID == nOldID)
            pChild->m_nID = nNewID;
        pChild->ReplaceId(nOldID, nNewID);
    }
}

void CVoNode::CollectChildren(std::vector<CVoNode*>& arrNodes, bool bRecursive) const
{
    for (const auto& pChild : m_listChildren) {
        arrNodes.push_back(pChild.get());
        if (bRecursive)
            pChild->CollectChildren(arrNodes, true);
    }
}

void CVoNode::CollectIds(std::vector<int>& arrIds) const
{
    arrIds.push_back(m_nID);
    for (const auto& pChild : m_listChildren)
        pChild->CollectIds(arrIds);
}

void CVoNode::CollectLeaves(std::vector<CVoNode*>& arrNodes) const
{
    if (m_listChildren.empty()) {
        arrNodes.push_back(const_cast<CVoNode*>(this));
        return;
    }
    for (const auto& pChild : m_listChildren)
        pChild->CollectLeaves(arrNodes);
}

CVoComponent* CVoNode::GetComponent(const ComponentMap& mapComponents) const
{
    // Special IDs are negative and must not be taken for the object IDs at the top of the range.
    if (m_nID < 0 || m_nID > 0xFFFF)
        return nullptr;
    const auto it = mapComponents.find(static_cast<std::uint16_t>(m_nID));
    return it == mapComponents.end() ? nullptr : it->second.get();
}

int CVoNode::GetAssemblyId(const ComponentMap& mapComponents) const
{
    const CVoComponent* pComponent = GetComponent(mapComponents);
    return pComponent == nullptr ? ID_NONE : pComponent->GetAssemblyID();
}

DeviceType CVoNode::GetDeviceType(const ComponentMap& mapComponents) const
{
    const CVoComponent* pComponent = GetComponent(mapComponents);
    const CVoAssembly* pAssembly = pComponent == nullptr ? nullptr : pComponent->GetAssembly();
    return pAssembly == nullptr ? DEVTYPE_UNDEFINED : pAssembly->GetDeviceType();
}

bool CVoNode::IsDoorDevice(const ComponentMap& mapComponents) const
{
    const CVoComponent* pComponent = GetComponent(mapComponents);
    const CVoAssembly* pAssembly = pComponent == nullptr ? nullptr : pComponent->GetAssembly();
    return pAssembly != nullptr && pAssembly->IsDoorDevice();
}

bool CVoNode::IsCabinetPart(const ComponentMap& mapComponents) const
{
    const CVoComponent* pComponent = GetComponent(mapComponents);
    const CVoAssembly* pAssembly = pComponent == nullptr ? nullptr : pComponent->GetAssembly();
    return pAssembly != nullptr && pAssembly->IsCabinetPart();
}

std::string CVoNode::GetObjectProperty(const ComponentMap& mapComponents, const std::string& strKey) const
{
    const CVoComponent* pComponent = GetComponent(mapComponents);
    const CVoAssembly* pAssembly = pComponent == nullptr ? nullptr : pComponent->GetAssembly();
    if (pAssembly == nullptr)
        return {};
    return pComponent->HasOwnProperty(strKey) ? pComponent->GetProperty(strKey) : pAssembly->GetProperty(strKey);
}

void CVoNode::NumberSortIndex(const ComponentMap& mapComponents, int& nCounter) const
{
    if (CVoComponent* pComponent = GetComponent(mapComponents)) {
        pComponent->SetProperty("SortIndexID", Format("%06ld", nCounter));
        ++nCounter;
    }
    for (const auto& pChild : m_listChildren)
        pChild->NumberSortIndex(mapComponents, nCounter);
}

void CVoNode::NumberDeviceNames(const ComponentMap& mapComponents, bool bFunctionLocation)
{
    // A device's cable is named before the device.
    for (auto it = m_listChildren.rbegin(); it != m_listChildren.rend(); ++it) {
        const CVoComponent* pChildComponent = (*it)->GetComponent(mapComponents);
        if (pChildComponent != nullptr && pChildComponent->GetDeviceType() == DEVTYPE_CABLE) {
            (*it)->NumberDeviceNames(mapComponents, bFunctionLocation);
            break;
        }
    }

    CVoComponent* pComponent = GetComponent(mapComponents);
    const CVoAssembly* pAssembly = pComponent == nullptr ? nullptr : pComponent->GetAssembly();
    if (pAssembly != nullptr && pComponent->GetDeviceName().find('?') != std::string::npos) {
        std::string strPrefix = pAssembly->GetPrefix();
        if (strPrefix.empty())
            strPrefix = "N";
        const auto it = NextDeviceNumbers.find(strPrefix);
        const std::int32_t nNumber = it == NextDeviceNumbers.end() ? 1 : it->second;
        NextDeviceNumbers[strPrefix] = NextDeviceNumberAfter(nNumber);
        const bool bDash = bFunctionLocation && pComponent->IsNameableDevice();
        pComponent->SetDeviceName(Format(bDash ? "-%s%ld" : "%s%ld", strPrefix.c_str(), nNumber));
    }

    for (auto& pChild : m_listChildren) {
        pChild->m_pParent = this;
        pChild->NumberDeviceNames(mapComponents, bFunctionLocation);
    }
}

void CVoNode::FillTreeCtrl(ITreeControl& tree, const ComponentMap& mapComponents, const AssemblyMap& mapAssemblies,
                           const PartRecordMap* pPartRecords, TreeItemId hParent,
                           const std::vector<CVoComponent*>* pOutputs, OutputNodeMap* pOutputNodes)
{
    const bool bShowOutputs = pOutputs != nullptr && pOutputNodes != nullptr;
    const CVoComponent* pOwnComponent = GetComponent(mapComponents);

    for (auto& pChild : m_listChildren) {
        CVoNode& child = *pChild;
        child.m_pParent = this;

        const CVoComponent* pComponent = child.GetComponent(mapComponents);
        if (pComponent == nullptr) {
            const bool bOpening = child.m_nID == ID_FRONT_PLATE_OPENING;
            const int nImage = bOpening ? IMAGE_FRONT_PLATE_OPENING : IMAGE_DELETED;
            const TreeItemId hItem =
                tree.InsertItem(hParent, bOpening ? LoadResString(IDS_FRONT_PLATE_OPENING) : "Deleted", nImage, nImage);
            child.m_hTreeItem = hItem;
            tree.SetItemData(hItem, NodeData(child));
            child.FillTreeCtrl(tree, mapComponents, mapAssemblies, pPartRecords, hItem, pOutputs, pOutputNodes);
            if (child.m_bExpanded)
                tree.Expand(hItem);
            continue;
        }

        const CVoAssembly* pAssembly = FindAssembly(mapAssemblies, pComponent->GetAssemblyID());
        if (pAssembly == nullptr || IsLeftOutOfTrees(pAssembly->GetDeviceType()))
            continue;

        const DeviceType nDeviceType = pComponent->GetDeviceType();
        std::string strText = GetFullDeviceName(*pComponent) + " - " + pComponent->GetDescription();
        if (nDeviceType == DEVTYPE_OUTPUT)
            strText = OutputText(*pComponent);
        else if (!bShowOutputs && nDeviceType == DEVTYPE_CATEGORY)
            strText = pComponent->GetDeviceName();
        const int nImage = ImageOf(*pComponent, nDeviceType);

        TreeItemId hUnder = hParent;
        const CVoNode* pOutputNode = nullptr;
        if (bShowOutputs) {
            const std::int32_t nPanelID = pOwnComponent != nullptr ? pOwnComponent->GetPanelID() : m_nID;
            const auto it = pOutputNodes->find(OutputKey(nPanelID, pComponent->GetOutputLinkID()));
            if (it != pOutputNodes->end() && it->second) {
                pOutputNode = it->second.get();
                hUnder = pOutputNode->m_hTreeItem;
            }
        }
        const TreeItemId hItem = tree.InsertItem(hUnder, strText, nImage, nImage);
        if (pOutputNode != nullptr && pOutputNode->m_bExpanded)
            tree.Expand(hUnder);

        if (bShowOutputs && nDeviceType == DEVTYPE_PANEL) {
            const std::int32_t nPanelID = pComponent->GetPanelID();
            for (const CVoComponent* pOutput : *pOutputs) {
                if (pOutput == nullptr || pOutput->GetPanelID() != nPanelID)
                    continue;
                const std::int32_t nOutputLinkID = pOutput->GetOutputLinkID();
                const TreeItemId hOutput = tree.InsertItem(hItem, OutputText(*pOutput), IMAGE_OUTPUT, IMAGE_OUTPUT);
                tree.SetItemData(hOutput, static_cast<TreeItemData>(static_cast<std::intptr_t>(nOutputLinkID)));
                auto pNode = std::make_unique<CVoNode>();
                pNode->m_hTreeItem = hOutput;
                pNode->m_bExpanded = pOutput->GetProperty("Expanded") == "On";
                pOutputNodes->insert_or_assign(OutputKey(nPanelID, nOutputLinkID), std::move(pNode));
            }
        }

        child.m_hTreeItem = hItem;
        tree.SetItemData(hItem, NodeData(child));
        child.FillTreeCtrl(tree, mapComponents, mapAssemblies, pPartRecords, hItem, pOutputs, pOutputNodes);
        if (child.m_bExpanded)
            tree.Expand(hItem);
    }
}
