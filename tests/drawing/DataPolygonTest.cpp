/*
 * Checks a drawing object made of a list of vertices with its own pen and brush: geometry, hit and
 * snap tests, drawing, and the binary, XML and property list forms. The vertex list may or may not
 * repeat its first point at the end, and several tests pin down how the edge back to the start is
 * treated in either case. Drawing is checked through the calls a recording device context
 * collects, and stored forms against literal bytes or text. Coordinates and pen widths count in
 * thousandths of a millimetre, so 1000000 units make a metre.
 */
#include "drawing/DataPolygon.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "drawing/BooleanProp.h"
#include "drawing/ColorProp.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/RecordingDC.h"
#include "resources/StringTable.h"
#include "support/DrawingMessages.h"
#include "support/DrawnCalls.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"

namespace {

using namespace PrimitiveTest;

// The list is taken over as given, with no closing point added. Pen, brush and fill keep the
// values of a fresh polygon until a test sets them.
std::unique_ptr<CVoDataPolygon> MakePolygon(std::vector<CPoint> vertices)
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices(std::move(vertices));
    return polygon;
}

// These defaults matter beyond construction: the XML reader leaves them in place for elements that
// are absent. A brush style of -1 stands for a solid brush, and the pen width of 250 is 0.25 mm.
TEST(DataPolygonTest, FreshPolygonIsFilledWithAThinBlackPenAndSolidBrush)
{
    const CVoDataPolygon polygon;
    EXPECT_EQ(polygon.GetObjectType(), OBJECT_POLYGON);
    EXPECT_EQ(polygon.GetDataID(), 0);
    EXPECT_EQ(polygon.GetLayer(), 0);
    EXPECT_TRUE(polygon.GetVertices().empty());
    EXPECT_EQ(polygon.GetPenColor(), 0u);
    EXPECT_EQ(polygon.GetPenWidth(), 250);
    EXPECT_EQ(polygon.GetPenStyle(), 0);
    EXPECT_EQ(polygon.GetBrushColor(), 0u);
    EXPECT_EQ(polygon.GetBrushStyle(), -1);
    EXPECT_TRUE(polygon.IsFilled());
    EXPECT_EQ(polygon.GetAuxValue(), -1);
    EXPECT_EQ(polygon.GetLength(), 0);
}

TEST(DataPolygonTest, RectangleRunsFromTheLowerLeftCornerAndCloses)
{
    CVoDataPolygon polygon;
    // This vertex must be gone afterwards: SetRectangle replaces the list and does not append to
    // it.
    polygon.AddVertex(7, 7);
    polygon.SetRectangle(0, 3000000, 4000000, 0);
    EXPECT_EQ(PointsText(polygon.GetVertices()), "(0,0) (0,3000000) (4000000,3000000) (4000000,0) (0,0)");
    // 4000000 by 3000000 units are 4 m by 3 m, hence 12 square metres. The repeated first vertex
    // adds nothing to the area.
    EXPECT_DOUBLE_EQ(polygon.GetArea(), 12.0);

    // The corners are taken as left, top, right, bottom without sorting. The path starts at left
    // and bottom, here (10,40), although 40 is the larger y value.
    const auto made = CVoDataPolygon::CreateRectangle(10, 20, 30, 40, false, RGB(1, 2, 3), RGB(4, 5, 6), 700);
    EXPECT_EQ(PointsText(made->GetVertices()), "(10,40) (10,20) (30,20) (30,40) (10,40)");
    EXPECT_FALSE(made->IsFilled());
    EXPECT_EQ(made->GetPenColor(), RGB(1, 2, 3));
    EXPECT_EQ(made->GetBrushColor(), RGB(4, 5, 6));
    EXPECT_EQ(made->GetPenWidth(), 700);
    EXPECT_EQ(made->GetPenStyle(), 0);
    EXPECT_EQ(made->GetBrushStyle(), -1);
    EXPECT_EQ(made->GetAuxValue(), -1);
    EXPECT_EQ(made->GetDataID(), 0);
}

