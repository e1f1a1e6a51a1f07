#include "drawing/DataCollection.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "platform/GdiObjects.h"
#include "resources/StringTable.h"
#include "support/GoldenImage.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"

namespace {

using PrimitiveTest::PointsText;
using PrimitiveTest::PointText;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr int kMm = UnitsPerMm;

CVoDataLine* AddLine(CVoDataCollection& collection, CPoint start, CPoint end, int nDataID = 0)
{
    auto line = std::make_unique<CVoDataLine>();
    line->m_ptStart = start;
    line->m_ptEnd = end;
    line->SetDataID(nDataID);
    return static_cast<CVoDataLine*>(collection.AddData(std::move(line)));
}

// A chain of lines through the points, each starting where the previous one ends.
void AddChain(CVoDataCollection& collection, std::initializer_list<CPoint> points)
{
    const CPoint* previous = nullptr;
    for (const CPoint& point : points) {
        if (previous != nullptr)
            AddLine(collection, *previous, point);
        previous = &point;
    }
}

CVoDataSpline* AddSpline(CVoDataCollection& collection, std::vector<CPoint> points)
{
    auto spline = std::make_unique<CVoDataSpline>();
    spline->SetPoints(std::move(points));
    return static_cast<CVoDataSpline*>(collection.AddData(std::move(spline)));
}

CVoDataPolyline* AddPolyline(CVoDataCollection& collection, std::vector<CPoint> points)
{
    auto polyline = std::make_unique<CVoDataPolyline>();
    polyline->SetPoints(std::move(points));
    return static_cast<CVoDataPolyline*>(collection.AddData(std::move(polyline)));
}

CVoDataEllipse* AddEllipse(CVoDataCollection& collection, CPoint centre, int radius, int nDataID)
{
    auto ellipse = std::make_unique<CVoDataEllipse>();
    ellipse->m_ptReference = centre;
    ellipse->m_nRadiusX = radius;
    ellipse->m_nRadiusY = radius;
    ellipse->SetDataID(nDataID);
    return static_cast<CVoDataEllipse*>(collection.AddData(std::move(ellipse)));
}

CVoDataPolygon* AddPolygon(CVoDataCollection& collection, std::vector<CPoint> vertices, int nDataID = 0)
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices(std::move(vertices));
    polygon->SetDataID(nDataID);
    return static_cast<CVoDataPolygon*>(collection.AddData(std::move(polygon)));
}

std::string LineText(const CVoData& data)
{
    const auto& line = static_cast<const CVoDataLine&>(data);
    return PointText(line.m_ptStart) + "->" + PointText(line.m_ptEnd);
}

// Every line member as "(x,y)->(x,y)", the others by their type number.
std::string MembersText(const CVoDataCollection& collection)
{
    std::string text;
    for (const auto& data : collection.GetData()) {
        if (!text.empty())
            text += ' ';
        text += data->GetObjectType() == OBJECT_LINE ? LineText(*data) : "#" + std::to_string(data->GetObjectType());
    }
    return text;
}

// A wall of 1 m thickness along +x from the corner (0,0), and one along +y whose outer face is at
// x = -1000: they meet in an L, and the joint fills the square at the outer corner.
std::vector<CPoint> WallAlongX() { return {{0, 0}, {10000, 0}, {10000, 1000}, {0, 1000}}; }
std::vector<CPoint> WallAlongY() { return {{0, 0}, {0, 10000}, {-1000, 10000}, {-1000, 0}}; }

TEST(CollectionRoutesTest, WallJointFillsTheCornerBetweenTwoWalls)
{
    CVoDataCollection wall;
    AddPolygon(wall, WallAlongX());
    CVoDataCollection other;
    AddPolygon(other, WallAlongY());

    wall.AddWallJoint(other);

    ASSERT_EQ(wall.GetCount(), 2u);
    const auto& joint = static_cast<const CVoDataPolygon&>(*wall.GetData()[1]);
    ASSERT_EQ(joint.GetObjectType(), OBJECT_POLYGON);
    EXPECT_EQ(PointsText(joint.GetVertices()), "(0,0) (0,1000) (-1000,1000) (-1000,0)");
    EXPECT_EQ(joint.GetDataID(), DATAID_WALL_JOINT);
    // A joint is a polygon with its kind's defaults.
    EXPECT_TRUE(joint.IsFilled());
    EXPECT_EQ(joint.GetPenColor(), 0u);
    EXPECT_EQ(joint.GetPenWidth(), 250);
    EXPECT_EQ(other.GetCount(), 1u);
}

