// CVoPanel members: cabinet drawing generation.
#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/Settings.h"
#include "drawing/TitleBlock.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/PropertyKeys.h"
#include "pages/PageSwitches.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// Lengths are integers in drawing units. The dimension texts divide by 1000 to print millimetres,
// so the plain numbers below, such as 7500, stand for 7.5 mm. On these pages y grows upwards: a
// cabinet's lower edge is at the cursor's y and its upper edge a height above.
constexpr int kMm = UnitsPerMm;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr int kDimensionOffset = 50 * kMm;
constexpr int kTickHalfLength = 7500;
// The shown pages and the wiring model, which comes last.
constexpr int kCabinetPageCount = kShownCabinetPageCount + 1;
// Loops over the shown pages stop at kShownCabinetPageCount, and the page at exactly that index is
// then sized as the wiring model. Were the two numbers to part, the model would get a frame or a
// shown page would go without one.
static_assert(kWiringModelPage == kShownCabinetPageCount);
// The wiring model is never shown; an empty one still needs a size a view could map.
constexpr int kMinPageSide = 10 * kMm;
// A busbar's pole count comes from the catalog or a file; no busbar has more than a few, and each
// is two rectangles, so a damaged count must not make millions of them.
constexpr int kMaxBusbarPoles = 16;

// The switches each page is drawn with; the wiring model forces off-line drawing.
struct CabinetPage {
    // Filled by position in the table below, so the order of the members in PageSwitches decides
    // which switch each true or false sets.
    PageSwitches switches;
    // Or-ed with the mode in force when the rebuild starts: false keeps that mode, it does not
    // switch it off.
    bool offline;
    // String id of the page's description; 0 for the wiring model, whose entry is not looked up
    // because the titling loop ends before it.
    int description;
};

// The entry's index is the page's index, and other code counts on the order: hit testing uses page
// 0, the cabling links go on page 2 and the circuit labels on pages 1, 2 and 3. Moving an entry
// means changing those numbers too.
constexpr std::array<CabinetPage, kCabinetPageCount> kCabinetPages{{
    {{true, false, false, false, true, false, false, true}, false, IDS_TAB_STRUCTURE},
    {{true, true, true, true, true, false, true, true}, false, IDS_VIEW_PANEL_ASSEMBLIES},
    {{true, true, true, true, true, false, true, true}, false, IDS_TAB_CIRCUIT_CABLING},
    {{true, true, false, true, false, false, true, true}, false, IDS_TAB_FRONT_PLATES},
    {{true, false, false, false, false, true, false, false}, false, IDS_TAB_DOORS},
    {{false, true, false, true, true, true, false, true}, true, 0},
}};

// The length starts at 0 and the result of the parse is not looked at, so a text from which no
// length is stored counts as no offset.
int LengthOf(const std::string& strText)
{
    int length = 0;
    ParseLengthMm(strText, length);
    return length;
}

// The smaller y, whichever of top and bottom holds it; rectangles come here with their edges in
// either order.
int Lower(const CRect& rect) { return std::min(rect.top, rect.bottom); }
int Upper(const CRect& rect) { return std::max(rect.top, rect.bottom); }

// Afterwards top is the smaller y and bottom the larger. As y grows upwards here, "top" is then
// the lower edge on the page: "top - 7 mm" lies below a device and "bottom - 5 mm" just inside its
// upper edge.
CRect Normalised(const CRect& rect)
{
    return {std::min(rect.left, rect.right), Lower(rect), std::max(rect.left, rect.right), Upper(rect)};
}

