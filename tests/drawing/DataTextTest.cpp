/*
 * Checks the drawing text object CVoDataText by driving it through its public methods and
 * comparing what comes out: its fields, its binary record, its XML, its property rows, and the
 * calls or pixels it produces when drawn. Most tests loop over a table of cases, build a fresh
 * text for each row and label failures with the row's name or input. Describe turns a text into
 * one line, so that whole objects can be compared before and after a round trip. Placeholder
 * resolution is tested first as a plain string function, then through texts that share values in a
 * cache. Recorded device calls show exact fonts and anchors, while real images show where the ink
 * lands.
 */
#include "drawing/DataText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "drawing/BooleanProp.h"
#include "drawing/ColorProp.h"
#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/CairoDC.h"
#include "platform/RecordingDC.h"
#include "resources/StringTable.h"
#include "support/DrawingMessages.h"
#include "support/GoldenImage.h"
#include "support/PrimitiveTestSupport.h"
#include "support/RecordingPrompt.h"

namespace {

using namespace PrimitiveTest;

// Every field of a text in one readable line, so that a table row can say what it expects.
std::string Describe(const CVoDataText& t)
{
    // The order of the fields matters. Several tests compare only the front of this line with a
    // shorter expected string, so colour, id, layer and aux stand last, where those tests can
    // leave them out. A field inserted further forward would break their expectations. The flags
    // print as five places with a dash for off, so the sample below gives "-B-U-".
    return "ref=" + PointText(t.GetReference()) + " h=" + std::to_string(t.GetHeight()) +
           " w=" + std::to_string(t.GetPenWidth()) + " angle=" + FormatFloat2(t.GetAngle()) +
           " align=" + std::to_string(t.GetHorizontal()) + "," + std::to_string(t.GetVertical()) +
           " value=" + t.GetValue() + " formula=" + t.GetFormula() + " font=" + t.GetFont() +
           " flags=" + (t.IsItalic() ? "I" : "-") + (t.IsBold() ? "B" : "-") + (t.IsStrikeout() ? "S" : "-") +
           (t.IsUnderline() ? "U" : "-") + (t.IsTransparent() ? "T" : "-") +
           " color=" + std::to_string(t.GetPenColor()) + " id=" + std::to_string(t.GetDataID()) +
           " layer=" + std::to_string(t.GetLayer()) + " aux=" + std::to_string(t.GetAuxValue());
}

// A text with every field away from its default.
void FillSample(CVoDataText& text)
{
    // Bold and underline are on while italic and strikeout stay off, so the four stored flags read
    // 0, 1, 1, 0 and a swap of underline and strikeout would show. Tests that need the other two
    // flags set them on top of this sample.
    text.SetDataID(2500);
    text.SetLayer(3);
    text.SetReference(CPoint(1000, -2000));
    // The three channels differ so that their order can be seen: red is the lowest byte, which
    // gives 0x030201 in the record and 197121 in the property row.
    text.SetPenColor(RGB(1, 2, 3));
    text.SetHeight(2500);
    text.SetPenWidth(1200);
    // 30.5 has an exact binary form, 0x41F40000, so the record can be compared byte for byte. The
    // record keeps the sign as it is here, unlike the XML, which negates it.
    text.SetAngle(30.5f);
    text.SetHorizontal(HALIGN_CENTER);
    text.SetVertical(VALIGN_TOP);
    // The last letter takes two bytes here in UTF-8 but one byte, 0xE8, in the record, so storing
    // and loading must both convert the text.
    text.SetValue("Quadro \xC3\xA8");
    text.SetFormula("[DeviceName]");
    text.SetFont("Times New Roman");
    text.SetBold(true);
    text.SetUnderline(true);
    text.SetAuxValue(7);
    text.SetTransparent(false);
}

// The length counts the encoded single-byte characters and not the UTF-8 bytes held in memory: the
// sample value is written with length 8 although it occupies 9 bytes in the text object.
Bytes ArchiveString(std::string_view cp1252) { return Cat({Raw({static_cast<int>(cp1252.size())}), Chars(cp1252)}); }

// The sample as its record: Underline before Strikeout, AuxValue before Transparent.
const Bytes kSampleRecord =
    Cat({Int32s({2500, 3, 1000, -2000, 0x030201, 2500, 1200, 0x41F40000, 1, 2}), ArchiveString("Quadro \xE8"),
         ArchiveString("[DeviceName]"), ArchiveString("Times New Roman"),
         Int32s({/*Italic*/ 0, /*Bold*/ 1, /*Underline*/ 1, /*Strikeout*/ 0, /*AuxValue*/ 7, /*Transparent*/ 0})});

// These defaults are relied on elsewhere: the XML writer leaves out attributes that still have
// them, and the XML reader keeps them for elements that are absent. Changing a default here
// therefore changes what existing XML means.
TEST(DataTextTest, FreshTextIsThreeMillimetresHighTransparentAndEmpty)
{
    const CVoDataText text;
    EXPECT_EQ(text.GetObjectType(), OBJECT_TEXT);
    EXPECT_EQ(
        Describe(text),
        "ref=(0,0) h=3000 w=1000 angle=0.00 align=0,0 value= formula= font= flags=----T color=0 id=0 layer=0 aux=-1");
    // No brush, no pen style, no length and no snap points.
    EXPECT_EQ(text.GetPenStyle(), -1);
    EXPECT_FALSE(text.IsFilled());
    EXPECT_EQ(text.GetLength(), 0);
    CPoint snapped;
    double best = 1e9;
    // A generous tolerance of 1000 around the very position of the reference still finds nothing,
    // so the refusal cannot come from distance.
    EXPECT_FALSE(text.SnapToVertex(0, 0, snapped, best, 1000));

    CRecordingDC dc;
    CVoDataText drawn;
    // With an empty value nothing at all reaches the device, not even the selection of a font or a
    // colour.
    drawn.Draw(dc);
    EXPECT_TRUE(dc.Calls().empty());

    // The one size argument sets both height and width, so this text has width 2500 where a
    // default-built one has 1000. Font and transparency keep their defaults.
    const auto made = CVoDataText::CreateText("Q1", 10, 20, 2500, HALIGN_RIGHT, VALIGN_MIDDLE);
    EXPECT_EQ(Describe(*made),
              "ref=(10,20) h=2500 w=2500 angle=0.00 align=2,1 value=Q1 formula= font= flags=----T color=0 id=0 layer=0 "
              "aux=-1");
}

// The rotation is subtracted from the angle and the result is then brought back by whole turns: 10
// - 30 = -20 becomes 340, and 350 + 20 = 370 becomes 10. The range is closed at both ends, so 0
// turned by -360 gives exactly 360 and stays there, while 0 turned by 360 gives 0.
TEST(DataTextTest, RotationTurnsTheAngleTheOtherWayAndKeepsItInOneTurn)
{
    struct Case {
        float start;
        float rotation;
        // A negative number is no real expectation. It marks a row where only the range from 0 to
        // 360 is checked, because the remainder of so large a float has no value worth stating.
        float expected;
    };
    const Case cases[] = {
        {10.0f, 30.0f, 340.0f},
        {0.0f, -90.0f, 90.0f},
        {0.0f, 90.0f, 270.0f},
        {350.0f, -20.0f, 10.0f},
        {0.0f, 0.0f, 0.0f},
        {0.0f, 360.0f, 0.0f},
        {0.0f, -360.0f, 360.0f},
        {45.5f, 720.0f, 45.5f},
        // Angles of a damaged file must not keep the normalisation going for ever.
        {1.0e30f, 10.0f, -1.0f},
        {std::numeric_limits<float>::infinity(), 10.0f, 0.0f},
    };
    for (const Case& c : cases) {
        CVoDataText text;
        // The text turns about its own reference point, so the position must not move and only the
        // angle is under test.
        text.SetReference(CPoint(500, 700));
        text.SetAngle(c.start);
        text.Rotate(500, 700, c.rotation);
        EXPECT_EQ(PointText(text.GetReference()), "(500,700)") << c.start << " by " << c.rotation;
        if (c.expected < 0) {
            EXPECT_GE(text.GetAngle(), 0.0f) << c.start;
            EXPECT_LE(text.GetAngle(), 360.0f) << c.start;
        } else {
            EXPECT_FLOAT_EQ(text.GetAngle(), c.expected) << c.start << " by " << c.rotation;
        }
    }

    CVoDataText text;
    text.SetReference(CPoint(2000, 0));
    // The point lies 1000 to the right of the centre and ends 1000 above it on a y-up page, so
    // positive rotations move the reference counter-clockwise while the stored angle decreases.
    text.Rotate(1000, 0, 90.0f);
    EXPECT_EQ(PointText(text.GetReference()), "(1000,1000)");
}

// Each transform works on the reference and on the matching character size: ScaleX touches x and
// width, ScaleY touches y and height, Scale touches all four. The sign of a factor is carried into
// the size, so ScaleY by -0.333 turns -2000 into 666 and the height 3000 into -999. Mirroring
// changes only the sign of one coordinate.
TEST(DataTextTest, TransformsMoveTheReferenceAndScaleTheCharacters)
{
    struct Case {
        const char* name;
        std::function<void(CVoDataText&)> apply;
        const char* expected;
    };
    const Case cases[] = {
        {"Offset", [](CVoDataText& t) { t.Offset(10, -20); }, "ref=(1010,-2020) h=3000 w=1000"},
        {"Scale", [](CVoDataText& t) { t.Scale(0.5f); }, "ref=(500,-1000) h=1500 w=500"},
        {"ScaleX", [](CVoDataText& t) { t.ScaleX(1.5f); }, "ref=(1500,-2000) h=3000 w=1500"},
        {"ScaleY", [](CVoDataText& t) { t.ScaleY(-0.333f); }, "ref=(1000,666) h=-999 w=1000"},
        {"MirrorX", [](CVoDataText& t) { t.MirrorX(); }, "ref=(-1000,-2000) h=3000 w=1000"},
        {"MirrorY", [](CVoDataText& t) { t.MirrorY(); }, "ref=(1000,2000) h=3000 w=1000"},
    };
    for (const Case& c : cases) {
        CVoDataText text;
        text.SetReference(CPoint(1000, -2000));
        text.SetAngle(30.0f);
        text.SetHorizontal(HALIGN_RIGHT);
        c.apply(text);
        // Only as much of the description as the row states is compared. The angle and the
        // alignment are checked separately below.
        EXPECT_EQ(Describe(text).substr(0, std::string(c.expected).size()), c.expected) << c.name;
        // Mirroring and scaling leave direction and alignment alone.
        EXPECT_FLOAT_EQ(text.GetAngle(), 30.0f) << c.name;
        EXPECT_EQ(text.GetHorizontal(), HALIGN_RIGHT) << c.name;
    }
}

// The extent of the characters depends on a device, so the bounds are just one unit either way of
// the reference, however long the value is. The box that does follow the characters comes from
// GetTextBox and needs a device.
TEST(DataTextTest, BoundsAndHitAreASmallSquareAroundTheReference)
{
    CVoDataText text;
    text.SetReference(CPoint(100, 200));
    text.SetValue("A long text whose extent is not part of the bounds");
    EXPECT_EQ(RectText(text.GetBoundingRect()), "(99,199)-(101,201)");

    struct Case {
        CPoint point;
        bool hit;
    };
    // Square (99,199)-(101,201) grown by 10: left and top edges inside, right and bottom outside.
    const Case cases[] = {{{89, 189}, true},  {{110, 210}, true},  {{111, 200}, false}, {{100, 211}, false},
                          {{88, 200}, false}, {{100, 188}, false}, {{100, 200}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(text.HitTest(c.point.x, c.point.y, 10), c.hit) << PointText(c.point);

    // One unit beyond the largest or smallest int does not fit, and signed overflow is undefined
    // in C++. The bounds must stay ordered at these extremes, and a hit test that grows them
    // further must still find the point.
    CVoDataText far;
    far.SetReference(CPoint(std::numeric_limits<int>::max(), std::numeric_limits<int>::min()));
    const CRect bounds = far.GetBoundingRect();
    EXPECT_LT(bounds.left, bounds.right);
    EXPECT_LT(bounds.top, bounds.bottom);
    EXPECT_TRUE(far.HitTest(std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 5));
}

// The byte layout is a file format, so order and width of the fields are fixed. Comparing the
// stored bytes as well as the loaded object matters: a change made alike in the writer and the
// reader would pass a round trip and still make existing files unreadable.
TEST(DataTextTest, RecordHoldsTheFieldsInTheStoredOrder)
{
    CVoDataText text;
    FillSample(text);
    EXPECT_EQ(StoreRecord(text), kSampleRecord);

    CVoDataText read;
    LoadRecord(read, kSampleRecord);
    EXPECT_EQ(Describe(read), Describe(text));

    CVoDataText fresh;
    // Three empty strings take one zero length each, between the ten leading integers and the six
    // trailing ones. The last two integers are aux at -1 and transparent at 1.
    EXPECT_EQ(StoreRecord(fresh),
              Cat({Int32s({0, 0, 0, 0, 0, 3000, 1000, 0, 0, 0}), Raw({0, 0, 0}), Int32s({0, 0, 0, 0, -1, 1})}));

    // Strike-out alone lands in the fourth flag, after underline.
    CVoDataText struck;
    struck.SetStrikeout(true);
    const Bytes record = StoreRecord(struck);
    // The last 16 bytes are the four final integers: underline 0, strikeout 1, aux -1 and
    // transparent 1.
    EXPECT_EQ(Bytes(record.end() - 16, record.end()), Int32s({0, 1, -1, 1}));
}

// Lengths are held in thousandths of a millimetre and written in millimetres with six decimals, so
// 1500 becomes 1.500000. Font, flags and DataID are missing from the expected text because they
// still have their defaults here. Height, width and angle appear in this order whatever order the
// setters were called in.
TEST(DataTextTest, XmlElementHoldsTheNegatedAngle)
{
    CVoDataText text;
    text.SetReference(CPoint(1500, -2500));
    text.SetFormula("[A]");
    text.SetValue("v");
    text.SetHeight(2500);
    text.SetAngle(30.0f);
    text.SetHorizontal(HALIGN_CENTER);
    text.SetVertical(VALIGN_TOP);
    text.SetPenColor(RGB(10, 20, 30));
    text.SetLayer(4);
    EXPECT_EQ(WriteXmlText(text),
              "<DataCollection>\n"
              "\t<Text>\n"
              "\t\t<Reference>1.500000,-2.500000</Reference>\n"
              "\t\t<Formula>[A]</Formula>\n"
              "\t\t<Value>v</Value>\n"
              "\t\t<Height>2.500000</Height>\n"
              "\t\t<Width>1.000000</Width>\n"
              "\t\t<Angle>-30.000000</Angle>\n"
              "\t\t<Horizontal>1</Horizontal>\n"
              "\t\t<Vertical>2</Vertical>\n"
              "\t\t<Color>10,20,30</Color>\n"
              "\t\t<Layer>4</Layer>\n"
              "\t</Text>\n"
              "</DataCollection>\n");

    CVoDataText read;
    // The reader is given the text element on its own here, and it undoes the negation made by the
    // writer.
    ASSERT_TRUE(ReadXmlText(read, "<Text><Angle>-30.000000</Angle></Text>"));
    EXPECT_FLOAT_EQ(read.GetAngle(), 30.0f);
}

TEST(DataTextTest, ZeroAngleIsWrittenAsNegativeZeroAndReadsBackAsZero)
{
    // The writer negates the angle; the negation of 0 is -0, which the C library prints with
    // its sign. Reading negates again, so the text comes back upright.
    const CVoDataText text;
    const std::string xml = WriteXmlText(text);
    EXPECT_NE(xml.find("<Angle>-0.000000</Angle>"), std::string::npos) << xml;

    CVoDataText read;
    // Starts from another angle so that a reader which skipped the element would leave 12 and
    // fail, which a fresh text already at 0 would hide.
    read.SetAngle(12.0f);
    XmlDocument document;
    ASSERT_TRUE(document.LoadString(xml));
    // The written document has a collection as its root, and the text element is the first child
    // of that root.
    read.ReadXml(document.GetDocumentElement().GetFirstChild());
    EXPECT_EQ(read.GetAngle(), 0.0f);
    // -0.0 and 0.0 compare equal, so the check before this one cannot tell them apart. A leftover
    // negative zero is only visible through its sign bit.
    EXPECT_FALSE(std::signbit(read.GetAngle()));
}

// Reading changes only the fields whose elements are present. Angles are negated but not brought
// into one turn, so 45 is held as -45. Flag texts are matched without regard to case. Malformed
// numbers are taken quietly: a reference with a single number puts it into y, so "7" gives
// (0,7000), and a height that is no number becomes 0. Only unknown elements are reported, in
// document order, and reading goes on after them.
TEST(DataTextTest, XmlReaderTakesWhatItKnowsAndReportsTheRest)
{
    struct Case {
        const char* xml;
        const char* expected;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"<Text/>", "ref=(0,0) h=3000 w=1000 angle=0.00 align=0,0 value= formula= font= flags=----T", {}},
        // Width missing: the constructed width stays.
        {"<Text><Reference>1.5,-2.25</Reference><Height>4</Height><Angle>45</Angle><Horizontal>2</Horizontal>"
         "<Vertical>1</Vertical><Value>Q1</Value><Formula>[DeviceName]</Formula></Text>",
         "ref=(1500,-2250) h=4000 w=1000 angle=-45.00 align=2,1 value=Q1 formula=[DeviceName] font= flags=----T",
         {}},
        {"<Text><Font>Courier New</Font><Italic>ON</Italic><Bold>on</Bold><Strikeout>On</Strikeout>"
         "<Underline>On</Underline><Transparent>off</Transparent><Width>0.5</Width></Text>",
         "ref=(0,0) h=3000 w=500 angle=0.00 align=0,0 value= formula= font=Courier New flags=IBSU-",
         {}},
        // Flag texts other than On and Off leave the flag as it was.
        {"<Text><Italic>yes</Italic><Transparent>1</Transparent></Text>",
         "ref=(0,0) h=3000 w=1000 angle=0.00 align=0,0 value= formula= font= flags=----T",
         {}},
        {"<Text><Foo>1</Foo><Value>after</Value><Bar/></Text>",
         "ref=(0,0) h=3000 w=1000 angle=0.00 align=0,0 value=after formula= font= flags=----T",
         {UnknownTags("Foo"), UnknownTags("Bar")}},
        {"<Text><Reference>7</Reference><Height>abc</Height></Text>",
         "ref=(0,7000) h=0 w=1000 angle=0.00 align=0,0 value= formula= font= flags=----T",
         {}},
    };
    for (const Case& c : cases) {
        // The prompt is not passed to the reader, so it has to exist before the reading starts in
        // order to catch the messages. A new one for each row keeps messages from carrying over.
        RecordingPrompt prompts;
        CVoDataText text;
        ASSERT_TRUE(ReadXmlText(text, c.xml)) << c.xml;
        const std::string expected = c.expected;
        // The compared front part ends at the transparency flag. Colour, id and layer lie behind
        // it and are checked by the separate text after the loop.
        EXPECT_EQ(Describe(text).substr(0, expected.size()), expected) << c.xml;
        EXPECT_EQ(prompts.Texts(), c.messages) << c.xml;
    }

    CVoDataText text;
    ASSERT_TRUE(ReadXmlText(text, "<Text><Color>255,128,0</Color><DataID>2500</DataID><Layer>2</Layer></Text>"));
    EXPECT_EQ(text.GetPenColor(), RGB(255, 128, 0));
    EXPECT_EQ(text.GetDataID(), 2500);
    EXPECT_EQ(text.GetLayer(), 2);
}

TEST(DataTextTest, XmlRoundTripKeepsFontStyleTransparencyAndDataID)
{
    CVoDataText source;
    FillSample(source);
    // With strikeout and italic added to the sample, every attribute that is written only when it
    // differs from its default is present in the XML.
    source.SetStrikeout(true);
    source.SetItalic(true);
    // The value has to equal the default of the text read back, since the XML cannot carry it and
    // the two descriptions are compared in full.
    source.SetAuxValue(-1);  // not part of the drawing file
    const std::string xml = WriteXmlText(source);

    XmlDocument document;
    ASSERT_TRUE(document.LoadString(xml));
    RecordingPrompt prompts;
    CVoDataText read;
    read.ReadXml(document.GetDocumentElement().GetFirstChild());
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(Describe(read), Describe(source));
    // Writing the text that was read must give the same characters again, which shows that no
    // number or flag drifts when a drawing is loaded and saved repeatedly.
    EXPECT_EQ(WriteXmlText(read), xml);

    // The attributes that a new text already has are not written.
    for (const char* name :
         {"<Font>", "<Italic>", "<Bold>", "<Strikeout>", "<Underline>", "<Transparent>", "<DataID>"}) {
        EXPECT_NE(xml.find(name), std::string::npos) << name;
        EXPECT_EQ(WriteXmlText(CVoDataText()).find(name), std::string::npos) << name;
    }
}

// One call of ResolvePlaceholders with its expected result. The maps are held by value in search
// order, so each row is complete in itself.
struct PlaceholderCase {
    const char* name;
    const char* text;
    std::vector<PropertyMap> maps;
    // When set, a text that consists of nothing but the device name placeholder gets function and
    // location put in front of the name. The same placeholder with other text around it resolves
    // to the name alone.
    bool functionLocation;
    std::string expected;
};

const PropertyMap kDevice = {{"Function", "F1"}, {"Location", "L2"}, {"DeviceName", "Q5"}};

// Each case's text resolved over its maps, the first map searched first.
void ExpectResolved(std::span<const PlaceholderCase> cases)
{
    for (const PlaceholderCase& c : cases) {
        // The resolver takes pointers, which here point into the row itself, so the row must
        // outlive the call.
        std::vector<const PropertyMap*> stack;
        for (const PropertyMap& map : c.maps)
            stack.push_back(&map);
        EXPECT_EQ(ResolvePlaceholders(c.text, stack, c.functionLocation), c.expected) << c.name;
    }
}

TEST(DataTextTest, PlaceholdersResolveFromTheFirstMapHoldingTheKey)
{
    // A token runs from the first opening bracket to the first closing one, so "[A[K]]" asks for
    // the key "A[K". A key that no map holds cuts the text at its token and trims the end, unless
    // its name contains one of the optional words, such as Location in MyLocation2, when only the
    // token goes. A factor multiplies the leading number of a value and drops its unit: "2.5kW"
    // times 1000 gives 2500, and 0.5 times 3 is 1.5, rounded to 2. A part number starting with "#"
    // counts as unresolved.
    const PlaceholderCase cases[] = {
        {"function and location before the name", "[DeviceName]", {kDevice}, true, "F1 L2 Q5"},
        {"missing function and location vanish", "[DeviceName]", {{{"DeviceName", "Q5"}}}, true, "Q5"},
        {"the switch applies to that text only", "[DeviceName] x", {kDevice}, true, "Q5 x"},
        {"switch off", "[DeviceName]", {kDevice}, false, "Q5"},
        {"factor", "[Power*1000]", {{{"Power", "2.5"}}}, false, "2500"},
        {"factor with blanks and unit", "[Power * 1000] W", {{{"Power", "2.5kW"}}}, false, "2500 W"},
        {"factor rounds to whole numbers", "[Power*3]", {{{"Power", "0.5"}}}, false, "2"},
        {"empty factor", "[Power*]", {{{"Power", "2.5"}}}, false, "2.5"},
        {"unresolved cuts the text", "Pos. [Missing] tail", {kDevice}, false, "Pos."},
        {"unresolved with a factor cuts too", "P=[Power*10]", {}, false, "P="},
        {"optional key is removed", "A [CableCode] B", {}, false, "A B"},
        {"optional key inside a longer name", "[Function] - [MyLocation2] [DeviceName]", {kDevice}, false, "F1 - Q5"},
        {"part number of a placeholder part", "PN [Partnumber] x", {{{"Partnumber", "#12"}}}, false, "PN"},
        {"real part number", "[Partnumber]", {{{"Partnumber", "1SDA1"}}}, false, "1SDA1"},
        {"opening bracket only", "a [b", {kDevice}, false, "a [b"},
        {"closing before opening", "x ] y [DeviceName]", {kDevice}, false, "x ] y"},
        {"first map wins", "[K]", {{{"K", "first"}}, {{"K", "second"}}}, false, "first"},
        {"an empty value in the first map wins", "a [K] b", {{{"K", ""}}, {{"K", "second"}}}, false, "a"},
        {"later map fills in", "[K]/[L]", {{{"K", "k"}}, {{"L", "l"}}}, false, "k/l"},
        {"keys are case-sensitive", "[devicename]", {kDevice}, false, ""},
        {"every occurrence at once", "[K]-[K]", {{{"K", "1"}}}, false, "1-1"},
        {"a value brings a placeholder", "[A]", {{{"A", "[B] x"}, {"B", "y"}}}, false, "y x"},
        {"a value brings a closing bracket alone", "[A][B]", {{{"A", "x]"}, {"B", "y"}}}, false, "x]"},
        {"a value brings an opening bracket alone", "[A] [B]", {{{"A", "x["}, {"B", "y"}}}, false, "x"},
        {"no placeholder", "plain text", {}, false, "plain text"},
        {"a key met again after others", "[K]/[L]/[K]", {{{"K", "k"}, {"L", "l"}}}, false, "k/l/k"},
        {"cut after a value longer than its token",
         "[K] [Missing] [K]",
         {{{"K", "a long value"}}},
         false,
         "a long value"},
        {"a bracket inside a token", "x [A[K]] b", {{{"K", "k"}}}, false, "x"},
    };
    ExpectResolved(cases);

    // A stack with a gap in it.
    const std::vector<const PropertyMap*> gapped = {nullptr, &kDevice};
    // A null entry in the stack is passed over and the search goes on with the next map.
    EXPECT_EQ(ResolvePlaceholders("[Location]", gapped, false), "L2");
}

// Removing an empty optional placeholder halves every pair of blanks of the whole text and trims
// its ends, as the texts of stored projects were always made; the values of texts of many
// placeholders must come out as they did when each removal rewrote the whole text.
TEST(DataTextTest, EmptyOptionalPlaceholdersAreRemovedWithTheirBlanks)
{
    // Halving is a single pass over the pairs, not a collapse to one blank. Three blanks become
    // two, and in "a    b [Location] [Function] c" the four blanks become two with the first
    // removal and one with the second. The order of filling and removing shows as well: a value
    // already in place has its blanks halved, one filled in after the last removal keeps them.
    // Replacing this by a plain whitespace cleanup would change the results.
    const PlaceholderCase cases[] = {
        {"between words one blank stays", "A [Location] B", {}, false, "A B"},
        {"adjacent placeholders", "[Function][Location][DeviceName]", {{{"DeviceName", "Q5"}}}, false, "Q5"},
        {"adjacent values then an empty one", "[K][L] [Placement]", {{{"K", "k"}, {"L", "l"}}}, false, "kl"},
        {"an unknown key after a removal cuts", "x [Location] y [Missing] z", {}, false, "x y"},
        {"an unknown key right after a removal", "[CableCode] [Nope]", {}, false, ""},
        {"a cut after a value longer than its token",
         "[K] [Location] [Missing] [K]",
         {{{"K", "a long value"}}},
         false,
         "a long value"},
        {"blanks elsewhere in the text are halved", "a   b [Location] c", {}, false, "a  b c"},
        {"each removal halves again", "a    b [Location] [Function] c", {}, false, "a b c"},
        {"blanks of a value filled before are halved", "[K] [Location]", {{{"K", "a  b"}}}, false, "a b"},
        {"blanks of a value filled after are kept", "[Location] [K]", {{{"K", "[L]"}, {"L", "l  l"}}}, false, "l  l"},
        {"the ends are trimmed, values included", " [K] [Location] ", {{{"K", " v "}}}, false, "v"},
        {"tabs at the ends are trimmed", "a\t[Location]\t", {}, false, "a"},
        {"every occurrence goes at once", "[Location]-[K]-[Location]", {{{"K", "k"}}}, false, "-k-"},
        {"with a factor", "[Location*2] x", {}, false, "x"},
        {"a halved token then resolves", "[Location] [T  T]", {{{"T T", "t"}}}, false, "t"},
        {"a lone closing bracket stays", "[K] [Location] ]", {{{"K", "k"}}}, false, "k ]"},
        {"a lone opening bracket stays", "[K] [Location] [b", {{{"K", "k"}}}, false, "k [b"},
    };
    // A result computed with fewer rewrites must agree with these rows exactly, including blanks
    // inside values and inside tokens not yet resolved: "[T  T]" is halved to "[T T]" and only
    // then found in the map.
    ExpectResolved(cases);
}

// Values may themselves contain placeholders, so resolving repeats until nothing changes. Without
// a stop for forms seen before, a ring such as A to B and back to A would never end. Keys that
// merely lead into a ring are resolved first, which is why "<[X]>" ends as "<[A]>" and not as it
// began.
TEST(DataTextTest, PlaceholdersThatReferToThemselvesOrEachOtherEnd)
{
    // A ring of names ends on the first form that comes back.
    const PlaceholderCase cases[] = {
        {"value is its own token", "Q [A] q", {{{"A", "[A]"}}}, false, "Q [A] q"},
        {"two keys naming each other", "[A]", {{{"A", "[B]"}, {"B", "[A]"}}}, false, "[A]"},
        {"a cycle across maps", "<[A]>", {{{"A", "[B]"}}, {{"B", "[C]"}, {"C", "[A]"}}}, false, "<[A]>"},
        {"a ring reached through another key",
         "<[X]>",
         {{{"X", "[A]"}, {"A", "[B]"}, {"B", "[C]"}, {"C", "[A]"}}},
         false,
         "<[A]>"},
        {"a ring that the text keeps beside resolved parts",
         "[K] [A]",
         {{{"K", "k"}, {"A", "[B]"}, {"B", "[A]"}}},
         false,
         "k [A]"},
        // An empty token (closing bracket first) that some map happens to resolve replaces nothing.
        {"empty key with a value", "] [A]", {{{"", "v"}}}, false, "] [A]"},
    };
    ExpectResolved(cases);

    // Growing by a character a pass goes on until the size cap, and stops just past it.
    const PropertyMap growing = {{"A", "x[A]"}};
    const std::vector<const PropertyMap*> growingStack = {&growing};
    const std::string grown = ResolvePlaceholders("[A]", growingStack, false);
    // Each pass adds one character in front of the three of the token. With two fewer than the cap
    // in x characters the length is the cap plus one, the first length beyond the limit.
    EXPECT_EQ(grown, std::string(kMaxResolvedTextLength - 2, 'x') + "[A]");

    // A long text that a value grows past the cap stops there, its later placeholders unfilled.
    const PropertyMap longer = {{"K", "xxxx"}, {"L", "l"}};
    const std::vector<const PropertyMap*> longerStack = {&longer};
    const std::string tail(kMaxResolvedTextLength, 'y');
    // The tail alone is as long as the cap, so this text starts beyond it. The first placeholder
    // is still filled, growing from three characters to four, and the second is left as it stands.
    EXPECT_EQ(ResolvePlaceholders("[K] [L]" + tail, longerStack, false), "xxxx [L]" + tail);

    // Doubling every pass must stop long before memory runs out.
    const PropertyMap doubling = {{"A", "[A][A]"}};
    const std::vector<const PropertyMap*> stack = {&doubling};
    const std::string result = ResolvePlaceholders("[A]", stack, false);
    // All occurrences are replaced in one pass, so the result may overshoot the cap by far more
    // than one character: a pass that begins just under the cap doubles the text. The upper bound
    // leaves room for that while still ruling out endless growth.
    EXPECT_GT(result.size(), kMaxResolvedTextLength);
    EXPECT_LE(result.size(), 4 * kMaxResolvedTextLength);
}

// Stopping must depend on repetition or size and not on a count of passes, since both the wide
// text and the deep chain are legitimate and take about seventy steps.
TEST(DataTextTest, PlaceholdersResolveHoweverManyPassesTheyTake)
{
    // Seventy distinct placeholders in one text, and a chain of values seventy deep.
    PropertyMap map;
    std::string text;
    std::string expected;
    for (int i = 0; i < 70; ++i) {
        const std::string key = "K" + std::to_string(i);
        map[key] = "v" + std::to_string(i);
        text += (i == 0 ? "[" : " [") + key + "]";
        expected += (i == 0 ? "" : " ") + map[key];
        // C0 leads to C1 and so on up to C69, which names C70, the only link with a plain value.
        // The entries sit in the same map as the K keys and do not disturb them, because a token
        // matches a whole key: "[K1]" is not found inside "[K10]".
        map["C" + std::to_string(i)] = "[C" + std::to_string(i + 1) + "]";
    }
    map["C70"] = "end";
    const std::vector<const PropertyMap*> stack = {&map};
    EXPECT_EQ(ResolvePlaceholders(text, stack, false), expected);
    EXPECT_EQ(ResolvePlaceholders("<[C0]>", stack, false), "<end>");
}

TEST(DataTextTest, ResolveFormulaFillsTheValueThroughTheBase)
{
    const PropertyMap page = {{"PageID", "3"}, {"DeviceName", "page"}};
    const PropertyMap component = {{"DeviceName", "Q7"}};
    // The component comes before the page, so its device name Q7 hides the page's own entry, while
    // the page number is found only in the second map.
    const std::vector<const PropertyMap*> stack = {&component, &page};

    CVoDataText text;
    text.SetValue("old");
    // Formula and resolving are called through the base class, and the result must still arrive in
    // the value of the text. This is the way code that handles mixed drawing objects reaches it.
    CVoData& data = text;
    data.SetFormula("[DeviceName] / [PageID]");
    data.ResolveFormula(stack, false);
    EXPECT_EQ(text.GetValue(), "Q7 / 3");
    // Resolving fills the value only. The formula keeps its placeholders, so the same text can be
    // resolved again with other maps.
    EXPECT_EQ(text.GetFormula(), "[DeviceName] / [PageID]");

    // An empty formula leaves the value; taking the formula as value does not.
    text.SetFormula("");
    // Texts with a fixed value have no formula, and resolving a whole page must not wipe them.
    // SetValueFromFormula makes no such exception: it copies the formula unresolved, even when it
    // is empty.
    data.ResolveFormula(stack, false);
    EXPECT_EQ(text.GetValue(), "Q7 / 3");
    text.SetValueFromFormula();
    EXPECT_EQ(text.GetValue(), "");
    text.SetFormula("[PageID]");
    text.SetValueFromFormula();
    EXPECT_EQ(text.GetValue(), "[PageID]");
}

// The font is derived from the text: its width is two fifths of the height, so 3000 gives 1200,
// and escapement and orientation are the angle in tenths of a degree, so 30.5 gives 305. The
// device gets its earlier font back, since later objects are drawn on the same device.
TEST(DataTextTest, DrawSelectsTheFontOfTheTextAndRestoresTheOldOne)
{
    CVoDataText text;
    text.SetValue("Q1");
    text.SetReference(CPoint(1000, 2000));
    text.SetHeight(3000);
    text.SetPenWidth(9999);  // the nominal width does not reach the font
    text.SetAngle(30.5f);
    text.SetBold(true);
    text.SetItalic(true);
    text.SetUnderline(true);
    text.SetStrikeout(true);
    text.SetPenColor(RGB(200, 10, 20));

    CRecordingDC dc;
    const CFont before = dc.GetFont();
    text.Draw(dc);
    const std::vector<CDcCall> outputs = dc.Find("TextOut");
    ASSERT_EQ(outputs.size(), 1u);
    const CDcCall& out = outputs[0];
    EXPECT_EQ(out.text, "Q1");
    EXPECT_EQ(PointText(out.points.at(0)), "(1000,2000)");
    EXPECT_EQ(out.font.height, 3000);
    EXPECT_EQ(out.font.width, 1200);
    EXPECT_EQ(out.font.escapement, 305);
    EXPECT_EQ(out.font.orientation, 305);
    EXPECT_EQ(out.font.weight, 1000);
    EXPECT_TRUE(out.font.italic);
    EXPECT_TRUE(out.font.underline);
    EXPECT_TRUE(out.font.strikeOut);
    EXPECT_EQ(out.font.charSet, DEFAULT_CHARSET);
    EXPECT_EQ(out.font.faceName, "Arial");
    EXPECT_EQ(out.textColor, RGB(200, 10, 20));
    EXPECT_EQ(out.bkMode, TRANSPARENT);
    EXPECT_EQ(out.textAlign, TA_BOTTOM | TA_LEFT);
    EXPECT_EQ(dc.GetFont(), before);

    CVoDataText plain;
    plain.SetValue("x");
    plain.SetTransparent(false);
    // A negative angle is passed on as it is, giving -50 tenths, because drawing does not bring
    // angles into one turn.
    plain.SetAngle(-5.0f);
    dc.Clear();
    // Outline drawing of a text also puts out the characters. The recording is cleared first so
    // that index 0 is the call made here.
    plain.DrawOutline(dc);
    const CDcCall opaque = dc.Find("TextOut").at(0);
    EXPECT_EQ(opaque.bkMode, OPAQUE);
    EXPECT_EQ(opaque.font.weight, FW_NORMAL);
    EXPECT_FALSE(opaque.font.italic || opaque.font.underline || opaque.font.strikeOut);
    EXPECT_EQ(opaque.font.escapement, -50);
    EXPECT_EQ(opaque.font.width, 1200);
}

TEST(DataTextTest, FaceNamesTheDeviceDoesNotKnowFallBackToTheDefault)
{
    // The first field is the name asked for, the second the face that reaches the output call. An
    // empty name and an unknown one end in the same default, and the drawing still takes place.
    struct Case {
        const char* font;
        const char* face;
    };
    const Case cases[] = {{"", "Arial"},
                          {"Arial", "Arial"},
                          {"Times New Roman", "Times New Roman"},
                          {"Courier New", "Courier New"},
                          {"No Such Face 12345", "Arial"}};
    for (const Case& c : cases) {
        CVoDataText text;
        text.SetValue("A");
        text.SetFont(c.font);
        CRecordingDC dc;
        text.Draw(dc);
        EXPECT_EQ(dc.Find("TextOut").at(0).font.faceName, c.face) << c.font;
    }
}

// The device can align to the bottom or top of a cell but not to its middle. Middle alignment is
// therefore drawn with bottom alignment from an anchor moved by half the height along the text's
// own vertical: 1500 off y at angle 0, 1500 off x at 90, and 1500 added to y at 180. An invalid
// horizontal code makes both parts fall back to bottom-left, yet a vertical code of 1 still moves
// the anchor.
TEST(DataTextTest, AlignmentCodesPickTheCellEdgeAndMiddleMovesTheAnchor)
{
    struct Case {
        int horizontal;
        int vertical;
        float angle;
        unsigned align;
        CPoint anchor;
    };
    const CPoint ref(10000, 20000);
    // Height 3001: half of it is 1500, truncated.
    const Case cases[] = {
        {0, 0, 0.0f, TA_BOTTOM | TA_LEFT, ref},
        {1, 0, 0.0f, TA_BOTTOM | TA_CENTER, ref},
        {2, 0, 0.0f, TA_BOTTOM | TA_RIGHT, ref},
        {0, 2, 0.0f, TA_TOP | TA_LEFT, ref},
        {1, 2, 0.0f, TA_TOP | TA_CENTER, ref},
        {2, 2, 0.0f, TA_TOP | TA_RIGHT, ref},
        {0, 1, 0.0f, TA_BOTTOM | TA_LEFT, {10000, 18500}},
        {1, 1, 0.0f, TA_BOTTOM | TA_CENTER, {10000, 18500}},
        {2, 1, 0.0f, TA_BOTTOM | TA_RIGHT, {10000, 18500}},
        // Down along the text's own direction: an angle of 90 reads downwards on the page.
        {1, 1, 90.0f, TA_BOTTOM | TA_CENTER, {8500, 20000}},
        {1, 1, 180.0f, TA_BOTTOM | TA_CENTER, {10000, 21500}},
        {1, 1, 270.0f, TA_BOTTOM | TA_CENTER, {11500, 20000}},
        {0, 2, 90.0f, TA_TOP | TA_LEFT, ref},
        // Codes outside the table keep bottom-left.
        {3, 2, 0.0f, TA_BOTTOM | TA_LEFT, ref},
        {-1, 0, 0.0f, TA_BOTTOM | TA_LEFT, ref},
        {1, 3, 0.0f, TA_BOTTOM | TA_LEFT, ref},
        {5, 1, 0.0f, TA_BOTTOM | TA_LEFT, {10000, 18500}},
    };
    for (const Case& c : cases) {
        CVoDataText text;
        text.SetValue("Ag");
        text.SetReference(ref);
        text.SetHeight(3001);
        // The codes come as plain integers and are cast, so that values outside the enumerations,
        // as a damaged record might hold, can be tried.
        text.SetHorizontal(static_cast<TextHorizontalAlign>(c.horizontal));
        text.SetVertical(static_cast<TextVerticalAlign>(c.vertical));
        text.SetAngle(c.angle);
        CRecordingDC dc;
        text.Draw(dc);
        const CDcCall out = dc.Find("TextOut").at(0);
        const std::string label =
            std::to_string(c.horizontal) + "," + std::to_string(c.vertical) + " at " + std::to_string(c.angle);
        EXPECT_EQ(out.textAlign, c.align) << label;
        EXPECT_EQ(PointText(out.points.at(0)), PointText(c.anchor)) << label;
    }
}

TEST(DataTextTest, PlainStringsAreUprightItalicAndOpaque)
{
    CRecordingDC dc;
    // Half of 5001 is truncated to 2500, which puts the anchor at 2000 - 2500 = -500. The width is
    // two fifths of the height, also truncated, giving 2000. An empty face name selects the
    // default face.
    DrawTextString(dc, "Titolo", 1000, 2000, 5001, RGB(96, 96, 96), HALIGN_CENTER, VALIGN_MIDDLE, "");
    const CDcCall out = dc.Find("TextOut").at(0);
    EXPECT_EQ(out.text, "Titolo");
    EXPECT_EQ(PointText(out.points.at(0)), "(1000,-500)");
    EXPECT_EQ(out.font.height, 5001);
    EXPECT_EQ(out.font.width, 2000);
    EXPECT_EQ(out.font.escapement, 0);
    EXPECT_TRUE(out.font.italic);
    EXPECT_EQ(out.font.weight, FW_NORMAL);
    EXPECT_FALSE(out.font.underline || out.font.strikeOut);
    EXPECT_EQ(out.font.faceName, "Arial");
    EXPECT_EQ(out.bkMode, OPAQUE);
    EXPECT_EQ(out.textColor, RGB(96, 96, 96));
    EXPECT_EQ(out.textAlign, TA_BOTTOM | TA_CENTER);
    // The helper, too, puts the device's previous font back, here the default-constructed one.
    EXPECT_EQ(dc.GetFont(), CFont{});

    dc.Clear();
    DrawTextString(dc, "T", 0, 0, 1000, 0, HALIGN_RIGHT, VALIGN_TOP, "Times New Roman");
    EXPECT_EQ(dc.Find("TextOut").at(0).font.faceName, "Times New Roman");
    EXPECT_EQ(dc.Find("TextOut").at(0).textAlign, TA_TOP | TA_RIGHT);

    dc.Clear();
    DrawTextString(dc, "", 0, 0, 1000, 0, HALIGN_LEFT, VALIGN_BOTTOM, "");
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(DataTextTest, PropertyListShowsTheTextAsEditableRows)
{
    CVoDataText text;
    FillSample(text);
    text.SetReference(CPoint(12340, -500));
    CVoPropertyList list;
    // Filling the list must first drop what it held. If it only appended, the count would be four
    // and every index below would be off by one.
    list.AddProperty(std::make_unique<CVoGroupProp>("left over"));
    text.FillPropertyList(list);
    ASSERT_EQ(list.GetPropertyCount(), 3u);
    EXPECT_EQ(list.GetProperty(0)->GetName(), LoadResString(IDS_GROUP_GENERAL));
    EXPECT_EQ(list.GetProperty(0)->GetSubItem(0)->GetValueText(), "Text");
    EXPECT_EQ(list.GetProperty(2)->GetName(), "DataAttributes");

    const CVoBaseProp* data = list.GetProperty(1);
    EXPECT_EQ(data->GetName(), "Data");
    struct Row {
        const char* key;
        const char* value;
        int kind;
    };
    // Lengths are shown in millimetres with two decimals, and the sign survives when the whole
    // part is zero, as in -0.50mm. A yes/no row shows yes as -1 and no as 0. The colour row shows
    // the packed number: 3 * 65536 + 2 * 256 + 1 = 197121. The last column is the kind of the row,
    // and code that writes rows back relies on kind 3 being a colour row.
    const Row rows[] = {
        {"Reference", "12.34mm,-0.50mm", 1},
        {"Value", "Quadro \xC3\xA8", 1},
        {"Formula", "[DeviceName]", 1},
        {"Font", "Times New Roman", 1},
        {"Height", "2.50mm", 1},
        {"Width", "1.20mm", 1},
        {"Angle", "30.50", 1},
        {"Horizontal", "1", 1},
        {"Vertical", "2", 1},
        {"Italic", "0", 2},
        {"Bold", "-1", 2},
        {"Strikeout", "0", 2},
        {"Underline", "-1", 2},
        {"Transparent", "0", 2},
        {"Color", "197121", 3},
    };
    ASSERT_EQ(data->GetSubItemsCount(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const CVoBaseProp* row = data->GetSubItem(i);
        EXPECT_EQ(row->GetKey(), rows[i].key);
        EXPECT_EQ(row->GetName(), rows[i].key);
        EXPECT_EQ(row->GetValueText(), rows[i].value) << rows[i].key;
        EXPECT_EQ(row->GetKindCode(), rows[i].kind) << rows[i].key;
        EXPECT_TRUE(row->IsEnabled()) << rows[i].key;
    }
}

std::unique_ptr<CVoBaseProp> TextRow(const std::string& key, const std::string& value)
{
    // The key serves as the shown name as well, just as in the rows that a text produces itself.
    return std::make_unique<CVoStringProp>(key, value, OBJECT_TEXT, key);
}

std::unique_ptr<CVoBaseProp> FlagRow(const std::string& key, bool value)
{
    return std::make_unique<CVoBooleanProp>(key, value, OBJECT_TEXT, key);
}

// Every row is applied to a fresh text, and the expected value differs from the default, so a row
// that was ignored cannot pass. A reference without a comma is refused and changes nothing,
// whereas the XML reader accepts a single number. PenWidth is taken as another key for Width. A
// yes is only recognised as -1, so the text 1 switches transparency off.
TEST(DataTextTest, EditedRowsReachTheText)
{
    struct Case {
        std::function<std::unique_ptr<CVoBaseProp>()> row;
        bool applied;
        std::function<std::string(const CVoDataText&)> read;
        std::string expected;
    };
    const auto reference = [](const CVoDataText& t) { return PointText(t.GetReference()); };
    const Case cases[] = {
        {[] { return TextRow("Reference", "12.5mm,-3mm"); }, true, reference, "(12500,-3000)"},
        {[] { return TextRow("Reference", "12.5mm"); }, false, reference, "(1,2)"},
        {[] { return TextRow("Value", "Hallo"); }, true, [](const CVoDataText& t) { return t.GetValue(); }, "Hallo"},
        {[] { return TextRow("Formula", "[X]"); }, true, [](const CVoDataText& t) { return t.GetFormula(); }, "[X]"},
        {[] { return TextRow("Font", "Courier New"); }, true, [](const CVoDataText& t) { return t.GetFont(); },
         "Courier New"},
        {[] { return TextRow("Height", "4.5mm"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.GetHeight()); }, "4500"},
        {[] { return TextRow("Width", "0.8mm"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.GetPenWidth()); }, "800"},
        {[] { return TextRow("PenWidth", "0.35mm"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.GetPenWidth()); }, "350"},
        {[] { return TextRow("Angle", "45.50"); }, true,
         [](const CVoDataText& t) { return FormatFloat2(t.GetAngle()); }, "45.50"},
        {[] { return TextRow("Horizontal", "2"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.GetHorizontal()); }, "2"},
        {[] { return TextRow("Vertical", "1"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.GetVertical()); }, "1"},
        {[] { return FlagRow("Italic", true); }, true,
         [](const CVoDataText& t) { return std::to_string(t.IsItalic()); }, "1"},
        {[] { return FlagRow("Bold", true); }, true, [](const CVoDataText& t) { return std::to_string(t.IsBold()); },
         "1"},
        {[] { return FlagRow("Strikeout", true); }, true,
         [](const CVoDataText& t) { return std::to_string(t.IsStrikeout()); }, "1"},
        {[] { return FlagRow("Underline", true); }, true,
         [](const CVoDataText& t) { return std::to_string(t.IsUnderline()); }, "1"},
        {[] { return FlagRow("Transparent", false); }, true,
         [](const CVoDataText& t) { return std::to_string(t.IsTransparent()); }, "0"},
        // A flag row keyed like a yes/no row but holding the text 1 is no yes.
        {[] { return TextRow("Transparent", "1"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.IsTransparent()); }, "0"},
        {[] { return TextRow("DataID", "2500"); }, true,
         [](const CVoDataText& t) { return std::to_string(t.GetDataID()); }, "2500"},
        {[] { return TextRow("Layer", "3"); }, true, [](const CVoDataText& t) { return std::to_string(t.GetLayer()); },
         "3"},
    };
    for (const Case& c : cases) {
        RecordingPrompt prompts;
        CVoDataText text;
        // A position other than the origin, so that the refused reference row can be seen to leave
        // the old one in place.
        text.SetReference(CPoint(1, 2));
        const auto row = c.row();
        EXPECT_EQ(text.SetProperty(*row), c.applied) << row->GetKey();
        EXPECT_EQ(c.read(text), c.expected) << row->GetKey();
        EXPECT_TRUE(prompts.Empty()) << row->GetKey();
    }

    RecordingPrompt prompts;
    CVoDataText text;
    const std::string before = Describe(text);
    // An unknown key is refused, reported to the user once, and leaves every field alone. The
    // malformed reference above is refused without any message.
    EXPECT_FALSE(text.SetProperty(*TextRow("Foo", "1")));
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{NotSettable("Foo")});
    EXPECT_EQ(Describe(text), before);
}

// Colours have an entry point of their own, and two keys mean the text colour. A colour row with
// some other key is refused even if that key belongs to a field of another kind.
TEST(DataTextTest, ColourRowsSetTheTextColour)
{
    struct Case {
        const char* key;
        bool applied;
        COLORREF expected;
    };
    const Case cases[] = {
        {"Color", true, RGB(9, 8, 7)}, {"PenColor", true, RGB(9, 8, 7)}, {"Layer", false, RGB(1, 1, 1)}};
    for (const Case& c : cases) {
        CVoDataText text;
        text.SetPenColor(RGB(1, 1, 1));
        const CVoColorProp row(c.key, RGB(9, 8, 7), OBJECT_TEXT, c.key);
        EXPECT_EQ(text.SetColorProperty(row), c.applied) << c.key;
        EXPECT_EQ(text.GetPenColor(), c.expected) << c.key;
    }
}

TEST(DataTextTest, EveryShownRowWrittenBackRebuildsTheText)
{
    CVoDataText source;
    FillSample(source);
    // Both coordinates are multiples of 10, because rows show hundredths of a millimetre: 12340
    // survives as 12.34mm, while a last digit other than 0 would be lost on the way back.
    source.SetReference(CPoint(12340, -500));
    source.SetItalic(true);
    source.SetStrikeout(true);
    CVoPropertyList list;
    source.FillPropertyList(list);

    RecordingPrompt prompts;
    CVoDataText target;
    target.SetAuxValue(7);  // the one field the list does not show
    // Group 0 names the kind of object and holds no field to write back, so the loop starts at the
    // data group. The DataAttributes group has to be included, since the data group has no rows
    // for id and layer and the final comparison covers both.
    for (std::size_t g = 1; g < list.GetPropertyCount(); ++g) {
        const CVoBaseProp* group = list.GetProperty(g);
        for (std::size_t i = 0; i < group->GetSubItemsCount(); ++i) {
            const CVoBaseProp* row = group->GetSubItem(i);
            // The kind code decides the method, and it also makes the downcast valid, as kind 3
            // belongs to colour rows.
            const bool applied = row->GetKindCode() == 3
                                     ? target.SetColorProperty(static_cast<const CVoColorProp&>(*row))
                                     : target.SetProperty(*row);
            EXPECT_TRUE(applied) << row->GetKey();
        }
    }
    EXPECT_TRUE(prompts.Empty());
    EXPECT_EQ(Describe(target), Describe(source));
}

// Ink of an image: pixels darker than mid grey, in page units of the mapping below.
struct Ink {
    double count = 0;
    double cx = 0;
    double cy = 0;
    double axisDegrees = 0;  // direction of the longest extent, counter-clockwise on the page, [0, 180)
};

// 400 pixels of 250 units make a page of 100000 units, or 100 mm, on each side. MeasureInk turns
// pixels back into page units with the same two constants, so mapping and measurement stay in
// step.
constexpr int kSide = 400;
constexpr int kUnitsPerPixel = 250;

void MapCentredPage(CDeviceContext& dc)
{
    // Puts the page origin in the middle of the image with y pointing up: the lower left page
    // corner (-50000,-50000) falls on the bottom left of the image, and the negative viewport
    // extent flips the axis. In isotropic mode the window extent has to be set before the viewport
    // extent, because the latter is adjusted to the ratio of the former.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetWindowOrg(-kSide / 2 * kUnitsPerPixel, -kSide / 2 * kUnitsPerPixel);
    dc.SetWindowExt(kSide * kUnitsPerPixel, kSide * kUnitsPerPixel);
    dc.SetViewportOrg(0, kSide);
    dc.SetViewportExt(kSide, -kSide);
}

// Finds the direction of the ink from its second moments, the way a line of best fit through all
// dark pixels would be found. No knowledge of the letters is needed, only that the text is clearly
// longer than it is high.
Ink MeasureInk(const CRgbaImage& image)
{
    Ink ink;
    double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int py = 0; py < image.height; ++py) {
        for (int px = 0; px < image.width; ++px) {
            const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(py) * image.width + px) * 4];
            // The sum of the three channels is compared with three times 128, which is the mean
            // against mid grey without a division.
            if (p[0] + p[1] + p[2] >= 3 * 128)
                continue;
            // Half a pixel is added to measure at pixel centres. Column 200 gives 125, half a
            // pixel right of the origin, and for y the top row gives 49875, since image rows run
            // downwards.
            const double x = (px + 0.5 - kSide / 2.0) * kUnitsPerPixel;
            const double y = (kSide / 2.0 - (py + 0.5)) * kUnitsPerPixel;
            ink.count += 1;
            sx += x;
            sy += y;
            sxx += x * x;
            syy += y * y;
            sxy += x * y;
        }
    }
    // An image without ink returns zeros, as the divisions below would otherwise be by zero.
    // Callers must look at the count first, because an axis of 0 is also a valid direction.
    if (ink.count == 0)
        return ink;
    ink.cx = sx / ink.count;
    ink.cy = sy / ink.count;
    const double vxx = sxx / ink.count - ink.cx * ink.cx;
    const double vyy = syy / ink.count - ink.cy * ink.cy;
    const double vxy = sxy / ink.count - ink.cx * ink.cy;
    // The principal axis of the covariance. atan2 needs no special case for equal variances: ink
    // along a falling diagonal has equal variances and a negative covariance, which gives -90,
    // halved to -45, and then 135 after the shift into the range from 0 to 180.
    double axis = 0.5 * std::atan2(2 * vxy, vxx - vyy) * 180.0 / 3.14159265358979323846;
    if (axis < 0)
        axis += 180.0;
    ink.axisDegrees = axis;
    return ink;
}

