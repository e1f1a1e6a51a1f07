// CVoProject members: page access, drawing, zoom and pan for the views.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "editing/ConnectionsDisplay.h"
#include "editing/PageMarks.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "model/Viewpoint.h"
#include "platform/DeviceContext.h"
#include "platform/Text.h"

namespace {

constexpr COLORREF kMarkColor = RGB(255, 0, 0);
constexpr int kPlugSize = 7;
constexpr int kMarkerRadius = 10;

// The marks are drawn in device pixels: the point is taken through the page mapping, then the
// mapping becomes one unit per pixel from the device's corner.
CPoint ResetToPixels(CDeviceContext& dc, CPoint point)
{
    // The conversion needs the page mapping, so it comes before the reset. The page mapping is not
    // restored here: whoever draws a mark calls PrepareDC before drawing in page units again.
    const CPoint device = dc.LPtoDP(point);
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
    return device;
}

void DrawHighlighted(CDeviceContext& dc, const CVoDataCollection& instance, TreeType nTreeType)
{
    // The highlight colour is put on a clone, so the symbol the page holds keeps its own colours
    // and nothing has to be undone after drawing.
    std::unique_ptr<CVoDataCollection> highlight = instance.Clone();
    highlight->ApplyHighlightColor(static_cast<int>(nTreeType));
    highlight->Draw(dc);
}

double HeightOf(const CVoComponent* pObject)
{
    return pObject != nullptr ? AtoF(pObject->GetProperty(Key::FixationHeight)) : 0.0;
}

// The plug signs at the vertical segments of the selected cable and the number of its active
// segment. The walk follows the route's points: a horizontal segment advances one point, and a
// stored segment count beyond the points the route has ends the walk there.
void DrawCableMarks(const CVoProject& project, CDeviceContext& dc, const CRect& client, const CVoPaper& page,
                    const CVoDataCollection& instance, int nCableID)
{
    const CVoComponent* cable = project.GetObject(nCableID, TREE_INSTALLATION);
    const CVoNode* node = project.m_nodeInstallationTree.FindNode(nCableID);
    if (cable == nullptr || node == nullptr)
        return;
    const CVoNode* parent = node->GetParent();
    // The cable hangs below the object it starts from, and that object's own source is the cable's
    // other end.
    const int startID = parent != nullptr ? parent->GetID() : -1;
    const CVoComponent* start = project.GetObject(startID, TREE_INSTALLATION);
    const CVoComponent* source = project.GetObject(project.GetSourceObjectId(startID), TREE_INSTALLATION);

    std::vector<CPoint> points;
    instance.GetRoutePoints(points);
    const int active = AtoI(cable->GetProperty(Key::ActiveSegment));
    const int count = std::min(cable->GetNumberOfSegments(), kMaxCableSegments);
    const bool spline = instance.HasSpline();
    // Index of the route point reached so far. For segments vertical, horizontal, vertical, m = 1
    // marks points[0], m = 2 moves on to points[1] and m = 3 marks points[1], so a route of two
    // points serves three segments.
    std::size_t at = 0;
    for (int m = 1; m <= count; ++m) {
        const bool horizontal = cable->IsSegmentHorizontal(m);
        if (horizontal)
            ++at;
        if (at >= points.size())
            break;
        if (!horizontal) {
            // The heights compared are those of the neighbouring segments, stored under the key
            // with the segment's number; the first segment has the start object before it and the
            // last one the source after it.
            const double before =
                m == 1 ? HeightOf(start) : AtoF(cable->GetProperty(Key::FixationHeight + std::to_string(m - 1)));
            const double after =
                m == count ? HeightOf(source) : AtoF(cable->GetProperty(Key::FixationHeight + std::to_string(m + 1)));
            // The sign is plus only when the height rises: from 0.3 to 2.5 gives plus, while 2.5
            // to 0.3 or two equal heights give minus.
            DrawConnectionPlug(dc, points[at], kPlugSize, kMarkColor, !(after > before));
            // The plug left the context in pixels; without this the next mark's point would be
            // converted with the wrong mapping.
            page.PrepareDC(dc, client);
        }
        if (m != active)
            continue;
        CPoint where = points[at];
        // A horizontal segment has already advanced the index, so at is at least 1 here and at - 1
        // is valid. Straight runs are labelled halfway between their ends, a spline at the
        // symbol's reference point.
        if (horizontal) {
            where = spline ? instance.GetReferencePoint()
                           : CPoint((points[at - 1].x + points[at].x) / 2, (points[at - 1].y + points[at].y) / 2);
        }
        DrawLabelledMarker(dc, where, kMarkerRadius, kMarkColor, RGB(255, 255, 255), std::to_string(m), !horizontal);
        page.PrepareDC(dc, client);
    }
}

// Without a page nothing is zoomed, and the caller is told so.
template <class Zoom>
bool ZoomPaper(CVoPaper* pPage, Zoom zoom)
{
    if (pPage == nullptr)
        return false;
    zoom(*pPage);
    return true;
}

}  // namespace