std::unique_ptr<CVoDataLine> Line(int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

// Takes the lower edge before the upper one, while CreateRectangle wants the upper first; the call
// swaps them. All four are plain integers, so the compiler does not notice a mix-up.
std::unique_ptr<CVoDataPolygon> Rectangle(int left, int lower, int right, int upper, bool bFilled, COLORREF pen,
                                          COLORREF brush, int nPenWidth)
{
    return CVoDataPolygon::CreateRectangle(left, upper, right, lower, bFilled, pen, brush, nPenWidth);
}

// The point is the text's lower left corner, so the text stands on y and reaches nHeight above it.
// The value is empty until the caller sets it.
std::unique_ptr<CVoDataText> Text(int x, int y, int nHeight, int nWidth)
{
    auto text = CVoDataText::CreateText("", x, y, nHeight, HALIGN_LEFT, VALIGN_BOTTOM);
    text->SetPenWidth(nWidth);
    return text;
}

// The value is worked out at once, when the text does not belong to a view yet; the formula stays
// on the text along with it.
std::unique_ptr<CVoDataText> DeviceNameText(int x, int y, int nHeight)
{
    auto text = Text(x, y, nHeight, 4 * kMm);
    text->SetFormula("[DeviceName]");
    text->SetValueFromFormula();
    return text;
}

// Each rectangle is a line from its first corner to its second.
void AddDimensionLines(CVoPaper& page, const std::array<CRect, 3>& lines, int dx, int dy)
{
    for (const CRect& from : lines)
        page.AddData(Line(from.left + dx, from.top + dy, from.right + dx, from.bottom + dy));
}

const CVoAssembly* AssemblyOf(const CVoNode& node, const ComponentMap& components)
{
    const CVoComponent* component = node.GetComponent(components);
    return component != nullptr ? component->GetAssembly() : nullptr;
}

// The assembly's front view; null when it has no size or no view can be made.
std::unique_ptr<CVoDataCollection> AssemblyFrontView(const CVoPanel& panel, const CVoAssembly& assembly,
                                                     const PageSwitches& switches)
{
    // The size is checked first because callers lay out by it: they place the view by its height
    // and move on by its width.
    if (assembly.GetWidth() <= 0 || assembly.GetHeight() <= 0)
        return nullptr;
    return panel.DrawDeviceFrontView(&assembly, assembly.GetMainPartnumber(), switches);
}

// The front view of an additive part; null when its record gives it no size.
std::unique_ptr<CVoDataCollection> PartFrontView(const CVoPanel& panel, const std::string& strPartnumber,
                                                 const CVoEquipment& record, const PageSwitches& switches)
{
    if (record.GetWidth() <= 0 || record.GetHeight() <= 0)
        return nullptr;
    // An additive part is only a part number within an assembly and has no assembly of its own,
    // hence the null.
    return panel.DrawDeviceFrontView(nullptr, strPartnumber, switches);
}

// Makes the view an instance that FindSymbolInstance can find by component ID, on which hit
// testing, cabling links and circuit labels depend. The index tells the kinds apart: 0 for
// cabinets and ducts, 1 for busbars, 2 for front plates, 3 for mounted devices, 4 for door
// devices. The page takes the view over, so a caller must read its bounds before the call.
void AddPageObject(CVoPaper& page, std::unique_ptr<CVoDataCollection> view, int nIndex, int nComponentID)
{
    view->SetDataID(DATAID_SYMBOL_INSTANCE);
    view->SetIndex(nIndex);
    view->SetComponentID(nComponentID);
    page.AddObject(std::move(view));
}

// The additive parts of the assembly (its part numbers after the first) of the kind that have a
// part record, in order.
template <class Visit>
void ForEachAdditive(const CVoAssembly& assembly, DeviceType nType, Visit visit)
{
    const CStringArray& partnumbers = assembly.GetPartnumbers();
    // Starts at 1 because entry 0 is the main part, which the assembly's own front view shows.
    for (std::size_t i = 1; i < partnumbers.size(); ++i) {
        const CVoEquipment* record = FindPartRecord(partnumbers[i]);
        if (record != nullptr && record->GetDeviceType() == nType)
            visit(partnumbers[i], *record);
    }
}

// Counts the missing part records of one rebuild and tells of them once when it ends.
class MissingPartReport {
public:
    // Setting the count to 0 opens the counting; outside a rebuild it stands at -1.
    explicit MissingPartReport(int& nCount) : m_nCount(nCount) { m_nCount = 0; }
    ~MissingPartReport()
    {
        // The count is copied and the counter set back to -1 before the message appears, so the
        // counting is already closed while the user reads it. Since this is a destructor, it also
        // happens when drawing is left by an exception.
        const int count = m_nCount;
        m_nCount = -1;
        if (count > 0)
            MessageBox(LoadResString(IDS_ERR_PART_RECORDS_MISSING));
    }
    MissingPartReport(const MissingPartReport&) = delete;
    MissingPartReport& operator=(const MissingPartReport&) = delete;

private:
    int& m_nCount;
};

}  // namespace

// Rebuilds every cabinet page from the node trees. All pages are created first, then
// DrawCabinetNode draws the same cabinet tree on each with that page's switches. Cabling links and
// circuit labels follow, because they look up the instances drawn before and take their places
// from them. Frames and titles come last, when the content has its final extent.
void CVoPanel::RebuildCabinetDrawings()
{
    m_arrCabinetPages.clear();
    for (int i = 0; i < kCabinetPageCount; ++i)
        AddCabinetPage();

    {
        // The inner block ends this report's life once the pages are drawn, so the message comes
        // before links, labels and frames are made.
        MissingPartReport report(m_nMissingPartnumbers);
        const bool offline = OfflineMode;
        for (int i = 0; i < kCabinetPageCount; ++i) {
            const CabinetPage& entry = kCabinetPages[static_cast<std::size_t>(i)];
            // OfflineMode is shared state that the drawing code reads, so it is set for each page
            // and put back right after it; otherwise the wiring model's forced mode would outlast
            // the rebuild.
            OfflineMode = entry.offline || offline;
            DrawCabinetNode(m_nodeCabinetRoot, *m_arrCabinetPages[static_cast<std::size_t>(i)], entry.switches);
            OfflineMode = offline;
        }
    }

    CVoPaper& cabling = *m_arrCabinetPages[2];
    // Links come before labels: their ends are taken from the bounding rectangles of the
    // instances, and the labels are added to those same instances.
    for (const auto& node : m_nodeCircuitRoot.GetChildren())
        DrawCablingLinks(*node, cabling);
    for (std::size_t i : {1, 2, 3}) {
        for (const auto& node : m_nodeCircuitRoot.GetChildren())
            DrawCircuitLabels(*node, *m_arrCabinetPages[i], false);
    }

    const std::string panelName = GetProperty(Key::PanelName);
    const std::string cabinet = LoadResString(IDS_DEVICE_CABINET);
    // The wiring model is neither shown nor printed: it is measured by the power-loss calculation
    // alone, so it gets no frame, title block or name, and its content stays where it was drawn.
    for (std::size_t i = 0; i < kShownCabinetPageCount; ++i) {
        CVoPaper& page = *m_arrCabinetPages[i];
        FitToContent(page);
        page.SetProperty("PageDescriptionID", cabinet + " " + LoadResString(kCabinetPages[i].description));
        page.SetProperty("PageLabelID", panelName);
    }
    CVoPaper& model = *m_arrCabinetPages[kWiringModelPage];
    // With nothing drawn the extents may have no width or height; each side is then raised to
    // kMinPageSide.
    const CRect extents = Normalised(model.GetExtents());
    model.SetPageSize(std::max(extents.Width(), kMinPageSide), std::max(extents.Height(), kMinPageSide));
}