// Ties the two halves of a rotation together on real pixels. The reference turns one way and the
// stored angle is counted the other, so a wrong sign in either would let the text swing away from
// the line it labels, while tests of the single fields could still agree with themselves.
TEST(DataTextTest, SymbolTextStaysAlongItsLineWhenTheSymbolTurns)
{
    // A symbol: a line from the origin along +x, and a text reading along it just above it.
    const CPoint lineEnd(40000, 0);
    for (float rotation : {0.0f, 90.0f, 30.0f, -45.0f, 180.0f, 270.0f}) {
        CVoDataText text;
        // A row of equal letters without descenders gives an even, elongated patch of ink, so its
        // main axis is the reading direction.
        text.SetValue("HHHHHHHHHHHH");
        text.SetReference(CPoint(5000, 1000));
        text.SetHeight(4000);
        text.Rotate(0, 0, rotation);
        const CPoint end = RotatePoint(CPoint(0, 0), lineEnd, rotation);
        // Dividing by the length gives a unit vector along the turned line, so the products
        // further down are distances in page units.
        const double length = std::hypot(end.x, end.y);
        const double dx = end.x / length;
        const double dy = end.y / length;

        auto dc = CCairoDC::CreateImage(kSide, kSide);
        ASSERT_NE(dc, nullptr);
        MapCentredPage(*dc);
        text.Draw(*dc);
        const Ink ink = MeasureInk(dc->GetImage());
        // Too little ink would make the axis meaningless, and an empty image would even pass the
        // direction check at rotation 0.
        ASSERT_GT(ink.count, 100) << rotation;

        double lineAxis = std::fmod(rotation + 360.0, 180.0);
        double difference = std::fabs(ink.axisDegrees - lineAxis);
        // An axis has no front or back, so 179 and 0 degrees are one degree apart, not 179. For a
        // rotation of -45 the line axis is 315 modulo 180, which is 135.
        difference = std::min(difference, 180.0 - difference);
        EXPECT_LT(difference, 2.0) << "rotation " << rotation << ": text at " << ink.axisDegrees;
        // Reading forward along the line, and on the same side of it as before.
        EXPECT_GT(ink.cx * dx + ink.cy * dy, 10000.0) << rotation;
        // The cross product is the distance to the left of the line, the dot product before it the
        // distance along it. The axis alone cannot tell an upside-down text from a correct one:
        // text running backwards from its start at 5000 would have its centre far below 10000, and
        // text on the wrong side would make this value negative.
        EXPECT_GT(dx * ink.cy - dy * ink.cx, 1000.0) << rotation;
    }
}

