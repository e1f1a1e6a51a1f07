/*
 * Exercises an ellipse or arc primitive by setting its public geometry fields and style
 * attributes, then comparing exact results from storage, transforms, hit testing, snapping,
 * drawing and property editing. Lengths are integers in thousandths of a millimetre, which the XML
 * writes as millimetres. Angles are in degrees and run counter-clockwise from start to end with y
 * up, and a start and end in the same direction mean the whole ellipse. Binary records double as a
 * full-state comparison, while drawing is checked through recorded device calls and once through
 * real pixels. Each test builds its own objects, so tests share nothing but constants and helpers.
 */
#include "drawing/DataEllipse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "drawing/BooleanProp.h"
#include "drawing/ColorProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/Archive.h"
#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"
#include "support/DrawingMessages.h"
#include "support/DrawnCalls.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"

namespace {

using namespace PrimitiveTest;

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr COLORREF White = RGB(255, 255, 255);

// Assigns the geometry fields directly, so negative radii and infinite or NaN angles can be
// planted in an ellipse without passing through a reader. Pen, brush, fill and layer keep their
// defaults.
CVoDataEllipse MakeArc(CPoint centre, int rx, int ry, double start, double end)
{
    CVoDataEllipse ellipse;
    ellipse.m_ptReference = centre;
    ellipse.m_nRadiusX = rx;
    ellipse.m_nRadiusY = ry;
    ellipse.m_dStartAngle = start;
    ellipse.m_dEndAngle = end;
    return ellipse;
}

// Every attribute set to a value that differs from its default.
CVoDataEllipse MakeFullEllipse()
{
    // The two radii differ and so do the two angles, so fields stored or read in swapped order
    // change the result. Both angles are exact in single precision too, which lets the XML round
    // trip be compared byte for byte.
    CVoDataEllipse ellipse = MakeArc(CPoint(1000, -2000), 2000, 1000, 90.0, 33.5);
    ellipse.SetDataID(1400);
    ellipse.SetLayer(3);
    ellipse.SetPenColor(RGB(1, 2, 3));
    ellipse.SetPenWidth(350);
    ellipse.SetPenStyle(2);
    ellipse.SetBrushColor(RGB(4, 5, 6));
    ellipse.SetBrushStyle(4);
    ellipse.SetFilled(true);
    ellipse.SetAuxValue(7);
    return ellipse;
}

// Sets the fill before the read so that a caller can tell a value the reader assigned from one it
// left alone. A parse failure is recorded with the text but does not stop the test.
CVoDataEllipse ReadEllipse(const std::string& xml, bool filledBefore = false)
{
    XmlDocument doc;
    EXPECT_TRUE(doc.LoadString(xml).ok) << xml;
    CVoDataEllipse ellipse;
    ellipse.SetFilled(filledBefore);
    ellipse.ReadXml(doc.GetDocumentElement());
    return ellipse;
}

// A y-up page: logical (0,0) at the image centre, 10 units per pixel.
void MapYUp(CDeviceContext& dc, int size)
{
    // The anisotropic mode has to be selected before the extents, because fixed mapping modes
    // ignore extent changes. With size 100, logical (0, 200) lands at pixel (50, 30): 200 units
    // are 20 pixels, and the negative viewport extent turns up into a smaller row.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetViewportOrg(size / 2, size / 2);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(100, -100);
}

}  // namespace

TEST(DataEllipse, FreshEllipseHasTheDefaults)
{
    // The brush style starts at -1, which stands for a solid brush; 0 could not serve because it
    // is already the horizontal hatch. The pen width of 250 is a quarter of a millimetre.
    CVoDataEllipse ellipse;
    EXPECT_EQ(ellipse.GetObjectType(), OBJECT_ELLIPSE);
    EXPECT_EQ(ellipse.m_ptReference, CPoint(0, 0));
    EXPECT_EQ(ellipse.m_dStartAngle, 0.0);
    EXPECT_EQ(ellipse.m_dEndAngle, 0.0);
    EXPECT_EQ(ellipse.m_nRadiusX, 0);
    EXPECT_EQ(ellipse.m_nRadiusY, 0);
    EXPECT_EQ(ellipse.GetPenColor(), 0u);
    EXPECT_EQ(ellipse.GetPenWidth(), 250);
    EXPECT_EQ(ellipse.GetPenStyle(), 0);
    EXPECT_EQ(ellipse.GetBrushColor(), 0u);
    EXPECT_EQ(ellipse.GetBrushStyle(), -1);
    EXPECT_FALSE(ellipse.IsFilled());
    EXPECT_EQ(ellipse.GetAuxValue(), -1);
    EXPECT_EQ(ellipse.GetDataID(), 0);
    EXPECT_EQ(ellipse.GetLayer(), 0);
    EXPECT_EQ(ellipse.GetLength(), 0);
}