void CVoPanel::DeleteAllPages()
{
    m_arrCircuitPages.clear();
    m_arrCabinetPages.clear();
    m_arrDocumentPages.clear();
}

// Takes the point in the coordinates of the first cabinet page, edges included. If cabinets
// overlap there, the first in the order of the component map wins. Null when there is no such page
// or no cabinet is hit; the component stays the panel's own.
CVoComponent* CVoPanel::HitTestCabinet(CPoint point) const
{
    const CVoPaper* page = GetPage(0, TREE_CABINET);
    if (page == nullptr)
        return nullptr;
    for (const auto& [id, component] : m_mapComponents) {
        if (component->GetDeviceType() != DEVTYPE_CABINET)
            continue;
        const CVoDataCollection* instance = page->FindSymbolInstance(id);
        if (instance == nullptr)
            continue;
        const CRect rect = Normalised(instance->GetBoundingRect());
        if (point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom)
            return component.get();
    }
    return nullptr;
}

// Draws the cabinets from left to right with their ducts, busbars, plates and doors, then the
// parts outside any cabinet above them, and at last shifts the page out of negative coordinates.
// The cursor is the lower left corner of the next piece: left external ducts, the cabinet and
// right external ducts each push it on, while its y stays 0.
void CVoPanel::DrawCabinetNode(const CVoNode& root, CVoPaper& page, const PageSwitches& switches) const
{
    CPoint cursor(0, 0);
    int cabinets = 0;
    for (const auto& child : root.GetChildren()) {
        const CVoAssembly* assembly = AssemblyOf(*child, m_mapComponents);
        if (assembly == nullptr || assembly->GetDeviceType() != DEVTYPE_CABINET)
            continue;
        ++cabinets;
        const int W = assembly->GetWidth();
        const int H = assembly->GetHeight();
        if (W <= 0 || H <= 0)
            continue;
        auto view = AssemblyFrontView(*this, *assembly, switches);
        // A cabinet with a size but no view still takes up its width, so a gap marks its place.
        if (!view) {
            cursor.x += W;
            continue;
        }
        // Stands on the cabinet's upper edge. It is added before the view is moved, so it travels
        // along.
        if (switches.deviceNames)
            view->AddData(DeviceNameText(0, H, 10 * kMm));

        // Only once per page, and before the view is moved to the cursor: the height is then
        // measured at x = 0, and its line stays left of any external ducts that push the first
        // cabinet to the right.
        if (cabinets == 1 && switches.dimensions)
            AddDimensionText(page, view->GetBoundingRect(), -kDimensionOffset, 0);
        DrawExternalDucts(*child, page, cursor, true, switches);
        view->Offset(cursor.x, cursor.y);
        if (switches.dimensions)
            AddWidthDimension(page, view->GetBoundingRect(), 0, -kDimensionOffset);

        // The upper left corner of the cabinet's inside, from which plates, busbars and door
        // devices are measured rightwards and downwards. With a height of 2000 mm and an inner
        // offset of 100 mm its y is 1900 mm.
        const CPoint inner(cursor.x + assembly->GetInnerOffsetX(), cursor.y + H - assembly->GetInnerOffsetY());
        const bool internalDoor = IsInternalDoor(*child);
        const bool transparentDoor = IsTransparentDoor(*child);
        // The view already stands at its place on the page, so the door is drawn in page
        // coordinates. It has to happen before AddPageObject takes the view away. An internal door
        // is left out, as it would cover the plates.
        if (switches.doors && !internalDoor)
            DrawDoor(*child, *view, cursor.x, cursor.y + H, switches);
        AddPageObject(page, std::move(view), 0, child->GetID());

        if (switches.busbars)
            DrawBusbars(*child, page, inner.x, inner.y);
        // A copy, since the ducts move the point they are given; the plates and door devices below
        // still start from the unmoved inner corner.
        CPoint running = inner;
        DrawInternalDucts(*child, page, running, true, switches);

        // An internal or a glass door shows the plates behind it, on this cabinet only.
        PageSwitches behindDoor = switches;
        // Changes a copy of the switches, so the next cabinet and the door devices see the page's
        // own.
        if (switches.doors && (internalDoor || transparentDoor))
            behindDoor.mountedDevices = behindDoor.frontPlates = true;
        DrawFrontPlates(*child, page, inner.x, inner.y, false, behindDoor);

        // Devices on an opaque door appear on pages that show doors. On a transparent door they
        // appear on pages with front plates, whether or not these show doors.
        if ((switches.doors && !transparentDoor) || (transparentDoor && switches.frontPlates))
            DrawDoorDevices(*child, page, inner.x, inner.y, switches);
        // Starts at the inner right edge; DrawInternalDucts moves this point leftwards.
        CPoint right(inner.x + assembly->GetInnerWidth(), inner.y);
        DrawInternalDucts(*child, page, right, false, switches);

        cursor.x += W;
        DrawExternalDucts(*child, page, cursor, false, switches);
    }

    if (cabinets > 0 && switches.dimensions) {
        CRect extents = Normalised(page.GetExtents());
        // Takes the height dimension back out of the measured width. Its line is 50 mm left of the
        // cabinets and its ticks reach 7.5 mm further, so a left edge at -57.5 mm becomes 0.
        extents.left += kDimensionOffset + kTickHalfLength;
        // The extents already include the single widths, whose ticks reach 57.5 mm below the
        // cabinets. Moving a further 42.5 mm down puts the overall width at 100 mm, one full
        // dimension offset under the others. A single cabinet needs no overall width.
        if (cabinets > 1)
            AddWidthDimension(page, extents, 0, -(kDimensionOffset - kTickHalfLength));
    }

    // Loose devices form a row 20 mm above everything drawn so far; each call moves the point
    // right by the device's width.
    CPoint loose(0, Upper(page.GetExtents()) + 20 * kMm);
    for (const auto& child : root.GetChildren()) {
        if (!child->IsCabinetPart(m_mapComponents))
            DrawMountedDevice(*child, nullptr, page, loose, false, switches);
    }
    // The extents are read anew, so loose front plates pile up above the loose devices instead of
    // over them.
    DrawFrontPlates(root, page, 0, Upper(page.GetExtents()) + 20 * kMm, true, switches);

    // Only moves content that reaches below zero, to the right or upwards; a page already in
    // positive coordinates stays as it is. Dimensions left of and below the cabinets are the usual
    // cause. Everything above works with the lower edge at y = 0, so this must come last.
    const CRect extents = page.GetExtents();
    const int dx = std::max(0, -std::min(extents.left, extents.right));
    const int dy = std::max(0, -Lower(extents));
    if (dx > 0 || dy > 0)
        page.Offset(dx, dy);
}

