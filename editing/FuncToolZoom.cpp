/*
 * Turns a left-button drag into a rectangle in page units and hands it to the project for zooming.
 * The press sets both corners to one point, each move shifts the second corner and redraws the
 * overlay, and the release normalises the rectangle, zooms and ends the tool. Equal corners mean
 * that there is no frame to draw.
 */
#include "editing/FuncToolZoom.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

namespace {

constexpr COLORREF kZoomFrameColor = RGB(100, 100, 100);

CPoint ToPageUnits(CVoProject& project, const ToolEvent& event)
{
    const ToolView& view = event.view;
    // DPtoLP converts with the mapping set in the device context, so the context is prepared for
    // this page first.
    project.PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    return view.dc.DPtoLP(event.point);
}

}  // namespace

CVoFuncToolZoom::CVoFuncToolZoom(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolZoom::Start(const ToolEvent& event)
{
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolZoom::Draw(const ToolView& view)
{
    if (m_ptFirst == m_ptSecond) {
        CVoFuncTool::Draw(view);
        return;
    }
    CDeviceContext& dc = view.dc;
    m_pProject->DrawSelectionMarks(dc, view.rect, view.nPage, view.nPageKind);
    m_pProject->PreparePageDC(dc, view.rect, view.nPage, view.nPageKind);
    // Both corners are converted while the page mapping still holds; after SetDeviceUnits the
    // context no longer works in page units.
    const CPoint first = dc.LPtoDP(m_ptFirst);
    const CPoint second = dc.LPtoDP(m_ptSecond);
    SetDeviceUnits(dc);
    const CPen oldPen = dc.SelectPen(CPen(PS_DOT, 1, kZoomFrameColor));
    const CPoint frame[] = {first, {second.x, first.y}, second, {first.x, second.y}, first};
    dc.Polyline(frame, 5);
    dc.SelectPen(oldPen);
}

void CVoFuncToolZoom::OnLButtonDown(const ToolEvent& event)
{
    m_ptFirst = m_ptSecond = ToPageUnits(*m_pProject, event);
    m_bCapture = true;
}

void CVoFuncToolZoom::OnMouseMove(const ToolEvent& event)
{
    SetCrossCursor();
    if (!m_bCapture)
        return;
    m_ptSecond = ToPageUnits(*m_pProject, event);
    RedrawOverlay(event.view);
}

void CVoFuncToolZoom::OnLButtonUp(const ToolEvent& event)
{
    if (!m_bCapture)
        return;
    m_ptSecond = ToPageUnits(*m_pProject, event);
    CRect zoom(m_ptFirst.x, m_ptFirst.y, m_ptSecond.x, m_ptSecond.y);
    zoom.NormalizeRect();
    // The rectangle is already copied, so resetting the corners here keeps the view update below
    // from drawing the old frame.
    m_ptFirst = m_ptSecond = CPoint(0, 0);
    m_bCapture = false;
    m_pProject->ZoomToRect(event.view.dc, event.view.rect, event.view.nPage, event.view.nPageKind, zoom);
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews();
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeZoomTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolZoom>(document);
}