TEST(CollectionRoutesTest, WallJointSkipsEarlierJointsWhenLookingForTheOutline)
{
    // A joint made before comes first in the list; the outline behind it is the one that counts,
    // and the other wall's own joint is passed over too.
    CVoDataCollection wall;
    AddPolygon(wall, {{-50, -50}, {50, -50}, {50, 50}}, DATAID_WALL_JOINT);
    AddPolygon(wall, WallAlongX());
    CVoDataCollection other;
    AddPolygon(other, {{0, 0}, {-7, 0}, {-7, -7}}, DATAID_WALL_JOINT);
    AddPolygon(other, WallAlongY());

    wall.AddWallJoint(other);

    ASSERT_EQ(wall.GetCount(), 3u);
    EXPECT_EQ(PointsText(static_cast<const CVoDataPolygon&>(*wall.GetData()[2]).GetVertices()),
              "(0,0) (0,1000) (-1000,1000) (-1000,0)");
}

TEST(CollectionRoutesTest, WallJointUsesThisWallsReferencePoint)
{
    // The corner (10000,1000) of the wall along x meets a wall going up from it.
    CVoDataCollection wall;
    AddPolygon(wall, WallAlongX());
    wall.SetReferencePoint(CPoint(10000, 1000));
    CVoDataCollection other;
    AddPolygon(other, {{10000, 1000}, {10000, 9000}, {9000, 9000}, {9000, 1000}});

    wall.AddWallJoint(other);

    ASSERT_EQ(wall.GetCount(), 2u);
    // Nearer neighbours: (10000,0) on this wall (1000 away), (9000,1000) on the other.
    EXPECT_EQ(PointsText(static_cast<const CVoDataPolygon&>(*wall.GetData()[1]).GetVertices()),
              "(10000,1000) (10000,0) (9000,0) (9000,1000)");
}

struct NoJointCase {
    const char* name;
    std::vector<std::vector<CPoint>> wallPolygons;  // a polygon without vertices stands for a line
    std::vector<std::vector<CPoint>> otherPolygons;
    CPoint reference;
};

TEST(CollectionRoutesTest, WallJointAddsNothingWhenTheWallsDoNotMeetAtTheCorner)
{
    const NoJointCase cases[] = {
        // Both walls run along x, the other one thicker: the inner faces y = 1000 and y = 2000
        // are parallel and never meet.
        {"parallel walls", {WallAlongX()}, {{{0, 0}, {-10000, 0}, {-10000, 2000}, {0, 2000}}}, {0, 0}},
        // The wall goes on in the same direction with the same thickness: both nearer neighbours
        // are (0,1000).
        {"same neighbour", {WallAlongX()}, {{{0, 0}, {-10000, 0}, {-10000, 1000}, {0, 1000}}}, {0, 0}},
        {"reference point no corner of this wall", {WallAlongX()}, {WallAlongY()}, {5000, 0}},
        {"reference point no corner of the other", {WallAlongX()}, {{{10, 10}, {10, 100}, {-5, 100}}}, {0, 0}},
        {"no outline in this wall", {}, {WallAlongY()}, {0, 0}},
        {"no outline in the other", {WallAlongX()}, {}, {0, 0}},
        // A polygon whose every vertex is the corner has no neighbour to build a face from.
        {"outline of one point", {{{0, 0}, {0, 0}}}, {WallAlongY()}, {0, 0}},
    };
    for (const NoJointCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection wall;
        wall.SetReferencePoint(c.reference);
        AddLine(wall, {0, 0}, {-3000, 0});
        for (const auto& vertices : c.wallPolygons)
            AddPolygon(wall, vertices);
        CVoDataCollection other;
        AddLine(other, {0, 0}, {0, -3000});
        for (const auto& vertices : c.otherPolygons)
            AddPolygon(other, vertices);
        const std::size_t count = wall.GetCount();

        wall.AddWallJoint(other);

        EXPECT_EQ(wall.GetCount(), count);
    }
}

TEST(CollectionRoutesTest, WallJointIgnoresTheRepeatedClosingVertexOfRectangles)
{
    // Outlines made as rectangles end with a copy of their first vertex. At that vertex the copy
    // is nearer than any real neighbour, and the face through it would be the wrong one; at the
    // vertex before the copy the corner beyond the neighbour would be the neighbour again.
    CVoDataCollection wall;
    auto pOutline = std::make_unique<CVoDataPolygon>();
    pOutline->SetRectangle(0, 1000, 10000, 0);  // starts and ends at (0,0)
    wall.AddData(std::move(pOutline));
    CVoDataCollection other;
    auto pOtherOutline = std::make_unique<CVoDataPolygon>();
    pOtherOutline->SetRectangle(-1000, 10000, 0, 0);  // (0,0) is the vertex before the copy
    other.AddData(std::move(pOtherOutline));

    wall.AddWallJoint(other);

    ASSERT_EQ(wall.GetCount(), 2u);
    EXPECT_EQ(PointsText(static_cast<const CVoDataPolygon&>(*wall.GetData()[1]).GetVertices()),
              "(0,0) (0,1000) (-1000,1000) (-1000,0)");
}

