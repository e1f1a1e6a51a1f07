/*
 * Exercises CVoDataCollection, the ordered owner of drawing primitives: how it unites rectangles,
 * passes on transforms, colours, drawing and hits, and how it copies, stores, shares and groups
 * its members. ProbeData takes the place of a primitive where a test needs preset answers or a log
 * of calls; real lines, texts and polygons are used where their own geometry or text counts. A
 * member's DataID gives it a role, such as symbol frame, wall joint, tag text or hidden marker,
 * and many expected results depend on that role. The last tests build one frame repeatedly and
 * compare grouped and shared copies through Observed.
 */
#include "drawing/DataCollection.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "platform/Xml.h"
#include "support/ObjectRecord.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0;
constexpr COLORREF kBlue = RGB(0, 0, 255);

// What the probes saw: the calls made on them, by probe name, and how many were deleted.
struct ProbeLog {
    // Probes keep a plain pointer to the log and write to it even from their destructor, so a test
    // has to declare its ProbeLog before the collection or probe that uses it; locals are
    // destroyed in reverse order.
    std::vector<std::string> calls;
    int deleted = 0;
};

// A primitive whose answers are set by the test and which writes down what is done to it.
class ProbeData : public CVoData {
public:
    // The log is optional. Without one a probe still answers with its preset values, but its calls
    // and its deletion go unrecorded.
    ProbeData(std::string name, CRect rect, int nDataID = 0, ProbeLog* log = nullptr)
        : m_name(std::move(name)), m_rect(rect), m_nDataID(nDataID), m_log(log)
    {
    }
    ~ProbeData() override
    {
        if (m_log != nullptr)
            ++m_log->deleted;
    }

    // The copy constructor is private, so std::make_unique could not reach it and the copy is made
    // with new here. A copy keeps the log pointer too, and its deletion is counted like that of
    // any other probe.
    std::unique_ptr<CVoData> Clone() const override { return std::unique_ptr<CVoData>(new ProbeData(*this)); }
    void Offset(int dx, int dy) override
    {
        Log("Offset");
        m_rect.OffsetRect(dx, dy);
    }
    // Offset is the one transform that changes m_rect. The others are only written down, so a
    // probe's rectangle says nothing about whether it was scaled, mirrored or turned; the log
    // does.
    void Rotate(int, int, float) override { Log("Rotate"); }
    void Draw(CDeviceContext&) override { Log("Draw"); }
    void DrawOutline(CDeviceContext&) override { Log("DrawOutline"); }
    CRect GetBoundingRect() const override { return m_rect; }
    void SetDataID(int nDataID) override { m_nDataID = nDataID; }
    int GetDataID() const override { return m_nDataID; }
    void Scale(float) override { Log("Scale"); }
    void ScaleX(float) override { Log("ScaleX"); }
    void ScaleY(float) override { Log("ScaleY"); }
    void MirrorX() override { Log("MirrorX"); }
    void MirrorY() override { Log("MirrorY"); }
    void SetPenColor(COLORREF color) override { m_crPen = color; }
    COLORREF GetPenColor() const override { return m_crPen; }
    void SetBrushColor(COLORREF color) override { m_crBrush = color; }
    COLORREF GetBrushColor() const override { return m_crBrush; }
    void SetFilled(bool bFilled) override { m_bFilled = bFilled; }
    bool IsFilled() const override { return m_bFilled; }
    void SetPenWidth(int nWidth) override { m_nPenWidth = nWidth; }
    int GetPenWidth() const override { return m_nPenWidth; }
    void SetPenStyle(int nStyle) override { m_nPenStyle = nStyle; }
    int GetPenStyle() const override { return m_nPenStyle; }
    int GetLength() const override { return m_nLength; }
    bool HitTest(int, int, int) const override { return m_bHit; }
    // A probe has a single vertex, the top left corner of its rectangle, so a test places a snap
    // target by choosing the rectangle. bestDistance goes in and out: it carries the best distance
    // found so far from one member to the next.
    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override
    {
        return TrySnapPoint(bestDistance, CPoint(x, y), m_rect.TopLeft(), radius, snapped);
    }

    std::string m_name;
    CRect m_rect;
    int m_nDataID = 0;
    COLORREF m_crPen = kBlack;
    COLORREF m_crBrush = kWhite;
    bool m_bFilled = false;
    // The pen width test relies on this default: a probe that SetPenWidthWhereSolid leaves out
    // must still show 250 afterwards.
    int m_nPenWidth = 250;
    int m_nPenStyle = 0;
    int m_nLength = 0;
    bool m_bHit = false;

private:
    ProbeData(const ProbeData&) = default;
    void Log(const char* what) const
    {
        if (m_log != nullptr)
            m_log->calls.push_back(m_name + "." + what);
    }

    ProbeLog* m_log = nullptr;
};

// Returns the pointer the collection handed back, so a test can set fields or read results after
// giving the probe away. The collection owns the probe: the pointer is dead once the member is
// removed or the collection is gone. The cast holds because the object was made as a ProbeData in
// the same statement.
ProbeData* AddProbe(CVoDataCollection& collection, std::string name, CRect rect, int nDataID = 0,
                    ProbeLog* log = nullptr)
{
    return static_cast<ProbeData*>(
        collection.AddData(std::make_unique<ProbeData>(std::move(name), rect, nDataID, log)));
}

std::unique_ptr<CVoDataLine> MakeLine(int x1, int y1, int x2, int y2)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    return line;
}

// The height is fixed at 2500, which the ink box test counts on: half of it, 1250, is what a text
// grows by on each side.
std::unique_ptr<CVoDataText> MakeText(const std::string& value, int x, int y, int nDataID = 0)
{
    auto text = CVoDataText::CreateText(value, x, y, 2500, HALIGN_LEFT, VALIGN_BOTTOM);
    text->SetDataID(nDataID);
    return text;
}

// Turns the members into a list of types, so one comparison checks their number, kind and order
// together. It walks GetData, where a group counts as a single entry.
std::vector<ObjectType> KindsOf(const CVoDataCollection& collection)
{
    std::vector<ObjectType> kinds;
    for (const auto& data : collection.GetData())
        kinds.push_back(data->GetObjectType());
    return kinds;
}

TEST(DataCollectionTest, FreshCollectionHasTheDefaults)
{
    CVoDataCollection collection;
    EXPECT_EQ(collection.GetObjectType(), OBJECT_DATA_COLLECTION);
    EXPECT_EQ(collection.GetDataID(), DATAID_DRAWING);
    EXPECT_EQ(collection.GetAuxValue(), 0);
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(0, 0));
    EXPECT_EQ(collection.GetComponentID(), -1);
    EXPECT_EQ(collection.GetIndex(), -1);
    EXPECT_EQ(collection.GetKind(), KIND_NONE);
    EXPECT_TRUE(collection.IsVisible());
    EXPECT_TRUE(collection.IsSelectable());
    EXPECT_EQ(collection.GetBoundingRect(), CRect());
    EXPECT_EQ(collection.GetLength(), 0);
    EXPECT_EQ(collection.FindDataByID(DATAID_TAG_TEXT), nullptr);
}

// One row holds the members and the three rectangles expected of them. The bounding rectangle
// leaves out tag texts and wall joints; the body rectangle leaves out the symbol frame as well.
// The frame rectangle is that of the symbol frame where there is one, and otherwise the union of
// the members with tag texts and joints included.
struct UnionCase {
    const char* name;
    std::vector<std::pair<CRect, int>> members;  // rectangle, DataID
    CRect bounding;
    CRect body;
    CRect frame;
};

