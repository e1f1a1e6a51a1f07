/*
 * Checks the base of the drawing primitives and the helper functions around it. A bare CVoData
 * shows the answers of a primitive without attributes, while a small filled probe class shows how
 * property rows reach the setters. The helpers are tested through tables of input and result:
 * tolerance box, text conversion, clamping, scaling and XML writing. Messages go to a recording
 * prompt, where the order of the texts shows when a collected report is shown. The last test joins
 * writer and reader to prove that points survive the trip.
 */
#include "drawing/DataAttributes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drawing/BooleanProp.h"
#include "drawing/ColorProp.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/RecordingDC.h"
#include "support/DrawingMessages.h"
#include "support/RecordingPrompt.h"

namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();

// A kind that keeps what the common appliers hand to its setters, to watch the base's rules
// without any real kind's own behaviour in the way.
class CProbeData : public CVoFilledData {
public:
    // The constructor fills in values that the tests do not otherwise use, such as -100, so an
    // attribute touched by mistake shows up. The getters return -100 as stored, which also shows
    // that these setters do not clamp.
    CProbeData() : CVoFilledData(false)
    {
        SetPenColor(RGB(1, 1, 1));
        SetBrushColor(RGB(2, 2, 2));
        SetPenWidth(-100);
        SetPenStyle(-100);
        SetBrushStyle(-100);
        SetDataID(-100);
        SetLayer(-100);
    }
    ObjectType GetObjectType() const override { return OBJECT_POLYGON; }
    // Goes through the reporting variant. Tests that want the plain result without a message call
    // CVoData::SetProperty by its qualified name.
    bool SetProperty(const CVoBaseProp& prop) override { return SetPropertyOrReport(prop); }
};

// One value for the numeric and flag attributes, so a test sees in a single comparison both the
// change it wants and any side effect. Colours are left out and compared separately.
struct Attributes {
    int penWidth;
    int penStyle;
    bool filled;
    int brushStyle;
    int dataId;
    int layer;
    bool operator==(const Attributes&) const = default;
};

Attributes AttributesOf(const CProbeData& probe)
{
    // The values are matched to the fields by position, so this order must follow the declaration
    // of Attributes; swapping two ints would still compile.
    return {probe.GetPenWidth(),   probe.GetPenStyle(), probe.IsFilled(),
            probe.GetBrushStyle(), probe.GetDataID(),   probe.GetLayer()};
}

// Lets the test library print the fields when a comparison fails, instead of raw bytes.
std::ostream& operator<<(std::ostream& os, const Attributes& a)
{
    return os << "{width " << a.penWidth << ", style " << a.penStyle << ", filled " << a.filled << ", brush "
              << a.brushStyle << ", id " << a.dataId << ", layer " << a.layer << "}";
}

std::vector<std::string> RowKeys(const CVoBaseProp& group)
{
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < group.GetSubItemsCount(); ++i)
        keys.push_back(group.GetSubItem(i)->GetKey());
    return keys;
}

}  // namespace

TEST(DataBase, DefaultsOfTheProtocolAnswerAsForAPrimitiveWithoutThatAttribute)
{
    // The setters are given values that differ from the defaults, so the checks below prove that
    // the base keeps none of them.
    CVoData data;
    data.SetPenColor(RGB(1, 2, 3));
    data.SetBrushColor(RGB(1, 2, 3));
    data.SetFilled(true);
    data.SetPenWidth(700);
    data.SetPenStyle(2);
    data.SetBrushStyle(4);
    data.SetAuxValue(9);
    data.SetDataID(1400);
    data.SetLayer(3);
    data.Offset(10, 10);
    data.MirrorX();

    EXPECT_EQ(data.GetObjectType(), OBJECT_GENERIC);
    EXPECT_EQ(data.GetPenColor(), 0xFFFFFFu);
    EXPECT_EQ(data.GetBrushColor(), 0xFFFFFFu);
    EXPECT_FALSE(data.IsFilled());
    EXPECT_EQ(data.GetPenWidth(), -1);
    EXPECT_EQ(data.GetPenStyle(), -1);
    EXPECT_EQ(data.GetBrushStyle(), 0);
    EXPECT_EQ(data.GetAuxValue(), -1);
    EXPECT_EQ(data.GetDataID(), 0);
    EXPECT_EQ(data.GetLayer(), 0);
    EXPECT_EQ(data.GetLength(), 0);
    EXPECT_FALSE(data.Clone());
    EXPECT_EQ(data.GetBoundingRect(), CRect());
    // Even a huge tolerance finds nothing, because the base has no shape of its own.
    EXPECT_FALSE(data.HitTest(0, 0, 1000000));

    CPoint snapped(5, 5);
    double best = 1e9;
    // A failed snap must leave both outputs alone, since a caller may pass them on from one
    // primitive to the next.
    EXPECT_FALSE(data.SnapToVertex(0, 0, snapped, best, 1000000));
    EXPECT_EQ(snapped, CPoint(5, 5));
    EXPECT_EQ(best, 1e9);

    CRecordingDC dc;
    data.Draw(dc);
    data.DrawOutline(dc);
    EXPECT_TRUE(dc.Calls().empty());
}

