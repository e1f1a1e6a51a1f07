#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/RecordingDC.h"
#include "support/InstallationFixture.h"

namespace {

constexpr int kMm = UnitsPerMm;
constexpr CPoint kUntouched(-7, -7);

CPoint Mm(int x, int y) { return CPoint(x * kMm, y * kMm); }

// Walls are 1000 mm by 100 mm around their reference point; the page catches within 100 mm.
class BuildingSnapTest : public InstallationFixture {
protected:
    static constexpr std::uint16_t kWindow = 40;
    static constexpr std::uint16_t kDoor = 41;
    static constexpr std::uint16_t kOuterCorner = 42;

    BuildingSnapTest()
    {
        Kind(kWindow, DEVTYPE_BUILDING_WINDOW, {{"Image", "Opening.xml"}});
        Kind(kDoor, DEVTYPE_BUILDING_DOOR, {{"Image", "Opening.xml"}});
        Kind(kOuterCorner, DEVTYPE_CHANNEL_OUTER_CORNER, {{"Image", "Riser.xml"}});
        SymbolMap["opening"] = Box(900 * kMm, 100 * kMm);
        Page().SetSnapSize(100 * kMm);
    }

    int WallAt(int xMm, int yMm, const char* pszAngle = "0.00")
    {
        const int id = AddAt(kWall, xMm, yMm);
        project.ApplyComponentProperty(project.GetObject(id, TREE_INSTALLATION), "Angle", pszAngle, TREE_INSTALLATION);
        return id;
    }

    // A moving outline as the tools hand it over: a box with its reference point at the point.
    static std::unique_ptr<CVoDataCollection> MovingBox(int nLength, int nWidth, CPoint at)
    {
        auto moving = Box(nLength, nWidth);
        moving->Offset(at.x, at.y);
        return moving;
    }

    CPoint Snap(const CVoDataCollection& moving, DeviceType type, CPoint pointer, CPoint proposed, int nOwnId = -1)
    {
        m_snapped = -1;
        m_caught = kUntouched;
        return project.SnapToWallsAndChannels(moving, type, nOwnId, 0, TREE_INSTALLATION, pointer, proposed, &m_snapped,
                                              &m_caught);
    }

    void AddBackground(const std::vector<std::pair<CPoint, CPoint>>& linesMm)
    {
        auto background = std::make_unique<CVoDataCollection>();
        for (const auto& [from, to] : linesMm) {
            auto line = std::make_unique<CVoDataLine>();
            line->SetStart(from.x * kMm, from.y * kMm);
            line->SetEnd(to.x * kMm, to.y * kMm);
            background->AddData(std::move(line));
        }
        background->SetKind(KIND_BACKGROUND);
        Page().AddObject(std::move(background));
    }

    int m_snapped = -1;
    CPoint m_caught;
};

// The distance of the point from the line through the wall's reference point along its angle.
double OffCentreLine(CPoint point, CPoint reference, double degrees)
{
    const double a = degrees * 3.14159265358979323846 / 180.0;
    return std::abs(-(point.x - reference.x) * std::sin(a) + (point.y - reference.y) * std::cos(a));
}

struct OpeningCase {
    const char* name;
    DeviceType type;
    const char* angle;
    int wallX, wallY;        // mm
    int pointerX, pointerY;  // mm
    bool keepsX;             // an upright wall moves only the other axis
};

class BuildingSnapOpeningTest : public BuildingSnapTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(BuildingSnapOpeningTest, LandsOnTheCentreLineOfTheWallUnderThePointer)
{
    const OpeningCase& c = GetParam();
    WallAt(2000, 500);  // elsewhere on the page
    const int wall = WallAt(c.wallX, c.wallY, c.angle);
    const auto moving = MovingBox(900 * kMm, 100 * kMm, Mm(c.pointerX, c.pointerY));

    const CPoint pointer = Mm(c.pointerX, c.pointerY);
    const CPoint result = Snap(*moving, c.type, pointer, pointer);

