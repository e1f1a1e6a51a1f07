/*
 * Cuts straight chains and polygons to a box and turns arcs and Bezier curves into points, all in
 * device units and without shared state. Both flatteners append to the caller's vector and split a
 * curve in halves until a piece lies close enough to its chord or clear of the box. Their output
 * may therefore still hold far points, which ClipChain (open runs) or ClipPolygon (closed
 * outlines) can cut off.
 */
#include "platform/CairoGeometry.h"

#include <cmath>
#include <utility>

#include "platform/ClipSegment.h"

namespace cairo_geometry {

namespace {

// Curves are flattened to this distance (device units) where cairo cannot draw them itself.
constexpr double kFlatness = 0.05;

// The part [t0, t1] of the segment a-b inside the box, false when none.
bool ClipSegment(DevPoint a, DevPoint b, const Box& box, double& t0, double& t1) noexcept
{
    return ::ClipSegment(a.x, a.y, b.x, b.y, box.l, box.t, box.r, box.b, t0, t1);
}

// Appends the end point of the arc piece from angle a down to angle b (|a - b| <= pi / 2),
// subdividing only where the piece comes near the box: far pieces become their chord, which
// lies within the piece's hull and so stays outside as well.
void FlattenArcPiece(const EllipseGeometry& e, double a, double b, const Box& box, int depth,
                     std::vector<DevPoint>& out)
{
    const double half = (a - b) / 2.0;
    const double mid = (a + b) / 2.0;
    // The tangents at both ends meet at tip, 1 / c times as far out as the arc's middle. A piece
    // of at most pi / 2 keeps c above 0.7, so the division is sound, and the triangle of pa, pb
    // and tip encloses the piece.
    const double c = std::cos(half);
    const DevPoint pa = e.At(a);
    const DevPoint pb = e.At(b);
    const DevPoint tip{e.cx + e.rx * std::cos(mid) / c, e.cy + e.ry * std::sin(mid) / c};
    const DevPoint hull[3] = {pa, pb, tip};
    const Box bounds = BoundsOf(hull, 3);
    // The largest gap between arc and chord is radius * (1 - c). With radius 100 a quarter circle
    // gives 29.3 and is halved five times, into 32 chords.
    const bool flat = std::max(e.rx, e.ry) * (1.0 - c) <= kFlatness;
    // The depth limit ends the recursion where huge radii would never come down to the flatness.
    if (depth >= 48 || flat || !bounds.Intersects(box.l, box.t, box.r, box.b)) {
        out.push_back(pb);
        return;
    }
    FlattenArcPiece(e, a, mid, box, depth + 1, out);
    FlattenArcPiece(e, mid, b, box, depth + 1, out);
}

}  // namespace

// A run stays open across vertices while the chain is inside and is closed where it leaves. Fewer
// than two points give no runs and leave untouched true.
std::vector<SubPath> ClipChain(const std::vector<DevPoint>& pts, const Box& box, bool& untouched)
{
    std::vector<SubPath> runs;
    untouched = true;
    SubPath current;
    double distance = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const DevPoint a = pts[i];
        const DevPoint b = pts[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t0, t1;
        if (ClipSegment(a, b, box, t0, t1)) {
            const DevPoint pa{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)};
            const DevPoint pb{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)};
            if (t0 > 0.0 || t1 < 1.0)
                untouched = false;
            // A t0 above 0 means that the chain enters the box within this segment, so a new run
            // has to begin there.
            if (current.points.empty() || t0 > 0.0) {
                if (!current.points.empty())
                    runs.push_back(std::move(current));
                current = SubPath{};
                current.points.push_back(pa);
                // A segment of length 10 that starts at distance 10 and enters at t0 = 0.4 gives
                // 14.
                current.startDistance = distance + t0 * length;
            }
            current.points.push_back(pb);
            if (t1 < 1.0) {
                runs.push_back(std::move(current));
                current = SubPath{};
            }
        } else {
            untouched = false;
            if (!current.points.empty()) {
                runs.push_back(std::move(current));
                current = SubPath{};
            }
        }
        // Hidden segments count as well, or the dashes would shift after each gap.
        distance += length;
    }
    if (!current.points.empty())
        runs.push_back(std::move(current));
    return runs;
}