TEST(DataBase, FillPropertyListClearsTheListAndShowsOnlyTheObjectGroup)
{
    CVoPropertyList list;
    // A group left from before must be gone afterwards; otherwise the rows of two objects would
    // mix.
    list.AddProperty(std::make_unique<CVoGroupProp>("Old"));
    CVoData data;
    data.FillPropertyList(list);

    ASSERT_EQ(list.GetPropertyCount(), 1u);
    EXPECT_EQ(list.GetClearCount(), 1u);
    const CVoBaseProp* group = list.GetProperty(0);
    EXPECT_TRUE(group->IsGroup());
    EXPECT_EQ(group->GetName(), "Informazioni generali");
    ASSERT_EQ(group->GetSubItemsCount(), 1u);
    const CVoBaseProp* row = group->GetSubItem(0);
    EXPECT_EQ(row->GetName(), "Oggetto");
    EXPECT_EQ(row->GetValueText(), "CVoData");
    EXPECT_EQ(row->GetKey(), "Object");
    EXPECT_FALSE(row->IsEnabled());
    EXPECT_EQ(row->GetDataWord(), OBJECT_GENERIC);
    // The row holds the address of the object itself, not of a copy.
    EXPECT_EQ(row->GetDataPtr<CVoData>(), &data);
}

TEST(DataBase, AttributeGroupsShowTheKindsValuesAndCarryItsTypeAndAddress)
{
    CProbeData probe;
    probe.SetPenWidth(350);
    probe.SetPenStyle(2);
    probe.SetPenColor(RGB(255, 0, 0));
    probe.SetFilled(true);
    probe.SetBrushStyle(4);
    probe.SetBrushColor(RGB(0, 0, 255));
    probe.SetDataID(1400);
    probe.SetLayer(-3);

    CVoPropertyList list;
    probe.AddPenAttributes(list);
    probe.AddBrushAttributes(list);
    probe.AddDataAttributes(list);
    ASSERT_EQ(list.GetPropertyCount(), 3u);

    const CVoBaseProp& pen = *list.GetProperty(0);
    EXPECT_EQ(pen.GetName(), "PenAttributes");
    EXPECT_EQ(RowKeys(pen), (std::vector<std::string>{"PenWidth", "PenStyle", "PenColor"}));
    EXPECT_EQ(pen.GetSubItem(0)->GetValueText(), "0.35mm");
    EXPECT_EQ(pen.GetSubItem(1)->GetValueText(), "2");
    // The assertion ends the test if the row is of another class, so the static_cast on the next
    // line is reached only with the right type.
    ASSERT_NE(dynamic_cast<const CVoColorProp*>(pen.GetSubItem(2)), nullptr);
    EXPECT_EQ(static_cast<const CVoColorProp*>(pen.GetSubItem(2))->GetColor(), RGB(255, 0, 0));

    const CVoBaseProp& brush = *list.GetProperty(1);
    EXPECT_EQ(brush.GetName(), "BrushAttributes");
    EXPECT_EQ(RowKeys(brush), (std::vector<std::string>{"Filled", "BrushStyle", "BrushColor"}));
    ASSERT_NE(dynamic_cast<const CVoBooleanProp*>(brush.GetSubItem(0)), nullptr);
    EXPECT_TRUE(static_cast<const CVoBooleanProp*>(brush.GetSubItem(0))->GetBool());
    EXPECT_EQ(brush.GetSubItem(1)->GetValueText(), "4");
    ASSERT_NE(dynamic_cast<const CVoColorProp*>(brush.GetSubItem(2)), nullptr);
    EXPECT_EQ(static_cast<const CVoColorProp*>(brush.GetSubItem(2))->GetColor(), RGB(0, 0, 255));

    const CVoBaseProp& ids = *list.GetProperty(2);
    EXPECT_EQ(ids.GetName(), "DataAttributes");
    EXPECT_EQ(RowKeys(ids), (std::vector<std::string>{"DataID", "Layer"}));
    EXPECT_EQ(ids.GetSubItem(0)->GetValueText(), "1400");
    EXPECT_EQ(ids.GetSubItem(1)->GetValueText(), "-3");

    for (std::size_t g = 0; g < list.GetPropertyCount(); ++g) {
        const CVoBaseProp& group = *list.GetProperty(g);
        for (std::size_t i = 0; i < group.GetSubItemsCount(); ++i) {
            const CVoBaseProp& row = *group.GetSubItem(i);
            // Unlike the object row, whose label and key differ, these rows use one text for both.
            EXPECT_EQ(row.GetName(), row.GetKey());
            EXPECT_TRUE(row.IsEnabled()) << row.GetKey();
            EXPECT_EQ(row.GetDataWord(), OBJECT_POLYGON) << row.GetKey();
            EXPECT_EQ(row.GetDataPtr<CVoData>(), &probe) << row.GetKey();
        }
    }
}

