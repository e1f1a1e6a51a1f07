/*
 * Checks a line object made of two integer points, a pen, a data ID, a layer and an auxiliary
 * value. The tests take it through its binary record, its XML element, its geometry, snapping,
 * drawing and the property list. Coordinates and widths are whole numbers, 1000 of them to one
 * unit of the XML text and to one millimetre of the property text. Messages and drawing calls are
 * collected by a RecordingPrompt and a CRecordingDC, so a test can compare them as plain data.
 * Each test builds its own objects, so the tests can run in any order.
 */
#include "drawing/DataLine.h"

#include <gtest/gtest.h>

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
#include "platform/RecordingDC.h"
#include "support/DrawingMessages.h"
#include "support/DrawnCalls.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"

namespace {

using namespace PrimitiveTest;

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

CVoDataLine MakeLine(CPoint start, CPoint end)
{
    CVoDataLine line;
    line.SetStart(start.x, start.y);
    line.SetEnd(end.x, end.y);
    return line;
}

// Every attribute set to a value that differs from its default.
CVoDataLine MakeFullLine()
{
    // The end x has four different bytes, so a record written in the wrong byte order cannot
    // match. The negative values show that the sign survives.
    CVoDataLine line = MakeLine(CPoint(1000, -2000), CPoint(0x12345678, -1));
    line.SetDataID(1400);
    line.SetLayer(3);
    line.SetPenColor(RGB(1, 2, 3));
    line.SetPenWidth(350);
    line.SetPenStyle(2);
    line.SetAuxValue(7);
    return line;
}

// Reads the line element of the text into a fresh line.
CVoDataLine ReadLine(const std::string& xml)
{
    XmlDocument doc;
    // EXPECT is used because the ASSERT macros return without a value, which does not compile in a
    // function that returns a line.
    EXPECT_TRUE(doc.LoadString(xml).ok) << xml;
    // Starting from a fresh line means that a tag missing from the text shows up as the default
    // value.
    CVoDataLine line;
    line.ReadXml(doc.GetDocumentElement());
    return line;
}

}  // namespace

TEST(DataLine, FreshLineHasTheDefaultsAndNoBrush)
{
    CVoDataLine line;
    EXPECT_EQ(line.GetObjectType(), OBJECT_LINE);
    EXPECT_EQ(line.m_ptStart, CPoint(0, 0));
    EXPECT_EQ(line.m_ptEnd, CPoint(0, 0));
    EXPECT_EQ(line.GetDataID(), 0);
    EXPECT_EQ(line.GetLayer(), 0);
    EXPECT_EQ(line.GetPenColor(), 0u);
    EXPECT_EQ(line.GetPenWidth(), 250);
    EXPECT_EQ(line.GetPenStyle(), 0);
    EXPECT_EQ(line.GetAuxValue(), -1);

    // The brush setters may be called on a line but have no effect: the getters go on giving
    // white, not filled and style 0.
    line.SetBrushColor(RGB(255, 0, 0));
    line.SetFilled(true);
    line.SetBrushStyle(3);
    EXPECT_EQ(line.GetBrushColor(), 0xFFFFFFu);
    EXPECT_FALSE(line.IsFilled());
    EXPECT_EQ(line.GetBrushStyle(), 0);
}

TEST(DataLine, RecordIsFortyBytesInFieldOrder)
{
    CVoDataLine line = MakeFullLine();
    // Ten fields of four bytes each, lowest byte first, with no type tag or length in front. For
    // example -2000 is 0xFFFFF830 and is stored as 30 F8 FF FF. Moving or resizing a field changes
    // this layout.
    const Bytes expected = Raw({
        0x78, 0x05, 0x00, 0x00,  // DataID 1400
        0x03, 0x00, 0x00, 0x00,  // Layer 3
        0xE8, 0x03, 0x00, 0x00,  // Start x 1000
        0x30, 0xF8, 0xFF, 0xFF,  // Start y -2000
        0x78, 0x56, 0x34, 0x12,  // End x 0x12345678
        0xFF, 0xFF, 0xFF, 0xFF,  // End y -1
        0x01, 0x02, 0x03, 0x00,  // pen colour RGB(1,2,3)
        0x5E, 0x01, 0x00, 0x00,  // pen width 350
        0x02, 0x00, 0x00, 0x00,  // pen style 2
        0x07, 0x00, 0x00, 0x00,  // AuxValue 7
    });
    EXPECT_EQ(StoreRecord(line), expected);
    ExpectRecordReadsBack<CVoDataLine>(expected);
}

