// CVoPanel members: circuit diagram generation.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

constexpr int kLastLevel = CircuitBlockCount - 1;
// Lengths are in drawing units, so each millimetre figure has to be multiplied by UnitsPerMm.
constexpr int kMargin = 10 * UnitsPerMm;
constexpr int kGridRight = CircuitGridLeft + CircuitColumnCount * CircuitColumnWidth;
// The bottom of the cell grid, where the outgoing lines meet the label band.
constexpr int kGridBottom = CircuitGridTop - CircuitBlockCount * CircuitBlockHeight - 2 * kMargin;
constexpr int kOutputLabelDataId = -2000;
constexpr int kSummarySize = 7 * UnitsPerMm;

// Heights grow upwards: level 0 starts at CircuitGridTop and each further level lies one block
// height lower. LevelTop(nLevel + 1) is therefore also the bottom edge of level nLevel, which the
// connection lines use.
constexpr int LevelTop(int nLevel) { return CircuitGridTop - nLevel * CircuitBlockHeight; }
constexpr int ColumnCentre(int nColumn) { return CircuitCellCentre(nColumn, 0).x; }

// The centre height of label row i of n defines: the last define sits on the lowest row.
int LabelRowCentre(int nRow, int nDefines)
{
    // Rows are counted down from the grid bottom and right-aligned to the band. With 10 rows and 4
    // defines, row 0 lies 6.5 row heights below the grid bottom and row 3 lies 9.5 below it, in
    // the last row.
    return kGridBottom - (CircuitRowCount - nDefines + nRow + 1) * CircuitRowHeight + CircuitRowHeight / 2;
}

void AddLine(CVoDataCollection& target, int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    target.AddData(std::move(line));
}

// Lines and cross references do not count. An overflow page already carries a reference when its
// first device is placed, so testing for an empty object list would not do here.
bool HoldsSymbol(const CVoPaper& page)
{
    return std::any_of(page.GetObjects().begin(), page.GetObjects().end(),
                       [](const auto& object) { return object->GetDataID() == DATAID_SYMBOL_INSTANCE; });
}

// Looks at direct children only, not at deeper descendants.
bool IsChildOf(const CVoNode& parent, int nID)
{
    return std::any_of(parent.GetChildren().begin(), parent.GetChildren().end(),
                       [nID](const auto& child) { return child->GetID() == nID; });
}

// The symbol of a consumer summary: the plain symbol scaled into 7 mm with a white band below
// for the count. Null for a symbol with nothing in it, which has no size to scale by.
std::unique_ptr<CVoDataCollection> MakeLabelSymbol(const CVoDataCollection& plain)
{
    if (plain.IsEmpty())
        return nullptr;
    auto label = plain.Clone();
    const CRect bounds = label->GetBoundingRect();
    const int width = bounds.Width();
    const int height = bounds.Height();
    if (width <= 0 && height <= 0)
        return nullptr;
    // A flat symbol (a line) scales by the side it has.
    float factor = 1.0f;
    // The smaller ratio wins, so the symbol fits the square in both directions. A symbol 28 mm
    // wide and 14 mm high gets min(7/14, 7/28) = 0.25 and becomes 7 by 3.5 mm.
    if (width > 0 && height > 0)
        factor = std::min(static_cast<float>(kSummarySize) / height, static_cast<float>(kSummarySize) / width);
    else
        factor = static_cast<float>(kSummarySize) / std::max(width, height);
    label->Scale(factor);
    label->SetPenWidth(250);
    // The bounds are measured again after scaling, and the symbol is centred on the origin.
    // AddConsumerSummary relies on this when it puts the count at x = 0 and then moves the whole
    // label by an offset.
    const CRect scaled = label->GetBoundingRect();
    label->Offset(-scaled.CenterPoint().x, -scaled.CenterPoint().y);
    const CRect body = label->GetBodyRect();
    const int lower = std::min(body.top, body.bottom);
    const int upper = std::max(body.top, body.bottom);
    const COLORREF white = RGB(255, 255, 255);
    auto band = CVoDataPolygon::CreateRectangle(body.left - UnitsPerMm, upper + UnitsPerMm, body.right + UnitsPerMm,
                                                lower - 4 * UnitsPerMm, true, white, white, 0);
    // The band goes to the head of the collection so that it comes before the symbol's own data
    // and does not cover it. It reaches 4 mm below the body to make room for the count.
    label->AddDataHead(std::move(band));
    return label;
}

}  // namespace