// Draws a curve whose two inner control points coincide. From (0, 0) to (800, 0) the length is
// 800, the bow 100 and the control point (400, 100), so the middle of the curve lies at y = 75. A
// level line bows along y, any other along x.
void DrawConnectionArc(CDeviceContext& dc, CPoint start, CPoint end)
{
    const double dx = static_cast<double>(end.x) - start.x;
    const double dy = static_cast<double>(end.y) - start.y;
    const int bow = static_cast<int>(std::hypot(dx, dy) / 8.0);
    CPoint control((start.x + end.x) / 2, (start.y + end.y) / 2);
    if (start.y == end.y)
        control.y += bow;
    else
        control.x += bow;
    const CPoint points[4] = {start, control, control, end};
    dc.PolyBezier(points, 4);
}

// Draws a lead from the point to a circled plus or minus and leaves the context in pixels. As y
// grows downwards there, a minus of size 7 sits 21 pixels left of the point and 35 below, a plus
// as far to the upper right.
void DrawConnectionPlug(CDeviceContext& dc, CPoint point, int nSize, COLORREF color, bool bMinus)
{
    const CPoint p = ResetToPixels(dc, point);
    const int r = nSize;
    const CPen pen = dc.SelectPen(CPen(PS_SOLID, 1, color));
    const CBrush brush = dc.SelectBrush(WhiteBrush);
    const CPoint s = bMinus ? CPoint(p.x - 3 * r, p.y + 5 * r) : CPoint(p.x + 3 * r, p.y - 5 * r);
    dc.MoveTo(p.x, p.y);
    dc.LineTo(s.x, s.y);
    // The white fill covers the lead's end at the centre, so the circle comes after the lead and
    // before the sign.
    dc.Ellipse(s.x - r, s.y - r, s.x + r, s.y + r);
    dc.MoveTo(s.x - r + 3, s.y);
    dc.LineTo(s.x + r - 3, s.y);
    if (!bMinus) {
        dc.MoveTo(s.x, s.y - r + 3);
        dc.LineTo(s.x, s.y + r - 3);
    }
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}

// Like the plug, this returns with the context in pixels; only the pen, brush, font and text
// settings are put back.
void DrawLabelledMarker(CDeviceContext& dc, CPoint point, int nRadius, COLORREF penColor, COLORREF brushColor,
                        const std::string& strText, bool bCircle)
{
    const CPoint p = ResetToPixels(dc, point);
    const int r = nRadius;
    const CPen pen = dc.SelectPen(CPen(PS_SOLID, 1, penColor));
    const CBrush brush = dc.SelectBrush(CBrush::Solid(brushColor));
    if (bCircle) {
        dc.Ellipse(p.x - r, p.y - r, p.x + r, p.y + r);
    } else {
        const CPoint diamond[4] = {{p.x - r, p.y}, {p.x, p.y + r}, {p.x + r, p.y}, {p.x, p.y - r}};
        dc.Polygon(diamond, 4);
    }
    CFont font;
    font.height = r + 4;
    font.width = static_cast<int>(0.4 * font.height);
    font.faceName = "Arial";
    const CFont oldFont = dc.SelectFont(font);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const unsigned align = dc.SetTextAlign(TA_BOTTOM | TA_CENTER);
    const COLORREF text = dc.SetTextColor(penColor);
    // The text is aligned by its bottom, so half its height is added to centre it: with a radius
    // of 10 the font is 14 high and its bottom lies 7 pixels below the point.
    dc.TextOut(p.x, p.y + (r + 4) / 2, strText);
    dc.SetTextColor(text);
    dc.SetTextAlign(align);
    dc.SetBkMode(mode);
    dc.SelectFont(oldFont);
    dc.SelectBrush(brush);
    dc.SelectPen(pen);
}

// A panel tree's page comes from the active panel, so the same page number names another sheet
// once that panel changes. Null is a normal answer, and callers test for it.
CVoPaper* CVoProject::GetPaper(int nPage, TreeType nTreeType) const
{
    if (nTreeType == TREE_INSTALLATION)
        return GetInstallationPage(nPage);
    if (IsPanelTree(nTreeType)) {
        const CVoPanel* panel = GetActivePanel();
        return panel != nullptr ? panel->GetPage(nPage, nTreeType) : nullptr;
    }
    return nullptr;
}

void CVoProject::PreparePageDC(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType) const
{
    if (const CVoPaper* page = GetPaper(nPage, nTreeType))
        page->PrepareDC(dc, client);
}