// Links a node to its children and goes down the tree. A node without an instance on the page ends
// its branch: nothing below it is linked, even if drawn.
void CVoPanel::DrawCablingLinks(const CVoNode& node, CVoPaper& page) const
{
    const CVoDataCollection* instance = page.FindSymbolInstance(node.GetID());
    if (instance == nullptr)
        return;
    const CRect from = Normalised(instance->GetBoundingRect());
    constexpr COLORREF kLinkGrey = RGB(128, 128, 128);
    for (const auto& child : node.GetChildren()) {
        const CVoDataCollection* target = page.FindSymbolInstance(child->GetID());
        if (target == nullptr)
            continue;
        const CRect to = Normalised(target->GetBoundingRect());
        // From just inside the upper left corner of the parent to just inside the lower right
        // corner of the child, 5 mm from each edge.
        const CPoint start(from.left + 5 * kMm, from.bottom - 5 * kMm);
        const CPoint end(to.right - 5 * kMm, to.top + 5 * kMm);
        auto link = std::make_unique<CVoDataCollection>();
        for (const CPoint& point : {start, end}) {
            auto dot = std::make_unique<CVoDataEllipse>();
            dot->m_ptReference = point;
            dot->m_nRadiusX = dot->m_nRadiusY = 2 * kMm;
            dot->SetFilled(true);
            dot->SetPenColor(kLinkGrey);
            dot->SetBrushColor(kLinkGrey);
            link->AddData(std::move(dot));
        }
        auto line = Line(start.x, start.y, end.x, end.y);
        line->SetPenColor(kLinkGrey);
        line->SetPenStyle(PS_DOT);
        line->SetPenWidth(1);
        link->AddData(std::move(line));
        page.AddObject(std::move(link));
        DrawCablingLinks(*child, page);
    }
}

// Labels a node that feeds an output with its name, rating, destination and output name, then
// visits the children in any case, even where the node itself is not on this page. With several
// outputs the first one gives the texts.
void CVoPanel::DrawCircuitLabels(const CVoNode& node, CVoPaper& page, bool) const
{
    if (HasOutputChild(&node)) {
        const CVoNode* outputNode = nullptr;
        const CVoComponent* output = nullptr;
        for (const auto& child : node.GetChildren()) {
            if (child->GetDeviceType(m_mapComponents) == DEVTYPE_OUTPUT) {
                outputNode = child.get();
                output = child->GetComponent(m_mapComponents);
                break;
            }
        }
        const CVoComponent* device = node.GetComponent(m_mapComponents);
        CVoDataCollection* instance = page.FindSymbolInstance(node.GetID());
        if (output != nullptr && device != nullptr && instance != nullptr) {
            // Measured once, before the first label is added, so all four labels hang from the
            // device's own lower edge and not from each other.
            const CRect rect = Normalised(instance->GetBoundingRect());
            auto name = DeviceNameText(rect.left, rect.top - 7 * kMm, 6 * kMm);
            name->SetItalic(true);
            instance->AddData(std::move(name));
            auto current = Text(rect.left, rect.top - 11 * kMm, 4 * kMm, 4 * kMm);
            // A terminal only carries a circuit on: the label shows the rating of the device that
            // protects the circuit, the node's own where there is none above the terminals.
            const CVoComponent* protective = FindProtectiveDevice(*outputNode);
            current->SetValue(
                FormatLong(AtoI((protective != nullptr ? protective : device)->GetProperty(Key::RatedCurrent))) + "A");
            current->SetItalic(true);
            instance->AddData(std::move(current));
            const auto unaligned = [](int x, int y, const std::string& strValue) {
                auto text = Text(x, y, 4 * kMm, 4 * kMm);
                text->SetValue(strValue);
                text->SetAngle(90.0f);
                // Replaces the left and bottom alignment set by Text with -1, so that neither
                // applies to the turned text.
                text->SetHorizontal(static_cast<TextHorizontalAlign>(-1));
                text->SetVertical(static_cast<TextVerticalAlign>(-1));
                return text;
            };
            // Both turned texts start 12 mm below the device, 1 mm under the rating's line; the
            // destination stands 3.5 mm to the right of the output name.
            instance->AddData(unaligned(rect.left + 3500, rect.top - 12 * kMm, output->GetDestination()));
            instance->AddData(unaligned(rect.left, rect.top - 12 * kMm, output->GetOutputName()));
        }
    }
    for (const auto& child : node.GetChildren())
        DrawCircuitLabels(*child, page, false);
}

