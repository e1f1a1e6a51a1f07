/*
 * Tests how a sheet turns a device point into the object, primitive or vertex under it, and how
 * its searches by ID and by rectangle keep up with edits. The fixture holds a sheet, a device
 * context and a client rectangle; tests fill the sheet through small builders and probe it in page
 * units, which Device converts to pixels. In FindComponentAt the higher Index wins, then the
 * nearer reference point, then the earlier object. The index test runs a list of edits in a fixed
 * order, each acting on what the previous ones left, and compares the searches with answers worked
 * out from the object list.
 */
#include "drawing/Paper.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "drawing/ProgramData.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "support/ScopedOverride.h"

namespace {

// A sheet of 96 x 96 mm in the page view over a client of 1000 x 1000 pixels: one pixel is
// exactly 100 units, so page points on whole pixels travel through device points unchanged.
class PickingTest : public testing::Test {
protected:
    CRecordingDC dc{CSize(1000, 1000)};
    // Device subtracts from this height, so changing one without the other would shift the probes.
    const CRect client{0, 0, 1000, 1000};
    CVoPaper sheet;
    // The pick depends on this variable, which lives outside the sheet, so each test starts with
    // it false; the exclusion test then assigns it directly case by case.
    ScopedOverride<bool> m_excludeRooms{ExcludeRoomsFromPick, false};

    void SetUp() override
    {
        // A room's outline is picked within half the snap size set here, 500 units or five pixels,
        // so probes 300 and 600 units away fall on either side of the limit.
        ASSERT_TRUE(sheet.SetPageSize(96000, 96000));
        ASSERT_TRUE(sheet.SetSnapSize(1000));
    }

    // Device y grows downwards and page y upwards, hence the subtraction: page (12300, 45600)
    // becomes pixel (123, 544). The integer division drops anything below 100, so pass multiples
    // of 100, or the probe lands on a different point from the one written.
    static CPoint Device(int x, int y) { return CPoint(x / 100, 1000 - y / 100); }

    // The defaults stand for a first click, with no current component and with backgrounds and
    // buildings left in. The result is a component ID, or -1 when nothing is hit.
    int Pick(int x, int y, int nCurrent = -1, bool bExclude = false)
    {
        return sheet.FindComponentAt(dc, client, Device(x, y), nCurrent, bExclude);
    }

    // The reference point is given separately from the rectangle, so a test can tell what is hit
    // from what is nearest. The caller owns the object until it is moved into a sheet.
    static std::unique_ptr<CVoDataCollection> Symbol(int nComponentID, int nIndex, CRect rect, CPoint reference,
                                                     ObjectKind nKind = KIND_NONE)
    {
        auto object = std::make_unique<CVoDataCollection>();
        object->SetDataID(DATAID_SYMBOL_INSTANCE);
        object->SetKind(nKind);
        object->SetComponentID(nComponentID);
        object->SetIndex(nIndex);
        object->SetReferencePoint(reference);
        object->AddData(CVoDataPolygon::CreateRectangle(rect.left, rect.top, rect.right, rect.bottom, false, 0, 0, 0));
        return object;
    }

    // A table of edits of the sheet's objects, after each of which the index finds what a walk
    // finds.
    void ExpectIndexFollowsEveryChange();

