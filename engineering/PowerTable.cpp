// CVoPanel and CVoProject members: the power table of a panel on an installation drawing.
#include "engineering/PowerTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/Prompt.h"
#include "platform/Saturating.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"

namespace {

// Every coordinate below is a multiple of this, so lengths in the code read as millimetres before
// the final doubling in BuildPowerTable.
constexpr int kMm = UnitsPerMm;
// Added to a node's ID to give its marker ellipse a data ID: node 7 has marker 10007.
// BuildPowerTableSymbol writes it and CollectChildMarkerPoints looks it up, so both must use the
// same base.
constexpr int kMarkerBase = 10000;

constexpr COLORREF kDeviceFrameColor = RGB(128, 128, 128);
constexpr COLORREF kOuterFrameColor = RGB(192, 192, 192);
constexpr COLORREF kConnectionColor = RGB(200, 200, 0);
constexpr COLORREF kRowLineColor = RGB(200, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

constexpr int kHeaderTextHeight = 75 * kMm;
constexpr int kRowTextHeight = 60 * kMm;
constexpr int kCurrentTextHeight = 40 * kMm;

// The counts each row shows and the panel totals in the column of the same offset from f.
struct CountColumn {
    // The property read from an output component and, under the same name, summed on the panel.
    const char* key;
    // Distance from f to the middle of the column; the cell text is centred there.
    int nOffset;
};
constexpr CountColumn kCountColumns[] = {
    {"NumberOfSocketOutlets", 1600 * kMm},
    {"NumberOfLuminaires", 1800 * kMm},
    {"NumberOfSwitches", 2000 * kMm},
};
// Kept apart from the counts because its sum is stored with two decimals and read back through
// ReadTruncated.
constexpr PropertyKey kPowerKey = Key::Power;
constexpr int kPowerOffset = 2600 * kMm;

// The totals live on the panel only while a table is built; they go when the build ends, also
// when it returns early or throws.
class TemporaryTotals {
public:
    // Clearing at the start matters as much as at the end: BuildPowerTableRows adds to whatever
    // the panel holds under these keys, so a leftover value would be counted in.
    explicit TemporaryTotals(CVoPanel& panel) : m_panel(panel) { Remove(); }
    ~TemporaryTotals() { Remove(); }
    TemporaryTotals(const TemporaryTotals&) = delete;
    TemporaryTotals& operator=(const TemporaryTotals&) = delete;

private:
    void Remove()
    {
        for (const CountColumn& column : kCountColumns)
            m_panel.RemoveProperty(column.key);
        m_panel.RemoveProperty(kPowerKey);
    }
    CVoPanel& m_panel;
};

void AddLine(CVoDataCollection& table, int x1, int y1, int x2, int y2, COLORREF color)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    line->SetPenColor(color);
    table.AddData(std::move(line));
}

// The returned pointer is for setting pen style or width only; the table owns the frame. It is
// left unfilled so that it encloses what is already drawn instead of painting over it.
CVoDataPolygon* AddFrame(CVoDataCollection& table, const CRect& rect, COLORREF color)
{
    auto frame = std::make_unique<CVoDataPolygon>();
    frame->SetFilled(false);
    frame->SetRectangle(rect.left, rect.top, rect.right, rect.bottom);
    frame->SetPenColor(color);
    return static_cast<CVoDataPolygon*>(table.AddData(std::move(frame)));
}

void AddEllipse(CVoDataCollection& collection, CPoint centre, int nRadius, COLORREF color, bool bFilled)
{
    auto ellipse = std::make_unique<CVoDataEllipse>();
    ellipse->m_ptReference = centre;
    ellipse->m_nRadiusX = nRadius;
    ellipse->m_nRadiusY = nRadius;
    // An end angle of 360 makes a full circle instead of an arc.
    ellipse->m_dEndAngle = 360.0;
    ellipse->SetPenColor(color);
    ellipse->SetFilled(bFilled);
    ellipse->SetBrushColor(color);
    collection.AddData(std::move(ellipse));
}

void AddText(CVoDataCollection& table, const std::string& strValue, int x, int y, int nHeight,
             TextHorizontalAlign nHorizontal, TextVerticalAlign nVertical)
{
    table.AddData(CVoDataText::CreateText(strValue, x, y, nHeight, nHorizontal, nVertical));
}

// A count or power cell: "0" stays empty, so that a circuit without sockets shows a blank cell.
void AddCountText(CVoDataCollection& table, long nValue, int x, int y)
{
    AddText(table, nValue == 0 ? std::string() : Format("%ld", nValue), x, y, kRowTextHeight, HALIGN_CENTER,
            VALIGN_MIDDLE);
}

// Reads leading digits and ignores the rest: "16A" gives 16, "3.7" gives 3, and empty or
// non-numeric text gives 0.
long ReadLong(const std::string& strValue) { return std::strtol(strValue.c_str(), nullptr, 10); }

// The leading number of the text, truncated toward zero.
long ReadTruncated(const std::string& strValue) { return static_cast<long>(std::atof(strValue.c_str())); }

// The greatest number of ancestors of a leaf, an output leaf counted by its parent.
int CountDeepestAncestors(const CVoNode& node, const ComponentMap& components, int nDepth)
{
    if (node.GetChildCount() == 0) {
        // An output gets no symbol column of its own. For root, device, device, output the output
        // is at depth 3 and counts as 2, the number of device columns.
        const bool output = node.GetDeviceType(components) == DEVTYPE_OUTPUT;
        return output ? nDepth - 1 : nDepth;
    }
    int deepest = 0;
    for (const auto& child : node.GetChildren())
        deepest = std::max(deepest, CountDeepestAncestors(*child, components, nDepth + 1));
    return deepest;
}

}  // namespace