TEST(DataEllipse, RecordIsSixtyEightBytesInFieldOrder)
{
    CVoDataEllipse ellipse = MakeFullEllipse();
    // The length adds up as four 4-byte integers (16), two 8-byte doubles (16) and nine more
    // 4-byte values (36), 68 bytes in little-endian order. The angles come before the radii, and
    // the object type is not part of the record.
    const Bytes expected = Raw({
        0x78, 0x05, 0x00, 0x00,                          // DataID 1400
        0x03, 0x00, 0x00, 0x00,                          // Layer 3
        0xE8, 0x03, 0x00, 0x00,                          // Reference x 1000
        0x30, 0xF8, 0xFF, 0xFF,                          // Reference y -2000
        0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x56, 0x40,  // StartAngle 90.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0xC0, 0x40, 0x40,  // EndAngle 33.5
        0xD0, 0x07, 0x00, 0x00,                          // RadiusX 2000
        0xE8, 0x03, 0x00, 0x00,                          // RadiusY 1000
        0x01, 0x02, 0x03, 0x00,                          // pen colour RGB(1,2,3)
        0x5E, 0x01, 0x00, 0x00,                          // pen width 350
        0x02, 0x00, 0x00, 0x00,                          // pen style 2
        0x04, 0x05, 0x06, 0x00,                          // brush colour RGB(4,5,6)
        0x04, 0x00, 0x00, 0x00,                          // brush style 4
        0x01, 0x00, 0x00, 0x00,                          // Filled
        0x07, 0x00, 0x00, 0x00,                          // AuxValue 7
    });
    EXPECT_EQ(StoreRecord(ellipse), expected);
    ExpectRecordReadsBack<CVoDataEllipse>(expected);
}

TEST(DataEllipse, RecordReadsAnyNonZeroFilledAsTrue)
{
    CVoDataEllipse source = MakeFullEllipse();
    Bytes bytes = StoreRecord(source);
    // Offset 60 follows from the layout: 32 bytes for the ids, centre and angles, then seven
    // 4-byte fields from RadiusX to brush style. A field inserted before Filled would shift it.
    bytes[60] = 0xFF;  // Filled written as -1 by older files
    bytes[61] = 0xFF;
    bytes[62] = 0xFF;
    bytes[63] = 0xFF;
    CVoDataEllipse read;
    LoadRecord(read, bytes);
    EXPECT_TRUE(read.IsFilled());
}

TEST(DataEllipse, WritesItsElementWithChildrenInOrder)
{
    // The start angle passes through single precision on its way out, so 33.3333333 appears as
    // 33.333332. The pen width is left at its default of 250 and must still be written, as
    // 0.250000.
    CVoDataEllipse ellipse = MakeArc(CPoint(1000, 2000), 2000, 1000, 33.3333333, 180.0);
    ellipse.SetFilled(true);
    ellipse.SetPenStyle(1);
    ellipse.SetPenColor(RGB(255, 0, 0));
    ellipse.SetBrushStyle(4);
    ellipse.SetBrushColor(RGB(0, 0, 255));
    ellipse.SetLayer(5);
    ellipse.SetDataID(1400);  // never written

    EXPECT_EQ(WriteXmlText(ellipse),
              "<DataCollection>\n"
              "\t<Ellipse>\n"
              "\t\t<Reference>1.000000,2.000000</Reference>\n"
              "\t\t<RadiusX>2.000000</RadiusX>\n"
              "\t\t<RadiusY>1.000000</RadiusY>\n"
              "\t\t<StartAngle>33.333332</StartAngle>\n"
              "\t\t<EndAngle>180.000000</EndAngle>\n"
              "\t\t<Filled>On</Filled>\n"
              "\t\t<Style>1</Style>\n"
              "\t\t<Width>0.250000</Width>\n"
              "\t\t<Color>255,0,0</Color>\n"
              "\t\t<BrushStyle>4</BrushStyle>\n"
              "\t\t<BrushColor>0,0,255</BrushColor>\n"
              "\t\t<Layer>5</Layer>\n"
              "\t</Ellipse>\n"
              "</DataCollection>\n");
}

TEST(DataEllipse, WrittenElementReadsBackToTheSameEllipse)
{
    CVoDataEllipse ellipse = MakeFullEllipse();
    // The prompt recorder has to exist before the read, since it collects the messages raised
    // while it is alive. An empty list shows that the reader knows every tag the writer produces.
    RecordingPrompt prompts;
    CVoDataEllipse read;
    ReadWrittenXml(ellipse, read);
    EXPECT_TRUE(prompts.Empty());
    // DataID and AuxValue do not travel in the XML, so the original gets the values a fresh
    // ellipse has, 0 and -1. After that the two records can be compared whole, which covers the
    // remaining attributes at once.
    ellipse.SetDataID(0);  // not written
    ellipse.SetAuxValue(-1);
    EXPECT_EQ(StoreRecord(read), StoreRecord(ellipse));
}

