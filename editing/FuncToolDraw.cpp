/*
 * Draws lines, ellipses, polygons, polylines, splines, texts and dimensions on installation pages.
 * TrackPointer turns the mouse position into m_ptCurrent, and while m_bInProgress is set also into
 * m_ptEnd, from which the Draw methods make their previews. A click tracks first, then begins an
 * operation, extends it or builds the finished object. CommitToPage gives that object the tool's
 * pen and hands it to the page as one edit; the dimension goes through the project's AddGraphic
 * instead. EndOperation returns a tool to waiting, but the text tool stays in progress to place
 * further texts.
 */
#include "editing/FuncToolDraw.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"
#include "platform/DocumentWindow.h"

namespace {

constexpr const char* kTextValue = "MyText";
constexpr COLORREF kInstallationTextColor = RGB(150, 150, 150);

// Texts on installation pages are drawn at the plan's scale.
int TextHeight(TreeType nPageKind) noexcept { return (nPageKind == TREE_INSTALLATION ? 300 : 3) * UnitsPerMm; }

void DrawChain(CDeviceContext& dc, const std::vector<CPoint>& points, CPoint last)
{
    std::vector<CPoint> chain = points;
    chain.push_back(last);
    dc.Polyline(chain.data(), static_cast<int>(chain.size()));
}

void DrawSegment(CDeviceContext& dc, CPoint from, CPoint to)
{
    dc.MoveTo(from.x, from.y);
    dc.LineTo(to.x, to.y);
}

std::unique_ptr<CVoDataLine> MakeLine(CPoint from, CPoint to)
{
    auto line = std::make_unique<CVoDataLine>();
    line->m_ptStart = from;
    line->m_ptEnd = to;
    return line;
}

// The dimension graphic from start to end: its line, a slanted tick and a cross line at each end,
// and its length as an opaque label across the middle.
std::unique_ptr<CVoDataCollection> MakeDimension(CPoint start, CPoint end, bool vertical, int penWidth, COLORREF color)
{
    const int tick = 50 * UnitsPerMm;
    const CPoint across = vertical ? CPoint(100 * UnitsPerMm, 0) : CPoint(0, 100 * UnitsPerMm);
    auto graphic = std::make_unique<CVoDataCollection>();
    graphic->AddData(MakeLine(start, end));
    for (const CPoint end0 : {start, end})
        graphic->AddData(MakeLine(end0 + CPoint(tick, tick), end0 - CPoint(tick, tick)));
    for (const CPoint end0 : {start, end})
        graphic->AddData(MakeLine(end0 + across, end0 - across));
    // Subtracting in double keeps far-apart points from overflowing an int. The cast below drops
    // the fraction: 1 by 1 unit, about 1.41, is labelled as 1 unit.
    const double length = std::hypot(double(end.x) - start.x, double(end.y) - start.y);
    auto text = CVoDataText::CreateText(" " + FormatLengthMm(static_cast<int>(length)) + " ", (start.x + end.x) / 2,
                                        (start.y + end.y) / 2, 125 * UnitsPerMm, HALIGN_CENTER, VALIGN_MIDDLE);
    text->SetAngle(vertical ? 270.0f : 0.0f);
    text->SetTransparent(false);
    // The graphic owns the text after the move. This pointer reaches it again below, where its
    // width is set after the graphic's pen width so that the label's own value is the last one.
    CVoDataText* label = text.get();
    graphic->AddData(std::move(text));
    graphic->SetPenWidth(penWidth);
    graphic->SetColor(color);
    // The label's pen width is its character width.
    label->SetPenWidth(125 * UnitsPerMm);
    return graphic;
}

}  // namespace

// Moves a coordinate of the point onto a vertical or horizontal background line that lies nearer
// to the pointer than the point does. Each hit tightens the bound of its axis, so the nearest line
// wins. With the pointer at (100, 50) and the point at (110, 50), a vertical line at x = 104 gives
// (104, 50); another at x = 93 is 7 away, not under 4, and is passed over. Slanted lines are
// ignored.
bool AlignWithWalls(const CVoPaper& page, CPoint pointer, CPoint& point)
{
    std::vector<CVoDataLine*> lines;
    page.CollectBackgroundLinesAt(pointer.x, pointer.y, lines);
    bool aligned = false;
    int boundX = std::abs(point.x - pointer.x);
    int boundY = std::abs(point.y - pointer.y);
    for (const CVoDataLine* line : lines) {
        if (line->m_ptStart.x == line->m_ptEnd.x && std::abs(line->m_ptStart.x - pointer.x) < boundX) {
            point.x = line->m_ptStart.x;
            boundX = std::abs(point.x - pointer.x);
            aligned = true;
        } else if (line->m_ptStart.y == line->m_ptEnd.y && std::abs(line->m_ptStart.y - pointer.y) < boundY) {
            point.y = line->m_ptStart.y;
            boundY = std::abs(point.y - pointer.y);
            aligned = true;
        }
    }
    return aligned;
}

