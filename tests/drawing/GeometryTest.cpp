/*
 * Checks the integer plane geometry behind the drawing: angles, rotation, nearest distances and
 * snapping, intersections of segments and lines, and tests of points, segments and rectangles
 * against areas. The tables concentrate on where results are decided: ties, edges, halves,
 * degenerate shapes and coordinates near the ends of the 32-bit range. Where a function writes
 * through a parameter and may refuse, the tests mostly start that parameter at a marker value and
 * expect to find it again after a refusal. Several rows hold results that depend on single
 * precision, so moving a calculation to double shows up here as a failure.
 */
#include "drawing/Geometry.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The distance handed to IntersectLines, and the horizontal distance at which ProbeEnd sets its
// points. At 1000 units to the millimetre it is ten metres.
constexpr int Reach = 10000000;

TEST(GeometryConstants, UnitsSizesAndColours)
{
    // This one is checked while compiling, the others when the test runs. With it, a pen width of
    // 15000 is 15 mm.
    static_assert(UnitsPerMm == 1000);
    EXPECT_EQ(CablePenWidth, 15000);
    EXPECT_EQ(RoomPenWidth, 15000);
    EXPECT_EQ(ChannelPenWidth, 0);
    EXPECT_EQ(HighlightColor, RGB(239, 32, 32));
    EXPECT_EQ(DimmedColor, RGB(196, 196, 196));
    EXPECT_EQ(CablePenColor, RGB(96, 96, 128));
    EXPECT_EQ(RoomPenColor, RGB(164, 128, 96));
    EXPECT_EQ(ChannelPenColor, RGB(96, 96, 128));
    EXPECT_EQ(ChannelBrushColor, RGB(160, 160, 192));
}

TEST(GeometryVectorAngle, CompassDirectionsAndDegenerateVector)
{
    struct Case {
        CPoint to;
        double degrees;
    };
    // The degree factor is 180 / 3.1415926535, so a diagonal is a little over 45 degrees.
    const double diagonal = std::atan(1.0) * (180.0 / 3.1415926535);
    // Angles grow from the positive x axis towards positive y. A vector without length has no
    // direction and is given 90, the same as one along positive y. For {3,-4} the arctangent is
    // about -53.13 degrees, and adding a full turn gives 306.87.
    const Case cases[] = {
        {{0, 0}, 90.0},
        {{5, 0}, 0.0},
        {{0, 5}, 90.0},
        {{-5, 0}, 180.0},
        {{0, -5}, 270.0},
        {{5, 5}, diagonal},
        {{-5, 5}, 180.0 - diagonal},
        {{-5, -5}, 180.0 + diagonal},
        {{5, -5}, 360.0 - diagonal},
        {{3, -4}, 360.0 + std::atan(-4.0 / 3.0) * (180.0 / 3.1415926535)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GetVectorAngle({0, 0}, c.to), c.degrees, 1e-12) << c.to.x << ',' << c.to.y;
    EXPECT_NEAR(diagonal, 45.0000000013, 1e-10);

    // The origin of the vector matters only through the difference.
    EXPECT_NEAR(GetVectorAngle({100, 100}, {100, 95}), 270.0, 1e-9);
    // The x difference is 4294967295, which does not fit an int. Subtracted in 32 bits it would
    // wrap to -1 and turn the answer from 0 to 180 degrees.
    EXPECT_NEAR(GetVectorAngle({-2147483647 - 1, 0}, {2147483647, 0}), 0.0, 1e-9);
}

// The upper bound admits 360 itself, unlike the range that NormalizeAngle is held to below, so
// code that needs an angle under 360 has to allow for that.
TEST(GeometryVectorAngle, StaysWithinAFullTurn)
{
    for (int x = -20; x <= 20; ++x) {
        for (int y = -20; y <= 20; ++y) {
            double a = GetVectorAngle({0, 0}, {x, y});
            EXPECT_GE(a, 0.0);
            EXPECT_LE(a, 360.0);
        }
    }
    // A tiny clockwise vector lands just below (or at) a full turn, never above it.
    double a = GetVectorAngle({0, 0}, {2147483647, -1});
    EXPECT_GT(a, 359.99);
    EXPECT_LE(a, 360.0);
}

TEST(GeometryNormalizeAngle, BringsAnglesIntoOneTurn)
{
    struct Case {
        double in;
        double out;
    };
    // Whole turns are added or removed until the angle lies from 0 up to but not including 360:
    // -1000 plus three turns is 80, and 360 itself becomes 0.
    const Case cases[] = {
        {0.0, 0.0},    {360.0, 0.0},   {720.0, 0.0},  {-90.0, 270.0},  {370.5, 10.5},
        {-720.0, 0.0}, {359.5, 359.5}, {-0.5, 359.5}, {1080.25, 0.25}, {-1000.0, 80.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NormalizeAngle(c.in), c.out) << c.in;
}

TEST(GeometryNormalizeAngle, HugeAndInfiniteAnglesReturn)
{
    // Near 1e300 neighbouring doubles lie much further apart than 360, so taking off one turn at a
    // time would leave the value unchanged and never finish.
    double huge = NormalizeAngle(1e300);
    EXPECT_GE(huge, 0.0);
    EXPECT_LT(huge, 360.0);
    // This is ten billion full turns back and another 45 degrees, which leaves 315. Doubles of
    // this size are about 0.0005 apart, hence the wide tolerance.
    double negative = NormalizeAngle(-3.6e12 - 45.0);
    EXPECT_NEAR(negative, 315.0, 1e-3);
    // An infinite angle has no remainder, so the answer is NaN rather than an arbitrary direction.
    // RotatePoint has its own rule for such angles further down.
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(-std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::quiet_NaN())));
}

