#pragma once

// The device-space geometry of CCairoDC: boxes, the clipping of paths to the visible area and the
// flattening of curves that cairo cannot draw itself.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/CairoDC.h"

namespace cairo_geometry {

using DevPoint = CCairoDC::DevPoint;

constexpr double kPi = 3.14159265358979323846;

struct Box {
    double l, t, r, b;
    bool Intersects(double bl, double bt, double br, double bb) const noexcept
    {
        return bl <= r && br >= l && bt <= b && bb >= t;
    }
};

inline bool Contains(const Box& outer, const Box& inner) noexcept
{
    return inner.l >= outer.l && inner.r <= outer.r && inner.t >= outer.t && inner.b <= outer.b;
}

inline Box BoundsOf(const DevPoint* p, std::size_t n) noexcept
{
    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        box.l = std::min(box.l, p[i].x);
        box.r = std::max(box.r, p[i].x);
        box.t = std::min(box.t, p[i].y);
        box.b = std::max(box.b, p[i].y);
    }
    return box;
}

struct SubPath {
    std::vector<DevPoint> points;
    double startDistance = 0.0;
};

// Cuts a chain of segments to the box; returns the visible runs with their distance along the
// chain (for the dash phase). untouched tells whether the whole chain lies inside.
std::vector<SubPath> ClipChain(const std::vector<DevPoint>& pts, const Box& box, bool& untouched);

// Sutherland-Hodgman against the box. Parts outside fold onto the box edges, which keeps the
// fill (even-odd and winding alike) of everything inside the box.
std::vector<DevPoint> ClipPolygon(const DevPoint* input, std::size_t count, const Box& box);

struct EllipseGeometry {
    double cx, cy, rx, ry;
    DevPoint At(double a) const noexcept { return {cx + rx * std::cos(a), cy + ry * std::sin(a)}; }
};

void FlattenArc(const EllipseGeometry& e, double start, double sweep, const Box& box, std::vector<DevPoint>& out);
void FlattenBezierPiece(const DevPoint p[4], const Box& box, int depth, std::vector<DevPoint>& out);

}  // namespace cairo_geometry