std::vector<DevPoint> ClipPolygon(const DevPoint* input, std::size_t count, const Box& box)
{
    std::vector<DevPoint> pts(input, input + count);
    std::vector<DevPoint> out;
    for (int edge = 0; edge < 4 && !pts.empty(); ++edge) {
        auto inside = [&](const DevPoint& p) {
            switch (edge) {
            case 0:
                return p.x >= box.l;
            case 1:
                return p.x <= box.r;
            case 2:
                return p.y >= box.t;
            default:
                return p.y <= box.b;
            }
        };
        // Called only for a pair with one point on each side, so the divisor is not zero. The
        // clipped coordinate is taken from the box itself, free of rounding. From x = -10 to 30
        // with box.l = 0, t is 0.25.
        auto cross = [&](const DevPoint& a, const DevPoint& b) {
            double t = 0.0;
            switch (edge) {
            case 0:
                t = (box.l - a.x) / (b.x - a.x);
                return DevPoint{box.l, a.y + t * (b.y - a.y)};
            case 1:
                t = (box.r - a.x) / (b.x - a.x);
                return DevPoint{box.r, a.y + t * (b.y - a.y)};
            case 2:
                t = (box.t - a.y) / (b.y - a.y);
                return DevPoint{a.x + t * (b.x - a.x), box.t};
            default:
                t = (box.b - a.y) / (b.y - a.y);
                return DevPoint{a.x + t * (b.x - a.x), box.b};
            }
        };
        out.clear();
        out.reserve(pts.size() + 4);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const DevPoint& cur = pts[i];
            // The first point's predecessor is the last one, which closes the polygon without a
            // repeated point.
            const DevPoint& prev = pts[(i + pts.size() - 1) % pts.size()];
            const bool curIn = inside(cur);
            const bool prevIn = inside(prev);
            if (curIn) {
                if (!prevIn)
                    out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (prevIn) {
                out.push_back(cross(prev, cur));
            }
        }
        // The next edge cuts what this one left, and out gets the old buffer for reuse.
        pts.swap(out);
    }
    return pts;
}

// Angles run downwards from start by sweep radians.
void FlattenArc(const EllipseGeometry& e, double start, double sweep, const Box& box, std::vector<DevPoint>& out)
{
    // The small deduction keeps rounding from adding a piece: a full turn gives exactly 4.
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (kPi / 2.0) - 1e-9)));
    const double step = sweep / pieces;
    out.push_back(e.At(start));
    for (int k = 0; k < pieces; ++k)
        FlattenArcPiece(e, start - k * step, start - (k + 1) * step, box, 0, out);
}

// Appends only points after p[0], which the caller must have added itself.
void FlattenBezierPiece(const DevPoint p[4], const Box& box, int depth, std::vector<DevPoint>& out)
{
    const Box bounds = BoundsOf(p, 4);
    // d1 and d2 measure how far the inner control points lie from the thirds of the chord; the
    // curve strays from it by no more than the larger. For a chord from (0, 0) to (30, 0), p[1] =
    // (10, 4) gives d1 = 4.
    const double d1 = std::hypot(p[1].x - (2 * p[0].x + p[3].x) / 3, p[1].y - (2 * p[0].y + p[3].y) / 3);
    const double d2 = std::hypot(p[2].x - (p[0].x + 2 * p[3].x) / 3, p[2].y - (p[0].y + 2 * p[3].y) / 3);
    if (depth >= 48 || std::max(d1, d2) <= kFlatness || !bounds.Intersects(box.l, box.t, box.r, box.b)) {
        out.push_back(p[3]);
        return;
    }
    // Repeated midpoints split the curve at its middle parameter; m lies on it and joins both
    // halves.
    auto mid = [](DevPoint a, DevPoint b) { return DevPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const DevPoint p01 = mid(p[0], p[1]), p12 = mid(p[1], p[2]), p23 = mid(p[2], p[3]);
    const DevPoint p012 = mid(p01, p12), p123 = mid(p12, p23);
    const DevPoint m = mid(p012, p123);
    const DevPoint left[4] = {p[0], p01, p012, m};
    const DevPoint right[4] = {m, p123, p23, p[3]};
    FlattenBezierPiece(left, box, depth + 1, out);
    FlattenBezierPiece(right, box, depth + 1, out);
}

}  // namespace cairo_geometry