// Looking up a node that has no cell yet creates a default one. Callers hold the returned
// reference while other cells are added, so the map has to be of a kind that keeps its elements in
// place when it grows. Use find on the map where an entry must not be created.
CVoPanel::CRyCircuitCell& CVoPanel::CircuitCell(const CVoNode* pNode) { return m_mapCircuitCells[pNode]; }

// Throws away the old pages and draws the whole tree anew. Sources and overrides are settled
// first, because they change component properties that the drawing may show. The result is the
// page on which the top level ended; pages made for deep subtrees may follow it in the array.
CVoPaper* CVoPanel::RebuildCircuitDiagrams()
{
    m_arrCircuitPages.clear();
    m_mapCircuitCells.clear();
    if (IsPowerLossAvailable())
        DeriveCircuitSources();
    RemoveCircuitOverrides(&m_nodeCircuitRoot);
    CVoPaper* page = AddCircuitPage();
    int column = 0;
    int level = 0;
    page = DrawCircuitNode(&m_nodeCircuitRoot, page, column, level, true);
    // The cells are keyed by raw node pointers and serve only this one run, so none may outlive
    // it: a later change to the tree would leave dangling keys.
    m_mapCircuitCells.clear();
    return page;
}

void CVoPanel::DeriveCircuitSources()
{
    for (const auto& [id, component] : m_mapComponents) {
        const DeviceType type = component->GetDeviceType();
        // A range test on the enumeration: the order of the DeviceType values decides which
        // devices are handled here, so a new value placed between these two is included as well.
        if (type < DEVTYPE_CIRCUIT_BREAKER || type > DEVTYPE_AUXILIARY_CONTACT)
            continue;
        const CVoNode* node = m_nodeCircuitRoot.FindNode(id);
        if (node == nullptr)
            continue;
        const CVoNode* parent = node->GetParent();
        const CVoComponent* source = nullptr;
        // A device directly below the root has nothing feeding it. Its phase is reset, and the
        // null source becomes an empty name and the ID -1 below.
        if (parent == nullptr || parent == &m_nodeCircuitRoot) {
            component->SetPhaseNumber(-1);
        } else {
            const CVoComponent* feeding = parent->GetComponent(m_mapComponents);
            source = feeding;
            const int named = component->GetSourceID();
            const CVoComponent* sibling = named != id ? GetComponent(named) : nullptr;
            // A source already named on the component is kept only if it is another child of the
            // same parent with at least as many poles. Otherwise the parent's device becomes the
            // source.
            if (sibling != nullptr && IsChildOf(*parent, named) && sibling->GetPoleCount() >= component->GetPoleCount())
                source = sibling;
            const int phase = component->GetPhaseNumber();
            // A phase choice is dropped when the feeding device does not have that phase, or when
            // both have the same number of poles and there is nothing to choose. Phase 2 of a
            // 3-pole feeder stays for a 1-pole device; phase 3 below a 1-pole feeder becomes -1.
            // The test uses the parent's device even if a sibling was taken as source.
            if (feeding != nullptr && phase > 0 &&
                (feeding->GetNumberOfPoles() < phase || feeding->GetNumberOfPoles() == component->GetNumberOfPoles()))
                component->SetPhaseNumber(-1);
        }
        component->SetSource(source != nullptr ? source->GetDeviceName() : std::string());
        component->SetSourceID(source != nullptr ? GetComponentId(source) : -1);
    }
}