TEST(DataCollectionTest, RectanglesFollowTheUnionRule)
{
    const CRect square(0, 0, 10000, 10000);
    const CRect far(50000, 50000, 60000, 60000);
    const CRect horizontal(0, 5000, 10000, 5000);
    const CRect vertical(5000, 0, 5000, 20000);
    const CRect frameRect(-1000, -1000, 5000, 5000);
    const CRect nothing;
    const UnionCase cases[] = {
        {"empty collection", {}, nothing, nothing, nothing},
        {"square then zero-size member", {{square, 0}, {nothing, 0}}, square, square, square},
        {"zero-size member then square", {{nothing, 0}, {square, 0}}, square, square, square},
        {"two squares are united",
         {{square, 0}, {far, 0}},
         CRect(0, 0, 60000, 60000),
         CRect(0, 0, 60000, 60000),
         CRect(0, 0, 60000, 60000)},
        {"a flat member after a square adds nothing",
         {{square, 0}, {CRect(0, 20000, 90000, 20000), 0}},
         square,
         square,
         square},
        {"a flat first member is replaced by the next", {{vertical, 0}, {far, 0}}, far, far, far},
        {"a shape without geometry keeps a flat union",
         {{horizontal, 0}, {nothing, 0}},
         horizontal,
         horizontal,
         horizontal},
        {"tag texts and wall joints are left out",
         {{square, 0}, {far, DATAID_TAG_TEXT}, {CRect(-9000, -9000, -8000, -8000), DATAID_WALL_JOINT}},
         square,
         square,
         CRect(-9000, -9000, 60000, 60000)},
        {"the frame bounds the symbol but not its body",
         {{frameRect, DATAID_SYMBOL_FRAME}, {square, 0}},
         CRect(-1000, -1000, 10000, 10000),
         square,
         frameRect},
        {"a generated first member does not start the union",
         {{far, DATAID_TAG_TEXT}, {square, 0}},
         square,
         square,
         CRect(0, 0, 60000, 60000)},
    };
    for (const UnionCase& c : cases) {
        CVoDataCollection collection;
        for (const auto& [rect, id] : c.members)
            AddProbe(collection, "m", rect, id);
        EXPECT_EQ(collection.GetBoundingRect(), c.bounding) << c.name;
        EXPECT_EQ(collection.GetBodyRect(), c.body) << c.name;
        EXPECT_EQ(collection.GetFrameRect(), c.frame) << c.name;
    }
}

TEST(DataCollectionTest, RealPrimitivesGiveTheirBoundsToTheUnion)
{
    CVoDataCollection line;
    line.AddData(MakeLine(0, 0, 10000, 0));
    // A line's box is its start plus one and its end minus one, with the sides put in order: (1,
    // 1) and (9999, -1) become (1, -1, 9999, 1). Even a level line therefore has an area and is
    // not treated as a flat member by the union.
    EXPECT_EQ(line.GetBoundingRect(), CRect(1, -1, 9999, 1));
    EXPECT_FALSE(line.GetBoundingRect().IsRectEmpty());

    CVoDataCollection symbol;
    symbol.AddData(CVoDataPolygon::CreateRectangle(0, 0, 10000, 10000, false, kBlack, kBlack, 250));
    symbol.AddData(std::make_unique<CVoDataPolygon>());
    EXPECT_EQ(symbol.GetBoundingRect(), CRect(0, 0, 10000, 10000));

    // A flat polyline stays the bounds when an empty polygon follows it.
    CVoDataCollection flat;
    // Unlike a line, a polyline is boxed exactly through its points, so two points at the same
    // height give a rectangle without height.
    auto polyline = std::make_unique<CVoDataPolyline>();
    polyline->AddPoint(2000, 3000);
    polyline->AddPoint(8000, 3000);
    flat.AddData(std::move(polyline));
    flat.AddData(std::make_unique<CVoDataPolygon>());
    EXPECT_EQ(flat.GetBoundingRect(), CRect(2000, 3000, 8000, 3000));
}

TEST(DataCollectionTest, InkRectGrowsTextsByHalfTheirHeightAndShapesByTheirPen)
{
    CVoDataCollection collection;
    ProbeData* shape = AddProbe(collection, "shape", CRect(0, 0, 10000, 10000));
    shape->m_nPenWidth = 500;
    collection.AddData(MakeText("K1", 20000, 20000));  // height 2500, box 2 x 2
    // Tested before growing: a flat member stays out although its pen would give it an area.
    AddProbe(collection, "flat", CRect(-50000, 0, -40000, 0))->m_nPenWidth = 500;
    // Nothing is skipped here, not even the frame or a tag text.
    AddProbe(collection, "frame", CRect(0, -30000, 1000, -29000), DATAID_SYMBOL_FRAME)->m_nPenWidth = 0;
    // A shape grows by its whole pen width on each side: 0 - 500 gives the left edge. The text's
    // box ends at 20001 and grows by half of 2500, which gives 21251 at the right and bottom. The
    // frame has pen width 0 and sets the top at -30000 exactly. If the flat member had counted,
    // the left edge would be beyond -50000.
    EXPECT_EQ(collection.GetInkRect(), CRect(-500, -30000, 20001 + 1250, 20001 + 1250));
}

TEST(DataCollectionTest, TransformsReachEveryMemberAndTheReferencePointAsEachOneSays)
{
    CVoDataCollection collection;
    // Odd values on both sides of zero show how halves are treated: scaled by 0.5, 1001 becomes
    // 500 and -1001 becomes -500, so neither is rounded away from zero.
    collection.SetReferencePoint(CPoint(1001, -1001));
    auto* line = static_cast<CVoDataLine*>(collection.AddData(MakeLine(1000, 2000, 3000, 4000)));
    auto* tag = static_cast<CVoDataText*>(collection.AddData(MakeText("T", 4000, 0, DATAID_TAG_TEXT)));
    auto joint = CVoDataPolygon::CreateRectangle(0, 0, 1000, 1000, true, kBlack, kBlack, 250);
    joint->SetDataID(DATAID_WALL_JOINT);
    auto* wall = static_cast<CVoDataPolygon*>(collection.AddData(std::move(joint)));

    collection.Scale(0.5f);
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(500, -500));
    EXPECT_EQ(line->m_ptStart, CPoint(500, 1000));
    EXPECT_EQ(tag->GetReference(), CPoint(2000, 0));
    EXPECT_EQ(wall->GetBoundingRect(), CRect(0, 0, 500, 500));

    // Scaling along one axis touches neither the reference point nor the tag text and the wall
    // joint; only the line follows. Its end, (1500, 2000) after the halving, becomes (3000, 2000)
    // here and (3000, 4000) after ScaleY.
    collection.ScaleX(2.0f);
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(500, -500));
    EXPECT_EQ(line->m_ptEnd, CPoint(3000, 2000));
    EXPECT_EQ(tag->GetReference(), CPoint(2000, 0));
    EXPECT_EQ(wall->GetBoundingRect(), CRect(0, 0, 500, 500));

    collection.ScaleY(2.0f);
    EXPECT_EQ(line->m_ptEnd, CPoint(3000, 4000));
    EXPECT_EQ(tag->GetReference(), CPoint(2000, 0));

    collection.Offset(100, -200);
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(600, -700));
    EXPECT_EQ(line->m_ptStart, CPoint(1100, 1800));
    EXPECT_EQ(tag->GetReference(), CPoint(2100, -200));
    EXPECT_EQ(wall->GetBoundingRect(), CRect(100, -200, 600, 300));

    // Mirroring flips the members about the origin, tag text included, but leaves the reference
    // point where it is. Code that wants to mirror a symbol about its reference point has to do it
    // while that point is at the origin.
    collection.MirrorX();
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(600, -700));
    EXPECT_EQ(line->m_ptStart, CPoint(-1100, 1800));
    EXPECT_EQ(tag->GetReference(), CPoint(-2100, -200));
    collection.MirrorY();
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(600, -700));
    EXPECT_EQ(line->m_ptStart, CPoint(-1100, -1800));
    EXPECT_EQ(tag->GetReference(), CPoint(-2100, 200));

    // A quarter turn maps (x, y) to (-y, x): the reference point (600, -700) goes to (700, 600)
    // and the line's start (-1100, -1800) to (1800, -1100). Rotation, like Offset and Scale, does
    // carry the reference point along.
    collection.Rotate(0, 0, 90.0f);
    EXPECT_EQ(collection.GetReferencePoint(), RotatePoint(CPoint(0, 0), CPoint(600, -700), 90.0));
    EXPECT_EQ(collection.GetReferencePoint(), CPoint(700, 600));
    EXPECT_EQ(line->m_ptStart, CPoint(1800, -1100));
    EXPECT_EQ(tag->GetReference(), CPoint(-200, -2100));
}

// The probes show which calls are passed on at all, and in member order. The symbol frame is
// stretched along with the line; the wall joint and the tag text receive nothing from ScaleX and
// ScaleY and are reached only by the even Scale.
TEST(DataCollectionTest, ScalingInOneDirectionLeavesGeneratedMembersAlone)
{
    ProbeLog log;
    CVoDataCollection collection;
    AddProbe(collection, "line", CRect(), 0, &log);
    AddProbe(collection, "frame", CRect(), DATAID_SYMBOL_FRAME, &log);
    AddProbe(collection, "joint", CRect(), DATAID_WALL_JOINT, &log);
    AddProbe(collection, "tag", CRect(), DATAID_TAG_TEXT, &log);
    collection.ScaleX(2.0f);
    collection.ScaleY(2.0f);
    collection.Scale(2.0f);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"line.ScaleX", "frame.ScaleX", "line.ScaleY", "frame.ScaleY",
                                                   "line.Scale", "frame.Scale", "joint.Scale", "tag.Scale"}));
}