TEST(GeometryRotatePoint, QuarterTurnsAreExact)
{
    struct Case {
        CPoint centre;
        CPoint point;
        double degrees;
        CPoint expected;
    };
    // A quarter turn takes the offset (dx, dy) from the centre to (-dy, dx), and a half turn to
    // (-dx, -dy). For {110, 205} about {100, 200} the offset (10, 5) becomes (-10, -5), which
    // gives {90, 195}. In the overflow row the turned x would be 4000000000 and stops at
    // INT32_MAX.
    const Case cases[] = {
        {{0, 0}, {10, 0}, 90.0, {0, 10}},
        {{0, 0}, {10, 0}, 180.0, {-10, 0}},
        {{0, 0}, {10, 0}, 270.0, {0, -10}},
        {{0, 0}, {10, 3}, 0.0, {10, 3}},
        {{0, 0}, {10, 3}, 360.0, {10, 3}},
        {{100, 200}, {110, 200}, 90.0, {100, 210}},
        {{100, 200}, {110, 205}, 180.0, {90, 195}},
        {{100, 200}, {110, 200}, 270.0, {100, 190}},
        // Large coordinates, where a trip through floating point would lose digits.
        {{123456789, -98765432}, {1123456789, -98765431}, 90.0, {123456788, 901234568}},
        // Overflowing coordinates stop at the end of the range instead of wrapping to the far side.
        {{2000000000, 2000000000}, {0, 0}, 180.0, {INT32_MAX, INT32_MAX}},
        {{-2000000000, 0}, {0, 0}, 180.0, {INT32_MIN, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RotatePoint(c.centre, c.point, c.degrees), c.expected)
            << c.point.x << ',' << c.point.y << " by " << c.degrees;
    }
}

TEST(GeometryRotatePoint, OtherAnglesRoundHalfAwayFromZero)
{
    struct Case {
        CPoint point;
        double degrees;
        CPoint expected;
    };
    // The rows for 60 and 120 degrees lie on either side of a half. The second comes out just
    // short of -0.5 and so rounds to 0. For 1 degree the point is about (999.85, 17.45), which
    // gives {1000, 17}.
    const Case cases[] = {
        {{10, 0}, 45.0, {7, 7}},
        // 8.66 and 4.999...: rounded, not truncated.
        {{10, 0}, 30.0, {9, 5}},
        {{10, 0}, -30.0, {9, -5}},
        // -0.5000000000000001 goes away from zero.
        {{-1, 0}, 60.0, {-1, -1}},
        {{1, 0}, 120.0, {0, 1}},
        // Only exact 90, 180 and 270 take the integer path; these come out the same by rounding.
        {{10, 0}, 450.0, {0, 10}},
        {{10, 0}, -90.0, {0, -10}},
        {{1000, 0}, 1.0, {1000, 17}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RotatePoint({0, 0}, c.point, c.degrees), c.expected)
            << c.point.x << ',' << c.point.y << " by " << c.degrees;
    }
    // The offset (10, 0) turns to about (8.66, 5), and with the centre added that is (58.66, -15).
    EXPECT_EQ(RotatePoint({50, -20}, {60, -20}, 30.0), CPoint(59, -15));
}

// Converting a NaN coordinate to an integer is undefined in C++, so an angle without a direction
// must be caught before the rounding, and the point comes back as it was.
TEST(GeometryRotatePoint, NonFiniteAngleLeavesThePoint)
{
    EXPECT_EQ(RotatePoint({5, 5}, {10, 3}, std::numeric_limits<double>::infinity()), CPoint(10, 3));
    EXPECT_EQ(RotatePoint({5, 5}, {10, 3}, std::numeric_limits<double>::quiet_NaN()), CPoint(10, 3));
}

TEST(GeometryDistance, NearerDistanceKeepsTheEarlierOnATie)
{
    // best is both the limit and the result. A call lowers it and returns true when the new
    // distance is strictly smaller, so 5 replaces 10, and {4, 3}, also at 5, is refused. A caller
    // that walks a list therefore keeps the first of several equally near points.
    double best = 10.0;
    EXPECT_TRUE(TakeNearerDistance(best, {0, 0}, {3, 4}));
    EXPECT_DOUBLE_EQ(best, 5.0);
    EXPECT_FALSE(TakeNearerDistance(best, {0, 0}, {4, 3}));
    EXPECT_FALSE(TakeNearerDistance(best, {0, 0}, {0, 6}));
    EXPECT_DOUBLE_EQ(best, 5.0);
    EXPECT_TRUE(TakeNearerDistance(best, {1, 1}, {1, 1}));
    EXPECT_DOUBLE_EQ(best, 0.0);

    // Distances beyond the 32-bit range are still measured exactly enough.
    double far = std::numeric_limits<double>::max();
    // The x difference needs more than 32 bits, so it has to be widened before the subtraction,
    // not after.
    EXPECT_TRUE(TakeNearerDistance(far, {-2147483647 - 1, 0}, {2147483647, 0}));
    EXPECT_DOUBLE_EQ(far, 4294967295.0);
}

TEST(GeometrySnap, TakesCandidatesInsideTheRadiusAndNearerThanTheBest)
{
    struct Case {
        double best;
        CPoint candidate;
        int radius;
        bool taken;
    };
    // Both limits are strict: the distance must be below the radius and below the best so far.
    // {12, 99} lies at the root of 9945, about 99.72, and is taken at radius 100, while {60, 80}
    // lies at exactly 100 and is not. Radius 0 therefore refuses even a candidate on the spot.
    const Case cases[] = {
        {1e9, {12, 99}, 100, true},   // 99.72
        {1e9, {21, 98}, 100, false},  // 100.22
        {1e9, {60, 80}, 100, false},  // exactly 100
        {1e9, {0, 99}, 100, true},
        {50.0, {12, 99}, 100, false},  // not nearer than the best
        {99.72462083156798, {12, 99}, 100, false},
        {1e9, {0, 0}, 0, false},
        {1e9, {0, 0}, 1, true},
    };
    for (const Case& c : cases) {
        double best = c.best;
        CPoint snapped(-1, -1);
        bool taken = TrySnapPoint(best, {0, 0}, c.candidate, c.radius, snapped);
        EXPECT_EQ(taken, c.taken) << c.candidate.x << ',' << c.candidate.y;
        if (c.taken) {
            EXPECT_EQ(snapped, c.candidate);
            EXPECT_DOUBLE_EQ(best, std::hypot(c.candidate.x, c.candidate.y));
        } else {
            // A refusal must change neither the point nor the best distance, because the caller
            // goes on to the next candidate with both.
            EXPECT_EQ(snapped, CPoint(-1, -1));
            EXPECT_EQ(best, c.best);
        }
    }
}

TEST(GeometrySnap, FarCandidatesAreRefusedWithoutOverflow)
{
    // The two points lie about 6.07e9 apart, more than the largest int radius. Squares or
    // differences taken in 32 bits could wrap to something small and let the candidate in.
    double best = std::numeric_limits<double>::max();
    CPoint snapped;
    EXPECT_FALSE(TrySnapPoint(best, {-2147483647 - 1, -2147483647 - 1}, {2147483647, 2147483647},
                              std::numeric_limits<int>::max(), snapped));
}

// A row for the segment and line tables. expected counts where hit is true; in the other rows it
// stays empty and the output must keep its start value.
struct SegmentCase {
    CPoint a1, a2, b1, b2;
    bool hit;
    CPoint expected;
    const char* what;
};

// Touching at an end counts as a hit, but parallel and collinear segments do not, even when they
// overlap, since they share no single point. In "would meet beyond an end" the second segment
// stops at y 1, one unit short of the first. The half rows show that rounding is not symmetric
// about zero: a crossing at 2.5 gives 3, and one at -2.5 gives -2.
const SegmentCase SegmentCases[] = {
    {{0, 0}, {10, 10}, {10, 10}, {20, 0}, true, {10, 10}, "shared end point"},
    {{0, 0}, {10, 0}, {5, 0}, {15, 0}, false, {}, "collinear overlapping"},
    {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {}, "parallel"},
    {{0, 0}, {10, 10}, {0, 10}, {10, 0}, true, {5, 5}, "crossing"},
    {{10, 10}, {0, 0}, {10, 0}, {0, 10}, true, {5, 5}, "crossing, both reversed"},
    {{0, 0}, {10, 0}, {5, -5}, {5, 0}, true, {5, 0}, "T junction"},
    {{0, 0}, {10, 0}, {5, 5}, {5, 1}, false, {}, "would meet beyond an end"},
    {{0, 0}, {10, 10}, {20, 0}, {30, -5}, false, {}, "apart"},
    {{5, -5}, {5, 5}, {0, 0}, {10, 0}, true, {5, 0}, "vertical first"},
    {{5, 5}, {5, -5}, {10, 0}, {0, 0}, true, {5, 0}, "vertical first, reversed"},
    // Fractions of a half and more go up; negative coordinates are truncated toward zero.
    {{0, 0}, {5, 5}, {0, 5}, {5, 0}, true, {3, 3}, "half rounds up"},
    {{-5, -5}, {0, 0}, {-5, 0}, {0, -5}, true, {-2, -2}, "negative half truncates"},
    {{0, 0}, {3, 1}, {0, 1}, {3, 0}, true, {2, 1}, "1.5,0.5 rounds up"},
    {{-3, -1}, {0, 0}, {-3, 0}, {0, -1}, true, {-1, 0}, "-1.5,-0.5 truncates"},
    // Single precision: 16777217 is not a float and becomes 16777216.
    {{16777217, -10}, {16777217, 10}, {0, 0}, {33554434, 0}, true, {16777216, 0}, "single precision"},
};

TEST(GeometryIntersectSegments, EdgeCases)
{
    for (const SegmentCase& c : SegmentCases) {
        CPoint out(-99, -99);
        EXPECT_EQ(IntersectSegments(c.a1, c.a2, c.b1, c.b2, out), c.hit) << c.what;
        EXPECT_EQ(out, c.hit ? c.expected : CPoint(-99, -99)) << c.what;
        // Swapping the segments must not change whether they meet. The point itself is compared
        // for the order given in the table.
        CPoint swapped(-99, -99);
        EXPECT_EQ(IntersectSegments(c.b1, c.b2, c.a1, c.a2, swapped), c.hit) << c.what << " (swapped)";
    }
}

TEST(GeometryIntersectLines, MeetsBeyondTheSegments)
{
    // The points give directions, not ends: y = x and y = 100 - x meet at {50, 50}, well outside
    // both pairs. Two pairs on the same line are refused like parallels, because no one point is
    // their meeting.
    const SegmentCase cases[] = {
        {{0, 0}, {10, 0}, {50, 100}, {50, 90}, true, {50, 0}, "horizontal and vertical"},
        {{50, 100}, {50, 90}, {0, 0}, {10, 0}, true, {50, 0}, "vertical and horizontal"},
        {{0, 0}, {10, 10}, {0, 100}, {10, 90}, true, {50, 50}, "diagonals"},
        {{0, 0}, {10, 0}, {0, 5}, {10, 5}, false, {}, "parallel"},
        {{0, 0}, {10, 10}, {20, 20}, {30, 30}, false, {}, "same line"},
        {{0, 0}, {0, 10}, {5, 0}, {5, 10}, false, {}, "parallel verticals"},
        {{0, 0}, {10, 0}, {0, 0}, {10, 0}, false, {}, "identical"},
        // The second segment's slope is held in single precision: with a double slope this gives 56434.
        {{18270, -14130}, {18270, -14030}, {-956, 357}, {-944, 392}, true, {18270, 56431}, "single-precision slope"},
    };
    for (const SegmentCase& c : cases) {
        CPoint out(-99, -99);
        EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, out, Reach), c.hit) << c.what;
        EXPECT_EQ(out, c.hit ? c.expected : CPoint(-99, -99)) << c.what;
    }
}