TEST(DataBase, SetPropertyAppliesTheCommonKeysFromTheRowsText)
{
    const Attributes fresh{-100, -100, false, -100, -100, -100};
    struct Case {
        const char* key;
        const char* text;  // nullptr: a yes/no row with the flag below
        bool flag;
        bool applied;
        Attributes after;
    };
    // Widths are read as millimetres and cut towards zero: 1.9999 gives 1999 and -0.0015 gives -1.
    // Text that is no number gives 0 and still counts as applied. Whole numbers skip leading
    // blanks and stop at the first other character, so " 3x" is 3. For Filled, the text "-1" means
    // yes and "1" means no. Keys must match in case, and an unknown key changes nothing.
    const Case cases[] = {
        {"PenWidth", "0.35mm", false, true, {350, -100, false, -100, -100, -100}},
        {"PenWidth", "letters", false, true, {0, -100, false, -100, -100, -100}},
        {"PenWidth", "1.9999", false, true, {1999, -100, false, -100, -100, -100}},
        {"PenWidth", "-0.0015", false, true, {-1, -100, false, -100, -100, -100}},
        {"PenWidth", "1e300", false, true, {IntMax, -100, false, -100, -100, -100}},
        {"PenStyle", "2", false, true, {-100, 2, false, -100, -100, -100}},
        {"PenStyle", " 3x", false, true, {-100, 3, false, -100, -100, -100}},
        {"Filled", nullptr, true, true, {-100, -100, true, -100, -100, -100}},
        {"Filled", "-1", false, true, {-100, -100, true, -100, -100, -100}},
        {"Filled", "1", false, true, {-100, -100, false, -100, -100, -100}},
        {"BrushStyle", "4", false, true, {-100, -100, false, 4, -100, -100}},
        {"DataID", "1500", false, true, {-100, -100, false, -100, 1500, -100}},
        {"Layer", "7", false, true, {-100, -100, false, -100, -100, 7}},
        {"layer", "7", false, false, fresh},
        {"PENWIDTH", "1", false, false, fresh},
        {"Start", "1,2", false, false, fresh},
    };
    for (const Case& c : cases) {
        CProbeData probe;
        std::unique_ptr<CVoBaseProp> row;
        if (c.text == nullptr)
            row = std::make_unique<CVoBooleanProp>(c.key, c.flag, OBJECT_POLYGON, c.key);
        else
            row = std::make_unique<CVoStringProp>(c.key, c.text, OBJECT_POLYGON, c.key);
        // The qualified call skips the probe's override, so an unknown key returns false without a
        // message.
        EXPECT_EQ(probe.CVoData::SetProperty(*row), c.applied) << c.key << " " << (c.text ? c.text : "yes/no");
        EXPECT_EQ(AttributesOf(probe), c.after) << c.key << " " << (c.text ? c.text : "yes/no");
    }
}

