// CVoPanel members: panel pages, their numbering and tree display.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataText.h"
#include "drawing/DisplayNames.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceNames.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "model/SymbolInstances.h"
#include "platform/DeviceContext.h"
#include "resources/StringTable.h"

namespace {

constexpr int kTreeImageCircuits = 6;
constexpr int kTreeImageCabinets = 13;
// Cabinet drawings are looked at as one: every page takes the view of the one just moved.
void ShareView(const CVoPanel::PageArray& pages, const CVoPaper& page)
{
    for (const auto& other : pages)
        if (other.get() != &page)
            other->SetView(page.GetZoom(), page.GetViewOrigin());
}

CVoDataCollection* FindTitleBlockOf(const CVoPaper& page)
{
    for (const auto& object : page.GetObjects()) {
        if (object->GetDataID() == DATAID_TITLE_BLOCK)
            return object.get();
    }
    return nullptr;
}

// Whether the two blocks are copies of one frame: the same members, or texts of the same formula
// at the same place where one of them has resolved its own.
bool AreCopiesOfOneFrame(const CVoDataCollection& one, const CVoDataCollection& other)
{
    const CVoDataCollection::MemberRange ones = one.Members();
    const CVoDataCollection::MemberRange others = other.Members();
    auto it = ones.begin();
    auto there = others.begin();
    for (; it != ones.end() && there != others.end(); ++it, ++there) {
        const CVoData* a = *it;
        const CVoData* b = *there;
        if (a == b)
            continue;
        const auto* textA = dynamic_cast<const CVoDataText*>(a);
        const auto* textB = dynamic_cast<const CVoDataText*>(b);
        if (textA == nullptr || textB == nullptr || textA->GetFormula().empty() ||
            textA->GetFormula() != textB->GetFormula() || textA->GetReference() != textB->GetReference())
            return false;
    }
    return it == ones.end() && there == others.end();
}

}  // namespace

void CVoPanel::CollectTreeOutputs(int nPanelIndex, std::vector<CVoComponent*>& arrOutputs)
{
    std::vector<CVoNode*> nodes;
    m_nodeCircuitRoot.CollectChildren(nodes, true);
    for (CVoNode* node : nodes) {
        CVoComponent* component = node->GetComponent(m_mapComponents);
        if (component == nullptr || component->GetDeviceType() != DEVTYPE_OUTPUT)
            continue;
        component->SetPanelID(nPanelIndex);
        component->SetOutputLinkID(node->GetID());
        if (node->IsExpanded())
            component->SetProperty("Expanded", "On");
        else
            component->RemoveProperty("Expanded");
        arrOutputs.push_back(component);
    }
}

void CVoPanel::FillTree(ITreeControl& tree, const AssemblyMap& mapAssemblies, const PartRecordMap* pPartRecords,
                        TreeType nTreeType)
{
    if (nTreeType != TREE_CIRCUIT && nTreeType != TREE_CABINET)
        return;
    CVoNode& root = nTreeType == TREE_CIRCUIT ? m_nodeCircuitRoot : m_nodeCabinetRoot;

    // The fill skips nodes it does not show; without this, a skipped node would keep the item of
    // an earlier fill, which no longer exists, and selecting it would reach a deleted item.
    std::vector<CVoNode*> nodes;
    root.CollectChildren(nodes, true);
    for (CVoNode* node : nodes)
        node->SetTreeItem(0);

    const bool circuit = nTreeType == TREE_CIRCUIT;
    const int image = circuit ? kTreeImageCircuits : kTreeImageCabinets;
    const TreeItemId item =
        tree.InsertItem(0, LoadResString(circuit ? IDS_TREE_CIRCUITS : IDS_TREE_CABINETS), image, image);
    tree.SetItemData(item, reinterpret_cast<TreeItemData>(&root));
    root.SetTreeItem(item);
    root.FillTreeCtrl(tree, m_mapComponents, mapAssemblies, pPartRecords, item, nullptr, nullptr);
    if (root.IsExpanded())
        tree.Expand(item);

    const TreeItemId selected = root.FindTreeItem(m_nSelectedId);
    if (selected != 0) {
        tree.SelectItem(selected);
        tree.EnsureVisible(selected);
    }
}