TEST(DataTextTest, AnglesAndAlignmentsMatchTheirGoldenImage)
{
    // A y-up page of 200 x 150 mm, four panels of 100 x 75 mm, one per angle, each with the nine
    // alignments around red anchor crosses.
    constexpr CSize kImage(800, 600);
    // 200000 units over 800 pixels are 250 units to the pixel, and 150000 over 600 are the same,
    // so the isotropic mapping fills the image without a margin.
    auto dc = CCairoDC::CreateImage(kImage.cx, kImage.cy);
    ASSERT_NE(dc, nullptr);
    dc->SetMapMode(MM_ISOTROPIC);
    dc->SetViewportOrg(0, kImage.cy);
    dc->SetWindowOrg(0, 0);
    dc->SetWindowExt(200000, 150000);
    dc->SetViewportExt(kImage.cx, -kImage.cy);

    struct Panel {
        float angle;
        CPoint origin;
        const char* title;
    };
    const Panel panels[] = {{0.0f, {0, 75000}, "0\xC2\xB0"},
                            {90.0f, {100000, 75000}, "90\xC2\xB0"},
                            {270.0f, {0, 0}, "270\xC2\xB0"},
                            {5.0f, {100000, 0}, "5\xC2\xB0"}};
    const char* const horizontalNames[] = {"L", "C", "R"};
    const char* const verticalNames[] = {"B", "M", "T"};

    dc->SelectPen(CPen(PS_SOLID, 0, RGB(160, 160, 160)));
    dc->MoveTo(100000, 0);
    dc->LineTo(100000, 150000);
    dc->MoveTo(0, 75000);
    dc->LineTo(200000, 75000);
    // The pale background colour shows only behind opaque text. The panel titles are drawn opaque
    // and get it, while the sample texts are transparent, so the anchor crosses stay visible
    // beneath them.
    dc->SetBkColor(RGB(255, 255, 170));
    for (const Panel& panel : panels) {
        DrawTextString(*dc, panel.title, panel.origin.x + 2000, panel.origin.y + 73000, 4000, RGB(0, 0, 0), HALIGN_LEFT,
                       VALIGN_TOP, "");
        for (int v = 0; v < 3; ++v) {
            for (int h = 0; h < 3; ++h) {
                // The loop indices are the alignment codes themselves, so columns run left,
                // centre, right and rows run bottom, middle, top going up the page. The last
                // anchor of a panel lies at 80000 by 56000, inside its 100000 by 75000.
                const CPoint anchor(panel.origin.x + 20000 + h * 30000, panel.origin.y + 12000 + v * 22000);
                // Selected for each cross, so that its colour does not depend on the grey grid pen
                // or on anything the previous text left selected.
                dc->SelectPen(CPen(PS_SOLID, 0, RGB(230, 0, 0)));
                dc->MoveTo(anchor.x - 2000, anchor.y);
                dc->LineTo(anchor.x + 2000, anchor.y);
                dc->MoveTo(anchor.x, anchor.y - 2000);
                dc->LineTo(anchor.x, anchor.y + 2000);
                auto text = CVoDataText::CreateText(std::string("Ag ") + horizontalNames[h] + verticalNames[v],
                                                    anchor.x, anchor.y, 3500, static_cast<TextHorizontalAlign>(h),
                                                    static_cast<TextVerticalAlign>(v));
                text->SetAngle(panel.angle);
                text->SetPenColor(RGB(0, 0, 160));
                text->Draw(*dc);
            }
        }
    }
    // Device errors are checked before the comparison, so that a failed drawing is reported with
    // its cause and not as a difference between images.
    ASSERT_TRUE(dc->IsOk()) << dc->GetErrorText();
    ExpectMatchesGolden(dc->GetImage(), "text-alignments");
}

}  // namespace

