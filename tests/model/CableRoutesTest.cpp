/*
 * Checks that a cable's drawn route and its stored lengths stay in step. The plain tests hand the
 * legs of a route to the segments of a loose cable, while the fixture tests build a small
 * installation on one page, move or raise an object, let the project update the cables and read
 * the routes and lengths back. A move has to reach the symbol before the project is asked to
 * reroute, because that request carries only the object and the tree, not a position. Coordinates
 * are thousandths of a millimetre, but expected points are written in millimetres.
 */
#include "model/CableRoutes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/GoldenImage.h"
#include "support/InstallationFixture.h"
#include "support/RenderSheet.h"

namespace {

// Fractions of a millimetre are cut off, so a coordinate of 3000.4 mm reads as 3000 and the
// expected points can be plain whole numbers.
std::vector<CPoint> RoutePointsMm(const CVoDataCollection& route)
{
    std::vector<CPoint> points;
    route.GetRoutePoints(points);
    for (CPoint& point : points)
        point = CPoint(point.x / UnitsPerMm, point.y / UnitsPerMm);
    return points;
}

// A cable with segments of the given orientations ('H' horizontal, 'V' vertical).
void SetOrientations(CVoComponent& cable, const std::string& strOrientations)
{
    // Segment keys are numbered from 1, so "VH" leads to two segments with Orientation1 vertical
    // and Orientation2 horizontal.
    cable.SetNumberOfSegments(static_cast<int>(strOrientations.size()));
    for (std::size_t i = 0; i < strOrientations.size(); ++i)
        cable.SetProperty(
            "Orientation" + std::to_string(i + 1),
            LoadResString(strOrientations[i] == 'H' ? IDS_ORIENTATION_HORIZONTAL : IDS_ORIENTATION_VERTICAL));
}

// Legs are matched by counting the horizontal segments only. For "HVH" the 3 m leg goes to segment
// 1 and the 4 m leg to segment 3, and the 1.5 m leg is dropped because no horizontal segment is
// left for it. "VV" takes no leg at all.
TEST(SegmentLengthsTest, LegsGoToTheHorizontalSegmentsInOrder)
{
    struct Case {
        const char* pszOrientations;
        std::vector<const char*> lengths;  // Length1, Length2, ...; null: not written
    };
    // Legs of 3 m, 4 m and 1.5 m.
    const Case cases[] = {
        {"VHHHV", {nullptr, "3000.00mm", "4000.00mm", "1500.00mm", nullptr}},
        {"HHH", {"3000.00mm", "4000.00mm", "1500.00mm"}},
        {"HVH", {"3000.00mm", nullptr, "4000.00mm"}},
        {"VH", {nullptr, "3000.00mm"}},
        {"VV", {nullptr, nullptr}},
    };
    const auto route = InstallationFixture::Route({{0, 0}, {3000, 0}, {3000, 4000}, {4500, 4000}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszOrientations);
        CVoComponent cable;
        SetOrientations(cable, c.pszOrientations);
        SetSegmentLengthsFromGraphics(cable, *route);
        for (std::size_t n = 0; n < c.lengths.size(); ++n) {
            const std::string key = "Length" + std::to_string(n + 1);
            // A vertical segment must not even get an empty Length key, so the test asks for the
            // key and not for its value.
            if (c.lengths[n] == nullptr)
                EXPECT_FALSE(cable.HasOwnProperty(key)) << key;
            else
                EXPECT_EQ(cable.GetProperty(key), c.lengths[n]) << key;
        }
    }
}

// A spline has no straight legs to share out. Segment 2 is the first horizontal one and takes the
// full curve, and segment 3 gets nothing although it is horizontal too.
TEST(SegmentLengthsTest, CurvedRouteGivesItsWholeLengthToTheFirstHorizontalSegment)
{
    CVoDataCollection route;
    auto spline = std::make_unique<CVoDataSpline>();
    spline->SetPoints({{0, 0}, {2000 * UnitsPerMm, 0}, {2000 * UnitsPerMm, 0}, {2000 * UnitsPerMm, 1000 * UnitsPerMm}});
    route.AddData(std::move(spline));
    // The end points lie about 2236 mm apart (2000 mm one way, 1000 mm the other), so a curve that
    // joins them must be longer than 2000 mm.
    ASSERT_GT(route.GetLength(), 2000 * UnitsPerMm);

    CVoComponent cable;
    SetOrientations(cable, "VHHV");
    SetSegmentLengthsFromGraphics(cable, route);
    // Dividing by the floating-point 1000.0 turns units into millimetres and keeps the fraction
    // for the two decimals.
    EXPECT_EQ(cable.GetProperty("Length2"), Format("%.2fmm", route.GetLength() / 1000.0));
    for (const char* pszKey : {"Length1", "Length3", "Length4"})
        EXPECT_FALSE(cable.HasOwnProperty(pszKey)) << pszKey;
}

TEST(SegmentLengthsTest, LegLengthIsTheStraightDistance)
{
    // These are units, not millimetres: 3000 and 4000 units are legs of 3 mm and 4 mm, which gives
    // 5 mm.
    EXPECT_EQ(FormatRouteLegLength(CPoint(0, 0), CPoint(3000, 4000)), "5.00mm");
    EXPECT_EQ(FormatRouteLegLength(CPoint(1000, 1000), CPoint(1000, 1000)), "0.00mm");
    // The distance of 2000000000 units still fits a signed 32-bit integer, but its square does
    // not, so this fails if the sum of squares is formed in 32 bits.
    EXPECT_EQ(FormatRouteLegLength(CPoint(-1000000000, 0), CPoint(1000000000, 0)), "2000000.00mm");
}

// A small installation: the panel P feeds the junction box J, J feeds the outlets A and B, and
// A feeds the outlet C. Every cable runs from its object to that object's source.
class CableRoutesTest : public PanelJunctionFixture {
protected:
    CableRoutesTest()
    {
        UseOnePage(6000, 4000);

        // Plan symbols the size they are drawn at on a page of a few metres.
        SymbolMap["outlet"] = SocketSymbol();
        // The IDs panel, junction and outletA come from the base class and must be set before they
        // are fed and connected below.
        AddPanelJunctionAndOutlet();
        outletB = AddAt(kOutlet, 5000, 2800);
        outletC = AddAt(kOutlet, 2000, 3200);
        Feed(panel, junction);
        Feed(junction, outletA);
        Feed(junction, outletB);
        Feed(outletA, outletC);
        // Connect names the source first, yet the points run the other way: cableJ starts at the
        // junction (3000, 2000) and ends at the panel (1000, 600).
        cableJ = Connect(panel, junction, {{3000, 2000}, {1000, 2000}, {1000, 600}});
        cableA = Connect(junction, outletA, {{3500, 3200}, {3500, 2000}, {3000, 2000}});
        cableB = Connect(junction, outletB, {{5000, 2800}, {5000, 2000}, {3000, 2000}});
        // This cable joins two outlets and has no end at the junction, so it is the one that must
        // stay put when the junction moves.
        cableC = Connect(outletA, outletC, {{2000, 3200}, {3500, 3200}});
        Label(panel, "QE", -260);
        Label(junction, "J1", -230);
        Label(outletA, "X1", 210);
        Label(outletB, "X2", 210);
        Label(outletC, "X3", 210);
    }