// Draws the height of the rectangle: a vertical line at its left edge with a tick at each end and
// the length across its middle, all moved by dx and dy. A height of 2000000 units reads
// "2000.00mm".
void CVoPanel::AddDimensionText(CVoPaper& page, const CRect& rect, int dx, int dy)
{
    const int lower = Lower(rect);
    const int upper = Upper(rect);
    const int x = rect.left;
    const std::array<CRect, 3> lines{{{x, lower, x, upper},
                                      {x - kTickHalfLength, lower, x + kTickHalfLength, lower},
                                      {x - kTickHalfLength, upper, x + kTickHalfLength, upper}}};
    AddDimensionLines(page, lines, dx, dy);
    auto text = CVoDataText::CreateText(Format(" %.2fmm ", (upper - lower) / 1000.0), x, lower + (upper - lower) / 2,
                                        20 * kMm, HALIGN_CENTER, VALIGN_MIDDLE);
    text->SetPenWidth(kMm);
    text->SetAngle(270.0f);
    // The text has an opaque ground and is added after the line, so the line is interrupted where
    // the number stands.
    text->SetTransparent(false);
    text->Offset(dx, dy);
    page.AddData(std::move(text));
}

// The counterpart for the width, along the lower edge; a negative dy puts it below the drawing.
void CVoPanel::AddWidthDimension(CVoPaper& page, const CRect& rect, int dx, int dy)
{
    const int lower = Lower(rect);
    const int left = std::min(rect.left, rect.right);
    const int right = std::max(rect.left, rect.right);
    const std::array<CRect, 3> lines{{{left, lower, right, lower},
                                      {left, lower + kTickHalfLength, left, lower - kTickHalfLength},
                                      {right, lower + kTickHalfLength, right, lower - kTickHalfLength}}};
    AddDimensionLines(page, lines, dx, dy);
    auto text = CVoDataText::CreateText(Format(" %.2fmm ", (right - left) / 1000.0), left + (right - left) / 2, lower,
                                        20 * kMm, HALIGN_CENTER, VALIGN_MIDDLE);
    text->SetPenWidth(kMm);
    text->SetTransparent(false);
    text->Offset(dx, dy);
    page.AddData(std::move(text));
}

namespace {

// The record of the cabinet's first door part, null without one.
const CVoEquipment* FirstDoorRecord(const CVoNode& cabinet, const ComponentMap& components)
{
    const CVoAssembly* assembly = AssemblyOf(cabinet, components);
    if (assembly == nullptr)
        return nullptr;
    const CVoEquipment* door = nullptr;
    ForEachAdditive(*assembly, DEVTYPE_DOOR, [&](const std::string&, const CVoEquipment& record) {
        // Keeps the first door only, as the visit cannot be stopped early. The pointer leads to
        // the part record itself, not to a copy.
        if (door == nullptr)
            door = &record;
    });
    return door;
}

}  // namespace

// The first door part decides for the whole cabinet, even if it has more doors. The comparison is
// exact, so "internal" does not count.
bool CVoPanel::IsInternalDoor(const CVoNode& cabinet) const
{
    const CVoEquipment* door = FirstDoorRecord(cabinet, m_mapComponents);
    return door != nullptr && door->GetImage() == "Internal";
}

bool CVoPanel::IsTransparentDoor(const CVoNode& cabinet) const
{
    const CVoEquipment* door = FirstDoorRecord(cabinet, m_mapComponents);
    return door != nullptr && door->GetProperty("Transparent") == "-1";
}

// Draws the external ducts of one side next to each other, with their lower edges at the cursor,
// and leaves the cursor at the right end of the last one. A duct whose position is neither "Left"
// nor "Right" is drawn by neither of the two calls.
void CVoPanel::DrawExternalDucts(const CVoNode& cabinet, CVoPaper& page, CPoint& cursor, bool bLeft,
                                 const PageSwitches& switches) const
{
    for (const auto& child : cabinet.GetChildren()) {
        const CVoAssembly* assembly = AssemblyOf(*child, m_mapComponents);
        if (assembly == nullptr || assembly->GetDeviceType() != DEVTYPE_CABLE_DUCT_EXTERNAL ||
            !EqualsNoCase(assembly->GetProperty(Key::Position), bLeft ? "Left" : "Right"))
            continue;
        auto view = AssemblyFrontView(*this, *assembly, switches);
        if (!view)
            continue;
        const int W = assembly->GetWidth();
        const int H = assembly->GetHeight();
        view->AddData(Rectangle(0, 0, W, H, false, kBlack, kBlack, 100));
        view->Offset(cursor.x, cursor.y);
        if (switches.busbars)
            DrawBusbars(*child, page, cursor.x - W, cursor.y + H);
        cursor.x += W;
        // Read before the view is handed to the page, since the dimension is added after that.
        const CRect bounds = view->GetBoundingRect();
        AddPageObject(page, std::move(view), 0, child->GetID());
        if (switches.dimensions)
            AddWidthDimension(page, bounds, 0, -kDimensionOffset);
    }
}

