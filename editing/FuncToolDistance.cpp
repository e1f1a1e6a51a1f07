#include "editing/FuncToolDistance.h"

#include <cstdlib>

#include "drawing/Formatting.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Component.h"
#include "model/Project.h"

namespace {

void RemoveDistance(CVoComponent* pObject)
{
    if (pObject == nullptr)
        return;
    for (const char* key : kDistanceKeys)
        pObject->RemoveProperty(key);
}

}  // namespace

CVoFuncToolDistance::~CVoFuncToolDistance()
{
    // The document makes the select tool current before it clears or replaces the project, so
    // the ID still names the object this tool picked.
    RemoveDistance(m_pProject->GetObject(m_nObjectId, TREE_INSTALLATION));
}

void CVoFuncToolDistance::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (!m_bInProgress) {
        if (const CVoComponent* selected = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind)) {
            CPoint origin, fixation;
            if (ParsePointMm(selected->GetProperty("FixationPoint"), fixation) &&
                ParsePointMm(selected->GetProperty("FixationOriginPoint"), origin)) {
                m_ptStart = origin;
                m_ptEnd = fixation;
            }
        }
    }
    DrawMeasureOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolDistance::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                        CPoint point)
{
    bool snapped = false;
    const CPoint caught = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, snapped);
    if (!snapped)
        return;
    CVoComponent* selected = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind);
    if (!m_bInProgress) {
        if (selected != nullptr) {
            CVoEditTransaction edit(*m_pDocument, {std::nullopt, TREE_INSTALLATION});
            RemoveDistance(selected);
        }
        m_nObjectId = PickStartObject(dc, rect, nPage, nPageKind, point, caught);
        if (m_nObjectId >= 0) {
            m_pProject->SetSelectedId(m_nObjectId, nPageKind);
            RedrawOverlay(dc, rect, nPage, nPageKind);
        }
        return;
    }
    if (selected == nullptr)
        return;
    m_ptEnd = caught;
    {
        CVoEditTransaction edit(*m_pDocument, {std::nullopt, TREE_INSTALLATION});
        selected->SetProperty("FixationOriginPoint", FormatPointMm(m_ptStart.x, m_ptStart.y));
        selected->SetProperty("FixationPoint", FormatPointMm(m_ptEnd.x, m_ptEnd.y));
        selected->SetProperty("DistanceX", FormatLengthMm(std::abs(m_ptEnd.x - m_ptStart.x)));
        selected->SetProperty("DistanceY", FormatLengthMm(std::abs(m_ptEnd.y - m_ptStart.y)));
    }
    m_bEndSnapped = true;
    m_bInProgress = false;
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

std::unique_ptr<CVoFuncTool> MakeDistanceTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDistance>(document);
}