    static std::unique_ptr<CVoDataLine> Line(int x1, int y1, int x2, int y2)
    {
        auto line = std::make_unique<CVoDataLine>();
        line->SetStart(x1, y1);
        line->SetEnd(x2, y2);
        return line;
    }
};

TEST_F(PickingTest, DeviceHelperMatchesTheSheetMapping)
{
    // Uses the same context and client as the picks, so the mapping checked here is the one the
    // other probes rely on. If this fails, look here before the other expected values.
    sheet.PrepareDC(dc, client);
    EXPECT_EQ(dc.DPtoLP(Device(12300, 45600)), CPoint(12300, 45600));
}

TEST_F(PickingTest, HigherIndexWinsWhereverBothAreHit)
{
    struct Probe {
        CPoint at;
        int expected;
    };
    // The first point is exactly the lower object's reference point, so nearness would give 1, yet
    // Index 5 beats Index 2 and gives 2. The second and third points lie in one rectangle alone,
    // the fourth in both, the last in neither.
    const Probe probes[] = {
        {{25000, 25000}, 2}, {{15000, 15000}, 1}, {{35000, 35000}, 2}, {{29000, 21000}, 2}, {{50000, 50000}, -1},
    };
    // Adding the pair in both orders shows that Index decides and not the drawing order.
    for (const bool bHighFirst : {false, true}) {
        CVoPaper& page = sheet;
        // Both passes share the fixture's sheet, so the first pass's objects have to go before the
        // second adds its own.
        while (page.GetObjectCount() > 0)
            page.RemoveObject(page.GetObjects().front().get());
        auto pLow = Symbol(1, 2, CRect(10000, 10000, 30000, 30000), CPoint(25000, 25000));
        auto pHigh = Symbol(2, 5, CRect(20000, 20000, 40000, 40000), CPoint(40000, 40000));
        if (bHighFirst) {
            page.AddObject(std::move(pHigh));
            page.AddObject(std::move(pLow));
        } else {
            page.AddObject(std::move(pLow));
            page.AddObject(std::move(pHigh));
        }
        for (const Probe& probe : probes)
            EXPECT_EQ(Pick(probe.at.x, probe.at.y), probe.expected) << probe.at.x << (bHighFirst ? " high first" : "");
    }
}

TEST_F(PickingTest, AtEqualIndexTheNearestReferencePointWinsAndTiesKeepTheEarlier)
{
    // The rectangles and Index values are equal, so only the reference points differ. At (12000,
    // 12000) the distances are about 2828 and 25456, which gives 1; at (20000, 20000) both are
    // about 14142, and the object added first stays.
    sheet.AddObject(Symbol(1, 3, CRect(0, 0, 40000, 40000), CPoint(10000, 10000)));
    sheet.AddObject(Symbol(2, 3, CRect(0, 0, 40000, 40000), CPoint(30000, 30000)));
    EXPECT_EQ(Pick(12000, 12000), 1);
    EXPECT_EQ(Pick(28000, 28000), 2);
    EXPECT_EQ(Pick(20000, 20000), 1);

    // The same two objects in the opposite order: the tie now goes to 2, so it is settled by order
    // and not by the lower ID.
    CVoPaper swapped;
    swapped.SetPageSize(96000, 96000);
    swapped.AddObject(Symbol(2, 3, CRect(0, 0, 40000, 40000), CPoint(30000, 30000)));
    swapped.AddObject(Symbol(1, 3, CRect(0, 0, 40000, 40000), CPoint(10000, 10000)));
    EXPECT_EQ(swapped.FindComponentAt(dc, client, Device(20000, 20000), -1, false), 2);
}

TEST_F(PickingTest, ClickingAgainOnAStackCyclesThroughItAndEndsWithNone)
{
    // Equal Index and equal reference points leave only the order of adding to arrange the stack.
    for (int nID : {10, 11, 12})
        sheet.AddObject(Symbol(nID, 0, CRect(0, 0, 20000, 20000), CPoint(10000, 10000)));
    // Each pair is the current component and the expected pick. The pick moves on to the one after
    // the current; after 12 comes -1, from which the next click starts over at 10. An ID that is
    // not in the stack, such as 99, acts like no current one.
    const std::pair<int, int> clicks[] = {{-1, 10}, {10, 11}, {11, 12}, {12, -1}, {99, 10}};
    for (const auto& [nCurrent, nExpected] : clicks)
        EXPECT_EQ(Pick(5000, 5000, nCurrent), nExpected) << "current " << nCurrent;
}

TEST_F(PickingTest, ExcludedObjectsAreNeverPickedAndDoNotHideThoseBelow)
{
    // An expected 7 means the object under test was picked, and 1 that it was passed over and the
    // symbol below found. bExcludeRooms drops rooms alone; bExcludeFlag drops backgrounds and
    // buildings but leaves rooms.
    struct Case {
        const char* name;
        int nDataID;
        ObjectKind nKind;
        bool bSelectable;
        bool bExcludeRooms;
        bool bExcludeFlag;
        int expected;
    };
    // The object under test lies over a plain symbol of lower Index; the probe is on its outline.
    const Case cases[] = {
        {"plain", DATAID_SYMBOL_INSTANCE, KIND_NONE, true, false, false, 7},
        {"not selectable", DATAID_SYMBOL_INSTANCE, KIND_NONE, false, false, false, 1},
        {"a drawing", DATAID_DRAWING, KIND_NONE, true, false, false, 1},
        {"a title block", DATAID_TITLE_BLOCK, KIND_NONE, true, false, false, 1},
        {"room", DATAID_SYMBOL_INSTANCE, KIND_ROOM, true, false, false, 7},
        {"room, rooms excluded", DATAID_SYMBOL_INSTANCE, KIND_ROOM, true, true, false, 1},
        {"room, backgrounds excluded", DATAID_SYMBOL_INSTANCE, KIND_ROOM, true, false, true, 7},
        {"background", DATAID_SYMBOL_INSTANCE, KIND_BACKGROUND, true, false, false, 7},
        {"background, excluded", DATAID_SYMBOL_INSTANCE, KIND_BACKGROUND, true, false, true, 1},
        {"building", DATAID_SYMBOL_INSTANCE, KIND_BUILDING, true, false, false, 7},
        {"building, excluded", DATAID_SYMBOL_INSTANCE, KIND_BUILDING, true, false, true, 1},
        {"building, rooms excluded", DATAID_SYMBOL_INSTANCE, KIND_BUILDING, true, true, false, 7},
    };
    for (const Case& c : cases) {
        CVoPaper page;
        page.SetPageSize(96000, 96000);
        page.SetSnapSize(1000);
        page.AddObject(Symbol(1, 1, CRect(0, 0, 50000, 50000), CPoint(25000, 25000)));
        // Index 9 against 1 makes this object win whenever it may be picked, so the data ID, kind
        // and flags alone settle the result.
        auto pObject = Symbol(7, 9, CRect(10000, 10000, 40000, 40000), CPoint(20000, 20000), c.nKind);
        pObject->SetDataID(c.nDataID);
        pObject->SetSelectable(c.bSelectable);
        page.AddObject(std::move(pObject));
        ExcludeRoomsFromPick = c.bExcludeRooms;
        // The probe is on the left edge, x = 10000. A room is picked only near its outline, and a
        // symbol's left edge still counts as inside, so one point serves every case.
        EXPECT_EQ(page.FindComponentAt(dc, client, Device(10000, 20000), -1, c.bExcludeFlag), c.expected) << c.name;
    }
}

TEST_F(PickingTest, ARoomIsPickedNearItsOutlineAndFoundAnywhereInside)
{
    auto pRoom = std::make_unique<CVoDataCollection>();
    pRoom->SetDataID(DATAID_SYMBOL_INSTANCE);
    pRoom->SetKind(KIND_ROOM);
    pRoom->SetComponentID(40);
    auto pOutline = std::make_unique<CVoDataPolygon>();
    // The outline is an L: a bar from (10000, 10000) to (50000, 30000), with an arm up to y =
    // 50000 between x = 10000 and x = 30000. Its bounding rectangle also covers (40000, 40000), so
    // a check of the rectangle alone would find the room in the notch.
    for (const CPoint p : {CPoint(10000, 10000), CPoint(50000, 10000), CPoint(50000, 30000), CPoint(30000, 30000),
                           CPoint(30000, 50000), CPoint(10000, 50000)})
        pOutline->AddVertex(p.x, p.y);
    pRoom->AddData(std::move(pOutline));
    // This gives the search at (65000, 65000) an object to turn down because it is not a room.
    sheet.AddObject(Symbol(1, 0, CRect(60000, 60000, 70000, 70000), CPoint(65000, 65000)));
    sheet.AddObject(std::move(pRoom));

    EXPECT_EQ(Pick(10300, 20000), 40);  // within half the snap size of the outline
    EXPECT_EQ(Pick(10600, 20000), -1);
    EXPECT_EQ(Pick(20000, 20000), -1);  // inside, away from the outline

    // The value goes back to 77 between searches, so that a 40 left by an earlier one cannot pass
    // for a new result. A search that finds nothing must leave it as it was.
    int nComponentID = 77;
    EXPECT_TRUE(sheet.FindRoomAt(20000, 20000, nComponentID));
    EXPECT_EQ(nComponentID, 40);
    nComponentID = 77;
    EXPECT_TRUE(sheet.FindRoomAt(45000, 15000, nComponentID));
    EXPECT_EQ(nComponentID, 40);
    nComponentID = 77;
    // The notch of the L is outside.
    EXPECT_FALSE(sheet.FindRoomAt(40000, 40000, nComponentID));
    EXPECT_FALSE(sheet.FindRoomAt(65000, 65000, nComponentID));
    EXPECT_EQ(nComponentID, 77);
}

TEST_F(PickingTest, CablesCompareTheirDistanceFromThePageOrigin)
{
    // Both cables pass through the probe. By reference points the second would be nearer; a
    // cable's distance is taken from (0, 0), the same for both, so the first stays.
    auto pFar = std::make_unique<CVoDataCollection>();
    pFar->SetDataID(DATAID_SYMBOL_INSTANCE);
    pFar->SetKind(KIND_CABLE);
    pFar->SetComponentID(50);
    pFar->SetReferencePoint(CPoint(90000, 90000));
    pFar->AddData(Line(10000, 20000, 40000, 20000));
    auto pNear = std::make_unique<CVoDataCollection>();
    pNear->SetDataID(DATAID_SYMBOL_INSTANCE);
    pNear->SetKind(KIND_CABLE);
    pNear->SetComponentID(51);
    pNear->SetReferencePoint(CPoint(20000, 20000));
    pNear->AddData(Line(20000, 10000, 20000, 40000));
    sheet.AddObject(std::move(pFar));
    sheet.AddObject(std::move(pNear));
    // The probe is 100 units from each line, so both are hit, and neither object was given an
    // Index, which leaves the distance to choose between them.
    EXPECT_EQ(Pick(20100, 20100), 50);
    // Here the vertical line is 100 units away and the horizontal one 15000; the next probe is
    // 5000 units from both and hits neither.
    EXPECT_EQ(Pick(20100, 35000), 51);
    EXPECT_EQ(Pick(25000, 25000), -1);
}

TEST_F(PickingTest, SymbolsAreHitInsideTheirInkLeavingOutTheRightAndTopEdges)
{
    sheet.AddObject(Symbol(3, 0, CRect(10000, 10000, 20000, 20000), CPoint(15000, 15000)));
    EXPECT_EQ(Pick(10000, 10000), 3);
    // One pixel short of the right and top edges, so still inside; at 20000 on either axis the
    // pick misses.
    EXPECT_EQ(Pick(19900, 19900), 3);
    EXPECT_EQ(Pick(20000, 15000), -1);
    EXPECT_EQ(Pick(15000, 20000), -1);
    // One pixel to the left of the ink already misses: symbols do not get the margin that a room's
    // outline has.
    EXPECT_EQ(Pick(9900, 15000), -1);
}

TEST_F(PickingTest, CrossReferencesPageDataAndTagTexts)
{
    auto pMark = std::make_unique<CVoDataCollection>();
    pMark->SetDataID(DATAID_CROSS_REFERENCE);
    pMark->SetIndex(12);
    pMark->AddData(CVoDataPolygon::CreateRectangle(10000, 10000, 20000, 20000, false, 0, 0, 0));
    sheet.AddObject(std::move(pMark));
    // The result is the mark's Index, not a component ID. The right edge is left out, as it is for
    // symbols.
    EXPECT_EQ(sheet.FindCrossReferenceAt(dc, client, Device(15000, 15000)), 12);
    EXPECT_EQ(sheet.FindCrossReferenceAt(dc, client, Device(20000, 15000)), -1);
    EXPECT_EQ(sheet.FindCrossReferenceAt(dc, client, Device(5000, 5000)), -1);

    // The returned pointers identify the primitives once the sheet has taken them over, and the
    // hit tests are compared with them.
    CVoData* pLower = sheet.AddData(Line(30000, 30000, 60000, 30000));
    CVoData* pUpper = sheet.AddData(Line(40000, 30000, 40000, 60000));
    // Both lines pass through this point and the one added later wins. Below, 200 units off the
    // lower line is still a hit, while 1000 units off gives null.
    EXPECT_EQ(sheet.HitTestPageData(dc, client, Device(40000, 30000)), pUpper);
    EXPECT_EQ(sheet.HitTestPageData(dc, client, Device(50000, 30200)), pLower);
    EXPECT_EQ(sheet.HitTestPageData(dc, client, Device(50000, 31000)), nullptr);

    auto pInstance = Symbol(60, 0, CRect(70000, 70000, 80000, 80000), CPoint(75000, 75000));
    auto pTag = CVoDataText::CreateText("L1", 72000, 82000, 2000, HALIGN_LEFT, VALIGN_BOTTOM);
    pTag->SetDataID(DATAID_TAG_TEXT);
    pInstance->AddData(std::move(pTag));
    CVoDataCollection* pTagged = sheet.AddObject(std::move(pInstance));

    int nComponentID = -5;
    bool bFound = false;
    // A hit returns the text's own position, (72000, 82000), not the probed point, along with the
    // component ID of the instance that holds the text.
    EXPECT_EQ(sheet.FindTagTextAt(dc, client, Device(72500, 82000), nComponentID, bFound), CPoint(72000, 82000));
    EXPECT_TRUE(bFound);
    EXPECT_EQ(nComponentID, 60);

    nComponentID = -5;
    // Set to true before a probe that misses: the search neither clears the flag nor touches the
    // ID, and it hands the probed point back. A caller therefore has to set both before the call.
    bFound = true;
    EXPECT_EQ(sheet.FindTagTextAt(dc, client, Device(74000, 82000), nComponentID, bFound), CPoint(74000, 82000));
    EXPECT_TRUE(bFound);
    EXPECT_EQ(nComponentID, -5);

    // The instance's selectable flag governs its tag text as well, so a point that was a hit above
    // now misses.
    pTagged->SetSelectable(false);
    bFound = false;
    EXPECT_EQ(sheet.FindTagTextAt(dc, client, Device(72500, 82000), nComponentID, bFound), CPoint(72500, 82000));
    EXPECT_FALSE(bFound);
}

TEST_F(PickingTest, BackgroundLinesComeFromBackgroundDrawingsOnly)
{
    auto pSymbol = std::make_unique<CVoDataCollection>();
    pSymbol->SetDataID(DATAID_SYMBOL_INSTANCE);
    pSymbol->AddData(Line(0, 20000, 90000, 20000));
    sheet.AddObject(std::move(pSymbol));
    // The line is only 300 units away, but its object is not a background.
    EXPECT_EQ(sheet.FindBackgroundLineAt(dc, client, Device(30000, 20300)), nullptr);

    auto pFirst = std::make_unique<CVoDataCollection>();
    pFirst->SetKind(KIND_BACKGROUND);
    // AddData hands back the base type; the cast holds because Line always creates a CVoDataLine.
    auto* pWall = static_cast<CVoDataLine*>(pFirst->AddData(Line(0, 20000, 90000, 20000)));
    auto pSecond = std::make_unique<CVoDataCollection>();
    pSecond->SetKind(KIND_BACKGROUND);
    auto* pOther = static_cast<CVoDataLine*>(pSecond->AddData(Line(30000, 0, 30000, 90000)));
    sheet.AddObject(std::move(pFirst));
    sheet.AddObject(std::move(pSecond));

    EXPECT_EQ(sheet.FindBackgroundLineAt(dc, client, Device(30000, 20300)), pWall);
    // Only the first background drawing is searched.
    EXPECT_EQ(sheet.FindBackgroundLineAt(dc, client, Device(30300, 50000)), nullptr);

    std::vector<CVoDataLine*> lines;
    // Takes page coordinates without a device context and, unlike the single search, goes through
    // both backgrounds. The point is where the two lines cross, and the results come in drawing
    // order.
    sheet.CollectBackgroundLinesAt(30000, 20000, lines);
    EXPECT_EQ(lines, (std::vector<CVoDataLine*>{pWall, pOther}));
}

// The sheet finds an object's symbol and the channels in a rectangle from its index: after each
// change of its objects it finds what the walk over them in drawing order finds, the first of a
// repeated ID included, on a sheet of a few objects and on one of enough to be indexed.
TEST_F(PickingTest, SymbolInstancesAndChannelsFollowEveryChangeOfTheObjects)
{
    // The last edit reads the sheet back from an archive, where classes are found by their
    // registered names.
    RegisterDrawingClasses();
    for (const int fillers : {0, 64}) {
        SCOPED_TRACE(fillers);
        // The second pass would otherwise start with the objects that the first one left behind.
        while (!sheet.GetObjects().empty())
            sheet.RemoveObject(sheet.GetObjects().back().get());
        // Apart from the objects of the steps, every eighth a channel.
        for (int i = 0; i < fillers; ++i) {
            // Filler IDs start at 100, clear of the 1 to 13 that the edits use, and their squares
            // start at 3000, clear of the box at the origin. With 64 fillers there are 8 channels:
            // 0, 8 and so on up to 56.
            const CRect far(3000 + i * 100, 3000, 3100 + i * 100, 3100);
            sheet.AddObject(Symbol(100 + i, 0, far, CPoint(), i % 8 == 0 ? KIND_CHANNEL : KIND_NONE));
        }
        ExpectIndexFollowsEveryChange();
    }
}

void PickingTest::ExpectIndexFollowsEveryChange()
{
    // The expected answer for FindSymbolInstance: the first match in drawing order, or null. The
    // edits also use it to fetch the object they change, and they dereference the result, so that
    // ID must be on the sheet at that moment.
    const auto walk = [this](int nID) -> CVoDataCollection* {
        for (const auto& object : sheet.GetObjects()) {
            if (object->GetDataID() == DATAID_SYMBOL_INSTANCE && object->GetComponentID() == nID)
                return object.get();
        }
        return nullptr;
    };
    // Put above the background where the walk puts it: after the last background drawing or
    // building element.
    const auto insert = [this](std::unique_ptr<CVoDataCollection> object) {
        // This refers to the sheet's live list: the position is worked out before the insertion
        // and looked up in the same list afterwards. Without a background or building element it
        // stays 0, the front.
        const auto& objects = sheet.GetObjects();
        std::size_t expected = 0;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i]->GetKind() == KIND_BACKGROUND || objects[i]->GetKind() == KIND_BUILDING)
                expected = i + 1;
        }
        CVoDataCollection* put = sheet.InsertObjectAboveBackground(std::move(object));
        EXPECT_EQ(objects[expected].get(), put);
        return put;
    };
    const auto channelsWalked = [this](const CRect& rect) {
        std::vector<CVoDataCollection*> met;
        sheet.CollectObjectsInRect(rect, met);
        // Erasing keeps the order of the rest, so the comparison covers drawing order too.
        std::erase_if(met, [](const CVoDataCollection* object) { return object->GetKind() != KIND_CHANNEL; });
        return met;
    };
    // Besides the box and a part of it, these are an inverted rectangle, one that shares only the
    // edge x = 1000 with the box, one where the moved and the replacing channel lie, one over
    // fillers 0 to 9, and one whose width, twice INT_MAX, does not fit in an int.
    const CRect areas[] = {
        {0, 0, 1000, 1000},
        {500, 500, 600, 600},
        {1000, 1000, 0, 0},
        {1000, 0, 2000, 1000},
        {4000, 0, 7000, 1000},
        {3000, 3000, 4000, 3100},
        {-INT_MAX, -INT_MAX, INT_MAX, INT_MAX},
    };
    const CRect box(0, 0, 1000, 1000);
    // Later edits go through this pointer, so each replacement has to store the new object here;
    // the replaced one is no longer on the sheet.
    CVoDataCollection* kept = nullptr;
    struct Step {
        const char* what;
        std::function<void()> edit;
    };
    // The order matters. The repeat of 1 goes ahead of the first and becomes the answer for 1;
    // removing it brings the first back, and replacing that by 3 leaves no 1. Later the first 2 is
    // given ID 3, which makes the appended repeat the answer for 2. A step put in between changes
    // what the following ones act on.
    const Step steps[] = {
        {"added", [&] { kept = sheet.AddObject(Symbol(1, 0, box, CPoint())); }},
        {"another added", [&] { sheet.AddObject(Symbol(2, 0, box, CPoint())); }},
        {"a background put in front", [&] { insert(Symbol(5, 0, box, CPoint(), KIND_BACKGROUND)); }},
        {"a building element appended", [&] { sheet.AddObject(Symbol(7, 0, box, CPoint(), KIND_BUILDING)); }},
        {"one put above them", [&] { insert(Symbol(8, 0, box, CPoint())); }},
        {"the building element made plain on the sheet", [&] { walk(7)->SetKind(KIND_NONE); }},
        {"another put above the background", [&] { insert(Symbol(9, 0, box, CPoint())); }},
        {"a repeat of 2 appended", [&] { sheet.AddObject(Symbol(2, 0, box, CPoint())); }},
        {"a repeat of 1 put above the background, ahead of the first", [&] { insert(Symbol(1, 0, box, CPoint())); }},
        {"the one in front removed", [&] { sheet.RemoveObject(walk(1)); }},
        {"replaced by 3", [&] { kept = sheet.ReplaceObject(kept, Symbol(3, 0, box, CPoint())); }},
        {"a drawing with an ID",
         [&] {
             // ID 4 belongs to a drawing and not to a symbol instance, so the search for 4 must
             // keep returning null.
             auto drawing = Symbol(4, 0, box, CPoint());
             drawing->SetDataID(DATAID_DRAWING);
             sheet.AddObject(std::move(drawing));
         }},
        {"an ID changed on the sheet", [&] { kept->SetComponentID(6); }},
        {"its old ID given to another on the sheet", [&] { walk(2)->SetComponentID(3); }},
        {"a symbol made a drawing on the sheet", [&] { walk(5)->SetDataID(DATAID_DRAWING); }},
        {"a background appended, ahead of nothing",
         [&] { sheet.AddObject(Symbol(10, 0, box, CPoint(), KIND_BACKGROUND)); }},
        {"one put above it, at the end", [&] { insert(Symbol(10, 0, box, CPoint())); }},
        {"a channel appended", [&] { sheet.AddObject(Symbol(11, 0, box, CPoint(), KIND_CHANNEL)); }},
        {"a channel put above the background, ahead of others",
         [&] { insert(Symbol(12, 0, box, CPoint(), KIND_CHANNEL)); }},
        {"a channel moved on the sheet", [&] { walk(11)->Offset(5000, 0); }},
        {"a channel made plain on the sheet", [&] { walk(12)->SetKind(KIND_NONE); }},
        {"a plain one made a channel on the sheet", [&] { walk(8)->SetKind(KIND_CHANNEL); }},
        {"a channel made a drawing on the sheet", [&] { walk(8)->SetDataID(DATAID_DRAWING); }},
        {"a channel removed", [&] { sheet.RemoveObject(walk(11)); }},
        {"one replaced by a channel",
         [&] { kept = sheet.ReplaceObject(walk(9), Symbol(9, 0, CRect(4500, 0, 5500, 900), CPoint(), KIND_CHANNEL)); }},
        {"a channel appended after it", [&] { sheet.AddObject(Symbol(13, 0, box, CPoint(), KIND_CHANNEL)); }},
        {"read back from its record",
         [&] {
             std::vector<std::uint8_t> bytes;
             {
                 Archive store(bytes, Archive::Mode::Store);
                 sheet.Serialize(store);
                 store.Close();
             }
             CVoPaper read;
             Archive load(bytes, Archive::Mode::Load);
             read.Serialize(load);
             // The sheet that was read ends with this step, so the tested sheet receives a clone
             // of its front object.
             sheet.AddObject(read.GetObjects().front()->Clone());
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.edit();
        // Checking the whole range after each edit also catches a stale answer for an object the
        // edit did not touch. The edits assign 1 to 13; -1 and 0 belong to nothing.
        for (int id = -1; id <= 13; ++id)
            EXPECT_EQ(sheet.FindSymbolInstance(id), walk(id)) << id;
        for (const CRect& area : areas) {
            std::vector<CVoDataCollection*> channels;
            sheet.CollectChannelsInRect(area, channels);
            EXPECT_EQ(channels, channelsWalked(area)) << area.left << ", " << area.top;
        }
    }
}

TEST_F(PickingTest, InstancesByRectangleAndByComponent)
{
    sheet.AddObject(Symbol(1, 0, CRect(0, 0, 10000, 10000), CPoint()));
    // Same rectangle as object 1, but a drawing: the searches by rectangle and by ID and the list
    // of IDs all leave it out.
    auto pDrawing = Symbol(2, 0, CRect(0, 0, 10000, 10000), CPoint());
    pDrawing->SetDataID(DATAID_DRAWING);
    sheet.AddObject(std::move(pDrawing));
    CVoDataCollection* pSecond = sheet.AddObject(Symbol(3, 0, CRect(20000, 20000, 30000, 30000), CPoint()));
    CVoDataCollection* pRepeat = sheet.AddObject(Symbol(3, 0, CRect(50000, 50000, 60000, 60000), CPoint()));

    std::vector<CVoDataCollection*> found;
    sheet.CollectObjectsInRect(CRect(5000, 5000, 25000, 25000), found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetComponentID(), 1);
    EXPECT_EQ(found[1], pSecond);
    found.clear();
    // This rectangle only touches object 1 at one corner and the first object 3 at the opposite
    // one; touching does not count as overlapping.
    sheet.CollectObjectsInRect(CRect(10000, 10000, 20000, 20000), found);
    EXPECT_TRUE(found.empty());

    EXPECT_EQ(sheet.FindSymbolInstance(3), pSecond);
    EXPECT_NE(sheet.FindSymbolInstance(3), pRepeat);
    EXPECT_EQ(sheet.FindSymbolInstance(2), nullptr);
    // The -9 shows that IDs are appended without clearing the vector. The repeated 3 is listed
    // twice.
    std::vector<int> ids{-9};
    sheet.GetComponentIDs(ids);
    EXPECT_EQ(ids, (std::vector<int>{-9, 1, 3, 3}));
}

TEST_F(PickingTest, SnapToGridRoundsHalfStepsAwayFromTheOrigin)
{
    struct Case {
        int ox, oy, sx, sy, px, py;
        CPoint expected;
    };
    // With origin 250 and step 1000, x = 800 lies 550 from the origin, rounds to one step and
    // gives 1250. A step of 0 leaves that coordinate alone. INT_MAX would round up to 2147484000,
    // beyond an int, so it stays INT_MAX, while INT_MAX - 700 rounds to 2147483000, which fits.
    const Case cases[] = {
        {0, 0, 1000, 1000, 1500, -1500, {2000, -2000}},
        {0, 0, 1000, 1000, 1499, -1499, {1000, -1000}},
        {0, 0, 1000, 1000, -501, -500, {-1000, -1000}},
        {0, 0, 1000, 1000, -499, 499, {0, 0}},
        {0, 0, 1000, 1000, 3000, -3000, {3000, -3000}},
        {250, -250, 1000, 500, 800, -800, {1250, -750}},
        {250, -250, 1000, 500, -260, -500, {-750, -750}},
        {0, 0, 0, 1000, 1234, 1234, {1234, 1000}},
        {0, 0, 1000, 0, 1234, 1234, {1000, 1234}},
        {0, 0, 1000, 1000, INT_MAX, INT_MIN, {INT_MAX, INT_MIN}},
        {0, 0, 1000, 1000, INT_MAX - 700, INT_MIN + 700, {INT_MAX - 647, INT_MIN + 648}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CVoPaper::SnapToGrid(c.ox, c.oy, c.sx, c.sy, c.px, c.py), c.expected) << c.px << "," << c.py;
}

TEST_F(PickingTest, SnapToObjectsTakesVerticesStrictlyWithinTheRadius)
{
    // The probe sits away from the page origin, where every collection's reference point lies.
    const CPoint probe(20000, 20000);
    // The corner (21000, 20000) is exactly 1000 units from the probe, which is not close enough.
    // The reference point is placed far away so that it cannot play a part.
    sheet.AddObject(Symbol(1, 0, CRect(21000, 20000, 40000, 40000), CPoint(90000, 90000)));
    bool bSnapped = false;
    EXPECT_EQ(sheet.SnapToObjects(dc, client, Device(probe.x, probe.y), bSnapped), probe);
    EXPECT_FALSE(bSnapped);
    // A miss leaves the flag as it was, so a caller has to clear it before the call.
    bSnapped = true;
    sheet.SnapToObjects(dc, client, Device(probe.x, probe.y), bSnapped);
    EXPECT_TRUE(bSnapped);

    // 999.2 units away: truncated to 999, below the radius of 1000.
    auto pNear = std::make_unique<CVoDataCollection>();
    pNear->SetReferencePoint(CPoint(90000, 90000));
    pNear->AddData(Line(20600, 20799, 60000, 60000));
    sheet.AddObject(std::move(pNear));
    bSnapped = false;
    EXPECT_EQ(sheet.SnapToObjects(dc, client, Device(probe.x, probe.y), bSnapped), CPoint(20600, 20799));
    EXPECT_TRUE(bSnapped);

    // The sheet's own primitives come last and win when nearer.
    sheet.AddData(Line(20100, 20100, 70000, 20100));
    // This end is about 141 units away, against 999 for the vertex found before.
    EXPECT_EQ(sheet.SnapToObjects(dc, client, Device(probe.x, probe.y), bSnapped), CPoint(20100, 20100));
}

TEST_F(PickingTest, SnapToSymbolsLeavesOutRoutesRoomsBackgroundsAndThePageItself)
{
    const CPoint probe(20000, 20000);
    // Only 50 units from the probe, nearer than the symbols added below, and still not to be
    // taken.
    sheet.AddData(Line(20050, 20000, 70000, 70000));
    for (const ObjectKind nKind : {KIND_CABLE, KIND_BACKGROUND, KIND_ROOM}) {
        auto pRoute = std::make_unique<CVoDataCollection>();
        pRoute->SetKind(nKind);
        // With the kind as its ID, a route taken by mistake shows in the failure which kind it
        // was.
        pRoute->SetComponentID(nKind);
        pRoute->SetReferencePoint(CPoint(90000, 90000));
        pRoute->AddData(Line(20010, 20000, 70000, 70000));
        sheet.AddObject(std::move(pRoute));
    }
    int nComponentID = -3;
    EXPECT_EQ(sheet.SnapToSymbols(dc, client, Device(probe.x, probe.y), nComponentID), probe);
    EXPECT_EQ(nComponentID, -3);

    // The three corners are 500, 300 and 400 units away. The nearest is the middle one in the
    // order of adding, so taking the first or the last would fail.
    sheet.AddObject(Symbol(8, 0, CRect(20500, 20000, 40000, 40000), CPoint(90000, 90000)));
    sheet.AddObject(Symbol(9, 0, CRect(20300, 20000, 40000, 40000), CPoint(90000, 90000)));
    sheet.AddObject(Symbol(10, 0, CRect(20400, 20000, 40000, 40000), CPoint(90000, 90000)));
    EXPECT_EQ(sheet.SnapToSymbols(dc, client, Device(probe.x, probe.y), nComponentID), CPoint(20300, 20000));
    EXPECT_EQ(nComponentID, 9);
}

}  // namespace
