#include "editing/FuncToolMeasure.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

CVoFuncToolMeasure::CVoFuncToolMeasure(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolMeasure::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint)
{
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

void CVoFuncToolMeasure::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    DrawMeasureOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolMeasure::DrawMeasureOverlay(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    m_pProject->DrawSelectionMarks(dc, rect, nPage, nPageKind);
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    if (m_ptStart != m_ptEnd)
        DrawRubberLine(dc, m_ptStart, m_ptEnd, m_bStartSnapped, m_bEndSnapped);
    if (!m_bInProgress && m_bHoverSnapped) {
        m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
        DrawHandleMark(dc, m_ptHover);
    }
}

void CVoFuncToolMeasure::ResetPoints() noexcept
{
    m_ptStart = m_ptEnd = m_ptHover = CPoint(0, 0);
    m_bStartSnapped = m_bEndSnapped = m_bHoverSnapped = false;
    m_bInProgress = false;
}

int CVoFuncToolMeasure::PickStartObject(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                        CPoint point, CPoint caught, bool bStartsWithoutObject)
{
    m_ptStart = m_ptEnd = caught;
    CPoint vertex = point;
    const CVoComponent* picked = m_pProject->SnapToObjectsExceptCables(dc, rect, nPage, nPageKind, vertex);
    if (picked != nullptr && bStartsWithoutObject && vertex != caught)
        picked = nullptr;
    if (picked == nullptr && !bStartsWithoutObject)
        return -1;
    m_bInProgress = true;
    m_bStartSnapped = true;
    m_bEndSnapped = false;
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return picked != nullptr ? m_pProject->GetObjectId(picked, nPageKind) : -1;
}

void CVoFuncToolMeasure::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                       CPoint point)
{
    bool snapped = false;
    const CPoint caught = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, snapped);
    if (!m_bInProgress) {
        m_ptStart = m_ptEnd = caught;
        m_bStartSnapped = snapped;
        m_bEndSnapped = false;
        m_bInProgress = true;
        m_pProject->SetSelectedId(-1, nPageKind);
    } else {
        m_ptEnd = caught;
        m_bEndSnapped = snapped;
        m_bInProgress = false;
    }
    m_measured.m_nStartX = m_ptStart.x;
    m_measured.m_nStartY = m_ptStart.y;
    m_measured.m_nEndX = m_ptEnd.x;
    m_measured.m_nEndY = m_ptEnd.y;
    m_pProject->ShowObjectProperties(&m_measured, PROPKIND_MEASURED_DISTANCE, GetPropertyListWindow(), nPageKind);
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolMeasure::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                     CPoint point)
{
    SetCrossCursor();
    if (m_bInProgress) {
        m_bEndSnapped = false;
        m_ptEnd = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, m_bEndSnapped);
    } else {
        m_bHoverSnapped = false;
        m_ptHover = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, m_bHoverSnapped);
    }
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

std::unique_ptr<CVoFuncTool> MakeMeasureTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolMeasure>(document);
}