void CVoProject::DrawPage(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    CVoPaper* page = GetPaper(nPage, nTreeType);
    if (page == nullptr)
        return;
    const bool installation = nTreeType == TREE_INSTALLATION;
    const CVoViewpoint* viewpoint = installation ? GetActiveViewpoint() : nullptr;
    const bool dim = viewpoint != nullptr && viewpoint->m_bDimming;
    if (installation && dc.IsPrinting() && IsGeneralPrintScalingFactor())
        PrintScaleBar = true;
    const CBrush brush = dc.SelectBrush(WhiteBrush);
    page->DrawPage(dc, client, dim, false);
    dc.SelectBrush(brush);
    // During a pan's redraw the connections are not drawn, and the marker map stays as it was.
    if (!PanRedrawInProgress) {
        m_mapConnectionMarkers.clear();
        if (installation && AreConnectionsShown(*this))
            DrawConnections(dc, client, nPage, nTreeType);
    }
    // Cleared on every path, so that no later drawing inherits the printer's scale bar.
    PrintScaleBar = false;
}

void CVoProject::DrawConnections(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    if (nTreeType != TREE_INSTALLATION)
        return;
    const CVoPaper* page = GetPaper(nPage, nTreeType);
    if (page == nullptr)
        return;
    // A printer context keeps the mapping the sheet's printing gave it.
    if (!dc.IsPrinting())
        page->PrepareDC(dc, client);
    const CVoViewpoint* viewpoint = GetActiveViewpoint();
    // Without a viewpoint, cabled connections are skipped just as when the viewpoint's m_bCables
    // is set.
    const bool skipCabled = viewpoint == nullptr || viewpoint->m_bCables;
    // Width 0 keeps the line one pixel wide under any mapping; a wide GDI pen of this kind would
    // lose its dots.
    const CPen pen = dc.SelectPen(CPen(PS_DOT, 0, RGB(128, 128, 128)));
    DrawConnectionsOfNode(dc, *page, m_nodeInstallationTree, skipCabled);
    dc.SelectPen(pen);
}

// Walks the tree downwards and draws an arc from a parent's symbol to each child's when both are
// visible and on this page. A child that fails the test for its kind ends the walk on its branch.
void CVoProject::DrawConnectionsOfNode(CDeviceContext& dc, const CVoPaper& page, const CVoNode& node,
                                       bool bSkipCabled) const
{
    const CVoComponent* parent = GetObject(node.GetID(), TREE_INSTALLATION);
    const CVoDataCollection* parentSymbol = parent != nullptr ? page.FindSymbolInstance(node.GetID()) : nullptr;
    for (const auto& child : node.GetChildren()) {
        const CVoComponent* object = GetObject(child->GetID(), TREE_INSTALLATION);
        if (object == nullptr || !object->IsPanelConsumerOrReference())
            continue;
        if (!(bSkipCabled && HasChildCable(*child)) && parentSymbol != nullptr && parent->IsVisible() &&
            object->IsVisible()) {
            if (const CVoDataCollection* symbol = page.FindSymbolInstance(child->GetID()))
                DrawConnectionArc(dc, parentSymbol->GetReferencePoint(), symbol->GetReferencePoint());
        }
        // Stands outside the test above, because a cabled, hidden or off-page child can still have
        // connections to draw further down.
        DrawConnectionsOfNode(dc, page, *child, bSkipCabled);
    }
}

bool CVoProject::HasChildCable(const CVoNode& node) const
{
    for (const auto& child : node.GetChildren()) {
        const CVoComponent* object = GetObject(child->GetID(), TREE_INSTALLATION);
        if (object != nullptr && object->GetDeviceType() == DEVTYPE_CABLE)
            return true;
    }
    return false;
}