// Returns the point Reach to the right of base for sign 1, or to the left for -1, on a line that
// rises by offset over that distance. With base {0, 0} and slope 0.5 the offset is 5000000, which
// gives {10000000, 5000000} and its mirror image. offset is cut before the sign is applied, so the
// two ends lie evenly about base. The sums are made in 64 bits but narrowed at the end, so the
// caller must pick slopes whose ends fit 32 bits.
CPoint ProbeEnd(CPoint base, double offset, int sign)
{
    return {static_cast<std::int32_t>(base.x + sign * std::int64_t{Reach}),
            static_cast<std::int32_t>(base.y + sign * static_cast<std::int64_t>(std::trunc(offset)))};
}

// For slopes whose probe fits the coordinate range the lines are intersected through the
// probes from each first point, exactly as before.
TEST(GeometryIntersectLines, ProbesOfSlopesThatFitAreUnchanged)
{
    struct Case {
        CPoint a1, a2, b1, b2;
    };
    // The slopes stay within about 214, since 214 * Reach is 2140000000 and still fits an int. No
    // pair is vertical, because the slopes below divide by the x difference.
    const Case cases[] = {
        {{0, 0}, {2, 1}, {0, 1000}, {1, 998}},
        {{-300, 40}, {-297, 50}, {100, -7}, {103, -5}},
        {{1000, 1000}, {1001, 1214}, {0, 5000}, {10, 5000}},
        {{0, 0}, {1, -214}, {-40, 300}, {-37, 302}},
        {{12345, -6789}, {12348, -6787}, {-500, 2000}, {-497, 1999}},
        {{0, 0}, {3, 2}, {7000, 10}, {7001, 12}},
    };
    for (const Case& c : cases) {
        double ma = (static_cast<double>(c.a2.y) - c.a1.y) / (c.a2.x - c.a1.x);
        // The first slope stays in double and the second is narrowed to float, and its product
        // with Reach is a float too. The exact comparison below relies on this mix, so changing
        // either precision can move the expected point.
        float mb = static_cast<float>((static_cast<double>(c.b2.y) - c.b1.y) / (c.b2.x - c.b1.x));
        double oa = Reach * ma;
        double ob = static_cast<float>(Reach) * mb;
        CPoint expected(-99, -99);
        // The probes of both lines go to IntersectSegments as two long segments. If those miss,
        // expected keeps its marker, and IntersectLines must then leave out untouched as well.
        bool hit = IntersectSegments(ProbeEnd(c.a1, oa, 1), ProbeEnd(c.a1, oa, -1), ProbeEnd(c.b1, ob, 1),
                                     ProbeEnd(c.b1, ob, -1), expected);
        CPoint out(-99, -99);
        EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, out, Reach), hit) << c.a1.x << ',' << c.a1.y;
        EXPECT_EQ(out, expected) << c.a1.x << ',' << c.a1.y;
    }
}