TEST(DataEllipse, ReaderConvertsEachElementAndClampsOrSaturatesBadValues)
{
    struct Case {
        const char* children;
        // Needed for the unrecognised fill texts: "yes" must leave a true fill true and a false
        // fill false, which one starting value could not show.
        bool filledBefore;
        CPoint centre;
        int rx, ry;
        double start, end;
        bool filled;
        int penStyle, brushStyle;
    };
    // Pen styles are clamped to 0..6 and brush styles to -1..5, so 7 becomes 6 and -4 becomes -1.
    // Radii of 1e12 mm saturate at the int limits instead of wrapping. Angles of 360 and -45.5 are
    // kept as read, not folded into one turn. On and Off match in either case, and a later
    // unrecognised Filled does not undo an earlier On.
    const Case cases[] = {
        {"", false, {0, 0}, 0, 0, 0.0, 0.0, false, 0, -1},
        {"<Reference>1.5,-2</Reference><RadiusX>3</RadiusX><RadiusY>0.5</RadiusY>",
         false,
         {1500, -2000},
         3000,
         500,
         0.0,
         0.0,
         false,
         0,
         -1},
        {"<StartAngle>360</StartAngle><EndAngle>-45.5</EndAngle>", false, {0, 0}, 0, 0, 360.0, -45.5, false, 0, -1},
        {"<StartAngle>33.333332</StartAngle>", false, {0, 0}, 0, 0, 33.333332, 0.0, false, 0, -1},
        {"<Filled>ON</Filled>", false, {0, 0}, 0, 0, 0.0, 0.0, true, 0, -1},
        {"<Filled>off</Filled>", true, {0, 0}, 0, 0, 0.0, 0.0, false, 0, -1},
        {"<Filled>yes</Filled>", true, {0, 0}, 0, 0, 0.0, 0.0, true, 0, -1},
        {"<Filled>yes</Filled>", false, {0, 0}, 0, 0, 0.0, 0.0, false, 0, -1},
        {"<Filled>On</Filled><Filled>1</Filled>", false, {0, 0}, 0, 0, 0.0, 0.0, true, 0, -1},
        {"<Style>7</Style><BrushStyle>9</BrushStyle>", false, {0, 0}, 0, 0, 0.0, 0.0, false, 6, 5},
        {"<Style>-1</Style><BrushStyle>-4</BrushStyle>", false, {0, 0}, 0, 0, 0.0, 0.0, false, 0, -1},
        {"<Style>3</Style><BrushStyle>2</BrushStyle>", false, {0, 0}, 0, 0, 0.0, 0.0, false, 3, 2},
        {"<RadiusX>1e12</RadiusX><RadiusY>-1e12</RadiusY>", false, {0, 0}, IntMax, -IntMax - 1, 0.0, 0.0, false, 0, -1},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompts;
        const CVoDataEllipse e = ReadEllipse(std::string("<Ellipse>") + c.children + "</Ellipse>", c.filledBefore);
        // Out-of-range values are corrected silently; prompts are for tags the reader does not
        // know.
        EXPECT_TRUE(prompts.Empty()) << c.children;
        EXPECT_EQ(e.m_ptReference, c.centre) << c.children;
        EXPECT_EQ(e.m_nRadiusX, c.rx) << c.children;
        EXPECT_EQ(e.m_nRadiusY, c.ry) << c.children;
        // The double comparison also shows that the reader keeps 33.333332 in double precision,
        // although the writer rounds to single.
        EXPECT_DOUBLE_EQ(e.m_dStartAngle, c.start) << c.children;
        EXPECT_DOUBLE_EQ(e.m_dEndAngle, c.end) << c.children;
        EXPECT_EQ(e.IsFilled(), c.filled) << c.children;
        EXPECT_EQ(e.GetPenStyle(), c.penStyle) << c.children;
        EXPECT_EQ(e.GetBrushStyle(), c.brushStyle) << c.children;
    }
}

TEST(DataEllipse, ReaderSetsPenBrushAndDataAndReportsUnknownTags)
{
    RecordingPrompt prompts;
    const CVoDataEllipse e = ReadEllipse(
        "<Ellipse><Foo/><Width>0.7</Width><Color>1,2,3</Color><radiusx>5</radiusx><BrushColor>4,5,6</BrushColor>"
        "<DataID>1400</DataID><Layer>2</Layer></Ellipse>");
    // Tag names are case-sensitive: "radiusx" is reported and RadiusX stays 0. An unknown tag does
    // not end the read, because Width and the other tags after Foo still take effect. DataID is
    // accepted here even though the writer leaves it out.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{UnknownTags("Foo"), UnknownTags("radiusx")}));
    EXPECT_EQ(e.GetPenWidth(), 700);
    EXPECT_EQ(e.GetPenColor(), RGB(1, 2, 3));
    EXPECT_EQ(e.GetBrushColor(), RGB(4, 5, 6));
    EXPECT_EQ(e.GetDataID(), 1400);
    EXPECT_EQ(e.GetLayer(), 2);
    EXPECT_EQ(e.m_nRadiusX, 0);
}

TEST(DataEllipse, BoundingRectIsTheExtentOfTheArc)
{
    // One arc with its expected extent, given as left, top, right, bottom. With y up, top is the
    // smaller y and bottom the larger.
    struct Case {
        CPoint centre;
        int rx, ry;
        double start, end;
        bool filled;
        CRect rect;
    };
    // For 45 to 135 degrees the rays x = y and x = -y meet the 2000 by 1000 ellipse at
    // 1/sqrt(1/2000² + 1/1000²) = 894.43. Edges round outward, so that gives -895 and 895 at the
    // sides and 894 below, while the crown at 90 degrees gives 1000. A negative radius counts by
    // its size, and zero radii collapse the rectangle onto the centre.
    const Case cases[] = {
        {{0, 0}, 2000, 1000, 0, 0, false, {-2000, -1000, 2000, 1000}},
        {{0, 0}, 2000, 1000, 0, 180, false, {-2000, 0, 2000, 1000}},
        {{0, 0}, 2000, 1000, 180, 0, false, {-2000, -1000, 2000, 0}},
        {{0, 0}, 2000, 1000, 90, 270, false, {-2000, -1000, 0, 1000}},
        {{0, 0}, 2000, 1000, 270, 90, false, {0, -1000, 2000, 1000}},
        {{0, 0}, 2000, 1000, 0, 90, false, {0, 0, 2000, 1000}},
        {{0, 0}, 2000, 1000, 90, 0, false, {-2000, -1000, 2000, 1000}},   // three quarters
        {{0, 0}, 2000, 1000, 0, 360, false, {-2000, -1000, 2000, 1000}},  // the same direction
        // The ends meet the ellipse where the rays through 45 and 135 degrees do.
        {{0, 0}, 2000, 1000, 45, 135, false, {-895, 894, 895, 1000}},
        {{0, 0}, 2000, 1000, 45, 135, true, {-895, 0, 895, 1000}},  // the pie reaches the centre
        {{0, 0}, 1000, 1000, 315, 45, false, {707, -708, 1000, 708}},
        {{100, 200}, 2000, 1000, 0, 180, false, {-1900, 200, 2100, 1200}},
        {{100, 200}, -2000, 1000, 0, 0, false, {-1900, -800, 2100, 1200}},
        {{5, 5}, 0, 0, 30, 60, false, {5, 5, 5, 5}},
    };
    for (const Case& c : cases) {
        CVoDataEllipse e = MakeArc(c.centre, c.rx, c.ry, c.start, c.end);
        e.SetFilled(c.filled);
        const CRect rect = e.GetBoundingRect();
        EXPECT_EQ(rect, c.rect) << c.start << "-" << c.end << " r " << c.rx << "," << c.ry << " gives "
                                << RectText(rect);
    }
}