TEST(DataBase, SetPropertyOfAYesNoRowSetToNoClearsTheFlag)
{
    CProbeData probe;
    // The flag starts out set, as otherwise a row that was ignored would pass unnoticed.
    probe.SetFilled(true);
    EXPECT_TRUE(probe.CVoData::SetProperty(CVoBooleanProp("Filled", false, OBJECT_POLYGON, "Filled")));
    EXPECT_FALSE(probe.IsFilled());
}

TEST(DataBase, SetPropertyOfAKindReportsAKeyItCannotApply)
{
    RecordingPrompt prompts;
    CProbeData probe;
    EXPECT_FALSE(probe.SetProperty(CVoStringProp("Points", "x", OBJECT_POLYGON, "Points")));
    EXPECT_TRUE(probe.SetProperty(CVoStringProp("Layer", "2", OBJECT_POLYGON, "Layer")));
    // One text in the list shows that the refused key was reported and that the accepted Layer row
    // stayed silent.
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{NotSettable("Points")}));
    EXPECT_EQ(probe.GetLayer(), 2);
}

TEST(DataBase, SetColorPropertyAppliesOnlyPenAndBrushColour)
{
    CProbeData probe;
    EXPECT_TRUE(probe.SetColorProperty(CVoColorProp("PenColor", RGB(10, 20, 30), OBJECT_POLYGON, "PenColor")));
    EXPECT_EQ(probe.GetPenColor(), RGB(10, 20, 30));
    EXPECT_TRUE(probe.SetColorProperty(CVoColorProp("BrushColor", RGB(40, 50, 60), OBJECT_POLYGON, "BrushColor")));
    EXPECT_EQ(probe.GetBrushColor(), RGB(40, 50, 60));

    // Layer is a valid key for SetProperty but not for a colour row, and "penColor" differs only
    // in case.
    for (const char* key : {"Layer", "penColor", "Color"}) {
        CProbeData untouched;
        EXPECT_FALSE(untouched.SetColorProperty(CVoColorProp(key, RGB(9, 9, 9), OBJECT_POLYGON, key))) << key;
        EXPECT_EQ(untouched.GetPenColor(), RGB(1, 1, 1)) << key;
        EXPECT_EQ(untouched.GetBrushColor(), RGB(2, 2, 2)) << key;
        EXPECT_EQ(untouched.GetLayer(), -100) << key;
    }
}

