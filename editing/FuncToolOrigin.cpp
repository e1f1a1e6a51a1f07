#include "editing/FuncToolOrigin.h"

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncToolDraw.h"
#include "model/Project.h"

CVoFuncToolOrigin::CVoFuncToolOrigin(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolOrigin::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint)
{
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

void CVoFuncToolOrigin::CatchPoint(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    m_bSnapped = false;
    m_ptCandidate = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, m_bSnapped);
    const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (m_bSnapped && page != nullptr)
        AlignWithWalls(*page, page->DeviceToPage(dc, rect, point), m_ptCandidate);
}

void CVoFuncToolOrigin::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    m_pProject->DrawSelectionMarks(dc, rect, nPage, nPageKind);
    if (!m_bSnapped)
        return;
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    DrawHandleMark(dc, m_ptCandidate);
}

void CVoFuncToolOrigin::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                    CPoint point)
{
    SetCrossCursor();
    CatchPoint(dc, rect, nPage, nPageKind, point);
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolOrigin::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                      CPoint point)
{
    CatchPoint(dc, rect, nPage, nPageKind, point);
    if (CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind))
        page->SetGridOrigin(m_ptCandidate.x, m_ptCandidate.y);
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews();
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeOriginTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolOrigin>(document);
}
