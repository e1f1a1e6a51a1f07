/*
 * Checks a chain of points in its two kinds, straight polyline and Bezier spline. Tests on shared
 * behaviour loop over kKinds and build the same points through a function pointer, while tests on
 * differences name the kind in a case table. The spline's length, middle point and hit results
 * agree with the points FlattenBezier yields for kArch, so a change to the flattening shifts
 * numbers in several tests. Drawing is observed through a recording device context and messages
 * through a recording prompt.
 */
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "drawing/BooleanProp.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/RecordingDC.h"
#include "support/DrawingMessages.h"
#include "support/DrawnCalls.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"

namespace {

using namespace PrimitiveTest;

// Without a template argument this builds a plain polyline; naming CVoDataSpline keeps the derived
// type. Only the points are set, so the pen and the other attributes keep their defaults.
template <class T = CVoDataPolyline>
std::unique_ptr<T> Make(std::vector<CPoint> points)
{
    auto chain = std::make_unique<T>();
    chain->SetPoints(std::move(points));
    return chain;
}

// Both kinds share the polyline's record, transforms, snapping and reader.
struct Kind {
    // Also the expected XML tag and the expected text of the object row, so changing it changes
    // what the tests demand.
    const char* name;
    // The lambdas capture nothing, so they convert to this plain pointer. They spell out the
    // return type because the spline's unique_ptr must become one to the common base.
    std::unique_ptr<CVoDataPolyline> (*make)(std::vector<CPoint>);
};
const Kind kKinds[] = {
    {"Polyline", [](std::vector<CPoint> p) -> std::unique_ptr<CVoDataPolyline> { return Make(std::move(p)); }},
    {"Spline",
     [](std::vector<CPoint> p) -> std::unique_ptr<CVoDataPolyline> { return Make<CVoDataSpline>(std::move(p)); }},
};

// As control points these give a curve that peaks at y = 4500, halfway along, well below the
// control points at 6000. That gap lets the tests tell the curve from its control polygon.
const std::vector<CPoint> kArch = {{0, 0}, {0, 6000}, {6000, 6000}, {6000, 0}};

TEST(DataPolylineTest, FreshChainsHaveAThinBlackPenAndNoBrush)
{
    for (const Kind& kind : kKinds) {
        const auto chain = kind.make({});
        // The name is wrapped in a string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(chain->GetObjectType(), std::string(kind.name) == "Spline" ? OBJECT_SPLINE : OBJECT_POLYLINE);
        EXPECT_EQ(chain->GetDataID(), 0) << kind.name;
        EXPECT_EQ(chain->GetLayer(), 0) << kind.name;
        EXPECT_EQ(chain->GetPenColor(), 0u) << kind.name;
        EXPECT_EQ(chain->GetPenWidth(), 250) << kind.name;
        EXPECT_EQ(chain->GetPenStyle(), 0) << kind.name;
        EXPECT_EQ(chain->GetAuxValue(), -1) << kind.name;
        EXPECT_FALSE(chain->IsFilled()) << kind.name;
        EXPECT_EQ(chain->GetBrushColor(), 0xFFFFFFu) << kind.name;
        EXPECT_EQ(chain->GetBrushStyle(), 0) << kind.name;
        EXPECT_EQ(chain->GetLength(), 0) << kind.name;
    }
}

TEST(DataPolylineTest, FlattenedSplineHasSevenPointsOnTheCurve)
{
    std::vector<CPoint> points = {{9, 9}};
    FlattenBezier(kArch, points);
    // The leading (9,9) shows that points are appended, not replaced. The first split is at t =
    // 1/6: y = 18000 * 1/6 * 5/6 = 2500 and x = 6000 * 16/216 = 444.4, stored as 444. The second
    // is at t = 4/9, giving (2502,4444).
    EXPECT_EQ(PointsText(points), "(9,9) (0,0) (444,2500) (2502,4444) (4868,3611) (5855,1512) (5995,273) (6000,0)");

    // A cubic needs four control points; with zero to three nothing is appended, not even the end
    // points.
    for (std::size_t count = 0; count < 4; ++count) {
        std::vector<CPoint> few = {{9, 9}};
        FlattenBezier(std::span<const CPoint>(kArch).first(count), few);
        EXPECT_EQ(PointsText(few), "(9,9)") << count;
    }
}

TEST(DataPolylineTest, MoreControlPointsMakeOneCurveSplitAgainAndAgain)
{
    // Five control points are one quartic curve; each split works on the piece left by the
    // one before, so the points lie at parameters 1/6, 4/9, ... of the whole curve.
    const std::vector<CPoint> control = {{0, 0}, {0, 8000}, {4000, 12000}, {8000, 8000}, {8000, 0}};
    std::vector<CPoint> points;
    FlattenBezier(control, points);
    ASSERT_EQ(points.size(), 7u);
    EXPECT_EQ(PointText(points.front()), "(0,0)");
    EXPECT_EQ(PointText(points.back()), "(8000,0)");
    // Evaluates the quartic directly from its Bernstein weights 1, 4, 6, 4, 1, as a reference that
    // does not depend on repeated splitting.
    const auto bernstein = [&control](double t, bool wantX) {
        const double weights[] = {std::pow(1 - t, 4), 4 * t * std::pow(1 - t, 3), 6 * t * t * (1 - t) * (1 - t),
                                  4 * std::pow(t, 3) * (1 - t), std::pow(t, 4)};
        double sum = 0;
        for (std::size_t i = 0; i < 5; ++i)
            sum += weights[i] * (wantX ? control[i].x : control[i].y);
        return sum;
    };
    // The k-th split takes k/6 of the piece that is left, so s grows by that share of 1 - s: 1/6,
    // then 1/6 + 5/6 * 2/6 = 4/9, then 13/18, 49/54 and 0.9846. The points bunch towards the end
    // of the curve.
    double s = 0;
    for (int k = 1; k <= 5; ++k) {
        s += (1 - s) * k / 6.0;
        // The flattened points are whole numbers, so they may differ from the exact curve by up to
        // one unit.
        EXPECT_NEAR(points[k].x, bernstein(s, true), 1.0) << k;
        EXPECT_NEAR(points[k].y, bernstein(s, false), 1.0) << k;
    }
    EXPECT_NEAR(s, 0.9846, 1e-4);
}

TEST(DataPolylineTest, LengthSumsTruncatedSegments)
{
    struct Case {
        const Kind& kind;
        std::vector<CPoint> points;
        int length;
    };
    const Kind& polyline = kKinds[0];
    const Kind& spline = kKinds[1];
    // Each segment is cut to a whole number before adding: three diagonals of 1.41 give 1 + 1 + 1
    // = 3, where cutting the sum 4.24 would give 4. For the spline the flattened segments give
    // 2539 + 2830 + 2508 + 2319 + 1246 + 273 = 11715. Three control points make no curve, hence
    // length 0.
    const Case cases[] = {
        {polyline, {{0, 0}, {3000, 4000}, {3000, 4001}}, 5001},
        {polyline, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 3},
        {polyline, {{5, 5}}, 0},
        {polyline, {}, 0},
        {spline, kArch, 11715},
        {spline, {{0, 0}, {0, 6000}, {6000, 6000}}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind.make(c.points)->GetLength(), c.length) << c.kind.name << " " << PointsText(c.points);
}

TEST(DataPolylineTest, SplineMidPointIsTheThirdFlattenedPoint)
{
    EXPECT_EQ(PointText(Make<CVoDataSpline>(kArch)->GetMidPoint()), "(2502,4444)");
    // With too few control points there is no third flattened point, and the answer falls back to
    // the origin.
    EXPECT_EQ(PointText(Make<CVoDataSpline>({{0, 0}, {0, 6000}, {6000, 6000}})->GetMidPoint()), "(0,0)");
}

TEST(DataPolylineTest, EndPointsReadAndMove)
{
    auto empty = Make({});
    EXPECT_EQ(PointText(empty->GetFirstPoint()), "(0,0)");
    EXPECT_EQ(PointText(empty->GetLastPoint()), "(0,0)");
    // Setting an end of an empty chain must not create a point.
    empty->SetFirstPoint(5, 5);
    empty->SetLastPoint(6, 6);
    EXPECT_TRUE(empty->GetPoints().empty());

    auto route = Make<CVoDataSpline>(kArch);
    EXPECT_EQ(PointText(route->GetFirstPoint()), "(0,0)");
    EXPECT_EQ(PointText(route->GetLastPoint()), "(6000,0)");
    route->SetFirstPoint(-1, -2);
    route->SetLastPoint(7, 8);
    EXPECT_EQ(PointsText(route->GetPoints()), "(-1,-2) (0,6000) (6000,6000) (7,8)");
    std::vector<CPoint> collected = {{1, 1}};
    route->AppendPointsTo(collected);
    EXPECT_EQ(PointsText(collected), "(1,1) (-1,-2) (0,6000) (6000,6000) (7,8)");
}

TEST(DataPolylineTest, BoundsSpanThePointsOnly)
{
    // Neither the pen width of 250 nor the curve widens or narrows the box. For a spline it spans
    // the control points, so kArch reaches y = 6000 although its curve stops at 4500. An empty
    // chain gives a zero rectangle.
    const BoundsCase cases[] = {
        {{}, "(0,0)-(0,0)"},
        {{{-5000, -5000}, {-1000, -3000}}, "(-5000,-5000)-(-1000,-3000)"},
        {{{2000, 3000}, {7000, 1000}}, "(2000,1000)-(7000,3000)"},
        {kArch, "(0,0)-(6000,6000)"},
    };
    for (const Kind& kind : kKinds)
        for (const BoundsCase& c : cases)
            EXPECT_EQ(RectText(kind.make(c.points)->GetBoundingRect()), c.bounds) << kind.name << PointsText(c.points);
}

TEST(DataPolylineTest, TransformsApplyToEveryPoint)
{
    for (const Kind& kind : kKinds) {
        for (const PointTransform& t : kPointTransforms) {
            auto chain = kind.make(kTransformedPoints);
            t.apply(*chain);
            EXPECT_EQ(PointsText(chain->GetPoints()), t.points) << kind.name << " " << t.name;
            // The transforms move points and leave the pen alone, so the default width must
            // survive them.
            EXPECT_EQ(chain->GetPenWidth(), 250) << kind.name << " " << t.name;
        }
    }
}

TEST(DataPolylineTest, HitNearTheChainButNotOnAClosingSegment)
{
    const std::vector<CPoint> ell = {{0, 0}, {10000, 0}, {10000, 10000}};
    struct Case {
        const char* name;
        const Kind& kind;
        std::vector<CPoint> points;
        int x, y, tolerance;
        bool hit;
    };
    const Kind& polyline = kKinds[0];
    const Kind& spline = kKinds[1];
    // On ell, (10050,5000) is 50 from the second segment and hits, while (5000,5000) lies on the
    // line that would close the chain and misses. For the spline, (1473,3472) is the middle of the
    // flattened piece from (444,2500) to (2502,4444); points on the control polygon away from the
    // curve miss.
    const Case cases[] = {
        {"first segment", polyline, ell, 5000, 0, 100, true},
        {"second segment", polyline, ell, 10050, 5000, 100, true},
        {"no closing segment", polyline, ell, 5000, 5000, 100, false},
        {"beyond the tolerance", polyline, ell, 5000, 200, 100, false},
        {"one point", polyline, {{500, 500}}, 500, 500, 100, false},
        {"control polygon of a polyline", polyline, kArch, 0, 3000, 100, true},
        {"flattened curve", spline, kArch, 1473, 3472, 100, true},
        {"control point off the curve", spline, kArch, 0, 6000, 100, false},
        {"control polygon of a spline", spline, kArch, 0, 3000, 100, false},
        {"outside the control box", spline, kArch, 3000, 6200, 100, false},
        {"three control points", spline, {{0, 0}, {0, 6000}, {6000, 6000}}, 0, 3000, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.kind.make(c.points)->HitTest(c.x, c.y, c.tolerance), c.hit) << c.kind.name << " " << c.name;
}

TEST(DataPolylineTest, SnapOffersEveryPointUnlessThePenIsWhite)
{
    for (const Kind& kind : kKinds) {
        auto chain = kind.make(kArch);
        CPoint snapped(-1, -1);
        double best = 1e9;
        // The vertex (0,6000) is 10 away on both axes, so the distance is the root of 200, about
        // 14.1 and within 50. A spline offers its control points too, even this one, which its hit
        // test does not find.
        EXPECT_TRUE(chain->SnapToVertex(10, 5990, snapped, best, 50)) << kind.name;
        EXPECT_EQ(PointText(snapped), "(0,6000)") << kind.name;
        EXPECT_NEAR(best, std::sqrt(200.0), 1e-9) << kind.name;

        // A white pen turns snapping off, and the caller's point must then keep its old value.
        chain->SetPenColor(0xFFFFFF);
        snapped = CPoint(-1, -1);
        best = 1e9;
        EXPECT_FALSE(chain->SnapToVertex(10, 5990, snapped, best, 50)) << kind.name;
        EXPECT_EQ(PointText(snapped), "(-1,-1)") << kind.name;

        CPoint none(-1, -1);
        EXPECT_FALSE(kind.make({})->SnapToVertex(0, 0, none, best, 50)) << kind.name;
    }
}

TEST(DataPolylineTest, DrawUsesItsOwnPenForLinesOrBezierPieces)
{
    const CPen pen(PS_DASH, 500, RGB(1, 2, 3));
    const std::vector<CPoint> seven = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}};
    const std::vector<CPoint> five = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}};
    struct Case {
        const char* name;
        const Kind& kind;
        std::vector<CPoint> points;
        const char* shape;
    };
    const Kind& polyline = kKinds[0];
    const Kind& spline = kKinds[1];
    // A null shape means nothing may be drawn: a line needs two points, a curve four. The spline
    // passes its stored control points on unchanged, without flattening them first.
    const Case cases[] = {
        {"polyline", polyline, {{0, 0}, {10, 0}, {10, 10}}, "Polyline"},
        {"polyline of two", polyline, {{0, 0}, {10, 0}}, "Polyline"},
        {"polyline of one", polyline, {{5, 5}}, nullptr},
        {"spline", spline, kArch, "PolyBezier"},
        {"spline of two pieces", spline, seven, "PolyBezier"},
        {"spline of five points", spline, five, "PolyBezier"},
        {"spline of three", spline, {{0, 0}, {1, 1}, {2, 2}}, nullptr},
    };
    for (const Case& c : cases) {
        auto chain = c.kind.make(c.points);
        chain->SetPenStyle(pen.style);
        chain->SetPenWidth(pen.width);
        chain->SetPenColor(pen.color);
        CRecordingDC dc;
        const CPen callerPen = dc.GetPen();
        chain->Draw(dc);
        // Draw selects the chain's own pen for the shape and must put the caller's pen back, also
        // when nothing is drawn.
        EXPECT_EQ(dc.GetPen(), callerPen) << c.name;
        const std::vector<std::string> drawn = c.shape ? std::vector<std::string>{c.shape} : std::vector<std::string>{};
        ASSERT_EQ(DrawnNames(dc), drawn) << c.name;
        if (c.shape != nullptr) {
            EXPECT_EQ(DrawnCalls(dc)[0].pen, pen) << c.name;
            EXPECT_EQ(PointsText(DrawnCalls(dc)[0].points), PointsText(c.points)) << c.name;
        }

        // The outline draws the same with the caller's pen, selecting nothing.
        dc.Clear();
        chain->DrawOutline(dc);
        ASSERT_EQ(dc.Names(), drawn) << c.name;
        if (c.shape != nullptr) {
            EXPECT_EQ(dc.Calls()[0].pen, callerPen) << c.name;
        }
    }
}

