/*
 * Checks 32-bit arithmetic that stops at the ends of the range, where plain signed overflow would
 * be undefined behaviour, and the rectangles and points that follow the same rule. The tests go
 * from the free functions to CRect and then to CPoint. Most cases sit in tables, and a loop
 * compares each with its expected value and names it on failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/Types.h"

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

}  // namespace

TEST(Saturating, ArithmeticStopsAtTheEndsOfTheRange)
{
    struct Case {
        const char* what;
        std::int32_t result;
        std::int32_t expected;
    };
    // The limits are approached closely. Max / 2 + 1 is 1073741824, and twice that is one more
    // than Max. 2147484 * 1000 is 2147484000, just above Max at 2147483647. Negating Min would
    // give 2147483648, which has no 32-bit value, so it gives Max. Midpoint must not overflow on
    // its sum, and it drops the fraction: -3 and 0 give -1.5, hence -1.
    const Case cases[] = {
        {"add within range", SaturatingAdd(2000, -3000), -1000},
        {"add past the top", SaturatingAdd(Max, 1), Max},
        {"add past the bottom", SaturatingAdd(Min, -1), Min},
        {"add two halves", SaturatingAdd(Max / 2 + 1, Max / 2 + 1), Max},
        {"subtract within range", SaturatingSubtract(2999, 3000), -1},
        {"subtract the lowest", SaturatingSubtract(2999, Min), Max},
        {"subtract the highest", SaturatingSubtract(-2, Max), Min},
        {"multiply within range", SaturatingMultiply(-2147, 1000), -2147000},
        {"multiply past the top", SaturatingMultiply(2147484, 1000), Max},
        {"multiply past the bottom", SaturatingMultiply(-2147484, 1000), Min},
        {"negate", SaturatingNegate(5), -5},
        {"negate the lowest", SaturatingNegate(Min), Max},
        {"negate the highest", SaturatingNegate(Max), Min + 1},
        {"midpoint of the whole range", Midpoint(Min, Max), 0},
        {"midpoint at the top", Midpoint(Max, Max - 2), Max - 1},
        {"midpoint rounds toward zero", Midpoint(-3, 0), -1},
        {"64 bits above", SaturateToInt32(std::int64_t{Max} + 1), Max},
        {"64 bits below", SaturateToInt32(std::int64_t{Min} - 1), Min},
        {"double truncates", SaturateToInt32(-2.9), -2},
        {"double above", SaturateToInt32(1e12), Max},
        {"double below", SaturateToInt32(-1e12), Min},
        {"infinity", SaturateToInt32(-std::numeric_limits<double>::infinity()), Min},
        {"not a number", SaturateToInt32(std::nan("")), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
}

TEST(Saturating, RectanglesAtTheLimitKeepTheirPlaceAndDoNotTurnInsideOut)
{
    struct Case {
        const char* what;
        CRect rect;
        CRect expected;
    };
    // The rectangle is taken by value because InflateRect changes it in place; the changed copy
    // can then be used directly in the table.
    const auto inflated = [](CRect r, int dx, int dy) {
        r.InflateRect(dx, dy);
        return r;
    };
    const auto offset = [](CRect r, int dx, int dy) {
        r.OffsetRect(dx, dy);
        return r;
    };
    // Each edge stops by itself. Inflating the top ink box by 100 moves its left edge to Max - 110
    // while the right one stays at Max. Offsetting 0..1000 by Max puts both edges at Max, so the
    // width shrinks to 0, while -10..10 becomes Max - 10..Max.
    const Case cases[] = {
        {"inflated within range", inflated(CRect(0, 0, 10, 20), 5, 2), CRect(-5, -2, 15, 22)},
        {"ink box at the top inflated", inflated(CRect(Max - 10, Max - 10, Max, Max), 100, 100),
         CRect(Max - 110, Max - 110, Max, Max)},
        {"ink box at the bottom inflated", inflated(CRect(Min, Min, Min + 10, Min + 10), 100, 100),
         CRect(Min, Min, Min + 110, Min + 110)},
        {"whole range inflated", inflated(CRect(Min, Min, Max, Max), Max, Max), CRect(Min, Min, Max, Max)},
        {"offset within range", offset(CRect(1, 2, 3, 4), -1, 10), CRect(0, 12, 2, 14)},
        {"offset past the top", offset(CRect(0, -10, 1000, 10), Max, Max), CRect(Max, Max - 10, Max, Max)},
        {"offset past the bottom", offset(CRect(-1000, 0, 0, 1000), Min, Min), CRect(Min, Min, Min, Min + 1000)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect, c.expected) << c.what;
        // Equal edges are allowed, since a rectangle pushed against the limit may become flat, but
        // the edges may not swap.
        EXPECT_LE(c.rect.left, c.rect.right) << c.what;
        EXPECT_LE(c.rect.top, c.rect.bottom) << c.what;
    }
}

TEST(Saturating, ExtentsAndCentresOfExtremeRectangles)
{
    struct Case {
        CRect rect;
        std::int32_t width;
        std::int32_t height;
        CPoint centre;
    };
    // Extents saturate too: from Min to 2999 is 2147486647, more than Max, so the height is Max.
    // An inverted rectangle keeps a negative extent, stopped at Min. Centres drop the half:
    // 0..2999 gives 1499.
    const Case cases[] = {
        {CRect(-10, 0, 30, 2999), 40, 2999, {10, 1499}},
        // A title-block strip reaching the bottom of the range.
        {CRect(0, Min, 1, 2999), 1, Max, {0, Midpoint(Min, 2999)}},
        {CRect(Min, Min, Max, Max), Max, Max, {0, 0}},
        {CRect(Max, Max, Min, Min), Min, Min, {0, 0}},
        {CRect(Max - 1, Max - 3, Max, Max), 1, 3, {Max - 1, Max - 2}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.Width(), c.width) << c.rect.left << ' ' << c.rect.right;
        EXPECT_EQ(c.rect.Height(), c.height) << c.rect.top << ' ' << c.rect.bottom;
        EXPECT_EQ(c.rect.CenterPoint(), c.centre) << c.rect.left << ' ' << c.rect.top;
    }
}

TEST(Saturating, PointsMovedPastTheLimitStopThere)
{
    CPoint p(Max - 5, Min + 5);
    p.Offset(10, -10);
    EXPECT_EQ(p, CPoint(Max, Min));
    // The overshoot is not remembered: moving back by 10 starts from the limit and ends at Max -
    // 10, not at the first position, Max - 5.
    p.Offset(-10, 10);
    EXPECT_EQ(p, CPoint(Max - 10, Min + 10));
    EXPECT_EQ(CPoint(Max, 0) + CPoint(1, Min), CPoint(Max, Min));
    // Subtracting Min from 0 would give 2147483648, so y stops at Max.
    EXPECT_EQ(CPoint(Min, 0) - CPoint(1, Min), CPoint(Min, Max));
    EXPECT_EQ(CPoint(3, 4) - CPoint(5, -6), CPoint(-2, 10));
}