TEST(CollectionRoutesTest, StartPointIsTheFirstLineOrSplineWithPoints)
{
    struct Case {
        const char* name;
        void (*build)(CVoDataCollection&);
        bool found;
        CPoint start;
    };
    const Case cases[] = {
        {"chain",
         [](CVoDataCollection& c) {
             AddChain(c, {{5, 6}, {5, 100}, {200, 100}});
         },
         true,
         {5, 6}},
        {"marker, empty spline, spline",
         [](CVoDataCollection& c) {
             AddEllipse(c, {1, 1}, 10, DATAID_HIDDEN);
             AddSpline(c, {});
             AddSpline(c, {{7, 8}, {9, 9}, {10, 10}, {11, 12}});
             AddLine(c, {-1, -1}, {-2, -2});
         },
         true,
         {7, 8}},
        {"polyline before the line",
         [](CVoDataCollection& c) {
             AddPolyline(c, {{50, 50}, {60, 60}});
             AddLine(c, {-1, -2}, {-3, -4});
         },
         true,
         {-1, -2}},
        {"no line and no spline",
         [](CVoDataCollection& c) {
             AddPolygon(c, {{0, 0}, {1, 0}, {1, 1}});
             AddSpline(c, {});
         },
         false,
         {0, 0}},
        {"empty", [](CVoDataCollection&) {}, false, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection route;
        c.build(route);
        CPoint start(-99, -99);
        EXPECT_EQ(route.GetStartPoint(start), c.found);
        EXPECT_EQ(start, c.found ? c.start : CPoint(-99, -99));
    }
}

TEST(CollectionRoutesTest, RoutePointsAreTheStartAndEveryEnd)
{
    struct Case {
        const char* name;
        void (*build)(CVoDataCollection&);
        const char* points;
    };
    const Case cases[] = {
        {"chain",
         [](CVoDataCollection& c) {
             AddChain(c, {{0, 0}, {0, 100}, {200, 100}});
         },
         "(0,0) (0,100) (200,100)"},
        {"spline",
         [](CVoDataCollection& c) {
             AddSpline(c, {{1, 2}, {3, 4}, {5, 6}, {7, 8}});
         },
         "(1,2) (7,8)"},
        {"short spline adds nothing",
         [](CVoDataCollection& c) {
             AddSpline(c, {{9, 9}});
             AddEllipse(c, {4, 4}, 10, DATAID_HIDDEN);
             AddLine(c, {10, 0}, {20, 0});
             AddLine(c, {20, 0}, {20, 30});
         },
         "(10,0) (20,0) (20,30)"},
        {"two-point spline after a line",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {10, 0});
             AddSpline(c, {{10, 0}, {40, 40}});
         },
         "(0,0) (10,0) (40,40)"},
        {"polylines are no part of a route",
         [](CVoDataCollection& c) {
             AddPolyline(c, {{0, 0}, {5, 5}});
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection route;
        c.build(route);
        std::vector<CPoint> points;
        route.GetRoutePoints(points);
        EXPECT_EQ(PointsText(points), c.points);
    }
}

TEST(CollectionRoutesTest, RoutePointsAreAppended)
{
    CVoDataCollection route;
    AddChain(route, {{0, 0}, {0, 100}});
    std::vector<CPoint> points{{-1, -1}};
    route.GetRoutePoints(points);
    EXPECT_EQ(PointsText(points), "(-1,-1) (0,0) (0,100)");
}

TEST(CollectionRoutesTest, SegmentsAreLinesAndSplines)
{
    CVoDataCollection route;
    EXPECT_EQ(route.CountRouteSegments(), 0);
    EXPECT_FALSE(route.HasSpline());

    AddLine(route, {0, 0}, {10, 0});
    AddEllipse(route, {0, 0}, 5, DATAID_HIDDEN);
    AddPolyline(route, {{0, 0}, {1, 1}});
    AddPolygon(route, {{0, 0}, {1, 0}, {1, 1}});
    AddLine(route, {10, 0}, {10, 10}, DATAID_SYMBOL_FRAME);
    EXPECT_EQ(route.CountRouteSegments(), 2);
    EXPECT_FALSE(route.HasSpline());

    AddSpline(route, {});
    EXPECT_EQ(route.CountRouteSegments(), 3);
    EXPECT_TRUE(route.HasSpline());
}

TEST(CollectionRoutesTest, SegmentIndexCountsLinesFromOne)
{
    // Three lines with a marker between them; the first line is a symbol frame that lies over the
    // second one near (5000,0): it is counted but never reported.
    CVoDataCollection route;
    AddLine(route, {0, 0}, {10000, 0}, DATAID_SYMBOL_FRAME);
    AddEllipse(route, {10000, 0}, 500, DATAID_HIDDEN);
    AddLine(route, {0, 0}, {10000, 0});
    AddSpline(route, {{10000, 0}, {10000, 3000}, {10000, 6000}, {10000, 10000}});
    AddLine(route, {10000, 10000}, {20000, 10000});

    struct Case {
        CPoint point;
        int index;
    };
    const Case cases[] = {
        {{5000, 0}, 2},
        {{15000, 10000}, 3},
        {{15000, 10050}, 3},
        // Nothing hit gives the same answer as the first line.
        {{5000, 5000}, 1},
        // The spline is no line: a point on it hits nothing.
        {{10000, 5000}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(route.HitTestSegmentIndex(c.point.x, c.point.y, 100), c.index) << PointText(c.point);
    EXPECT_EQ(CVoDataCollection().HitTestSegmentIndex(0, 0, 100), 1);
}

struct MoveCase {
    const char* name;
    std::initializer_list<CPoint> chain;
    CPoint target;
    bool moveEnd;
    const char* result;
};

TEST(CollectionRoutesTest, DraggingAnEndKeepsTheNeighbouringSegmentAxisParallel)
{
    const MoveCase cases[] = {
        {"end, vertical neighbour",
         {{0, 0}, {0, 100}, {200, 100}},
         {250, 180},
         true,
         "(0,0)->(0,180) (0,180)->(250,180)"},
        {"end, horizontal neighbour",
         {{0, 0}, {100, 0}, {100, 200}},
         {40, 260},
         true,
         "(0,0)->(40,0) (40,0)->(40,260)"},
        {"start, vertical neighbour",
         {{0, 0}, {100, 0}, {100, 200}},
         {-50, 30},
         false,
         "(-50,30)->(100,30) (100,30)->(100,200)"},
        {"start, horizontal neighbour",
         {{0, 0}, {0, 100}, {200, 100}},
         {30, -50},
         false,
         "(30,-50)->(30,100) (30,100)->(200,100)"},
        {"start, longer chain",
         {{0, 0}, {0, 100}, {200, 100}, {200, 300}},
         {30, -50},
         false,
         "(30,-50)->(30,100) (30,100)->(200,100) (200,100)->(200,300)"},
        {"start, diagonal neighbour",
         {{0, 0}, {0, 100}, {200, 300}},
         {30, -50},
         false,
         "(30,-50)->(0,100) (0,100)->(200,300)"},
        {"end, single line", {{0, 0}, {0, 100}}, {70, 80}, true, "(0,0)->(70,80)"},
        {"start, single line", {{0, 0}, {0, 100}}, {70, 80}, false, "(70,80)->(0,100)"},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection route;
        AddChain(route, c.chain);
        if (c.moveEnd)
            route.MoveRouteEnd(c.target);
        else
            route.MoveRouteStart(c.target);
        EXPECT_EQ(MembersText(route), c.result);
    }
}

TEST(CollectionRoutesTest, DraggingAnEndPassesOverMembersThatAreNoSegments)
{
    // The marker lies at the end of the list and a polygon in front: the route's lines still move.
    CVoDataCollection route;
    AddPolygon(route, {{0, 0}, {1, 0}, {1, 1}});
    AddChain(route, {{0, 0}, {0, 100}, {200, 100}});
    AddEllipse(route, {200, 100}, 500, DATAID_HIDDEN);

    route.MoveRouteEnd(CPoint(250, 180));
    route.MoveRouteStart(CPoint(-10, 20));

    EXPECT_EQ(MembersText(route), "#3 (-10,20)->(-10,180) (-10,180)->(250,180) #2");
    EXPECT_EQ(static_cast<const CVoDataEllipse&>(*route.GetData()[3]).m_ptReference, CPoint(200, 100));
}

TEST(CollectionRoutesTest, DraggingASplineRouteMovesOnlyItsOuterPoint)
{
    CVoDataCollection route;
    CVoDataSpline* pSpline = AddSpline(route, {{0, 0}, {10, 10}, {20, 10}, {30, 0}});
    CVoDataLine* pLine = AddLine(route, {30, 0}, {30, 50});

    route.MoveRouteStart(CPoint(-5, -5));
    EXPECT_EQ(PointsText(pSpline->GetPoints()), "(-5,-5) (10,10) (20,10) (30,0)");
    EXPECT_EQ(LineText(*pLine), "(30,0)->(30,50)");

    // From the end the line comes first; a spline as the last segment gets the point itself.
    CVoDataCollection splineOnly;
    CVoDataSpline* pOnly = AddSpline(splineOnly, {{0, 0}, {10, 10}, {20, 10}, {30, 0}});
    AddEllipse(splineOnly, {15, 8}, 100, DATAID_HIDDEN);
    splineOnly.MoveRouteEnd(CPoint(33, 44));
    EXPECT_EQ(PointsText(pOnly->GetPoints()), "(0,0) (10,10) (20,10) (33,44)");
}

TEST(CollectionRoutesTest, DraggingAnEndAdjustsOnlyANeighbourThatIsALine)
{
    // A single-line route next to its marker, or next to a polyline: the neighbour is no line of
    // the chain and must keep its geometry, and the dragged line keeps its other end.
    struct Case {
        const char* name;
        bool neighbourFirst;
        bool moveEnd;
    };
    const Case cases[] = {
        {"start, marker behind", false, false},
        {"end, marker in front", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection route;
        CVoDataEllipse* pMarker = nullptr;
        if (c.neighbourFirst)
            pMarker = AddEllipse(route, {0, 100}, 500, DATAID_HIDDEN);
        CVoDataLine* pLine = AddLine(route, {0, 0}, {0, 100});
        if (!c.neighbourFirst)
            pMarker = AddEllipse(route, {0, 100}, 500, DATAID_HIDDEN);

        if (c.moveEnd)
            route.MoveRouteEnd(CPoint(70, 80));
        else
            route.MoveRouteStart(CPoint(70, 80));

        EXPECT_EQ(LineText(*pLine), c.moveEnd ? "(0,0)->(70,80)" : "(70,80)->(0,100)");
        EXPECT_EQ(pMarker->m_ptReference, CPoint(0, 100));
        EXPECT_EQ(pMarker->m_nRadiusX, 500);
    }

    CVoDataCollection withPolyline;
    CVoDataLine* pLine = AddLine(withPolyline, {0, 0}, {0, 100});
    CVoDataPolyline* pPolyline = AddPolyline(withPolyline, {{0, 100}, {0, 300}});
    withPolyline.MoveRouteStart(CPoint(70, 80));
    EXPECT_EQ(LineText(*pLine), "(70,80)->(0,100)");
    EXPECT_EQ(PointsText(pPolyline->GetPoints()), "(0,100) (0,300)");
}

TEST(CollectionRoutesTest, DraggingAnEmptyRouteChangesNothing)
{
    CVoDataCollection route;
    CVoDataPolygon* pPolygon = AddPolygon(route, {{0, 0}, {1, 0}, {1, 1}});
    route.MoveRouteStart(CPoint(5, 5));
    route.MoveRouteEnd(CPoint(5, 5));
    EXPECT_EQ(PointsText(pPolygon->GetVertices()), "(0,0) (1,0) (1,1)");
}

TEST(CollectionRoutesTest, MarkerCrossingIsTheCentreOfTheHiddenEllipse)
{
    CVoDataCollection route;
    AddLine(route, {0, 0}, {0, 5000});
    AddEllipse(route, {111, 222}, 300, 0);
    AddEllipse(route, {333, 444}, 300, DATAID_HIDDEN);
    AddEllipse(route, {555, 666}, 300, DATAID_HIDDEN);
    CPoint point;
    ASSERT_TRUE(route.FindRouteCrossing(9999, 9999, point, true));
    EXPECT_EQ(point, CPoint(333, 444));

    CVoDataCollection unmarked;
    AddLine(unmarked, {0, 0}, {0, 5000});
    AddEllipse(unmarked, {111, 222}, 300, 0);
    CPoint untouched(-7, -7);
    EXPECT_FALSE(unmarked.FindRouteCrossing(0, 2000, untouched, true));
    EXPECT_EQ(untouched, CPoint(-7, -7));
}

TEST(CollectionRoutesTest, CrossingIsTheFootOnTheFirstAxisParallelLine)
{
    struct Case {
        const char* name;
        void (*build)(CVoDataCollection&);
        CPoint probe;
        bool found;
        CPoint foot;
    };
    const Case cases[] = {
        {"vertical line",
         [](CVoDataCollection& c) {
             AddLine(c, {1000, 0}, {1000, 5000});
         },
         {3000, 2000},
         true,
         {1000, 2000}},
        // The line is taken as a line, not as a segment: the foot may lie beyond its ends.
        {"beyond the end of a vertical line",
         [](CVoDataCollection& c) {
             AddLine(c, {1000, 0}, {1000, 5000});
         },
         {-3000, 9000},
         true,
         {1000, 9000}},
        {"horizontal line",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 500}, {10000, 500});
         },
         {3000, 2000},
         true,
         {3000, 500}},
        {"diagonal lines are passed over",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {5000, 5000});
             AddLine(c, {0, 500}, {10000, 500});
             AddLine(c, {800, 0}, {800, 5000});
         },
         {3000, 2000},
         true,
         {3000, 500}},
        {"only diagonal lines",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {5000, 5000});
         },
         {3000, 2000},
         false,
         {0, 0}},
        // The search reaches 10 m from the line's start; a farther point finds the next line.
        {"out of reach",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {0, 5000});
             AddLine(c, {12000000, 0}, {12000000, 5000});
         },
         {11000000, 2000},
         true,
         {12000000, 2000}},
        {"no line",
         [](CVoDataCollection& c) {
             AddSpline(c, {{0, 0}, {0, 1}, {0, 2}, {0, 3}});
         },
         {0, 2},
         false,
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection route;
        c.build(route);
        CPoint foot(-1, -1);
        EXPECT_EQ(route.FindRouteCrossing(c.probe.x, c.probe.y, foot, false), c.found);
        if (c.found) {
            EXPECT_EQ(foot, c.foot);
        }
    }
}