std::unique_ptr<CVoDataCollection> PlaceLibrarySymbol(const std::string& strName, float fScale, int x, int y,
                                                      float fAngle, bool bMirror)
{
    // An entry with a null symbol counts as missing, so it also leads to the lower-case lookup.
    auto found = SymbolMap.find(strName);
    if (found == SymbolMap.end() || !found->second)
        found = SymbolMap.find(MakeLower(strName));
    if (found == SymbolMap.end() || !found->second)
        return nullptr;
    // The library entry is shared by all uses; the changes below must touch only a copy.
    auto symbol = found->second->Clone();
    if (fScale != 0.0f)
        symbol->Scale(fScale);
    if (bMirror)
        symbol->MirrorX();
    if (fAngle != 0.0f)
        symbol->Rotate(0, 0, fAngle);
    // Moving comes last, so x and y are final distances that the scale, mirror and turn don't
    // alter.
    symbol->Offset(x, y);
    return symbol;
}

// One output or end terminal among the children is enough, even if other children continue the
// circuit. Such a node gets the load line and the row borders in BuildPowerTableRows.
bool CVoPanel::IsCircuitEnd(const CVoNode* pNode) const
{
    if (pNode == nullptr)
        return false;
    if (pNode->GetChildCount() == 0)
        return true;
    return std::any_of(pNode->GetChildren().begin(), pNode->GetChildren().end(), [this](const auto& child) {
        const DeviceType type = child->GetDeviceType(m_mapComponents);
        return type == DEVTYPE_OUTPUT || type == DEVTYPE_END_TERMINAL;
    });
}