// reach * slope beyond the 32-bit range used to wrap to a point on the far side of the page.
TEST(GeometryIntersectLines, SteepLinesStillMeetWhereTheyCross)
{
    struct Case {
        CPoint a1, a2, b1, b2;
        CPoint expected;
        int tolerance;
    };
    // In the first row y = 1000x reaches 500000 at x 500, although its probe would lie at
    // 10000000000. The row with slope 215 is just past the limit, at 2150000000, and meets y 2150
    // ten units right of 700.
    const Case cases[] = {
        {{0, 0}, {1, 1000}, {-100, 500000}, {100, 500000}, {500, 500000}, 1},
        {{-100, 500000}, {100, 500000}, {0, 0}, {1, 1000}, {500, 500000}, 1},
        {{0, 0}, {1, -3000}, {5000, -7}, {5003, -7}, {0, -7}, 1},
        {{0, 0}, {1, 1000000}, {-5, 20000}, {5, 20000}, {0, 20000}, 1},
        {{700, 0}, {701, 215}, {0, 2150}, {1, 2150}, {710, 2150}, 1},
        // Near 2e9 a float is good to 128 units.
        {{-10, 1999000000}, {10, 1999000000}, {0, 2000000000}, {1, 1999999000}, {1000, 1999000000}, 128},
    };
    for (const Case& c : cases) {
        CPoint out;
        ASSERT_TRUE(IntersectLines(c.a1, c.a2, c.b1, c.b2, out, Reach)) << c.a1.x << ',' << c.a1.y;
        EXPECT_NEAR(out.x, c.expected.x, 1) << c.a1.x << ',' << c.a1.y;
        EXPECT_NEAR(out.y, c.expected.y, c.tolerance) << c.a1.x << ',' << c.a1.y;
    }
}

