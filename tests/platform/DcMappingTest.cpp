/*
 * Checks how a CRecordingDC converts between logical and device coordinates, saves and restores
 * its state, clips, and records calls. Nothing is painted: the tests set modes, origins and
 * extents, then compare conversions, getters or stored calls with values worked out by hand.
 * MapLikeASheet gives several of them the same y-up page, and its order of calls matters because
 * the isotropic rule acts on the extents in force at the time.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/RecordingDC.h"

namespace {

// The sheet's mapping: y up, the page's window onto the client rectangle, isotropic.
void MapLikeASheet(CDeviceContext& dc, CSize client, CSize window, CPoint viewOrigin = {0, 0})
{
    // The mode goes first because MM_TEXT ignores extents. The viewport origin at client.cy puts
    // the window origin on the bottom edge of the client.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportOrg(0, client.cy);
    dc.SetWindowOrg(viewOrigin.x, viewOrigin.y);
    dc.SetWindowExt(window.cx, window.cy);
    // Has to follow SetWindowExt, since the isotropic rule fits the viewport to the window in
    // force at that moment. The negative height turns y upward and keeps its sign when the extent
    // shrinks.
    dc.SetViewportExt(client.cx, -client.cy);
}

}  // namespace

TEST(DcMapping, IsotropicRuleShrinksTheViewportAxisWithTheLargerScale)
{
    struct Case {
        CSize client;
        CSize window;
        CSize expectedViewport;
    };
    // 297 x 210 mm at zoom 0.96 is a window of 309375 x 218750.
    const Case cases[] = {
        {{800, 600}, {309375, 218750}, {800, -566}},   // 600 * (800/309375) / (600/218750) = 565.66
        {{1000, 300}, {309375, 218750}, {424, -300}},  // 300 * 309375 / 218750 = 424.29
        {{400, 400}, {100, 100}, {400, -400}},         // equal scales stay
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        MapLikeASheet(dc, c.client, c.window);
        EXPECT_EQ(dc.GetViewportExt(), c.expectedViewport) << c.client.cx << "x" << c.client.cy;
        EXPECT_EQ(dc.GetWindowExt(), c.window);
    }
}

TEST(DcMapping, IsotropicRuleAppliesAtEveryExtentChange)
{
    // Setting the viewport first adjusts it against the old 1 x 1 window, and the window set
    // afterwards adjusts the already shrunk viewport again: the window extent must come first.
    CRecordingDC dc;
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportExt(800, -600);
    EXPECT_EQ(dc.GetViewportExt(), CSize(600, -600));
    dc.SetWindowExt(309375, 218750);
    // The width lost in the first step does not come back: the page ends at 600 x 424, where the
    // window-first order gives 800 x 566.
    EXPECT_EQ(dc.GetViewportExt(), CSize(600, -424));  // 600 * 309375 / 218750 = 848.6 > 600
}

TEST(DcMapping, AnisotropicKeepsBothExtentsAsGiven)
{
    CRecordingDC dc;
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(309375, 218750);
    dc.SetViewportExt(800, -600);
    EXPECT_EQ(dc.GetViewportExt(), CSize(800, -600));
    EXPECT_EQ(dc.LPtoDP(CPoint(309375, 218750)), CPoint(800, -600));
}

TEST(DcMapping, PageWithYUpMapsOntoTheClientAndBack)
{
    CRecordingDC dc;
    MapLikeASheet(dc, {800, 600}, {309375, 218750});
    // The page origin sits in the bottom-left client corner and y grows upward on the device.
    EXPECT_EQ(dc.LPtoDP(CPoint(0, 0)), CPoint(0, 600));
    EXPECT_EQ(dc.LPtoDP(CPoint(297000, 210000)), CPoint(768, 57));  // 600 - 210000 * 566 / 218750 = 56.64
    EXPECT_LT(dc.LPtoDP(CPoint(0, 1000)).y, dc.LPtoDP(CPoint(0, 0)).y);
    // Device to logical rounds to the nearest unit: 1 pixel is 386.72 units horizontally.
    EXPECT_EQ(dc.DPtoLP(CPoint(1, 600)), CPoint(387, 0));
    // The top row lies above the page's 218750 because the shrunk viewport covers only 566 of the
    // 600 pixels, and the other 34 are left over at the top.
    EXPECT_EQ(dc.DPtoLP(CPoint(0, 0)), CPoint(0, 231890));  // 600 * 218750 / 566 = 231890.46

    CRect client(0, 0, 800, 600);
    dc.DPtoLP(client);
    // The two corners are converted as they are and not reordered, so on a y-up page top holds the
    // larger value until NormalizeRect exchanges them.
    EXPECT_EQ(client, CRect(0, 231890, 309375, 0));
    client.NormalizeRect();
    EXPECT_EQ(client, CRect(0, 0, 309375, 231890));
}

TEST(DcMapping, ViewOriginIsTheLogicalPointAtTheBottomLeftCorner)
{
    CRecordingDC dc;
    MapLikeASheet(dc, {800, 600}, {309375, 218750}, {-5000, 20000});
    EXPECT_EQ(dc.DPtoLP(CPoint(0, 600)), CPoint(-5000, 20000));
    EXPECT_EQ(dc.LPtoDP(CPoint(-5000, 20000)), CPoint(0, 600));
}

TEST(DcMapping, ExtentsChangeOnlyInTheVariableModesAndNeverToZero)
{
    CRecordingDC dc;
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    dc.SetWindowExt(10, 10);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(dc.LPtoDP(CPoint(7, -3)), CPoint(7, -3));

    dc.SetMapMode(MM_ANISOTROPIC);
    // One zero is enough to reject the whole call: the valid 10 on the other axis is not taken
    // either.
    dc.SetWindowExt(0, 10);
    dc.SetViewportExt(10, 0);
    EXPECT_EQ(dc.GetWindowExt(), CSize(1, 1));
    EXPECT_EQ(dc.GetViewportExt(), CSize(1, 1));
    EXPECT_EQ(dc.SetMapMode(99), 0);
    EXPECT_EQ(dc.GetMapMode(), MM_ANISOTROPIC);
}

TEST(DcMapping, MetricModesHaveYUpAndFollowTheDeviceResolution)
{
    struct Case {
        int mode;
        int unitsPerInch;
    };
    const Case cases[] = {
        {MM_LOMETRIC, 254}, {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const Case& c : cases) {
        // One inch in the mode's own unit has to give 300 pixels at 300 dots per inch; 254 tenths
        // of a millimetre, for example, are 25.4 mm. y comes out negative because these modes
        // count upward from the top-left origin.
        CRecordingDC dc(CSize(1000, 1000), 300);
        dc.SetMapMode(c.mode);
        EXPECT_EQ(dc.LPtoDP(CPoint(c.unitsPerInch, c.unitsPerInch)), CPoint(300, -300)) << c.mode;
    }
}

TEST(DcMapping, ConversionsOfHugeCoordinatesSaturate)
{
    CRecordingDC dc;
    // The isotropic rule leaves a viewport of 600 x -600, so one unit is 600 pixels. Both results
    // exceed 32 bits, and y turns positive because INT32_MIN is multiplied by -600.
    MapLikeASheet(dc, {800, 600}, {1, 1});
    const CPoint p = dc.LPtoDP(CPoint(INT32_MAX, INT32_MIN));
    EXPECT_EQ(p, CPoint(INT32_MAX, INT32_MAX));
}

TEST(DcState, SaveAndRestoreBringBackObjectsColoursMappingAndClip)
{
    CRecordingDC dc(CSize(800, 600));
    dc.SelectPen(CPen(PS_DASH, 10, RGB(1, 2, 3)));
    dc.SetTextColor(RGB(9, 9, 9));
    const int first = dc.SaveDC();
    EXPECT_EQ(first, 1);

    MapLikeASheet(dc, {800, 600}, {309375, 218750});
    dc.SelectPen(CPen(PS_SOLID, 500, RGB(255, 0, 0)));
    dc.SetTextColor(RGB(0, 255, 0));
    dc.IntersectClipRect(0, 0, 1000, 1000);
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetBkMode(TRANSPARENT);
    EXPECT_EQ(dc.SaveDC(), 3);

    EXPECT_TRUE(dc.RestoreDC(-1));  // back to level 2's state
    // The third save was made after SetBkMode, so its state already holds TRANSPARENT. Only the
    // return to the first level brings OPAQUE back.
    EXPECT_EQ(dc.GetBkMode(), TRANSPARENT);
    EXPECT_TRUE(dc.RestoreDC(first));  // drops level 2 as well
    EXPECT_EQ(dc.GetPen(), CPen(PS_DASH, 10, RGB(1, 2, 3)));
    EXPECT_EQ(dc.GetTextColor(), RGB(9, 9, 9));
    EXPECT_EQ(dc.GetMapMode(), MM_TEXT);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetClipBox(), CRect(0, 0, 800, 600));
    // Restoring to the first level used that level up too, so the stack is empty and neither a
    // relative nor an absolute level can be found.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(5));
}

TEST(DcState, SelectReturnsThePreviousObject)
{
    CRecordingDC dc;
    const CPen first(PS_DOT, 0, RGB(10, 20, 30));
    const CPen initial = dc.SelectPen(first);
    EXPECT_EQ(initial, CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    EXPECT_EQ(dc.SelectPen(CPen()), first);
    const CBrush hatch = CBrush::Hatched(HS_CROSS, RGB(1, 1, 1));
    EXPECT_EQ(dc.SelectBrush(hatch), CBrush::Solid(RGB(255, 255, 255)));
    EXPECT_EQ(dc.SelectBrush(CBrush::Null()), hatch);
    EXPECT_EQ(dc.SetBkMode(12345), 0);
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST(DcClip, ClipRectangleIsKeptOnTheDeviceAndReportedInLogicalUnits)
{
    CRecordingDC dc(CSize(800, 600));
    MapLikeASheet(dc, {800, 600}, {309375, 218750});
    EXPECT_TRUE(dc.IntersectClipRect(10000, 10000, 50000, 40000));
    const CRect box = dc.GetClipBox();
    // Clip edges land on whole pixels, and a pixel is about 387 units wide here, so the reported
    // box may differ from the request by up to one pixel.
    EXPECT_NEAR(box.left, 10000, 400);
    EXPECT_NEAR(box.right, 50000, 400);
    EXPECT_NEAR(box.top, 10000, 400);
    EXPECT_NEAR(box.bottom, 40000, 400);
    EXPECT_TRUE(dc.RectVisible(CRect(40000, 30000, 60000, 60000)));
    EXPECT_FALSE(dc.RectVisible(CRect(60000, 10000, 70000, 40000)));
    EXPECT_TRUE(dc.PtVisible(20000, 20000));
    EXPECT_FALSE(dc.PtVisible(5000, 20000));

    // A second clip narrows the first; removing the clip gives the whole device back.
    dc.IntersectClipRect(30000, 0, 100000, 100000);
    EXPECT_FALSE(dc.PtVisible(20000, 20000));
    dc.SelectClipRect(nullptr);
    EXPECT_TRUE(dc.PtVisible(5000, 20000));
    EXPECT_FALSE(dc.IntersectClipRect(400000, 0, 500000, 10000));  // off the device: empty
    // An empty clip still counts as a clip and hides everything, unlike the state after
    // SelectClipRect(nullptr).
    EXPECT_FALSE(dc.RectVisible(CRect(0, 0, 10000, 10000)));
}

TEST(DcRecording, RecordsArgumentsAndTheObjectsInForce)
{
    CRecordingDC dc;
    dc.SelectPen(CPen(PS_SOLID, 250, RGB(255, 0, 0)));
    dc.SelectBrush(CBrush::Hatched(HS_BDIAGONAL, RGB(0, 0, 255)));
    dc.MoveTo(1, 2);
    dc.LineTo(3, 4);
    const CPoint triangle[] = {{0, 0}, {10, 0}, {5, 5}};
    dc.Polygon(triangle, 3);
    dc.Pie(0, 0, 10, 10, 10, 5, 5, 10);
    dc.TextOut(7, 8, "Q1");

    EXPECT_EQ(dc.Names(),
              (std::vector<std::string>{"SelectPen", "SelectBrush", "MoveTo", "LineTo", "Polygon", "Pie", "TextOut"}));
    const CDcCall line = dc.Find("LineTo").at(0);
    EXPECT_EQ(line.points, (std::vector<CPoint>{{1, 2}, {3, 4}}));
    EXPECT_EQ(line.pen, CPen(PS_SOLID, 250, RGB(255, 0, 0)));
    const CDcCall polygon = dc.Find("Polygon").at(0);
    EXPECT_EQ(polygon.points.size(), 3u);
    EXPECT_EQ(polygon.brush, CBrush::Hatched(HS_BDIAGONAL, RGB(0, 0, 255)));
    EXPECT_EQ(dc.Find("Pie").at(0).points, (std::vector<CPoint>{{0, 0}, {10, 10}, {10, 5}, {5, 10}}));
    EXPECT_EQ(dc.Find("TextOut").at(0).text, "Q1");
    // Polygon, Pie and TextOut leave the current position alone, so it is still the end of the
    // line.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(3, 4));
}