// Appends the marker positions of the direct children in child order, and sets the lowest and
// highest y among them. Both limits keep the caller's values when no marker is found. It works
// only after the children's symbols have been copied into the table.
void CVoPanel::CollectChildMarkerPoints(const CVoNode* pNode, const CVoDataCollection& table,
                                        std::vector<CPoint>& arrPoints, int& nLowest, int& nHighest) const
{
    if (pNode == nullptr)
        return;
    bool first = true;
    for (const auto& child : pNode->GetChildren()) {
        // Outputs, and devices whose symbol the library lacks, have no marker and are passed over.
        const auto* marker = dynamic_cast<const CVoDataEllipse*>(table.FindDataByID(child->GetID() + kMarkerBase));
        if (marker == nullptr)
            continue;
        const CPoint point = marker->m_ptReference;
        arrPoints.push_back(point);
        // The first marker replaces the caller's starting value rather than being compared with
        // it. With a start of 0 and markers at 400 and 800, the lowest is 400, not 0.
        nLowest = first ? point.y : std::min(nLowest, point.y);
        nHighest = first ? point.y : std::max(nHighest, point.y);
        first = false;
    }
}

// Gives an empty collection, not null, when the component, its assembly, the node or the library
// symbol is missing, so the caller can move it and draw on it without a check.
std::unique_ptr<CVoDataCollection> CVoPanel::BuildPowerTableSymbol(const CVoComponent* pComponent,
                                                                   const CVoNode* pNode) const
{
    auto result = std::make_unique<CVoDataCollection>();
    const CVoAssembly* assembly = pComponent != nullptr ? pComponent->GetAssembly() : nullptr;
    if (assembly == nullptr || pNode == nullptr)
        return result;
    auto placed = PlaceLibrarySymbol(assembly->GetSymbolKey(), 10.0f, 1000 * kMm, 0, 90.0f, true);
    if (!placed)
        return result;
    // The symbol stands for the device kind only; its fields would show as their bare names, so
    // they go with their formulas and the row's current text names the rating.
    placed->SetFormulas(std::string());
    placed->SetTextsFromFormulas();
    const CPoint reference = placed->GetReferencePoint();
    AddText(*result, Format("%ldA", ReadLong(pComponent->GetProperty(Key::RatedCurrent))), reference.x,
            reference.y - 50 * kMm, kCurrentTextHeight, HALIGN_CENTER, VALIGN_MIDDLE);
    // The marker records the symbol's reference point under an ID derived from the node. It joins
    // the symbol before the copy, so it travels with it, and the parent later finds its final
    // position in the table.
    auto marker = std::make_unique<CVoDataEllipse>();
    marker->m_ptReference = reference;
    marker->m_nRadiusX = 10 * kMm;
    marker->m_nRadiusY = 10 * kMm;
    marker->m_dEndAngle = 360.0;
    marker->SetPenColor(RGB(255, 255, 255));
    marker->SetDataID(pNode->GetID() + kMarkerBase);
    placed->AddData(std::move(marker));
    result->CopyFrom(*placed);
    return result;
}