TEST(DataLine, WritesItsElementWithChildrenInOrder)
{
    CVoDataLine line = MakeLine(CPoint(1000, 2000), CPoint(3000, -500));
    line.SetPenStyle(2);
    line.SetPenColor(RGB(255, 0, 0));
    line.SetLayer(4);
    line.SetDataID(1500);  // never written

    // Lengths are written divided by 1000 with six decimals, so -500 becomes -0.500000 and the
    // default width 250 becomes 0.250000. The children keep this fixed order, whatever the order
    // of the setter calls above.
    EXPECT_EQ(WriteXmlText(line),
              "<DataCollection>\n"
              "\t<Line>\n"
              "\t\t<Start>1.000000,2.000000</Start>\n"
              "\t\t<End>3.000000,-0.500000</End>\n"
              "\t\t<Style>2</Style>\n"
              "\t\t<Width>0.250000</Width>\n"
              "\t\t<Color>255,0,0</Color>\n"
              "\t\t<Layer>4</Layer>\n"
              "\t</Line>\n"
              "</DataCollection>\n");
}

TEST(DataLine, WrittenElementReadsBackToTheSameLine)
{
    // Within the range where the x text, which passes through single precision, is exact.
    CVoDataLine line = MakeFullLine();
    // This replaces the end x of the full line, which is too large for the single precision step.
    // The y has nine digits, more than single precision can hold, so the check passes only if y
    // keeps a higher precision on its way through the text.
    line.SetEnd(16777, -123456789);
    line.SetPenWidth(1234);
    // Made before the read so that it is in place to collect a message. A clean round trip must
    // raise none.
    RecordingPrompt prompts;
    CVoDataLine read;
    ReadWrittenXml(line, read);
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(read.m_ptStart, line.m_ptStart);
    EXPECT_EQ(read.m_ptEnd, line.m_ptEnd);
    EXPECT_EQ(read.GetPenStyle(), 2);
    EXPECT_EQ(read.GetPenWidth(), 1234);
    EXPECT_EQ(read.GetPenColor(), RGB(1, 2, 3));
    EXPECT_EQ(read.GetLayer(), 3);
    EXPECT_EQ(read.GetDataID(), 0);  // not written
}