TEST(DataBase, IntersectsToleranceBoxFindsSegmentsUnderTheSquare)
{
    struct Case {
        std::vector<CPoint> points;
        int x, y, tolerance;
        bool hit;
    };
    // The square reaches the tolerance to each side of the point. With x = 10499 it starts at 9999
    // and catches the segment's end at 10000; with 10501 it starts at 10001 and misses. Beside the
    // diagonal, the corner (5500,5600) stays above the line, while at y = 5400 the corner
    // (5500,4900) lies below it. A single point is no segment and misses, but the same point given
    // twice hits.
    const Case cases[] = {
        {{{0, 0}, {10000, 0}}, 5000, 100, 500, true},
        {{{0, 0}, {10000, 0}}, 5000, 600, 500, false},
        {{{0, 0}, {10000, 0}}, 5000, 500, 500, true},  // along the square's lower edge: the sides cross it
        {{{0, 0}, {10000, 0}}, 10499, 0, 500, true},   // the end reaches into the square
        {{{0, 0}, {10000, 0}}, 10501, 0, 500, false},
        {{{0, 0}, {10000, 10000}}, 5000, 6100, 500, false},  // diagonal passing beside the corner
        {{{0, 0}, {10000, 10000}}, 5000, 5400, 500, true},
        {{{0, 0}, {200, 0}}, 100, 0, 500, true},                                       // wholly inside the square
        {{{100, 0}, {100, 0}}, 100, 0, 500, true},                                     // a single point inside
        {{{0, 0}, {200, 0}}, 100, 0, -500, true},                                      // the square is normalised
        {{{-5000, 0}, {-1000, 0}, {-1000, 9000}, {20000, 9000}}, 0, 9300, 500, true},  // only the last piece
        {{{-5000, 0}, {-1000, 0}, {-1000, 9000}}, 0, 9300, 500, false},
        {{{100, 0}}, 100, 0, 500, false},
        {{}, 0, 0, 500, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(IntersectsToleranceBox(c.points, c.x, c.y, c.tolerance), c.hit) << "case " << i;
    }
}

TEST(DataBase, XmlValueConversionsFollowTheCLibraryParseRoundAndSaturate)
{
    struct LengthCase {
        const char* text;
        int length;
    };
    // This reader rounds where the property rows cut: -1.9999 gives -2000, and 49.799999 gives
    // 49800 instead of 49799. Results outside the int range stop at its ends, also for 1e400,
    // which is too large for a double.
    const LengthCase lengths[] = {
        {"0.25", 250},        {"0.35mm", 350},         {"-1.9999", -2000}, {"0.0009", 1}, {"0.0004", 0},
        {"49.799999", 49800}, {" 12", 12000},          {"abc", 0},         {"", 0},       {"1e12", IntMax},
        {"-1e12", IntMin},    {"2147483.647", IntMax}, {"1e400", IntMax},
    };
    for (const LengthCase& c : lengths)
        EXPECT_EQ(XmlTextToLength(c.text), c.length) << c.text;

    struct PointCase {
        const char* text;
        CPoint point;
    };
    // Text without a comma goes to y and leaves x at 0, as "2.5" shows. A part that is no number
    // counts as 0, and what follows the second number is ignored.
    const PointCase points[] = {
        {"1.5,-2.5", {1500, -2500}},
        {"2.5", {0, 2500}},
        {"", {0, 0}},
        {"abc,7", {0, 7000}},
        {"1,2,3", {1000, 2000}},
        {",4", {0, 4000}},
        {"1e12,-1e12", {IntMax, IntMin}},
    };
    for (const PointCase& c : points)
        EXPECT_EQ(XmlTextToPoint(c.text), c.point) << c.text;

    struct FlagCase {
        const char* text;
        bool before;
        bool after;
    };
    // Only on and off count, in either case. Other text, even " On" with a leading blank, leaves
    // the flag as it was, which is why "yes" appears with both starting values.
    const FlagCase flags[] = {
        {"On", false, true}, {"ON", false, true}, {"off", true, false}, {"OFF", true, false},  {"yes", false, false},
        {"yes", true, true}, {"1", false, false}, {"", true, true},     {" On", false, false},
    };
    for (const FlagCase& c : flags) {
        bool flag = c.before;
        XmlTextToFlag(c.text, flag);
        EXPECT_EQ(flag, c.after) << "'" << c.text << "' from " << c.before;
    }
}

TEST(DataBase, StylesAreClampedIntoTheirRanges)
{
    // Pen styles are held to 0 to 6, while brush styles start one lower and run from -1 to 5.
    const int pen[][2] = {{-7, 0}, {0, 0}, {3, 3}, {6, 6}, {7, 6}, {IntMax, 6}, {IntMin, 0}};
    for (const auto& c : pen)
        EXPECT_EQ(ClampPenStyle(c[0]), c[1]) << c[0];
    const int brush[][2] = {{-2, -1}, {-1, -1}, {0, 0}, {5, 5}, {6, 5}, {IntMin, -1}};
    for (const auto& c : brush)
        EXPECT_EQ(ClampBrushStyle(c[0]), c[1]) << c[0];
}

TEST(DataBase, ScaleCoordinateTruncatesTowardZeroAndSaturates)
{
    EXPECT_EQ(ScaleCoordinate(3, 0.5f), 1);
    EXPECT_EQ(ScaleCoordinate(-3, 0.5f), -1);
    EXPECT_EQ(ScaleCoordinate(1000, 1.0f), 1000);
    // Near 100 million a float moves in steps of 8, so going through one would turn this value
    // into 100000000.
    EXPECT_EQ(ScaleCoordinate(100000001, 1.0f), 100000001);  // no loss through single precision
    EXPECT_EQ(ScaleCoordinate(2000000000, 2.0f), IntMax);
    EXPECT_EQ(ScaleCoordinate(-2000000000, 2.0f), IntMin);
    // Not-a-number has no place in the int range and gives 0.
    EXPECT_EQ(ScaleCoordinate(1000, std::nanf("")), 0);
}

TEST(DataBase, UnknownTagMessageNamesTheTag)
{
    RecordingPrompt prompts;
    // With no report open, the message appears at once.
    ReportUnknownXmlTag("Foo");
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{UnknownTags("Foo")}));
}