TEST(DataEllipse, SmallArcsAreNotBloatedToAFixedSquare)
{
    // A 0.2 mm dot arc and a 50 mm arc: the rectangle follows the radius either way.
    const CRect dot = MakeArc(CPoint(0, 0), 200, 200, 0, 180).GetBoundingRect();
    EXPECT_EQ(dot, CRect(-200, 0, 200, 200)) << RectText(dot);
    // From 10 to 20 degrees on a radius of 50000, x runs from 46984.6 to 49240.4 and y from 8682.4
    // to 17101.0. The four one-sided checks make sure the rectangle contains the arc.
    const CRect big = MakeArc(CPoint(0, 0), 50000, 50000, 10, 20).GetBoundingRect();
    EXPECT_LE(big.left, 46985);
    EXPECT_GE(big.right, 49240);
    EXPECT_LE(big.top, 8682);
    EXPECT_GE(big.bottom, 17101);
    // The true width is about 2256, so this upper limit catches a rectangle that contains the arc
    // but is far too wide.
    EXPECT_LT(big.Width(), 3000);
}

// The rectangle includes its left and top edges and excludes its right and bottom ones, so (-2000,
// -1000) hits while (2000, 0) misses. A point near a corner, such as (1999, 999), counts although
// it lies off the ellipse. For the upper half, y = -1 misses even with a tolerance of 100000.
TEST(DataEllipse, HitTestIsTheBoundingRectangleWhateverTheTolerance)
{
    const CVoDataEllipse whole = MakeArc(CPoint(0, 0), 2000, 1000, 0, 0);
    const CVoDataEllipse upper = MakeArc(CPoint(0, 0), 2000, 1000, 0, 180);
    for (const int tolerance : {0, 500, 100000}) {
        EXPECT_TRUE(whole.HitTest(0, 0, tolerance));
        EXPECT_TRUE(whole.HitTest(1999, 999, tolerance));
        EXPECT_TRUE(whole.HitTest(-2000, -1000, tolerance));
        EXPECT_FALSE(whole.HitTest(2000, 0, tolerance));
        EXPECT_FALSE(whole.HitTest(0, 1000, tolerance));
        EXPECT_TRUE(upper.HitTest(0, 0, tolerance));
        EXPECT_FALSE(upper.HitTest(0, -1, tolerance));
    }
}

TEST(DataEllipse, OffsetRotateAndScaleMoveTheCentreAndKeepThePen)
{
    CVoDataEllipse e = MakeArc(CPoint(1000, 0), 2000, 1000, 300, 60);
    e.SetPenWidth(400);
    e.Offset(-500, 250);
    EXPECT_EQ(e.m_ptReference, CPoint(500, 250));

    // A new arc is assigned because Offset has already moved the centre.
    e = MakeArc(CPoint(1000, 0), 2000, 1000, 300, 60);
    // A quarter turn about the origin takes (1000, 0) to (0, 1000). The angles turn with it and
    // wrap into one turn: 300 + 90 = 390 becomes 30, and 60 + 90 gives 150. The radii are neither
    // swapped nor tilted, so they stay along the axes.
    e.Rotate(0, 0, 90.0f);
    EXPECT_EQ(e.m_ptReference, CPoint(0, 1000));
    EXPECT_EQ(e.m_dStartAngle, 30.0);
    EXPECT_EQ(e.m_dEndAngle, 150.0);
    EXPECT_EQ(e.m_nRadiusX, 2000);
    EXPECT_EQ(e.m_nRadiusY, 1000);
    // Wrapping works downward as well: 30 - 60 = -30 becomes 330. Two full turns afterwards leave
    // the start angle as it is.
    e.Rotate(0, 0, -60.0f);
    EXPECT_EQ(e.m_dStartAngle, 330.0);
    EXPECT_EQ(e.m_dEndAngle, 90.0);
    e.Rotate(0, 0, 720.0f);
    EXPECT_EQ(e.m_dStartAngle, 330.0);

    e = MakeArc(CPoint(3, -3), 5, 7, 10, 20);
    e.SetPenWidth(400);
    // Results are cut toward zero, not rounded: 1.5 becomes 1, -1.5 becomes -1, 2.5 becomes 2 and
    // 3.5 becomes 3. Pen width is not geometry here and keeps its 400.
    e.Scale(0.5f);
    EXPECT_EQ(e.m_ptReference, CPoint(1, -1));
    EXPECT_EQ(e.m_nRadiusX, 2);
    EXPECT_EQ(e.m_nRadiusY, 3);
    EXPECT_EQ(e.GetPenWidth(), 400);
    EXPECT_EQ(e.m_dStartAngle, 10.0);

    e = MakeArc(CPoint(100, 200), 10, 20, 0, 0);
    // Scaling along one axis changes the centre coordinate and the radius of that axis alone,
    // measured from the origin: x goes from 100 to 300 while y stays 200.
    e.ScaleX(3.0f);
    EXPECT_EQ(e.m_ptReference, CPoint(300, 200));
    EXPECT_EQ(e.m_nRadiusX, 30);
    EXPECT_EQ(e.m_nRadiusY, 20);
    e.ScaleY(0.25f);
    EXPECT_EQ(e.m_ptReference, CPoint(300, 50));
    EXPECT_EQ(e.m_nRadiusX, 30);
    EXPECT_EQ(e.m_nRadiusY, 5);
}