    // A socket outlet: a half circle on its wall line, 200 mm across.
    static std::unique_ptr<CVoDataCollection> SocketSymbol()
    {
        auto symbol = std::make_unique<CVoDataCollection>();
        auto arc = std::make_unique<CVoDataEllipse>();
        arc->m_nRadiusX = 100 * kMm;
        arc->m_nRadiusY = 100 * kMm;
        // Half a turn gives the arc, and the line from -100 mm to 100 mm below closes it along its
        // diameter.
        arc->m_dStartAngle = 0;
        arc->m_dEndAngle = 180;
        arc->SetPenWidth(20 * kMm);
        symbol->AddData(std::move(arc));
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(-100 * kMm, 0);
        line->SetEnd(100 * kMm, 0);
        line->SetPenWidth(20 * kMm);
        symbol->AddData(std::move(line));
        return symbol;
    }

    // The object's name written beside its symbol, dy mm above its reference point.
    void Label(int nID, const char* pszName, int dyMm)
    {
        // The text goes into the symbol's own collection, so it is part of the symbol and not a
        // separate drawing on the page.
        CVoDataCollection* symbol = SymbolOf(nID);
        const CPoint reference = symbol->GetReferencePoint();
        symbol->AddData(CVoDataText::CreateText(pszName, reference.x, reference.y + dyMm * kMm, 120 * kMm,
                                                HALIGN_CENTER, VALIGN_MIDDLE));
    }