// Walks down through devices that have children and takes their own power and cable values away;
// these values are kept on outputs at the ends of the tree. A child without a component is skipped
// together with everything below it.
void CVoPanel::RemoveCircuitOverrides(const CVoNode* pNode)
{
    if (pNode == nullptr)
        return;
    for (const auto& child : pNode->GetChildren()) {
        CVoComponent* component = child->GetComponent(m_mapComponents);
        if (component == nullptr)
            continue;
        const bool output = component->GetDeviceType() == DEVTYPE_OUTPUT;
        if (child->GetChildCount() > 0 && !output) {
            for (const PropertyKey& key : {Key::Power, Key::CableType, Key::CableLength})
                component->RemoveProperty(key);
            RemoveCircuitOverrides(child.get());
        } else if (child->GetChildCount() == 0 && output) {
            // Each of the three keys ends up as the output's own property: values already entered
            // stay, and missing ones are added empty before the rating is written.
            for (const PropertyKey& key : {Key::Power, Key::CableType, Key::CableLength}) {
                if (!component->HasOwnProperty(key))
                    component->SetProperty(key, "");
            }
            WriteOutputRating(*child, *component);
        }
    }
}

// Draws the children of pNode depth first. The column is shared by reference through the
// recursion, so a sibling starts to the right of everything drawn below the one before it. The
// level is shared too, and is put back by the caller after each descent. The returned page may
// differ from the one passed in, and drawing must go on there.
CVoPaper* CVoPanel::DrawCircuitNode(const CVoNode* pNode, CVoPaper* pPage, int& nColumn, int& nLevel, bool bTopLevel)
{
    if (pNode == nullptr || pPage == nullptr)
        return pPage;
    const int defines = static_cast<int>(PropertyGridDefines.size());
    const bool symbolLabels = IsGeneralIncludeSymbolLabels();
    const CircuitLabelRows labelRows = GetCircuitLabelRows(defines, symbolLabels);
    const std::size_t count = pNode->GetChildCount();
    for (std::size_t index = 0; index < count; ++index) {
        const CVoNode* child = pNode->GetChild(index);
        CRyCircuitCell& cell = CircuitCell(child);
        cell.bLastChild = index + 1 == count;
        // A device on the last level whose single child is an output needs no further page, since
        // the output is drawn in the same column and on the last level.
        const bool onlyOutput =
            child->GetChildCount() == 1 && child->GetChild(0)->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT;
        const DeviceType type = child->GetDeviceType(m_mapComponents);
        const CVoNode* parent = child->GetParent();

        int terminalLevel = -1;
        if (type == DEVTYPE_END_TERMINAL && nLevel < kLastLevel) {
            AddLine(*pPage, ColumnCentre(nColumn), LevelTop(nLevel), ColumnCentre(nColumn),
                    LevelTop(kLastLevel) - 2 * kMargin);
            // The level the terminal branches off at is remembered, because the symbol itself
            // moves to the last level. The connection to its parent and the level of its siblings
            // still depend on the original value.
            terminalLevel = nLevel;
            nLevel = kLastLevel;
        }
        if (type == DEVTYPE_OUTPUT && parent != nullptr) {
            const bool underRoot = parent == &m_nodeCircuitRoot;
            if (!underRoot)
                nColumn = CircuitCell(parent).nColumn;
            nLevel = kLastLevel;
            // The line starts at the bottom edge of the parent's cell: for a parent on level 2
            // that is the top of level 3. Directly below the root it starts at the top of the
            // grid.
            const int from = underRoot ? 0 : CircuitCell(parent).nLevel + 1;
            AddLine(*pPage, ColumnCentre(nColumn), LevelTop(from), ColumnCentre(nColumn), kGridBottom);
        }

        // Below the last level the children go on a page of their own, which serves a page break
        // as well: breaking first would leave a page of references only, and references drawn
        // below the grid.
        if (nLevel >= CircuitBlockCount) {
            DrawSubtreeOnNewPage(pNode);
            return pPage;
        }
        // A page that holds no device yet, as an overflow page begins, is the new page a break
        // asks for.
        const CVoComponent* component = child->GetComponent(m_mapComponents);
        // Setting the column past the end makes the overflow test below do the page change, so
        // forced and natural breaks share one path.
        if (component != nullptr && component->IsPageBreak() && HoldsSymbol(*pPage))
            nColumn = CircuitColumnCount;
        if (nColumn >= CircuitColumnCount) {
            pPage = ContinueOnNextPage(child, *pPage, nLevel);
            nColumn = 0;
        }

        const CPoint centre = CircuitCellCentre(nColumn, nLevel);
        CVoDataCollection* symbol = PlaceCircuitSymbol(child, *pPage, centre.x, centre.y);
        // Recorded after any page change, so the cell names the page the symbol is really on.
        // Descendants and later continuations read these values.
        cell.nColumn = nColumn;
        cell.nLevel = nLevel;
        cell.nPage = pPage->GetPageID();

        if (type == DEVTYPE_OUTPUT && symbol != nullptr) {
            // The texts are added to the placed symbol, not to the page, so they belong to the
            // device's instance. The symbol has already been moved, which is why they take page
            // coordinates. A define without a rule gets an empty formula.
            for (int row = labelRows.nFirst; row < defines; ++row) {
                auto text = std::make_unique<CVoDataText>();
                const auto rule = PropertyGridRules.find(PropertyGridDefines[static_cast<std::size_t>(row)]);
                text->SetFormula(rule != PropertyGridRules.end() ? rule->second : std::string());
                text->SetReference(CPoint(centre.x, LabelRowCentre(row, defines)));
                text->SetHeight(CircuitTextHeight);
                text->SetHorizontal(HALIGN_CENTER);
                text->SetVertical(VALIGN_MIDDLE);
                text->SetDataID(kOutputLabelDataId);
                symbol->AddData(std::move(text));
            }
        }

        if (child->GetChildCount() > 0) {
            if (nLevel == kLastLevel) {
                // On the last level the children cannot follow below. The flag asks
                // DrawSubtreeOnNewPage to put a reference at this device, and the column moves on
                // here because the branch takes up no columns on this page.
                cell.bWantsContinuation = !onlyOutput;
                cell.bContinued = true;
                ++nColumn;
            }
        } else {
            // The drop line ends where the first label row shown begins, whatever the number of
            // defines.
            AddLine(*pPage, centre.x, centre.y - CircuitBlockHeight / 2, centre.x,
                    kGridBottom - (CircuitRowCount - labelRows.nCount) * CircuitRowHeight);
            AddLine(*pPage, centre.x + kMargin / 3, kGridBottom + kMargin, centre.x,
                    kGridBottom + kMargin - kMargin / 3);
        }

        if (cell.bLastChild) {
            // The level is swapped only while the connection is drawn. A terminal sits on the last
            // level, but its horizontal line belongs at the height where it branches off. The
            // recorded level has to come back afterwards, as descendants read it.
            const int recorded = cell.nLevel;
            if (type == DEVTYPE_OUTPUT)
                cell.nLevel = 0;
            else if (terminalLevel != -1)
                cell.nLevel = terminalLevel;
            DrawCircuitConnection(child, *pPage, 1);
            cell.nLevel = recorded;
        }

        if (symbolLabels && symbol != nullptr && component != nullptr)
            AddConsumerSummary(*component, *symbol, centre);

        if (bTopLevel)
            nLevel = 0;

        if (child->GetChildCount() == 0) {
            ++nColumn;
        } else if (type != DEVTYPE_OUTPUT) {
            // The column was already advanced past the grid above. It steps back into the last
            // column for the descent and forward again afterwards, so the next sibling still meets
            // the overflow test.
            const bool hold = cell.bContinued && nColumn >= CircuitColumnCount && nLevel + 1 >= CircuitBlockCount;
            if (hold)
                nColumn = CircuitColumnCount - 1;
            // The descent changes nLevel through the reference, for instance when an output sets
            // it to the last level, so the sibling's level is restored from this copy.
            const int saved = nLevel;
            ++nLevel;
            pPage = DrawCircuitNode(child, pPage, nColumn, nLevel, false);
            nLevel = saved;
            if (hold)
                ++nColumn;
        }
        // A terminal drawn down in the last level leaves its siblings on their own level.
        if (terminalLevel != -1 && !bTopLevel)
            nLevel = terminalLevel;
    }
    return pPage;
}

