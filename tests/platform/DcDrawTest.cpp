/*
 * Draws small scenes through the device context classes and judges them mostly by their pixels.
 * CCairoDC renders into an image in memory, which GetImage hands out for probing by colour or by
 * "ink"; CRecordingDC serves where a return value or a text measure is enough. Mapping, pen, brush
 * and font are set before the call that uses them, and expected positions are worked out through
 * that mapping, with some tolerance for antialiasing. A cairo context keeps its first error and
 * draws nothing more, so tests with extreme coordinates or glyph sizes assert IsOk before they
 * look at pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"

namespace {

// The channels are ints so that the differences taken in IsNear can go below zero.
struct Rgb {
    int r, g, b;
};

// Rows run from the top, four bytes to a pixel, and the fourth byte is dropped. In an image 200
// wide, pixel (3, 1) starts at byte (200 + 3) * 4 = 812. The position must lie inside the image;
// it is not checked here.
Rgb PixelAt(const CRgbaImage& image, int x, int y)
{
    const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    return {p[0], p[1], p[2]};
}

// One channel below 200 is enough, so pure red, blue or yellow is ink as much as black is. White
// is not, nor is the faint outer fringe of an antialiased edge.
bool IsInk(const CRgbaImage& image, int x, int y)
{
    const Rgb c = PixelAt(image, x, y);
    return c.r < 200 || c.g < 200 || c.b < 200;
}

// Each channel is compared by itself; the default of 40 leaves room for antialiasing and blending
// while the strong colours used here stay apart.
bool IsNear(Rgb c, COLORREF expected, int tolerance = 40)
{
    return std::abs(c.r - GetRValue(expected)) <= tolerance && std::abs(c.g - GetGValue(expected)) <= tolerance &&
           std::abs(c.b - GetBValue(expected)) <= tolerance;
}

// Looks at a square of 2 * radius + 1 pixels a side; radius 0 is the pixel alone. The whole square
// must lie inside the image, so a caller keeps that far from the edges.
bool AnyInkAround(const CRgbaImage& image, int x, int y, int radius = 1)
{
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (IsInk(image, x + dx, y + dy))
                return true;
    return false;
}

int InkCount(const CRgbaImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (IsInk(image, x, y))
                ++n;
    return n;
}

// The edges are inclusive, hence the + 1: ink from column 10 to 12 is 3 wide. The starting values
// make the first ink pixel win every comparison, and right stays -1 when there is none, so Empty
// must be asked before the sizes are used.
struct InkBox {
    int left = INT32_MAX, top = INT32_MAX, right = -1, bottom = -1;
    bool Empty() const { return right < 0; }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

InkBox InkBounds(const CRgbaImage& image)
{
    InkBox box;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (IsInk(image, x, y)) {
                // The scan goes row by row, so a later row may still reach further left or right:
                // all four sides are updated at each ink pixel.
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

// y-up logical units of one pixel each, origin at the bottom-left corner.
void MapYUp(CDeviceContext& dc, int width, int height)
{
    // The mode comes before the extents, and the window extent before the viewport extent, as GDI
    // asks for isotropic mapping. The negative viewport height turns the y axis: with a height of
    // 200, logical y 0 lands on device row 200 and y 150 on row 50.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowExt(width, height);
    dc.SetViewportExt(width, -height);
    dc.SetViewportOrg(0, height);
}

// A negative height is the em and a positive one the whole cell, as the text tests below rely on.
// The escapement is in tenths of a degree, so 900 is a quarter turn.
CFont Font(int height, int escapement = 0, const char* face = "Arial")
{
    CFont font;
    font.height = height;
    font.escapement = escapement;
    font.faceName = face;
    return font;
}

}  // namespace

TEST(DcBezier, OnlyAStartPointAndThreePointsPerPieceDraw)
{
    // One start point and then three points per piece: 4, 7 and 10 points make one, two and three
    // pieces.
    const CPoint points[10] = {{10, 10},  {30, 90},  {70, 90},  {90, 10},  {110, 90},
                               {130, 90}, {150, 10}, {170, 90}, {180, 90}, {190, 10}};
    for (int count = 0; count <= 10; ++count) {
        const bool valid = count == 4 || count == 7 || count == 10;
        // Both contexts must refuse the same counts, so that a recording and a drawing of one call
        // agree.
        CRecordingDC recording;
        EXPECT_EQ(recording.PolyBezier(points, count), valid) << count;

        auto dc = CCairoDC::CreateImage(200, 100);
        dc->SelectPen(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
        EXPECT_EQ(dc->PolyBezier(points, count), valid) << count;
        // A refused count leaves the image blank: the pieces that would have been complete are not
        // drawn either.
        EXPECT_EQ(InkCount(dc->GetImage()) > 0, valid) << count;
    }
}

TEST(DcBezier, PolyBezierToStartsAtTheCurrentPositionAndMovesIt)
{
    auto dc = CCairoDC::CreateImage(100, 100);
    dc->SelectPen(CPen(PS_SOLID, 2, RGB(0, 0, 0)));
    dc->MoveTo(10, 50);
    // The points all lie on row 50, so the curve is a flat line. Ink near x = 12, left of the
    // first point at 30, can come only from the current position at 10.
    const CPoint piece[3] = {{30, 50}, {70, 50}, {90, 50}};
    EXPECT_TRUE(dc->PolyBezierTo(piece, 3));
    EXPECT_EQ(dc->GetCurrentPosition(), CPoint(90, 50));
    EXPECT_TRUE(AnyInkAround(dc->GetImage(), 12, 50));
    // Two points are less than a piece; there is no separate start point to count here, unlike in
    // PolyBezier.
    EXPECT_FALSE(dc->PolyBezierTo(piece, 2));
}

// A view of about 800 x 600 pixels onto the logical point centre at 2586 pixels per logical
// unit: a 297 mm page at zoom one million.
class DcFarGeometry : public ::testing::Test {
protected:
    static constexpr CPoint kCentre{100000, 50000};

    void SetUp() override
    {
        // The scale is 2586000 / 1000 = 2586 pixels per unit, so the view is about 0.3 units wide.
        // Logical (0, 0) falls some 258 million pixels to the left of it, far outside the range of
        // about 8 million that cairo's 24.8 fixed-point coordinates can hold.
        dc = CCairoDC::CreateImage(800, 600);
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetWindowExt(1000, 1000);
        dc->SetViewportExt(2586000, -2586000);
        dc->SetWindowOrg(kCentre.x, kCentre.y);
        dc->SetViewportOrg(400, 300);
    }

    std::unique_ptr<CCairoDC> dc;
};

TEST_F(DcFarGeometry, LinesPolygonsAndCurvesThroughTheViewAreDrawnWithoutCairoErrors)
{
    dc->SelectPen(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc->MoveTo(0, 0);
    dc->LineTo(200000, 100000);  // through the centre
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    CRgbaImage image = dc->GetImage();
    EXPECT_TRUE(AnyInkAround(image, 400, 300));
    // The line climbs one pixel for every two across and reaches row 100 only at x = 800, so a
    // probe 200 pixels above the centre must find nothing. A line bent by clamping its ends could
    // pass there.
    EXPECT_FALSE(AnyInkAround(image, 400, 100, 3));
}

TEST_F(DcFarGeometry, FilledShapesCoverTheViewAndKeepTheirEdges)
{
    // A page-sized polygon covers the whole view.
    dc->SelectPen(CPen(PS_NULL, 0, 0));
    dc->SelectBrush(CBrush::Solid(RGB(255, 0, 0)));
    const CPoint page[] = {{0, 0}, {200000, 0}, {200000, 100000}, {0, 100000}};
    dc->Polygon(page, 4);
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    CRgbaImage image = dc->GetImage();
    // Opposite corners are probed because a polygon clipped wrongly to the view would lose a
    // corner first.
    EXPECT_TRUE(IsNear(PixelAt(image, 0, 0), RGB(255, 0, 0)));
    EXPECT_TRUE(IsNear(PixelAt(image, 799, 599), RGB(255, 0, 0)));

    // An ellipse of 50 m radius whose right end is the centre of the view.
    dc->SelectBrush(CBrush::Solid(RGB(0, 0, 255)));
    // The box runs from x = 0 to 100000, so the edge crosses row 300 at column 400. The curve is
    // so large that it looks like an upright line here: ten pixels to the left is inside, ten to
    // the right still shows the red page.
    dc->Ellipse(kCentre.x - 100000, kCentre.y - 50000, kCentre.x, kCentre.y + 50000);
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    image = dc->GetImage();
    EXPECT_TRUE(IsNear(PixelAt(image, 390, 300), RGB(0, 0, 255)));
    EXPECT_TRUE(IsNear(PixelAt(image, 410, 300), RGB(255, 0, 0)));

    // A pie centred on the view from +x to +y fills the upper right quarter only.
    dc->SelectBrush(CBrush::Solid(RGB(0, 160, 0)));
    // The radius of 100 million units still fits an int, but on the device it is about 2.6e11
    // pixels, beyond 32 bits. The two ray points give directions only, and the pie runs
    // counter-clockwise from the first to the second.
    dc->Pie(kCentre.x - 100000000, kCentre.y - 100000000, kCentre.x + 100000000, kCentre.y + 100000000,
            kCentre.x + 1000, kCentre.y, kCentre.x, kCentre.y + 1000);
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    image = dc->GetImage();
    EXPECT_TRUE(IsNear(PixelAt(image, 600, 100), RGB(0, 160, 0)));
    EXPECT_FALSE(IsNear(PixelAt(image, 200, 500), RGB(0, 160, 0)));
    EXPECT_FALSE(IsNear(PixelAt(image, 200, 100), RGB(0, 160, 0)));
}

TEST_F(DcFarGeometry, WidePensCurvesAndTextStayWithinCairosRange)
{
    // The left edge of this rectangle runs through the centre with a pen far wider than the view.
    dc->SelectPen(CPen(PS_SOLID, 100, RGB(0, 0, 0)));
    dc->SelectBrush(CBrush::Null());
    // The pen is 100 * 2586 = 258,600 pixels wide, half of it on each side of the edge, so it
    // covers the view on both sides. With the null brush, ink at x = 790, inside the rectangle, is
    // the pen's too.
    dc->Rectangle(kCentre.x, 0, kCentre.x + 200000, 100000);
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    CRgbaImage image = dc->GetImage();
    EXPECT_TRUE(IsInk(image, 10, 300));
    EXPECT_TRUE(IsInk(image, 790, 300));

    // A fresh context with the fixture's mapping: on the first one the wide pen has already inked
    // the probed spot.
    auto curves = CCairoDC::CreateImage(800, 600);
    curves->SetMapMode(MM_ISOTROPIC);
    curves->SetWindowExt(1000, 1000);
    curves->SetViewportExt(2586000, -2586000);
    curves->SetWindowOrg(kCentre.x, kCentre.y);
    curves->SetViewportOrg(400, 300);
    curves->SelectPen(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    // The control points lie on the line from the first point to the last, so the curve is that
    // line and passes the centre halfway.
    const CPoint straight[] = {{0, 0}, {50000, 25000}, {150000, 75000}, {200000, 100000}};
    curves->PolyBezier(straight, 4);
    // The rays lie just above and just below the ellipse's right end, so the arc goes the long way
    // round. Its gap of two units is 5172 pixels high and the arc's ends fall outside the view.
    curves->Arc(kCentre.x - 100000, kCentre.y - 50000, kCentre.x, kCentre.y + 50000, kCentre.x, kCentre.y + 1,
                kCentre.x, kCentre.y - 1);
    curves->SelectFont(Font(10000));
    curves->TextOut(kCentre.x, kCentre.y, "Quadro");
    curves->SelectFont(Font(10));
    curves->TextOut(kCentre.x, kCentre.y, "Q");
    // One check after the last call is enough for the curve, the arc and both texts, since a cairo
    // error does not go away.
    ASSERT_TRUE(curves->IsOk()) << curves->GetErrorText();
    image = curves->GetImage();
    EXPECT_TRUE(AnyInkAround(image, 400, 300));
}

TEST(DcArc, RunsCounterClockwiseOnTheDeviceWhateverTheMapping)
{
    // The four flags tell which diagonal points of the circle, as seen on the device, carry ink.
    struct Case {
        bool yUp;
        bool upperRight, upperLeft, lowerLeft, lowerRight;
    };
    // From the ray to +x to the ray through (100, 180): straight up on a y-up page, straight down
    // in device coordinates.
    const Case cases[] = {
        {true, true, false, false, false},
        {false, true, true, true, false},
    };
    for (const Case& c : cases) {
        auto dc = CCairoDC::CreateImage(200, 200);
        if (c.yUp)
            MapYUp(*dc, 200, 200);
        dc->SelectPen(CPen(PS_SOLID, 5, RGB(0, 0, 0)));
        // The circle has its centre at (100, 100), which is the same device point under both
        // mappings, and a radius of 80. On the y-up page the end ray points up, a quarter turn
        // away; in device coordinates it points down, and the way round by the top and the left is
        // three quarters.
        dc->Arc(20, 20, 180, 180, 180, 100, 100, 180);
        const CRgbaImage image = dc->GetImage();
        const int near = 100 - 57, far = 100 + 57;  // 80 * cos 45 degrees from the centre
        EXPECT_EQ(AnyInkAround(image, far, near), c.upperRight) << c.yUp;
        EXPECT_EQ(AnyInkAround(image, near, near), c.upperLeft) << c.yUp;
        EXPECT_EQ(AnyInkAround(image, near, far), c.lowerLeft) << c.yUp;
        EXPECT_EQ(AnyInkAround(image, far, far), c.lowerRight) << c.yUp;
    }
}

TEST(DcArc, EqualRaysDrawTheWholeEllipseAndChordsClose)
{
    auto dc = CCairoDC::CreateImage(200, 200);
    dc->SelectPen(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
    // Both ray points, (180, 100) and (190, 100), lie in the same direction from the centre. Start
    // and end angle are then equal, which means the full turn and not an empty arc.
    dc->Arc(20, 20, 180, 180, 180, 100, 190, 100);
    CRgbaImage image = dc->GetImage();
    EXPECT_TRUE(AnyInkAround(image, 100, 20));
    EXPECT_TRUE(AnyInkAround(image, 100, 180));
    EXPECT_TRUE(AnyInkAround(image, 20, 100));

    auto chord = CCairoDC::CreateImage(200, 200);
    chord->SelectPen(CPen(PS_SOLID, 1, RGB(0, 0, 0)));
    chord->SelectBrush(CBrush::Solid(RGB(255, 0, 0)));
    // The rays point right and left, so counter-clockwise goes over the top. The probes at rows 60
    // and 140 mirror each other across the diameter and tell the filled half from the empty one.
    chord->Chord(20, 20, 180, 180, 180, 100, 20, 100);  // upper half, closed by the diameter
    image = chord->GetImage();
    EXPECT_TRUE(IsNear(PixelAt(image, 100, 60), RGB(255, 0, 0)));
    EXPECT_FALSE(IsNear(PixelAt(image, 100, 140), RGB(255, 0, 0)));
    EXPECT_TRUE(AnyInkAround(image, 100, 100));
}

TEST(DcPen, StyledPensDashOnlyOnePixelWideAndTheNullPenDrawsNothing)
{
    struct Case {
        CPen pen;
        bool gaps;
        bool ink;
    };
    // The width decides as well as the style: the dash pen has gaps at width 0 but is expected to
    // draw solid at width 3.
    const Case cases[] = {
        {CPen(PS_SOLID, 0, 0), false, true},     {CPen(PS_DASH, 0, 0), true, true},
        {CPen(PS_DOT, 1, 0), true, true},        {CPen(PS_DASHDOT, 0, 0), true, true},
        {CPen(PS_DASHDOTDOT, 0, 0), true, true}, {CPen(PS_DASH, 3, 0), false, true},
        {CPen(PS_NULL, 3, 0), false, false},
    };
    for (const Case& c : cases) {
        auto dc = CCairoDC::CreateImage(300, 20);
        dc->SelectPen(c.pen);
        dc->MoveTo(10, 10);
        dc->LineTo(290, 10);
        const CRgbaImage image = dc->GetImage();
        int inked = 0, gaps = 0;
        // The probes stay two pixels clear of the line's ends, so that the caps do not count as
        // gaps.
        for (int x = 12; x < 288; ++x) {
            // Three rows are looked at, since a thin line may fall on either side of the boundary
            // between pixel rows.
            const bool ink = AnyInkAround(image, x, 10, 0) || IsInk(image, x, 9) || IsInk(image, x, 11);
            if (ink)
                ++inked;
            else
                ++gaps;
        }
        EXPECT_EQ(inked > 0, c.ink) << c.pen.style << "/" << c.pen.width;
        // Without ink all 276 columns are gaps, so the null pen's row would fail the gap check; it
        // is skipped there.
        if (c.ink) {
            EXPECT_EQ(gaps > 10, c.gaps) << c.pen.style << "/" << c.pen.width;
        }
    }
}

TEST(DcPen, WidthIsInLogicalUnitsAndZeroIsOnePixel)
{
    for (int zoom : {1, 4}) {
        auto dc = CCairoDC::CreateImage(200, 100);
        dc->SetMapMode(MM_ANISOTROPIC);
        dc->SetWindowExt(1, 1);
        dc->SetViewportExt(zoom, zoom);
        dc->SelectPen(CPen(PS_SOLID, 5, RGB(0, 0, 0)));
        dc->MoveTo(2, 5);
        dc->LineTo(40, 5);
        dc->SelectPen(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
        dc->MoveTo(2, 20);
        dc->LineTo(40, 20);
        const CRgbaImage image = dc->GetImage();
        int wide = 0, thin = 0;
        for (int y = 0; y < 100; ++y) {
            // Row 12 * zoom parts the two lines in the probed column: the wide one is centred on 5
            // * zoom and the thin one on 20 * zoom. At zoom 4 the wide pen should cover about 20
            // rows.
            if (y < 12 * zoom && IsInk(image, 20 * zoom, y))
                ++wide;
            if (y >= 12 * zoom && IsInk(image, 20 * zoom, y))
                ++thin;
        }
        EXPECT_NEAR(wide, 5 * zoom, 2) << zoom;
        // Two rows are allowed, because a line one pixel wide that straddles a pixel boundary inks
        // both sides. At zoom 4 a pen that scaled would show more.
        EXPECT_LE(thin, 2) << zoom;
        EXPECT_GE(thin, 1) << zoom;
    }
}

TEST(DcBrush, HatchesAreLinesOfTheBrushColourOverTheBackgroundMode)
{
    struct Case {
        int hatch;
        bool fullRows, emptyRows, fullColumns, emptyColumns;
    };
    // Horizontal lines give full and empty rows, but each column crosses both lines and gaps and
    // so is neither. The cross has full rows and columns and leaves none empty; diagonals give no
    // full or empty ones at all.
    const Case cases[] = {
        {HS_HORIZONTAL, true, true, false, false},  {HS_VERTICAL, false, false, true, true},
        {HS_CROSS, true, false, true, false},       {HS_FDIAGONAL, false, false, false, false},
        {HS_DIAGCROSS, false, false, false, false},
    };
    for (const Case& c : cases) {
        auto dc = CCairoDC::CreateImage(100, 100);
        dc->SelectPen(CPen(PS_NULL, 0, 0));
        dc->SelectBrush(CBrush::Hatched(c.hatch, RGB(0, 0, 255)));
        dc->SetBkMode(TRANSPARENT);
        dc->Rectangle(10, 10, 90, 90);
        const CRgbaImage image = dc->GetImage();
        int fullRows = 0, emptyRows = 0, fullColumns = 0, emptyColumns = 0, ink = 0;
        // The window of 60 by 60 pixels lies ten pixels inside the rectangle, so its edges do not
        // disturb the counts.
        for (int i = 20; i < 80; ++i) {
            int rowInk = 0, columnInk = 0;
            for (int k = 20; k < 80; ++k) {
                rowInk += IsInk(image, k, i);
                columnInk += IsInk(image, i, k);
            }
            ink += rowInk;
            fullRows += rowInk == 60;
            emptyRows += rowInk == 0;
            fullColumns += columnInk == 60;
            emptyColumns += columnInk == 0;
        }
        EXPECT_EQ(fullRows > 0, c.fullRows) << c.hatch;
        EXPECT_EQ(emptyRows > 0, c.emptyRows) << c.hatch;
        EXPECT_EQ(fullColumns > 0, c.fullColumns) << c.hatch;
        EXPECT_EQ(emptyColumns > 0, c.emptyColumns) << c.hatch;
        // Lines one pixel wide every eight pixels (two directions for the crosses).
        const int perLine = 60 * 60 / 8;
        // One direction is expected to ink 3600 / 8 = 450 pixels. The cross counts its crossing
        // points once, so it comes out somewhat below 900, well within the tolerance of 150.
        EXPECT_NEAR(ink, (c.hatch == HS_CROSS || c.hatch == HS_DIAGCROSS) ? 2 * perLine : perLine, perLine / 3)
            << c.hatch;
        EXPECT_TRUE(IsNear(PixelAt(image, 5, 5), RGB(255, 255, 255)));
    }

    // Opaque: the gaps between the hatch lines take the background colour.
    auto dc = CCairoDC::CreateImage(100, 100);
    dc->SelectPen(CPen(PS_NULL, 0, 0));
    dc->SelectBrush(CBrush::Hatched(HS_HORIZONTAL, RGB(0, 0, 255)));
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 255, 0));
    dc->Rectangle(10, 10, 90, 90);
    const CRgbaImage image = dc->GetImage();
    int yellow = 0;
    for (int y = 20; y < 80; ++y)
        yellow += IsNear(PixelAt(image, 50, y), RGB(255, 255, 0));
    // With a line every eight rows about 52 of the 60 rows are background; 30 leaves a wide margin
    // for blended rows.
    EXPECT_GT(yellow, 30);
}

TEST(DcPolygon, FillsByTheEvenOddRule)
{
    auto dc = CCairoDC::CreateImage(200, 200);
    dc->SelectPen(CPen(PS_NULL, 0, 0));
    dc->SelectBrush(CBrush::Solid(RGB(0, 0, 0)));
    // A five-pointed star drawn in one stroke: its centre is covered twice and stays empty.
    CPoint star[5];
    // Each step turns by 4 * pi / 5, or 144 degrees, and so passes over one corner of the
    // pentagon. The first corner is at -pi / 2, which is the top since device y grows downwards.
    for (int i = 0; i < 5; ++i) {
        const double a = -3.14159265358979 / 2 + i * 4 * 3.14159265358979 / 5;
        star[i] = CPoint(static_cast<int>(100 + 90 * std::cos(a)), static_cast<int>(100 + 90 * std::sin(a)));
    }
    dc->Polygon(star, 5);
    CRgbaImage image = dc->GetImage();
    EXPECT_FALSE(IsInk(image, 100, 105));
    EXPECT_TRUE(IsInk(image, 100, 20));

    // Two nested squares of one poly-polygon: the inner one is a hole.
    auto holes = CCairoDC::CreateImage(200, 200);
    holes->SelectPen(CPen(PS_NULL, 0, 0));
    holes->SelectBrush(CBrush::Solid(RGB(0, 0, 0)));
    // Both squares run the same way round. Under a nonzero winding rule the inner one would be
    // filled, so the empty centre proves even-odd.
    const CPoint squares[] = {{10, 10}, {190, 10}, {190, 190}, {10, 190}, {60, 60}, {140, 60}, {140, 140}, {60, 140}};
    const int counts[] = {4, 4};
    EXPECT_TRUE(holes->PolyPolygon(squares, counts, 2));
    image = holes->GetImage();
    EXPECT_FALSE(IsInk(image, 100, 100));
    EXPECT_TRUE(IsInk(image, 30, 100));
}

TEST(DcText, FaceNamesMapToMetricCompatibleFaces)
{
    EXPECT_EQ(CCairoDC::ResolveFaceName("Arial"), "Liberation Sans");
    // The lower-case name shows that faces are matched without regard to case. These results rest
    // on the Liberation and DejaVu fonts being installed; a name that is unknown or empty falls
    // back to DejaVu Sans.
    EXPECT_EQ(CCairoDC::ResolveFaceName("times new roman"), "Liberation Serif");
    EXPECT_EQ(CCairoDC::ResolveFaceName("Courier New"), "Liberation Mono");
    EXPECT_EQ(CCairoDC::ResolveFaceName("No Such Face 123"), "DejaVu Sans");
    EXPECT_EQ(CCairoDC::ResolveFaceName(""), "DejaVu Sans");
    EXPECT_EQ(CCairoDC::ResolveFaceName("DejaVu Serif"), "DejaVu Serif");

    CRecordingDC dc;
    CFont font;
    EXPECT_TRUE(dc.FindFont("Arial", font));
    // The font keeps the name that was asked for, not that of the face that stands in for it.
    EXPECT_EQ(font.faceName, "Arial");
    EXPECT_EQ(font.weight, FW_NORMAL);
    EXPECT_FALSE(dc.FindFont("No Such Face 123", font));
}

TEST(DcText, HeightIsTheEmWhenNegativeAndTheCellWhenPositive)
{
    CRecordingDC dc;
    // Liberation Sans, like Arial, has a cell of 2288/2048 em.
    dc.SelectFont(Font(-2048));
    EXPECT_NEAR(dc.GetTextExtent("H").cy, 2288, 2);
    // A cell of 2288 is an em of 2048, so this is the same font size as before, asked for the
    // other way.
    dc.SelectFont(Font(2288));
    EXPECT_NEAR(dc.GetTextExtent("H").cy, 2288, 2);
    const int natural = dc.GetTextExtent("Quadro elettrico").cx;

    // The width asks for an average character width; the text stretches by the ratio.
    CFont wide = Font(2288);
    wide.width = 904 * 2;  // twice Arial's average character width at this size
    dc.SelectFont(wide);
    EXPECT_NEAR(dc.GetTextExtent("Quadro elettrico").cx, 2 * natural, natural / 100);
    // The average width itself gives a ratio of 1, so setting a width explicitly must not change
    // the natural extent by more than one percent.
    wide.width = 904;
    dc.SelectFont(wide);
    EXPECT_NEAR(dc.GetTextExtent("Quadro elettrico").cx, natural, natural / 100);
}

TEST(DcText, ExtentsAreTheSameAtEveryZoom)
{
    for (int height : {250, 3000, 4567}) {
        auto dc = CCairoDC::CreateImage(100, 100);
        dc->SelectFont(Font(height));
        // Measured before a mapping is set. The loop then goes from a millionth of a pixel per
        // unit to one pixel per unit, so an extent measured on scaled glyphs and converted back
        // would drift with rounding.
        const CSize reference = dc->GetTextExtent("Interruttore magnetotermico 1P+N");
        for (int zoom : {1, 7, 1000, 1000000}) {
            dc->SetMapMode(MM_ISOTROPIC);
            dc->SetWindowExt(1000000, 1000000);
            dc->SetViewportExt(zoom, -zoom);
            EXPECT_EQ(dc->GetTextExtent("Interruttore magnetotermico 1P+N"), reference) << height << " " << zoom;
        }
        // Proportional to the height, within rounding.
        dc->SelectFont(Font(height * 2));
        const CSize doubled = dc->GetTextExtent("Interruttore magnetotermico 1P+N");
        EXPECT_NEAR(doubled.cx, 2 * reference.cx, 2);
        EXPECT_NEAR(doubled.cy, 2 * reference.cy, 2);
    }
}

TEST(DcText, DrawnTextScalesLinearlyWithTheZoom)
{
    int widths[2] = {};
    const int zooms[2] = {1, 4};
    for (int i = 0; i < 2; ++i) {
        auto dc = CCairoDC::CreateImage(1200, 200);
        dc->SetMapMode(MM_ANISOTROPIC);
        // Window and viewport extents of 10 and 10 * zoom give 1 and 4 pixels per unit, so the
        // text is drawn with an em of 11 and then of 44 pixels.
        dc->SetWindowExt(10, 10);
        dc->SetViewportExt(zooms[i] * 10, zooms[i] * 10);
        dc->SelectFont(Font(-11));
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(2, 2, "Interruttore differenziale");
        const InkBox box = InkBounds(dc->GetImage());
        ASSERT_FALSE(box.Empty());
        widths[i] = box.Width();
    }
    // The tolerance is 3 percent of the expected width. Advances rounded to whole pixels at the
    // small size could add up to more over 26 characters.
    EXPECT_NEAR(widths[1], 4.0 * widths[0], 0.03 * 4 * widths[0]);
}

TEST(DcText, AlignmentUsesTheCellEdgesAndTheBaseline)
{
    struct Case {
        unsigned align;
        bool inkAbove;
        bool inkBelow;
    };
    const Case cases[] = {
        {TA_LEFT | TA_TOP, false, true},
        {TA_LEFT | TA_BOTTOM, true, false},
        {TA_LEFT | TA_BASELINE, true, false},
    };
    for (bool yUp : {false, true}) {
        for (const Case& c : cases) {
            auto dc = CCairoDC::CreateImage(300, 200);
            if (yUp)
                MapYUp(*dc, 300, 200);
            dc->SelectFont(Font(-40));
            dc->SetTextAlign(c.align);
            dc->SetBkMode(TRANSPARENT);
            // Logical row 100 is device row 100 under both mappings, as 200 - 100 = 100. "HEH" has
            // no descenders, so with the baseline on the anchor there is no ink below it.
            dc->TextOut(50, 100, "HEH");
            const InkBox box = InkBounds(dc->GetImage());
            ASSERT_FALSE(box.Empty());
            EXPECT_EQ(box.top < 99, c.inkAbove) << c.align << " " << yUp;
            EXPECT_EQ(box.bottom > 101, c.inkBelow) << c.align << " " << yUp;
            // The tolerance covers the empty margin a glyph has before its first stroke.
            EXPECT_NEAR(box.left, 50, 6);
        }
    }

    // Centre and right put the anchor in the middle and at the end of the advance.
    auto dc = CCairoDC::CreateImage(400, 100);
    dc->SelectFont(Font(-40));
    const int advance = dc->GetTextExtent("HEH").cx;
    dc->SetTextAlign(TA_RIGHT | TA_TOP);
    dc->TextOut(300, 10, "HEH");
    InkBox box = InkBounds(dc->GetImage());
    EXPECT_NEAR(box.right, 300, 6);
    EXPECT_NEAR(box.left, 300 - advance, 6);
    // A new image, because the bounds would otherwise take in the text already drawn.
    auto centred = CCairoDC::CreateImage(400, 100);
    centred->SelectFont(Font(-40));
    centred->SetTextAlign(TA_CENTER | TA_TOP);
    centred->TextOut(200, 10, "HEH");
    box = InkBounds(centred->GetImage());
    EXPECT_NEAR((box.left + box.right) / 2.0, 200, 4);
}

TEST(DcText, TextOnAYUpPageIsNotMirrored)
{
    // "L" has its long bar at the bottom: more ink in its lowest row than in its highest one.
    for (bool yUp : {false, true}) {
        auto dc = CCairoDC::CreateImage(200, 200);
        if (yUp)
            MapYUp(*dc, 200, 200);
        dc->SelectFont(Font(-100));
        dc->SetBkMode(TRANSPARENT);
        // On the y-up page 150 maps to device row 200 - 150 = 50, so both texts start at the same
        // place on the device.
        dc->TextOut(50, yUp ? 150 : 50, "L");
        const CRgbaImage image = dc->GetImage();
        const InkBox box = InkBounds(image);
        ASSERT_FALSE(box.Empty());
        int top = 0, bottom = 0, left = 0, right = 0;
        for (int x = box.left; x <= box.right; ++x) {
            // The probe is two pixels inside the box, past the blurred edge. The highest row then
            // holds the stem alone and the lowest the whole foot; the left and right counts do the
            // same for a mirroring from side to side.
            top += IsInk(image, x, box.top + 2);
            bottom += IsInk(image, x, box.bottom - 2);
        }
        for (int y = box.top; y <= box.bottom; ++y) {
            left += IsInk(image, box.left + 2, y);
            right += IsInk(image, box.right - 2, y);
        }
        EXPECT_GT(bottom, 2 * top) << yUp;
        EXPECT_GT(left, 2 * right) << yUp;
    }
}

TEST(DcText, EscapementTurnsCounterClockwiseOnTheDeviceAndTheOtherWayOnAYUpPage)
{
    // Baseline-left anchor in the middle; the text runs up (device) or down (y-up page).
    for (bool yUp : {false, true}) {
        auto dc = CCairoDC::CreateImage(300, 300);
        if (yUp)
            MapYUp(*dc, 300, 300);
        dc->SelectFont(Font(-30, 900));
        dc->SetTextAlign(TA_LEFT | TA_BASELINE);
        dc->SetBkMode(TRANSPARENT);
        dc->TextOut(150, 150, "HEAD");
        const InkBox box = InkBounds(dc->GetImage());
        ASSERT_FALSE(box.Empty());
        EXPECT_GT(box.Height(), 2 * box.Width()) << yUp;
        if (!yUp) {
            EXPECT_LT(box.bottom, 153);
            EXPECT_LT(box.right, 153);  // the glyphs stand to the left of an upward baseline
        } else {
            // The turn is reversed here: the text runs down from the anchor and the glyphs stand
            // to the right of the baseline. Both bounds therefore change sides, with 3 pixels of
            // tolerance around the anchor.
            EXPECT_GT(box.top, 147);
            EXPECT_GT(box.left, 147);
        }
    }
}

TEST(DcText, TextTheRasteriserCannotTakeIsLeftOutAndDrawingGoesOn)
{
    // A cairo context that fails once draws nothing more, so such text must never reach it.
    struct Case {
        int height, width;
    };
    const Case cases[] = {
        {-80, 199680},  // stretched six thousand times
        {-166000, 0},   // an em of 166,000 pixels
        {-1, 0},        // a hundredth of a pixel
        {-16000, 0},    // large, but still drawn
    };
    for (const Case& c : cases) {
        auto dc = CCairoDC::CreateImage(200, 100);
        CFont font = Font(c.height);
        font.width = c.width;
        dc->SelectFont(font);
        dc->SetBkMode(TRANSPARENT);
        dc->SetTextAlign(TA_LEFT | TA_BASELINE);
        dc->TextOut(-100, 50, "ELETTRA");
        // Leaving the text out is no error; the context must still be in good order, whether the
        // text was drawn or skipped.
        ASSERT_TRUE(dc->IsOk()) << c.height << " " << c.width << ": " << dc->GetErrorText();
        // The line is drawn by the same context after the text. Its blue pixel proves that drawing
        // goes on, which the status alone would not show.
        dc->SelectPen(CPen(PS_SOLID, 3, RGB(0, 0, 255)));
        dc->MoveTo(0, 90);
        dc->LineTo(200, 90);
        EXPECT_TRUE(IsNear(PixelAt(dc->GetImage(), 100, 90), RGB(0, 0, 255))) << c.height;
    }
}

TEST(DcText, OpaqueBackgroundFillsTheCell)
{
    auto dc = CCairoDC::CreateImage(300, 100);
    dc->SelectFont(Font(40));
    dc->SetBkMode(OPAQUE);
    dc->SetBkColor(RGB(255, 0, 0));
    dc->SetTextAlign(TA_LEFT | TA_TOP);
    // The letters are thin, so the middle of the extent falls into the gap between them and shows
    // the background.
    dc->TextOut(10, 10, "ii");
    const CRgbaImage image = dc->GetImage();
    const CSize extent = dc->GetTextExtent("ii");
    // Probes near the top and the bottom of the cell show that the fill has the height of the cell
    // and not just that of the letters; the one beyond the right edge shows that it ends with the
    // advance.
    EXPECT_TRUE(IsNear(PixelAt(image, 10 + extent.cx / 2, 12), RGB(255, 0, 0)));
    EXPECT_TRUE(IsNear(PixelAt(image, 10 + extent.cx / 2, 10 + extent.cy - 2), RGB(255, 0, 0)));
    EXPECT_FALSE(IsNear(PixelAt(image, 10 + extent.cx + 3, 30), RGB(255, 0, 0)));
}

TEST(DcImage, ImagesStandUprightOnAYUpPage)
{
    CRgbaImage picture(2, 2);
    // Four opaque pixels: red and green in the first row, blue and yellow in the second.
    const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 0, 255};
    std::copy(std::begin(pixels), std::end(pixels), picture.pixels.begin());
    for (bool yUp : {false, true}) {
        auto dc = CCairoDC::CreateImage(100, 100);
        if (yUp)
            MapYUp(*dc, 100, 100);
        // Top and bottom given either way round: the first row shows at the top of the device.
        EXPECT_TRUE(dc->DrawImage(picture, yUp ? CRect(0, 0, 100, 100) : CRect(0, 100, 100, 0)));
        const CRgbaImage image = dc->GetImage();
        // Each source pixel becomes a square of about 50 device pixels. The probes stay near the
        // corners, away from the middle, where scaling may blend the colours.
        EXPECT_TRUE(IsNear(PixelAt(image, 10, 10), RGB(255, 0, 0))) << yUp;
        EXPECT_TRUE(IsNear(PixelAt(image, 90, 10), RGB(0, 255, 0))) << yUp;
        EXPECT_TRUE(IsNear(PixelAt(image, 10, 90), RGB(0, 0, 255))) << yUp;
        EXPECT_TRUE(IsNear(PixelAt(image, 90, 90), RGB(255, 255, 0))) << yUp;
    }
}

TEST(DcClip, DrawingStaysInsideTheClipRectangleUntilItIsRestored)
{
    auto dc = CCairoDC::CreateImage(100, 100);
    // The state is saved before the clip is set, so that restoring this level takes the clip away
    // again.
    const int level = dc->SaveDC();
    dc->IntersectClipRect(0, 0, 50, 100);
    dc->FillRect(CRect(0, 0, 100, 100), CBrush::Solid(RGB(0, 0, 0)));
    CRgbaImage image = dc->GetImage();
    EXPECT_TRUE(IsInk(image, 25, 50));
    EXPECT_FALSE(IsInk(image, 75, 50));
    dc->RestoreDC(level);
    // The same fill as before: only the clip has changed, so new ink on the right half is due to
    // the restore.
    dc->FillRect(CRect(0, 0, 100, 100), CBrush::Solid(RGB(0, 0, 0)));
    image = dc->GetImage();
    EXPECT_TRUE(IsInk(image, 75, 50));
}

TEST(DcCairo, DrawsOnTheCallersContextAndGivesItsStateBack)
{
    const CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 50, 50));
    const CairoPtr cr(cairo_create(surface));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    // An unusual width serves as a marker: the context must not leave its own pen width behind.
    cairo_set_line_width(cr, 7.0);
    {
        // The inner block ends the life of the device context before the checks, since the
        // caller's state is looked for after its destruction.
        CCairoDC dc(cr, CSize(50, 50));
        dc.IntersectClipRect(0, 0, 10, 10);
        dc.SelectPen(CPen(PS_SOLID, 3, RGB(0, 0, 0)));
        dc.MoveTo(0, 25);
        dc.LineTo(50, 25);
    }
    EXPECT_EQ(cairo_get_line_width(cr), 7.0);
    double x1, y1, x2, y2;
    cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
    // The full width of 50 has to be back; a clip left behind would give 10. Cairo reports the
    // extents in user space, so a scale left behind would show as well.
    EXPECT_EQ(x2, 50.0);
    EXPECT_EQ(cairo_status(cr), CAIRO_STATUS_SUCCESS);
}

// Glyphs far larger than the target are filled as outlines rather than rasterised whole; they
// must still cover exactly where they stand, and the context must stay usable.
TEST(DcText, GlyphsFarLargerThanTheTargetStillCoverWhereTheyStand)
{
    auto dc = CCairoDC::CreateImage(800, 600);
    dc->SetTextColor(RGB(0, 0, 0));
    dc->SelectFont(Font(-10000));
    // The stem of an "I" 10,000 pixels high, placed to run down the left of the image.
    dc->TextOut(-1300, -3000, "I");
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    const CRgbaImage image = dc->GetImage();
    EXPECT_TRUE(IsInk(image, 100, 300));
    EXPECT_TRUE(IsInk(image, 100, 5));
    EXPECT_FALSE(IsInk(image, 790, 300));

    // A small text on the same context, after the huge one, shows that neither an error nor the
    // outline drawing has spoiled ordinary text.
    dc->SelectFont(Font(-20));
    dc->TextOut(600, 280, "Q");
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    EXPECT_TRUE(AnyInkAround(dc->GetImage(), 607, 290, 6));
}

// Laid-out texts are kept from one drawing to the next: a text drawn again, after the same
// words in other styles and more texts than are kept, looks as it did the first time, and
// each style keeps its own lines and weight.
TEST(DcText, ATextDrawnAgainLooksAsItDidTheFirstTime)
{
    // Each call draws on a new image and returns all its pixels, so two results are equal only if
    // the whole drawing is. What carries over between calls is just the kept layouts.
    auto draw = [](const CFont& font, const char* text) {
        auto dc = CCairoDC::CreateImage(300, 80);
        dc->SelectFont(font);
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(10, 10, text);
        return dc->GetImage().pixels;
    };
    // Each variant differs from the plain font in one property. If kept layouts were looked up
    // without that property, the variant would get the plain text's layout and the images would be
    // equal.
    CFont underlined = Font(40);
    underlined.underline = true;
    CFont struck = Font(40);
    struck.strikeOut = true;
    CFont bold = Font(40);
    bold.weight = 1000;
    const auto first = draw(Font(40), "Quadro Q1");
    const auto firstUnderlined = draw(underlined, "Quadro Q1");
    EXPECT_NE(first, firstUnderlined);
    EXPECT_NE(first, draw(struck, "Quadro Q1"));
    EXPECT_NE(first, draw(bold, "Quadro Q1"));
    EXPECT_NE(first, draw(Font(40, 0, "Courier New"), "Quadro Q1"));

    auto many = CCairoDC::CreateImage(100, 100);
    many->SelectFont(Font(10));
    // The numbers are all different texts, so each needs a layout of its own and pushes out older
    // ones; the comparisons after the loop then need "Quadro Q1" to be laid out anew.
    for (int i = 0; i < 60000; ++i)
        many->TextOut(0, 0, std::to_string(i));
    EXPECT_EQ(first, draw(Font(40), "Quadro Q1"));
    EXPECT_EQ(firstUnderlined, draw(underlined, "Quadro Q1"));
}

// A text is skipped where it cannot show, and drawn whole where only its edge comes into view.
TEST(DcText, ATextAtTheEdgeOfTheViewIsDrawn)
{
    struct Case {
        int y;
        bool drawn;
    };
    // The cell is 40 rows high and the image 100: at -20 the lower half is in view and at 88 the
    // first 12 rows are, while at -60 the text ends at row -20 and at 130 it starts below the
    // image.
    for (const Case c : {Case{-20, true}, Case{88, true}, Case{-60, false}, Case{130, false}}) {
        auto dc = CCairoDC::CreateImage(200, 100);
        dc->SelectFont(Font(40));
        dc->SetTextAlign(TA_LEFT | TA_TOP);
        dc->TextOut(10, c.y, "Hg");
        EXPECT_EQ(InkCount(dc->GetImage()) > 0, c.drawn) << c.y;
    }
}