std::unique_ptr<CVoDataPolyline> RecordSample(const Kind& kind)
{
    auto chain = kind.make({{1, 2}, {-3, -4}, {5, 6}});
    chain->SetDataID(1300);
    chain->SetLayer(2);
    chain->SetPenColor(RGB(1, 2, 3));
    chain->SetPenWidth(500);
    chain->SetPenStyle(1);
    chain->SetAuxValue(8);
    return chain;
}

// Six 32-bit values come first: data id, layer, colour, width, style and auxiliary value. A
// two-byte point count with the low byte first follows, then x and y of each point. RGB(1,2,3) is
// 0x030201 because red sits in the lowest byte. Nothing in the bytes tells the kind, so the caller
// must know it.
const Bytes kSampleRecord = Cat({Int32s({1300, 2, 0x030201, 500, 1, 8}), Raw({3, 0}), Int32s({1, 2, -3, -4, 5, 6})});

TEST(DataPolylineTest, BothKindsStoreTheSameRecord)
{
    for (const Kind& kind : kKinds) {
        EXPECT_EQ(StoreRecord(*RecordSample(kind)), kSampleRecord) << kind.name;
        // The chain starts with another point so that the comparison fails if loading adds to the
        // old points instead of replacing them.
        auto read = kind.make({{7, 7}});
        LoadRecord(*read, kSampleRecord);
        EXPECT_EQ(StoreRecord(*read), kSampleRecord) << kind.name;
        EXPECT_EQ(StoreRecord(*kind.make({})), Cat({Int32s({0, 0, 0, 250, 0, -1}), Raw({0, 0})})) << kind.name;
    }
}