TEST(CollectionRoutesTest, CentreMovesToTheMiddleOfTheLongestLine)
{
    // The reference point expected where a case's spline decides it.
    const CPoint kSplineMid(-1, -1);
    CVoDataSpline spline;
    spline.SetPoints({{0, 0}, {0, 900}, {900, 900}, {900, 0}});
    struct Case {
        const char* name;
        void (*build)(CVoDataCollection&);
        CPoint reference;
    };
    const Case cases[] = {
        // A line's box runs from one unit inside its start to one unit outside its end.
        {"longest of three",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {100, 0});
             AddLine(c, {100, 0}, {100, 300});
             AddLine(c, {100, 300}, {300, 300});
         },
         {100, 150}},
        {"a tie keeps the first",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {0, 200});
             AddLine(c, {0, 200}, {200, 200});
         },
         {0, 100}},
        {"halves toward zero",
         [](CVoDataCollection& c) {
             AddLine(c, {-1, -1}, {-4, -8});
         },
         {-2, -4}},
        {"halves toward zero, positive",
         [](CVoDataCollection& c) {
             AddLine(c, {1, 1}, {4, 8});
         },
         {2, 4}},
        {"spline after the lines wins",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {900, 0});
             AddSpline(c, {{0, 0}, {0, 900}, {900, 900}, {900, 0}});
         },
         kSplineMid},
        {"longer line after the spline wins",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {900, 0});
             AddSpline(c, {{0, 0}, {0, 900}, {900, 900}, {900, 0}});
             AddLine(c, {0, 0}, {0, 1000});
         },
         {0, 500}},
        {"shorter line after the spline does not",
         [](CVoDataCollection& c) {
             AddLine(c, {0, 0}, {900, 0});
             AddSpline(c, {{0, 0}, {0, 900}, {900, 900}, {900, 0}});
             AddLine(c, {0, 0}, {0, 800});
         },
         kSplineMid},
        {"no line",
         [](CVoDataCollection& c) {
             AddPolygon(c, {{0, 0}, {1000, 0}, {1000, 1000}});
         },
         {77, 88}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CVoDataCollection route;
        route.SetReferencePoint(CPoint(77, 88));
        c.build(route);
        route.CenterOnLongestLine();
        EXPECT_EQ(route.GetReferencePoint(), c.reference == kSplineMid ? spline.GetMidPoint() : c.reference);
    }
}