TEST(DataLine, ReaderConvertsEachElementAndClampsOrSaturatesBadValues)
{
    struct Case {
        const char* children;
        CPoint start, end;
        int width, style;
        COLORREF color;
        int dataId, layer;
    };
    // A lone number fills the last part of a list: End 7 gives (0, 7000) and Color 255 gives blue
    // 255. Style is limited to 0 to 6, so 9 becomes 6 and -4 becomes 0, while a layer of -2 is
    // kept. Lengths beyond the int range stop at its ends, a width without digits becomes 0 rather
    // than the default 250, and the later of two Start elements wins.
    const Case cases[] = {
        {"", {0, 0}, {0, 0}, 250, 0, 0, 0, 0},
        {"<Start>1.5,-2.25</Start><End>7</End>", {1500, -2250}, {0, 7000}, 250, 0, 0, 0, 0},
        {"<Width>0.35mm</Width><Style>3</Style><Color>10,20,30</Color>", {0, 0}, {0, 0}, 350, 3, RGB(10, 20, 30), 0, 0},
        {"<DataID>1400</DataID><Layer>-2</Layer>", {0, 0}, {0, 0}, 250, 0, 0, 1400, -2},
        {"<Style>9</Style>", {0, 0}, {0, 0}, 250, 6, 0, 0, 0},
        {"<Style>-4</Style>", {0, 0}, {0, 0}, 250, 0, 0, 0, 0},
        {"<Width>1e12</Width><Start>-1e12,1e12</Start>", {IntMin, IntMax}, {0, 0}, IntMax, 0, 0, 0, 0},
        {"<Width>abc</Width><Color>255</Color>", {0, 0}, {0, 0}, 0, 0, RGB(0, 0, 255), 0, 0},
        {"<Start>1,1</Start><Start>2,2</Start>", {2000, 2000}, {0, 0}, 250, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // A new recorder for each case keeps a message from one case out of the next. Even the bad
        // values are corrected without a prompt.
        RecordingPrompt prompts;
        const CVoDataLine line = ReadLine(std::string("<Line>") + c.children + "</Line>");
        EXPECT_TRUE(prompts.Empty()) << c.children;
        EXPECT_EQ(line.m_ptStart, c.start) << c.children;
        EXPECT_EQ(line.m_ptEnd, c.end) << c.children;
        EXPECT_EQ(line.GetPenWidth(), c.width) << c.children;
        EXPECT_EQ(line.GetPenStyle(), c.style) << c.children;
        EXPECT_EQ(line.GetPenColor(), c.color) << c.children;
        EXPECT_EQ(line.GetDataID(), c.dataId) << c.children;
        EXPECT_EQ(line.GetLayer(), c.layer) << c.children;
        EXPECT_EQ(line.GetAuxValue(), -1) << c.children;
    }
}

TEST(DataLine, ReaderReportsUnknownTagsAndReadsOn)
{
    RecordingPrompt prompts;
    const CVoDataLine line =
        ReadLine("<Line><Foo>1</Foo><Start>1,2</Start><start>9,9</start><Brush>x</Brush><End>3,4</End></Line>");
    // One message per unknown tag, in document order. Tag names are case sensitive: the lower-case
    // start is reported, and its 9,9 does not replace the point already read.
    EXPECT_EQ(prompts.Texts(),
              (std::vector<std::string>{UnknownTags("Foo"), UnknownTags("start"), UnknownTags("Brush")}));
    EXPECT_EQ(line.m_ptStart, CPoint(1000, 2000));
    EXPECT_EQ(line.m_ptEnd, CPoint(3000, 4000));
}

TEST(DataLine, BoundingRectIsOneUnitInFromEachEnd)
{
    struct Case {
        CPoint start, end;
        CRect rect;
    };
    // The expected values equal start plus one and end minus one on each axis, put in order
    // afterwards. From (0,0) to (10000,0), x gives 1 and 9999, and y gives 1 and -1, sorted to -1
    // and 1. Direction therefore matters: the same line reversed gives x from -1 to 10001,
    // slightly larger instead of smaller.
    const Case cases[] = {
        {{0, 0}, {10000, 0}, {1, -1, 9999, 1}}, {{10000, 0}, {0, 0}, {-1, -1, 10001, 1}},
        {{0, 0}, {0, 5000}, {-1, 1, 1, 4999}},  {{0, 0}, {0, 0}, {-1, -1, 1, 1}},
        {{0, 0}, {1, 1}, {0, 0, 1, 1}},         {{100, 900}, {700, 200}, {101, 199, 699, 901}},
    };
    for (const Case& c : cases) {
        const CRect rect = MakeLine(c.start, c.end).GetBoundingRect();
        EXPECT_EQ(rect, c.rect) << c.start.x << "," << c.start.y << " - " << c.end.x << "," << c.end.y << " gives "
                                << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    }
}

TEST(DataLine, HitTestNeedsTheGrownRectangleAndTheToleranceSquare)
{
    struct Case {
        CPoint start, end;
        int x, y, tolerance;
        bool hit;
    };
    // Two conditions must hold together. The bounding rectangle of the first line, grown by 500,
    // is (-499,-501,10499,501), with left and top inside but right and bottom outside, so x 10498
    // hits and 10499 misses. The line must also meet the square around the pointer: at (5000,6100)
    // the diagonal's grown rectangle contains the pointer, but the square spans x 4500 to 5500 and
    // y 5600 to 6600, which the diagonal does not reach.
    const Case cases[] = {
        {{0, 0}, {10000, 0}, 5000, 300, 500, true},
        {{0, 0}, {10000, 0}, 10300, 0, 500, true},
        {{0, 0}, {10000, 0}, 5000, 600, 500, false},
        {{0, 0}, {10000, 0}, 5000, -500, 500, true},  // smaller y edge of the grown rectangle is inside
        {{0, 0}, {10000, 0}, 5000, 501, 500, false},  // larger one is outside
        {{0, 0}, {10000, 0}, -499, 0, 500, true},
        {{0, 0}, {10000, 0}, -500, 0, 500, false},
        {{0, 0}, {10000, 0}, 10499, 0, 500, false},  // larger x edge
        {{0, 0}, {10000, 0}, 10498, 0, 500, true},
        {{0, 0}, {10000, 10000}, 5000, 5000, 10, true},
        {{0, 0}, {10000, 10000}, 5000, 6100, 500, false},
        {{0, 0}, {100, 0}, 50, 0, 500, true},           // wholly inside the tolerance square
        {{300, 300}, {300, 300}, 300, 300, 500, true},  // a point under the pointer
        {{300, 300}, {300, 300}, 300, 900, 500, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(MakeLine(c.start, c.end).HitTest(c.x, c.y, c.tolerance), c.hit) << "case " << i;
    }
}

TEST(DataLine, TransformsMoveBothPointsAndKeepThePen)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*apply)(CVoDataLine&);
        CPoint start, end;
    };
    // A positive angle turns the x axis toward the y axis. About (1000,1000) the start lies at
    // offset (0,1000), which becomes (-1000,0), giving (0,1000). Scaling and mirroring work about
    // the origin, and mirror x changes the sign of x, not of y.
    const Case cases[] = {
        {"offset", [](CVoDataLine& l) { l.Offset(-500, 250); }, {500, 2250}, {2500, 4250}},
        {"rotate 90 about (1000,1000)", [](CVoDataLine& l) { l.Rotate(1000, 1000, 90.0f); }, {0, 1000}, {-2000, 3000}},
        {"rotate 180 about origin", [](CVoDataLine& l) { l.Rotate(0, 0, 180.0f); }, {-1000, -2000}, {-3000, -4000}},
        {"scale 0.5", [](CVoDataLine& l) { l.Scale(0.5f); }, {500, 1000}, {1500, 2000}},
        {"scale x 2", [](CVoDataLine& l) { l.ScaleX(2.0f); }, {2000, 2000}, {6000, 4000}},
        {"scale y -1", [](CVoDataLine& l) { l.ScaleY(-1.0f); }, {1000, -2000}, {3000, -4000}},
        {"mirror x", [](CVoDataLine& l) { l.MirrorX(); }, {-1000, 2000}, {-3000, 4000}},
        {"mirror y", [](CVoDataLine& l) { l.MirrorY(); }, {1000, -2000}, {3000, -4000}},
    };
    for (const Case& c : cases) {
        // A new line for each case, so the transforms do not add up.
        CVoDataLine line = MakeLine(CPoint(1000, 2000), CPoint(3000, 4000));
        // A width other than the default shows that scaling the points leaves the pen width alone.
        line.SetPenWidth(400);
        c.apply(line);
        EXPECT_EQ(line.m_ptStart, c.start) << c.name;
        EXPECT_EQ(line.m_ptEnd, c.end) << c.name;
        EXPECT_EQ(line.GetPenWidth(), 400) << c.name;
    }
}

