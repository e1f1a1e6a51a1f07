#include "editing/FuncToolZoom.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

namespace {

constexpr COLORREF kZoomFrameColor = RGB(100, 100, 100);

CPoint ToPageUnits(CVoProject& project, CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                   CPoint point)
{
    project.PreparePageDC(dc, rect, nPage, nPageKind);
    return dc.DPtoLP(point);
}

}  // namespace

CVoFuncToolZoom::CVoFuncToolZoom(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolZoom::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint)
{
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

void CVoFuncToolZoom::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (m_ptFirst == m_ptSecond) {
        CVoFuncTool::Draw(dc, rect, nPage, nPageKind);
        return;
    }
    m_pProject->DrawSelectionMarks(dc, rect, nPage, nPageKind);
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    const CPoint first = dc.LPtoDP(m_ptFirst);
    const CPoint second = dc.LPtoDP(m_ptSecond);
    SetDeviceUnits(dc);
    const CPen oldPen = dc.SelectPen(CPen(PS_DOT, 1, kZoomFrameColor));
    const CPoint frame[] = {first, {second.x, first.y}, second, {first.x, second.y}, first};
    dc.Polyline(frame, 5);
    dc.SelectPen(oldPen);
}

void CVoFuncToolZoom::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                    CPoint point)
{
    m_ptFirst = m_ptSecond = ToPageUnits(*m_pProject, dc, rect, nPage, nPageKind, point);
    m_bCapture = true;
}

void CVoFuncToolZoom::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                  CPoint point)
{
    SetCrossCursor();
    if (!m_bCapture)
        return;
    m_ptSecond = ToPageUnits(*m_pProject, dc, rect, nPage, nPageKind, point);
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolZoom::OnLButtonUp(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                  CPoint point)
{
    if (!m_bCapture)
        return;
    m_ptSecond = ToPageUnits(*m_pProject, dc, rect, nPage, nPageKind, point);
    CRect zoom(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y);
    zoom.NormalizeRect();
    m_ptFirst = m_ptSecond = CPoint(0, 0);
    m_bCapture = false;
    m_pProject->ZoomToRect(dc, rect, nPage, nPageKind, zoom);
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews();
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeZoomTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolZoom>(document);
}