    // Moves the object's symbol to (x, y) mm and has its cables follow.
    void MoveTo(int nID, int xMm, int yMm)
    {
        CVoDataCollection* symbol = SymbolOf(nID);
        const CPoint reference = symbol->GetReferencePoint();
        // Offset takes a distance, so the target is reduced by the present reference point; moving
        // twice to the same place shifts nothing the second time.
        symbol->Offset(xMm * kMm - reference.x, yMm * kMm - reference.y);
        project.RerouteCablesOfObject(&ObjectAt(static_cast<std::uint16_t>(nID)), TREE_INSTALLATION);
    }

    std::string LengthOf(int nCableID) { return ObjectAt(static_cast<std::uint16_t>(nCableID)).GetProperty("Length"); }
    // The symbol of a cable is its route, so these are the points as they are drawn.
    std::vector<CPoint> RouteOf(int nCableID) { return RoutePointsMm(*SymbolOf(nCableID)); }

    // -1 means not created yet; the first fixture test asserts that no cable ID still has this
    // value.
    int outletB = -1;
    int outletC = -1;
    int cableB = -1;
    int cableC = -1;
};

TEST_F(CableRoutesTest, CablesHangBelowTheirObjectsWithTheLengthsOfTheirRoutes)
{
    for (int cable : {cableJ, cableA, cableB, cableC})
        ASSERT_NE(cable, -1);
    EXPECT_EQ(NodeOf(cableJ)->GetParent(), NodeOf(junction));
    EXPECT_EQ(NodeOf(cableA)->GetParent(), NodeOf(outletA));
    EXPECT_EQ(project.GetSourceObjectId(junction), panel);
    EXPECT_EQ(project.GetSourceObjectId(outletC), outletA);
    // An object without a source and an ID that belongs to no object give the same answer, -1.
    EXPECT_EQ(project.GetSourceObjectId(panel), -1);
    EXPECT_EQ(project.GetSourceObjectId(999), -1);

    // The panel hangs at 1 m, so its cable rises by that much.
    EXPECT_EQ(LengthOf(cableJ), "4400.00mm");
    // Without a rise the length is the sum of the legs: 1200 + 500 mm here, 800 + 2000 mm for
    // cableB and a single leg for cableC. The length of cableJ above is 2000 + 1400 mm plus the
    // 1000 mm rise.
    EXPECT_EQ(LengthOf(cableA), "1700.00mm");
    EXPECT_EQ(LengthOf(cableB), "2800.00mm");
    EXPECT_EQ(LengthOf(cableC), "1500.00mm");
}

// The junction goes from (3000, 2000) to (3000, 1200). The corner next to it has to follow, so in
// cableJ (1000, 2000) becomes (1000, 1200) while the panel end stays. The longest leg of cableJ
// then runs from x 3000 to x 1000, which puts its tag at x 2000.
TEST_F(CableRoutesTest, MovingAnObjectMovesTheEndsOfItsCablesAndTheirLengthsFollow)
{
    const std::vector<CPoint> untouched = RouteOf(cableC);
    MoveTo(junction, 3000, 1200);

    // Its own cable starts at it; the corner keeps the legs orthogonal.
    EXPECT_EQ(RouteOf(cableJ), (std::vector<CPoint>{{3000, 1200}, {1000, 1200}, {1000, 600}}));
    // Drawn legs of 2000 + 600 mm plus the rise of 1000 mm. The horizontal runs checked next hold
    // the legs alone, without the rise.
    EXPECT_EQ(LengthOf(cableJ), "3600.00mm");
    EXPECT_EQ(HorizontalRuns(ObjectAt(static_cast<std::uint16_t>(cableJ)), "Length"),
              (std::vector<std::string>{"2000.00mm", "600.00mm"}));
    // The cables of the objects it feeds end at it.
    EXPECT_EQ(RouteOf(cableA), (std::vector<CPoint>{{3500, 3200}, {3500, 1200}, {3000, 1200}}));
    // The leg at outletA grows from 1200 to 2000 mm and the 500 mm leg keeps its length.
    EXPECT_EQ(LengthOf(cableA), "2500.00mm");
    EXPECT_EQ(RouteOf(cableB), (std::vector<CPoint>{{5000, 2800}, {5000, 1200}, {3000, 1200}}));
    EXPECT_EQ(LengthOf(cableB), "3600.00mm");
    EXPECT_EQ(HorizontalRuns(ObjectAt(static_cast<std::uint16_t>(cableB)), "Length"),
              (std::vector<std::string>{"1600.00mm", "2000.00mm"}));
    // A cable further away stays.
    EXPECT_EQ(RouteOf(cableC), untouched);
    EXPECT_EQ(LengthOf(cableC), "1500.00mm");
    // The tag of a cable hangs in the middle of its longest leg.
    EXPECT_EQ(SymbolOf(cableJ)->GetReferencePoint(), CPoint(2000 * kMm, 1200 * kMm));
}

TEST_F(CableRoutesTest, InstallationPageBeforeAndAfterAMoveMatchesItsGoldenImages)
{
    ExpectMatchesGolden(render_sheet::RenderImage(Page(), 900, 600), "cable-routes-before-move", "model");
    MoveTo(junction, 3000, 1200);
    // Outlet C now lies 2000 mm from outlet A instead of 1500 mm, so the second image also covers
    // a cable without a corner.
    MoveTo(outletC, 1500, 3200);
    ExpectMatchesGolden(render_sheet::RenderImage(Page(), 900, 600), "cable-routes-after-move", "model");
}

TEST_F(CableRoutesTest, CableOfAHighObjectRisesToItAndItsLengthTakesTheRise)
{
    ObjectAt(static_cast<std::uint16_t>(outletB)).SetProperty("FixationHeight", "1200.00mm");
    // Only a property has changed and no symbol has moved, so an update is enough and no rerouting
    // is asked for. The object passed is the cable itself, not the outlet.
    project.UpdateCablesOfObject(&ObjectAt(static_cast<std::uint16_t>(cableB)), TREE_INSTALLATION);
    const CVoComponent& cable = ObjectAt(static_cast<std::uint16_t>(cableB));
    EXPECT_EQ(cable.GetHeight(), 1200 * kMm);
    // The legs still measure 2800 mm, and the rise of 1200 mm is added to them.
    EXPECT_EQ(LengthOf(cableB), "4000.00mm");
}

TEST_F(CableRoutesTest, NothingMovesForAnObjectWithoutNodeOrCables)
{
    const std::vector<CPoint> before = RouteOf(cableA);
    CVoComponent stranger;
    project.RerouteCablesOfObject(&stranger, TREE_INSTALLATION);
    project.UpdateCablesOfObject(&stranger, TREE_INSTALLATION);
    project.RerouteCablesOfObject(nullptr, TREE_INSTALLATION);
    // Cables A and B share the junction as their source, but a move of outlet B concerns only the
    // end of its own cable.
    MoveTo(outletB, 5200, 2800);
    EXPECT_EQ(RouteOf(cableA), before);
    // There is nothing to compare after this call; the test passes if it returns.
    project.MoveCableEnd(nullptr, CPoint(), true);
}

}  // namespace
