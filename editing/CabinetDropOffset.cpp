/*
 * Places a dropped part inside a cabinet by measuring from the drawing's bounds, snapping the
 * distances to the grid and converting them to millimetres.
 */
#include "editing/CabinetDropOffset.h"

#include <algorithm>

#include "drawing/DataCollection.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "model/Component.h"

CSize ComputeCabinetDropOffset(const CVoDataCollection* pCabinetGraphics, const CVoComponent& cabinet, CPoint point,
                               int nStepX, int nStepY)
{
    if (pCabinetGraphics == nullptr)
        return CSize(0, 0);
    // Not normalised here, so min and max pick the edges whichever way round they are stored.
    const CRect bounds = pCabinetGraphics->GetBoundingRect();
    // Page y grows upwards: the cabinet's upper edge is the larger y.
    const int dx = point.x - std::min(bounds.left, bounds.right) - cabinet.GetInnerOffsetX();
    const int dy = std::max(bounds.top, bounds.bottom) - point.y - cabinet.GetInnerOffsetY();
    // Snapped before the division, as the steps are page units too.
    const CPoint snapped = CVoPaper::SnapToGrid(0, 0, nStepX, nStepY, dx, dy);
    return CSize(snapped.x / UnitsPerMm, snapped.y / UnitsPerMm);
}