TEST(DataLine, ScalingTruncatesTowardZeroAndSaturates)
{
    CVoDataLine line = MakeLine(CPoint(3, -3), CPoint(IntMax, IntMin));
    // 3 becomes 1.5 and then 1, and -3 becomes -1, where rounding down would give -2. IntMax must
    // become 1073741823; single precision would first round it to 2147483648 and end one too high.
    line.Scale(0.5f);
    EXPECT_EQ(line.m_ptStart, CPoint(1, -1));
    EXPECT_EQ(line.m_ptEnd, CPoint(IntMax / 2, IntMin / 2));
    // Four times 1073741823 is 4294967292, beyond int, so the coordinate stops at IntMax instead
    // of wrapping round. The y stops at IntMin in the same way.
    line.Scale(4.0f);
    EXPECT_EQ(line.m_ptEnd, CPoint(IntMax, IntMin));
}

TEST(DataLine, LengthIsTheTruncatedDistance)
{
    struct Case {
        CPoint start, end;
        int length;
    };
    // The diagonal of (1,1) is about 1.41 and is cut to 1. In the last case each difference is
    // 4294967295, which does not fit an int, so it must be taken in a wider type before the result
    // is limited to IntMax.
    const Case cases[] = {
        {{0, 0}, {3000, 4000}, 5000},
        {{0, 0}, {1, 1}, 1},
        {{5, 5}, {5, 5}, 0},
        {{-1000, 0}, {1000, 0}, 2000},
        {{IntMin, IntMin}, {IntMax, IntMax}, IntMax},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeLine(c.start, c.end).GetLength(), c.length) << c.end.x;
}