TEST(DataCollectionTest, DrawingSkipsMarkersAndFramesAndNothingIsDrawnWhileHidden)
{
    ProbeLog log;
    CVoDataCollection collection;
    // Each probe is named after its DataID, so 2000 and 2500 in the expected log are the wall
    // joint and the tag text, in the order they were added. The int{} conversions give the list
    // one element type, which the loop needs.
    for (int id : {0, int{DATAID_HIDDEN}, int{DATAID_SYMBOL_FRAME}, int{DATAID_WALL_JOINT}, int{DATAID_TAG_TEXT}})
        AddProbe(collection, std::to_string(id), CRect(), id, &log);
    CRecordingDC dc;
    collection.Draw(dc);
    collection.DrawOutline(dc);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"0.Draw", "2000.Draw", "2500.Draw", "0.DrawOutline",
                                                   "2000.DrawOutline", "2500.DrawOutline"}));
    log.calls.clear();
    // Visibility belongs to the collection as a whole: once it is off, neither drawing method gets
    // as far as a member.
    collection.SetVisible(false);
    collection.Draw(dc);
    collection.DrawOutline(dc);
    EXPECT_TRUE(log.calls.empty());
}

// Holds a member's colours and fill before and after a recolouring. SetColor and
// ApplyHighlightColor are both tested with it, the second adding a mode.
struct ColorCase {
    const char* name;
    int nDataID;
    COLORREF pen;
    COLORREF brush;
    bool filled;
    COLORREF penAfter;
    COLORREF brushAfter;
    bool filledAfter;
};

// Pen and brush are judged separately: a black pen turns blue while a white brush beside it stays
// white, and the reverse. Hidden markers and symbol frames keep both colours, tag texts do not.
// The fill flag is never touched, so an unfilled member stays unfilled whatever its brush becomes.
TEST(DataCollectionTest, SetColorRecoloursAllButWhitePartsMarkersAndFrames)
{
    const ColorCase cases[] = {
        {"black shape", 0, kBlack, kBlack, true, kBlue, kBlue, true},
        {"white brush stays white", 0, kBlack, kWhite, true, kBlue, kWhite, true},
        {"white pen stays white", 0, kWhite, kBlack, true, kWhite, kBlue, true},
        {"hidden marker", DATAID_HIDDEN, kBlack, kBlack, true, kBlack, kBlack, true},
        {"symbol frame", DATAID_SYMBOL_FRAME, kBlack, kBlack, false, kBlack, kBlack, false},
        {"tag text", DATAID_TAG_TEXT, kBlack, kWhite, false, kBlue, kWhite, false},
    };
    for (const ColorCase& c : cases) {
        // Each row runs twice, since a collection of kind KIND_BACKGROUND refuses the new colour
        // altogether: there the colours from before are expected, whatever the row says.
        for (ObjectKind kind : {KIND_NONE, KIND_BACKGROUND}) {
            CVoDataCollection collection;
            collection.SetKind(kind);
            ProbeData* probe = AddProbe(collection, "m", CRect(), c.nDataID);
            probe->m_crPen = c.pen;
            probe->m_crBrush = c.brush;
            probe->m_bFilled = c.filled;
            collection.SetColor(kBlue);
            const bool bBackground = kind == KIND_BACKGROUND;
            EXPECT_EQ(probe->m_crPen, bBackground ? c.pen : c.penAfter) << c.name << " kind " << kind;
            EXPECT_EQ(probe->m_crBrush, bBackground ? c.brush : c.brushAfter) << c.name << " kind " << kind;
            EXPECT_EQ(probe->m_bFilled, c.filled) << c.name;
        }
    }
}

// A filled member whose pen and brush are the same non-white colour counts as solid: mode 2 paints
// both in the highlight colour, mode 1 keeps the colours but takes the fill away. For the others a
// non-white pen becomes the highlight colour, the brush keeps its colour, and a fill survives only
// if the brush is white. A hidden marker is highlighted too, though SetColor would pass it over.
TEST(DataCollectionTest, HighlightPaintsSolidShapesInModeTwoAndShowsOutlinesOtherwise)
{
    constexpr COLORREF HL = HighlightColor;
    struct HighlightCase {
        ColorCase colors;
        int mode;
    };
    const HighlightCase cases[] = {
        {{"solid black, mode 2", 0, kBlack, kBlack, true, HL, HL, true}, 2},
        {{"solid black, mode 1", 0, kBlack, kBlack, true, kBlack, kBlack, false}, 1},
        {{"solid white, mode 2", 0, kWhite, kWhite, true, kWhite, kWhite, true}, 2},
        {{"solid white, mode 0", 0, kWhite, kWhite, true, kWhite, kWhite, true}, 0},
        {{"filled, other brush, mode 2", 0, kBlack, kBlue, true, HL, kBlue, false}, 2},
        {{"outline with white brush", 0, kBlack, kWhite, false, HL, kWhite, false}, 1},
        {{"filled with white brush", 0, kBlack, kWhite, true, HL, kWhite, true}, 2},
        {{"unfilled same colours", 0, kBlue, kBlue, false, HL, kBlue, false}, 2},
        {{"white pen, black brush", 0, kWhite, kBlack, true, kWhite, kBlack, false}, 2},
        {{"hidden markers too", DATAID_HIDDEN, kBlack, kWhite, false, HL, kWhite, false}, 2},
    };
    for (const HighlightCase& h : cases) {
        const ColorCase& c = h.colors;
        CVoDataCollection collection;
        ProbeData* probe = AddProbe(collection, "m", CRect(), c.nDataID);
        probe->m_crPen = c.pen;
        probe->m_crBrush = c.brush;
        probe->m_bFilled = c.filled;
        collection.ApplyHighlightColor(h.mode);
        EXPECT_EQ(probe->m_crPen, c.penAfter) << c.name;
        EXPECT_EQ(probe->m_crBrush, c.brushAfter) << c.name;
        EXPECT_EQ(probe->m_bFilled, c.filledAfter) << c.name;
    }
}

TEST(DataCollectionTest, HighlightOfARealFilledRectangle)
{
    CVoDataCollection mode2;
    // The rectangle is filled with equal pen and brush, so it is the solid case from the table
    // above, now with a polygon's own setters behind it.
    auto* box = static_cast<CVoDataPolygon*>(
        mode2.AddData(CVoDataPolygon::CreateRectangle(0, 0, 1000, 1000, true, kBlack, kBlack, 250)));
    mode2.ApplyHighlightColor(2);
    EXPECT_TRUE(box->IsFilled());
    EXPECT_EQ(box->GetPenColor(), HighlightColor);
    EXPECT_EQ(box->GetBrushColor(), HighlightColor);

    CVoDataCollection mode1;
    box = static_cast<CVoDataPolygon*>(
        mode1.AddData(CVoDataPolygon::CreateRectangle(0, 0, 1000, 1000, true, kBlack, kBlack, 250)));
    mode1.ApplyHighlightColor(1);
    EXPECT_FALSE(box->IsFilled());
    EXPECT_EQ(box->GetPenColor(), kBlack);
}

// Members are asked in order, passing over hidden markers and symbol frames, and the first one
// left decides. The answer 0 is also the value of black, so a caller can't tell a black symbol
// from an empty one or a background by this result alone.
TEST(DataCollectionTest, MainPenColorIsTheFirstVisibleMembersPen)
{
    CVoDataCollection collection;
    EXPECT_EQ(collection.GetMainPenColor(), 0u);
    AddProbe(collection, "marker", CRect(), DATAID_HIDDEN)->m_crPen = RGB(1, 2, 3);
    AddProbe(collection, "frame", CRect(), DATAID_SYMBOL_FRAME)->m_crPen = RGB(4, 5, 6);
    EXPECT_EQ(collection.GetMainPenColor(), 0u);
    AddProbe(collection, "body", CRect(), 0)->m_crPen = kBlue;
    AddProbe(collection, "second", CRect(), 0)->m_crPen = RGB(7, 8, 9);
    EXPECT_EQ(collection.GetMainPenColor(), kBlue);
    collection.SetKind(KIND_BACKGROUND);
    EXPECT_EQ(collection.GetMainPenColor(), 0u);
}