// A reflection reverses the direction of travel, so the ends change places to keep the arc
// counter-clockwise. MirrorX gives 180 - end and 180 - start, MirrorY gives -end and -start, each
// brought into 0 up to but not including 360. For 30 to 60 that is 120 to 150 and 300 to 330.
// Without the swap the arc would become its complement.
TEST(DataEllipse, MirrorReflectsBothAnglesAndTurnsTheArcsSenseRound)
{
    struct Case {
        double start, end;
        double startX, endX;  // after MirrorX
        double startY, endY;  // after MirrorY
    };
    const Case cases[] = {
        {30, 60, 120, 150, 300, 330}, {0, 90, 90, 180, 270, 0},
        {0, 180, 0, 180, 180, 0},     {150, 210, 330, 30, 150, 210},  // through 180: stays round the left side ...
        {300, 60, 120, 240, 300, 60},                                 // ... and through 0 round the right side
        {90, 270, 270, 90, 90, 270},  {350, 10, 170, 190, 350, 10},
        {0, 0, 180, 180, 0, 0},  // the whole ellipse stays whole
        {0, 360, 180, 180, 0, 0},     {-30, 30, 150, 210, 330, 30},
    };
    for (const Case& c : cases) {
        CVoDataEllipse x = MakeArc(CPoint(300, -400), 2000, 1000, c.start, c.end);
        x.MirrorX();
        EXPECT_EQ(x.m_ptReference, CPoint(-300, -400));
        EXPECT_DOUBLE_EQ(x.m_dStartAngle, c.startX) << c.start << "-" << c.end;
        EXPECT_DOUBLE_EQ(x.m_dEndAngle, c.endX) << c.start << "-" << c.end;

        CVoDataEllipse y = MakeArc(CPoint(300, -400), 2000, 1000, c.start, c.end);
        y.MirrorY();
        EXPECT_EQ(y.m_ptReference, CPoint(300, 400));
        EXPECT_DOUBLE_EQ(y.m_dStartAngle, c.startY) << c.start << "-" << c.end;
        EXPECT_DOUBLE_EQ(y.m_dEndAngle, c.endY) << c.start << "-" << c.end;
        // The double comparison treats 0.0 and -0.0 as equal, so the sign needs its own check.
        // Negating an angle of 0 is how a negative zero can arise.
        EXPECT_FALSE(std::signbit(y.m_dStartAngle) || std::signbit(y.m_dEndAngle)) << c.start << "-" << c.end;
    }
}

// Ties the angle arithmetic of the mirrors to the extent calculation: an arc turned into its
// complement would cover a different rectangle. Exact equality is possible because outward
// rounding is symmetric about zero.
TEST(DataEllipse, MirroredArcCoversTheMirroredRectangle)
{
    const double arcs[][2] = {{150, 210}, {10, 100}, {200, 300}, {300, 60}, {45, 135}, {0, 180}};
    for (const auto& a : arcs) {
        const CVoDataEllipse source = MakeArc(CPoint(300, -400), 2000, 1000, a[0], a[1]);
        const CRect before = source.GetBoundingRect();

        CVoDataEllipse x = source;
        x.MirrorX();
        // Negation reverses the order of the edges, so the old right becomes the new left;
        // otherwise the expected rectangle would be inside out.
        EXPECT_EQ(x.GetBoundingRect(), CRect(-before.right, before.top, -before.left, before.bottom))
            << a[0] << "-" << a[1] << " " << RectText(before) << " -> " << RectText(x.GetBoundingRect());

        CVoDataEllipse y = source;
        y.MirrorY();
        EXPECT_EQ(y.GetBoundingRect(), CRect(before.left, -before.bottom, before.right, -before.top))
            << a[0] << "-" << a[1] << " " << RectText(before) << " -> " << RectText(y.GetBoundingRect());
    }
}

// The query point is 300 above the centre and within the limit of 500, while the curve with radius
// 5000 is far out of reach. Both colours count even though these ellipses are unfilled. When
// nothing is offered, the point and the best distance must stay untouched, because the caller
// carries them from one object to the next.
TEST(DataEllipse, SnapOffersTheCentreUnlessPenAndBrushAreWhite)
{
    struct Case {
        COLORREF pen, brush;
        bool offered;
    };
    const Case cases[] = {
        {White, White, false},
        {White, RGB(255, 0, 0), true},
        {RGB(255, 0, 0), White, true},
        {0, 0, true},
    };
    for (const Case& c : cases) {
        CVoDataEllipse e = MakeArc(CPoint(100, 100), 5000, 5000, 0, 0);
        e.SetPenColor(c.pen);
        e.SetBrushColor(c.brush);
        CPoint snapped(-7, -7);
        double best = 1e9;
        EXPECT_EQ(e.SnapToVertex(100, 400, snapped, best, 500), c.offered) << c.pen << " " << c.brush;
        EXPECT_EQ(snapped, c.offered ? CPoint(100, 100) : CPoint(-7, -7));
        EXPECT_EQ(best, c.offered ? 300.0 : 1e9);
    }
    CVoDataEllipse e;
    CPoint snapped;
    double best = 1e9;
    // The distance equals the limit of 500 exactly and is refused, so the limit is exclusive. The
    // default colours are black, so it is not whiteness that prevents the snap.
    EXPECT_FALSE(e.SnapToVertex(0, 500, snapped, best, 500));
}

