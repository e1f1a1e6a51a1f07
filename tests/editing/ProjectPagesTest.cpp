/*
 * Exercises how a project finds, zooms and draws its pages, mostly by recording the drawing calls
 * and counting or comparing them. An arc between two connected objects shows up as one PolyBezier
 * call, a mark on a vertical cable segment as an Ellipse, so the tests can count what was drawn
 * without looking at pixels. Small tests pin the geometry of the single shapes, and a second
 * fixture furnishes a whole flat and compares its rendering with golden images. Both fixtures
 * start with the pan switch off, since a live pan leaves the connections out.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/PageMarks.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/Viewpoint.h"
#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"
#include "support/GoldenImage.h"
#include "support/InstallationFixture.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"

namespace {

constexpr int kMm = UnitsPerMm;
const CRect kClient(0, 0, 1400, 1000);

class ProjectPagesTest : public InstallationFixture {
protected:
    // Turns the guides on, because without them a page is drawn with no connection arcs and the
    // counts below would be 0.
    ProjectPagesTest() { project.GetActiveViewpoint()->m_bGuides = true; }

    // A panel with a socket below it and a second socket below that one, each with its symbol.
    void BuildChain()
    {
        AddObject(1, kPanelAssembly);
        AddObject(2, kSocketAssembly, 1);
        AddObject(3, kSocketAssembly, 2);
        PlaceSymbol(Page(), 1, CPoint(1000 * kMm, 1000 * kMm));
        PlaceSymbol(Page(), 2, CPoint(3000 * kMm, 1000 * kMm));
        PlaceSymbol(Page(), 3, CPoint(3000 * kMm, 4000 * kMm));
    }

    // Draws the connections alone, without the rest of the page, so that each PolyBezier call
    // counted is one arc.
    int CountArcs(int nPage = 0)
    {
        CRecordingDC dc(CSize(1400, 1000));
        project.DrawConnections(dc, kClient, nPage, TREE_INSTALLATION);
        return dc.Count("PolyBezier");
    }

    // Both globals are false when a test starts, whatever was in them before; some tests then
    // write to them directly.
    ScopedOverride<bool> m_pan{PanRedrawInProgress, false};
    ScopedOverride<bool> m_scaleBar{PrintScaleBar, false};
};

TEST_F(ProjectPagesTest, PagesAreFoundByKindAndIndexOnly)
{
    EXPECT_EQ(project.GetPaper(0, TREE_INSTALLATION), &Page());
    // An index past the end or below zero gives null, and so does a tree whose pages do not exist
    // yet. Callers therefore have to check the result.
    EXPECT_EQ(project.GetPaper(1, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(project.GetPaper(-1, TREE_INSTALLATION), nullptr);
    EXPECT_EQ(project.GetPaper(0, TREE_CIRCUIT), nullptr);
    EXPECT_EQ(project.GetPaper(0, TREE_PROJECT), nullptr);
    EXPECT_EQ(project.GetCircuitPageCount(), 0);

    CVoPanel* panel = project.CreatePanelData();
    CVoPaper* circuit = panel->AddCircuitPage();
    EXPECT_EQ(project.GetPaper(0, TREE_CIRCUIT), circuit);
    // The new circuit page is found under its own tree only; the cabinet tree of the same panel
    // still has no page 0.
    EXPECT_EQ(project.GetPaper(0, TREE_CABINET), nullptr);
    EXPECT_EQ(project.GetCircuitPageCount(), 1);

    Page().SetProperty("PageLabelID", "Piano terra");
    EXPECT_EQ(project.GetInstallationPageCount(), 1);
    EXPECT_EQ(project.GetInstallationPageLabel(0), "Piano terra");
    // A label asked for past the last page is an empty string, not a failure.
    EXPECT_EQ(project.GetInstallationPageLabel(1), "");
}

TEST_F(ProjectPagesTest, ZoomingWithoutAPageReportsFailure)
{
    CRecordingDC dc(CSize(1400, 1000));
    // Page 3 does not exist, and no panel has been created here, so there is no circuit or cabinet
    // page 0 either. Each zoom call has to report that by its result.
    EXPECT_FALSE(project.ZoomToPage(dc, kClient, 3, TREE_INSTALLATION));
    EXPECT_FALSE(project.ZoomIn(dc, kClient, 3, TREE_INSTALLATION));
    EXPECT_FALSE(project.ZoomOut(dc, kClient, 0, TREE_CIRCUIT));
    EXPECT_FALSE(project.ZoomToRect(dc, kClient, 3, TREE_INSTALLATION, CRect(0, 0, 100, 100)));
    EXPECT_FALSE(project.ZoomAtPoint(dc, kClient, 0, TREE_CABINET, CPoint(10, 10), true));

    EXPECT_TRUE(project.ZoomToPage(dc, kClient, 0, TREE_INSTALLATION));
    EXPECT_TRUE(project.ZoomIn(dc, kClient, 0, TREE_INSTALLATION));
    EXPECT_GT(Page().GetZoom(), 1.0);
}

TEST_F(ProjectPagesTest, WheelOutAtThePageViewReportsNoChange)
{
    CRecordingDC dc(CSize(1400, 1000));
    project.ZoomToPage(dc, kClient, 0, TREE_INSTALLATION);
    const double zoom = Page().GetZoom();
    // The page view is as far out as the wheel goes: a step out returns false and leaves the zoom
    // exactly as it was, while a step in from the same point succeeds.
    EXPECT_FALSE(project.ZoomAtPoint(dc, kClient, 0, TREE_INSTALLATION, CPoint(700, 500), false));
    EXPECT_EQ(Page().GetZoom(), zoom);
    EXPECT_TRUE(project.ZoomAtPoint(dc, kClient, 0, TREE_INSTALLATION, CPoint(700, 500), true));
}

TEST_F(ProjectPagesTest, ViewpointsWrapBothWays)
{
    project.AddViewpoint("Luce");
    project.AddViewpoint("Prese");
    // The fixture brings one viewpoint of its own, so the two added here make three and index 2 is
    // the last.
    ASSERT_EQ(project.m_arrViewpoints.size(), 3u);
    project.m_nActiveViewpoint = 2;
    // Stepping forward from index 2 wraps the index to 0 but returns 3, so the result is not the
    // new index in that case. Stepping back from 0 returns 2, which is the new index.
    EXPECT_EQ(project.SelectNextViewpoint(), 3);
    EXPECT_EQ(project.m_nActiveViewpoint, 0);
    EXPECT_EQ(project.SelectPreviousViewpoint(), 2);
    EXPECT_EQ(project.m_nActiveViewpoint, 2);
    EXPECT_EQ(project.SelectPreviousViewpoint(), 1);
}

TEST_F(ProjectPagesTest, WithoutViewpointsSelectingAnotherChangesNothing)
{
    project.m_arrViewpoints.clear();
    project.m_nActiveViewpoint = 0;
    // With an empty list both directions return 0 and the index stays put.
    EXPECT_EQ(project.SelectNextViewpoint(), 0);
    EXPECT_EQ(project.SelectPreviousViewpoint(), 0);
    EXPECT_EQ(project.m_nActiveViewpoint, 0);
}

TEST_F(ProjectPagesTest, ConnectionsFollowTheTreeAndTheSwitches)
{
    BuildChain();
    // One arc runs from object 1 to 2 and one from 2 to 3.
    EXPECT_EQ(CountArcs(), 2);

    // A connection that its cable already shows is left to the cable.
    AddObject(4, kCableAssembly, 3);
    // A cable hangs below the object it feeds, so the cable under object 3 stands for the
    // connection from 2 to 3. That arc is dropped and the one from 1 to 2 remains.
    EXPECT_TRUE(project.HasChildCable(*NodeOf(3)));
    EXPECT_FALSE(project.HasChildCable(*NodeOf(2)));
    EXPECT_EQ(CountArcs(), 1);
    // With the cables switched off nothing else shows that connection, so its arc comes back and
    // the count returns to 2.
    project.GetActiveViewpoint()->m_bCables = false;
    EXPECT_EQ(CountArcs(), 2);

    ObjectAt(2).SetVisible(false);
    EXPECT_EQ(CountArcs(), 0) << "a hidden object ends both of its connections";
    ObjectAt(2).SetVisible(true);

    // Goes through DrawPage instead of CountArcs, to check the guides switch where a whole page is
    // drawn.
    project.GetActiveViewpoint()->m_bGuides = false;
    CRecordingDC dc(CSize(1400, 1000));
    project.DrawPage(dc, kClient, 0, TREE_INSTALLATION);
    EXPECT_EQ(dc.Count("PolyBezier"), 0);
}

TEST_F(ProjectPagesTest, AConnectionBetweenTwoPagesIsDrawnOnNeither)
{
    BuildChain();
    project.AddInstallationPage();
    // Object 3 keeps its place in the tree and only its symbol changes pages. The arc from 1 to 2
    // stays on the first page, and the one from 2 to 3 has an end on each page, so neither draws
    // it.
    Page().RemoveObject(Page().FindSymbolInstance(3));
    PlaceSymbol(Page(1), 3, CPoint(500 * kMm, 500 * kMm));
    EXPECT_EQ(CountArcs(0), 1);
    EXPECT_EQ(CountArcs(1), 0);
}

TEST_F(ProjectPagesTest, AnObjectThatIsNoSourceKindEndsTheDescent)
{
    AddObject(1, kPanelAssembly);
    // The channel stands between the panel and the socket. All three have symbols on the page, yet
    // neither the pair 1 and 2 nor the pair 2 and 3 gets an arc, since the walk does not go past
    // the channel.
    AddObject(2, kChannelAssembly, 1);
    AddObject(3, kSocketAssembly, 2);
    for (int id = 1; id <= 3; ++id)
        PlaceSymbol(Page(), id, CPoint(id * 1000 * kMm, 1000 * kMm));
    EXPECT_EQ(CountArcs(), 0);
}

TEST_F(ProjectPagesTest, ALivePanSkipsTheConnectionsAndKeepsTheMarkers)
{
    BuildChain();
    // A null entry is enough here, as only the size of the map is checked. An ordinary drawing
    // empties the map, so the entry shows whether the pan left it alone.
    project.m_mapConnectionMarkers[7] = nullptr;
    PanRedrawInProgress = true;
    CRecordingDC panning(CSize(1400, 1000));
    project.DrawPage(panning, kClient, 0, TREE_INSTALLATION);
    EXPECT_EQ(panning.Count("PolyBezier"), 0);
    EXPECT_EQ(project.m_mapConnectionMarkers.size(), 1u);

    PanRedrawInProgress = false;
    CRecordingDC still(CSize(1400, 1000));
    project.DrawPage(still, kClient, 0, TREE_INSTALLATION);
    EXPECT_EQ(still.Count("PolyBezier"), 2);
    EXPECT_TRUE(project.m_mapConnectionMarkers.empty());
}

// The flag that makes printed installation pages show their scale is set only for a printed
// installation page and cleared whenever a page has been drawn, whoever set it before.
TEST_F(ProjectPagesTest, ThePrintScaleSwitchIsClearedAfterEveryPageDrawing)
{
    project.SetProperty("GeneralPrintScalingFactor", "On");
    // Set by hand to stand for a value left over from an earlier drawing; the screen drawing has
    // to clear it even though it prints nothing.
    PrintScaleBar = true;
    CRecordingDC screen(CSize(1400, 1000));
    project.DrawPage(screen, kClient, 0, TREE_INSTALLATION);
    EXPECT_FALSE(PrintScaleBar);

    CRecordingDC printer(CSize(3500, 2480), 300, true);
    project.DrawPage(printer, CRect(0, 0, 3500, 2480), 0, TREE_INSTALLATION);
    EXPECT_FALSE(PrintScaleBar);
}

TEST(ConnectionArcTest, BowsByAnEighthOfTheDistance)
{
    struct Case {
        CPoint start, end, control;
    };
    // The control point is the middle of the line moved by an eighth of its length along one axis:
    // along x in general, along y for a level line. For (0,0) to (8000,6000) the middle is
    // (4000,3000) and the length 10000, so x grows by 1250 to 5250.
    const Case cases[] = {
        {{0, 0}, {8000, 6000}, {5250, 3000}},  // 10000 apart: 1250 sideways
        {{0, 0}, {8000, 0}, {4000, 1000}},     // level: upwards
        {{0, 0}, {0, -4000}, {500, -2000}},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        DrawConnectionArc(dc, c.start, c.end);
        const auto calls = dc.Find("PolyBezier");
        ASSERT_EQ(calls.size(), 1u);
        // Both control points of the curve are the same point, which makes the arc symmetrical.
        EXPECT_EQ(calls[0].points, (std::vector<CPoint>{c.start, c.control, c.control, c.end}));
    }
}

TEST(ConnectionPlugTest, MinusHangsDownLeftAndPlusStandsUpRight)
{
    CRecordingDC minus;
    DrawConnectionPlug(minus, CPoint(100, 100), 7, RGB(255, 0, 0), true);
    // With radius 7 the circle is centred at (79,135), which is 21 to the left of the given point
    // and 35 below it, or three and five radii. The plus sign further down is the mirror image
    // through the point, centred at (121,65).
    EXPECT_EQ(minus.Find("Ellipse").at(0).points, (std::vector<CPoint>{{72, 128}, {86, 142}}));
    EXPECT_EQ(minus.Count("LineTo"), 2) << "stalk and bar";
    EXPECT_EQ(minus.Find("Ellipse").at(0).pen, CPen(PS_SOLID, 1, RGB(255, 0, 0)));

    CRecordingDC plus;
    DrawConnectionPlug(plus, CPoint(100, 100), 7, RGB(255, 0, 0), false);
    EXPECT_EQ(plus.Find("Ellipse").at(0).points, (std::vector<CPoint>{{114, 58}, {128, 72}}));
    EXPECT_EQ(plus.Count("LineTo"), 3) << "stalk and both bars";
}

TEST(LabelledMarkerTest, CircleOrDiamondWithTheTextAboveTheCentre)
{
    CRecordingDC circle;
    DrawLabelledMarker(circle, CPoint(50, 60), 10, RGB(255, 0, 0), RGB(255, 255, 255), "2", true);
    EXPECT_EQ(circle.Find("Ellipse").at(0).points, (std::vector<CPoint>{{40, 50}, {60, 70}}));
    const auto text = circle.Find("TextOut").at(0);
    EXPECT_EQ(text.text, "2");
    // The text is aligned by its bottom edge, so 67 lies half the font height of 14 below the
    // centre at 60, and the line of text spans 53 to 67 around it.
    EXPECT_EQ(text.points.at(0), CPoint(50, 67));
    EXPECT_EQ(text.font.height, 14);
    EXPECT_EQ(text.font.faceName, "Arial");
    EXPECT_EQ(text.textAlign, TA_BOTTOM | TA_CENTER);

    CRecordingDC diamond;
    DrawLabelledMarker(diamond, CPoint(50, 60), 10, RGB(255, 0, 0), RGB(255, 255, 255), "3", false);
    EXPECT_EQ(diamond.Find("Polygon").at(0).points, (std::vector<CPoint>{{40, 60}, {50, 70}, {60, 60}, {50, 50}}));
}

// A stored segment count larger than the route's points ends the walk with the points.
TEST_F(ProjectPagesTest, TheCableMarksStopWhereTheRoutePointsEnd)
{
    AddObject(1, kPanelAssembly);
    AddObject(2, kSocketAssembly, 1);
    CVoComponent& cable = AddObject(3, kGenericCable, 2);
    // Far more segments than the two route points can carry. Odd numbers are vertical and even
    // ones horizontal, so the active segment 400 is a horizontal one that the walk never reaches.
    cable.SetNumberOfSegments(400);
    for (int n = 1; n <= 400; ++n)
        cable.SetProperty("Orientation" + std::to_string(n), n % 2 != 0 ? "Verticale" : "Orizzontale");
    cable.SetActiveSegment(400);
    auto route = Route({{0, 0}, {1000, 0}});
    // The route is put on the page by hand, so it needs both the symbol data id and the cable's
    // component id to be found as the symbol of object 3. Both are set before the page takes
    // ownership of it.
    route->SetDataID(DATAID_SYMBOL_INSTANCE);
    route->SetComponentID(3);
    Page().AddObject(std::move(route));
    project.m_nSelectedInstallationId = 3;

    CRecordingDC dc(CSize(1400, 1000));
    project.DrawSelectionMarks(dc, kClient, 0, TREE_INSTALLATION);
    // Segment 1 stands at the first point, segment 2 runs to the second, segment 3 stands there.
    EXPECT_EQ(dc.Count("Ellipse"), 2);
    EXPECT_EQ(dc.Count("TextOut"), 0) << "the active segment lies past the route";
}

}  // namespace

namespace {

// A flat's living room and kitchen on an installation page, drawn with the bundled plan symbols
// at a readable scale: walls, the flat's panel, sockets and lights hanging on it, one socket fed
// by a cable that climbs from the panel's height to the socket's.
class InstallationPageDrawingTest : public InstallationFixture {
protected:
    static constexpr std::uint16_t kLight = 40;
    static constexpr std::uint16_t kFlatPanel = 41;

    InstallationPageDrawingTest()
    {
        const std::filesystem::path symbols =
            std::filesystem::path(PLANTORA_FIXTURES) / ".." / ".." / "data" / "Symbols";
        LoadSymbol("outlet", symbols / "InstallationDrawings" / "SocketOutlet.xml");
        LoadSymbol("luminaire", symbols / "InstallationDrawings" / "Luminaire.xml");
        // The panel's symbol is a plain box made here, not a file. Its key is the Image name below
        // in lower case and without the extension, as for the luminaire.
        SymbolMap["flatpanel"] = Box(600 * kMm, 250 * kMm);
        Kind(kLight, DEVTYPE_CONSUMER, {{"Image", "Luminaire.xml"}, {"Prefix", "E"}, {"Description", "Punto luce"}});
        Kind(kFlatPanel, DEVTYPE_PANEL, {{"Image", "FlatPanel.xml"}, {"GenericPart", "On"}, {"Prefix", "Q"}});
        project.SetProperty("GeneralSymbolScale", "25");
        project.GetActiveViewpoint()->m_bGuides = true;

        // The flat stands above the title block, which spans the foot of the page.
        for (const auto& [x1, y1, x2, y2] :
             {std::array{500, 3500, 5500, 3500}, std::array{500, 7000, 5500, 7000}, std::array{500, 3500, 500, 7000},
              std::array{5500, 3500, 5500, 7000}, std::array{3000, 3500, 3000, 5500}}) {
            // Four outer walls and one partition that ends at 5500, halfway into the flat, so that
            // the two rooms stay open to each other.
            AddWall(x1, y1, x2, y2);
        }
        // The panel has to exist before the first call of Hang, which moves each new object below
        // it.
        panel = AddAt(kFlatPanel, 1000, 3800);
        // The panel is fixed at 1500 mm and the socket further down at 300 mm. This difference of
        // 1200 mm gives the cable its vertical segments.
        ObjectAt(static_cast<std::uint16_t>(panel)).SetFixationHeight(1500 * kMm);
        socket = Hang(kOutlet, 2500, 4000);
        Hang(kOutlet, 3600, 3900);
        Hang(kOutlet, 5200, 5600);
        light = Hang(kLight, 1800, 5600);
        Hang(kLight, 4300, 5600);
        ObjectAt(static_cast<std::uint16_t>(socket)).SetFixationHeight(300 * kMm);
        // The route runs from the socket back to the panel, although the panel is named first.
        cable = Connect(panel, socket, {{2500, 4000}, {2500, 4400}, {1000, 4400}, {1000, 3800}});
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // connection is only reported here.
        EXPECT_GE(cable, 0);
        Page().SetProperty("PageLabelID", "Piano terra");
        project.RebuildPages(TREE_INSTALLATION);
    }

    // Returns nothing because ASSERT_TRUE needs a void function. A file that fails to load leaves
    // the symbol map unchanged.
    void LoadSymbol(const std::string& name, const std::filesystem::path& path)
    {
        auto symbol = std::make_unique<CVoDataCollection>();
        ASSERT_TRUE(symbol->LoadXml(path)) << path;
        SymbolMap[name] = std::move(symbol);
    }

    void AddWall(int x1, int y1, int x2, int y2)
    {
        // Adding the two differences gives the length only for walls parallel to an axis, since
        // one of them is then 0.
        const int length = std::abs(x2 - x1) + std::abs(y2 - y1);
        const int id = AddAt(kWall, (x1 + x2) / 2, (y1 + y2) / 2);
        CVoDataCollection* symbol = SymbolOf(id);
        // The extra 200 mm let a wall reach 100 mm past each end, so that walls close at the
        // corners. A wall of 5000 mm is stretched by 5200 / 1000 = 5.2.
        symbol->ScaleX(static_cast<float>(length + 200) / 1000.0f);
        const CRect bounds = symbol->GetBoundingRect();
        const CPoint centre((x1 + x2) / 2 * kMm, (y1 + y2) / 2 * kMm);
        // Stretching shifts the middle of the symbol, so it is centred again. This comes before
        // the turn, which then goes around the wall's own centre and leaves it in place.
        symbol->Offset(centre.x - (bounds.left + bounds.right) / 2, centre.y - (bounds.top + bounds.bottom) / 2);
        if (x1 == x2)
            symbol->Rotate(centre.x, centre.y, 90.0f);
    }

    // An object below the panel at the point.
    int Hang(std::uint16_t nAssemblyID, int xMm, int yMm)
    {
        const int id = AddAt(nAssemblyID, xMm, yMm);
        project.MoveInstallationNodes(NodeOf(panel), {id}, TREE_INSTALLATION);
        return id;
    }

    CRgbaImage Render()
    {
        auto dc = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, render_sheet::kViewBackground);
        // Without a device an empty image is returned, and the comparison with the golden image
        // has to deal with it.
        if (!dc)
            return {};
        // The section of 6000 by 4500 mm leaves a margin around the walls. It is set before
        // drawing, and the selection marks come last so that they lie on top of the page.
        project.ZoomToRect(*dc, kClient, 0, TREE_INSTALLATION, CRect(0, 3000 * kMm, 6000 * kMm, 7500 * kMm));
        project.DrawPage(*dc, kClient, 0, TREE_INSTALLATION);
        project.DrawSelectionMarks(*dc, kClient, 0, TREE_INSTALLATION);
        return dc->GetImage();
    }

    int panel = -1;
    int socket = -1;
    int light = -1;
    int cable = -1;
    ScopedOverride<bool> m_pan{PanRedrawInProgress, false};
};

TEST_F(InstallationPageDrawingTest, ConnectionArcsAndASelectedLight)
{
    project.m_nSelectedInstallationId = light;
    ExpectMatchesGolden(Render(), "installation-connections-selected-light", "model");
}

TEST_F(InstallationPageDrawingTest, DimmedBuildingWithTheSelectedCablesPlugsAndActiveSegment)
{
    project.GetActiveViewpoint()->m_bDimming = true;
    project.m_nSelectedInstallationId = cable;
    CVoComponent& route = ObjectAt(static_cast<std::uint16_t>(cable));
    int horizontal = 0;
    for (int n = 1; n <= route.GetNumberOfSegments(); ++n) {
        // The counter rises only at horizontal segments, since the second condition is not
        // evaluated for the others. It equals 2 just once, so exactly the second horizontal
        // segment becomes active.
        if (route.IsSegmentHorizontal(n) && ++horizontal == 2)
            route.SetActiveSegment(n);
    }
    ExpectMatchesGolden(Render(), "installation-dimmed-selected-cable", "model");
}

TEST_F(InstallationPageDrawingTest, TheVerticalSegmentsOfTheSelectedCableGetPlugSigns)
{
    project.m_nSelectedInstallationId = cable;
    const CVoComponent& route = ObjectAt(static_cast<std::uint16_t>(cable));
    int vertical = 0;
    // The expected number is counted on the cable itself, so the test holds however the climb is
    // split into segments.
    for (int n = 1; n <= route.GetNumberOfSegments(); ++n)
        vertical += route.IsSegmentHorizontal(n) ? 0 : 1;
    ASSERT_GT(vertical, 0) << "the cable climbs from the socket to the panel";
    CRecordingDC dc(CSize(kClient.Width(), kClient.Height()));
    project.DrawSelectionMarks(dc, kClient, 0, TREE_INSTALLATION);
    EXPECT_EQ(dc.Count("Ellipse"), vertical);
}

TEST_F(ProjectPagesTest, ACircuitPageShowsItsSelectedComponentHighlighted)
{
    const std::filesystem::path symbols = std::filesystem::path(PLANTORA_FIXTURES) / ".." / ".." / "data" / "Symbols";
    CVoPanel* panel = project.CreatePanelData();
    CVoPaper* page = panel->AddCircuitPage();
    Kind(50, DEVTYPE_CIRCUIT_BREAKER, {{"NumberOfPoles", "1N"}, {"RatedCurrent", "16"}, {"AutomaticTripping", "C"}});
    for (int i = 0; i < 3; ++i) {
        CVoNode* node = panel->AddComponent(50, TREE_CIRCUIT);
        ASSERT_NE(node, nullptr);
        panel->GetComponent(node->GetID())->SetDeviceName("Q" + std::to_string(i + 1));
        auto symbol = std::make_unique<CVoDataCollection>();
        ASSERT_TRUE(symbol->LoadXml(symbols / "CircuitDiagrams" / "cd-interruttore.xml"));
        symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
        symbol->SetComponentID(node->GetID());
        const CRect frame = page->GetFrameExtents();
        // The three breakers stand at one, two and three fifths of the frame's width, two thirds
        // of the way along its height.
        symbol->Offset(frame.left + (i + 1) * frame.Width() / 5, frame.top + frame.Height() * 2 / 3);
        page->AddObject(std::move(symbol));
        // The middle breaker is selected, so the image shows the highlight between two breakers
        // drawn without it.
        if (i == 1)
            panel->SetSelectedId(node->GetID());
    }
    // A fixed date, so that the title block does not change with the day the test runs.
    project.SetProperty("Date", "18/09/2024");
    PropertyMapArray stack{&project.m_mapProperties};
    panel->RenumberPages(stack);
    auto dc = CCairoDC::CreateImage(kClient.Width(), kClient.Height(), 96, render_sheet::kViewBackground);
    ASSERT_TRUE(dc);
    project.ZoomToPage(*dc, kClient, 0, TREE_CIRCUIT);
    project.DrawPage(*dc, kClient, 0, TREE_CIRCUIT);
    project.DrawSelectionMarks(*dc, kClient, 0, TREE_CIRCUIT);
    ExpectMatchesGolden(dc->GetImage(), "circuit-page-selected-breaker", "model");
}

}  // namespace