// Infinity and not-a-number print as words that are no numbers in XML, so an angle is cleaned when
// it is loaded and not when it is written. Values that are not finite become 0, huge finite ones
// are reduced to their remainder by 360, and an ordinary angle such as 45 passes unchanged.
TEST(DataTextTest, AnglesThatTheXmlCannotCarryAreBroughtIntoRangeWhereTheyEnter)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float stored;
        float loaded;
    } cases[] = {
        {inf, 0.0f},
        {-inf, 0.0f},
        {std::numeric_limits<float>::quiet_NaN(), 0.0f},
        {3e38f, static_cast<float>(std::fmod(static_cast<double>(3e38f), 360.0))},
        {45.0f, 45.0f},
    };
    for (const auto& c : cases) {
        CVoDataText source;
        source.SetValue("x");
        source.SetAngle(c.stored);
        CVoDataText loaded;
        LoadRecord(loaded, StoreRecord(source));
        EXPECT_FLOAT_EQ(loaded.GetAngle(), c.loaded) << c.stored;
        const std::string xml = WriteXmlText(loaded);
        // The value "x" and the element names contain neither word, so a match could only come
        // from a number.
        EXPECT_EQ(xml.find("inf"), std::string::npos) << xml;
        EXPECT_EQ(xml.find("nan"), std::string::npos) << xml;
    }
    CVoDataText read;
    // 1e400 lies beyond the largest double, about 1.8e308, so the text form can bring in an
    // unusable angle just as the record can. It also ends as 0.
    ASSERT_TRUE(ReadXmlText(read, "<Text><Angle>1e400</Angle></Text>"));
    EXPECT_EQ(read.GetAngle(), 0.0f);
}