bool TakesFigures(TreeType nPageKind) noexcept { return nPageKind == TREE_INSTALLATION; }

CVoFuncToolDraw::CVoFuncToolDraw(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolDraw::Start(const ToolEvent& event) { return TakesFigures(event.view.nPageKind); }

// Looks for a point on an object first and falls back to the page's grid when none is caught. Wall
// alignment may refine either result, and a grid point it has aligned counts as snapped, which
// earns it the handle mark in OnMouseMove.
void CVoFuncToolDraw::TrackPointer(const ToolView& view, CPoint point)
{
    m_bSnapped = false;
    CPoint caught = m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, view.nPageKind, point, m_bSnapped);
    if (const CVoPaper* page = m_pProject->GetPaper(view.nPage, view.nPageKind)) {
        const CPoint pointer = page->DeviceToPage(view.dc, view.rect, point);
        if (m_bSnapped) {
            if (m_bWallAlignment)
                AlignWithWalls(*page, pointer, caught);
        } else {
            const CPoint origin = page->GetGridOrigin();
            const CSize step = page->GetGridStep();
            caught = CVoPaper::SnapToGrid(origin.x, origin.y, step.cx, step.cy, pointer.x, pointer.y);
            if (m_bWallAlignment && AlignWithWalls(*page, pointer, caught))
                m_bSnapped = true;
        }
    }
    m_ptCurrent = caught;
    if (m_bInProgress)
        m_ptEnd = caught;
}

void CVoFuncToolDraw::OnMouseMove(const ToolEvent& event)
{
    const ToolView& view = event.view;
    SetCrossCursor();
    TrackPointer(view, event.point);
    RedrawOverlay(view);
    if (m_bSnapped) {
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        DrawHandleMark(view.dc, m_ptCurrent);
    }
}

// Takes its start from m_ptCurrent, so TrackPointer must have run for the click. Both ends begin
// equal, which the line and ellipse previews read as nothing to draw yet.
void CVoFuncToolDraw::BeginOperation()
{
    m_ptStart = m_ptCurrent;
    m_ptEnd = m_ptCurrent;
    m_bInProgress = true;
}

void CVoFuncToolDraw::EndOperation()
{
    m_ptStart = CPoint(0, 0);
    m_ptEnd = CPoint(0, 0);
    m_bInProgress = false;
}

void CVoFuncToolDraw::PreparePreview(const ToolView& view) const
{
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    view.dc.SelectPen(CPen(PS_SOLID, m_nPenWidth, m_crPenColor));
    view.dc.SelectBrush(CBrush::Null());
}

// Takes ownership: the figure goes to the page, or is destroyed when there is no page or its kind
// takes no figures. The pen is applied only here, so the values m_nPenWidth and m_crPenColor hold
// at this moment count.
bool CVoFuncToolDraw::CommitToPage(std::unique_ptr<CVoData> pData, int nPage, TreeType nPageKind)
{
    CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (page == nullptr || !TakesFigures(nPageKind))
        return false;
    return Commit(PageEdit(nPageKind), [&] {
        pData->SetPenColor(m_crPenColor);
        pData->SetPenWidth(m_nPenWidth);
        page->AddData(std::move(pData));
        return true;
    });
}

void CVoFuncToolDrawLine::Draw(const ToolView& view)
{
    if (m_ptStart == m_ptEnd)
        return;
    PreparePreview(view);
    DrawSegment(view.dc, m_ptStart, m_ptEnd);
}

void CVoFuncToolDrawLine::OnLButtonDown(const ToolEvent& event)
{
    TrackPointer(event.view, event.point);
    if (!m_bInProgress) {
        BeginOperation();
        RedrawOverlay(event.view);
        return;
    }
    if (m_ptEnd != m_ptStart)
        CommitToPage(MakeLine(m_ptStart, m_ptEnd), event.view.nPage, event.view.nPageKind);
    EndOperation();
}

