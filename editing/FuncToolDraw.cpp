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
#include "editing/EditTransaction.h"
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

}  // namespace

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

bool CVoFuncToolDraw::Start(CDeviceContext&, const CRect&, int, TreeType nPageKind, CPoint)
{
    return TakesFigures(nPageKind);
}

void CVoFuncToolDraw::TrackPointer(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    m_bSnapped = false;
    CPoint caught = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, m_bSnapped);
    if (const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind)) {
        const CPoint pointer = page->DeviceToPage(dc, rect, point);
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

void CVoFuncToolDraw::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                  CPoint point)
{
    SetCrossCursor();
    TrackPointer(dc, rect, nPage, nPageKind, point);
    RedrawOverlay(dc, rect, nPage, nPageKind);
    if (m_bSnapped) {
        m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
        DrawHandleMark(dc, m_ptCurrent);
    }
}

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

void CVoFuncToolDraw::PreparePreview(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind) const
{
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    dc.SelectPen(CPen(PS_SOLID, m_nPenWidth, m_crPenColor));
    dc.SelectBrush(CBrush::Null());
}

bool CVoFuncToolDraw::CommitToPage(std::unique_ptr<CVoData> pData, int nPage, TreeType nPageKind)
{
    CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (page == nullptr || !TakesFigures(nPageKind))
        return false;
    CVoEditTransaction edit(*m_pDocument, PageEdit(nPageKind));
    pData->SetPenColor(m_crPenColor);
    pData->SetPenWidth(m_nPenWidth);
    page->AddData(std::move(pData));
    return true;
}

void CVoFuncToolDrawLine::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_ptStart == m_ptEnd)
        return;
    PreparePreview(dc, rect, nPage, nPageKind);
    DrawSegment(dc, m_ptStart, m_ptEnd);
}

void CVoFuncToolDrawLine::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                        CPoint point)
{
    TrackPointer(dc, rect, nPage, nPageKind, point);
    if (!m_bInProgress) {
        BeginOperation();
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    if (m_ptEnd != m_ptStart)
        CommitToPage(MakeLine(m_ptStart, m_ptEnd), nPage, nPageKind);
    EndOperation();
}

CRect CVoFuncToolDrawEllipse::BoxOf(CPoint centre, CPoint point)
{
    const int rx = std::abs(point.x - centre.x);
    const int ry = std::abs(point.y - centre.y);
    if (rx == 0 || ry == 0)
        return CRect(centre.x, centre.y, centre.x, centre.y);
    return CRect(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry);
}

void CVoFuncToolDrawEllipse::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_ptStart == m_ptEnd)
        return;
    PreparePreview(dc, rect, nPage, nPageKind);
    const CRect box = BoxOf(m_ptStart, m_ptEnd);
    dc.Arc(box.left, box.top, box.right, box.bottom, m_ptEnd.x, m_ptEnd.y, m_ptEnd.x, m_ptEnd.y);
}

void CVoFuncToolDrawEllipse::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                           unsigned, CPoint point)
{
    TrackPointer(dc, rect, nPage, nPageKind, point);
    if (!m_bInProgress) {
        BeginOperation();
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    if (m_ptEnd != m_ptStart) {
        const CRect box = BoxOf(m_ptStart, m_ptEnd);
        auto ellipse = std::make_unique<CVoDataEllipse>();
        ellipse->m_ptReference = box.CenterPoint();
        ellipse->m_nRadiusX = box.Width() / 2;
        ellipse->m_nRadiusY = box.Height() / 2;
        CommitToPage(std::move(ellipse), nPage, nPageKind);
    }
    EndOperation();
}

bool CVoFuncToolDrawPointList::StartsList(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                          CPoint point)
{
    TrackPointer(dc, rect, nPage, nPageKind, point);
    if (m_bInProgress)
        return false;
    BeginOperation();
    m_arrPoints = {m_ptStart};
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

void CVoFuncToolDrawPointList::AppendCurrent(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_ptCurrent != m_ptStart)
        m_arrPoints.push_back(m_ptCurrent);
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolDrawPolygon::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_arrPoints.empty())
        return;
    PreparePreview(dc, rect, nPage, nPageKind);
    DrawChain(dc, m_arrPoints, m_ptEnd);
    if (m_arrPoints.size() >= 2 && !(m_arrPoints.size() == 2 && m_ptEnd == m_arrPoints[1]))
        DrawSegment(dc, m_ptEnd, m_arrPoints.front());
}