TEST(DataEllipse, FreshEllipseDrawsTheWholeOutlineOfAZeroBox)
{
    CRecordingDC dc;
    // A pen unlike the ellipse's own makes a missing restore visible. Clearing afterwards drops
    // the setup from the recording while the selection itself stays in place.
    const CPen callers(PS_DOT, 7, RGB(9, 9, 9));
    dc.SelectPen(callers);
    dc.Clear();

    CVoDataEllipse ellipse;
    ellipse.Draw(dc);
    ASSERT_EQ(DrawnNames(dc), (std::vector<std::string>{"Arc"}));
    const CDcCall arc = DrawnCalls(dc)[0];
    EXPECT_EQ(arc.pen, CPen(PS_SOLID, 250, 0));
    // The four points are the two box corners and the two end directions; with zero radii they all
    // fall on the centre, and the call is made nonetheless.
    EXPECT_EQ(arc.points, (std::vector<CPoint>(4, CPoint(0, 0))));
    EXPECT_EQ(dc.GetPen(), callers);
}

TEST(DataEllipse, DrawGivesTheBoxAndTheDirectionsOfTheEndsWithYUp)
{
    CRecordingDC dc;
    MapYUp(dc, 100);
    // Arc takes from the end points just their direction from the box centre, so they need not lie
    // on the ellipse. Placing both at the distance RadiusX keeps the true angle: the end is at 200
    // + 2000 = 2200, outside the box whose edge is 1200. This is the same ray rule that the
    // bounding rectangle follows.
    CVoDataEllipse e = MakeArc(CPoint(100, 200), 2000, 1000, 0, 90);
    e.SetPenColor(RGB(0, 128, 0));
    e.Draw(dc);
    ASSERT_EQ(dc.Count("Arc"), 1);
    const CDcCall arc = dc.Find("Arc")[0];
    // Box corners, then the start on +x and the end straight up (larger y), on the circle of RadiusX.
    EXPECT_EQ(arc.points, (std::vector<CPoint>{{-1900, -800}, {2100, 1200}, {2100, 200}, {100, 2200}}));
    EXPECT_EQ(arc.pen, CPen(PS_SOLID, 250, RGB(0, 128, 0)));
    EXPECT_EQ(dc.Count("Pie"), 0);
}

// White with the default solid style means that the ellipse brings no brush of its own, so the pie
// uses the one already selected. The pie also outlines its two straight edges; a thin white pen
// does that, and the ellipse's pen is kept for the curve.
TEST(DataEllipse, FilledWithWhiteSolidBrushDrawsThePieWithTheCallersBrush)
{
    CRecordingDC dc;
    const CPen callersPen(PS_DOT, 7, RGB(9, 9, 9));
    const CBrush callersBrush = CBrush::Hatched(HS_CROSS, RGB(1, 1, 1));
    dc.SelectPen(callersPen);
    dc.SelectBrush(callersBrush);
    dc.Clear();

    CVoDataEllipse e = MakeArc(CPoint(0, 0), 1000, 1000, 0, 180);
    e.SetFilled(true);
    e.SetBrushColor(White);
    e.SetPenColor(RGB(255, 0, 0));
    e.Draw(dc);

    // The fill first, the curve over it.
    ASSERT_EQ(DrawnNames(dc), (std::vector<std::string>{"Pie", "Arc"}));
    const std::vector<CDcCall> drawn = DrawnCalls(dc);
    EXPECT_EQ(drawn[0].pen, CPen(PS_SOLID, 1, White));
    EXPECT_EQ(drawn[0].brush, callersBrush);
    EXPECT_EQ(drawn[0].points, (std::vector<CPoint>{{-1000, -1000}, {1000, 1000}, {1000, 0}, {-1000, 0}}));
    EXPECT_EQ(drawn[1].pen, CPen(PS_SOLID, 250, RGB(255, 0, 0)));
    EXPECT_EQ(drawn[1].points, drawn[0].points);
    EXPECT_EQ(dc.GetPen(), callersPen);
    EXPECT_EQ(dc.GetBrush(), callersBrush);
}

TEST(DataEllipse, FilledWithItsOwnBrushDrawsThePieInTheBrushColour)
{
    // A brush colour and style with the brush they must produce. Style -1 gives a solid brush, and
    // values from 0 up are hatch numbers, so 0 is a horizontal hatch and not solid.
    struct Case {
        COLORREF color;
        int style;
        CBrush brush;
    };
    const Case cases[] = {
        {RGB(255, 0, 0), HS_DIAGCROSS, CBrush::Hatched(HS_DIAGCROSS, RGB(255, 0, 0))},
        {RGB(0, 0, 255), -1, CBrush::Solid(RGB(0, 0, 255))},
        {White, HS_FDIAGONAL, CBrush::Hatched(HS_FDIAGONAL, White)},  // white but hatched: its own brush
        {RGB(0, 0, 0), 0, CBrush::Hatched(HS_HORIZONTAL, RGB(0, 0, 0))},
    };
    for (const Case& c : cases) {
        CRecordingDC dc;
        const CPen callersPen(PS_DOT, 7, RGB(9, 9, 9));
        const CBrush callersBrush = CBrush::Solid(RGB(8, 8, 8));
        dc.SelectPen(callersPen);
        dc.SelectBrush(callersBrush);
        dc.Clear();

        // Equal angles describe a whole ellipse, which still goes through Pie when filled.
        CVoDataEllipse e = MakeArc(CPoint(0, 0), 1000, 500, 0, 0);
        e.SetFilled(true);
        e.SetPenStyle(PS_DASH);
        e.SetPenWidth(300);
        e.SetPenColor(RGB(0, 128, 0));
        e.SetBrushColor(c.color);
        e.SetBrushStyle(c.style);
        e.Draw(dc);

        // The pie in the brush colour with a hairline of it, then the curve in the own pen over
        // the caller's brush.
        ASSERT_EQ(DrawnNames(dc), (std::vector<std::string>{"Pie", "Arc"})) << c.style;
        const CDcCall pie = DrawnCalls(dc)[0];
        const CDcCall arc = DrawnCalls(dc)[1];
        // The hairline takes its width of 1 and its colour from the fill but keeps the ellipse's
        // pen style, here dashed.
        EXPECT_EQ(pie.pen, CPen(PS_DASH, 1, c.color)) << c.style;
        EXPECT_EQ(pie.brush, c.brush) << c.style;
        EXPECT_EQ(arc.pen, CPen(PS_DASH, 300, RGB(0, 128, 0))) << c.style;
        // The caller's brush has to be back before the curve is drawn, not merely when Draw
        // returns.
        EXPECT_EQ(arc.brush, callersBrush) << c.style;
        EXPECT_EQ(arc.points, pie.points) << c.style;
        EXPECT_EQ(dc.GetPen(), callersPen);
        EXPECT_EQ(dc.GetBrush(), callersBrush);
    }
}