// The side is a property of the cabinet, not of the duct: all its internal ducts are drawn by one
// of the two calls, and the other returns at once.
void CVoPanel::DrawInternalDucts(const CVoNode& cabinet, CVoPaper& page, CPoint& point, bool bLeft,
                                 const PageSwitches& switches) const
{
    const CVoAssembly* assembly = AssemblyOf(cabinet, m_mapComponents);
    if (assembly == nullptr || !EqualsNoCase(assembly->GetProperty(Key::Position), bLeft ? "Left" : "Right"))
        return;
    ForEachAdditive(*assembly, DEVTYPE_CABLE_DUCT_INTERNAL,
                    [&](const std::string& strPartnumber, const CVoEquipment& record) {
                        auto view = PartFrontView(*this, strPartnumber, record, switches);
                        const int w = record.GetWidth();
                        const int h = record.GetHeight();
                        if (!view)
                            return;
                        // Put at the head of the view's data, under the duct's own lines, so the
                        // white covers what lies behind and not the duct.
                        if (switches.frontPlates)
                            view->AddDataHead(Rectangle(0, 0, w, h, true, kWhite, kWhite, 10));
                        view->AddData(Rectangle(0, 0, w, h, false, kBlack, kBlack, 100));
                        // The right-hand ducts stand side by side from the cabinet's inner edge inwards.
                        if (bLeft) {
                            // Ducts hang from the point by their upper edge. On the left the point
                            // moves after each: two of 80 mm stand at 0 and 80.
                            view->Offset(point.x, point.y - h);
                            point.x += w;
                        } else {
                            // Here the point is the right edge of the next duct: from 1000 mm, two
                            // ducts of 80 mm stand at 920 and 840.
                            view->Offset(point.x - w, point.y - h);
                            point.x -= w;
                        }
                        AddPageObject(page, std::move(view), 0, cabinet.GetID());
                    });
}

// Draws the busbars among the node's children; x and y are the upper left corner from which their
// position offsets are measured.
void CVoPanel::DrawBusbars(const CVoNode& node, CVoPaper& page, int x, int y) const
{
    for (const auto& child : node.GetChildren()) {
        const CVoAssembly* assembly = AssemblyOf(*child, m_mapComponents);
        if (assembly == nullptr || assembly->GetDeviceType() != DEVTYPE_BUSBAR)
            continue;
        const CVoComponent* component = child->GetComponent(m_mapComponents);
        const int W = component->GetWidth();
        int H = component->GetHeight();
        if (W <= 0 || H <= 0)
            continue;
        const bool horizontal = EqualsNoCase(assembly->GetProperty(Key::HorizontalPosition), "On");
        int poles = std::min(component->GetPoleCount(), kMaxBusbarPoles);
        // A horizontal busbar at the top is drawn as a single bar, as high as the component is
        // deep.
        if (horizontal && assembly->GetProperty(Key::Position) == "Top") {
            poles = 1;
            H = component->GetDepth();
        }
        // The bars and the gaps between them are equally thick, and n bars have n - 1 gaps. Three
        // poles across 100 mm give 100 / 5 = 20 mm: bars at 0, 40 and 80, the last ending at 100.
        // Without poles the thickness is 0 and no bar is drawn.
        const int bar = poles > 0 ? (horizontal ? H : W) / (2 * poles - 1) : 0;

        auto view = std::make_unique<CVoDataCollection>();
        int supports = 0;
        ForEachAdditive(*assembly, DEVTYPE_BUSBAR_SUPPORT,
                        [&](const std::string&, const CVoEquipment&) { ++supports; });
        if (supports > 0) {
            // Each support starts at the middle of its equal share of the length: three on 900 mm
            // have shares of 300 and start at 150, 450 and 750. They are added before the bars,
            // which lie over them.
            const int spacing = (horizontal ? W : H) / supports;
            for (int k = 0; k < supports; ++k) {
                const int at = k * spacing + spacing / 2;
                view->AddData(horizontal ? Rectangle(at, 0, at + bar / 3, H, true, kBlack, RGB(175, 175, 175), 10)
                                         : Rectangle(0, at, W, at + bar / 3, true, kBlack, RGB(175, 175, 175), 10));
            }
        }
        for (int j = 0; j < poles; ++j) {
            const int at = 2 * bar * j;
            // Drawn twice, first the filled area with a pen of its own colour, then the black
            // outline.
            for (const bool filled : {true, false}) {
                const COLORREF pen = filled ? RGB(230, 230, 180) : kBlack;
                view->AddData(horizontal ? Rectangle(0, at, W, at + bar, filled, pen, RGB(230, 230, 180), 10)
                                         : Rectangle(at, 0, at + bar, H, filled, pen, RGB(230, 230, 180), 10));
            }
        }
        view->SetReferencePoint(CPoint(W / 2, H / 2));
        // The offsets give the centre of the busbar, to the right and down from the corner. With y
        // at 1900 mm, an offset of 500 and a height of 100, the lower edge is at 1350 and the
        // centre at 1400.
        view->Offset(x + LengthOf(child->GetObjectProperty(m_mapComponents, "PositionOffsetX")) - W / 2,
                     y - LengthOf(child->GetObjectProperty(m_mapComponents, "PositionOffsetY")) - H / 2);
        AddPageObject(page, std::move(view), 1, child->GetID());
    }
}