// Draws the children first, then this node centred on them, and returns how many rows the subtree
// takes beyond its first. Three end devices under one parent at row 0 take rows 0, 1 and 2; the
// result is 2 and the parent sits at row 1. Circuit ends also add their figures to the panel
// totals, so a build must run this once only.
double CVoPanel::BuildPowerTableRows(const CVoNode* pNode, CVoDataCollection& table, int nLevel, double dRow,
                                     int nColumnWidth, int nRowHeight, int f)
{
    if (pNode == nullptr)
        return 0;
    double added = 0;
    bool first = true;
    for (const auto& child : pNode->GetChildren()) {
        const CVoComponent* component = child->GetComponent(m_mapComponents);
        // Outputs take no row; their figures appear in the row of their parent. A child without a
        // component is skipped with its whole subtree.
        if (component == nullptr || component->GetDeviceType() == DEVTYPE_OUTPUT)
            continue;
        // The first child shares its parent's row, and only later ones open a new row. If the
        // first child returns 1 (rows 0 and 1), the second starts at row 2.
        if (!first)
            added += 1;
        added += BuildPowerTableRows(child.get(), table, nLevel + 1, dRow + added, nColumnWidth, nRowHeight, f);
        first = false;
    }

    int y = static_cast<int>(std::lround(dRow * nRowHeight));
    std::vector<CPoint> markers;
    int lowest = y;
    int highest = y;
    // The recursion above has already copied the children into the table, which is why their
    // markers can be found here.
    CollectChildMarkerPoints(pNode, table, markers, lowest, highest);
    // One child keeps the parent level with it; several put it midway between the outermost.
    // Without markers the node stays on its own row.
    if (!markers.empty())
        y = markers.size() == 1 ? markers.front().y : lowest + (highest - lowest) / 2;
    // Joins neighbouring children with vertical pieces 250 mm left of their markers; a single
    // child needs none.
    for (std::size_t i = 1; i < markers.size(); ++i) {
        const int x = markers[i].x - 250 * kMm;
        AddLine(table, x, markers[i - 1].y, x, markers[i].y, kConnectionColor);
    }

    const CVoComponent* component = pNode->GetComponent(m_mapComponents);
    // The circuit root may have no component: it then draws no symbol, but its children's rows
    // still count.
    if (component == nullptr || component->GetDeviceType() == DEVTYPE_OUTPUT)
        return added;
    auto symbol = BuildPowerTableSymbol(component, pNode);
    symbol->Offset(nColumnWidth * nLevel, y);
    if (IsCircuitEnd(pNode)) {
        const int start = symbol->GetReferencePoint().x + 1250 * kMm;
        const int end = f + 1500 * kMm;
        AddLine(*symbol, start, y, end, y, kRowLineColor);
        AddEllipse(*symbol, CPoint(end - 350 * kMm, y), 5 * kMm, kRowLineColor, true);
        // The two borders lie half a row height either side of y, so neighbouring rows meet on the
        // same line. The 100 mm is fixed here and has to follow the 200 mm row height passed by
        // BuildPowerTable.
        AddLine(*symbol, f + 1500 * kMm, y + 100 * kMm, f + 2700 * kMm, y + 100 * kMm, kBlack);
        AddLine(*symbol, f + 1500 * kMm, y - 100 * kMm, f + 2700 * kMm, y - 100 * kMm, kBlack);
        // Without an output child the row keeps its lines but has no figures and adds nothing to
        // the totals.
        if (const CVoNode* outputNode = FindOutputChild(pNode)) {
            const CVoComponent* output = outputNode->GetComponent(m_mapComponents);
            for (const CountColumn& column : kCountColumns) {
                const long count = ReadLong(output->GetProperty(column.key));
                AddCountText(*symbol, count, f + column.nOffset, y);
                SetProperty(column.key, Format("%ld", ReadLong(GetProperty(column.key)) + count));
            }
            // Power is truncated before it is summed, so the total matches the cells shown: 1500.7
            // and 200.6 appear as 1500 and 200 and total 1700, not 1701.
            const long power = static_cast<long>(output->GetPower());
            AddCountText(*symbol, power, f + kPowerOffset, y);
            SetProperty(kPowerKey, Format("%.2f", std::atof(GetProperty(kPowerKey).c_str()) + power));
            const double length = std::atof(output->GetProperty(Key::CableLength).c_str());
            // A length of 12500 is shown as "12.50m"; zero or less leaves the text empty. It ends
            // 50 mm before the table's left edge.
            AddText(*symbol, length > 0 ? Format("%.2fm", length * 0.001) : std::string(), f + 1450 * kMm, y,
                    kRowTextHeight, HALIGN_RIGHT, VALIGN_BOTTOM);
        }
    }
    // Must come before the return: the parent looks for this node's marker in the table next.
    table.CopyFrom(*symbol);
    return added;
}

