/*
 * Drives lines, polygons, polylines, texts, circles and pictures to the ends of the int range and
 * compares the rectangle, point or length that comes back with an exact value. The builders make
 * one primitive apiece and hand over its ownership; the tests then move, mirror or box it
 * directly, or add it to a CVoDataCollection to check ink box and total length. Expected values
 * are written as distances from Max and Min, so a sum that wrapped round would land at the
 * opposite end and fail.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataText.h"

// Primitives whose coordinates reach the end of the 32-bit range, as saturated lengths from a
// drawing file or a far move leave them: moving, mirroring and boxing them stops at the limit.

namespace {

constexpr int Max = std::numeric_limits<int>::max();
// Min has no positive partner: -Min is one more than Max, so a negation can overflow just as an
// addition can.
constexpr int Min = std::numeric_limits<int>::min();

std::unique_ptr<CVoDataLine> MakeLine(CPoint start, CPoint end)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(start.x, start.y);
    line->SetEnd(end.x, end.y);
    return line;
}

// The plain box of a text is two units wide and high around its reference, whatever the height;
// the height counts only in the ink box.
std::unique_ptr<CVoDataText> MakeText(CPoint reference, int nHeight)
{
    auto text = std::make_unique<CVoDataText>();
    text->SetReference(reference);
    text->SetHeight(nHeight);
    text->SetValue("X1");
    return text;
}

std::unique_ptr<CVoDataEllipse> MakeCircle(CPoint centre, int radius)
{
    auto ellipse = std::make_unique<CVoDataEllipse>();
    ellipse->m_ptReference = centre;
    ellipse->m_nRadiusX = radius;
    ellipse->m_nRadiusY = radius;
    return ellipse;
}

std::unique_ptr<CVoDataPolygon> MakePolygon(std::vector<CPoint> vertices)
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices(std::move(vertices));
    return polygon;
}

std::unique_ptr<CVoDataPolyline> MakePolyline(std::vector<CPoint> points)
{
    auto polyline = std::make_unique<CVoDataPolyline>();
    polyline->SetPoints(std::move(points));
    return polyline;
}

std::unique_ptr<CVoDataMetaFile> MakePicture(CRect rect)
{
    auto picture = std::make_unique<CVoDataMetaFile>();
    picture->SetRect(rect);
    return picture;
}

void ExpectUpright(const CRect& rect, const char* what)
{
    EXPECT_LE(rect.left, rect.right) << what;
    EXPECT_LE(rect.top, rect.bottom) << what;
}

}  // namespace

TEST(CoordinateLimit, PrimitivesMovedPastTheLimitStopThereInsteadOfWrapping)
{
    struct Case {
        const char* what;
        std::function<std::unique_ptr<CVoData>()> make;
        CPoint shift;
        CRect expected;
    };
    const Case cases[] = {
        {"line",
         [] {
             return MakeLine({0, 0}, {1000, -1000});
         },
         {Max, Min},
         CRect(Max - 1, Min, Max, Min + 1)},
        {"line partly past",
         [] {
             // The start lands on Max - 6000; the end would be Max + 4000 and stops at Max. One
             // unit in from each end, the box runs from Max - 5999 to Max - 1.
             return MakeLine({-5000, 0}, {5000, 0});
         },
         {Max - 1000, 0},
         CRect(Max - 5999, -1, Max - 1, 1)},
        {"polygon",
         [] {
             return MakePolygon({{0, 0}, {1000, 0}, {1000, 1000}});
         },
         {Max, Max},
         CRect(Max, Max, Max, Max)},
        {"polygon partly past",
         [] {
             // Each vertex is held on its own, so the shape may shrink: -1000 + Min + 500 stops at
             // Min while 1000 becomes Min + 1500, and a width of 2000 turns into 1500.
             return MakePolygon({{-1000, 0}, {1000, 0}, {1000, 1000}});
         },
         {Min + 500, -500},
         CRect(Min, -500, Min + 1500, 500)},
        {"polyline",
         [] {
             return MakePolyline({{-1000, 0}, {0, 1000}, {1000, 0}});
         },
         {0, Min},
         CRect(-1000, Min, 1000, Min + 1000)},
        {"text",
         [] {
             return MakeText({Max - 10, Min + 10}, 5000);
         },
         {100, -100},
         CRect(Max - 1, Min, Max, Min + 1)},
        {"circle",
         [] {
             return MakeCircle({0, 0}, 100);
         },
         {Max, 0},
         CRect(Max - 100, -100, Max, 100)},
        {"picture",
         [] { return MakePicture(CRect(0, 0, 3000, 2000)); },
         {Max - 1000, Min + 1000},
         CRect(Max - 1000, Min + 1000, Max, Min + 3000)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CVoData> data = c.make();
        data->Offset(c.shift.x, c.shift.y);
        CRect box = data->GetBoundingRect();
        // These cases judge where the sides land, not their order; the next test checks that the
        // box comes back upright by itself.
        box.NormalizeRect();
        EXPECT_EQ(box, c.expected) << c.what;
    }
}

TEST(CoordinateLimit, BoxesOfPrimitivesAtTheLimitStayOnTheirSide)
{
    struct Case {
        const char* what;
        std::unique_ptr<CVoData> data;
        CRect expected;
    };
    // For the first circle the right side, Max - 10 + 100, stops at Max while the left side is an
    // exact Max - 110.
    Case cases[] = {
        // A line's box is one unit in from each end; an end at the top must not wrap to the bottom.
        {"line from the top", MakeLine({Max, 0}, {0, Max}), CRect(-1, 1, Max, Max - 1)},
        {"line to the bottom", MakeLine({0, 0}, {Min, Min}), CRect(Min, Min, 1, 1)},
        {"circle at the right", MakeCircle({Max - 10, 0}, 100), CRect(Max - 110, -100, Max, 100)},
        {"circle at the left", MakeCircle({Min + 10, Min + 10}, 100), CRect(Min, Min, Min + 110, Min + 110)},
        {"text at the corner", MakeText({Max, Min}, 1000), CRect(Max - 1, Min, Max, Min + 1)},
    };
    for (Case& c : cases) {
        CRect box = c.data->GetBoundingRect();
        EXPECT_EQ(box, c.expected) << c.what;
        ExpectUpright(box, c.what);
    }
}

TEST(CoordinateLimit, MirroringTheLowestCoordinateGivesTheHighest)
{
    auto line = MakeLine({Min, 0}, {0, Min});
    line->MirrorX();
    // Each call negates one coordinate: the start's x goes from Min to Max in MirrorX, the end's y
    // in MirrorY, and the zeros stay.
    line->MirrorY();
    EXPECT_EQ(line->m_ptStart, CPoint(Max, 0));
    EXPECT_EQ(line->m_ptEnd, CPoint(0, Max));

    auto polygon = MakePolygon({{Min, Min}, {0, 0}});
    polygon->MirrorX();
    EXPECT_EQ(polygon->GetVertices(), (std::vector<CPoint>{{Max, Min}, {0, 0}}));

    auto circle = MakeCircle({Min, Min}, 10);
    circle->MirrorY();
    EXPECT_EQ(circle->m_ptReference, CPoint(Min, Max));
}

TEST(CoordinateLimit, InkBoxOfACollectionAtTheLimitIsGrownOnlyInward)
{
    CVoDataCollection collection;
    collection.AddData(MakeText({Max, Max}, 1000));
    auto line = MakeLine({Min, Min}, {Min + 4000, Min});
    line->SetPenWidth(3000);
    collection.AddData(std::move(line));
    const CRect ink = collection.GetInkRect();
    // The text touches Max and the line touches Min, so growing by half the text height or by the
    // pen may not push either side further out.
    EXPECT_EQ(ink, CRect(Min, Min, Max, Max));

    CVoDataCollection corner;
    corner.AddData(MakeText({Max, Max}, 1000));
    EXPECT_EQ(corner.GetInkRect(), CRect(Max - 501, Max - 501, Max, Max));
}

TEST(CoordinateLimit, LengthsOfLongLinesAddUpToTheLargestLengthNotANegativeOne)
{
    CVoDataCollection collection;
    collection.AddData(MakeLine({0, 0}, {1500000000, 0}));
    EXPECT_EQ(collection.GetLength(), 1500000000);
    collection.AddData(MakeLine({0, 0}, {0, 1500000000}));
    // The true sum of 3000000000 does not fit an int. Once at Max the total must stay there, even
    // when the polyline adds two segments of 4294967295 each.
    EXPECT_EQ(collection.GetLength(), Max);
    collection.AddData(MakePolyline({{Min, 0}, {Max, 0}, {Min, 0}}));
    EXPECT_EQ(collection.GetLength(), Max);
}