// Copies the doors into the cabinet's view rather than onto the page, so they belong to the
// cabinet's instance. x and y are the upper left corner of the cabinet.
void CVoPanel::DrawDoor(const CVoNode& cabinet, CVoDataCollection& view, int x, int y,
                        const PageSwitches& switches) const
{
    const CVoAssembly* assembly = AssemblyOf(cabinet, m_mapComponents);
    if (assembly == nullptr || !switches.doors)
        return;
    const bool transparent = IsTransparentDoor(cabinet);
    ForEachAdditive(*assembly, DEVTYPE_DOOR, [&](const std::string& strPartnumber, const CVoEquipment& record) {
        auto door = PartFrontView(*this, strPartnumber, record, switches);
        const int w = record.GetWidth();
        const int h = record.GetHeight();
        if (!door)
            return;
        door->Offset(x, y - h);
        // A glass door is drawn as its frame and lines only, so that what stands behind it shows.
        if (transparent) {
            for (const auto& data : door->GetData())
                data->SetFilled(false);
        } else if (!GetOfflineMode()) {
            auto backing = Rectangle(0, 0, w, h, true, kWhite, kWhite, 10);
            // Brought to where the door stands now, because the inner offset below then moves both
            // together.
            backing->Offset(x, y - h);
            door->AddDataHead(std::move(backing));
        }
        door->Offset(record.GetInnerOffsetX(), record.GetInnerOffsetY());
        view.CopyFrom(*door);
    });
}

// As with busbars, the position offsets run from the cabinet's inner corner to the centre of the
// device, hence half the width and height taken off.
void CVoPanel::DrawDoorDevices(const CVoNode& cabinet, CVoPaper& page, int x, int y, const PageSwitches& switches) const
{
    for (const auto& child : cabinet.GetChildren()) {
        if (!child->IsDoorDevice(m_mapComponents))
            continue;
        const CVoAssembly* assembly = child->GetComponent(m_mapComponents)->GetAssembly();
        auto view = DrawDeviceFrontView(assembly, assembly->GetMainPartnumber(), switches);
        if (!view)
            continue;
        view->Offset(
            x + LengthOf(child->GetObjectProperty(m_mapComponents, "PositionOffsetX")) - assembly->GetWidth() / 2,
            y - LengthOf(child->GetObjectProperty(m_mapComponents, "PositionOffsetY")) - assembly->GetHeight() / 2);
        AddPageObject(page, std::move(view), 4, child->GetID());
    }
}

// Stacks the plates among the parent's children from y on, downwards inside a cabinet and upwards
// for loose ones. With y at 1900 and plates 200 and 300 high, their lower edges are at 1700 and
// 1400 downwards, at 1900 and 2100 upwards.
void CVoPanel::DrawFrontPlates(const CVoNode& parent, CVoPaper& page, int x, int y, bool bUpwards,
                               const PageSwitches& switches) const
{
    // Every plate before any device: a device and the label below it stand in front of their own
    // plate and of the plates below it, which the labels' tails reach into.
    for (const bool devices : {false, true}) {
        // Starts again in each pass and must grow by the same plates in both, or the devices would
        // not land on their plates.
        int stack = 0;
        for (const auto& child : parent.GetChildren()) {
            const CVoAssembly* assembly = AssemblyOf(*child, m_mapComponents);
            if (assembly == nullptr || assembly->GetDeviceType() != DEVTYPE_FRONT_PLATE)
                continue;
            const int H = assembly->GetHeight();
            const int fixX = LengthOf(assembly->GetProperty("FrontPlateFixX"));
            const int fixY = -LengthOf(assembly->GetProperty("FrontPlateFixY"));
            const int up = bUpwards ? H : 0;
            if (!devices) {
                // Rails go on the page before their plate. They are left out for loose plates,
                // which have no cabinet behind them.
                if (switches.rails && !bUpwards)
                    DrawRails(*child, page, x, y + stack, switches);
                if (switches.frontPlates) {
                    if (auto view = DrawDeviceFrontView(assembly, assembly->GetMainPartnumber(), switches)) {
                        view->Offset(x + fixX, y + stack + fixY - H + up);
                        if (switches.hideFrontPlates) {
                            // The plate is not seen but still on the page, where it can be
                            // selected.
                            view->SetVisible(false);
                            view->SetSelectable(true);
                        }
                        AddPageObject(page, std::move(view), 2, child->GetID());
                    }
                }
            } else if (switches.mountedDevices &&
                       !(switches.frontPlates && assembly->GetProperty("FrontPlateShowOpening") == "0")) {
                // Numbers the openings only, not the other children, because OpeningKey finds an
                // opening's offsets by this number. An opening that is the plate's third child but
                // second opening uses 1.
                std::size_t i = 0;
                for (const auto& opening : child->GetChildren()) {
                    if (opening->GetID() != ID_FRONT_PLATE_OPENING)
                        continue;
                    // The upper left corner of the opening, measured down from the plate's upper
                    // edge. It is passed by reference, and each device drawn moves it right for
                    // the next.
                    CPoint origin(
                        x + fixX + LengthOf(assembly->GetProperty(OpeningKey(Key::InnerOffsetX, i))),
                        y + stack + fixY - LengthOf(assembly->GetProperty(OpeningKey(Key::InnerOffsetY, i))) + up);
                    ++i;
                    DrawOpeningDevices(*opening, page, origin, switches);
                }
            }
            // Grows even if the plate had no view, so the plates after it keep their places.
            stack += bUpwards ? H : -H;
        }
    }
}