TEST(DataCollectionTest, PenWidthLayerAndLengthReachTheMembers)
{
    CVoDataCollection collection;
    ProbeData* solid = AddProbe(collection, "solid", CRect());
    ProbeData* dashed = AddProbe(collection, "dashed", CRect());
    dashed->m_nPenStyle = 2;
    solid->m_nLength = 1500;
    dashed->m_nLength = 2500;
    auto* line = static_cast<CVoDataLine*>(collection.AddData(MakeLine(0, 0, 3000, 4000)));
    // The line from (0, 0) to (3000, 4000) is the long side of a 3-4-5 triangle, hence 5000; the
    // probes add their preset 1500 and 2500.
    EXPECT_EQ(collection.GetLength(), 1500 + 2500 + 5000);

    // Solid means pen style 0 here: the probe with style 2 keeps its width. SetPenWidth below
    // makes no such distinction and reaches both.
    collection.SetPenWidthWhereSolid(700);
    EXPECT_EQ(solid->m_nPenWidth, 700);
    EXPECT_EQ(dashed->m_nPenWidth, 250);
    EXPECT_EQ(line->GetPenWidth(), 700);
    collection.SetPenWidth(900);
    EXPECT_EQ(dashed->m_nPenWidth, 900);
    collection.SetLayer(4);
    EXPECT_EQ(line->GetLayer(), 4);
}

// With two members under the point, HitTestData answers with the one added last, which is also
// drawn last and so lies on top. A frame that reports a hit counts for neither method; otherwise a
// click on empty space inside a symbol could pick it.
TEST(DataCollectionTest, HitTestsLeaveTheFrameOutAndPickTheTopmostMember)
{
    CVoDataCollection collection;
    ProbeData* frame = AddProbe(collection, "frame", CRect(), DATAID_SYMBOL_FRAME);
    ProbeData* lower = AddProbe(collection, "lower", CRect());
    ProbeData* upper = AddProbe(collection, "upper", CRect());
    frame->m_bHit = true;
    EXPECT_FALSE(collection.HitTest(0, 0, 10));
    EXPECT_EQ(collection.HitTestData(0, 0, 10), nullptr);
    lower->m_bHit = true;
    EXPECT_TRUE(collection.HitTest(0, 0, 10));
    EXPECT_EQ(collection.HitTestData(0, 0, 10), lower);
    upper->m_bHit = true;
    EXPECT_EQ(collection.HitTestData(0, 0, 10), upper);
}

TEST(DataCollectionTest, HitTestOfRealPrimitives)
{
    CVoDataCollection collection;
    collection.AddData(MakeLine(0, 0, 10000, 0));
    collection.AddData(CVoDataPolygon::CreateRectangle(20000, 0, 30000, 10000, true, kBlack, kBlack, 250));
    EXPECT_TRUE(collection.HitTest(5000, 100, 500));
    EXPECT_TRUE(collection.HitTest(20000, 5000, 500));
    // The point (15000, 5000) is 5000 from the rectangle's left edge and about 7071 from the
    // line's end, both well beyond the radius of 500.
    EXPECT_FALSE(collection.HitTest(15000, 5000, 500));
    EXPECT_EQ(collection.HitTestData(5000, 100, 500), collection.GetData()[0].get());
}

TEST(DataCollectionTest, SnapOffersMemberVerticesButNotTheFrameThenTheReferencePoint)
{
    CVoDataCollection collection;
    AddProbe(collection, "frame", CRect(100, 100, 200, 200), DATAID_SYMBOL_FRAME);
    AddProbe(collection, "body", CRect(300, 300, 400, 400));
    collection.SetReferencePoint(CPoint(500, 500));

    CPoint snapped;
    double best = 1e9;
    // The frame's corner (100, 100) is much the nearest to (110, 110) but is not offered, so the
    // body's corner wins at a distance of about 269 against about 552 for the reference point.
    ASSERT_TRUE(collection.SnapToVertices(110, 110, snapped, best, 1000));
    EXPECT_EQ(snapped, CPoint(300, 300));

    // The best distance has to be reset before each new search. Left at the previous result it
    // would be the mark to beat, and candidates further away than that would be turned down.
    best = 1e9;
    ASSERT_TRUE(collection.SnapToVertices(480, 480, snapped, best, 1000));
    EXPECT_EQ(snapped, CPoint(500, 500));

    // When nothing lies within the radius the point passed in must stay as it was, so a caller may
    // hand over its fallback position.
    snapped = CPoint(-1, -1);
    best = 1e9;
    EXPECT_FALSE(collection.SnapToVertices(5000, 5000, snapped, best, 100));
    EXPECT_EQ(snapped, CPoint(-1, -1));
}

// The second tag text lies exactly at (100, 0), yet the search there fails: only the first tag
// text is measured, and it is 900 away with a radius of 500. On failure the component ID passed in
// stays unchanged. At (900, 0) the first tag is 100 away and the collection's own component ID is
// returned.
TEST(DataCollectionTest, FindTagTextAtTriesOnlyTheFirstTagText)
{
    CVoDataCollection collection;
    collection.SetComponentID(42);
    collection.AddData(MakeText("plain", 0, 0));
    collection.AddData(MakeText("first tag", 1000, 0, DATAID_TAG_TEXT));
    collection.AddData(MakeText("second tag", 100, 0, DATAID_TAG_TEXT));

    int nComponentID = -1;
    CPoint snapped;
    double best = 1e9;
    EXPECT_FALSE(collection.FindTagTextAt(100, 0, nComponentID, snapped, best, 500));
    EXPECT_EQ(nComponentID, -1);
    ASSERT_TRUE(collection.FindTagTextAt(900, 0, nComponentID, snapped, best, 500));
    EXPECT_EQ(nComponentID, 42);
    EXPECT_EQ(snapped, CPoint(1000, 0));
    EXPECT_DOUBLE_EQ(best, 100.0);
}

TEST(DataCollectionTest, RemoveDeletesMembersOnlyAndNeverAStranger)
{
    ProbeLog log;
    CVoDataCollection collection;
    AddProbe(collection, "a", CRect(), 7, &log);
    AddProbe(collection, "b", CRect(), 7, &log);
    ProbeData* c = AddProbe(collection, "c", CRect(), 9, &log);

    // The stranger has a DataID that members also have, so only a comparison by address can tell
    // it apart. It lives on the stack and must not be deleted by the collection.
    ProbeData stranger("stranger", CRect(), 7, &log);
    EXPECT_FALSE(collection.RemoveData(&stranger));
    EXPECT_FALSE(collection.RemoveData(nullptr));
    EXPECT_EQ(log.deleted, 0);
    EXPECT_EQ(collection.GetCount(), 3u);

    EXPECT_TRUE(collection.RemoveData(c));
    EXPECT_EQ(log.deleted, 1);
    // By now c points to a deleted object. The call is still expected to answer false, so
    // RemoveData may compare the address with its members but must not look into the object first.
    EXPECT_FALSE(collection.RemoveData(c));
    EXPECT_EQ(log.deleted, 1);

    // Two members carry the ID 7; one call removes only the first in order and leaves "b". To
    // clear an ID completely the call has to be repeated until it returns false.
    EXPECT_TRUE(collection.RemoveDataByID(7));
    EXPECT_EQ(log.deleted, 2);
    EXPECT_EQ(static_cast<ProbeData*>(collection.FindDataByID(7))->m_name, "b");
    EXPECT_FALSE(collection.RemoveDataByID(9));
    EXPECT_EQ(collection.GetCount(), 1u);
}

TEST(DataCollectionTest, MembersAreOwnedAndKeptInOrder)
{
    ProbeLog log;
    {
        // The inner block ends the collection's life before the last check, so the count of three
        // shows that members go with their owner, wherever in the list they were added.
        CVoDataCollection collection;
        AddProbe(collection, "second", CRect(), 5, &log);
        collection.AddDataHead(std::make_unique<ProbeData>("first", CRect(), 0, &log));
        AddProbe(collection, "third", CRect(), 5, &log);
        // A null pointer is not stored: null comes back and the count stays at three, which keeps
        // loops over the members free of null checks.
        EXPECT_EQ(collection.AddData(nullptr), nullptr);
        EXPECT_EQ(collection.GetCount(), 3u);
        EXPECT_EQ(static_cast<ProbeData*>(collection.GetData()[0].get())->m_name, "first");
        std::vector<CVoData*> found;
        collection.CollectDataByID(5, found);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(static_cast<ProbeData*>(found[0])->m_name, "second");
        EXPECT_EQ(static_cast<ProbeData*>(collection.FindDataByID(5))->m_name, "second");
    }
    EXPECT_EQ(log.deleted, 3);
}