TEST(DataPolylineTest, XmlElementListsPointsThenPen)
{
    for (const Kind& kind : kKinds) {
        const std::string tag = kind.name;
        // Stored units are thousandths, so x = 1 is written as 0.001000. The sample's data id 1300
        // and auxiliary value 8 do not appear in the element.
        EXPECT_EQ(WriteXmlText(*RecordSample(kind)),
                  "<DataCollection>\n"
                  "\t<" +
                      tag +
                      ">\n"
                      "\t\t<Point>0.001000,0.002000</Point>\n"
                      "\t\t<Point>-0.003000,-0.004000</Point>\n"
                      "\t\t<Point>0.005000,0.006000</Point>\n"
                      "\t\t<Style>1</Style>\n"
                      "\t\t<Width>0.500000</Width>\n"
                      "\t\t<Color>1,2,3</Color>\n"
                      "\t\t<Layer>2</Layer>\n"
                      "\t</" +
                      tag +
                      ">\n"
                      "</DataCollection>\n");
    }
}

TEST(DataPolylineTest, XmlReaderKnowsPointsAndPenOnly)
{
    struct Expected {
        const char* points = "";
        int style = 0;
        int width = 250;
        COLORREF color = 0;
        int layer = 0;
        int dataId = 0;
        std::vector<std::string> messages = {};
    };
    // Styles are clamped, so 9 becomes 6 and -1 becomes 0, and a width too large for an int stops
    // at INT_MAX. Brush tags are reported by name, one message per tag here, and reading goes on:
    // the point after them still arrives.
    const XmlReadCase<Expected> cases[] = {
        {"<C><Point>1,2</Point><Point>-3.5,4</Point></C>", {.points = "(1000,2000) (-3500,4000)"}},
        {"<C><Style>9</Style></C>", {.style = 6}},
        {"<C><Style>-1</Style></C>", {.style = 0}},
        {"<C><Style>3</Style><Width>2</Width></C>", {.style = 3, .width = 2000}},
        {"<C><Width>1e12</Width></C>", {.width = INT_MAX}},
        {"<C><Color>1,2,3</Color><Layer>4</Layer><DataID>1300</DataID></C>",
         {.color = RGB(1, 2, 3), .layer = 4, .dataId = 1300}},
        {"<C><Filled>On</Filled><BrushColor>1,2,3</BrushColor><Point>1,1</Point></C>",
         {.points = "(1000,1000)", .messages = {UnknownTags("Filled"), UnknownTags("BrushColor")}}},
    };
    for (const Kind& kind : kKinds) {
        for (const auto& c : cases) {
            RecordingPrompt prompts;
            auto chain = kind.make({});
            ASSERT_TRUE(ReadXmlText(*chain, c.xml)) << c.xml;
            const Expected& e = c.expected;
            EXPECT_EQ(PointsText(chain->GetPoints()), e.points) << kind.name << c.xml;
            EXPECT_EQ(chain->GetPenStyle(), e.style) << kind.name << c.xml;
            EXPECT_EQ(chain->GetPenWidth(), e.width) << kind.name << c.xml;
            EXPECT_EQ(chain->GetPenColor(), e.color) << kind.name << c.xml;
            EXPECT_EQ(chain->GetLayer(), e.layer) << kind.name << c.xml;
            EXPECT_EQ(chain->GetDataID(), e.dataId) << kind.name << c.xml;
            EXPECT_FALSE(chain->IsFilled()) << kind.name << c.xml;
            EXPECT_EQ(prompts.Texts(), e.messages) << kind.name << c.xml;
        }
    }
}

