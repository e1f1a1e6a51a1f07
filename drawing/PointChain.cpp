/*
 * Transforms, snaps to and lists the points of a chain through spans, so the caller keeps its own
 * storage and the changes are made in place. Points are handled independently, and an empty span
 * changes nothing.
 */
#include "drawing/PointChain.h"

#include <memory>

#include "drawing/Data.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "platform/Saturating.h"

void OffsetPoints(std::span<CPoint> points, int dx, int dy)
{
    for (CPoint& p : points)
        p.Offset(dx, dy);
}

void RotatePoints(std::span<CPoint> points, int cx, int cy, float angle)
{
    for (CPoint& p : points)
        p = RotatePoint(CPoint(cx, cy), p, angle);
}

void ScalePointsX(std::span<CPoint> points, float factor)
{
    for (CPoint& p : points)
        p.x = ScaleCoordinate(p.x, factor);
}

void ScalePointsY(std::span<CPoint> points, float factor)
{
    for (CPoint& p : points)
        p.y = ScaleCoordinate(p.y, factor);
}

void MirrorPointsX(std::span<CPoint> points)
{
    // Plain negation would overflow for the smallest 32-bit value, which has no positive
    // counterpart.
    for (CPoint& p : points)
        p.x = SaturatingNegate(p.x);
}

void MirrorPointsY(std::span<CPoint> points)
{
    for (CPoint& p : points)
        p.y = SaturatingNegate(p.y);
}

bool SnapToPoints(std::span<const CPoint> points, int x, int y, CPoint& snapped, double& bestDistance, int radius)
{
    bool taken = false;
    for (const CPoint& p : points)
        taken = TrySnapPoint(bestDistance, CPoint(x, y), p, radius, snapped) || taken;
    return taken;
}

void AddPointRows(CVoData& data, CVoPropertyList& list, std::span<const CPoint> points)
{
    auto group = std::make_unique<CVoGroupProp>("Data");
    for (const CPoint& p : points)
        data.AddStringRow(*group, "Point", FormatPointMm(p.x, p.y), "Point", false);
    list.AddProperty(std::move(group));
}