bool CVoPanel::UpdateQuantitiesAndNumbering(AssemblyMap& mapAssemblies)
{
    return UpdateQuantitiesAndNumbering(CountedAssemblies(mapAssemblies));
}

bool CVoPanel::UpdateQuantitiesAndNumbering(const CountedAssemblies& assemblies)
{
    // The count's walk over the components asks the record of the last naming along.
    bool unchanged = m_naming.BeginReplay(m_mapComponents);
    AnnotationRecord::Identity seen;
    for (const auto& [id, component] : m_mapComponents) {
        assemblies.Add(*component);
        unchanged = unchanged && m_naming.Matches(id, *component, component->GetEditTick(), seen);
    }
    if (unchanged && m_naming.EndReplay(seen, {&m_nodeCircuitRoot, &m_nodeCabinetRoot}))
        return true;
    bool settled = false;
    const bool automatic = RunAnnotation(m_mapComponents, {&m_nodeCircuitRoot, &m_nodeCabinetRoot}, &settled);
    if (automatic)
        NumberEndTerminals();
    if (settled)
        m_naming.Record(m_mapComponents);
    else
        m_naming.Forget();
    return settled;
}

void CVoPanel::NumberEndTerminals()
{
    std::vector<CVoNode*> terminals;
    CollectEndTerminalNodes(&m_nodeCircuitRoot, terminals);
    std::map<std::string, int> lastNumbers;
    for (const CVoNode* node : terminals) {
        CVoComponent* component = node->GetComponent(m_mapComponents);
        if (component == nullptr)
            continue;
        int& number = lastNumbers[component->GetProperty(Key::TerminalName)];
        const int poles = std::min(component->GetNumberOfPoles(), 4);
        for (int k = 1; k <= poles; ++k)
            component->SetProperty("TerminalID" + FormatLong(k), FormatLong(++number));
    }
}

CVoPaper* CVoPanel::AddCabinetPage()
{
    CVoPaper* page = m_arrCabinetPages.emplace_back(std::make_unique<CVoPaper>()).get();
    page->SetPageID(static_cast<int>(m_arrCabinetPages.size()));
    page->SetSnapSize(10 * UnitsPerMm);
    return page;
}

CVoPaper* CVoPanel::AddCircuitPage()
{
    CVoPaper* page = m_arrCircuitPages.emplace_back(std::make_unique<CVoPaper>()).get();
    page->SetPageID(static_cast<int>(m_arrCircuitPages.size()));
    if (m_arrCircuitPages.size() == 1)
        AddCrossReferenceSymbol(*page, -1.0f, 0, 0, 0);

    // Each label sits on the row the title block draws for it: the rows end at the bottom of the
    // band, so the last define is on the lowest row whatever the number of defines.
    const int defines = static_cast<int>(PropertyGridDefines.size());
    const CircuitLabelRows rows = GetCircuitLabelRows(defines, IsGeneralIncludeSymbolLabels());
    const int x = CircuitLabelWidth - CircuitColumnWidth / 4 - CircuitColumnWidth / 2;
    const int y0 =
        CircuitDiagramHeight - 2 * CircuitHeaderHeight - CircuitRowHeight / 2 - CircuitBlockCount * CircuitColumnWidth;
    for (int i = rows.nFirst; i < defines; ++i) {
        auto label = std::make_unique<CVoDataText>();
        label->SetValue(GetPropertyDisplayName(PropertyGridDefines[static_cast<std::size_t>(i)]));
        label->SetReference(CPoint(x, y0 + (defines - CircuitRowCount - i) * CircuitRowHeight));
        label->SetHeight(CircuitTextHeight);
        label->SetHorizontal(HALIGN_CENTER);
        label->SetVertical(VALIGN_MIDDLE);
        page->AddData(std::move(label));
    }

    const CPoint size = GetCircuitPageSize();
    page->SetPageSize(size.x, size.y);
    RebuildSharedTitleBlock(*page, TITLEBLOCK_CIRCUIT, rows.nCount);
    page->SetProperty("PageDescriptionID", LoadResString(IDS_PAGE_CIRCUIT_DIAGRAM));
    page->SetProperty("PageLabelID", GetProperty(Key::PanelName));
    if (m_arrCircuitPages.size() > 1)
        page->SharePagePropertiesWith(*m_arrCircuitPages[m_arrCircuitPages.size() - 2]);
    return page;
}