// CopyFrom takes over DataID, kind and auxiliary value and appends clones of the source's members
// behind the target's own. Where the target sits and how it shows stays its own: reference point,
// component ID, index and visibility. Use Clone where those have to come along as well.
TEST(DataCollectionTest, CopyFromTakesCodesButKeepsPlacement)
{
    CVoDataCollection source;
    source.SetDataID(DATAID_SYMBOL_INSTANCE);
    source.SetKind(KIND_ROOM);
    source.SetAuxValue(17);
    source.SetReferencePoint(CPoint(9, 9));
    source.SetComponentID(99);
    source.SetIndex(3);
    source.AddData(MakeLine(0, 0, 100, 100));

    CVoDataCollection target;
    target.SetReferencePoint(CPoint(5, 6));
    target.SetComponentID(7);
    target.SetVisible(false);
    target.AddData(MakeText("kept", 0, 0));
    target.CopyFrom(source);

    EXPECT_EQ(target.GetDataID(), DATAID_SYMBOL_INSTANCE);
    EXPECT_EQ(target.GetKind(), KIND_ROOM);
    EXPECT_EQ(target.GetAuxValue(), 17);
    EXPECT_EQ(target.GetReferencePoint(), CPoint(5, 6));
    EXPECT_EQ(target.GetComponentID(), 7);
    EXPECT_EQ(target.GetIndex(), -1);
    EXPECT_FALSE(target.IsVisible());
    EXPECT_EQ(KindsOf(target), (std::vector<ObjectType>{OBJECT_TEXT, OBJECT_LINE}));
    EXPECT_NE(target.GetData()[1].get(), source.GetData()[0].get());

    // Copying a collection into itself has to stop at the members present at the start. Two become
    // four; a loop running to the growing end of the list would not finish.
    target.CopyFrom(target);
    EXPECT_EQ(KindsOf(target), (std::vector<ObjectType>{OBJECT_TEXT, OBJECT_LINE, OBJECT_TEXT, OBJECT_LINE}));
}

TEST(DataCollectionTest, CloneCopiesEveryFieldAndIndependentMembers)
{
    CVoDataCollection source;
    source.SetDataID(DATAID_CROSS_REFERENCE);
    source.SetAuxValue(3);
    source.SetReferencePoint(CPoint(10, -20));
    source.SetComponentID(12);
    source.SetIndex(8);
    source.SetKind(KIND_LEGEND);
    source.SetVisible(false);
    source.SetSelectable(false);
    auto* line = static_cast<CVoDataLine*>(source.AddData(MakeLine(0, 0, 100, 100)));
    source.AddData(MakeText("x", 1, 2));

    const auto clone = source.Clone();
    EXPECT_EQ(clone->GetDataID(), DATAID_CROSS_REFERENCE);
    EXPECT_EQ(clone->GetAuxValue(), 3);
    EXPECT_EQ(clone->GetReferencePoint(), CPoint(10, -20));
    EXPECT_EQ(clone->GetComponentID(), 12);
    EXPECT_EQ(clone->GetIndex(), 8);
    EXPECT_EQ(clone->GetKind(), KIND_LEGEND);
    EXPECT_FALSE(clone->IsVisible());
    EXPECT_FALSE(clone->IsSelectable());
    EXPECT_EQ(KindsOf(*clone), KindsOf(source));
    // Moving the source's line after cloning proves that the clone has a line of its own: its
    // start is still (0, 0).
    line->Offset(1000, 0);
    EXPECT_EQ(static_cast<CVoDataLine*>(clone->GetData()[0].get())->m_ptStart, CPoint(0, 0));
}

// A member needs only to meet the rectangle, not lie inside it: the first line runs from 0 to 1000
// and reaches into the area that starts at 800. Whole members are cloned, nothing is cut at the
// edge, and their order is kept.
TEST(DataCollectionTest, CopyDataInRectClonesTheMembersThatMeetTheRectangle)
{
    CVoDataCollection source;
    source.AddData(MakeLine(0, 0, 1000, 1000));
    source.AddData(MakeLine(5000, 5000, 6000, 6000));
    source.AddData(MakeText("near", 900, 900));

    CVoDataCollection target;
    source.CopyDataInRect(target, CRect(800, 800, 2000, 2000));
    EXPECT_EQ(KindsOf(target), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_TEXT}));
    EXPECT_EQ(source.GetCount(), 3u);

    // Source and target are the same here. The clone of the second line meets the rectangle as
    // well, but must not be cloned again in the same pass: three members become four, no more.
    source.CopyDataInRect(source, CRect(4000, 4000, 7000, 7000));
    EXPECT_EQ(source.GetCount(), 4u);
}

TEST(DataCollectionTest, RoomAreaAndPolygonPoints)
{
    CVoDataCollection room;
    room.SetKind(KIND_ROOM);
    EXPECT_EQ(room.GetRoomArea(), 0.0);
    room.AddData(CVoDataPolygon::CreateRectangle(0, 0, 4000000, 2500000, false, kBlack, kBlack, 250));
    room.AddData(MakeLine(0, 0, 1, 1));
    room.AddData(CVoDataPolygon::CreateRectangle(0, 0, 1000, 1000, false, kBlack, kBlack, 250));
    // A million drawing units make one unit of length in the area, so 4000000 by 2500000 gives 4
    // times 2.5, or 10. Only the first polygon counts: the small one would add 0.000001, which
    // this comparison would notice. Without a polygon, or for a kind other than KIND_ROOM, the
    // area is 0.
    EXPECT_DOUBLE_EQ(room.GetRoomArea(), 10.0);

    // The points are appended, not assigned, so the entry already there survives. Each rectangle
    // contributes five points rather than four, and the line between the two polygons contributes
    // none.
    std::vector<CPoint> points{CPoint(-1, -1)};
    room.GetPolygonPoints(points);
    EXPECT_EQ(points.size(), 1u + 5u + 5u);
    EXPECT_EQ(points[0], CPoint(-1, -1));

    room.SetKind(KIND_BUILDING);
    EXPECT_EQ(room.GetRoomArea(), 0.0);

    CVoDataCollection lineRoom;
    lineRoom.SetKind(KIND_ROOM);
    lineRoom.AddData(MakeLine(0, 0, 1000, 1000));
    EXPECT_EQ(lineRoom.GetRoomArea(), 0.0);
}

