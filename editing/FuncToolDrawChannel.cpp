#include "editing/FuncToolDrawChannel.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/Geometry.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

void CVoFuncToolDrawChannel::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                           unsigned, CPoint point)
{
    bool snapped = false;
    const CPoint caught = m_pProject->SnapToObjects(dc, rect, nPage, nPageKind, point, snapped);
    if (!snapped)
        return;
    if (!m_bInProgress) {
        // A run of trunking starts at a room's corner or a wall of the imported plan as often as
        // at a piece already laid; only a wall or channel it starts at shifts it to its face.
        m_nObjectId = PickStartObject(dc, rect, nPage, nPageKind, point, caught, true);
        return;
    }
    // A second click on the first point would make a piece of no length that the bill of
    // materials still counts; the tool waits for another point instead.
    if (caught == m_ptStart)
        return;
    m_ptEnd = caught;
    // The piece runs along its angle; its length is the longer of the two runs, not the diagonal.
    const int length = std::max(std::abs(m_ptEnd.x - m_ptStart.x), std::abs(m_ptEnd.y - m_ptStart.y));
    const double angle = GetVectorAngle(m_ptStart, m_ptEnd);
    {
        CVoEditTransaction edit(*m_pDocument, {TREE_INSTALLATION, nPageKind});
        if (!m_pProject->AddChannel(length, m_ptStart.x, m_ptStart.y, angle, m_nObjectId))
            edit.Refuse();
    }
    ResetPoints();
    m_nObjectId = -1;
    RedrawPage(dc, rect, nPage, nPageKind);
}

std::unique_ptr<CVoFuncTool> MakeDrawChannelTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawChannel>(document);
}