struct SharedPagesCase {
    const char* name;
    const char* formula;
    // Searched before the map of the page, so its entry wins when both hold the same key.
    PropertyMap base;
    // One map for each page, in the order in which the pages are resolved.
    std::vector<PropertyMap> pages;
    // Whether the last page's value is the very string of the page before it.
    bool shared;
};

// Pages resolved one after another with one cache show what each would show on its own; a value
// that the pages' own maps take no part in is held once for all of them.
TEST(DataTextTest, PagesShareTheValuesTheirOwnPropertiesDoNotReach)
{
    // Large enough that one copy for every page would be costly, which is the reason for sharing
    // the value at all.
    const std::string longName(100000, 'n');
    const SharedPagesCase cases[] = {
        {"a project property",
         "[ProjectName]",
         {{"ProjectName", longName}},
         {{{"PageID", "1"}}, {{"PageID", "2"}}},
         true},
        {"the page's own number", "Pagina [PageID]", {}, {{{"PageID", "1"}}, {{"PageID", "2"}}}, false},
        {"a value naming a page key",
         "[ProjectName]",
         {{"ProjectName", "P [PageID]"}},
         {{{"PageID", "1"}}, {{"PageID", "2"}}},
         false},
        // Cut on the first page, the key the second page has must not stay cut there.
        {"a key only a later page has", "A [Extra] B", {}, {{}, {{"Extra", "x"}}}, false},
        {"a key only an earlier page has", "A [Extra] B", {}, {{{"Extra", "x"}}, {}, {}}, true},
        {"a key the pages hold as well", "[K]", {{"K", "base"}}, {{{"K", "page"}}, {{"K", "page"}}}, false},
    };
    for (const SharedPagesCase& c : cases) {
        ResolvedTextCache cache;
        std::vector<CVoDataText> texts(c.pages.size());
        for (std::size_t i = 0; i < c.pages.size(); ++i) {
            // Only the page's map changes between the rounds. In the last row of the table the
            // base wins and both pages show "base", but the key is present in the page maps too,
            // so the value is not held in common.
            const std::vector<const PropertyMap*> stack = {&c.base, &c.pages[i]};
            texts[i].SetFormula(c.formula);
            texts[i].ResolveFormula(stack, false, cache);
            EXPECT_EQ(texts[i].GetValue(), ResolvePlaceholders(c.formula, stack, false)) << c.name << " page " << i;
        }
        // Compares the addresses of the characters and not the characters, since equal texts in
        // separate strings would not show sharing. Only the last two pages are compared: where
        // Extra exists on the first page alone, the two later pages are both cut to "A" and share
        // it.
        EXPECT_EQ(texts[texts.size() - 2].GetValue().data() == texts.back().GetValue().data(), c.shared) << c.name;
    }
}