    const CPoint reference = SymbolOf(wall)->GetReferencePoint();
    const double angle = project.GetObject(wall, TREE_INSTALLATION)->GetAngle();
    EXPECT_LE(OffCentreLine(result, reference, angle), 5.0) << result.x << "," << result.y;
    EXPECT_LE(std::abs(result.x - pointer.x), 100 * kMm);
    if (c.keepsX) {
        EXPECT_EQ(result.x, pointer.x);
    }
    // The caller turns the opening to the angle of the wall it reports.
    EXPECT_EQ(m_snapped, wall);
    EXPECT_EQ(m_caught, result);
}

INSTANTIATE_TEST_SUITE_P(
    Walls, BuildingSnapOpeningTest,
    ::testing::Values(
        OpeningCase{"WindowOnAHorizontalWall", DEVTYPE_BUILDING_WINDOW, "0.00", 5000, 5000, 5200, 5030, true},
        OpeningCase{"DoorOnAVerticalWall", DEVTYPE_BUILDING_DOOR, "90.00", 5000, 5000, 5030, 4800, false},
        OpeningCase{"WindowOnAnObliqueWall", DEVTYPE_BUILDING_WINDOW, "30.00", 5000, 5000, 5200, 5145, false},
        OpeningCase{"DoorOnAWallTurnedBack", DEVTYPE_BUILDING_DOOR, "330.00", 5000, 5000, 5200, 4870, false},
        // Below the page origin the centre line is taken as everywhere else.
        OpeningCase{"WindowOnAnObliqueWallAtNegativeY", DEVTYPE_BUILDING_WINDOW, "30.00", 5000, -3000, 5200, -2855,
                    false},
        OpeningCase{"DoorOnAnObliqueWallAcrossTheOrigin", DEVTYPE_BUILDING_DOOR, "45.00", 0, 0, 100, 130, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Placed through the drop the tools call, an opening leaves its own angle and the angle it was
// dropped at for the angle of the wall it lands on, and sits on the wall's centre line.
TEST_F(BuildingSnapTest, AWindowDroppedOntoAnObliqueWallTakesTheWallsAngle)
{
    for (const bool bCopy : {false, true}) {
        const int wall = WallAt(5000, 5000, "30.00");
        const int window = AddAt(kWindow, 1000, 1000);
        project.ApplyComponentProperty(project.GetObject(window, TREE_INSTALLATION), "Angle", "90.00",
                                       TREE_INSTALLATION);
        const CRect client(0, 0, 1200, 800);
        CRecordingDC dc{CSize(1200, 800)};
        project.ZoomToPage(dc, client, 0, TREE_INSTALLATION);
        Page().PrepareDC(dc, client);
        const CPoint pointer = dc.LPtoDP(Mm(5200, 5145));
        project.SetSelectedId(window, TREE_INSTALLATION);
        const std::size_t before = project.m_mapInstallationObjects.size();
        ASSERT_TRUE(project.OnDropSelectedByPoint(dc, client, 0, TREE_INSTALLATION, pointer, bCopy, 90.0f));
        const int placed = bCopy ? project.GetSelectedId(TREE_INSTALLATION) : window;
        EXPECT_EQ(project.m_mapInstallationObjects.size(), before + (bCopy ? 1 : 0));
        ASSERT_NE(SymbolOf(placed), nullptr) << bCopy;
        EXPECT_DOUBLE_EQ(project.GetObject(placed, TREE_INSTALLATION)->GetAngle(), 30.0) << bCopy;
        EXPECT_LE(OffCentreLine(SymbolOf(placed)->GetReferencePoint(), SymbolOf(wall)->GetReferencePoint(), 30.0), 5.0)
            << bCopy;
        // Out of the way of the next case.
        Page().RemoveObject(SymbolOf(placed));
        Page().RemoveObject(SymbolOf(wall));
    }
}

TEST_F(BuildingSnapTest, AnOpeningAwayFromEveryWallAndOtherElementsKeepTheirPosition)
{
    const int wall = WallAt(5000, 5000);
    const auto moving = MovingBox(900 * kMm, 100 * kMm, Mm(5200, 5030));
    // Not over the wall.
    EXPECT_EQ(Snap(*moving, DEVTYPE_BUILDING_WINDOW, Mm(5200, 5200), Mm(5200, 5200)), Mm(5200, 5200));
    EXPECT_EQ(m_snapped, -1);
    EXPECT_EQ(m_caught, kUntouched);
    // A socket outlet and a luminaire are no building elements; the wall is not met by itself.
    EXPECT_EQ(Snap(*moving, DEVTYPE_CONSUMER, Mm(5200, 5030), Mm(5200, 5030)), Mm(5200, 5030));
    EXPECT_EQ(Snap(*moving, DEVTYPE_BUILDING_WINDOW, Mm(5200, 5030), Mm(5200, 5030), wall), Mm(5200, 5030));
    EXPECT_EQ(m_snapped, -1);
    // Only installation pages that exist.
    EXPECT_EQ(project.SnapToWallsAndChannels(*moving, DEVTYPE_BUILDING_WINDOW, -1, 0, TREE_CIRCUIT, Mm(5200, 5030),
                                             Mm(5200, 5030), nullptr, nullptr),
              Mm(5200, 5030));
    EXPECT_EQ(project.SnapToWallsAndChannels(*moving, DEVTYPE_BUILDING_WINDOW, -1, 3, TREE_INSTALLATION, Mm(5200, 5030),
                                             Mm(5200, 5030), nullptr, nullptr),
              Mm(5200, 5030));
}

struct JoinCase {
    const char* name;
    DeviceType type;
    int length, width;     // mm, of the moving box
    int dx, dy;            // mm: where its lower-left corner stands from the wall's lower-right corner
    int expectX, expectY;  // mm: the corrected reference point
    bool snapped;
};

// A fixed wall centred at (3000, 3000) mm, corners (2500, 2950) to (3500, 3050).
class BuildingSnapJoinTest : public BuildingSnapTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(BuildingSnapJoinTest, CornersJoinAndEdgesLineUpWithinTheSnapSize)
{
    const JoinCase& c = GetParam();
    const int wall = WallAt(3000, 3000);
    // The moving box's lower-left corner at the wall's lower-right one, moved by (dx, dy).
    const CPoint reference = Mm(3500 + c.length / 2 + c.dx, 2950 + c.width / 2 + c.dy);
    const auto moving = MovingBox(c.length * kMm, c.width * kMm, reference);

    const CPoint result = Snap(*moving, c.type, reference, reference);

    EXPECT_EQ(result, Mm(c.expectX, c.expectY));
    EXPECT_EQ(m_snapped, c.snapped ? wall : -1);
}

INSTANTIATE_TEST_SUITE_P(Walls, BuildingSnapJoinTest,
                         ::testing::Values(
                             // Corner to corner, whatever the grid gave.
                             JoinCase{"WallCornerNear", DEVTYPE_BUILDING_WALL, 1000, 100, 30, -20, 4000, 3000, true},
                             JoinCase{"WallCornerOverlapping", DEVTYPE_BUILDING_WALL, 1000, 100, -20, 30, 4000, 3000,
                                      true},
                             // Too far for a corner, near enough for the wall's right face: x lines up, y stays.
                             JoinCase{"WallFaceOnly", DEVTYPE_BUILDING_WALL, 1000, 100, 90, 180, 4000, 3180, true},
                             JoinCase{"WallTooFar", DEVTYPE_BUILDING_WALL, 1000, 100, 150, 0, 4150, 3000, false},
                             JoinCase{"DuctCorner", DEVTYPE_BUILDING_WALL_DUCT, 200, 200, 10, 10, 3600, 3050, true},
                             // Channel pieces catch on walls as walls do: a 100 mm trunking run on from the wall's
                             // end, an elbow and a tee above its upper face.
                             JoinCase{"ChannelCorner", DEVTYPE_CHANNEL_HORIZONTAL, 500, 100, -25, 20, 3750, 3000, true},
                             JoinCase{"ElbowOnTheFace", DEVTYPE_CHANNEL_ELBOW, 100, 100, -800, 130, 2750, 3100, true},
                             JoinCase{"TeeTooFar", DEVTYPE_CHANNEL_TEE, 100, 100, -800, 230, 2750, 3230, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingSnapTest, ACornerOfAnObliqueWallOrARoomIsJoinedExactly)
{
    const int wall = WallAt(3000, 3000, "30.00");
    std::vector<CPoint> corners;
    SymbolOf(wall)->GetPolygonPoints(corners);
    ASSERT_FALSE(corners.empty());
    const CPoint corner = corners.front();
    // A thick wall's first corner 50 mm beside it, its other corners far from the wall's.
    auto moving = MovingBox(1000 * kMm, 400 * kMm, CPoint(0, 0));
    std::vector<CPoint> own;
    moving->GetPolygonPoints(own);
    moving->Offset(corner.x - own.front().x + 40 * kMm, corner.y - own.front().y - 30 * kMm);
    const CPoint start = moving->GetReferencePoint();

    const CPoint result = Snap(*moving, DEVTYPE_BUILDING_WALL, start, start);

    EXPECT_EQ(result, CPoint(start.x - 40 * kMm, start.y + 30 * kMm));
    EXPECT_EQ(m_snapped, wall);
    EXPECT_EQ(m_caught, corner);

    // A room's corner catches a wall as well.
    auto outline = Box(4000 * kMm, 3000 * kMm);
    outline->Offset(8000 * kMm, 8000 * kMm);
    ASSERT_TRUE(project.AddRoom(outline.get(), Page()));
    const int room = project.m_nSelectedInstallationId;
    outline.release();
    const auto beside = MovingBox(1000 * kMm, 300 * kMm, Mm(6520, 9370));
    EXPECT_EQ(Snap(*beside, DEVTYPE_BUILDING_WALL, Mm(6520, 9370), Mm(6520, 9370)), Mm(6500, 9350));
    EXPECT_EQ(m_snapped, room);
}

TEST_F(BuildingSnapTest, ChannelPiecesFollowTheWallLinesOfTheBackground)
{
    // Wall lines off the 100 mm grid; an oblique line is no guide.
    AddBackground({{{1015, 0}, {1015, 6000}}, {{0, 2010}, {6000, 2010}}, {{0, 0}, {6000, 6000}}});

    // A corner piece takes the vertical and the horizontal line under the pointer that lie
    // nearer to it than the grid point, each axis on its own.
    const auto corner = MovingBox(80 * kMm, 80 * kMm, Mm(1030, 2040));
    EXPECT_EQ(Snap(*corner, DEVTYPE_CHANNEL_INNER_CORNER, Mm(1030, 2040), Mm(1000, 2000)), Mm(1015, 2010));
    EXPECT_EQ(m_caught, Mm(1015, 2010));
    EXPECT_EQ(Snap(*corner, DEVTYPE_CHANNEL_OUTER_CORNER, Mm(1030, 3000), Mm(1000, 3000)), Mm(1015, 3000));
    EXPECT_EQ(Snap(*corner, DEVTYPE_CHANNEL_OUTER_CORNER, Mm(1030, 3000), Mm(1020, 3000)), Mm(1020, 3000));

    // A straight piece lays its outline onto the line: its left edge from 1020 mm to 1015 mm.
    const auto straight = MovingBox(100 * kMm, 50 * kMm, Mm(1070, 4000));
    EXPECT_EQ(Snap(*straight, DEVTYPE_CHANNEL_HORIZONTAL, Mm(1070, 4000), Mm(1100, 4000)), Mm(1065, 4000));
    EXPECT_EQ(m_caught.x, 1015 * kMm);
    // Its lower edge from 2030 mm down onto the horizontal line.
    const auto low = MovingBox(100 * kMm, 50 * kMm, Mm(3000, 2055));
    EXPECT_EQ(Snap(*low, DEVTYPE_CHANNEL_VERTICAL, Mm(3000, 2055), Mm(3000, 2100)), Mm(3000, 2035));

    // Walls and wall ducts do not follow the background.
    EXPECT_EQ(Snap(*straight, DEVTYPE_BUILDING_WALL, Mm(1070, 4000), Mm(1100, 4000)), Mm(1100, 4000));
    EXPECT_EQ(Snap(*straight, DEVTYPE_BUILDING_WALL_DUCT, Mm(1070, 4000), Mm(1100, 4000)), Mm(1100, 4000));
    EXPECT_EQ(m_caught, kUntouched);
}

struct ResizeCase {
    const char* name;
    int firstX, firstY;    // mm
    int expectX, expectY;  // mm, from the dragged point (6000, 6000)
};

class BuildingSnapResizeTest : public BuildingSnapTest, public ::testing::WithParamInterface<ResizeCase> {
protected:
    // Thinner than the wall, so that a point near one face is not near the other.
    BuildingSnapResizeTest() { Page().SetSnapSize(40 * kMm); }
};

// The fixed wall spans (2500, 2950) to (3500, 3050).
TEST_P(BuildingSnapResizeTest, TheDraggedHandleIsCaughtByTheEdgesNearTheAnchor)
{
    const ResizeCase& c = GetParam();
    WallAt(3000, 3000);
    WallAt(8000, 8000, "30.00");  // oblique walls have no edges to catch on
    const CPoint result = project.SnapResizeToWallsAndChannels(DEVTYPE_BUILDING_WALL, -1, 0, TREE_INSTALLATION,
                                                               Mm(c.firstX, c.firstY), Mm(6000, 6000));
    EXPECT_EQ(result, Mm(c.expectX, c.expectY));
}

INSTANTIATE_TEST_SUITE_P(Edges, BuildingSnapResizeTest,
                         ::testing::Values(ResizeCase{"NearTheLeftEdge", 2470, 3000, 2500, 6000},
                                           ResizeCase{"NearTheRightEdge", 3530, 3000, 3500, 6000},
                                           ResizeCase{"NearTheLowerFace", 3000, 2920, 6000, 2950},
                                           ResizeCase{"NearTheUpperFace", 3000, 3070, 6000, 3050},
                                           ResizeCase{"AtTheCorner", 3530, 3070, 3500, 3050},
                                           ResizeCase{"Away", 3000, 3500, 6000, 6000},
                                           ResizeCase{"NearTheObliqueWall", 8000, 8000, 6000, 6000}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BuildingSnapTest, ResizeLeavesOtherElementsPagesAndItsOwnWallAlone)
{
    Page().SetSnapSize(40 * kMm);
    const int wall = WallAt(3000, 3000);
    const CPoint first = Mm(3530, 3000);
    const CPoint second = Mm(6000, 6000);
    EXPECT_EQ(project.SnapResizeToWallsAndChannels(DEVTYPE_CHANNEL_VERTICAL, -1, 0, TREE_INSTALLATION, first, second),
              Mm(3500, 6000));
    EXPECT_EQ(project.SnapResizeToWallsAndChannels(DEVTYPE_BUILDING_WALL, wall, 0, TREE_INSTALLATION, first, second),
              second);
    EXPECT_EQ(project.SnapResizeToWallsAndChannels(DEVTYPE_BUILDING_WINDOW, -1, 0, TREE_INSTALLATION, first, second),
              second);
    EXPECT_EQ(project.SnapResizeToWallsAndChannels(DEVTYPE_BUILDING_WALL, -1, 0, TREE_CABINET, first, second), second);
    EXPECT_EQ(project.SnapResizeToWallsAndChannels(DEVTYPE_BUILDING_WALL, -1, 5, TREE_INSTALLATION, first, second),
              second);
}

}  // namespace