void CVoPanel::RenumberPages(PropertyMapArray& stack)
{
    for (auto* pages : {&m_arrCircuitPages, &m_arrCabinetPages}) {
        int count = static_cast<int>(pages->size());
        // The wiring model after the cabinet pages is neither shown nor printed, so not counted.
        if (pages == &m_arrCabinetPages)
            count = std::min(count, kShownCabinetPageCount);
        for (int i = 0; i < count; ++i) {
            CVoPaper& page = *(*pages)[static_cast<std::size_t>(i)];
            page.SetNumberOfPages(count);
            page.SetPageID(i + 1);
            // The pages of a panel differ in their number alone: they hold their properties once.
            if (i > 0)
                page.SharePagePropertiesWith(*(*pages)[static_cast<std::size_t>(i - 1)]);
        }
    }

    // The caller's list is given back as it came, so that one list can serve several panels.
    const std::size_t size = stack.size();
    stack.push_back(&m_mapProperties);
    const bool functionLocation = IsGeneralFunctionLocationMode();
    ResolvedTextCache cache;
    // A circuit page's frame starts as a copy of the one before, already resolved: the texts that
    // show what that page showed stay shared, and only the page numbers are a page's own.
    // What a page then shows as the page before it did is held as a few groups, which the
    // pages after it share in turn.
    const CVoDataCollection* previous = nullptr;
    for (auto& page : m_arrCircuitPages) {
        CVoDataCollection* block = FindTitleBlockOf(*page);
        const bool copied = block != nullptr && previous != nullptr && AreCopiesOfOneFrame(*block, *previous);
        if (copied)
            block = page->ReplaceObject(block, previous->ShareClone());
        ResolveTexts(*page, stack, m_mapComponents, functionLocation, cache);
        if (copied)
            block->GroupSharedMembers();
        previous = block;
    }
    for (auto* pages : {&m_arrCabinetPages, &m_arrDocumentPages})
        for (auto& page : *pages)
            ResolveTexts(*page, stack, m_mapComponents, functionLocation, cache);
    stack.resize(size);
}

CVoPaper* CVoPanel::GetPage(int nIndex, TreeType nTreeType) const
{
    const PageArray* pages = nullptr;
    if (nTreeType == TREE_CIRCUIT)
        pages = &m_arrCircuitPages;
    else if (nTreeType == TREE_CABINET)
        pages = &m_arrCabinetPages;
    if (pages == nullptr || nIndex < 0 || static_cast<std::size_t>(nIndex) >= pages->size())
        return nullptr;
    return (*pages)[static_cast<std::size_t>(nIndex)].get();
}

int CVoPanel::CenterOnPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point)
{
    CVoPaper* page = GetPage(nPage, nTreeType);
    if (page == nullptr)
        return 0;
    const bool moved = page->CenterOnPoint(dc, client, point);
    if (nTreeType == TREE_CABINET)
        ShareView(m_arrCabinetPages, *page);
    return moved ? 1 : 0;
}