void CVoFuncToolDrawPolygon::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                           unsigned, CPoint point)
{
    if (StartsList(dc, rect, nPage, nPageKind, point))
        return;
    if (m_ptCurrent == m_arrPoints.front() && m_pProject->GetPaper(nPage, nPageKind) != nullptr) {
        CommitOutline(nPage, nPageKind);
        return;
    }
    AppendCurrent(dc, rect, nPage, nPageKind);
}

void CVoFuncToolDrawPolygon::Finish(CDeviceContext&, const CRect&, int nPage, TreeType nPageKind, unsigned, CPoint)
{
    if (m_arrPoints.size() < 3 || m_pProject->GetPaper(nPage, nPageKind) == nullptr)
        return;
    m_arrPoints.push_back(m_arrPoints.front());
    CommitOutline(nPage, nPageKind);
}

void CVoFuncToolDrawPolygon::CommitOutline(int nPage, TreeType nPageKind)
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices(std::exchange(m_arrPoints, {}));
    polygon->SetFilled(false);
    CommitToPage(std::move(polygon), nPage, nPageKind);
    EndOperation();
}

void CVoFuncToolDrawPolyline::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_arrPoints.empty())
        return;
    PreparePreview(dc, rect, nPage, nPageKind);
    DrawChain(dc, m_arrPoints, m_ptEnd);
}

void CVoFuncToolDrawPolyline::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                            unsigned, CPoint point)
{
    if (StartsList(dc, rect, nPage, nPageKind, point))
        return;
    if (m_ptCurrent == m_arrPoints.back() && m_pProject->GetPaper(nPage, nPageKind) != nullptr) {
        auto polyline = std::make_unique<CVoDataPolyline>();
        polyline->SetPoints(std::exchange(m_arrPoints, {}));
        CommitToPage(std::move(polyline), nPage, nPageKind);
        EndOperation();
        return;
    }
    AppendCurrent(dc, rect, nPage, nPageKind);
}

void CVoFuncToolDrawSpline::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_arrPoints.empty())
        return;
    PreparePreview(dc, rect, nPage, nPageKind);
    if (m_arrPoints.size() == 1) {
        DrawSegment(dc, m_arrPoints.front(), m_ptEnd);
        return;
    }
    const CPoint bezier[] = {m_arrPoints[0], m_ptEnd, m_ptEnd, m_arrPoints[1]};
    dc.PolyBezier(bezier, 4);
}

void CVoFuncToolDrawSpline::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                          unsigned, CPoint point)
{
    if (StartsList(dc, rect, nPage, nPageKind, point))
        return;
    if (m_arrPoints.size() == 2) {
        if (m_pProject->GetPaper(nPage, nPageKind) == nullptr)
            return;
        auto spline = std::make_unique<CVoDataSpline>();
        spline->SetPoints({m_arrPoints[0], m_ptCurrent, m_ptCurrent, m_arrPoints[1]});
        m_arrPoints.clear();
        CommitToPage(std::move(spline), nPage, nPageKind);
        EndOperation();
        return;
    }
    AppendCurrent(dc, rect, nPage, nPageKind);
}

bool CVoFuncToolDrawText::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    if (!CVoFuncToolDraw::Start(dc, rect, nPage, nPageKind, point))
        return false;
    m_font = CFont();
    m_font.faceName = "Arial";
    m_font.height = TextHeight(nPageKind);
    m_font.width = m_font.height * 4 / 10;
    if (nPageKind == TREE_INSTALLATION)
        m_crPenColor = kInstallationTextColor;
    m_bInProgress = true;
    return true;
}