// A shared clone holds the same primitives until one side changes them: a change reaches only
// the side that made it, a text whose resolved value stays the same stays shared, and the
// primitives outlive whichever holder goes first.
TEST(DataCollectionTest, AShareCloneChangesApartFromItsSource)
{
    auto source = std::make_unique<CVoDataCollection>();
    source->SetDataID(DATAID_TITLE_BLOCK);
    auto* page = static_cast<CVoDataText*>(source->AddData(MakeText("", 0, 0)));
    auto* name = static_cast<CVoDataText*>(source->AddData(MakeText("", 0, 0)));
    source->AddData(MakeLine(0, 0, 10, 10));
    // Setting a formula leaves the shown value alone. Both source texts therefore still have empty
    // values, which the checks below use to prove that resolving a copy did not reach them.
    page->SetFormula("[PageID]");
    name->SetFormula("[ProjectName]");

    std::unique_ptr<CVoDataCollection> first = source->ShareClone();
    std::unique_ptr<CVoDataCollection> second = source->ShareClone();
    EXPECT_EQ(first->GetDataID(), DATAID_TITLE_BLOCK);
    ASSERT_EQ(first->GetCount(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(first->GetData()[i].get(), source->GetData()[i].get()) << i;

    const PropertyMap project{{"ProjectName", "Villa"}};
    const PropertyMap one{{"PageID", "1"}};
    const PropertyMap two{{"PageID", "2"}};
    ResolvedTextCache cache;
    // Placeholders are looked up in all maps of the list, here one common to the project and one
    // for the page. The cache is shared by both calls, so equal results can be held once.
    first->ResolveFormulas(std::vector<const PropertyMap*>{&project, &one}, false, cache);
    second->ResolveFormulas(std::vector<const PropertyMap*>{&project, &two}, false, cache);
    // The return type is spelled out so that a reference comes back. With a plain copy the address
    // comparison further down would look at temporaries instead of the strings the texts hold.
    const auto valueOf = [](const CVoDataCollection& c, std::size_t i) -> const std::string& {
        return static_cast<const CVoDataText&>(*c.GetData()[i]).GetValue();
    };
    EXPECT_EQ(valueOf(*first, 0), "1");
    EXPECT_EQ(valueOf(*second, 0), "2");
    EXPECT_EQ(page->GetValue(), "");
    EXPECT_EQ(valueOf(*first, 1), "Villa");
    EXPECT_EQ(name->GetValue(), "");
    // Both sides resolved the name alike, yet it differs from the source's: each has its own.
    EXPECT_NE(first->GetData()[1].get(), name);

    // A shared text that is resolved to the value it shows stays shared.
    std::unique_ptr<CVoDataCollection> third = first->ShareClone();
    third->ResolveFormulas(std::vector<const PropertyMap*>{&project, &one}, false, cache);
    EXPECT_EQ(third->GetData()[0].get(), first->GetData()[0].get());
    EXPECT_EQ(third->GetData()[1].get(), first->GetData()[1].get());
    // Resolved again with a cache of its own, as every page rebuild does, it stays shared and
    // holds that cache's copy of the value, which every later text of that value holds too.
    ResolvedTextCache again;
    third->ResolveFormulas(std::vector<const PropertyMap*>{&project, &one}, false, again);
    EXPECT_EQ(third->GetData()[1].get(), first->GetData()[1].get());
    CVoDataCollection later;
    later.AddData(MakeText("", 0, 0))->SetFormula("[ProjectName]");
    later.ResolveFormulas(std::vector<const PropertyMap*>{&project, &two}, false, again);
    EXPECT_EQ(&valueOf(later, 0), &valueOf(*third, 1));

    // Only the line in first moves. The source and third held the same object until now and must
    // still read (0, 0), so the line has to be replaced in first before it is changed.
    first->Offset(5, 5);
    const auto* moved = static_cast<const CVoDataLine*>(first->GetData()[2].get());
    const auto* kept = static_cast<const CVoDataLine*>(source->GetData()[2].get());
    EXPECT_EQ(moved->m_ptStart, CPoint(5, 5));
    EXPECT_EQ(kept->m_ptStart, CPoint(0, 0));
    EXPECT_EQ(static_cast<const CVoDataLine*>(third->GetData()[2].get())->m_ptStart, CPoint(0, 0));

    // From here on page and name point into a collection that may have been their last holder and
    // must not be used again. The members still held by second and third live on.
    source.reset();
    EXPECT_EQ(static_cast<const CVoDataLine*>(second->GetData()[2].get())->m_ptEnd, CPoint(10, 10));
    second.reset();
    EXPECT_EQ(valueOf(*third, 0), "1");
    // A clone is a copy of its own, not one more holder.
    std::unique_ptr<CVoDataCollection> copy = third->Clone();
    EXPECT_NE(copy->GetData()[2].get(), third->GetData()[2].get());
}

TEST(DataCollectionTest, FormulasOfTheTexts)
{
    CVoDataCollection collection;
    auto* name = static_cast<CVoDataText*>(collection.AddData(MakeText("", 0, 0)));
    auto* tag = static_cast<CVoDataText*>(collection.AddData(MakeText("", 0, 0, DATAID_TAG_TEXT)));
    collection.AddData(MakeLine(0, 0, 1, 1));
    // The placeholder appears twice to show that each occurrence is replaced, both when resolving
    // and in ReplaceInFormulas.
    name->SetFormula("[DeviceName] [DeviceName]");
    tag->SetFormula("[Power]");

    const PropertyMap properties{{"DeviceName", "Q1"}, {"Rating", "16A"}};
    const std::vector<const PropertyMap*> maps{&properties};
    collection.ResolveFormulas(maps, false);
    EXPECT_EQ(name->GetValue(), "Q1 Q1");

    collection.ReplaceInFormulas("[DeviceName]", "[Rating]");
    EXPECT_EQ(name->GetFormula(), "[Rating] [Rating]");
    // An empty search text would match at each position, so it has to be passed over; the formula
    // stays as it was.
    collection.ReplaceInFormulas("", "x");
    EXPECT_EQ(name->GetFormula(), "[Rating] [Rating]");
    // The replacement contains the search text. Each of the two matches is replaced once and the
    // search goes on behind the inserted text, giving four placeholders; starting again inside it
    // would never end.
    collection.ReplaceInFormulas("g]", "g] [Rating]");
    EXPECT_EQ(name->GetFormula(), "[Rating] [Rating] [Rating] [Rating]");

    // Here the formula itself becomes the shown text, placeholders included. Nothing is looked up,
    // so "[Power]" appears although no property has that name.
    collection.SetTextsFromFormulas();
    EXPECT_EQ(name->GetValue(), name->GetFormula());
    EXPECT_EQ(tag->GetValue(), "[Power]");

    collection.SetFormulas("[Rating]");
    collection.ResolveFormulas(maps, false);
    EXPECT_EQ(name->GetValue(), "16A");
    EXPECT_EQ(tag->GetValue(), "16A");

    // Hiding works by overwriting the DataID, for lines as well as texts. The ID a member had
    // before is lost, so this can't be undone on the same collection.
    collection.HideAllButTagTexts();
    EXPECT_EQ(name->GetDataID(), DATAID_HIDDEN);
    EXPECT_EQ(tag->GetDataID(), DATAID_TAG_TEXT);
    EXPECT_EQ(collection.GetData()[2]->GetDataID(), DATAID_HIDDEN);
}

SymbolCollectionMap MakeSymbols()
{
    SymbolCollectionMap symbols;
    auto symbol = std::make_unique<CVoDataCollection>();
    symbol->AddData(MakeLine(0, 0, 1000, 0));
    symbol->AddData(MakeText("K", 0, 2000));
    symbols["relay"] = std::move(symbol);
    return symbols;
}

TEST(DataCollectionTest, ReplaceBySymbolPlacesTheSymbolAtTheReferencePoint)
{
    const SymbolCollectionMap symbols = MakeSymbols();
    CVoDataCollection instance;
    instance.SetReferencePoint(CPoint(50000, 60000));
    instance.AddData(MakeLine(1, 1, 2, 2));

    // Names are compared exactly, so "Relay" does not find "relay". A failed lookup must leave
    // both the members and the reference point as they were, which means looking up before
    // clearing.
    EXPECT_FALSE(instance.ReplaceBySymbol(symbols, "Relay", 0.0f, false));
    EXPECT_EQ(KindsOf(instance), (std::vector<ObjectType>{OBJECT_LINE}));
    EXPECT_EQ(instance.GetReferencePoint(), CPoint(50000, 60000));

    ASSERT_TRUE(instance.ReplaceBySymbol(symbols, "relay", 0.0f, false));
    EXPECT_EQ(KindsOf(instance), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_TEXT}));
    EXPECT_EQ(instance.GetReferencePoint(), CPoint(50000, 60000));
    auto* line = static_cast<CVoDataLine*>(instance.GetData()[0].get());
    // The symbol's line ends at (1000, 0) relative to its origin; moved by the reference point it
    // ends at (51000, 60000). The instance holds clones, so moving them leaves the symbol in the
    // map at its origin.
    EXPECT_EQ(line->m_ptEnd, CPoint(51000, 60000));
    EXPECT_NE(line, symbols.at("relay")->GetData()[0].get());

    CVoDataCollection turned;
    turned.SetReferencePoint(CPoint(10000, 0));
    ASSERT_TRUE(turned.ReplaceBySymbol(symbols, "relay", 90.0f, true));
    line = static_cast<CVoDataLine*>(turned.GetData()[0].get());
    // Mirrored to (-1000, 0), turned to (0, -1000), then moved.
    EXPECT_EQ(line->m_ptEnd, CPoint(10000, -1000));
    // The same steps for the text: mirroring leaves (0, 2000) alone as its x is 0, the turn takes
    // it to (-2000, 0), and the move by 10000 to (8000, 0). The order matters: turning before
    // mirroring would put the line's end at (10000, 1000) instead.
    EXPECT_EQ(static_cast<CVoDataText*>(turned.GetData()[1].get())->GetReference(), CPoint(8000, 0));
    EXPECT_EQ(turned.GetReferencePoint(), CPoint(10000, 0));
}

// Here the collection to be replaced is itself the symbol in the map. Clearing its members before
// copying from the symbol would leave it empty, so the copies have to be made first.
TEST(DataCollectionTest, ReplaceBySymbolWithItsOwnSymbolKeepsTheMembers)
{
    SymbolCollectionMap symbols = MakeSymbols();
    CVoDataCollection& symbol = *symbols.at("relay");
    ASSERT_TRUE(symbol.ReplaceBySymbol(symbols, "relay", 0.0f, false));
    EXPECT_EQ(KindsOf(symbol), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_TEXT}));
}

