/*
 * Follows the pointer with a candidate for the page's grid origin and sets it on a click. Each
 * move and the click itself run the same catch, which leaves a point and a flag behind; drawing
 * reads both to mark the spot, and the click reads the point before it ends the tool.
 */
#include "editing/FuncToolOrigin.h"

#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncToolDraw.h"
#include "model/Project.h"

CVoFuncToolOrigin::CVoFuncToolOrigin(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolOrigin::Start(const ToolEvent& event)
{
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolOrigin::CatchPoint(const ToolView& view, CPoint point)
{
    m_bSnapped = false;
    m_ptCandidate = m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, view.nPageKind, point, m_bSnapped);
    const CVoPaper* page = m_pProject->GetPaper(view.nPage, view.nPageKind);
    if (m_bSnapped && page != nullptr)
        AlignWithWalls(*page, page->DeviceToPage(view.dc, view.rect, point), m_ptCandidate);
}

void CVoFuncToolOrigin::Draw(const ToolView& view)
{
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
    // Without a catch no mark appears, yet a click still sets the origin to the point
    // SnapToObjects returned.
    if (!m_bSnapped)
        return;
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    DrawHandleMark(view.dc, m_ptCandidate);
}

void CVoFuncToolOrigin::OnMouseMove(const ToolEvent& event)
{
    SetCrossCursor();
    CatchPoint(event.view, event.point);
    RedrawOverlay(event.view);
}

void CVoFuncToolOrigin::OnLButtonDown(const ToolEvent& event)
{
    // Caught again at the click's own position, since the candidate of the last move may belong to
    // another.
    CatchPoint(event.view, event.point);
    if (CVoPaper* page = m_pProject->GetPaper(event.view.nPage, event.view.nPageKind))
        page->SetGridOrigin(m_ptCandidate.x, m_ptCandidate.y);
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews();
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeOriginTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolOrigin>(document);
}