// Long values that each page's own map takes part in may be read after the maps have changed:
// a text, and a copy of it, then shows what it would have shown when its page resolved.
TEST(DataTextTest, APagesOwnLongValueShowsWhatItResolvedToWhenItIsRead)
{
    const std::string longName(1000, 'n');
    const std::vector<PropertyMap> numbered = {{{"PageID", "1"}}, {{"PageID", "2"}}, {{"PageID", "3"}}};
    const SharedPagesCase cases[] = {
        {"a project property naming the page number",
         "[ProjectName]",
         {{"ProjectName", longName + " [PageID]"}},
         numbered,
         false},
        {"a value cut after the page number",
         "[ProjectName] [Missing] B",
         {{"ProjectName", longName + "[PageID]"}},
         numbered,
         false},
        {"a key only a later page has",
         "[ProjectName]",
         {{"ProjectName", longName + "[PageID] [Extra]"}},
         {{{"PageID", "1"}}, {{"PageID", "2"}}, {{"PageID", "3"}, {"Extra", "x"}}},
         false},
        {"a long value of the page's own",
         "Pagina [PageLabelID]",
         {},
         {{{"PageLabelID", longName + "1"}}, {{"PageLabelID", longName + "2"}}, {{"PageLabelID", longName + "3"}}},
         false},
    };
    for (const SharedPagesCase& c : cases) {
        // Working copies of the maps, since they are altered further down to imitate a project
        // edited after its pages were resolved.
        PropertyMap base = c.base;
        std::vector<PropertyMap> pages = c.pages;
        ResolvedTextCache cache;
        std::vector<CVoDataText> texts(pages.size());
        std::vector<std::string> expected;
        for (std::size_t i = 0; i < pages.size(); ++i) {
            const std::vector<const PropertyMap*> stack = {&base, &pages[i]};
            // The reference result is taken at once, while the maps still hold the values of this
            // page.
            expected.push_back(ResolvePlaceholders(c.formula, stack, false));
            texts[i].SetFormula(c.formula);
            // The page's map is announced before its text resolves and withdrawn right after, so
            // no page is current when the values are finally read.
            cache.BeginPage(&pages[i]);
            texts[i].ResolveFormula(stack, false, cache);
            cache.BeginPage(nullptr);
        }
        // The copies are made before the maps change and before any value has been read, so a copy
        // must carry whatever the text needs to produce its value later.
        std::vector<std::unique_ptr<CVoData>> copies;
        for (const CVoDataText& text : texts)
            copies.push_back(text.Clone());
        // From here on, a value that was still looked up in the maps would come out as "changed"
        // or be cut short, and differ from the recorded expectation.
        for (auto& [key, value] : base)
            value = "changed";
        for (PropertyMap& page : pages)
            page.clear();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].GetValue(), expected[i]) << c.name << " page " << i;
            EXPECT_EQ(static_cast<const CVoDataText&>(*copies[i]).GetValue(), expected[i]) << c.name << " page " << i;
        }
    }
}