TEST(DataLine, SnapOffersStartThenEndUnlessThePenIsWhite)
{
    CVoDataLine line = MakeLine(CPoint(0, 0), CPoint(1000, 0));
    CPoint snapped(-7, -7);
    // This argument goes both in and out: it holds the best distance so far, and a vertex must be
    // strictly nearer to replace it. Callers can thus pass the same pair over many objects and
    // keep the nearest vertex.
    double best = 1e9;

    // Both ends are 500 away: the tie keeps the start.
    EXPECT_TRUE(line.SnapToVertex(500, 0, snapped, best, 1000));
    EXPECT_EQ(snapped, CPoint(0, 0));
    EXPECT_EQ(best, 500.0);

    // Nearer to the end, which wins although the start was offered first.
    snapped = CPoint(-7, -7);
    best = 1e9;
    EXPECT_TRUE(line.SnapToVertex(900, 0, snapped, best, 1000));
    EXPECT_EQ(snapped, CPoint(1000, 0));
    EXPECT_EQ(best, 100.0);

    // A better candidate found before stays.
    snapped = CPoint(-7, -7);
    // The end is 100 away, which does not beat 50, so the call returns false and leaves the point
    // untouched.
    best = 50.0;
    EXPECT_FALSE(line.SnapToVertex(900, 0, snapped, best, 1000));
    EXPECT_EQ(snapped, CPoint(-7, -7));

    // The truncated distance must be below the radius.
    best = 1e9;
    // The start is exactly 100 away, so a radius of 100 refuses it and 101 accepts it. The end,
    // about 1005 away, is out of reach in both calls.
    EXPECT_FALSE(line.SnapToVertex(0, 100, snapped, best, 100));
    EXPECT_TRUE(line.SnapToVertex(0, 100, snapped, best, 101));

    line.SetPenColor(RGB(255, 255, 255));
    snapped = CPoint(-7, -7);
    best = 1e9;
    // The pointer is right on the start, so only the white pen can be the reason for the refusal.
    // Neither output is changed.
    EXPECT_FALSE(line.SnapToVertex(0, 0, snapped, best, 1000));
    EXPECT_EQ(snapped, CPoint(-7, -7));
    EXPECT_EQ(best, 1e9);
}

TEST(DataLine, DrawUsesItsOwnPenAndPutsTheCallersBack)
{
    CRecordingDC dc;
    // A page with y up, as the sheets map it.
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1000, 1000);
    dc.SetViewportExt(100, -100);
    const CPen callers(PS_DOT, 7, RGB(9, 9, 9));
    dc.SelectPen(callers);
    dc.Clear();

    CVoDataLine line = MakeFullLine();
    line.Draw(dc);
    const std::vector<CDcCall> drawn = DrawnCalls(dc);
    // ASSERT stops the test here if a call is missing, before drawn[0] and drawn[1] are indexed.
    ASSERT_EQ(DrawnNames(dc), (std::vector<std::string>{"MoveTo", "LineTo"}));
    EXPECT_EQ(drawn[0].points, (std::vector<CPoint>{CPoint(1000, -2000)}));
    // A recorded LineTo holds the current position as well as its target, so this also checks that
    // the line begins where MoveTo left off.
    EXPECT_EQ(drawn[1].points, (std::vector<CPoint>{CPoint(1000, -2000), CPoint(0x12345678, -1)}));
    EXPECT_EQ(drawn[1].pen, CPen(2, 350, RGB(1, 2, 3)));
    EXPECT_EQ(dc.GetPen(), callers);
}