TEST(DataPolylineTest, PropertyListShowsPointsPenAndDataButNoBrush)
{
    for (const Kind& kind : kKinds) {
        auto chain = kind.make({{1500, -2500}, {0, 1000}});
        chain->SetPenStyle(3);
        CVoPropertyList list;
        chain->FillPropertyList(list);
        ASSERT_EQ(list.GetPropertyCount(), 4u) << kind.name;
        EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), kind.name);
        EXPECT_EQ(list.GetProperty(1)->GetName(), "Data");
        EXPECT_EQ(list.GetProperty(2)->GetName(), "PenAttributes");
        EXPECT_EQ(list.GetProperty(3)->GetName(), "DataAttributes");
        const CVoBaseProp* data = list.GetProperty(1);
        ASSERT_EQ(data->GetSubItemsCount(), 2u);
        EXPECT_EQ(data->GetSubItem(0)->GetValueText(), "1.50mm,-2.50mm");
        EXPECT_EQ(data->GetSubItem(1)->GetKey(), "Point");
        // The second point's row is disabled, so it is for display and cannot be edited.
        EXPECT_FALSE(data->GetSubItem(1)->IsEnabled());
        EXPECT_EQ(list.GetProperty(2)->GetSubItem(1)->GetValueText(), "3");
    }
}

TEST(DataPolylineTest, EditedRowsApplyCommonKeysAndReportOthers)
{
    for (const Kind& kind : kKinds) {
        RecordingPrompt prompts;
        auto chain = kind.make({});
        // The row carries the polyline type even when the chain is a spline; the key decides what
        // is set, and the result is the same for both.
        EXPECT_TRUE(chain->SetProperty(CVoStringProp("PenStyle", "3", OBJECT_POLYLINE, "PenStyle")));
        EXPECT_EQ(chain->GetPenStyle(), 3);
        // A common key the chain has no use for is still taken, and changes nothing.
        EXPECT_TRUE(chain->SetProperty(CVoBooleanProp("Filled", true, OBJECT_POLYLINE, "Filled")));
        EXPECT_FALSE(chain->IsFilled());
        EXPECT_TRUE(prompts.Empty());
        EXPECT_FALSE(chain->SetProperty(CVoStringProp("Point", "1.00mm,1.00mm", OBJECT_POLYLINE, "Point")));
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{NotSettable("Point")}));
    }
}

}  // namespace