// Returns a pointer to the symbol now held by the page, or null if the node has no component,
// assembly or symbol. In that case the cell's position is left unset and the caller skips labels
// and summary.
CVoDataCollection* CVoPanel::PlaceCircuitSymbol(const CVoNode* pNode, CVoPaper& page, int x, int y)
{
    const CVoComponent* component = pNode != nullptr ? pNode->GetComponent(m_mapComponents) : nullptr;
    const CVoAssembly* assembly = component != nullptr ? component->GetAssembly() : nullptr;
    std::unique_ptr<CVoDataCollection> symbol = assembly != nullptr ? assembly->GetSymbol() : nullptr;
    if (!symbol)
        return nullptr;
    symbol->Offset(x, y);
    symbol->SetReferencePoint(CPoint(x, y));
    symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
    // Together with the data ID this lets FindCircuitPageOfSelection find the device again on the
    // finished pages.
    symbol->SetComponentID(pNode->GetID());
    CircuitCell(pNode).position = CPoint(x, y);
    return page.AddObject(std::move(symbol));
}

// Mode 1 draws the horizontal line that joins a group of siblings, once, at the last child. Any
// other mode draws the line out to the right edge of the grid for a branch that goes on to the
// next page.
void CVoPanel::DrawCircuitConnection(const CVoNode* pNode, CVoPaper& page, int nMode)
{
    if (pNode == nullptr)
        return;
    const CVoNode* parent = pNode->GetParent();
    if (parent == nullptr) {
        MessageBox(LoadResString(IDS_ERR_CIRCUIT_NODE_WITHOUT_PARENT));
        return;
    }
    const CRyCircuitCell& cell = CircuitCell(pNode);
    // The parent is looked up without creating a cell. The root has none, so its children get the
    // default cell, whose page matches no drawn page, and their line comes in from the left edge
    // of the grid.
    const auto found = m_mapCircuitCells.find(parent);
    const CRyCircuitCell unseen;
    const CRyCircuitCell& parentCell = found != m_mapCircuitCells.end() ? found->second : unseen;
    const int here = page.GetPageID();
    const int x = ColumnCentre(cell.nColumn);
    if (nMode == 1) {
        if (!cell.bLastChild)
            return;
        // A last child in the parent's own column needs no horizontal line. If the parent is on
        // another page, the line starts at the left edge instead.
        if (parentCell.nPage == here && parentCell.nColumn != cell.nColumn)
            AddLine(page, ColumnCentre(parentCell.nColumn), LevelTop(parentCell.nLevel + 1), x, LevelTop(cell.nLevel));
        else if (parentCell.nPage != cell.nPage)
            AddLine(page, CircuitGridLeft, LevelTop(cell.nLevel), x, LevelTop(cell.nLevel));
        return;
    }
    if (parentCell.nPage == here)
        AddLine(page, ColumnCentre(parentCell.nColumn), LevelTop(parentCell.nLevel + 1), kGridRight,
                LevelTop(parentCell.nLevel + 1));
    else if (parentCell.nPage != 0)
        AddLine(page, CircuitGridLeft, LevelTop(cell.nLevel), kGridRight, LevelTop(cell.nLevel));
    else
        AddLine(page, CircuitGridLeft, CircuitGridTop, kGridRight, LevelTop(cell.nLevel));
}