TEST(CollectionRoutesTest, SplineCentreIsItsMidPoint)
{
    CVoDataCollection route;
    CVoDataSpline* pSpline = AddSpline(route, {{0, 0}, {0, 9000}, {9000, 9000}, {9000, 0}});
    route.CenterOnLongestLine();
    EXPECT_EQ(route.GetReferencePoint(), pSpline->GetMidPoint());
}

TEST(CollectionRoutesTest, HitLinesAreOnlyTheAxisParallelOnes)
{
    // Three lines through (5000,5000): vertical, diagonal, horizontal, and a horizontal one
    // elsewhere.
    CVoDataCollection drawing;
    CVoDataLine* pVertical = AddLine(drawing, {5000, 0}, {5000, 10000});
    AddLine(drawing, {0, 0}, {10000, 10000});
    CVoDataLine* pHorizontal = AddLine(drawing, {10000, 5000}, {0, 5000});
    AddLine(drawing, {0, 9000}, {10000, 9000});

    CVoDataLine existing;
    std::vector<CVoDataLine*> lines{&existing};
    drawing.CollectHitLines(5000, 5000, 100, lines);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], &existing);
    EXPECT_EQ(lines[1], pVertical);
    EXPECT_EQ(lines[2], pHorizontal);

    std::vector<CVoDataLine*> onDiagonal;
    drawing.CollectHitLines(2000, 2000, 100, onDiagonal);
    EXPECT_TRUE(onDiagonal.empty());
}