// A text keeps its value when another that shared it is resolved again or given a value of its own.
TEST(DataTextTest, ASharedValueChangesForOneTextOnly)
{
    const PropertyMap project = {{"ProjectName", "Casa"}};
    const PropertyMap page;
    const std::vector<const PropertyMap*> stack = {&project, &page};
    ResolvedTextCache cache;
    CVoDataText first;
    first.SetFormula("[ProjectName]");
    first.ResolveFormula(stack, false, cache);
    // The copy is taken while the value still comes from the cache, so text, copy and cache may
    // refer to the same string. Setting or resolving the first text must then give it a string of
    // its own and not write into the common one.
    std::unique_ptr<CVoData> second = first.Clone();
    first.SetValue("changed");
    EXPECT_EQ(static_cast<const CVoDataText&>(*second).GetValue(), "Casa");
    const PropertyMap renamed = {{"ProjectName", "Villa"}};
    const std::vector<const PropertyMap*> other = {&renamed, &page};
    // Resolved without a cache this time, so both ways of resolving are shown to leave the copy
    // alone.
    first.ResolveFormula(other, false);
    EXPECT_EQ(first.GetValue(), "Villa");
    EXPECT_EQ(static_cast<const CVoDataText&>(*second).GetValue(), "Casa");
}

// The box a text claims is where its ink lands: for each alignment and for a turned text, drawn
// on a y-up page, every inked pixel lies in the box and the ink spans most of it.
TEST(DataTextTest, TheTextBoxHoldsTheInkOfTheDrawnText)
{
    struct Case {
        int horizontal;
        int vertical;
        float angle;
    };
    const Case cases[] = {{0, 0, 0.0f}, {1, 0, 0.0f}, {2, 0, 0.0f}, {0, 1, 0.0f},  {1, 1, 0.0f},  {2, 1, 0.0f},
                          {0, 2, 0.0f}, {2, 2, 0.0f}, {1, 2, 0.0f}, {0, 2, 90.0f}, {2, 0, 90.0f}, {1, 1, 270.0f}};
    constexpr int kSize = 400;  // pixels, 100 mm each way
    for (const Case& c : cases) {
        const std::string label =
            std::to_string(c.horizontal) + "," + std::to_string(c.vertical) + " at " + std::to_string(c.angle);
        // A white ground and the text's default black make ink easy to tell from paper. One pixel
        // covers 250 units, and the reference in the middle leaves room for every alignment.
        auto dc = CCairoDC::CreateImage(kSize, kSize, 96, RGB(255, 255, 255));
        ASSERT_NE(dc, nullptr);
        dc->SetMapMode(MM_ISOTROPIC);
        dc->SetViewportOrg(0, kSize);
        dc->SetWindowExt(100000, 100000);
        dc->SetViewportExt(kSize, -kSize);
        CVoDataText text;
        text.SetValue("Quadro QG");
        text.SetReference(CPoint(50000, 50000));
        text.SetHeight(8000);
        text.SetHorizontal(static_cast<TextHorizontalAlign>(c.horizontal));
        text.SetVertical(static_cast<TextVerticalAlign>(c.vertical));
        text.SetAngle(c.angle);
        text.Draw(*dc);
        const CRect box = text.GetTextBox(*dc);

        const CRgbaImage image = dc->GetImage();
        // The limits start inside out, so the first dark pixel sets all four. If there is none,
        // right stays at -1, which the assertion after the loop catches.
        int left = kSize, top = kSize, right = -1, bottom = -1;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.pixels[static_cast<std::size_t>(y * image.width + x) * 4] < 128) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << label;
        // The box is in page units with y upwards while pixels count downwards, so top and bottom
        // change places in the conversion. Taking the smaller and larger of each pair restores an
        // ordered rectangle whatever the mapping does.
        const CPoint corner1 = dc->LPtoDP(CPoint(box.left, box.bottom));
        const CPoint corner2 = dc->LPtoDP(CPoint(box.right, box.top));
        const CRect drawn(std::min(corner1.x, corner2.x), std::min(corner1.y, corner2.y),
                          std::max(corner1.x, corner2.x), std::max(corner1.y, corner2.y));
        // One pixel of slack on each side allows for rounding between units and pixels and for
        // smoothed edges.
        EXPECT_GE(left, drawn.left - 1) << label;
        EXPECT_LE(right, drawn.right + 1) << label;
        EXPECT_GE(top, drawn.top - 1) << label;
        EXPECT_LE(bottom, drawn.bottom + 1) << label;
        // Along the text the ink runs nearly from end to end; across it the line's height holds
        // room for accents and descenders.
        const bool upright = c.angle == 0.0f;
        // Containment alone would also accept a box that is far too large, so the ink must fill 8
        // tenths of it along the text and 6 tenths across. The turned cases are all quarter turns,
        // where the text runs vertically and the two shares simply swap.
        EXPECT_GT(right - left, (drawn.right - drawn.left) * (upright ? 8 : 6) / 10) << label;
        EXPECT_GT(bottom - top, (drawn.bottom - drawn.top) * (upright ? 6 : 8) / 10) << label;
    }
    CVoDataText empty;
    empty.SetReference(CPoint(7, 9));
    CRecordingDC recording;
    // Without characters there is nothing to measure, so the box falls back to the small square
    // around the reference, here (6,8)-(8,10).
    EXPECT_EQ(empty.GetTextBox(recording), empty.GetBoundingRect());
}
