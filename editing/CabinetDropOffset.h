#pragma once

#include "platform/Types.h"

class CVoComponent;
class CVoDataCollection;

// Where a part dropped into a cabinet sits inside it, in whole millimetres: from the inner corner
// of the cabinet's drawing (its left edge and its upper edge, less the cabinet's inner offsets)
// to the page point, caught on a grid of the steps (page units) from that corner. (0, 0) without
// the cabinet's drawing.
CSize ComputeCabinetDropOffset(const CVoDataCollection* pCabinetGraphics, const CVoComponent& cabinet, CPoint point,
                               int nStepX, int nStepY);