TEST(DataCollectionTest, ReplaceBySymbolLooksTheNameUpInTheSymbolCache)
{
    CVoDataCollection instance;
    instance.SetReferencePoint(CPoint(100, 200));
    instance.AddData(MakeLine(1, 1, 2, 2));
    EXPECT_FALSE(instance.ReplaceBySymbol("relay-for-cache-test", 0.0f, false));
    EXPECT_EQ(KindsOf(instance), (std::vector<ObjectType>{OBJECT_LINE}));

    SymbolCollectionMap symbols = MakeSymbols();
    // The global map outlives this test, so the name is one no other test uses. The entry is
    // erased before the result is asserted, because a failing ASSERT leaves the function at once
    // and would leave the symbol behind.
    SymbolMap["relay-for-cache-test"] = std::move(symbols.at("relay"));
    const bool bReplaced = instance.ReplaceBySymbol("relay-for-cache-test", 0.0f, false);
    SymbolMap.erase("relay-for-cache-test");
    ASSERT_TRUE(bReplaced);
    EXPECT_EQ(KindsOf(instance), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_TEXT}));
    EXPECT_EQ(static_cast<CVoDataLine*>(instance.GetData()[0].get())->m_ptEnd, CPoint(1100, 200));
}

class DataCollectionArchiveTest : public testing::Test {
protected:
    // Runs once before the first test of this suite. Reading an object back goes by the class name
    // in the record, so the classes have to be registered first. Observed makes the same call on
    // its own, so it must bear being repeated.
    static void SetUpTestSuite() { RegisterDrawingClasses(); }
};

TEST_F(DataCollectionArchiveTest, RecordHoldsTheFieldsInOrderThenTheMembers)
{
    CVoDataCollection collection;
    collection.SetDataID(DATAID_SYMBOL_INSTANCE);
    collection.SetAuxValue(2);
    // The values are picked to show the layout: -1 fills its field with 0xFF, and 0x01020304 comes
    // out as 04 03 02 01, so the lowest byte is stored first. Seven fields of four bytes and a
    // two-byte member count make 30 bytes.
    collection.SetReferencePoint(CPoint(-1, 0x01020304));
    collection.SetKind(KIND_CABLE);
    collection.SetComponentID(77);
    collection.SetIndex(-2);
    collection.SetVisible(false);
    collection.SetSelectable(false);

    Bytes bytes = StoreRecord(collection);
    const Bytes expected = {
        0x4C, 0x04, 0x00, 0x00,  // DataID 1100
        0x02, 0x00, 0x00, 0x00,  // AuxValue
        0xFF, 0xFF, 0xFF, 0xFF,  // reference x
        0x04, 0x03, 0x02, 0x01,  // reference y
        0x7E, 0x04, 0x00, 0x00,  // Kind 1150
        0x4D, 0x00, 0x00, 0x00,  // ComponentID
        0xFE, 0xFF, 0xFF, 0xFF,  // Index
        0x00, 0x00,              // no members
    };
    EXPECT_EQ(bytes, expected);
    // Neither flag has a place in the record. Storing turns both back on in the collection that is
    // stored, not merely in the one read back, and loading turns visibility on even if it was off
    // before. Hidden state is thus lost on saving.
    EXPECT_TRUE(collection.IsVisible());
    EXPECT_TRUE(collection.IsSelectable());

    CVoDataCollection read;
    read.SetVisible(false);
    Archive in(bytes, Archive::Mode::Load);
    read.Serialize(in);
    EXPECT_EQ(read.GetDataID(), DATAID_SYMBOL_INSTANCE);
    EXPECT_EQ(read.GetAuxValue(), 2);
    EXPECT_EQ(read.GetReferencePoint(), CPoint(-1, 0x01020304));
    EXPECT_EQ(read.GetKind(), KIND_CABLE);
    EXPECT_EQ(read.GetComponentID(), 77);
    EXPECT_EQ(read.GetIndex(), -2);
    EXPECT_TRUE(read.IsVisible());
    EXPECT_EQ(in.GetBytesLeft(), 0u);
}

TEST_F(DataCollectionArchiveTest, MembersTravelAsPolymorphicObjectsAndComeBackInOrder)
{
    CVoDataCollection collection;
    collection.AddData(MakeLine(0, 0, 1000, 2000));
    collection.AddData(MakeText("X1", 500, 500));
    collection.AddData(MakeLine(3, 4, 5, 6));
    collection.AddData(CVoDataPolygon::CreateRectangle(0, 0, 100, 100, true, kBlue, kBlack, 350));

    Bytes bytes = StoreObjectRecord(collection);
    // The first member's class record follows the count: new class, schema 1, its name.
    const std::string lineName = "CVoDataLine";
    // The object's own class record comes first: mark, schema and name length of two bytes each,
    // then the 17 letters of the name. With the seven fields of four bytes this puts the member
    // count at byte 51, and the first member's class record two bytes later.
    const std::size_t countAt = 2 + 2 + 2 + std::string("CVoDataCollection").size() + 7 * 4;
    ASSERT_GT(bytes.size(), countAt + 8 + lineName.size());
    EXPECT_EQ(bytes[countAt], 4);
    EXPECT_EQ(bytes[countAt + 1], 0);
    EXPECT_EQ(bytes[countAt + 2], 0xFF);
    EXPECT_EQ(bytes[countAt + 3], 0xFF);
    EXPECT_EQ(bytes[countAt + 4], 1);
    EXPECT_EQ(bytes[countAt + 6], lineName.size());
    EXPECT_EQ(std::string(bytes.begin() + countAt + 8, bytes.begin() + countAt + 8 + lineName.size()), lineName);

    Archive in(bytes, Archive::Mode::Load);
    const auto read = in.ReadObject<CVoDataCollection>();
    ASSERT_TRUE(read);
    // The second line comes after its class has already been met in the record and has to be read
    // back as a line as well, with its own end point.
    EXPECT_EQ(KindsOf(*read), (std::vector<ObjectType>{OBJECT_LINE, OBJECT_TEXT, OBJECT_LINE, OBJECT_POLYGON}));
    EXPECT_EQ(static_cast<CVoDataLine*>(read->GetData()[2].get())->m_ptEnd, CPoint(5, 6));
    EXPECT_EQ(static_cast<CVoDataText*>(read->GetData()[1].get())->GetValue(), "X1");
    EXPECT_EQ(read->GetData()[3]->GetPenColor(), kBlue);
    EXPECT_EQ(read->GetBoundingRect(), collection.GetBoundingRect());
}

TEST_F(DataCollectionArchiveTest, ADamagedRecordChangesNothing)
{
    CVoDataCollection collection;
    collection.SetComponentID(5);
    collection.AddData(MakeLine(0, 0, 1000, 2000));
    collection.AddData(MakeText("X1", 500, 500));
    Bytes bytes = StoreRecord(collection);
    // The cuts hit the record early, in the middle and one byte before its end. In the last case
    // the fields and the first line have been read in full before the text fails.
    for (std::size_t cut : {std::size_t{10}, bytes.size() / 2, bytes.size() - 1}) {
        Bytes truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        CVoDataCollection target;
        target.SetComponentID(-9);
        target.AddData(MakeLine(1, 1, 2, 2));
        Archive in(truncated, Archive::Mode::Load);
        EXPECT_THROW(target.Serialize(in), ArchiveException) << cut;
        // Serialize may hand over what it read only after the last member has arrived. If it
        // assigned fields on the way, the last cut would leave component ID 5 in a target that
        // still has its old members.
        EXPECT_EQ(target.GetComponentID(), -9) << cut;
        EXPECT_EQ(KindsOf(target), (std::vector<ObjectType>{OBJECT_LINE})) << cut;
    }
}

// A frame of every kind of member: lines, texts with and without formulas, a filled shape, a
// hidden marker, a symbol frame and a tag text.
std::unique_ptr<CVoDataCollection> MakeFrame()
{
    auto frame = std::make_unique<CVoDataCollection>();
    frame->SetDataID(DATAID_TITLE_BLOCK);
    // Later tests address members by position: the page text is third, the filled shape fourth,
    // the project name fifth, and there are nine in all. Adding or moving a member here changes
    // those positions and the expected counts.
    frame->AddData(MakeLine(0, 0, 47500, 0));
    frame->AddData(MakeText("1", 5000, 33000));
    frame->AddData(MakeText("", 40300, 1500))->SetFormula("Pagina [PageID]");
    auto box = std::make_unique<CVoDataPolygon>();
    for (const CPoint& point : {CPoint(100, 100), CPoint(900, 100), CPoint(900, 900)})
        box->AddVertex(point.x, point.y);
    box->SetFilled(true);
    frame->AddData(std::move(box));
    frame->AddData(MakeText("", 20000, 2000))->SetFormula("[ProjectName]");
    frame->AddData(MakeLine(0, 3000, 47500, 3000))->SetDataID(DATAID_HIDDEN);
    frame->AddData(MakeLine(-10, -10, 50000, 34000))->SetDataID(DATAID_SYMBOL_FRAME);
    frame->AddData(MakeText("Q1", 700, 700, DATAID_TAG_TEXT));
    frame->AddData(MakeLine(47500, 0, 47500, 33800));
    return frame;
}