CVoPaper* CVoPanel::ContinueOnNextPage(const CVoNode* pNode, CVoPaper& page, int nLevel)
{
    CVoPaper* next = AddCircuitPage();
    if (pNode == nullptr)
        return next;
    const bool rootOutput =
        pNode->GetParent() == &m_nodeCircuitRoot && pNode->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT;
    // DrawCircuitNode passes the last level for an output, but one directly below the root is fed
    // at the top of the grid. The parameter is a copy, so the caller's level is unaffected.
    if (rootOutput)
        nLevel = 0;
    // DrawCircuitConnection reads the level from the cell, and the caller fills the cell in only
    // after this method returns.
    CircuitCell(pNode).nLevel = nLevel;
    // The ancestors go up by the levels they were drawn on, and the walk stops below the root: a
    // terminal moved down to the last level hangs right below the root, several levels short.
    int level = nLevel;
    for (const CVoNode* node = pNode; node != nullptr && node != &m_nodeCircuitRoot && level >= 0;
         node = node->GetParent()) {
        // An ancestor needs a reference only if siblings of it are still to come on the next page.
        // With the node on level 3, its parent on level 2 not a last child and its grandparent on
        // level 1 a last child, references appear on levels 3 and 2 only.
        if (node == pNode || !CircuitCell(node).bLastChild) {
            AddCrossReferenceSymbol(page, 0.0f, CircuitColumnCount - 1, level, next->GetPageID());
            DrawCircuitConnection(node, page, 0);
            AddCrossReferenceSymbol(*next, 180.0f, 0, level, page.GetPageID());
        }
        const CVoNode* parent = node->GetParent();
        if (parent == nullptr || parent == &m_nodeCircuitRoot)
            break;
        // The parent's recorded level limits the step. A terminal moved to level 5 whose parent is
        // on level 1 continues at min(4, 1) = 1, not at 4.
        level = std::min(level - 1, CircuitCell(parent).nLevel);
    }
    // DrawCircuitNode draws the vertical line of an output before it changes pages, so the new
    // page needs its own.
    if (rootOutput)
        AddLine(*next, ColumnCentre(0), CircuitGridTop, ColumnCentre(0),
                CircuitGridTop - CircuitBlockCount * CircuitBlockHeight - 2 * kMargin);
    return next;
}