TEST(GeometryIntersectLines, ProbesNearTheEdgeOfTheRangeStayInside)
{
    CPoint out;
    // The first point plus Reach would pass the end of the int range, so the probes must stop
    // short of it and still span the crossing. Floats just below 2 to the 31 are 128 apart, and
    // the tolerance allows two such steps.
    ASSERT_TRUE(IntersectLines({2147483000, 0}, {2147483100, 0}, {2147483600, 50}, {2147483600, 40}, out, Reach));
    EXPECT_NEAR(out.x, 2147483600, 256);
    EXPECT_EQ(out.y, 0);
    ASSERT_TRUE(IntersectLines({0, -2147483000}, {0, -2147483100}, {-10, -2147483500}, {10, -2147483500}, out, Reach));
    EXPECT_EQ(out.x, 0);
    EXPECT_NEAR(out.y, -2147483500, 256);
}

struct PolygonCase {
    int x, y;
    bool inside;
    const char* what;
};

TEST(GeometryPointInPolygon, AxisParallelSquare)
{
    const std::vector<CPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // Points on the right and top edges are inside, and points on the left and bottom edges are
    // outside. Two squares side by side thus share out their common edge, and a point on it
    // belongs to one of them, not both.
    const PolygonCase cases[] = {
        {5, 5, true, "centre"},        {0, 5, false, "left edge"}, {10, 5, true, "right edge"},
        {5, 0, false, "bottom edge"},  {5, 10, true, "top edge"},  {-1, 5, false, "left of it"},
        {11, 5, false, "right of it"}, {5, 11, false, "above"},    {5, -1, false, "below"},
    };
    for (const PolygonCase& c : cases)
        EXPECT_EQ(IsPointInPolygon(c.x, c.y, square), c.inside) << c.what;
}

