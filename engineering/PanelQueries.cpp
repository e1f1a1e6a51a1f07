// CVoPanel members: component queries of the trees.
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "platform/Text.h"

namespace {

// The label rows that circuit diagrams add to output symbols; drag images leave them out.
constexpr int kOutputLabelDataId = -2000;

bool IsListed(const CVoComponent& component, int nFilter, int nExcluded, int nScope)
{
    const DeviceType type = component.GetDeviceType();
    if (nScope == 0 && !component.IsPanelDevice())
        return false;
    if (nScope == 1 && type == DEVTYPE_CABLE && nFilter != DEVTYPE_CABLE)
        return false;
    if (type == nExcluded)
        return false;
    return nFilter != 0 ? type == nFilter : component.IsPhysicalPart();
}

}  // namespace

CVoNode* CVoPanel::GetSelectedNode(TreeType nTreeType) const
{
    const CVoNode* root = GetTreeRoot(nTreeType);
    // Special IDs select nothing, though lifted and opening nodes hold them.
    if (root == nullptr || m_nSelectedId < 0)
        return nullptr;
    return root->FindNode(m_nSelectedId);
}

void CVoPanel::CollectNodesById(const std::vector<int>& arrIds, std::vector<CVoNode*>& arrNodes,
                                TreeType nTreeType) const
{
    const CVoNode* root = GetTreeRoot(nTreeType);
    if (root == nullptr)
        return;
    // A drop of many nodes onto a large tree asks once per node: a table of the component IDs
    // answers at once; any other ID is looked up sorted.
    CComponentIdSet table(kComponentIdCount);
    std::vector<int> others;
    for (const int id : arrIds) {
        if (id >= 0 && id < kComponentIdCount)
            table.Insert(static_cast<std::size_t>(id));
        else
            others.push_back(id);
    }
    std::sort(others.begin(), others.end());
    const auto wanted = [&table, &others](const CVoNode& node) {
        const int id = node.GetID();
        if (id >= 0 && id < kComponentIdCount)
            return table.Contains(static_cast<std::size_t>(id));
        return std::binary_search(others.begin(), others.end(), id);
    };
    if (wanted(*root))
        arrNodes.push_back(const_cast<CVoNode*>(root));
    // Depth first, each node before its children, as CollectChildren lists them.
    const auto walk = [&](const CVoNode& node, const auto& self) -> void {
        for (const auto& child : node.GetChildren()) {
            if (wanted(*child))
                arrNodes.push_back(child.get());
            self(*child, self);
        }
    };
    walk(*root, walk);
}

bool CVoPanel::HasOutputChild(const CVoNode* pNode) const
{
    if (pNode == nullptr)
        return false;
    const auto& children = pNode->GetChildren();
    return std::any_of(children.begin(), children.end(), [&](const std::unique_ptr<CVoNode>& child) {
        return child->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT;
    });
}

void CVoPanel::GetSortedComponentIds(std::vector<int>& arrIds, const std::string& strKeys, int nFilter, int nExcluded,
                                     int nScope) const
{
    CStringArray keys;
    if (!strKeys.empty())
        SplitString(keys, strKeys, ';');

    // Each new ID goes in front of the first entry whose key is greater, so the new IDs end up
    // stably sorted among themselves, and each one stands right before the first entry already
    // in the array whose key is greater than its own. That is what inserting them one by one
    // gives, with every key built once. Entries without a component are never greater.
    std::vector<std::pair<std::string, int>> added;
    for (const auto& [id, component] : m_mapComponents) {
        if (IsListed(*component, nFilter, nExcluded, nScope))
            added.emplace_back(component->GetListSortKey(keys), id);
    }
    if (added.empty())
        return;
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // The greatest key among the entries up to each position: the first entry greater than a
    // key is where this running maximum first exceeds it.
    std::vector<std::optional<std::string>> runningMax;
    runningMax.reserve(arrIds.size());
    std::optional<std::string> greatest;
    for (const int id : arrIds) {
        const auto it =
            id >= 0 && id <= 0xFFFF ? m_mapComponents.find(static_cast<std::uint16_t>(id)) : m_mapComponents.end();
        if (it != m_mapComponents.end()) {
            std::string key = it->second->GetListSortKey(keys);
            if (!greatest || *greatest < key)
                greatest = std::move(key);
        }
        runningMax.push_back(greatest);
    }

    std::vector<int> merged;
    merged.reserve(arrIds.size() + added.size());
    auto next = added.begin();
    for (std::size_t i = 0; i < arrIds.size(); ++i) {
        if (runningMax[i]) {
            while (next != added.end() && next->first < *runningMax[i])
                merged.push_back((next++)->second);
        }
        merged.push_back(arrIds[i]);
    }
    for (; next != added.end(); ++next)
        merged.push_back(next->second);
    arrIds = std::move(merged);
}

void CVoPanel::CollectNodeGraphics(std::vector<std::unique_ptr<CVoDataCollection>>& arrGraphics, int nPage,
                                   TreeType nTreeType, int nID) const
{
    const CVoPaper* page = GetPage(nPage, nTreeType);
    if (page == nullptr)
        return;
    if (nTreeType != TREE_CIRCUIT) {
        CollectBranchGraphics(arrGraphics, *page, m_nodeCabinetRoot.FindNode(nID));
        return;
    }
    CollectBranchGraphics(arrGraphics, *page, m_nodeCircuitRoot.FindNode(nID));
    // The connection lines of a circuit branch belong to its image.
    RectUnion area;
    for (const auto& graphics : arrGraphics) {
        CRect bounds = graphics->GetBoundingRect();
        bounds.NormalizeRect();
        area.Add(bounds);
    }
    if (area.Get().IsRectEmpty())
        return;
    auto lines = std::make_unique<CVoDataCollection>();
    page->CopyDataInRect(*lines, area.Get());
    arrGraphics.push_back(std::move(lines));
}

void CVoPanel::CollectBranchGraphics(std::vector<std::unique_ptr<CVoDataCollection>>& arrGraphics, const CVoPaper& page,
                                     const CVoNode* pNode) const
{
    if (pNode == nullptr)
        return;
    if (pNode->GetID() != ID_FRONT_PLATE_OPENING) {
        const CVoDataCollection* symbol = page.FindSymbolInstance(pNode->GetID());
        if (symbol == nullptr)
            return;
        std::unique_ptr<CVoDataCollection> copy = symbol->Clone();
        while (copy->RemoveDataByID(kOutputLabelDataId)) {
        }
        arrGraphics.push_back(std::move(copy));
    }
    for (const auto& child : pNode->GetChildren())
        CollectBranchGraphics(arrGraphics, page, child.get());
}