void CVoFuncToolDrawText::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    PreparePreview(dc, rect, nPage, nPageKind);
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

void CVoFuncToolDrawText::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                        CPoint point)
{
    TrackPointer(dc, rect, nPage, nPageKind, point);
    const int height = TextHeight(nPageKind);
    auto text = CVoDataText::CreateText(kTextValue, m_ptCurrent.x, m_ptCurrent.y, height, HALIGN_LEFT, VALIGN_BOTTOM);
    // The text's pen width is its character width, a third of its height.
    const int penWidth = std::exchange(m_nPenWidth, height / 3);
    CommitToPage(std::move(text), nPage, nPageKind);
    m_nPenWidth = penWidth;
    m_ptStart = CPoint(0, 0);
    m_ptEnd = CPoint(0, 0);
}

bool CVoFuncToolDrawDimension::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    if (!CVoFuncToolDraw::Start(dc, rect, nPage, nPageKind, point))
        return false;
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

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

void CVoFuncToolDrawDimension::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    m_pProject->DrawSelectionMarks(dc, rect, nPage, nPageKind);
    if (!m_bInProgress || m_ptStart == m_ptEnd)
        return;
    PreparePreview(dc, rect, nPage, nPageKind);
    if (!m_bSecondStage) {
        DrawSegment(dc, m_ptStart, m_ptEnd);
        return;
    }
    CPoint start, end;
    DimensionLine(m_ptStart, m_ptSecond, m_ptEnd, start, end);
    DrawSegment(dc, start, end);
}

void CVoFuncToolDrawDimension::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                             unsigned, CPoint point)
{
    TrackPointer(dc, rect, nPage, nPageKind, point);
    if (!m_bInProgress) {
        BeginOperation();
        m_bSecondStage = false;
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    if (!m_bSecondStage) {
        m_ptSecond = m_ptCurrent;
        m_bSecondStage = true;
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    const bool vertical = OrientationOf(m_ptStart, m_ptSecond, m_ptCurrent) == DimensionOrientation::Vertical;
    CPoint start, end;
    DimensionLine(m_ptStart, m_ptSecond, m_ptCurrent, start, end);
    CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (page != nullptr && TakesFigures(nPageKind) && start != end) {
        CVoEditTransaction edit(*m_pDocument, PageEdit(nPageKind));
        m_nPenWidth = 5 * UnitsPerMm;
        m_crPenColor = GraphicColor;
        const int tick = 50 * UnitsPerMm;
        const CPoint across = vertical ? CPoint(100 * UnitsPerMm, 0) : CPoint(0, 100 * UnitsPerMm);
        auto graphic = std::make_unique<CVoDataCollection>();
        graphic->AddData(MakeLine(start, end));
        for (const CPoint end0 : {start, end})
            graphic->AddData(MakeLine(end0 + CPoint(tick, tick), end0 - CPoint(tick, tick)));
        for (const CPoint end0 : {start, end})
            graphic->AddData(MakeLine(end0 + across, end0 - across));
        const double length = std::hypot(double(end.x) - start.x, double(end.y) - start.y);
        auto text = CVoDataText::CreateText(" " + FormatLengthMm(static_cast<int>(length)) + " ", (start.x + end.x) / 2,
                                            (start.y + end.y) / 2, 125 * UnitsPerMm, HALIGN_CENTER, VALIGN_MIDDLE);
        text->SetAngle(vertical ? 270.0f : 0.0f);
        text->SetTransparent(false);
        CVoDataText* label = text.get();
        graphic->AddData(std::move(text));
        graphic->SetPenWidth(m_nPenWidth);
        graphic->SetColor(m_crPenColor);
        // The label's pen width is its character width.
        label->SetPenWidth(125 * UnitsPerMm);
        if (m_pProject->AddGraphic(graphic.get(), *page))
            graphic.release();
        else
            edit.Refuse();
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
