#include "editing/FuncToolDrawChannel.h"

#include <algorithm>
#include <cstdlib>

#include "drawing/Geometry.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

void CVoFuncToolDrawChannel::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    bool snapped = false;
    const CPoint caught =
        m_pProject->SnapToObjects(view.dc, view.rect, view.nPage, view.nPageKind, event.point, snapped);
    if (!snapped)
        return;
    if (!m_bInProgress) {
        // A run of trunking starts at a room's corner or a wall of the imported plan as often as
        // at a piece already laid; only a wall or channel it starts at shifts it to its face.
        m_nObjectId = PickStartObject(event, caught, true);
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
    Commit({TREE_INSTALLATION, view.nPageKind},
           [&] { return m_pProject->AddChannel(length, m_ptStart.x, m_ptStart.y, angle, m_nObjectId); });
    ResetPoints();
    m_nObjectId = -1;
    RedrawPage(view);
}

std::unique_ptr<CVoFuncTool> MakeDrawChannelTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawChannel>(document);
}