TEST(GeometryPointInPolygon, ShapesAndDegenerateInput)
{
    // An outline with no points, or with two, encloses nothing, even for a point on the line
    // between them.
    EXPECT_FALSE(IsPointInPolygon(0, 0, std::vector<CPoint>{}));
    EXPECT_FALSE(IsPointInPolygon(5, 0, std::vector<CPoint>{{0, 0}, {10, 0}}));
    EXPECT_FALSE(IsPointInPolygon(1, 1, std::vector<CPoint>{{0, 0}, {10, 10}}));

    // A U shape: the notch is outside.
    const CPoint u[] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};
    const PolygonCase uCases[] = {
        {5, 20, true, "left arm"}, {25, 20, true, "right arm"},        {15, 20, false, "notch"},
        {15, 5, true, "base"},     {15, 31, false, "above the notch"},
    };
    // From the notch a horizontal line crosses two sides of an arm in either direction, an even
    // number, so the point counts as outside.
    for (const PolygonCase& c : uCases)
        EXPECT_EQ(IsPointInPolygon(c.x, c.y, u), c.inside) << c.what;

    // Even-odd rule: the doubly covered middle of a self-overlapping outline is outside.
    const CPoint twice[] = {{0, 0}, {20, 0}, {20, 20}, {0, 20}, {0, 0}, {10, 5}, {15, 5}, {15, 15}, {10, 15}, {10, 5}};
    // {12, 10} lies within the outer square and the inner loop, which makes it even and so
    // outside; {5, 10} lies in the outer square alone. The path to the inner loop and back runs
    // along the same line and cancels itself.
    EXPECT_FALSE(IsPointInPolygon(12, 10, twice));
    EXPECT_TRUE(IsPointInPolygon(5, 10, twice));

    const CPoint triangle[] = {{0, 0}, {100, 0}, {50, 100}};
    // The left side is y = 2x, so at height 60 it stands at x 30 and {20, 60} is outside. At
    // height 59 it stands at 29.5, and x 30 is inside by half a unit.
    EXPECT_TRUE(IsPointInPolygon(50, 50, triangle));
    EXPECT_FALSE(IsPointInPolygon(20, 60, triangle));
    EXPECT_TRUE(IsPointInPolygon(30, 59, triangle));
}