int CVoPanel::ZoomAtPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point,
                          bool bZoomIn)
{
    CVoPaper* page = GetPage(nPage, nTreeType);
    if (page == nullptr)
        return 0;
    const bool zoomed = page->ZoomAtPoint(dc, client, point, bZoomIn);
    if (nTreeType == TREE_CABINET)
        ShareView(m_arrCabinetPages, *page);
    return zoomed ? 1 : 0;
}

CVoComponent* CVoPanel::HitTestComponent(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                         CPoint point)
{
    m_nSelectedId = ID_NONE;
    const CVoPaper* page = GetPage(nPage, nTreeType);
    if (page == nullptr)
        return nullptr;
    const int id = page->FindComponentAt(dc, client, point, -1, false);
    CVoComponent* component = GetComponent(id);
    if (component != nullptr)
        m_nSelectedId = id;
    return component;
}

CVoDataCollection* CVoPanel::FindSymbolInstance(int nPage, TreeType nTreeType, int nComponentID) const
{
    const CVoPaper* page = GetPage(nPage, nTreeType);
    if (page == nullptr || GetComponent(nComponentID) == nullptr)
        return nullptr;
    return page->FindSymbolInstance(nComponentID);
}

CVoNode* CVoPanel::FindFrontPlateSectionAt(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType,
                                           CPoint point, int nFrontPlateID)
{
    const CVoComponent* plate = GetComponent(nFrontPlateID);
    if (plate == nullptr || plate->GetDeviceType() != DEVTYPE_FRONT_PLATE)
        return nullptr;

    const CVoPaper* page = GetPage(nPage, nTreeType);
    const CVoDataCollection* instance = page == nullptr ? nullptr : page->FindSymbolInstance(nFrontPlateID);
    const CVoAssembly* assembly = plate->GetAssembly();
    if (instance != nullptr) {
        const CPoint p = page->DeviceToPage(dc, client, point);
        CRect rect = instance->GetBoundingRect();
        rect.NormalizeRect();
        if (rect.PtInRect(p) && assembly != nullptr) {
            // Catalog values can be anything; 64-bit sums keep a wild one from wrapping into a hit.
            const std::int64_t top = rect.bottom;
            const int count = std::min(assembly->GetNumberOfCutOuts(), MaxFrontPlateOpenings);
            for (int k = 0; k < count; ++k) {
                const auto opening = static_cast<std::size_t>(k);
                const std::int64_t w = assembly->GetLengthProperty(OpeningKey(Key::InnerWidth, opening));
                const std::int64_t h = assembly->GetLengthProperty(OpeningKey(Key::InnerHeight, opening));
                const std::int64_t ox = assembly->GetLengthProperty(OpeningKey(Key::InnerOffsetX, opening));
                const std::int64_t oy = assembly->GetLengthProperty(OpeningKey(Key::InnerOffsetY, opening));
                const std::int64_t left = rect.left + ox;
                const std::int64_t bottom = top - oy - h / 2;
                if (p.x >= left && p.x < left + w && p.y >= bottom && p.y < bottom + h) {
                    const CVoNode* node = m_nodeCabinetRoot.FindNode(nFrontPlateID);
                    CVoNode* section = node == nullptr ? nullptr : node->GetChild(opening);
                    if (section != nullptr)
                        return section;
                    break;
                }
            }
        }
    }

    // The plate itself, when the cabinet tree holds exactly one node with its ID.
    std::vector<CVoNode*> nodes;
    CollectNodesById({nFrontPlateID}, nodes, TREE_CABINET);
    return nodes.size() == 1 ? nodes.front() : nullptr;
}

void CVoPanel::DrawSelectedComponent(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    const CVoDataCollection* instance = FindSymbolInstance(nPage, nTreeType, m_nSelectedId);
    if (instance == nullptr)
        return;
    GetPage(nPage, nTreeType)->PrepareDC(dc, client);
    std::unique_ptr<CVoDataCollection> highlight = instance->Clone();
    highlight->ApplyHighlightColor(static_cast<int>(nTreeType));
    highlight->Draw(dc);
}