// What a reader of the collection gets from it: its record, its drawing XML, what it draws, its
// rectangles, its length and pen colour, and which member a point hits.
std::vector<std::string> Observed(CVoDataCollection& collection)
{
    // The tests that call this are not part of the archive suite, so its setup can't be relied on
    // for registering the classes.
    RegisterDrawingClasses();
    std::vector<std::string> seen;
    const Bytes bytes = StoreRecord(collection);
    seen.emplace_back(bytes.begin(), bytes.end());
    XmlDocument document;
    const XmlNode root = document.GetRoot();
    collection.WriteXml(document, root);
    seen.push_back(document.SaveString());
    CRecordingDC dc;
    collection.Draw(dc);
    collection.DrawOutline(dc);
    // Each recorded call becomes one string with its name, text and points. Comparing the lists
    // then notices a change in drawing order or a single shifted coordinate, not only a missing
    // call.
    for (const CDcCall& call : dc.Calls()) {
        std::string line = call.name + " " + call.text;
        for (const CPoint& point : call.points)
            line += " " + std::to_string(point.x) + "," + std::to_string(point.y);
        seen.push_back(line);
    }
    for (const CRect& rect :
         {collection.GetBoundingRect(), collection.GetBodyRect(), collection.GetFrameRect(), collection.GetInkRect()})
        seen.push_back(std::to_string(rect.left) + " " + std::to_string(rect.top) + " " + std::to_string(rect.right) +
                       " " + std::to_string(rect.bottom));
    seen.push_back(std::to_string(collection.GetLength()) + " " + std::to_string(collection.GetMainPenColor()));
    std::size_t index = 0;
    // Members walks the primitives themselves, also those inside a group, where GetData would show
    // the group as one entry. The hit is compared by address, so HitTestData has to return the
    // primitive and not the group around it.
    for (const CVoData* data : collection.Members()) {
        if (data == collection.HitTestData(800, 500, 10))
            seen.push_back("hit " + std::to_string(index));
        ++index;
    }
    seen.push_back("members " + std::to_string(index));
    return seen;
}

// Grouped, the members show, draw, write and store as they did one by one, and a change made
// through the collection comes out the same too.
TEST(DataCollectionTest, GroupedMembersAreSeenAsTheyWereOneByOne)
{
    using Change = void (*)(CVoDataCollection&);
    // Each change is applied to a grouped and an ungrouped frame alike. The lambdas capture
    // nothing and so convert to plain function pointers. The fourth member, removed by address, is
    // found by walking Members, which works whether or not it sits in a group.
    const std::pair<const char*, Change> changes[] = {
        {"none", [](CVoDataCollection&) {}},
        {"offset", [](CVoDataCollection& c) { c.Offset(300, -200); }},
        {"colour", [](CVoDataCollection& c) { c.SetColor(kBlue); }},
        {"tag removed", [](CVoDataCollection& c) { EXPECT_TRUE(c.RemoveDataByID(DATAID_TAG_TEXT)); }},
        {"member removed", [](CVoDataCollection& c) { EXPECT_TRUE(c.RemoveData(*std::next(c.Members().begin(), 3))); }},
        {"resolved",
         [](CVoDataCollection& c) {
             const PropertyMap page{{"PageID", "4"}, {"ProjectName", "Villa"}};
             c.ResolveFormulas(std::vector<const PropertyMap*>{&page}, false);
         }},
        {"resolved with a cache",
         [](CVoDataCollection& c) {
             const PropertyMap page{{"PageID", "4"}, {"ProjectName", "Villa"}};
             ResolvedTextCache cache;
             c.ResolveFormulas(std::vector<const PropertyMap*>{&page}, false, cache);
         }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The two frames are built separately and share nothing, so any difference comes from the
        // grouping. All nine members go into one group, and the count of 1 proves that the
        // comparison really runs on a grouped frame.
        std::unique_ptr<CVoDataCollection> flat = MakeFrame();
        std::unique_ptr<CVoDataCollection> grouped = MakeFrame();
        grouped->GroupMembers();
        ASSERT_EQ(grouped->GetCount(), 1u);
        change(*flat);
        change(*grouped);
        EXPECT_EQ(Observed(*grouped), Observed(*flat));
        // A clone is flat again.
        EXPECT_EQ(grouped->Clone()->GetCount(), flat->GetCount());
    }
}

// Copies share a group until one of them changes: the change reaches that copy alone, and only
// the runs held by another copy become groups.
TEST(DataCollectionTest, ACopyHoldingAGroupChangesApartFromTheOthers)
{
    std::unique_ptr<CVoDataCollection> source = MakeFrame();
    source->GroupMembers();
    std::unique_ptr<CVoDataCollection> first = source->ShareClone();
    std::unique_ptr<CVoDataCollection> second = source->ShareClone();
    ASSERT_EQ(first->GetData().front().get(), second->GetData().front().get());
    // The full view of second is taken before first changes. Comparing it afterwards covers
    // record, XML, drawing and rectangles at once, not just the moved points.
    const std::vector<std::string> before = Observed(*second);

    first->Offset(5, 5);
    // The move opens the group in first into nine members of its own; second must still hold the
    // very group that the source holds.
    EXPECT_EQ(first->GetCount(), 9u);
    EXPECT_EQ(Observed(*second), before);
    EXPECT_EQ(second->GetData().front().get(), source->GetData().front().get());

    // Only the page number differs from page to page: the runs around it become groups, which
    // the copies of that page hold in turn.
    const PropertyMap project{{"ProjectName", "Villa"}};
    const PropertyMap one{{"PageID", "1"}};
    const PropertyMap two{{"PageID", "2"}};
    ResolvedTextCache cache;
    second->ResolveFormulas(std::vector<const PropertyMap*>{&project, &one}, false, cache);
    // Page text and project name now differ from the source's, so the group had to be opened here,
    // and GetCount shows the nine members again. Nothing groups them until GroupSharedMembers is
    // called.
    EXPECT_EQ(second->GetCount(), 9u);
    std::unique_ptr<CVoDataCollection> third = second->ShareClone();
    third->ResolveFormulas(std::vector<const PropertyMap*>{&project, &two}, false, cache);
    // Between second and third only the page text differs. The two members before it and the six
    // after it are held by both, so they form two groups with the text alone between them: three
    // entries.
    third->GroupSharedMembers();
    ASSERT_EQ(third->GetCount(), 3u);
    const auto pageText = [](const CVoDataCollection& c) {
        return static_cast<const CVoDataText*>(*std::next(c.Members().begin(), 2));
    };
    EXPECT_EQ(pageText(*third), third->GetData()[1].get());
    EXPECT_EQ(pageText(*third)->GetValue(), "Pagina 2");
    EXPECT_EQ(pageText(*second)->GetValue(), "Pagina 1");
    std::unique_ptr<CVoDataCollection> fourth = third->ShareClone();
    const PropertyMap three{{"PageID", "3"}};
    fourth->ResolveFormulas(std::vector<const PropertyMap*>{&project, &three}, false, cache);
    // Resolving the fourth copy changes its page text only. The groups around it come out as they
    // were, so they stay the same objects as in third instead of being built anew.
    fourth->GroupSharedMembers();
    ASSERT_EQ(fourth->GetCount(), 3u);
    EXPECT_EQ(fourth->GetData()[0].get(), third->GetData()[0].get());
    EXPECT_EQ(fourth->GetData()[2].get(), third->GetData()[2].get());
    EXPECT_EQ(pageText(*fourth)->GetValue(), "Pagina 3");
    EXPECT_EQ(pageText(*third)->GetValue(), "Pagina 2");
    // The name is resolved once and held by every page.
    EXPECT_EQ(*std::next(fourth->Members().begin(), 4), *std::next(second->Members().begin(), 4));

    // Two holders are let go before the last change, which shows that the rest do not depend on
    // them. The move then opens the groups in fourth alone: its first line starts at (0, 7), while
    // the one in third stays at (0, 0).
    second.reset();
    source.reset();
    fourth->Offset(0, 7);
    EXPECT_EQ(static_cast<const CVoDataLine*>(*third->Members().begin())->m_ptStart, CPoint(0, 0));
    EXPECT_EQ(static_cast<const CVoDataLine*>(*fourth->Members().begin())->m_ptStart, CPoint(0, 7));
}

}  // namespace