void CVoPanel::DrawRails(const CVoNode& plate, CVoPaper& page, int x, int y, const PageSwitches& switches) const
{
    const CVoAssembly* assembly = AssemblyOf(plate, m_mapComponents);
    if (assembly == nullptr)
        return;
    int rails = 0;
    ForEachAdditive(*assembly, DEVTYPE_RAIL, [&](const std::string& strPartnumber, const CVoEquipment& record) {
        // The first rail's offsets have plain keys, the second's end in the number 1, the third's
        // in 2. The count goes up before the view is checked, so a rail without a view does not
        // shift the keys of those after it.
        const std::string suffix = rails == 0 ? std::string() : FormatLong(rails);
        ++rails;
        const int offX = LengthOf(assembly->GetProperty(Key::BackPlateOffsetX + suffix));
        const int offY = LengthOf(assembly->GetProperty(Key::BackPlateOffsetY + suffix));
        auto view = PartFrontView(*this, strPartnumber, record, switches);
        const int h = record.GetHeight();
        if (!view)
            return;
        view->Offset(x + offX, y - offY - h);
        if (!switches.mountedDevices) {
            const CPoint centre = Normalised(view->GetBoundingRect()).CenterPoint();
            // Where no devices hide the rail, it carries the height of its centre above the
            // cabinet's lower edge, still at y = 0 here. A plate edge at 1900 mm, an offset of 75
            // and a rail 35 high give 1807.5.
            auto text = CVoDataText::CreateText(FormatLengthMm(y - offY - h / 2), centre.x, centre.y, 20 * kMm,
                                                HALIGN_CENTER, VALIGN_MIDDLE);
            text->SetPenWidth(10 * kMm);
            view->AddData(std::move(text));
        }
        // Added without a component ID, so a rail is not found as an instance.
        page.AddObject(std::move(view));
    });
}

void CVoPanel::DrawOpeningDevices(const CVoNode& opening, CVoPaper& page, CPoint& origin,
                                  const PageSwitches& switches) const
{
    for (const auto& child : opening.GetChildren())
        DrawMountedDevice(*child, &opening, page, origin, true, switches);
}

// Draws a device with its additive parts at the point and moves the point right by their joint
// width. A device that is left out, for want of a component, assembly or view or as an excluded
// end terminal, does not move it, so no gap remains.
void CVoPanel::DrawMountedDevice(const CVoNode& device, const CVoNode* pOpening, CVoPaper& page, CPoint& point,
                                 bool bInOpening, const PageSwitches& switches) const
{
    const CVoComponent* component = device.GetComponent(m_mapComponents);
    if (component == nullptr)
        return;
    if (component->GetDeviceType() == DEVTYPE_END_TERMINAL && IsGeneralExcludeEndTerminals())
        return;
    const CVoAssembly* assembly = component->GetAssembly();
    if (assembly == nullptr)
        return;
    auto view = AssemblyFrontView(*this, *assembly, switches);
    if (!view)
        return;
    const int W = assembly->GetWidth();
    const int H = assembly->GetHeight();
    if (switches.deviceNames)
        view->AddData(DeviceNameText(0, H, 6 * kMm));

    // The width taken up so far, which also says where the next part on the right goes. A device
    // 100 wide with a part of 20 on the left and then one of 30 on the right: the view moves to
    // 20, the width is 120, the second part stands at 120 and the total is 150.
    int width = W;
    const bool absolute = EqualsNoCase(assembly->GetProperty(Key::AdditiveOffsetMode), "Absolute");
    const CStringArray& partnumbers = assembly->GetPartnumbers();
    for (std::size_t i = 1; i < partnumbers.size(); ++i) {
        const CVoEquipment* record = FindPartRecord(partnumbers[i]);
        if (record == nullptr)
            continue;
        auto part = PartFrontView(*this, partnumbers[i], *record, switches);
        const int w = record->GetWidth();
        const int h = record->GetHeight();
        if (!part)
            continue;
        const int offX = LengthOf(record->GetProperty(Key::AdditiveOffsetX));
        const int offY = LengthOf(record->GetProperty(Key::AdditiveOffsetY));
        if (absolute) {
            // Absolute parts lie at their own offset from the device's upper left corner and add
            // nothing to the width, so the next device may stand under them.
            part->Offset(offX, H - offY - h);
        } else if (EqualsNoCase(record->GetProperty(Key::AdditiveOffsetDirection), "Left")) {
            // Makes room by moving all that is drawn so far, name and earlier parts included, and
            // puts the new part at 0.
            view->Offset(w, 0);
            part->Offset(0, H - offY - h);
            width += w;
        } else {
            part->Offset(width, H - offY - h);
            width += w;
        }
        view->CopyFrom(*part);
    }

    if (bInOpening)
        view->Offset(-assembly->GetInnerOffsetX(), 0);
    // Brings the device's inner corner, which lies the inner offset below its upper edge, to y =
    // 0. Together with the shift before, that corner then lands on the opening's origin.
    view->Offset(0, assembly->GetInnerOffsetY() - H);
    if (pOpening != nullptr && pOpening->GetParent() != nullptr) {
        const CVoNode& plate = *pOpening->GetParent();
        view->Offset(LengthOf(plate.GetObjectProperty(m_mapComponents, Key::AdditionalOffsetX)), 0);
        if (EqualsNoCase(plate.GetObjectProperty(m_mapComponents, Key::HorizontalPosition), "On")) {
            // Turns about 0,0, so it has to come before the move to the point. The plate's
            // additional offset is applied earlier and is turned along with the device.
            view->Rotate(0, 0, 270.0f);
            view->Offset(LengthOf(plate.GetObjectProperty(m_mapComponents, Key::InnerWidth)) / 2,
                         LengthOf(plate.GetObjectProperty(m_mapComponents, Key::InnerHeight)) / 2);
        }
    }
    view->Offset(point.x, point.y);
    // Loose devices are raised by half their height; without an inner offset their middle is then
    // level with the point instead of their upper edge.
    if (pOpening == nullptr)
        view->Offset(0, Normalised(view->GetBoundingRect()).Height() / 2);
    AddPageObject(page, std::move(view), 3, device.GetID());
    point.x += width;
}