// Gives the box of an ellipse around the centre whose half axes are the point's distances in x and
// y: centre (10, 10) and point (13, 14) give (7, 6) to (13, 14). If either distance is 0, the box
// shrinks to the centre.
CRect CVoFuncToolDrawEllipse::BoxOf(CPoint centre, CPoint point)
{
    const int rx = std::abs(point.x - centre.x);
    const int ry = std::abs(point.y - centre.y);
    if (rx == 0 || ry == 0)
        return CRect(centre.x, centre.y, centre.x, centre.y);
    return CRect(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
}

void CVoFuncToolDrawEllipse::Draw(const ToolView& view)
{
    if (m_ptStart == m_ptEnd)
        return;
    PreparePreview(view);
    const CRect box = BoxOf(m_ptStart, m_ptEnd);
    // Equal start and end points make Arc draw the whole ellipse.
    view.dc.Arc(box.left, box.top, box.right, box.bottom, m_ptEnd.x, m_ptEnd.y, m_ptEnd.x, m_ptEnd.y);
}

void CVoFuncToolDrawEllipse::OnLButtonDown(const ToolEvent& event)
{
    TrackPointer(event.view, event.point);
    if (!m_bInProgress) {
        BeginOperation();
        RedrawOverlay(event.view);
        return;
    }
    if (m_ptEnd != m_ptStart) {
        const CRect box = BoxOf(m_ptStart, m_ptEnd);
        auto ellipse = std::make_unique<CVoDataEllipse>();
        ellipse->m_ptReference = box.CenterPoint();
        ellipse->m_nRadiusX = box.Width() / 2;
        ellipse->m_nRadiusY = box.Height() / 2;
        CommitToPage(std::move(ellipse), event.view.nPage, event.view.nPageKind);
    }
    EndOperation();
}

// Tracks the pointer on each click, so m_ptCurrent is up to date for the caller even when the
// answer is false. True means that this click has opened the list with its first point and is used
// up.
bool CVoFuncToolDrawPointList::StartsList(const ToolEvent& event)
{
    TrackPointer(event.view, event.point);
    if (m_bInProgress)
        return false;
    BeginOperation();
    m_arrPoints = {m_ptStart};
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolDrawPointList::AppendCurrent(const ToolView& view)
{
    if (m_ptCurrent != m_ptStart)
        m_arrPoints.push_back(m_ptCurrent);
    RedrawOverlay(view);
}

void CVoFuncToolDrawPolygon::Draw(const ToolView& view)
{
    if (m_arrPoints.empty())
        return;
    PreparePreview(view);
    DrawChain(view.dc, m_arrPoints, m_ptEnd);
    // The closing edge is left out while it would only retrace the one edge there is: with a
    // single point laid, or with two and the pointer still on the second.
    if (m_arrPoints.size() >= 2 && !(m_arrPoints.size() == 2 && m_ptEnd == m_arrPoints[1]))
        DrawSegment(view.dc, m_ptEnd, m_arrPoints.front());
}

void CVoFuncToolDrawPolygon::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    if (StartsList(event))
        return;
    // A click on the first point closes the outline. front() is valid here because a running
    // operation holds at least the point StartsList put in.
    if (m_ptCurrent == m_arrPoints.front() && m_pProject->GetPaper(view.nPage, view.nPageKind) != nullptr) {
        CommitOutline(view.nPage, view.nPageKind);
        return;
    }
    AppendCurrent(view);
}

// Closes the outline without a click on its first point. With fewer than three points nothing
// happens and the operation goes on.
void CVoFuncToolDrawPolygon::Finish(const ToolEvent& event)
{
    const ToolView& view = event.view;
    if (m_arrPoints.size() < 3 || m_pProject->GetPaper(view.nPage, view.nPageKind) == nullptr)
        return;
    // The first point is repeated as the last: A, B, C is handed over as A, B, C, A.
    m_arrPoints.push_back(m_arrPoints.front());
    CommitOutline(view.nPage, view.nPageKind);
}

// Empties the list and ends the operation together. If only one were done, the next click would
// meet an empty list while in progress, or the preview would go on.
void CVoFuncToolDrawPolygon::CommitOutline(int nPage, TreeType nPageKind)
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices(std::exchange(m_arrPoints, {}));
    polygon->SetFilled(false);
    CommitToPage(std::move(polygon), nPage, nPageKind);
    EndOperation();
}