TEST(DataLine, DrawOutlineUsesThePenAlreadySelected)
{
    CRecordingDC dc;
    const CPen callers(PS_SOLID, 0, RGB(239, 32, 32));
    dc.SelectPen(callers);
    // Drops the calls recorded during setup, while the pen stays selected, as the last check of
    // this test relies on.
    dc.Clear();

    CVoDataLine line = MakeLine(CPoint(10, 20), CPoint(30, 40));
    line.DrawOutline(dc);
    // The complete list of recorded names is compared here, so a further recorded call would fail
    // the test.
    ASSERT_EQ(dc.Names(), (std::vector<std::string>{"MoveTo", "LineTo"}));
    EXPECT_EQ(dc.Calls()[1].points, (std::vector<CPoint>{CPoint(10, 20), CPoint(30, 40)}));
    EXPECT_EQ(dc.Calls()[1].pen, callers);
}

TEST(DataLine, PropertyListShowsThePointsPenAndData)
{
    CVoPropertyList list;
    // An entry from an earlier fill. The count of 4 and the first name checked below show that
    // filling replaces the list instead of adding to it.
    list.AddProperty(std::make_unique<CVoStringProp>("Old", "x", 0, "Old"));
    CVoDataLine line = MakeLine(CPoint(1000, 2000), CPoint(3000, -500));
    line.SetLayer(2);
    line.FillPropertyList(list);

    // General, Data, PenAttributes and DataAttributes: a line offers no brush group.
    ASSERT_EQ(list.GetPropertyCount(), 4u);
    EXPECT_EQ(list.GetProperty(0)->GetName(), "Informazioni generali");
    EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), "Line");
    const CVoBaseProp& data = *list.GetProperty(1);
    EXPECT_EQ(data.GetName(), "Data");
    ASSERT_EQ(data.GetSubItemsCount(), 2u);
    EXPECT_EQ(data.GetSubItem(0)->GetName(), "Start");
    EXPECT_EQ(data.GetSubItem(0)->GetKey(), "Start");
    EXPECT_EQ(data.GetSubItem(0)->GetValueText(), "1.00mm,2.00mm");
    EXPECT_EQ(data.GetSubItem(1)->GetKey(), "End");
    EXPECT_EQ(data.GetSubItem(1)->GetValueText(), "3.00mm,-0.50mm");
    // The points are shown for information only. This agrees with SetProperty, which refuses the
    // Start key.
    EXPECT_FALSE(data.GetSubItem(0)->IsEnabled());
    EXPECT_FALSE(data.GetSubItem(1)->IsEnabled());
    EXPECT_EQ(list.GetProperty(2)->GetName(), "PenAttributes");
    EXPECT_EQ(list.GetProperty(2)->GetSubItem(0)->GetValueText(), "0.25mm");
    EXPECT_EQ(list.GetProperty(3)->GetName(), "DataAttributes");
    EXPECT_EQ(list.GetProperty(3)->GetSubItem(1)->GetValueText(), "2");
}

TEST(DataLine, SetPropertyAppliesCommonKeysAndReportsTheRest)
{
    RecordingPrompt prompts;
    CVoDataLine line;
    EXPECT_TRUE(line.SetProperty(CVoStringProp("PenWidth", "0.5mm", OBJECT_LINE, "PenWidth")));
    EXPECT_EQ(line.GetPenWidth(), 500);
    // True means that the key was recognised, not that a value changed: a line takes Filled
    // without a message and stays unfilled.
    EXPECT_TRUE(line.SetProperty(CVoBooleanProp("Filled", true, OBJECT_LINE, "Filled")));
    EXPECT_FALSE(line.IsFilled());
    EXPECT_TRUE(prompts.Empty());

    // A key that cannot be set returns false, leaves the point as it was and raises exactly one
    // message.
    EXPECT_FALSE(line.SetProperty(CVoStringProp("Start", "5mm,5mm", OBJECT_LINE, "Start")));
    EXPECT_EQ(line.m_ptStart, CPoint(0, 0));
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{NotSettable("Start")}));

    EXPECT_TRUE(line.SetColorProperty(CVoColorProp("PenColor", RGB(0, 128, 0), OBJECT_LINE, "PenColor")));
    EXPECT_EQ(line.GetPenColor(), RGB(0, 128, 0));
    // As with Filled, the brush colour is accepted as a key but the line goes on reporting white.
    EXPECT_TRUE(line.SetColorProperty(CVoColorProp("BrushColor", RGB(0, 128, 0), OBJECT_LINE, "BrushColor")));
    EXPECT_EQ(line.GetBrushColor(), 0xFFFFFFu);
}