TEST(CollectionRoutesTest, NearestLineAlongTheProbe)
{
    CVoDataCollection drawing;
    CVoDataLine* pLeft = AddLine(drawing, {100, -1000}, {100, 1000});
    CVoDataLine* pRight = AddLine(drawing, {300, -1000}, {300, 1000});
    CVoDataLine* pFarRight = AddLine(drawing, {420, -1000}, {420, 1000});
    CVoDataLine* pHorizontal = AddLine(drawing, {-1000, 2000}, {1000, 2000});
    CVoDataLine* pDiagonal = AddLine(drawing, {3000, 0}, {4000, 1000});

    struct Case {
        const char* name;
        CPoint point;
        int tolerance;
        CVoDataLine* expected;
    };
    const Case cases[] = {
        {"equal distance keeps the earlier line", {200, 0}, 500, pLeft},
        {"nearer on the right", {280, 0}, 500, pRight},
        {"vertical lines are probed across only", {300, 1500}, 400, nullptr},
        {"beyond the tolerance", {0, 0}, 50, nullptr},
        {"horizontal line probed upwards", {0, 1700}, 500, pHorizontal},
        {"a diagonal line is probed vertically", {3500, 200}, 400, pDiagonal},
        {"diagonal out of the vertical probe", {3900, 0}, 500, nullptr},
        {"only the line within a short probe", {430, 0}, 20, pFarRight},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drawing.FindNearestLine(c.point.x, c.point.y, c.tolerance), c.expected) << c.name;
    EXPECT_EQ(CVoDataCollection().FindNearestLine(0, 0, 1000), nullptr);
}