TEST(GeometryPointInPolygon, UsesSinglePrecision)
{
    // 16777217 is not a float: it becomes the left edge's 16777216 and lies outside.
    const CPoint narrow[] = {{16777216, 0}, {16777218, 0}, {16777218, 10}, {16777216, 10}};
    EXPECT_FALSE(IsPointInPolygon(16777217, 5, narrow));
    // 16777218 is even and therefore exact as a float, so it stays on the right edge, which counts
    // as inside.
    EXPECT_TRUE(IsPointInPolygon(16777218, 5, narrow));
}

}  // namespace

TEST(GeometrySegmentMeetsRect, ThroughAlongAndBesideTheRectangle)
{
    struct Case {
        CPoint a;
        CPoint b;
        bool meets;
        const char* what;
    };
    const CRect rect(10, 20, 30, 40);
    // The border belongs to the rectangle: running along y 20 or ending on a corner meets it, and
    // y 41 misses by one unit. This differs from IsPointInPolygon, where two of the edges are
    // outside. A segment of no length is treated as a point.
    const Case cases[] = {
        {{0, 30}, {50, 30}, true, "straight through"},   {{15, 25}, {16, 26}, true, "wholly inside"},
        {{0, 0}, {50, 60}, true, "diagonal through"},    {{0, 20}, {50, 20}, true, "along an edge"},
        {{30, 0}, {30, 20}, true, "ending on a corner"}, {{0, 0}, {9, 60}, false, "beside, left"},
        {{0, 41}, {50, 41}, false, "just above"},        {{0, 50}, {20, 41}, false, "slanting past a corner"},
        {{20, 0}, {20, 19}, false, "stopping short"},    {{20, 30}, {20, 30}, true, "a point inside"},
        {{5, 5}, {5, 5}, false, "a point outside"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentMeetsRect(c.a, c.b, rect), c.meets) << c.what;
        EXPECT_EQ(SegmentMeetsRect(c.b, c.a, rect), c.meets) << c.what << " (reversed)";
        // The page's rectangles often run y upwards.
        EXPECT_EQ(SegmentMeetsRect(c.a, c.b, CRect(10, 40, 30, 20)), c.meets) << c.what << " (y up)";
    }
}

TEST(GeometryRectsMeet, OverlapTouchAndApartInEitherOrientation)
{
    struct Case {
        CRect a;
        CRect b;
        bool meet;
        const char* what;
    };
    // Touching counts as meeting, so an edge shared at x 10 is enough and a gap of one unit is
    // not. Both axes must agree: in the last row the x ranges touch at 0 but the y ranges are ten
    // units apart. In the y up row top is greater than bottom, so the sides have to be put in
    // order before they are compared.
    const Case cases[] = {
        {{0, 0, 10, 10}, {5, 5, 15, 15}, true, "overlapping corners"},
        {{0, 0, 10, 10}, {2, 2, 4, 4}, true, "one inside the other"},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, true, "sharing an edge"},
        {{0, 0, 10, 10}, {11, 0, 20, 10}, false, "side by side"},
        {{0, 0, 10, 10}, {0, 11, 10, 20}, false, "one above the other"},
        {{0, 10, 10, 0}, {5, 15, 15, 5}, true, "y up, overlapping"},
        {{-10, 0, 0, 10}, {0, 20, 5, 30}, false, "diagonal apart"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RectsMeet(c.a, c.b), c.meet) << c.what;
        EXPECT_EQ(RectsMeet(c.b, c.a), c.meet) << c.what << " (swapped)";
    }
}
