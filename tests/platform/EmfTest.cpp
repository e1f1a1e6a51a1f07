/*
 * Checks that CEnhMetaFile loads enhanced metafiles, plays them onto a device context and copes
 * with damaged input. Pictures are built in memory with EmfWriter, loaded, and mostly played into
 * a CRecordingDC, whose stored calls show the coordinates and objects that the player passed on.
 * Two tests play through Cairo instead, one against a golden image and one for its error status.
 * The hostile tests separate two outcomes: a broken header or record chain refuses the whole file,
 * while a record with unusable contents is skipped and playing goes on.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/CairoDC.h"
#include "platform/EnhMetaFile.h"
#include "platform/RecordingDC.h"
#include "support/EmfWriter.h"
#include "support/GoldenImage.h"

namespace {

const std::string kOutput = std::string(PLANTORA_TEST_OUTPUT) + "/platform";

// A reference device of 1000 x 1000 pixels on 100 x 100 mm (10 pixels per mm); the picture's
// frame is 100 x 50 mm, so it spans 1000 x 500 reference pixels.
EmfWriter NewPicture() { return EmfWriter(CRect(0, 0, 999, 499), CRect(0, 0, 10000, 5000)); }

// Loads a picture that is expected to be valid. A failure is reported with EXPECT because ASSERT
// cannot be used in a function that returns a value, so the caller then gets an unloaded picture.
// The byte vector ends with this function, so the picture must not depend on it afterwards.
CEnhMetaFile Load(const EmfWriter& writer)
{
    CEnhMetaFile emf;
    const std::vector<std::uint8_t> bytes = writer.Bytes();
    EXPECT_TRUE(emf.LoadMemory(bytes.data(), bytes.size())) << emf.GetError();
    return emf;
}

// A small logo: frame, filled polygon, ellipse, lines and text, in a y-down metafile mapping of
// its own.
EmfWriter Logo()
{
    // The mapping makes one unit 10 reference pixels, which is 1 mm. Created handles and stock
    // objects are numbered separately: SelectStockObject(5) picks the null brush that keeps the
    // frame unfilled, while SelectObject(5) further down picks the font.
    EmfWriter w = NewPicture();
    w.SetMapMode(MM_ANISOTROPIC)
        .SetWindowExt(100, 50)
        .SetViewportExt(1000, 500)
        .ExtCreatePen(1, PS_SOLID, 1, RGB(0, 0, 0))
        .CreateBrush(2, BS_SOLID, RGB(0, 102, 204))
        .CreateBrush(3, BS_SOLID, RGB(255, 204, 0))
        .SelectObject(1)
        .SelectStockObject(5)
        .Rectangle(CRect(1, 1, 99, 49))
        .SelectObject(2)
        .Polygon({{5, 45}, {25, 5}, {45, 45}})
        .SelectObject(3)
        .Ellipse(CRect(50, 10, 70, 30))
        .CreatePen(4, PS_SOLID, 0, RGB(200, 0, 0))
        .SelectObject(4)
        .MoveTo(75, 10)
        .LineTo(95, 30)
        .Polyline({{75, 30}, {85, 20}, {95, 10}}, true)
        .CreateFont(5, -8, 0, 0, FW_BOLD, u"Arial")
        .SelectObject(5)
        .SetTextColor(RGB(0, 0, 0))
        .SetBkMode(TRANSPARENT)
        .SetTextAlign(TA_LEFT | TA_BASELINE)
        .ExtTextOut(CPoint(50, 44), u"ELETTRA");
    return w;
}

}  // namespace

TEST(Emf, HeaderGivesBoundsFrameAndReferenceDevice)
{
    const CEnhMetaFile emf = Load(NewPicture().MoveTo(1, 1).LineTo(2, 2));
    EXPECT_TRUE(emf.IsLoaded());
    // Bounds are inclusive pixels, so 999 stands for a width of 1000. The frame is in hundredths
    // of a millimetre, so 10000 is 100 mm.
    EXPECT_EQ(emf.GetBounds(), CRect(0, 0, 999, 499));
    EXPECT_EQ(emf.GetFrame(), CRect(0, 0, 10000, 5000));
    EXPECT_EQ(emf.GetDevicePixels(), CSize(1000, 1000));
    EXPECT_EQ(emf.GetDeviceMillimeters(), CSize(100, 100));
    EXPECT_EQ(emf.GetRecordCount(), 4u);  // header, two records, end
}

TEST(Emf, FrameIsStretchedOntoTheRectangle)
{
    // The frame spans 1000 x 500 reference pixels, so the first rectangle doubles everything and
    // the second halves it before adding its corner: x = 1000 + 100 / 2 = 1050. In the third, y
    // runs down from 1000: 1000 - 2 * 100 = 800.
    struct Case {
        CRect rect;
        CPoint from, to;
    };
    // The line runs from (100, 100) to (900, 400) reference pixels.
    const Case cases[] = {
        {CRect(0, 0, 2000, 1000), {200, 200}, {1800, 800}},
        {CRect(1000, 500, 1500, 750), {1050, 550}, {1450, 700}},
        // Top and bottom exchanged, as a y-up page passes them: the picture's top is at 1000.
        {CRect(0, 1000, 2000, 0), {200, 800}, {1800, 200}},
    };
    const CEnhMetaFile emf = Load(NewPicture().MoveTo(100, 100).LineTo(900, 400));
    for (const Case& c : cases) {
        CRecordingDC dc;
        EXPECT_TRUE(emf.Play(dc, c.rect));
        const std::vector<CDcCall> lines = dc.Find("LineTo");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points, (std::vector<CPoint>{c.from, c.to})) << c.rect.left;
    }
}

TEST(Emf, RectangleSpanningTheWholeRangeKeepsThePictureTheRightWayRound)
{
    const CEnhMetaFile emf = Load(NewPicture().MoveTo(100, 100).LineTo(900, 400));
    CRecordingDC dc;
    // The width is 2^32 - 1, which does not fit a signed 32-bit integer. Computed in that type it
    // would wrap to -1 and mirror the picture.
    EXPECT_TRUE(emf.Play(dc, CRect(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX)));
    const std::vector<CDcCall> lines = dc.Find("LineTo");
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0].points.size(), 2u);
    // A tenth and nine tenths of the way across, a fifth and four fifths of the way down.
    const double span = 4294967295.0;
    EXPECT_NEAR(lines[0].points[0].x, INT32_MIN + 0.1 * span, 1.0);
    EXPECT_NEAR(lines[0].points[0].y, INT32_MIN + 0.2 * span, 1.0);
    EXPECT_NEAR(lines[0].points[1].x, INT32_MIN + 0.9 * span, 1.0);
    EXPECT_NEAR(lines[0].points[1].y, INT32_MIN + 0.8 * span, 1.0);
}

TEST(Emf, MappingRecordsOfTheMetafileAreApplied)
{
    struct Case {
        int mode;
        CSize window, viewport;
        CPoint windowOrg, viewportOrg;
        CPoint logical;
        CPoint expected;  // in the destination 0,0 - 1000,500 (one unit per reference pixel)
    };
    // In the fourth row the isotropic rule cuts the viewport to 500 x 500, so 10 becomes 10 * 500
    // / 100 = 50 on both axes. In the fifth, x is 500 + (60 - 50) = 510 and y is 250 + (40 - 50) =
    // 240. The metric row ignores its 1 x 1 extents and gives y = 300 - 100 = 200.
    const Case cases[] = {
        {MM_TEXT, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {250, 125}, {250, 125}},
        {MM_ANISOTROPIC, {100, 50}, {1000, 500}, {0, 0}, {0, 0}, {10, 10}, {100, 100}},
        {MM_ANISOTROPIC, {100, 100}, {1000, 500}, {0, 0}, {0, 0}, {10, 10}, {100, 50}},
        {MM_ISOTROPIC, {100, 100}, {1000, 500}, {0, 0}, {0, 0}, {10, 10}, {50, 50}},
        {MM_ANISOTROPIC, {1, 1}, {1, 1}, {50, 50}, {500, 250}, {60, 40}, {510, 240}},
        {MM_LOMETRIC, {1, 1}, {1, 1}, {0, 0}, {0, 300}, {100, 100}, {100, 200}},  // 0.1 mm = 1 px, y up
    };
    for (const Case& c : cases) {
        EmfWriter w = NewPicture();
        // The window extent is written before the viewport extent, as the isotropic row depends on
        // that order. The LineTo has no length: it is there because its recorded end point reveals
        // the mapped position.
        w.SetMapMode(c.mode)
            .SetWindowExt(c.window.cx, c.window.cy)
            .SetViewportExt(c.viewport.cx, c.viewport.cy)
            .SetWindowOrg(c.windowOrg.x, c.windowOrg.y)
            .SetViewportOrg(c.viewportOrg.x, c.viewportOrg.y)
            .MoveTo(c.logical.x, c.logical.y)
            .LineTo(c.logical.x, c.logical.y);
        CRecordingDC dc;
        Load(w).Play(dc, CRect(0, 0, 1000, 500));
        const std::vector<CDcCall> lines = dc.Find("LineTo");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].points[1], c.expected) << c.mode << " " << c.window.cx;
    }
}

TEST(Emf, ObjectsAreCreatedSelectedAndDeletedByHandle)
{
    EmfWriter w = NewPicture();
    // Each shape is a probe for the objects selected just before it. A selection of a deleted or
    // unknown handle must change nothing, so the ellipse still gets pen 3.
    w.ExtCreatePen(1, PS_DASH, 10, RGB(10, 20, 30))
        .CreateBrush(2, BS_HATCHED, RGB(0, 0, 255), HS_CROSS)
        .CreatePen(3, PS_DOT, 0, RGB(1, 2, 3))
        .SelectObject(1)
        .SelectObject(2)
        .Rectangle(CRect(0, 0, 10, 10))
        .SelectObject(3)
        .DeleteObject(1)
        .SelectObject(1)   // deleted: the dotted pen stays
        .SelectObject(77)  // never created
        .Ellipse(CRect(0, 0, 10, 10))
        .SelectStockObject(5)  // null brush
        .SelectStockObject(8)  // null pen
        .Rectangle(CRect(0, 0, 10, 10))
        .SelectStockObject(7)  // black pen
        .SelectStockObject(2)  // grey brush
        .Rectangle(CRect(0, 0, 10, 10));
    CRecordingDC dc;
    Load(w).Play(dc, CRect(0, 0, 2000, 1000));  // twice the reference size
    const std::vector<CDcCall> rects = dc.Find("Rectangle");
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0].pen, CPen(PS_DASH, 20, RGB(10, 20, 30)));  // geometric width scaled
    EXPECT_EQ(rects[0].brush, CBrush::Hatched(HS_CROSS, RGB(0, 0, 255)));
    // Width 0 is not scaled, unlike the geometric pen, whose 10 becomes 20 at this size.
    EXPECT_EQ(dc.Find("Ellipse").at(0).pen, CPen(PS_DOT, 0, RGB(1, 2, 3)));
    EXPECT_EQ(rects[1].pen.style, PS_NULL);
    EXPECT_EQ(rects[1].brush, CBrush::Null());
    EXPECT_EQ(rects[2].pen, CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    EXPECT_EQ(rects[2].brush, CBrush::Solid(RGB(128, 128, 128)));
}

TEST(Emf, StockBrushesRunFromWhiteToBlack)
{
    // Stock number 18 is GDI's DC brush, whose colour is white unless a program changes it.
    struct Case {
        std::uint32_t stock;
        CBrush brush;
    };
    const Case cases[] = {
        {0, CBrush::Solid(RGB(255, 255, 255))},  {1, CBrush::Solid(RGB(192, 192, 192))},
        {2, CBrush::Solid(RGB(128, 128, 128))},  {3, CBrush::Solid(RGB(64, 64, 64))},
        {4, CBrush::Solid(RGB(0, 0, 0))},        {5, CBrush::Null()},
        {18, CBrush::Solid(RGB(255, 255, 255))},
    };
    EmfWriter w = NewPicture();
    for (const Case& c : cases)
        w.SelectStockObject(c.stock).Rectangle(CRect(0, 0, 10, 10));
    CRecordingDC dc;
    Load(w).Play(dc, CRect(0, 0, 1000, 500));
    const std::vector<CDcCall> rects = dc.Find("Rectangle");
    // The loop below uses one index for both lists, so a missing rectangle has to stop the test
    // here.
    ASSERT_EQ(rects.size(), std::size(cases));
    for (std::size_t i = 0; i < rects.size(); ++i)
        EXPECT_EQ(rects[i].brush, cases[i].brush) << "stock object " << cases[i].stock;
}

TEST(Emf, SavedStatesComeBackAndThePlayerLeavesTheContextAsItWas)
{
    EmfWriter w = NewPicture();
    // The changes between SaveDC and RestoreDC are meant to vanish: pen 2, the anisotropic mode
    // and the 2 x 2 viewport.
    w.CreatePen(1, PS_SOLID, 0, RGB(255, 0, 0))
        .CreatePen(2, PS_SOLID, 0, RGB(0, 255, 0))
        .SelectObject(1)
        .SaveDC()
        .SelectObject(2)
        .SetMapMode(MM_ANISOTROPIC)
        .SetViewportExt(2, 2)
        .RestoreDC(-1)
        .MoveTo(10, 10)
        .LineTo(20, 20)
        .RestoreDC(-5);  // nothing saved: ignored
    CRecordingDC dc;
    // Gives the target a pen and text colour of its own, different from anything in the picture,
    // so that the checks at the end can tell whether the player put them back.
    dc.SelectPen(CPen(PS_DOT, 7, RGB(9, 9, 9)));
    dc.SetTextColor(RGB(1, 1, 1));
    Load(w).Play(dc, CRect(0, 0, 1000, 500));
    const CDcCall line = dc.Find("LineTo").at(0);
    EXPECT_EQ(line.pen.color, RGB(255, 0, 0));
    // With the 2 x 2 viewport still in force over a 1 x 1 window, this would be (40, 40).
    EXPECT_EQ(line.points[1], CPoint(20, 20));
    EXPECT_EQ(dc.GetPen(), CPen(PS_DOT, 7, RGB(9, 9, 9)));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
}

TEST(Emf, PolygonsPolylinesAndCurvesInBothPointSizes)
{
    // The metafile format stores points either as 32-bit or, in the short form, as 16-bit pairs.
    // Both must lead to the same calls.
    for (bool shortForm : {false, true}) {
        EmfWriter w = NewPicture();
        w.Polygon({{0, 0}, {100, 0}, {50, 80}}, shortForm)
            .Polyline({{10, 10}, {20, 20}}, shortForm)
            .PolyBezier({{0, 0}, {10, 40}, {30, 40}, {40, 0}}, shortForm)
            .MoveTo(5, 5)
            .PolyBezierTo({{10, 40}, {30, 40}, {40, 0}}, shortForm)
            .LineTo(50, 0)
            .PolyPolygon({{{0, 0}, {100, 0}, {100, 100}}, {{10, 10}, {20, 10}, {20, 20}, {10, 20}}}, shortForm);
        CRecordingDC dc;
        Load(w).Play(dc, CRect(0, 0, 1000, 500));
        EXPECT_EQ(dc.Find("Polygon").at(0).points, (std::vector<CPoint>{{0, 0}, {100, 0}, {50, 80}}));
        EXPECT_EQ(dc.Find("Polyline").at(0).points, (std::vector<CPoint>{{10, 10}, {20, 20}}));
        EXPECT_EQ(dc.Find("PolyBezier").at(0).points.size(), 4u);
        // Only three points are recorded, since the curve starts at the current position (5, 5);
        // PolyBezier above carries its start itself and has four.
        EXPECT_EQ(dc.Find("PolyBezierTo").at(0).points, (std::vector<CPoint>{{10, 40}, {30, 40}, {40, 0}}));
        // The curve moved the current position to its end.
        EXPECT_EQ(dc.Find("LineTo").at(0).points, (std::vector<CPoint>{{40, 0}, {50, 0}}));
        const CDcCall poly = dc.Find("PolyPolygon").at(0);
        // The values hold the number of points of each polygon. The points follow in one list, so
        // their total must be 3 + 4 = 7.
        EXPECT_EQ(poly.values, (std::vector<int>{3, 4}));
        EXPECT_EQ(poly.points.size(), 7u);
    }
}

TEST(Emf, ArcsRunTheWayThePictureShowsThem)
{
    // The device context takes no direction from the metafile, so the player expresses it through
    // the order of the end points: a clockwise arc from A to B is the counter-clockwise arc from B
    // to A. Turning the picture over reverses the visible direction once more.
    struct Case {
        CRect rect;      // destination on a y-up page of one unit per reference pixel
        bool clockwise;  // the metafile's arc direction
        bool swapped;    // the device context gets the end first
    };
    const Case cases[] = {
        {CRect(0, 500, 1000, 0), false, false},  // upright: counter-clockwise stays
        {CRect(0, 0, 1000, 500), false, true},   // turned over: runs the other way
        {CRect(0, 500, 1000, 0), true, true},
    };
    for (const Case& c : cases) {
        EmfWriter w = NewPicture();
        if (c.clockwise)
            w.SetArcDirection(2);
        // Runs from the middle of the right side to the middle of the top, which is a quarter
        // circle counter-clockwise in the y-down picture.
        w.Arc(CRect(0, 0, 100, 100), CPoint(100, 50), CPoint(50, 0));
        CRecordingDC dc(CSize(1000, 500));
        dc.SetMapMode(MM_ISOTROPIC);
        dc.SetWindowExt(1000, 500);
        dc.SetViewportExt(1000, -500);
        dc.SetViewportOrg(0, 500);
        Load(w).Play(dc, c.rect);
        const CDcCall arc = dc.Find("Arc").at(0);
        const bool upright = c.rect.top > c.rect.bottom;
        // The rectangle has one unit per reference pixel, so only y changes: upright, 50 becomes
        // 500 - 50 = 450 and 0 becomes 500. Turned over, the y values stay as they are.
        const CPoint start(100, upright ? 450 : 50);
        const CPoint end(50, upright ? 500 : 0);
        EXPECT_EQ(arc.points[2], c.swapped ? end : start) << c.rect.top << c.clockwise;
        EXPECT_EQ(arc.points[3], c.swapped ? start : end) << c.rect.top << c.clockwise;
    }
}

TEST(Emf, TextKeepsItsFontSizeAlignmentAndVisibleDirection)
{
    EmfWriter w = NewPicture();
    // Height -20 and width 8 are in reference pixels and double on the 2000 x 1000 page to -40 and
    // 16. The anchor (100, 100) moves to (200, 1000 - 200).
    w.CreateFont(1, -20, 8, 900, FW_BOLD, u"Times New Roman", true)
        .SelectObject(1)
        .SetTextColor(RGB(200, 0, 0))
        .SetTextAlign(TA_CENTER | TA_BASELINE)
        .SetBkMode(TRANSPARENT)
        .ExtTextOut(CPoint(100, 100), u"Quadro \u00e8 \U0001F50C");
    const CEnhMetaFile emf = Load(w);

    // Upright on a y-up page: the text must still read upward, which that page's context does
    // for a negative escapement.
    CRecordingDC page(CSize(2000, 1000));
    page.SetMapMode(MM_ISOTROPIC);
    page.SetWindowExt(2000, 1000);
    page.SetViewportExt(2000, -1000);
    page.SetViewportOrg(0, 1000);
    emf.Play(page, CRect(0, 1000, 2000, 0));
    const CDcCall text = page.Find("TextOut").at(0);
    // The record holds UTF-16 and the context receives UTF-8. The last character lies outside the
    // 16-bit range, so its surrogate pair must be joined into one four-byte sequence.
    EXPECT_EQ(text.text, "Quadro \xC3\xA8 \xF0\x9F\x94\x8C");
    EXPECT_EQ(text.points[0], CPoint(200, 800));
    EXPECT_EQ(text.font.height, -40);
    EXPECT_EQ(text.font.width, 16);
    EXPECT_EQ(text.font.escapement, -900);
    EXPECT_EQ(text.font.weight, FW_BOLD);
    EXPECT_TRUE(text.font.italic);
    EXPECT_EQ(text.font.faceName, "Times New Roman");
    EXPECT_EQ(text.textColor, RGB(200, 0, 0));
    EXPECT_EQ(text.textAlign, TA_CENTER | TA_BASELINE);
    EXPECT_EQ(text.bkMode, TRANSPARENT);

    CRecordingDC screen;
    emf.Play(screen, CRect(0, 0, 1000, 500));
    // Here y runs downward as in the metafile, so the escapement keeps its sign.
    EXPECT_EQ(screen.Find("TextOut").at(0).font.escapement, 900);
}

TEST(Emf, PictureOnAYUpPageMatchesItsGoldenImage)
{
    auto dc = CCairoDC::CreateImage(400, 240);
    ASSERT_NE(dc, nullptr);
    dc->SetMapMode(MM_ISOTROPIC);
    // 200000 / 400 and 120000 / 240 both give 500 units per pixel, so the isotropic rule leaves
    // the viewport as set.
    dc->SetWindowExt(200000, 120000);
    dc->SetViewportExt(400, -240);
    dc->SetViewportOrg(0, 240);
    dc->SelectPen(CPen(PS_SOLID, 0, RGB(160, 160, 160)));
    dc->SelectBrush(CBrush::Null());
    dc->Rectangle(10000, 10000, 190000, 110000);
    // As a metafile primitive plays it: left, bottom, right, top of a 180 x 90 mm rectangle.
    ASSERT_TRUE(Load(Logo()).Play(*dc, CRect(10000, 100000, 190000, 10000)));
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();

    ExpectMatchesGolden(dc->GetImage(), "emf_logo", "platform");
}

TEST(EmfHostile, EveryTruncationOfAValidFileIsRefused)
{
    const std::vector<std::uint8_t> bytes = Logo().Bytes();
    CEnhMetaFile whole;
    // The complete file must load first; otherwise the refusals below would say nothing about the
    // truncation.
    ASSERT_TRUE(whole.LoadMemory(bytes.data(), bytes.size()));
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        CEnhMetaFile emf;
        EXPECT_FALSE(emf.LoadMemory(bytes.data(), size)) << size;
        // A refused picture must be inert: it reports a reason, and playing it returns false
        // without a single call on the target.
        EXPECT_FALSE(emf.IsLoaded());
        EXPECT_FALSE(emf.GetError().empty());
        CRecordingDC dc;
        EXPECT_FALSE(emf.Play(dc, CRect(0, 0, 100, 100)));
        EXPECT_TRUE(dc.Calls().empty());
    }
}

TEST(EmfHostile, DamagedHeadersAndRecordSizesAreRefused)
{
    // Each case overwrites one 32-bit field of a good file. The header takes 88 bytes, so 88 + 4
    // is the size field of the first record after it, and the end record occupies the last 20
    // bytes.
    struct Case {
        const char* what;
        std::size_t offset;
        std::uint32_t value;
    };
    const std::vector<std::uint8_t> good = NewPicture().MoveTo(1, 1).LineTo(5, 5).Bytes();
    const Case cases[] = {
        {"first record is not a header", 0, 2},
        {"signature", 40, 0x12345678},
        {"header size too small", 4, 40},
        {"header size past the end", 4, 0x7FFFFFF0},
        {"no reference device", 72, 0},
        {"no reference millimetres", 84, 0},
        {"record size zero", 88 + 4, 0},
        {"record size not a multiple of four", 88 + 4, 13},
        {"record size huge", 88 + 4, 0xFFFFFFF0},
        {"record size past the end", 88 + 4, 0x1000},
        {"end record replaced", good.size() - 20, 27},
    };
    for (const Case& c : cases) {
        // Starts from a fresh copy, so the damage of one case never reaches the next.
        std::vector<std::uint8_t> bytes = good;
        // Writes the value in little-endian order, lowest byte first: 0x1000 becomes 00 10 00 00.
        for (int i = 0; i < 4; ++i)
            bytes[c.offset + i] = static_cast<std::uint8_t>(c.value >> (8 * i));
        CEnhMetaFile emf;
        EXPECT_FALSE(emf.LoadMemory(bytes.data(), bytes.size())) << c.what;
    }
}

TEST(EmfHostile, RecordsWhoseContentsDoNotFitAreSkipped)
{
    EmfWriter w = NewPicture();
    // Raw takes the record type and its 32-bit words. These records have valid sizes, so the file
    // loads and each must be rejected by its contents. The count of 0x40000000 points at 8 bytes
    // each needs 2^33 bytes, which wraps to 0 in 32 bits and would pass a length check done in
    // that width.
    w.Raw(4, {0, 0, 0, 0, 0x40000000u, 1, 1})                          // polyline claiming a billion points
        .Raw(87, {0, 0, 0, 0, 3, 0x00010001u})                         // 16-bit polyline with one of three points
        .Raw(8, {0, 0, 0, 0, 2, 3, 1, 0xFFFFFFFFu, 0, 0, 0, 0, 0, 0})  // counts not adding up
        .Raw(38, {1})                                                  // pen record cut short
        .Raw(37, {0xFFFFFFFFu})                                        // unknown stock object
        .Raw(37, {70000})                                              // handle beyond the table
        .Raw(84, {0, 0, 0, 0, 1, 0, 0, 10, 10, 0x7FFFFFFFu, 76, 0, 0, 0, 0, 0, 0})  // text past the record
        .Raw(82, {1, 20})                                                           // font record cut short
        .Raw(9, {0, 0})                                                             // zero window extent
        .Raw(17, {12345})                                                           // unknown map mode
        .Raw(9999, {1, 2, 3})                                                       // unknown record
        .Raw(34, {0x80000000u})  // restore far beyond the saved states
        .MoveTo(1, 1)
        .LineTo(2, 2);
    CRecordingDC dc;
    ASSERT_TRUE(Load(w).Play(dc, CRect(0, 0, 1000, 500)));
    EXPECT_EQ(dc.Count("Polyline"), 0);
    EXPECT_EQ(dc.Count("PolyPolygon"), 0);
    EXPECT_EQ(dc.Count("TextOut"), 0);
    // The line at the end proves that playing went on past every bad record, and its unchanged
    // coordinates that none of them disturbed the mapping.
    EXPECT_EQ(dc.Find("LineTo").at(0).points[1], CPoint(2, 2));
}

TEST(EmfHostile, RandomDamageNeverBreaksLoadingOrPlaying)
{
    const std::vector<std::uint8_t> good = Logo().Bytes();
    // The fixed seed repeats the same damage on every run, so a failing round can be reproduced.
    std::mt19937 random(20240611);
    int played = 0;
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = good;
        const int flips = 1 + static_cast<int>(random() % 8);
        for (int i = 0; i < flips; ++i) {
            const std::size_t at = random() % bytes.size();
            // About a third of the writes use 0xFF, which pushes counts, sizes and coordinates
            // towards their extremes more often than plain random bytes would.
            bytes[at] = static_cast<std::uint8_t>(random() % 3 == 0 ? 0xFF : random());
        }
        CEnhMetaFile emf;
        // Refusal is a valid outcome here. Only a file that was accepted has to play through.
        if (!emf.LoadMemory(bytes.data(), bytes.size()))
            continue;
        CRecordingDC dc;
        EXPECT_TRUE(emf.Play(dc, CRect(0, 0, 1000, 500)));
        ++played;
    }
    // Keeps the test meaningful: if nearly all damaged files were refused, the player would hardly
    // be exercised.
    EXPECT_GT(played, 100);
}

TEST(EmfHostile, BoundsAtTheLimitWithoutAFrameGiveAnUprightFrame)
{
    // Without a frame the bounds, one pixel wider than their last pixel, stand in for it.
    struct Case {
        CRect bounds;
        CRect frame;
    };
    // 1000 pixels on 1 mm make a pixel 0.1 frame units, so 1000 x 500 pixels give 100 x 50.
    // INT32_MAX + 1 is 2147483648 and gives 214748364.8, rounded to 214748365; adding that 1 in 32
    // bits would overflow to a negative edge and turn the frame over.
    const Case cases[] = {
        {CRect(0, 0, 999, 499), CRect(0, 0, 100, 50)},
        {CRect(0, 0, INT32_MAX, INT32_MAX), CRect(0, 0, 214748365, 214748365)},
        {CRect(INT32_MIN, INT32_MIN, -1, -1), CRect(-214748365, -214748365, 0, 0)},
    };
    for (const Case& c : cases) {
        const CEnhMetaFile emf = Load(EmfWriter(c.bounds, CRect(), CSize(1000, 1000), CSize(1, 1)));
        EXPECT_EQ(emf.GetFrame(), c.frame) << c.bounds.right;
    }
}

TEST(EmfHostile, HugeCoordinatesPlayWithoutCairoErrors)
{
    EmfWriter w = NewPicture();
    // One unit is 2000000000 reference pixels, so even the ellipse's 1000 units reach 2 * 10^12,
    // far beyond 32 bits. The 100000-unit font goes further still.
    w.SetMapMode(MM_ANISOTROPIC)
        .SetWindowExt(1, 1)
        .SetViewportExt(2000000000, 2000000000)
        .CreateBrush(1, BS_SOLID, RGB(0, 0, 255))
        .SelectObject(1)
        .Ellipse(CRect(-1000, -1000, 1000, 1000))
        .Polygon({{-2147483647, -2147483647}, {2147483647, 0}, {0, 2147483647}})
        .CreateFont(2, -100000, 0, 0, FW_NORMAL, u"Arial")
        .SelectObject(2)
        .ExtTextOut(CPoint(0, 0), u"Q");
    auto dc = CCairoDC::CreateImage(200, 100);
    ASSERT_TRUE(Load(w).Play(*dc, CRect(0, 0, 200, 100)));
    // A Cairo context keeps its first error, so one check at the end covers all the drawing before
    // it.
    EXPECT_TRUE(dc->IsOk()) << dc->GetErrorText();
}

TEST(EmfFile, MissingAndUnreadableFilesReportFailure)
{
    std::filesystem::create_directories(kOutput);
    CEnhMetaFile emf;
    EXPECT_FALSE(emf.LoadFile(kOutput + "/no-such-picture.emf"));
    EXPECT_NE(emf.GetError().find("no-such-picture.emf"), std::string::npos);

    const std::string garbage = kOutput + "/garbage.emf";
    {
        // The text is longer than an 88-byte header, so it cannot be refused merely for being too
        // short. The block closes the stream, which puts the text on disk before LoadFile reads
        // it.
        std::ofstream out(garbage, std::ios::binary);
        out << "this is not a metafile, only some text that is long enough to look at the header"
               " and some more text to be sure.";
    }
    EXPECT_FALSE(emf.LoadFile(garbage));
    EXPECT_FALSE(emf.IsLoaded());

    const std::string logo = kOutput + "/logo.emf";
    ASSERT_TRUE(Logo().WriteFile(logo));
    // The same object is used again after two failures, so an earlier error must not prevent a
    // good load.
    EXPECT_TRUE(emf.LoadFile(logo)) << emf.GetError();
    EXPECT_TRUE(emf.IsLoaded());
    EXPECT_FALSE(emf.LoadFile(garbage));  // a failed load leaves nothing of the earlier picture
    EXPECT_FALSE(emf.IsLoaded());
}
