/*
 * Measures between two clicked points and serves as the base for tools that start from a caught
 * point. Clicks alternate: the first sets the start and puts the tool in progress, the second
 * fixes the end and makes it idle again. Between them a move drags the end point; while idle it
 * updates the hover point instead. The handlers only change this state and ask for a redraw, and
 * DrawMeasureOverlay shows it.
 */
#include "editing/FuncToolMeasure.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

CVoFuncToolMeasure::CVoFuncToolMeasure(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

bool CVoFuncToolMeasure::Start(const ToolEvent& event)
{
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolMeasure::Draw(const ToolView& view) { DrawMeasureOverlay(view); }

void CVoFuncToolMeasure::DrawMeasureOverlay(const ToolView& view)
{
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    // Equal points mean there is no line yet, as after ResetPoints or a first click. A finished
    // measurement keeps its two points, so its line stays until the next first click.
    if (m_ptStart != m_ptEnd)
        DrawRubberLine(view.dc, m_ptStart, m_ptEnd, m_bStartSnapped, m_bEndSnapped);
    if (!m_bInProgress && m_bHoverSnapped) {
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
        DrawHandleMark(view.dc, m_ptHover);
    }
}

void CVoFuncToolMeasure::ResetPoints() noexcept
{
    m_ptStart = m_ptEnd = m_ptHover = CPoint(0, 0);
    m_bStartSnapped = m_bEndSnapped = m_bHoverSnapped = false;
    m_bInProgress = false;
}

int CVoFuncToolMeasure::PickStartObject(const ToolEvent& click, CPoint caught, bool bStartsWithoutObject)
{
    const ToolView& view = click.view;
    m_ptStart = m_ptEnd = caught;
    // Passed in as the client point of the click; after a catch it is compared with the caught
    // page point.
    CPoint vertex = click.point;
    const CVoComponent* picked =
        m_pProject->SnapToObjectsExceptCables(view.dc, view.rect, view.nPage, view.nPageKind, vertex);
    // If the catch is a room's corner at (100, 200) but the nearest object vertex is (104, 200),
    // the object is dropped: the tool still starts at the corner, with -1 as the id.
    if (picked != nullptr && bStartsWithoutObject && vertex != caught)
        picked = nullptr;
    if (picked == nullptr && !bStartsWithoutObject)
        return -1;
    m_bInProgress = true;
    // Set without a test, so callers must pass a point that really was caught.
    m_bStartSnapped = true;
    m_bEndSnapped = false;
    RedrawOverlay(view);
    return picked != nullptr ? m_pProject->GetObjectId(picked, view.nPageKind) : -1;
}

void CVoFuncToolMeasure::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    bool snapped = false;
    const CPoint caught = m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, nPageKind, event.point, snapped);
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
    RedrawOverlay(view);
}

void CVoFuncToolMeasure::OnMouseMove(const ToolEvent& event)
{
    const ToolView& view = event.view;
    SetCrossCursor();
    if (m_bInProgress) {
        // Cleared before the call, so a catch from the previous move cannot linger.
        m_bEndSnapped = false;
        m_ptEnd = m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, view.nPageKind, event.point, m_bEndSnapped);
    } else {
        m_bHoverSnapped = false;
        m_ptHover =
            m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, view.nPageKind, event.point, m_bHoverSnapped);
    }
    RedrawOverlay(event.view);
}

std::unique_ptr<CVoFuncTool> MakeMeasureTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolMeasure>(document);
}