// The curve uses whatever pen the caller selected, and the ellipse's own blue brush colour is
// ignored in favour of the caller's brush. A filled ellipse still gets the white hairline around
// the pie, so the caller's pen must be selected again before the curve.
TEST(DataEllipse, DrawOutlineUsesTheSelectedPenAndBrush)
{
    const CPen callersPen(PS_SOLID, 0, RGB(239, 32, 32));
    const CBrush callersBrush = CBrush::Solid(RGB(239, 32, 32));
    for (const bool filled : {false, true}) {
        CRecordingDC dc;
        dc.SelectPen(callersPen);
        dc.SelectBrush(callersBrush);
        dc.Clear();

        CVoDataEllipse e = MakeArc(CPoint(0, 0), 1000, 500, 0, 180);
        e.SetFilled(filled);
        e.SetBrushColor(RGB(0, 0, 255));
        e.DrawOutline(dc);
        const std::vector<CDcCall> drawn = DrawnCalls(dc);
        EXPECT_EQ(dc.GetPen(), callersPen) << filled;
        if (!filled) {
            ASSERT_EQ(DrawnNames(dc), (std::vector<std::string>{"Arc"}));
            EXPECT_EQ(drawn[0].pen, callersPen);
            continue;
        }
        // The fill first, the curve over it.
        ASSERT_EQ(DrawnNames(dc), (std::vector<std::string>{"Pie", "Arc"}));
        EXPECT_EQ(drawn[0].pen, CPen(PS_SOLID, 1, White));
        EXPECT_EQ(drawn[0].brush, callersBrush);
        EXPECT_EQ(drawn[1].pen, callersPen);
    }
}

TEST(DataEllipse, UpperHalfPieFillsAboveTheCentreOnAYUpPage)
{
    auto dc = CCairoDC::CreateImage(100, 100);
    MapYUp(*dc, 100);
    // A radius of 400 units is 40 pixels, so the pie should cover rows 10 to 50 above the centre
    // at (50, 50).
    CVoDataEllipse e = MakeArc(CPoint(0, 0), 400, 400, 0, 180);
    e.SetFilled(true);
    e.SetBrushColor(RGB(255, 0, 0));
    // The default width of 250 units would be a 25-pixel stroke reaching from 27.5 to 52.5 pixels
    // from the centre. It would blacken the sample at row 5, which lies 45 pixels up.
    e.SetPenWidth(0);
    e.Draw(*dc);

    const CRgbaImage image = dc->GetImage();
    const auto pixel = [&image](int x, int y) {
        // Pixels are stored row by row with four bytes each, red, green and blue first. The
        // widening cast comes before the multiplication so that the index is computed in size_t.
        const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
        return RGB(p[0], p[1], p[2]);
    };
    EXPECT_EQ(pixel(50, 30), RGB(255, 0, 0));  // 20 pixels up the page
    EXPECT_EQ(pixel(50, 70), White);           // 20 pixels down
    EXPECT_EQ(pixel(50, 5), White);            // beyond the radius
}

TEST(DataEllipse, PropertyListShowsGeometryPenBrushAndData)
{
    CVoPropertyList list;
    // The leftover row shows that filling replaces the previous contents: the count below is five
    // groups, not six.
    list.AddProperty(std::make_unique<CVoStringProp>("Old", "x", 0, "Old"));
    CVoDataEllipse e = MakeArc(CPoint(1000, 2000), 2000, 1500, 33.3333333, 180.0);
    e.SetBrushStyle(4);
    e.FillPropertyList(list);

    // The count is asserted, not just expected, because the following lines index into the groups.
    ASSERT_EQ(list.GetPropertyCount(), 5u);
    EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), "Ellipse");
    const CVoBaseProp& data = *list.GetProperty(1);
    EXPECT_EQ(data.GetName(), "Data");
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Reference", "1.00mm,2.00mm"}, {"StartAngle", "33.33"}, {"EndAngle", "180.00"},
        {"RadiusX", "2.00mm"},          {"RadiusY", "1.50mm"},
    };
    ASSERT_EQ(data.GetSubItemsCount(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(data.GetSubItem(i)->GetName(), rows[i].first);
        EXPECT_EQ(data.GetSubItem(i)->GetKey(), rows[i].first);
        EXPECT_EQ(data.GetSubItem(i)->GetValueText(), rows[i].second);
        // Geometry rows are shown disabled, in keeping with SetProperty, which refuses a key such
        // as RadiusX.
        EXPECT_FALSE(data.GetSubItem(i)->IsEnabled()) << rows[i].first;
    }
    EXPECT_EQ(list.GetProperty(2)->GetName(), "PenAttributes");
    EXPECT_EQ(list.GetProperty(3)->GetName(), "BrushAttributes");
    EXPECT_EQ(list.GetProperty(3)->GetSubItem(1)->GetValueText(), "4");
    EXPECT_EQ(list.GetProperty(4)->GetName(), "DataAttributes");
}