std::unique_ptr<CVoDataCollection> CVoPanel::BuildPowerTable()
{
    // Declared before the first return so that the totals are removed on each way out.
    const TemporaryTotals totals(*this);
    if (m_nodeCircuitRoot.GetChildCount() == 0) {
        MessageBox(LoadResString(IDS_ERR_POWER_TABLE_NO_NODES));
        return nullptr;
    }
    // At least one column is kept, because a root with nothing but outputs would give 0.
    const int depth = std::max(1, CountDeepestAncestors(m_nodeCircuitRoot, m_mapComponents, 0));
    // Width of the device part: a depth of 2 gives f = 1200 mm, so the count columns run from 2700
    // to 3900 mm. The 500 mm per level must equal the column width passed to BuildPowerTableRows.
    const int f = 500 * kMm * depth + 200 * kMm;
    const int columns = f + 1500 * kMm;
    const int right = f + 2700 * kMm;

    auto table = std::make_unique<CVoDataCollection>();
    const double rows = BuildPowerTableRows(&m_nodeCircuitRoot, *table, 0, 0, 500 * kMm, 200 * kMm, f);
    // The y of the last row. Three rows return 2, hence 400 mm.
    const int last = static_cast<int>(std::lround(rows * 200 * kMm));
    AddLine(*table, columns, last + 200 * kMm, columns, -200 * kMm, kBlack);

    // Taken before the grid is drawn, so that the frame follows the devices and row lines only.
    CRect device = table->GetBoundingRect();
    device.left -= 100 * kMm;
    device.right += 100 * kMm;
    device.top += 50 * kMm;
    device.bottom -= 50 * kMm;
    // The row lines run on into the count columns; limiting the width to f keeps the frame to the
    // device part.
    device.right = std::min(device.right, device.left + f) - 100 * kMm;
    AddFrame(*table, device, kDeviceFrameColor)->SetPenStyle(1);

    AddFrame(*table, CRect(columns, -500 * kMm, right, last + 350 * kMm), kBlack)->SetPenWidth(100);
    // The dividers lie between the column middles: sockets 1600, luminaires 1800, switches 2000,
    // remarks 2300 and power 2600 mm from f. Each is broken from -300 to -100 mm, which separates
    // the rows from the band of totals.
    for (const int x : {f + 1700 * kMm, f + 1900 * kMm, f + 2100 * kMm, f + 2500 * kMm}) {
        AddLine(*table, x, last + 350 * kMm, x, -100 * kMm, kBlack);
        AddLine(*table, x, -500 * kMm, x, -300 * kMm, kBlack);
    }
    AddLine(*table, columns, -300 * kMm, right, -300 * kMm, kBlack);

    std::vector<CPoint> markers;
    int lowest = 0;
    int highest = 0;
    CollectChildMarkerPoints(&m_nodeCircuitRoot, *table, markers, lowest, highest);
    // Without a first-level marker (every first-level node an output) there is no line to feed.
    if (!markers.empty()) {
        CPoint at = markers.front();
        if (markers.size() > 1)
            at.y = lowest + (highest - lowest) / 2;
        if (auto main = PlaceLibrarySymbol("powertablemain", 0.5f, 100 * kMm, 50 * kMm, 0.0f, false)) {
            AddLine(*main, 200 * kMm, 50 * kMm, 550 * kMm, 50 * kMm, kConnectionColor);
            main->Offset(at.x - 800 * kMm, at.y - 50 * kMm);
            table->CopyFrom(*main);
        }
    }

    // Read once, after the grid and before the headings, so that an added heading doesn't shift
    // the next one.
    const CRect bounds = table->GetBoundingRect();
    const int X = bounds.right;
    const int Y = bounds.bottom;
    struct HeaderSymbol {
        const char* name;
        float fScale;
        int dx;
        int dy;
        float fAngle;
    };
    // Offsets count from the right edge. With that edge at f + 2700 mm, -1100 gives f + 1600, the
    // middle of the socket column, and the others match their columns likewise.
    constexpr HeaderSymbol kHeaderSymbols[] = {
        {"powertablesocketoutlet", 0.4f, -1100 * kMm, -100 * kMm, 0.0f},
        {"powertablelamp", 0.5f, -900 * kMm, -140 * kMm, 0.0f},
        {"powertableswitch", 0.3f, -700 * kMm, -150 * kMm, 5.0f},
    };
    for (const HeaderSymbol& header : kHeaderSymbols) {
        if (auto symbol =
                PlaceLibrarySymbol(header.name, header.fScale, X + header.dx, Y + header.dy, header.fAngle, false))
            table->CopyFrom(*symbol);
    }
    AddText(*table, LoadResString(IDS_POWER_TABLE_VA), X - 100 * kMm, Y - 150 * kMm, kHeaderTextHeight, HALIGN_CENTER,
            VALIGN_MIDDLE);
    AddText(*table, LoadResString(IDS_POWER_TABLE_REMARKS), X - 400 * kMm, Y - 150 * kMm, kHeaderTextHeight,
            HALIGN_CENTER, VALIGN_MIDDLE);

    // The totals are complete only after BuildPowerTableRows. At -400 mm they sit in the middle of
    // the band from -500 to -300.
    for (const CountColumn& column : kCountColumns)
        AddCountText(*table, ReadLong(GetProperty(column.key)), f + column.nOffset, -400 * kMm);
    const long power = ReadTruncated(GetProperty(kPowerKey));
    AddCountText(*table, power, f + kPowerOffset, -400 * kMm);
    AddText(*table, LoadResString(IDS_POWER_TABLE_TOTAL_LOAD, {Format("%ld", power)}), f + 2690 * kMm, -555 * kMm,
            kRowTextHeight, HALIGN_RIGHT, VALIGN_MIDDLE);
    // Sixty percent of the total, cut to a whole number: 1001 gives 600.
    const long simultaneous = static_cast<long>(static_cast<double>(power) * 0.6);
    AddText(*table,
            LoadResString(IDS_POWER_TABLE_SIMULTANEOUS_LOAD, {Format("%ld", power), Format("%ld", simultaneous)}),
            f + 2690 * kMm, -620 * kMm, kRowTextHeight, HALIGN_RIGHT, VALIGN_MIDDLE);

    // Measured last, so that it also takes in the headings and the load texts.
    CRect outer = table->GetBoundingRect();
    outer.InflateRect(200 * kMm, 200 * kMm);
    AddFrame(*table, outer, kOuterFrameColor)->SetPenWidth(10);
    table->SetPenWidth(10 * kMm);
    // All sizes above are half the final ones: a 200 mm row ends up 400 mm high.
    table->Scale(2.0f);
    return table;
}