void CVoFuncToolDrawPolyline::Draw(const ToolView& view)
{
    if (m_arrPoints.empty())
        return;
    PreparePreview(view);
    DrawChain(view.dc, m_arrPoints, m_ptEnd);
}

void CVoFuncToolDrawPolyline::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    if (StartsList(event))
        return;
    // Clicking the last laid point again finishes the polyline; the exchange also empties the
    // list, which switches the preview off.
    if (m_ptCurrent == m_arrPoints.back() && m_pProject->GetPaper(view.nPage, view.nPageKind) != nullptr) {
        auto polyline = std::make_unique<CVoDataPolyline>();
        polyline->SetPoints(std::exchange(m_arrPoints, {}));
        CommitToPage(std::move(polyline), view.nPage, view.nPageKind);
        EndOperation();
        return;
    }
    AppendCurrent(view);
}

void CVoFuncToolDrawSpline::Draw(const ToolView& view)
{
    if (m_arrPoints.empty())
        return;
    PreparePreview(view);
    if (m_arrPoints.size() == 1) {
        DrawSegment(view.dc, m_arrPoints.front(), m_ptEnd);
        return;
    }
    // Both control points sit at the pointer, so the curve is pulled towards it from both ends
    // without reaching it. With ends (0, 0) and (80, 0) and the pointer at (40, 40), its middle
    // lies at (40, 30).
    const CPoint bezier[] = {m_arrPoints[0], m_ptEnd, m_ptEnd, m_arrPoints[1]};
    view.dc.PolyBezier(bezier, 4);
}

void CVoFuncToolDrawSpline::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    if (StartsList(event))
        return;
    if (m_arrPoints.size() == 2) {
        if (m_pProject->GetPaper(view.nPage, view.nPageKind) == nullptr)
            return;
        auto spline = std::make_unique<CVoDataSpline>();
        spline->SetPoints({m_arrPoints[0], m_ptCurrent, m_ptCurrent, m_arrPoints[1]});
        // EndOperation leaves the list alone, and a list with points keeps the preview going.
        m_arrPoints.clear();
        CommitToPage(std::move(spline), view.nPage, view.nPageKind);
        EndOperation();
        return;
    }
    AppendCurrent(view);
}

bool CVoFuncToolDrawText::Start(const ToolEvent& event)
{
    if (!CVoFuncToolDraw::Start(event))
        return false;
    const TreeType nPageKind = event.view.nPageKind;
    m_font = CFont();
    m_font.faceName = "Arial";
    m_font.height = TextHeight(nPageKind);
    m_font.width = m_font.height * 4 / 10;
    if (nPageKind == TREE_INSTALLATION)
        m_crPenColor = kInstallationTextColor;
    // Set from the start, without a click, so that TrackPointer moves m_ptEnd and the sample text
    // follows the pointer.
    m_bInProgress = true;
    return true;
}

void CVoFuncToolDrawText::Draw(const ToolView& view)
{
    PreparePreview(view);
    CDeviceContext& dc = view.dc;
    const CFont oldFont = dc.SelectFont(m_font);
    const COLORREF oldColor = dc.SetTextColor(m_crPenColor);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const unsigned oldAlign = dc.SetTextAlign(TA_LEFT | TA_BOTTOM);
    dc.TextOut(m_ptEnd.x, m_ptEnd.y, kTextValue);
    dc.SetTextAlign(oldAlign);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
    dc.SelectFont(oldFont);
}

void CVoFuncToolDrawText::OnLButtonDown(const ToolEvent& event)
{
    TrackPointer(event.view, event.point);
    const int height = TextHeight(event.view.nPageKind);
    auto text = CVoDataText::CreateText(kTextValue, m_ptCurrent.x, m_ptCurrent.y, height, HALIGN_LEFT, VALIGN_BOTTOM);
    // The text's pen width is its character width, a third of its height.
    const int penWidth = std::exchange(m_nPenWidth, height / 3);
    // CommitToPage puts m_nPenWidth on whatever it stores, so the member carries the character
    // width for this call and gets its old value back after it.
    CommitToPage(std::move(text), event.view.nPage, event.view.nPageKind);
    m_nPenWidth = penWidth;
    m_ptStart = CPoint(0, 0);
    m_ptEnd = CPoint(0, 0);
}