// Draws the children of pParent from column 0 and level 0 of a fresh page. Column and level are
// local, so the caller's position on the old page does not change.
CVoPaper* CVoPanel::DrawSubtreeOnNewPage(const CVoNode* pParent)
{
    CVoPaper* page = AddCircuitPage();
    if (pParent == nullptr)
        return page;
    const CVoNode* grandParent = pParent->GetParent();
    const auto found = grandParent != nullptr ? m_mapCircuitCells.find(grandParent) : m_mapCircuitCells.end();
    AddCrossReferenceSymbol(*page, 90.0f, -1, 0, found != m_mapCircuitCells.end() ? found->second.nPage : 0);
    // The device's reference names the page its branch really went to, which is known only now:
    // a page break on the first child makes a page before this one.
    CRyCircuitCell& cell = CircuitCell(pParent);
    // Page IDs count from 1 and the array from 0, hence the subtraction. The range test also
    // leaves out a cell that has not been placed on a page.
    if (cell.bWantsContinuation && cell.nPage >= 1 && static_cast<std::size_t>(cell.nPage) <= m_arrCircuitPages.size())
        AddCrossReferenceSymbol(*m_arrCircuitPages[static_cast<std::size_t>(cell.nPage - 1)], 270.0f, cell.nColumn,
                                cell.nLevel, page->GetPageID());
    cell.bWantsContinuation = false;
    int column = 0;
    int level = 0;
    DrawCircuitNode(pParent, page, column, level, false);
    return page;
}

// Gives a zero-based index into the pages, unlike the page IDs. It is also 0 when the selected
// device is not drawn or there are no pages, so 0 does not prove a match.
int CVoPanel::FindCircuitPageOfSelection() const
{
    for (std::size_t i = 0; i < m_arrCircuitPages.size(); ++i) {
        for (const auto& object : m_arrCircuitPages[i]->GetObjects()) {
            if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && object->GetComponentID() == m_nSelectedId)
                return static_cast<int>(i);
        }
    }
    return 0;
}

