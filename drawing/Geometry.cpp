/*
 * Plane geometry on integer page coordinates: angles, rotation, nearest-point choice,
 * intersections and containment tests. The functions share no state; a search over many candidates
 * keeps its best distance in a variable of the caller, which TakeNearerDistance and TrySnapPoint
 * lower step by step. IntersectLines turns each line into a long probe segment and leaves the rest
 * to IntersectSegments. Differences of coordinates are taken in double, float or 64 bits, because
 * two far points can lie further apart than 32 bits hold, and computed points are saturated on the
 * way back.
 */
#include "drawing/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "platform/ClipSegment.h"

namespace {

constexpr double DegreesPerRadian = 57.29577951471995;
constexpr double RadiansPerDegree = 0.017453292519943295;
constexpr double Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr double Int32Min = std::numeric_limits<std::int32_t>::min();

// Halves go outward on both sides of zero: 2.5 gives 3 and -2.5 gives -3. TruncateRaisingHalf
// differs below zero, where it just drops the fraction, so -2.7 gives -2; the two are not
// interchangeable.
std::int64_t RoundHalfAwayFromZero(double v) noexcept
{
    double whole = std::trunc(v);
    double fraction = v - whole;
    std::int64_t r = static_cast<std::int64_t>(whole);
    if (fraction >= 0.5)
        ++r;
    else if (fraction <= -0.5)
        --r;
    return r;
}

double Distance(CPoint a, CPoint b) noexcept
{
    double dx = static_cast<double>(b.x) - a.x;
    double dy = static_cast<double>(b.y) - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Puts the end with the smaller x first, and the smaller y when x is equal, so that
// single-precision results do not depend on which end of a segment the caller names first.
void OrderSegment(CPoint& p1, CPoint& p2) noexcept
{
    if (p1.x > p2.x || (p1.x == p2.x && p1.y > p2.y))
        std::swap(p1, p2);
}

// Truncates toward zero, then raises by one when the dropped fraction is at least a half.
std::int32_t TruncateRaisingHalf(float v) noexcept
{
    float whole = std::trunc(v);
    float fraction = v - whole;
    std::int32_t r = SaturateToInt32(whole);
    if (fraction >= 0.5f && r < std::numeric_limits<std::int32_t>::max())
        ++r;
    return r;
}

struct Probe {
    CPoint first;
    CPoint second;
};

// The probe runs from base + (reach, offset) to base - (reach, offset). On a line so steep that
// the probe would leave the coordinate range, it is shortened along the line to reach in y
// (or to the room left), instead of wrapping round to a meaningless point.
Probe MakeProbe(CPoint base, double reach, double offset)
{
    // The probe runs to both sides of the base, so the room is the distance to the nearer end of
    // the 32-bit range: a base x of 2000000000 leaves 147483647.
    const double roomX = std::min(Int32Max - base.x, base.x - Int32Min);
    const double roomY = std::min(Int32Max - base.y, base.y - Int32Min);
    double dx = reach;
    double dy = std::trunc(offset);
    if (std::fabs(dx) > roomX || std::fabs(dy) > roomY) {
        double scale = 1.0;
        if (std::fabs(dx) > roomX)
            scale = std::min(scale, roomX / std::fabs(dx));
        // Here the offset exceeds a room that is at least 0, so it is not zero and can divide.
        // With reach 1000 and offset 4e9 the scale is 2.5e-7, which leaves dx 0 and dy about 1000.
        if (std::fabs(dy) > roomY)
            scale = std::min({scale, roomY / std::fabs(dy), std::fabs(reach) / std::fabs(offset)});
        dx = std::trunc(reach * scale);
        dy = std::trunc(offset * scale);
    }
    return {CPoint(SaturateToInt32(base.x + dx), SaturateToInt32(base.y + dy)),
            CPoint(SaturateToInt32(base.x - dx), SaturateToInt32(base.y - dy))};
}

}  // namespace

// The arctangent covers just -90 to 90 degrees, so the signs of dx and dy select the turn to add:
// a vector (-1, -1) gives 45 + 180 = 225, and (1, -1) gives -45 + 360 = 315.
double GetVectorAngle(CPoint from, CPoint to)
{
    double dx = static_cast<double>(to.x) - from.x;
    double dy = static_cast<double>(to.y) - from.y;
    double a;
    if (dx != 0)
        a = std::atan(dy / dx) * DegreesPerRadian;
    else
        a = dy >= 0 ? 90.0 : 270.0;
    if (dx < 0)
        a += 180.0;
    else if (dy < 0)
        a += 360.0;
    // A vector straight down arrives here with 270 + 360 = 630 and is brought back to 270.
    while (a > 360.0)
        a -= 360.0;
    return a;
}

namespace {
// Beyond this many turns an angle is reduced at once rather than one turn at a time.
constexpr double StepwiseLimit = 360.0 * 65536.0;
}  // namespace

double SaneAngle(double degrees)
{
    if (!std::isfinite(degrees))
        return 0.0;
    // Angles below the limit come back unchanged, even beyond one turn (720 stays 720), and the
    // remainder keeps its sign. Use NormalizeAngle where one turn is required.
    return std::fabs(degrees) >= StepwiseLimit ? std::fmod(degrees, 360.0) : degrees;
}

double NormalizeAngle(double degrees)
{
    // Huge angles would take forever one turn at a time (and never finish for infinity).
    if (std::fabs(degrees) >= StepwiseLimit || !std::isfinite(degrees))
        degrees = std::fmod(degrees, 360.0);
    // Infinity has become NaN by now; NaN fails both loop conditions and is returned as it is.
    // Ordinary values step into the turn: 450 gives 90, -90 gives 270.
    while (degrees >= 360.0)
        degrees -= 360.0;
    while (degrees < 0.0)
        degrees += 360.0;
    return degrees;
}

bool IsAxisAligned(double degrees)
{
    const double angle = NormalizeAngle(degrees);
    // The comparison is exact, so 90.0001 is not aligned, while -90 and 450 are, once normalised.
    // NaN gives false.
    return angle == 0 || angle == 90 || angle == 180 || angle == 270;
}

// Quarter turns are worked out in whole numbers, so that repeated turns bring no rounding drift:
// (20, 10) about (10, 10) by 90 gives (10, 20). Just the exact values 0, 90, 180, 270 and 360 take
// this way; -90 or 450 goes through sine and cosine. The 64-bit copies matter because 2 * cx - px
// can leave the 32-bit range.
CPoint RotatePoint(CPoint centre, CPoint point, double degrees)
{
    const std::int64_t cx = centre.x, cy = centre.y, px = point.x, py = point.y;
    if (degrees == 0.0 || degrees == 360.0)
        return point;
    if (degrees == 90.0)
        return {SaturateToInt32(cx + cy - py), SaturateToInt32(cy - cx + px)};
    if (degrees == 180.0)
        return {SaturateToInt32(2 * cx - px), SaturateToInt32(2 * cy - py)};
    if (degrees == 270.0)
        return {SaturateToInt32(cx - cy + py), SaturateToInt32(cx + cy - px)};

    // An angle read from a text such as "1e999" must not turn the point into an undefined value.
    if (!std::isfinite(degrees))
        return point;
    double r = degrees * RadiansPerDegree;
    double dx = static_cast<double>(px - cx);
    double dy = static_cast<double>(py - cy);
    double c = std::cos(r);
    double s = std::sin(r);
    double x = dx * c - dy * s;
    double y = dx * s + dy * c;
    // The offset from the centre is rounded, not the final coordinate, so two points opposite each
    // other about the centre stay opposite.
    return {SaturateToInt32(RoundHalfAwayFromZero(x) + cx), SaturateToInt32(RoundHalfAwayFromZero(y) + cy)};
}

bool TakeNearerDistance(double& bestDistance, CPoint a, CPoint b)
{
    double d = Distance(a, b);
    if (d < bestDistance) {
        bestDistance = d;
        return true;
    }
    return false;
}

bool TrySnapPoint(double& bestDistance, CPoint reference, CPoint candidate, int radius, CPoint& snapped)
{
    double d = Distance(reference, candidate);
    // With radius 500 a distance of 499.9 is taken and 500 is not. On false, both bestDistance and
    // snapped keep their values, so one pair can be carried through a whole search.
    if (std::trunc(d) < radius && d < bestDistance) {
        bestDistance = d;
        snapped = candidate;
        return true;
    }
    return false;
}

bool IntersectSegments(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& intersection)
{
    OrderSegment(a1, a2);
    OrderSegment(b1, b2);

    const float xa1 = static_cast<float>(a1.x), ya1 = static_cast<float>(a1.y);
    const float xa2 = static_cast<float>(a2.x), ya2 = static_cast<float>(a2.y);
    const float xb1 = static_cast<float>(b1.x), yb1 = static_cast<float>(b1.y);
    const float xb2 = static_cast<float>(b2.x), yb2 = static_cast<float>(b2.y);

    const float dxa = xa2 - xa1;
    const float dya = ya2 - ya1;
    const float dxb = xb2 - xb1;
    const float dyb = yb2 - yb1;
    const float d = dxa * dyb - dya * dxb;
    // Zero for parallel segments and also for a segment without length, so the divisions below
    // have a divisor.
    if (d == 0.0f)
        return false;

    // ua and ub are the positions of the crossing along each segment, 0 at its first end and 1 at
    // its second. For (0,0)-(10,10) and (0,10)-(10,0), d is -200 and both are 0.5, which gives (5,
    // 5).
    const float ua = (dxb * (ya1 - yb1) - dyb * (xa1 - xb1)) / d;
    const float ub = (dxa * (ya1 - yb1) - dya * (xa1 - xb1)) / d;
    if (!(ua >= 0.0f && ua <= 1.0f && ub >= 0.0f && ub <= 1.0f))
        return false;

    const float x = xa1 + ua * dxa;
    const float y = ya1 + ua * dya;
    intersection = CPoint(TruncateRaisingHalf(x), TruncateRaisingHalf(y));
    return true;
}

bool RectsMeet(const CRect& a, const CRect& b)
{
    // Two intervals overlap when each begins no later than the other ends, tested per axis. The
    // comparisons include equality, so rectangles that share just an edge or a corner meet.
    return std::min(a.left, a.right) <= std::max(b.left, b.right) &&
           std::min(b.left, b.right) <= std::max(a.left, a.right) &&
           std::min(a.top, a.bottom) <= std::max(b.top, b.bottom) &&
           std::min(b.top, b.bottom) <= std::max(a.top, a.bottom);
}

bool SegmentMeetsRect(CPoint a, CPoint b, const CRect& rect)
{
    double from = 0.0;
    double to = 1.0;
    return ClipSegment(a.x, a.y, b.x, b.y, std::min(rect.left, rect.right), std::min(rect.top, rect.bottom),
                       std::max(rect.left, rect.right), std::max(rect.top, rect.bottom), from, to);
}

bool IntersectLines(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& intersection, int reach)
{
    // A vertical segment's probe is built as a horizontal one with x and y exchanged.
    Probe a;
    if (a1.x != a2.x) {
        double m = (static_cast<double>(a2.y) - a1.y) / (static_cast<double>(a2.x) - a1.x);
        // The reach is measured along x, not along the line: from (0, 0) with slope 0.5 and reach
        // 100 the probe runs from (100, 50) to (-100, -50).
        a = MakeProbe(a1, reach, reach * m);
    } else {
        Probe swapped = MakeProbe(CPoint(a1.y, a1.x), reach, 0.0);
        a = {CPoint(a1.x, swapped.first.x), CPoint(a1.x, swapped.second.x)};
    }

    Probe b;
    if (b1.x != b2.x) {
        // This slope is rounded to single precision while the first line's stays double, so
        // exchanging the two lines need not give exactly the same point.
        float m = static_cast<float>((static_cast<double>(b2.y) - b1.y) / (static_cast<double>(b2.x) - b1.x));
        b = MakeProbe(b1, reach, static_cast<float>(reach) * m);
    } else {
        Probe swapped = MakeProbe(CPoint(b1.y, b1.x), reach, 0.0);
        b = {CPoint(b1.x, swapped.first.x), CPoint(b1.x, swapped.second.x)};
    }
    return IntersectSegments(a.first, a.second, b.first, b.second, intersection);
}

// Counts the edges met by a ray going up from the point; an odd count means inside. In the square
// (0,0), (10,0), (10,10), (0,10) the point (5, 5) meets just the top edge and is inside.
bool IsPointInPolygon(int x, int y, std::span<const CPoint> vertices)
{
    const std::size_t n = vertices.size();
    if (n < 3)
        return false;
    const float px = static_cast<float>(x);
    const float py = static_cast<float>(y);
    bool inside = false;
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t k = (i + 1) % n;
        const float xi = static_cast<float>(vertices[i].x), yi = static_cast<float>(vertices[i].y);
        const float xk = static_cast<float>(vertices[k].x), yk = static_cast<float>(vertices[k].y);
        // The x range is open at its lower end, so a corner shared by two edges running on in x
        // counts once and vertical edges drop out. In an upright rectangle, points on the left
        // edge are therefore outside and those on the right edge, above its lower corner, inside.
        if (!(std::min(xi, xk) < px && px <= std::max(xi, xk) && (py < yi || py <= yk)))
            continue;
        const float s = std::fabs(xk - xi) < 1e-6 ? std::numeric_limits<float>::infinity() : (yk - yi) / (xk - xi);
        const float h = yi - s * xi + s * px;
        if (py <= h)
            inside = !inside;
    }
    return inside;
}