bool CVoFuncToolDrawDimension::Start(const ToolEvent& event)
{
    if (!CVoFuncToolDraw::Start(event))
        return false;
    RedrawOverlay(event.view);
    return true;
}

// Chooses between measuring along x and along y. For points (0, 0) and (100, 40), a pointer at y =
// 60, outside their band of heights, gives Horizontal; (150, 20), beside them, gives Vertical;
// (50, 20), between them, gives Horizontal again. The bound maxY counts as outside the band, minY
// as inside.
DimensionOrientation CVoFuncToolDrawDimension::OrientationOf(CPoint first, CPoint second, CPoint pointer)
{
    using enum DimensionOrientation;
    if (first.y == second.y)
        return Horizontal;
    if (first.x == second.x)
        return Vertical;
    const int minX = std::min(first.x, second.x);
    const int maxX = std::max(first.x, second.x);
    const int minY = std::min(first.y, second.y);
    const int maxY = std::max(first.y, second.y);
    if (pointer.y >= maxY || pointer.y < minY)
        return Horizontal;
    if (pointer.x <= minX)
        return Vertical;
    return pointer.x <= maxX ? Horizontal : Vertical;
}

// Projects the two measured points onto the line through the pointer, so the length is the x or y
// distance alone: (0, 0) and (100, 40) with the pointer at (50, 60) give (0, 60) to (100, 60).
void CVoFuncToolDrawDimension::DimensionLine(CPoint first, CPoint second, CPoint pointer, CPoint& start, CPoint& end)
{
    if (OrientationOf(first, second, pointer) == DimensionOrientation::Horizontal) {
        start = CPoint(first.x, pointer.y);
        end = CPoint(second.x, pointer.y);
    } else {
        start = CPoint(pointer.x, first.y);
        end = CPoint(pointer.x, second.y);
    }
}

void CVoFuncToolDrawDimension::Draw(const ToolView& view)
{
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
    if (!m_bInProgress || m_ptStart == m_ptEnd)
        return;
    PreparePreview(view);
    if (!m_bSecondStage) {
        DrawSegment(view.dc, m_ptStart, m_ptEnd);
        return;
    }
    CPoint start, end;
    DimensionLine(m_ptStart, m_ptSecond, m_ptEnd, start, end);
    DrawSegment(view.dc, start, end);
}

// Works in three clicks: first point, second point, place of the dimension line. m_bInProgress
// covers the time after the first click, and m_bSecondStage tells the second click from the third.
void CVoFuncToolDrawDimension::OnLButtonDown(const ToolEvent& event)
{
    TrackPointer(event.view, event.point);
    if (!m_bInProgress) {
        BeginOperation();
        m_bSecondStage = false;
        RedrawOverlay(event.view);
        return;
    }
    if (!m_bSecondStage) {
        m_ptSecond = m_ptCurrent;
        m_bSecondStage = true;
        RedrawOverlay(event.view);
        return;
    }
    const TreeType nPageKind = event.view.nPageKind;
    const bool vertical = OrientationOf(m_ptStart, m_ptSecond, m_ptCurrent) == DimensionOrientation::Vertical;
    CPoint start, end;
    DimensionLine(m_ptStart, m_ptSecond, m_ptCurrent, start, end);
    CVoPaper* page = m_pProject->GetPaper(event.view.nPage, nPageKind);
    if (page != nullptr && TakesFigures(nPageKind) && start != end) {
        Commit(PageEdit(nPageKind), [&] {
            m_nPenWidth = 5 * UnitsPerMm;
            m_crPenColor = GraphicColor;
            std::unique_ptr<CVoDataCollection> graphic = MakeDimension(start, end, vertical, m_nPenWidth, m_crPenColor);
            if (!m_pProject->AddGraphic(graphic.get(), *page))
                return false;
            // Once AddGraphic has accepted the graphic, it no longer belongs to this unique_ptr;
            // after a refusal it still does and is destroyed here.
            graphic.release();
            return true;
        });
    }
    m_bSecondStage = false;
    EndOperation();
}

std::unique_ptr<CVoFuncTool> MakeDrawLineTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawLine>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawEllipseTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawEllipse>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawPolygonTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawPolygon>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawPolylineTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawPolyline>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawSplineTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawSpline>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawTextTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawText>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawDimensionTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawDimension>(document);
}