namespace {

// Between the drawing and the table beside it.
constexpr int kPowerTableGap = 1000 * kMm;

// The table is built about the origin, where a plan usually lies: it goes to the right of what
// the page shows, its upper edge level with the drawing's, so that it covers none of it.
void PlaceBesideContent(CVoDataCollection& table, const CVoPaper& page)
{
    CRect content = page.GetContentExtents();
    // An empty page has nothing to avoid, so the table stays where it was built.
    if (content.IsRectNull())
        return;
    // After this, right and bottom are the greatest x and y, which the move below relies on for
    // both rectangles.
    content.NormalizeRect();
    CRect own = table.GetBoundingRect();
    own.NormalizeRect();
    // With the drawing's right edge at 3000 mm and the table's left at -500, the table moves 4500
    // mm and begins at 4000, one gap away.
    table.Offset(SaturatingSubtract(SaturatingAdd(content.right, kPowerTableGap), own.left),
                 SaturatingSubtract(content.bottom, own.bottom));
}

}  // namespace

// Returns false and adds nothing without a current installation page or active panel, or when the
// panel has no circuit nodes, in which case BuildPowerTable has already told the user.
bool CVoProject::InsertPowerTable()
{
    CVoPaper* page = GetCurrentInstallationPage();
    CVoPanel* panel = GetActivePanel();
    if (page == nullptr || panel == nullptr)
        return false;
    std::unique_ptr<CVoDataCollection> table = panel->BuildPowerTable();
    if (table)
        PlaceBesideContent(*table, *page);
    if (!table || !AddGraphic(table.get(), *page))
        return false;
    // Ownership is given up only once AddGraphic has succeeded; until then a failure still frees
    // the table here.
    table.release();
    FitToContent(*page);
    return true;
}