void CVoPanel::AddConsumerSummary(const CVoComponent& component, CVoDataCollection& instance, CPoint centre)
{
    std::map<std::string, int> totals;
    CStringArray entries;
    // Entries are separated by # and hold an assembly ID and a quantity: "12;2#15;3" means
    // assembly 12 twice and assembly 15 three times. Entries with fewer than two fields are
    // skipped.
    SplitString(entries, component.GetProperty("UsedConsumerAssemblies"), '#');
    for (const std::string& entry : entries) {
        CStringArray fields;
        SplitString(fields, entry, ';');
        if (fields.size() < 2 || ProjectAssemblies == nullptr)
            continue;
        const int id = AtoI(fields[0]);
        // The range is tested before the cast to 16 bits, since 65537 would otherwise wrap round
        // to 1 and find a different assembly.
        const auto assembly = id >= 0 && id <= 0xFFFF ? ProjectAssemblies->find(static_cast<std::uint16_t>(id))
                                                      : ProjectAssemblies->end();
        if (assembly == ProjectAssemblies->end())
            continue;
        for (const std::string& partnumber : assembly->second->GetPartnumbers()) {
            const CVoEquipment* record = FindPartRecord(partnumber);
            // Quantities are summed by image, so parts that share a symbol share one count. An
            // assembly with two consumer parts of the same image and a quantity of 3 adds 6.
            if (record != nullptr && record->GetDeviceType() == DEVTYPE_CONSUMER)
                totals[record->GetImage()] += AtoI(fields[1]);
        }
    }
    static constexpr CPoint kOffsets[] = {{0, 0}, {-9, 9}, {9, 9}, {-9, -9}, {9, -9}, {-18, 0}, {18, 0}};
    std::size_t k = 0;
    for (const auto& [name, total] : totals) {
        const std::string key = MakeLower(name) + "-LABEL";
        auto label = SymbolMap.find(key);
        if (label == SymbolMap.end() || !label->second) {
            const auto plain = SymbolMap.find(MakeLower(name));
            if (plain == SymbolMap.end() || !plain->second)
                continue;
            std::unique_ptr<CVoDataCollection> made = MakeLabelSymbol(*plain->second);
            if (!made)
                continue;
            // The generated label is stored in SymbolMap, so the scaling is done once per image.
            // The capital suffix keeps its key apart from the plain symbols, which are looked up
            // in lower case.
            label = SymbolMap.insert_or_assign(key, std::move(made)).first;
        }
        std::unique_ptr<CVoDataCollection> copy = label->second->Clone();
        auto text = std::make_unique<CVoDataText>();
        text->SetValue(FormatLong(total) + "x");
        const CRect bounds = copy->GetBoundingRect();
        // The count stands half a millimetre above the lower edge, inside the white band of a
        // generated label. It must be added before the offset so that it moves with the symbol.
        text->SetReference(CPoint(0, std::min(bounds.top, bounds.bottom) + UnitsPerMm / 2));
        text->SetHeight(CircuitTextHeight);
        text->SetHorizontal(HALIGN_CENTER);
        text->SetVertical(VALIGN_BOTTOM);
        copy->AddData(std::move(text));
        // The first seven images get places of their own around the centre; from the eighth on
        // they all fall on the centre. For a device at (100, 200) mm the third image is put at
        // (109, 155) mm: 200 - 54 + 9.
        const CPoint offset = k < std::size(kOffsets) ? kOffsets[k] : CPoint(0, 0);
        copy->Offset(centre.x + offset.x * UnitsPerMm, centre.y - 54 * UnitsPerMm + offset.y * UnitsPerMm);
        for (const auto& data : copy->GetData())
            instance.AddData(data->Clone());
        // Counts only labels really drawn, so an image without a usable symbol leaves no gap in
        // the pattern.
        ++k;
    }
}