// A circuit symbol: a 10 x 10 mm box around the origin with a lead from (0,-25mm) up to it and
// one from (0,25mm) down to it (or both the other way round), a circle in the box, a fixed label
// and a label filled from a formula. The leads may end at other points, to compare a symbol
// with its leads cut by hand.
std::unique_ptr<CVoDataCollection> CircuitSymbol(int leadEnd, bool withFormulaText, bool leadsOutward = false)
{
    auto symbol = std::make_unique<CVoDataCollection>();
    if (leadsOutward) {
        AddLine(*symbol, {0, -5000}, {0, -leadEnd});
        AddLine(*symbol, {0, 5000}, {0, leadEnd});
    } else {
        AddLine(*symbol, {0, -leadEnd}, {0, -5000});
        AddLine(*symbol, {0, leadEnd}, {0, 5000});
    }
    CVoDataPolygon* box = AddPolygon(*symbol, {{-5000, -5000}, {-5000, 5000}, {5000, 5000}, {5000, -5000}});
    box->SetFilled(false);
    CVoDataEllipse* circle = AddEllipse(*symbol, {0, 0}, 3000, 0);
    circle->SetBrushColor(RGB(0, 0, 255));
    circle->SetFilled(true);
    symbol->AddData(CVoDataText::CreateText("K", 6000, 0, 4000, HALIGN_LEFT, VALIGN_BOTTOM));
    if (withFormulaText) {
        auto text = CVoDataText::CreateText("Q1", -6000, 0, 4000, HALIGN_RIGHT, VALIGN_BOTTOM);
        text->SetFormula("[Name]");
        symbol->AddData(std::move(text));
    }
    return symbol;
}

// An installation symbol: a white-filled socket outline with black pen, a white-only helper
// rectangle around it, a red earthing bar and a text from a formula.
std::unique_ptr<CVoDataCollection> InstallationSymbol(bool withWhiteHelper)
{
    auto symbol = std::make_unique<CVoDataCollection>();
    if (withWhiteHelper) {
        auto helper = CVoDataPolygon::CreateRectangle(-20000, 20000, 20000, -20000, true, kWhite, kWhite, 250);
        symbol->AddData(std::move(helper));
    }
    CVoDataEllipse* outline = AddEllipse(*symbol, {0, 0}, 6000, 0);
    outline->SetBrushColor(kWhite);
    outline->SetFilled(true);
    CVoDataLine* bar = AddLine(*symbol, {-6000, 7000}, {6000, 7000});
    bar->SetPenColor(RGB(255, 0, 0));
    auto text = CVoDataText::CreateText("2P", 0, -9000, 3000, HALIGN_CENTER, VALIGN_MIDDLE);
    text->SetFormula("[Poles]P");
    symbol->AddData(std::move(text));
    return symbol;
}

CRgbaImage Render(const CVoDataCollection& symbol, bool bPlain, int side = 64)
{
    CRgbaImage image;
    EXPECT_TRUE(symbol.RenderPreviewBitmap(image, side, side, bPlain));
    return image;
}

long CountDifferences(const CRgbaImage& a, const CRgbaImage& b)
{
    const image_compare::Difference d = image_compare::Compare(a, b, 0);
    return d.sameSize ? d.differing : -1;
}

long CountNonWhite(const CRgbaImage& image)
{
    long count = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        if (image.pixels[i] < 200 || image.pixels[i + 1] < 200 || image.pixels[i + 2] < 200)
            ++count;
    }
    return count;
}

TEST(CollectionRoutesTest, CircuitSymbolPreviewMatchesItsGoldenImage)
{
    const auto pSymbol = CircuitSymbol(25 * kMm, true);
    const CRgbaImage image = Render(*pSymbol, false);
    ASSERT_EQ(image.width, 64);
    ASSERT_EQ(image.height, 64);
    ExpectMatchesGolden(image, "preview-circuit-symbol");
}

// One renderer draws picture after picture exactly as each is drawn alone: nothing of the last
// picture, its pen, its mapping or its pixels, is left in the next.
TEST(CollectionRoutesTest, OneRendererDrawsEachPreviewAsItIsDrawnAlone)
{
    const auto circuit = CircuitSymbol(25 * kMm, true);
    const auto socket = InstallationSymbol(false);
    const auto helped = InstallationSymbol(true);
    const std::vector<std::pair<const CVoDataCollection*, bool>> pictures{{circuit.get(), false},
                                                                          {socket.get(), true},
                                                                          {circuit.get(), true},
                                                                          {helped.get(), true},
                                                                          {socket.get(), false}};
    CVoPreviewRenderer renderer(64, 64);
    for (int round = 0; round < 2; ++round) {
        for (const auto& [symbol, bPlain] : pictures) {
            CRgbaImage image;
            ASSERT_TRUE(renderer.Render(*symbol, image, bPlain));
            const CRgbaImage alone = Render(*symbol, bPlain);
            EXPECT_GT(CountNonWhite(alone), 0);
            EXPECT_EQ(CountDifferences(image, alone), 0) << "round " << round << ", plain " << bPlain;
        }
    }
}