// The sign that comes with the winding is dropped, and the edge back to the first vertex is
// implied. The triangle gives 2 m * 3 m / 2 = 3. Products such as 2000000 * 3000000 do not fit
// into 32 bits, so the sum needs a wider type.
TEST(DataPolygonTest, AreaInSquareMetresWhateverTheWinding)
{
    struct Case {
        std::vector<CPoint> vertices;
        double area;
    };
    const Case cases[] = {
        {{}, 0.0},
        {{{5, 5}}, 0.0},
        {{{0, 0}, {1000000, 0}}, 0.0},
        {{{0, 0}, {2000000, 0}, {0, 3000000}}, 3.0},
        {{{0, 0}, {0, 3000000}, {2000000, 0}}, 3.0},
        {{{-1000000, -1000000}, {1000000, -1000000}, {1000000, 1000000}, {-1000000, 1000000}}, 4.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(MakePolygon(c.vertices)->GetArea(), c.area, 1e-9) << PointsText(c.vertices);
}

// The box runs exactly from the smallest to the largest coordinate, with no extra unit at the
// right or bottom and no allowance for the pen width. One vertex therefore gives a box of zero
// size.
TEST(DataPolygonTest, BoundsSpanTheVerticesOnly)
{
    const BoundsCase cases[] = {
        // An empty polygon must not swallow the collection it belongs to.
        {{}, "(0,0)-(0,0)"},
        // Wholly at negative coordinates: the box does not reach out to the origin.
        {{{-5000, -5000}, {-1000, -5000}, {-1000, -1000}}, "(-5000,-5000)-(-1000,-1000)"},
        {{{2000, 3000}, {7000, 1000}}, "(2000,1000)-(7000,3000)"},
        {{{-3, 4}}, "(-3,4)-(-3,4)"},
        {{{-10, 20}, {30, -40}, {0, 0}}, "(-10,-40)-(30,20)"},
    };
    for (const BoundsCase& c : cases)
        EXPECT_EQ(RectText(MakePolygon(c.points)->GetBoundingRect()), c.bounds) << PointsText(c.points);
}

TEST(DataPolygonTest, TransformsApplyToEveryVertex)
{
    // A new polygon for each entry keeps the transforms from adding up. The pen width is checked
    // as well, because it must stay 500 whatever happens to the vertices.
    for (const PointTransform& t : kPointTransforms) {
        auto polygon = MakePolygon(kTransformedPoints);
        polygon->SetPenWidth(500);
        t.apply(*polygon);
        EXPECT_EQ(PointsText(polygon->GetVertices()), t.points) << t.name;
        EXPECT_EQ(polygon->GetPenWidth(), 500) << t.name;
    }
}

// Doubling 2000000000 gives 4000000000, beyond the int range. The result has to stop at the limit,
// since wrapping would throw the vertex to the other side of the drawing.
TEST(DataPolygonTest, ScalingSaturatesInsteadOfWrapping)
{
    auto polygon = MakePolygon({{2000000000, -2000000000}});
    polygon->Scale(2.0f);
    EXPECT_EQ(PointsText(polygon->GetVertices()), "(2147483647,-2147483648)");
}

// The open triangle has no stored edge from (10000,10000) back to (0,0), but (5000,5000) lies on
// it and must hit. Its inner point (7000,3000) is about 2828 units from that edge and 3000 from
// the others, so it misses. A single vertex has no edge and is not hit even at its own position.
TEST(DataPolygonTest, HitOnlyNearTheOutlineIncludingTheImpliedClosingEdge)
{
    const std::vector<CPoint> square = {{0, 0}, {0, 10000}, {10000, 10000}, {10000, 0}, {0, 0}};
    const std::vector<CPoint> openTriangle = {{0, 0}, {10000, 0}, {10000, 10000}};
    struct Case {
        const char* name;
        std::vector<CPoint> vertices;
        int x, y, tolerance;
        bool hit;
    };
    const Case cases[] = {
        {"edge", square, 0, 5000, 100, true},
        {"centre", square, 5000, 5000, 100, false},
        {"just outside the edge", square, 10050, 5000, 100, true},
        {"beyond the tolerance", square, 10200, 5000, 100, false},
        {"below the bottom edge", square, 5000, -99, 100, true},
        {"closing edge", openTriangle, 5000, 5000, 100, true},
        {"inside the triangle", openTriangle, 7000, 3000, 100, false},
        {"single vertex", {{500, 500}}, 500, 500, 100, false},
        {"empty", {}, 0, 0, 100, false},
    };
    for (const Case& c : cases) {
        // The fill makes no difference: a click inside a filled polygon misses just as in an
        // unfilled one.
        for (bool filled : {true, false}) {
            auto polygon = MakePolygon(c.vertices);
            polygon->SetFilled(filled);
            EXPECT_EQ(polygon->HitTest(c.x, c.y, c.tolerance), c.hit) << c.name << (filled ? " filled" : " unfilled");
        }
    }
}

// From (90,5) the nearest vertex (100,0) is sqrt(10 * 10 + 5 * 5), about 11.18 units away. A
// radius of 11 refuses it and 12 accepts it, while a best distance of 5 from an earlier object
// wins over it. Of two equally near vertices the first in the list is kept.
TEST(DataPolygonTest, SnapOffersEveryVertexUnlessPenAndBrushAreBothWhite)
{
    struct Case {
        const char* name;
        std::vector<CPoint> vertices;
        COLORREF pen, brush;
        int x, y, radius;
        double best;
        bool taken;
        const char* snapped;
    };
    const std::vector<CPoint> corner = {{0, 0}, {100, 0}, {100, 100}};
    const Case cases[] = {
        {"nearest vertex", corner, 0, 0, 90, 5, 50, 1e9, true, "(100,0)"},
        {"white pen only", corner, 0xFFFFFF, 0, 90, 5, 50, 1e9, true, "(100,0)"},
        {"white brush only", corner, 0, 0xFFFFFF, 90, 5, 50, 1e9, true, "(100,0)"},
        {"both white", corner, 0xFFFFFF, 0xFFFFFF, 90, 5, 50, 1e9, false, "(-1,-1)"},
        {"outside the radius", corner, 0, 0, 90, 5, 11, 1e9, false, "(-1,-1)"},
        {"truncated distance below the radius", corner, 0, 0, 90, 5, 12, 1e9, true, "(100,0)"},
        {"not better than before", corner, 0, 0, 90, 5, 50, 5.0, false, "(-1,-1)"},
        {"tie keeps the earlier", {{0, 0}, {10, 0}}, 0, 0, 5, 0, 50, 1e9, true, "(0,0)"},
        {"no vertex", {}, 0, 0, 0, 0, 50, 1e9, false, "(-1,-1)"},
    };
    for (const Case& c : cases) {
        auto polygon = MakePolygon(c.vertices);
        polygon->SetPenColor(c.pen);
        polygon->SetBrushColor(c.brush);
        CPoint snapped(-1, -1);
        double best = c.best;
        EXPECT_EQ(polygon->SnapToVertex(c.x, c.y, snapped, best, c.radius), c.taken) << c.name;
        EXPECT_EQ(PointText(snapped), c.snapped) << c.name;
        // A refusal must leave the caller's best distance as it was, or a search over several
        // objects would go on with a wrong limit. The comparison can be exact because the value is
        // not to be touched.
        if (!c.taken) {
            EXPECT_EQ(best, c.best) << c.name;
        }
    }
}

// The method compares the vertices before and after the given point and returns the nearer one,
// then the next vertex in the same direction. From (10,0) in the triangle, (0,0) is 10 away and
// (0,5) about 11.18, so the walk goes to (0,0) and on to (0,5).
TEST(DataPolygonTest, NearerNeighbourWalksTheVertexRing)
{
    CVoDataPolygon rectangle;
    rectangle.SetRectangle(0, 3000000, 4000000, 0);
    const auto triangle = MakePolygon({{0, 0}, {10, 0}, {0, 5}});
    struct Case {
        // Held by reference, so the rectangle and the triangle have to outlive the table.
        const CVoDataPolygon& polygon;
        CPoint point;
        bool found;
        const char* nearer;
        const char* beyond;
    };
    // In the closed rectangle the repeated end point takes part as a neighbour: before the first
    // (0,0) comes its copy at distance 0, followed by (4000000,0). A point that is no vertex
    // leaves both outputs untouched.
    const Case cases[] = {
        {rectangle, {0, 0}, true, "(0,0)", "(4000000,0)"},
        {rectangle, {4000000, 3000000}, true, "(4000000,0)", "(0,0)"},
        {rectangle, {1, 1}, false, "(-1,-1)", "(-1,-1)"},
        {*triangle, {0, 0}, true, "(0,5)", "(10,0)"},
        {*triangle, {10, 0}, true, "(0,0)", "(0,5)"},
        {*triangle, {0, 5}, true, "(0,0)", "(10,0)"},
    };
    for (const Case& c : cases) {
        CPoint nearer(-1, -1), beyond(-1, -1);
        EXPECT_EQ(c.polygon.GetNearerNeighbour(c.point, nearer, beyond), c.found) << PointText(c.point);
        EXPECT_EQ(PointText(nearer), c.nearer) << PointText(c.point);
        EXPECT_EQ(PointText(beyond), c.beyond) << PointText(c.point);
    }
}

// A filled shape is sent as Polygon and an unfilled one as Polyline, both with the first point
// repeated at the end. The polygon's own brush is selected only for a filled shape, and not when
// it is plain white: then the caller's brush stays in use. A white hatch is still selected.
TEST(DataPolygonTest, DrawUsesItsOwnPenAndBrushAndRestoresTheCallers)
{
    const CBrush callerBrush = CBrush::Hatched(HS_CROSS, RGB(9, 9, 9));
    const CPen pen(PS_DOT, 350, RGB(1, 2, 3));
    struct Case {
        const char* name;
        std::vector<CPoint> vertices;
        bool filled;
        COLORREF brushColor;
        int brushStyle;
        const char* shape;  // nullptr: nothing is drawn
        CBrush shapeBrush;
        const char* points;
    };
    const std::vector<CPoint> triangle = {{0, 0}, {10, 0}, {0, 10}};
    const Case cases[] = {
        {"solid", triangle, true, RGB(4, 5, 6), -1, "Polygon", CBrush::Solid(RGB(4, 5, 6)),
         "(0,0) (10,0) (0,10) (0,0)"},
        {"hatched", triangle, true, RGB(4, 5, 6), HS_BDIAGONAL, "Polygon", CBrush::Hatched(HS_BDIAGONAL, RGB(4, 5, 6)),
         "(0,0) (10,0) (0,10) (0,0)"},
        {"white hatch", triangle, true, 0xFFFFFF, HS_HORIZONTAL, "Polygon", CBrush::Hatched(HS_HORIZONTAL, 0xFFFFFF),
         "(0,0) (10,0) (0,10) (0,0)"},
        {"plain white", triangle, true, 0xFFFFFF, -1, "Polygon", callerBrush, "(0,0) (10,0) (0,10) (0,0)"},
        {"unfilled", triangle, false, RGB(4, 5, 6), -1, "Polyline", callerBrush, "(0,0) (10,0) (0,10) (0,0)"},
        {"one vertex", {{5, 5}}, false, 0, -1, "Polyline", callerBrush, "(5,5) (5,5)"},
        {"no vertex", {}, true, 0, -1, nullptr, callerBrush, ""},
    };
    for (const Case& c : cases) {
        auto polygon = MakePolygon(c.vertices);
        polygon->SetPenStyle(pen.style);
        polygon->SetPenWidth(pen.width);
        polygon->SetPenColor(pen.color);
        polygon->SetFilled(c.filled);
        polygon->SetBrushColor(c.brushColor);
        polygon->SetBrushStyle(c.brushStyle);
        CRecordingDC dc;
        // A hatched caller brush differs from the brushes in the table, so the checks can tell a
        // kept brush from one the polygon selected.
        dc.SelectBrush(callerBrush);
        const CPen callerPen = dc.GetPen();
        dc.Clear();
        polygon->Draw(dc);
        EXPECT_EQ(dc.GetPen(), callerPen) << c.name;
        EXPECT_EQ(dc.GetBrush(), callerBrush) << c.name;
        if (c.shape == nullptr) {
            EXPECT_TRUE(DrawnCalls(dc).empty()) << c.name;
            continue;
        }
        // Asserted, not just expected, because the next line takes the first drawn call and would
        // read past an empty list.
        ASSERT_EQ(DrawnNames(dc), std::vector<std::string>{c.shape}) << c.name;
        const CDcCall shape = DrawnCalls(dc)[0];
        EXPECT_EQ(shape.pen, pen) << c.name;
        EXPECT_EQ(shape.brush, c.shapeBrush) << c.name;
        EXPECT_EQ(PointsText(shape.points), c.points) << c.name;
    }
}

// The polygon's own pen colour is set but must not show, because the caller decides the look of an
// outline. The fill flag still chooses between Polygon and Polyline, and the empty polygon adds no
// third call.
TEST(DataPolygonTest, DrawOutlineUsesWhatIsSelected)
{
    CRecordingDC dc;
    auto polygon = MakePolygon({{0, 0}, {10, 0}, {0, 10}});
    polygon->SetPenColor(RGB(1, 2, 3));
    polygon->DrawOutline(dc);
    polygon->SetFilled(false);
    polygon->DrawOutline(dc);
    CVoDataPolygon().DrawOutline(dc);
    EXPECT_EQ(dc.Names(), (std::vector<std::string>{"Polygon", "Polyline"}));
    EXPECT_EQ(PointsText(dc.Calls()[1].points), "(0,0) (10,0) (0,10) (0,0)");
    // Width 0 and black are what the device context had at the start; the polygon's own pen would
    // be 250 wide and coloured.
    EXPECT_EQ(dc.Calls()[0].pen, CPen(PS_SOLID, 0, RGB(0, 0, 0)));
}

// Each attribute differs from the default of a fresh polygon, so a skipped field cannot pass by
// chance. The vertices include negative values and 300000, which does not fit into 16 bits.
std::unique_ptr<CVoDataPolygon> RecordSample()
{
    auto polygon = MakePolygon({{1, -2}, {300000, 4}});
    polygon->SetDataID(1500);
    polygon->SetLayer(3);
    polygon->SetPenColor(RGB(1, 2, 3));
    polygon->SetPenWidth(350);
    polygon->SetPenStyle(2);
    polygon->SetBrushColor(RGB(4, 5, 6));
    polygon->SetBrushStyle(4);
    polygon->SetFilled(false);
    polygon->SetAuxValue(7);
    return polygon;
}

// Nine integers come first: data ID, layer, pen colour, width and style, brush colour and style,
// fill flag, auxiliary value. Then follow a two-byte vertex count, low byte first, and x and y for
// each vertex. A colour has red in its lowest byte, so RGB(1,2,3) appears as 0x030201.
const Bytes kSampleRecord =
    Cat({Int32s({1500, 3, 0x030201, 350, 2, 0x060504, 4, 0, 7}), Raw({2, 0}), Int32s({1, -2, 300000, 4})});

TEST(DataPolygonTest, RecordHoldsAttributesThenCountedVertices)
{
    EXPECT_EQ(StoreRecord(*RecordSample()), kSampleRecord);

    CVoDataPolygon read;
    LoadRecord(read, kSampleRecord);
    EXPECT_EQ(StoreRecord(read), kSampleRecord);
    EXPECT_EQ(read.GetLayer(), 3);
    EXPECT_FALSE(read.IsFilled());

    // An empty polygon still writes its vertex count, as two zero bytes, so a reader finds the
    // count at the same place in either case.
    CVoDataPolygon filled;
    EXPECT_EQ(StoreRecord(filled), Cat({Int32s({0, 0, 0, 250, 0, 0, -1, 1, -1}), Raw({0, 0})}));
}

// The element order is fixed: points first, then the attributes. For 123456789 the x value passes
// through single precision and prints as .789062, while y stays a double and prints as .789000.
// The data ID is set here but does not appear in the text.
TEST(DataPolygonTest, XmlElementListsVerticesThenAttributes)
{
    auto polygon = MakePolygon({{1500, -2500}, {123456789, 123456789}});
    polygon->SetPenStyle(1);
    polygon->SetFilled(false);
    polygon->SetPenWidth(350);
    polygon->SetPenColor(RGB(10, 20, 30));
    polygon->SetBrushStyle(2);
    polygon->SetBrushColor(RGB(200, 100, 50));
    polygon->SetLayer(4);
    polygon->SetDataID(1500);
    EXPECT_EQ(WriteXmlText(*polygon),
              "<DataCollection>\n"
              "\t<Polygon>\n"
              "\t\t<Point>1.500000,-2.500000</Point>\n"
              "\t\t<Point>123456.789062,123456.789000</Point>\n"
              "\t\t<Style>1</Style>\n"
              "\t\t<Filled>Off</Filled>\n"
              "\t\t<Width>0.350000</Width>\n"
              "\t\t<Color>10,20,30</Color>\n"
              "\t\t<BrushStyle>2</BrushStyle>\n"
              "\t\t<BrushColor>200,100,50</BrushColor>\n"
              "\t\t<Layer>4</Layer>\n"
              "\t</Polygon>\n"
              "</DataCollection>\n");
}

TEST(DataPolygonTest, XmlReaderKeepsDefaultsForMissingElements)
{
    // These defaults match a fresh polygon, so each case names only the fields its XML changes.
    struct Expected {
        const char* vertices = "";
        int style = 0;
        bool filled = true;
        int width = 250;
        COLORREF color = 0;
        int brushStyle = -1;
        COLORREF brushColor = 0;
        int layer = 0;
        int dataId = 0;
        std::vector<std::string> messages = {};
    };
    // Tag names are case sensitive, whereas On and Off are not; any other fill text tested leaves
    // the earlier value. Pen styles are limited to 0 to 6 and brush styles to -1 to 5, so 99
    // becomes 6 and 42 becomes 5. Text after a number is ignored, as in 0.35mm. A Point with the
    // single number 7 gives (0,7000). An unknown tag is reported, and reading goes on with the
    // next element.
    const XmlReadCase<Expected> cases[] = {
        {"<Polygon><Point>1,2</Point><Point>3,4</Point><Point>5,6</Point></Polygon>",
         {.vertices = "(1000,2000) (3000,4000) (5000,6000)"}},
        {"<Polygon><Filled>OFF</Filled></Polygon>", {.filled = false}},
        {"<Polygon><Filled>Off</Filled><Filled>oN</Filled></Polygon>", {.filled = true}},
        {"<Polygon><Filled>Off</Filled><Filled>yes</Filled></Polygon>", {.filled = false}},
        {"<Polygon><Filled>1</Filled></Polygon>", {.filled = true}},
        {"<Polygon><Point>1,1</Point><Foo>x</Foo><Layer>3</Layer></Polygon>",
         {.vertices = "(1000,1000)", .layer = 3, .messages = {UnknownTags("Foo")}}},
        {"<Polygon><point>1,1</point></Polygon>", {.messages = {UnknownTags("point")}}},
        {"<Polygon><Style>2</Style><BrushStyle>4</BrushStyle></Polygon>", {.style = 2, .brushStyle = 4}},
        {"<Polygon><Style>99</Style><BrushStyle>42</BrushStyle></Polygon>", {.style = 6, .brushStyle = 5}},
        {"<Polygon><Style>-3</Style><BrushStyle>-7</BrushStyle></Polygon>", {.style = 0, .brushStyle = -1}},
        {"<Polygon><Width>0.35mm</Width></Polygon>", {.width = 350}},
        {"<Polygon><Width>1e12</Width></Polygon>", {.width = INT_MAX}},
        {"<Polygon><Width>-1e12</Width></Polygon>", {.width = INT_MIN}},
        {"<Polygon><Point>1e12,-1e12</Point><Point>7</Point></Polygon>",
         {.vertices = "(2147483647,-2147483648) (0,7000)"}},
        {"<Polygon><Color>10,20,30</Color><BrushColor>200,100,50</BrushColor><DataID>1500</DataID></Polygon>",
         {.color = RGB(10, 20, 30), .brushColor = RGB(200, 100, 50), .dataId = 1500}},
    };
    for (const auto& c : cases) {
        RecordingPrompt prompts;
        CVoDataPolygon polygon;
        ASSERT_TRUE(ReadXmlText(polygon, c.xml)) << c.xml;
        const Expected& e = c.expected;
        EXPECT_EQ(PointsText(polygon.GetVertices()), e.vertices) << c.xml;
        EXPECT_EQ(polygon.GetPenStyle(), e.style) << c.xml;
        EXPECT_EQ(polygon.IsFilled(), e.filled) << c.xml;
        EXPECT_EQ(polygon.GetPenWidth(), e.width) << c.xml;
        EXPECT_EQ(polygon.GetPenColor(), e.color) << c.xml;
        EXPECT_EQ(polygon.GetBrushStyle(), e.brushStyle) << c.xml;
        EXPECT_EQ(polygon.GetBrushColor(), e.brushColor) << c.xml;
        EXPECT_EQ(polygon.GetLayer(), e.layer) << c.xml;
        EXPECT_EQ(polygon.GetDataID(), e.dataId) << c.xml;
        EXPECT_EQ(prompts.Texts(), e.messages) << c.xml;
    }
}

// The sample's smallest coordinate, 1 unit, is written as 0.001 mm and must come back as 1, so the
// reader may not lose it to truncation. Data ID and auxiliary value are not part of the text and
// thus not compared.
TEST(DataPolygonTest, XmlRoundTripKeepsTheShape)
{
    const std::string xml = WriteXmlText(*RecordSample());
    XmlDocument document;
    ASSERT_TRUE(document.LoadString(xml));
    CVoDataPolygon read;
    read.ReadXml(document.GetDocumentElement().GetFirstChild());
    EXPECT_EQ(WriteXmlText(read), xml);
}

TEST(DataPolygonTest, PropertyListShowsVerticesPenBrushAndData)
{
    auto polygon = MakePolygon({{1500, -2500}, {0, 1000}});
    polygon->SetPenStyle(2);
    polygon->SetBrushStyle(4);
    polygon->SetPenWidth(350);
    polygon->SetLayer(6);
    CVoPropertyList list;
    // Filling has to empty the list first; if this group survived, the count would be 6 and the
    // indexes below would be shifted.
    list.AddProperty(std::make_unique<CVoGroupProp>("stale"));
    polygon->FillPropertyList(list);

    ASSERT_EQ(list.GetPropertyCount(), 5u);
    // The first entry is only a placeholder: the general group takes its name from the string
    // table and is checked separately, so the loop starts at 1.
    const char* groups[] = {"", "Data", "PenAttributes", "BrushAttributes", "DataAttributes"};
    for (std::size_t i = 1; i < 5; ++i)
        EXPECT_EQ(list.GetProperty(i)->GetName(), groups[i]);
    EXPECT_EQ(list.GetProperty(0)->GetName(), LoadResString(IDS_GROUP_GENERAL));
    EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), "Polygon");

    const CVoBaseProp* data = list.GetProperty(1);
    ASSERT_EQ(data->GetSubItemsCount(), 2u);
    // Coordinates are shown in millimetres with two decimals and a unit, one row for each vertex
    // in list order. The rows are disabled, which agrees with SetProperty refusing the key Point.
    const char* values[] = {"1.50mm,-2.50mm", "0.00mm,1.00mm"};
    for (std::size_t i = 0; i < 2; ++i) {
        const CVoBaseProp* row = data->GetSubItem(i);
        EXPECT_EQ(row->GetName(), "Point");
        EXPECT_EQ(row->GetKey(), "Point");
        EXPECT_EQ(row->GetValueText(), values[i]);
        EXPECT_FALSE(row->IsEnabled());
    }
    EXPECT_EQ(list.GetProperty(2)->GetSubItem(0)->GetValueText(), "0.35mm");
    EXPECT_EQ(list.GetProperty(2)->GetSubItem(1)->GetValueText(), "2");
    EXPECT_EQ(list.GetProperty(3)->GetSubItem(0)->GetValueText(), "-1");
    EXPECT_EQ(list.GetProperty(3)->GetSubItem(1)->GetValueText(), "4");
    EXPECT_EQ(list.GetProperty(4)->GetSubItem(1)->GetValueText(), "6");
}

