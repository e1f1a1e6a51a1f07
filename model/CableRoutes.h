#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/Types.h"

class CVoComponent;
class CVoDataCollection;

// The number of the k-th horizontal segment of a cable or channel (k from 1), 0 when it has fewer.
int FindHorizontalSegment(const CVoComponent& object, int k);

// One leg of a route between two of its points, as a segment's "Length" text: the straight
// distance in millimetres, "%.2fmm".
std::string FormatRouteLegLength(CPoint from, CPoint to);

// Writes the per-segment "Length" texts of a cable or channel from its drawing. A drawing with a
// spline gives its whole length to the first horizontal segment; otherwise the k-th leg between
// route points gives its length to the k-th horizontal segment, and a leg without one writes
// nothing. Vertical segments are never drawn, so they keep their own lengths.
void SetSegmentLengthsFromGraphics(CVoComponent& object, const CVoDataCollection& drawing);

// A cable's drawing as the cable tool leaves it: a chain of lines through the points, in the
// cable pen.
std::unique_ptr<CVoDataCollection> MakeCableRoute(const std::vector<CPoint>& arrPoints);