TEST(CollectionRoutesTest, PlainPreviewMatchesItsGoldenImage)
{
    const auto pSymbol = InstallationSymbol(true);
    ExpectMatchesGolden(Render(*pSymbol, true, 48), "preview-installation-symbol");
}

TEST(CollectionRoutesTest, PreviewShortensLeadsAndLeavesOutFormulaTexts)
{
    const auto pFull = CircuitSymbol(25 * kMm, true);
    const auto pShort = CircuitSymbol(7500, false);
    const CRgbaImage full = Render(*pFull, false);
    ASSERT_GT(CountNonWhite(full), 50);
    EXPECT_EQ(CountDifferences(full, Render(*pShort, false)), 0);

    // The plain preview shows the symbol as it is: long leads and every coloured text.
    EXPECT_GT(CountDifferences(Render(*pFull, true), Render(*pShort, true)), 50);
    const auto pLongWithoutFormula = CircuitSymbol(25 * kMm, false);
    EXPECT_GT(CountDifferences(Render(*pFull, true), Render(*pLongWithoutFormula, true)), 10);

    // The preview works on copies.
    EXPECT_EQ(LineText(*pFull->GetData()[0]), "(0,-25000)->(0,-5000)");
    EXPECT_EQ(pFull->GetData()[0]->GetPenWidth(), 250);
}

TEST(CollectionRoutesTest, PreviewCutsOnlyLeadsThatEndExactlyAt25Mm)
{
    for (bool outward : {false, true}) {
        SCOPED_TRACE(outward ? "leads end at 25 mm" : "leads start at 25 mm");
        const CRgbaImage shortLeads = Render(*CircuitSymbol(7500, false, outward), false);
        EXPECT_EQ(CountDifferences(Render(*CircuitSymbol(25 * kMm, false, outward), false), shortLeads), 0);
        // One unit short of 25 mm the leads stay long.
        EXPECT_GT(CountDifferences(Render(*CircuitSymbol(25 * kMm - 1, false, outward), false), shortLeads), 50);
    }
}

TEST(CollectionRoutesTest, PreviewCutsALineThroughTheSymbolAtItsStartOnly)
{
    // A line from -25 mm to +25 mm: once its start is cut its end stays, so the picture is that
    // of a line from -7.5 mm to just below 25 mm (where nothing is cut), not of a fully cut one.
    const auto symbol = [](CPoint start, CPoint end) {
        auto pSymbol = std::make_unique<CVoDataCollection>();
        AddLine(*pSymbol, start, end);
        AddPolygon(*pSymbol, {{-5000, -5000}, {-5000, 5000}, {5000, 5000}, {5000, -5000}})->SetFilled(false);
        return pSymbol;
    };
    const CRgbaImage through = Render(*symbol({0, -25 * kMm}, {0, 25 * kMm}), false);
    const CRgbaImage startCut = Render(*symbol({0, -7500}, {0, 25 * kMm - 1}), false);
    const CRgbaImage bothCut = Render(*symbol({0, -7500}, {0, 7500}), false);
    EXPECT_EQ(image_compare::Compare(through, startCut, 16).differing, 0);
    EXPECT_GT(CountDifferences(through, bothCut), 50);
}

TEST(CollectionRoutesTest, PreviewLeavesOutWhiteMembers)
{
    // The white helper would widen the ink and shrink the symbol; it is not taken in either mode.
    const auto pWith = InstallationSymbol(true);
    const auto pWithout = InstallationSymbol(false);
    for (bool bPlain : {false, true}) {
        SCOPED_TRACE(bPlain ? "plain" : "circuit");
        const CRgbaImage with = Render(*pWith, bPlain, 48);
        ASSERT_GT(CountNonWhite(with), 50);
        EXPECT_EQ(CountDifferences(with, Render(*pWithout, bPlain, 48)), 0);
    }
}

TEST(CollectionRoutesTest, PreviewOfAnEmptyCollectionIsWhite)
{
    CVoDataCollection empty;
    const CRgbaImage image = Render(empty, false, 16);
    ASSERT_EQ(image.width, 16);
    EXPECT_EQ(CountNonWhite(image), 0);
}

TEST(CollectionRoutesTest, PreviewOfImpossibleSizeReportsAndLeavesTheBitmap)
{
    const auto pSymbol = CircuitSymbol(25 * kMm, true);
    for (CSize size : {CSize(0, 32), CSize(32, -1), CSize(40000, 40000)}) {
        RecordingPrompt prompts;
        CRgbaImage bitmap(3, 3);
        bitmap.pixels[0] = 77;
        EXPECT_FALSE(pSymbol->RenderPreviewBitmap(bitmap, size.cx, size.cy, false));
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{LoadResString(IDS_ERR_PREVIEW_IMAGE)}));
        EXPECT_EQ(bitmap.width, 3);
        EXPECT_EQ(bitmap.pixels[0], 77);
    }
}

}  // namespace