TEST(DataEllipse, EditedRowsSetPenBrushAndFillAndUnknownKeysAreReported)
{
    RecordingPrompt prompts;
    CVoDataEllipse e;
    EXPECT_TRUE(e.SetProperty(CVoBooleanProp("Filled", true, OBJECT_ELLIPSE, "Filled")));
    EXPECT_TRUE(e.IsFilled());
    // The key is accepted, so the call returns true, but the text "1" does not count as a true
    // value and the fill is switched off.
    EXPECT_TRUE(e.SetProperty(CVoStringProp("Filled", "1", OBJECT_ELLIPSE, "Filled")));
    EXPECT_FALSE(e.IsFilled());
    EXPECT_TRUE(e.SetProperty(CVoStringProp("BrushStyle", "4", OBJECT_ELLIPSE, "BrushStyle")));
    EXPECT_EQ(e.GetBrushStyle(), 4);
    EXPECT_TRUE(e.SetProperty(CVoStringProp("PenStyle", "2", OBJECT_ELLIPSE, "PenStyle")));
    EXPECT_EQ(e.GetPenStyle(), 2);
    EXPECT_TRUE(e.SetColorProperty(CVoColorProp("BrushColor", RGB(1, 2, 3), OBJECT_ELLIPSE, "BrushColor")));
    EXPECT_EQ(e.GetBrushColor(), RGB(1, 2, 3));
    EXPECT_TRUE(prompts.Empty());

    // A refused key returns false, leaves the radius at 0 and raises one message. The prompt list
    // was checked as empty just before, so this message cannot come from the accepted edits.
    EXPECT_FALSE(e.SetProperty(CVoStringProp("RadiusX", "5mm", OBJECT_ELLIPSE, "RadiusX")));
    EXPECT_EQ(e.m_nRadiusX, 0);
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{NotSettable("RadiusX")}));
}

TEST(DataEllipse, MirroredAnglesAreNeverWrittenAsNegativeZero)
{
    // MirrorY turns 0 to 180 into 180 to 0, and the new end is the negation of 0. Printed as it
    // stands, a negative zero would read "-0.000000".
    CVoDataEllipse e = MakeArc(CPoint(0, 0), 1000, 1000, 0, 180);
    e.MirrorY();
    XmlDocument doc;
    XmlNode parent = doc.AppendElement("P");
    e.WriteXml(doc, parent);
    const XmlNode element = parent.GetFirstChild();
    EXPECT_EQ(element.FindChildElement("StartAngle").GetText(), "180.000000");
    EXPECT_EQ(element.FindChildElement("EndAngle").GetText(), "0.000000");
}

// An angle the drawing XML cannot write in single precision came back as 0 and turned an arc into
// a whole ellipse; angles are brought into range where they enter, so the XML keeps the arc.
TEST(DataEllipse, AnglesFromARecordOrTheXmlStayWritableAndKeepTheArc)
{
    // Single precision ends near 3.4e38, so 1e300 and -1e40 would overflow when written. They are
    // reduced by whole turns and keep their sign, while infinities and NaN have no direction and
    // become 0. An ordinary angle such as 720.5 is not reduced, although it exceeds one turn.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double stored;
        double loaded;
    } cases[] = {
        {1e300, std::fmod(1e300, 360.0)},
        {-1e40, std::fmod(-1e40, 360.0)},
        {inf, 0.0},
        {-inf, 0.0},
        {nan, 0.0},
        {720.5, 720.5},
    };
    for (const auto& c : cases) {
        CVoDataEllipse source = MakeArc(CPoint(0, 0), 1000, 1000, c.stored, 90.0);
        CVoDataEllipse loaded;
        LoadRecord(loaded, StoreRecord(source));
        EXPECT_DOUBLE_EQ(loaded.m_dStartAngle, c.loaded) << c.stored;
        EXPECT_DOUBLE_EQ(loaded.m_dEndAngle, 90.0) << c.stored;

        XmlDocument doc;
        XmlNode parent = doc.AppendElement("DataCollection");
        loaded.WriteXml(doc, parent);
        const std::string xml = doc.SaveString();
        EXPECT_EQ(xml.find("inf"), std::string::npos) << xml;
        EXPECT_EQ(xml.find("nan"), std::string::npos) << xml;
        CVoDataEllipse read;
        read.ReadXml(parent.GetFirstChild());
        // The tolerance allows for the rounding to single precision and six decimals on the way
        // through the XML.
        EXPECT_NEAR(read.m_dStartAngle, c.loaded, 1e-4) << c.stored;
    }
    // These texts exceed even the range of a double, so they cannot be reduced by whole turns and
    // must end up as 0, as an infinite angle in a record does.
    for (const char* text : {"1e400", "-1e999"}) {
        const CVoDataEllipse e = ReadEllipse(std::string("<Ellipse><StartAngle>") + text + "</StartAngle></Ellipse>");
        EXPECT_EQ(e.m_dStartAngle, 0.0) << text;
    }
}