void CVoProject::DrawSelectionMarks(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    const int selected = GetSelectedId(nTreeType);
    const bool installation = nTreeType == TREE_INSTALLATION;
    CVoPaper* page = GetPaper(nPage, nTreeType);
    // Uses page unchecked, so it may be called only after the null tests below.
    const auto markLinkedCables = [&](int nCableID) {
        std::vector<CVoComponent*> linked;
        CollectLinkedCables(nCableID, linked);
        for (const CVoComponent* cable : linked) {
            if (const CVoDataCollection* instance = page->FindSymbolInstance(GetObjectId(cable, TREE_INSTALLATION)))
                DrawHighlighted(dc, *instance, nTreeType);
        }
    };
    const auto isCable = [&](int nID) {
        const CVoComponent* object = GetObject(nID, nTreeType);
        return installation && object != nullptr && object->GetDeviceType() == DEVTYPE_CABLE;
    };

    // With several nodes selected, the selected id is this marker and the ids themselves are in
    // m_arrSelection.
    if (selected == ID_MULTIPLE_SELECTION) {
        if (page == nullptr)
            return;
        if (!dc.IsPrinting())
            page->PrepareDC(dc, client);
        for (const int id : m_arrSelection) {
            if (const CVoDataCollection* instance = page->FindSymbolInstance(id))
                DrawHighlighted(dc, *instance, nTreeType);
            if (isCable(id))
                markLinkedCables(id);
        }
        return;
    }
    if (IsPanelTree(nTreeType)) {
        if (CVoPanel* panel = GetActivePanel())
            panel->DrawSelectedComponent(dc, client, nPage, nTreeType);
        return;
    }
    if (!installation || page == nullptr)
        return;
    if (!dc.IsPrinting())
        page->PrepareDC(dc, client);
    if (const CVoDataCollection* instance = page->FindSymbolInstance(selected)) {
        DrawHighlighted(dc, *instance, nTreeType);
        // Not on a printer: the cable marks call PrepareDC, which would replace the mapping the
        // printing set.
        if (isCable(selected) && !dc.IsPrinting())
            DrawCableMarks(*this, dc, client, *page, *instance, selected);
    }
    // Outside the test for the symbol, so the linked cables on this page are marked even when the
    // selected cable itself has no symbol here.
    if (isCable(selected))
        markLinkedCables(selected);
}

// True says only that a page was there to zoom, not that its scale changed; the same holds for
// ZoomIn, ZoomOut and ZoomToRect.
bool CVoProject::ZoomToPage(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    return ZoomPaper(GetPaper(nPage, nTreeType), [&](CVoPaper& page) { page.ZoomToPage(dc, client); });
}

bool CVoProject::ZoomIn(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    return ZoomPaper(GetPaper(nPage, nTreeType), [&](CVoPaper& page) { page.ZoomIn(dc, client); });
}

bool CVoProject::ZoomOut(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType)
{
    return ZoomPaper(GetPaper(nPage, nTreeType), [&](CVoPaper& page) { page.ZoomOut(dc, client); });
}

bool CVoProject::ZoomToRect(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, const CRect& rect)
{
    return ZoomPaper(GetPaper(nPage, nTreeType), [&](CVoPaper& page) { page.ZoomToRect(dc, client, rect); });
}

bool CVoProject::ZoomAtPoint(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point,
                             bool bZoomIn)
{
    // A page of a panel tree exists only through the active panel, so this test also covers the
    // GetActivePanel() call below, which has no test of its own.
    if (GetPaper(nPage, nTreeType) == nullptr)
        return false;
    if (nTreeType == TREE_INSTALLATION)
        return GetPaper(nPage, nTreeType)->ZoomAtPoint(dc, client, point, bZoomIn);
    return GetActivePanel()->ZoomAtPoint(dc, client, nPage, nTreeType, point, bZoomIn) != 0;
}

bool CVoProject::CenterPageOn(CDeviceContext& dc, const CRect& client, int nPage, TreeType nTreeType, CPoint point)
{
    CVoPaper* page = GetPaper(nPage, nTreeType);
    // Without a page the answer is true, where the zooms answer false.
    if (page == nullptr)
        return true;
    if (nTreeType == TREE_INSTALLATION)
        return page->CenterOnPoint(dc, client, point);
    return GetActivePanel()->CenterOnPoint(dc, client, nPage, nTreeType, point) != 0;
}

int CVoProject::GetCircuitPageCount() const
{
    const CVoPanel* panel = GetActivePanel();
    return panel != nullptr ? static_cast<int>(panel->GetCircuitPages().size()) : 0;
}

int CVoProject::GetInstallationPageCount() const { return static_cast<int>(m_arrInstallationPages.size()); }

std::string CVoProject::GetInstallationPageLabel(int nPage) const
{
    const CVoPaper* page = GetInstallationPage(nPage);
    return page != nullptr ? page->GetProperty("PageLabelID") : std::string();
}

int CVoProject::SelectPreviousViewpoint()
{
    const int count = static_cast<int>(m_arrViewpoints.size());
    if (count == 0)
        return m_nActiveViewpoint;
    // Wraps to the last viewpoint: with three, index 0 leads to 2, and so does -1.
    m_nActiveViewpoint = m_nActiveViewpoint - 1 < 0 ? count - 1 : m_nActiveViewpoint - 1;
    return m_nActiveViewpoint;
}

int CVoProject::SelectNextViewpoint()
{
    const int count = static_cast<int>(m_arrViewpoints.size());
    if (count == 0)
        return m_nActiveViewpoint;
    const int next = m_nActiveViewpoint + 1;
    // Past the end the index wraps to 0: with three viewpoints, 2 leads to 3, which is stored as
    // 0. The test below zero covers an index under -1.
    m_nActiveViewpoint = next >= count || next < 0 ? 0 : next;
    return next;
}
