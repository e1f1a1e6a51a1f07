#pragma once

#include <span>

#include "platform/Types.h"

class CVoData;
class CVoPropertyList;

// What the point chains (polygon, polyline, spline) do alike to every point they hold.

// The transforms, each applied to every point: Offset and Rotate (about the centre, as
// RotatePoint turns one), ScaleX and ScaleY (as ScaleCoordinate scales a coordinate), MirrorX
// and MirrorY (the coordinate negated, saturating).
void OffsetPoints(std::span<CPoint> points, int dx, int dy);
void RotatePoints(std::span<CPoint> points, int cx, int cy, float angle);
void ScalePointsX(std::span<CPoint> points, float factor);
void ScalePointsY(std::span<CPoint> points, float factor);
void MirrorPointsX(std::span<CPoint> points);
void MirrorPointsY(std::span<CPoint> points);

// The SnapToVertex of a chain: every point tried in order; TRUE when one was taken.
bool SnapToPoints(std::span<const CPoint> points, int x, int y, CPoint& snapped, double& bestDistance, int radius);

// The chain's "Data" group of its property list: one read-only "Point" row a point, in millimetres.
void AddPointRows(CVoData& data, CVoPropertyList& list, std::span<const CPoint> points);