// Row texts go through the same conversion as the display, so "0.35mm" is stored as 350. The
// prompt must still be empty after the accepted edits, which ties the one message at the end to
// the refused Point row.
TEST(DataPolygonTest, EditedRowsApplyCommonKeysAndReportOthers)
{
    RecordingPrompt prompts;
    CVoDataPolygon polygon;
    EXPECT_TRUE(polygon.SetProperty(CVoStringProp("PenWidth", "0.35mm", OBJECT_POLYGON, "PenWidth")));
    EXPECT_EQ(polygon.GetPenWidth(), 350);
    EXPECT_TRUE(polygon.SetProperty(CVoBooleanProp("Filled", false, OBJECT_POLYGON, "Filled")));
    EXPECT_FALSE(polygon.IsFilled());
    EXPECT_TRUE(polygon.SetProperty(CVoStringProp("BrushStyle", "3", OBJECT_POLYGON, "BrushStyle")));
    EXPECT_EQ(polygon.GetBrushStyle(), 3);
    EXPECT_TRUE(polygon.SetColorProperty(CVoColorProp("BrushColor", RGB(7, 8, 9), OBJECT_POLYGON, "BrushColor")));
    EXPECT_EQ(polygon.GetBrushColor(), RGB(7, 8, 9));
    EXPECT_TRUE(prompts.Empty());

    EXPECT_FALSE(polygon.SetProperty(CVoStringProp("Point", "1.00mm,1.00mm", OBJECT_POLYGON, "Point")));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{NotSettable("Point")}));
}

}  // namespace