TEST(DataBase, AReportInsideAReportShowsItsOwnTagsWhenItEnds)
{
    RecordingPrompt prompts;
    {
        // While a report object lives, tags are collected and counted; its end shows them in one
        // message. The inner report therefore shows its own "Bar (2)" first.
        UnknownXmlTagReport outer;
        ReportUnknownXmlTag("Foo");
        {
            UnknownXmlTagReport inner;
            ReportUnknownXmlTag("Bar");
            ReportUnknownXmlTag("Bar");
        }
        EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{UnknownTags("Bar (2)")}));
        // This second Foo must reach the outer report again after the inner one has ended, which
        // the count of 2 proves.
        ReportUnknownXmlTag("Foo");
        // Ends before the outer report, as locals are destroyed in reverse order, and shows
        // nothing because it collected no tag.
        UnknownXmlTagReport empty;
    }
    EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{UnknownTags("Bar (2)"), UnknownTags("Foo (2)")}));
    ReportUnknownXmlTag("Baz");
    EXPECT_EQ(prompts.Texts().back(), UnknownTags("Baz"));
}

TEST(DataBase, ElementWritersAppendOneElementWithTheTextForm)
{
    XmlDocument doc;
    XmlNode parent = doc.AppendElement("P");
    struct Written {
        XmlNode node;
        const char* tag;
        const char* text;
    };
    // Braced initialisers run from left to right, so the elements are appended in table order, and
    // the walk over the siblings below relies on that. In the rectangle only the second number
    // keeps full precision.
    const Written written[] = {
        {AppendPointElement(doc, parent, "Point", CPoint(1500, -2500)), "Point", "1.500000,-2.500000"},
        // x passes through single precision, y does not.
        {AppendPointElement(doc, parent, "Far", CPoint(16777217, 16777217)), "Far", "16777.216797,16777.217000"},
        {AppendLengthElement(doc, parent, "Width", 250), "Width", "0.250000"},
        {AppendLengthElement(doc, parent, "Tiny", -1), "Tiny", "-0.001000"},
        {AppendLongElement(doc, parent, "Long", -2147483647 - 1), "Long", "-2147483648"},
        {AppendColorElement(doc, parent, "Color", RGB(96, 96, 128)), "Color", "96,96,128"},
        {AppendFloatElement(doc, parent, "Angle", 33.3333333f), "Angle", "33.333332"},
        {AppendOnOffElement(doc, parent, "Two", 2), "Two", "On"},
        {AppendOnOffElement(doc, parent, "Zero", 0), "Zero", "Off"},
        {AppendTextElement(doc, parent, "Text", "a < b & ü"), "Text", "a < b & ü"},
        {AppendRectElement(doc, parent, "Rect", CRect(16777217, 16777217, 16777217, -16777217)), "Rect",
         "16777.216797,16777.217000,16777.216797,-16777.216797"},
        {AppendElement(doc, parent, "Line"), "Line", ""},
    };
    XmlNode child = parent.GetFirstChild();
    for (const Written& w : written) {
        ASSERT_FALSE(child.IsNull()) << w.tag;
        EXPECT_EQ(child, w.node) << w.tag;
        EXPECT_EQ(child.GetNodeName(), w.tag);
        EXPECT_EQ(child.GetText(), w.text) << w.tag;
        EXPECT_EQ(child.GetParent(), parent) << w.tag;
        child = child.GetNextSibling();
    }
    EXPECT_TRUE(child.IsNull());
    EXPECT_FALSE(parent.GetLastChild().HasChildNodes());
}

TEST(DataBase, EveryWrittenPointReadsBackToTheSamePoint)
{
    // x passes through single precision when written; the reader must still give back the
    // point that was written, anywhere on a large installation page.
    XmlDocument document;
    XmlNode root = document.AppendElement("Root");
    // A float below 16384 is at most 0.00049 off, less than half of the 0.001 unit, so rounding
    // restores x up to the 12000 mm tested here. From 16384 on the steps are twice as wide and
    // that margin is gone.
    for (int x = -12000000; x <= 12000000; x += 99991) {
        const CPoint point(x, -x / 3);
        XmlNode element = AppendPointElement(document, root, "Point", point);
        ASSERT_EQ(XmlTextToPoint(element.GetText()), point) << element.GetText();
    }
}
