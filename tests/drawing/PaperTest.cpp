/*
 * Checks the sheet of a drawing from its stored record to its printed page. Records are saved, cut
 * short or changed at known byte offsets and loaded again, to show that a load either succeeds as
 * a whole or leaves the target alone. View and drawing tests run against a device context that
 * records its calls, so mappings, pens and the order of output can be compared without a screen.
 * Whole pages are then rendered to images, compared with stored ones, and to a PDF. The printed
 * scale depends on a global switch, which the common fixture turns off at the start of each test.
 */
#include "drawing/Paper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "platform/Archive.h"
#include "platform/RecordingDC.h"
#include "platform/Text.h"
#include "support/DrawnCalls.h"
#include "support/GoldenImage.h"
#include "support/ObjectRecord.h"
#include "support/RenderSheet.h"
#include "support/ScopedOverride.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kMm = UnitsPerMm;

// Coordinates and width are in units of a thousandth of a millimetre, and the default colour 0 is
// black.
std::unique_ptr<CVoDataLine> MakeLine(int x1, int y1, int x2, int y2, COLORREF color = 0, int nWidth = 250)
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    line->SetPenColor(color);
    line->SetPenWidth(nWidth);
    return line;
}

// A null member gives an object without geometry, which the tests on insertion, removal and
// extents rely on. The reference point is independent of the member's coordinates, so a caller
// that needs both to match must pass both.
std::unique_ptr<CVoDataCollection> MakeObject(int nDataID, ObjectKind nKind, int nComponentID,
                                              std::unique_ptr<CVoData> pMember, CPoint reference = CPoint())
{
    auto object = std::make_unique<CVoDataCollection>();
    object->SetDataID(nDataID);
    object->SetKind(nKind);
    object->SetComponentID(nComponentID);
    object->SetReferencePoint(reference);
    if (pMember)
        object->AddData(std::move(pMember));
    return object;
}

// The sheet's fields follow the collection part: seven 32-bit fields and an empty member list.
constexpr std::size_t kFieldsAt = 7 * 4 + 2;

// Copies the bytes out because a field need not be aligned for its type: the zoom, for one, is a
// double at byte 42 of the record. The caller must make sure that offset plus the size of T lies
// within the bytes, as nothing is checked here.
template <class T>
T ReadAt(const Bytes& bytes, std::size_t offset)
{
    T value{};
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

class PaperTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterDrawingClasses(); }

    // Tests assign to PrintScaleBar directly. As gtest builds a new fixture for each test, each
    // one starts with the bar switched off.
    ScopedOverride<bool> m_printScaleBar{PrintScaleBar, false};
};

TEST_F(PaperTest, ANewSheetIsALandscapeA4InThePageView)
{
    CVoPaper sheet;
    EXPECT_EQ(sheet.GetObjectType(), OBJECT_PAPER);
    EXPECT_EQ(sheet.GetPageSize(), CSize(297000, 210000));
    // Compared exactly: 0.96 is the zoom of the page view, which leaves a small margin around the
    // page, and other tests expect to come back to this very value.
    EXPECT_EQ(sheet.GetZoom(), 0.96);
    EXPECT_EQ(sheet.GetViewOrigin(), CPoint(0, 0));
    EXPECT_FALSE(sheet.IsGridOn());
    EXPECT_EQ(sheet.GetGridStep(), CSize(kMm, kMm));
    EXPECT_EQ(sheet.GetGridFactor(), 10);
    EXPECT_EQ(sheet.GetGridOrigin(), CPoint(0, 0));
    EXPECT_EQ(sheet.GetSnapSize(), kMm);
    EXPECT_EQ(sheet.GetPageID(), 0);
    EXPECT_EQ(sheet.GetDataID(), DATAID_DRAWING);
    EXPECT_EQ(sheet.GetKind(), KIND_NONE);
    EXPECT_EQ(sheet.GetObjectCount(), 0u);
    EXPECT_STREQ(sheet.GetRuntimeClass().m_lpszClassName, "CVoPaper");
}

// The offsets below are the file format. Inserting, moving or resizing a field breaks records that
// were already stored, even if a round trip through the new code still works.
TEST_F(PaperTest, RecordFollowsTheCollectionRecordFieldByField)
{
    CVoPaper sheet;
    // Four different bytes, so a field that starts at the wrong place is noticed. As a decimal
    // number it is 16909060, which makes the stored property text eight characters long.
    sheet.SetPageID(0x01020304);
    ASSERT_TRUE(sheet.SetPageSize(420000, 297000));
    ASSERT_TRUE(sheet.SetGridStep(5000, 2500));
    sheet.SetGridFactor(4);
    ASSERT_TRUE(sheet.SetGridOrigin(10000, 20000));
    ASSERT_TRUE(sheet.SetSnapSize(1500));
    sheet.SetGridOn(true);

    const Bytes bytes = StoreRecord(sheet);
    constexpr std::size_t kAt = kFieldsAt;
    // After the 30 bytes of the collection part come 76 more: page number 4, size 8, zoom 8, view
    // origin 8, grid flag 4, step 8, factor 4, grid origin 8, snap 4, two counts of 2 each, and
    // the property with a length byte and text for both key and value, 1 + 6 + 1 + 8.
    ASSERT_EQ(bytes.size(), kAt + 4 + 8 + 8 + 8 + 4 + 8 + 4 + 8 + 4 + 2 + 2 + 1 + 6 + 1 + 8);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt), 0x01020304);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 4), 420000);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 8), 297000);
    EXPECT_EQ(ReadAt<double>(bytes, kAt + 12), 0.96);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 20), 0);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 24), 0);
    // The grid flag takes a full 32 bits in the record, although it is a bool in the interface.
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 28), 1);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 32), 5000);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 36), 2500);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 40), 4);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 44), 10000);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 48), 20000);
    EXPECT_EQ(ReadAt<std::int32_t>(bytes, kAt + 52), 1500);
    EXPECT_EQ(ReadAt<std::uint16_t>(bytes, kAt + 56), 0u);  // no page objects
    EXPECT_EQ(ReadAt<std::uint16_t>(bytes, kAt + 58), 1u);  // one property: "PageID"
    // The length of the key stands in one byte before its characters.
    EXPECT_EQ(bytes[kAt + 60], 6);
    EXPECT_EQ(std::string(bytes.begin() + kAt + 61, bytes.begin() + kAt + 67), "PageID");
}

TEST_F(PaperTest, RecordRoundTripKeepsObjectsPropertiesViewAndGrid)
{
    CVoPaper sheet;
    sheet.SetPageID(7);
    sheet.SetNumberOfPages(12);
    sheet.SetProperty("PageLabelID", "Piano terra");
    sheet.SetPageSize(12000000, 10000000);
    sheet.SetGridStep(100000, 100000);
    sheet.SetGridFactor(5);
    sheet.SetGridOrigin(300000, 400000);
    sheet.SetSnapSize(100000);
    sheet.SetGridOn(true);
    sheet.AddData(MakeLine(0, 0, 5000, 5000));
    auto pInstance = MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 42, MakeLine(1, 2, 3, 4), CPoint(10, 20));
    pInstance->SetIndex(3);
    // Switched off on purpose before storing: both flags are expected to be on again in the copy,
    // while index, component ID and reference point must survive.
    pInstance->SetVisible(false);
    pInstance->SetSelectable(false);
    sheet.AddObject(std::move(pInstance));
    sheet.AddObject(
        MakeObject(DATAID_DRAWING, KIND_ROOM, 43, CVoDataPolygon::CreateRectangle(0, 0, 1000, 1000, false, 0, 0, 250)));
    CRecordingDC dc(CSize(1000, 700));
    const CRect client(0, 0, 1000, 700);
    // Moves the view away from the defaults, so that the zoom and origin compared later cannot
    // match just because the copy is a new sheet.
    sheet.ZoomToPage(dc, client);
    sheet.ZoomAtPoint(dc, client, CPoint(300, 200), true);
    const double dZoom = sheet.GetZoom();
    const CPoint ptOrigin = sheet.GetViewOrigin();

    Bytes bytes = StoreObjectRecord(sheet);
    Archive in(bytes, Archive::Mode::Load);
    // Read through the base class, so the record itself has to name the class to create. The check
    // of the object type must come before the cast to CVoPaper.
    const auto read = in.ReadObject<CVoDataCollection>();
    ASSERT_TRUE(read);
    ASSERT_EQ(read->GetObjectType(), OBJECT_PAPER);
    auto& copy = static_cast<CVoPaper&>(*read);
    EXPECT_EQ(copy.GetPageID(), 7);
    EXPECT_EQ(copy.GetPageProperties(), sheet.GetPageProperties());
    EXPECT_EQ(copy.GetProperty("NumberOfPagesID"), "12");
    EXPECT_EQ(copy.GetPageSize(), CSize(12000000, 10000000));
    EXPECT_EQ(copy.GetZoom(), dZoom);
    EXPECT_EQ(copy.GetViewOrigin(), ptOrigin);
    EXPECT_TRUE(copy.IsGridOn());
    EXPECT_EQ(copy.GetGridStep(), CSize(100000, 100000));
    EXPECT_EQ(copy.GetGridFactor(), 5);
    EXPECT_EQ(copy.GetGridOrigin(), CPoint(300000, 400000));
    EXPECT_EQ(copy.GetSnapSize(), 100000);
    EXPECT_EQ(copy.GetCount(), 1u);
    ASSERT_EQ(copy.GetObjectCount(), 2u);
    const CVoDataCollection& instance = *copy.GetObjects()[0];
    EXPECT_EQ(instance.GetDataID(), DATAID_SYMBOL_INSTANCE);
    EXPECT_EQ(instance.GetComponentID(), 42);
    EXPECT_EQ(instance.GetIndex(), 3);
    EXPECT_EQ(instance.GetReferencePoint(), CPoint(10, 20));
    // Stored as false, read as true: visibility and selectability belong to the session and are
    // not part of the record. The equal bytes at the end of the test agree with that, since the
    // copy differs from the source in both flags.
    EXPECT_TRUE(instance.IsVisible());
    EXPECT_TRUE(instance.IsSelectable());
    EXPECT_EQ(copy.GetObjects()[1]->GetKind(), KIND_ROOM);
    // A reader that left bytes over would start the next object of the same archive at the wrong
    // place.
    EXPECT_EQ(in.GetBytesLeft(), 0u);

    // Written again, the copy gives the same record.
    Bytes again;
    {
        // The inner block ends the archive before its buffer is compared.
        Archive ar(again, Archive::Mode::Store);
        ar.WriteObject(&copy);
        ar.Close();
    }
    EXPECT_EQ(again, bytes);
}

// Loading has to be all or nothing. The collection part comes first in the record, so a sheet that
// took over values while reading would already have lost its own primitives when the end is
// missed.
TEST_F(PaperTest, ADamagedRecordLeavesTheSheetAsItWas)
{
    CVoPaper source;
    source.AddData(MakeLine(0, 0, 10, 10));
    source.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 5, MakeLine(1, 1, 2, 2)));
    source.SetProperty("PageLabelID", "A");
    source.SetComponentID(9);
    const Bytes bytes = StoreRecord(source);

    // 20 bytes end inside the seven opening fields of the collection part, which take 28. The last
    // cut lacks a single byte, so nearly the whole record has been read when the failure comes.
    for (std::size_t cut : {std::size_t{20}, std::size_t{60}, bytes.size() / 2, bytes.size() - 1}) {
        Bytes truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        CVoPaper target;
        // Each value differs from the source or adds to it: component -4 against 9, and a page of
        // 100 mm against the default size. The source has an object and a property, the target
        // neither.
        target.AddData(MakeLine(5, 5, 6, 6));
        target.SetComponentID(-4);
        target.SetPageSize(100000, 100000);
        Archive in(truncated, Archive::Mode::Load);
        EXPECT_THROW(target.Serialize(in), ArchiveException) << cut;
        EXPECT_EQ(target.GetCount(), 1u) << cut;
        EXPECT_EQ(target.GetComponentID(), -4) << cut;
        EXPECT_EQ(target.GetPageSize(), CSize(100000, 100000)) << cut;
        EXPECT_EQ(target.GetObjectCount(), 0u) << cut;
        EXPECT_TRUE(target.GetPageProperties().empty()) << cut;
    }
}

// Numbered pages that hold the same properties hold them once: each still reads and stores its
// own number, and a change made on one page, its number's included, reaches that page alone.
TEST_F(PaperTest, PagesSharingTheirPropertiesReadStoreAndChangeApart)
{
    // The pages differ in their number alone, so the rest of their properties can be shared.
    const auto numbered = [](int nPageID) {
        auto page = std::make_unique<CVoPaper>();
        page->SetPageID(nPageID);
        page->SetNumberOfPages(3);
        page->SetProperty("PageLabelID", "Main");
        return page;
    };
    const std::unique_ptr<CVoPaper> first = numbered(1);
    const std::unique_ptr<CVoPaper> second = numbered(2);
    // Taken before sharing, as the measure for the record afterwards: sharing saves memory but
    // must not show in the stored bytes.
    const Bytes alone = StoreRecord(*second);
    second->SharePagePropertiesWith(*first);
    EXPECT_EQ(second->GetProperty("PageID"), "2");
    EXPECT_EQ(first->GetProperty("PageID"), "1");
    // The shared part and the page's own number appear together as one map.
    EXPECT_EQ(second->GetPageProperties(),
              (PropertyMap{{"NumberOfPagesID", "3"}, {"PageID", "2"}, {"PageLabelID", "Main"}}));
    EXPECT_EQ(StoreRecord(*second), alone);

    // Writing to a shared set must first give this page a set of its own, or the label of the
    // first page would change with it.
    second->SetProperty("PageLabelID", "Sub");
    EXPECT_EQ(first->GetProperty("PageLabelID"), "Main");
    EXPECT_EQ(second->GetProperty("PageLabelID"), "Sub");
    // A page whose properties differ keeps its own.
    first->SharePagePropertiesWith(*second);
    EXPECT_EQ(first->GetProperty("PageLabelID"), "Main");

    // The number set as a text is the page's own, and stays through a new number's sharing.
    const std::unique_ptr<CVoPaper> third = numbered(3);
    // A text that is no plain number replaces what the property shows, but GetPageID still gives 3
    // further down, so number and text are not kept in step by this call.
    third->SetProperty("PageID", "3a");
    const std::unique_ptr<CVoPaper> fourth = numbered(4);
    fourth->SharePagePropertiesWith(*third);
    EXPECT_EQ(third->GetProperty("PageID"), "3a");
    EXPECT_EQ(fourth->GetProperty("PageID"), "4");
    EXPECT_EQ(third->GetPageID(), 3);

    // A stored page read into a numbered one takes the record's number and properties.
    CVoPaper target;
    target.SetPageID(9);
    target.SetProperty("PageDescriptionID", "Kept");
    Bytes record = alone;
    Archive in(record, Archive::Mode::Load);
    target.Serialize(in);
    EXPECT_EQ(target.GetPageID(), 2);
    EXPECT_EQ(target.GetProperty("PageID"), "2");
    // Loading merges: keys found in the record replace the old values, and a key the record lacks
    // stays as it was.
    EXPECT_EQ(target.GetProperty("PageDescriptionID"), "Kept");
}

// A field added to the sheet must be copied by Clone as well and belongs in this list. The values
// set here are not the defaults, so a forgotten copy would be noticed.
TEST_F(PaperTest, CloneCopiesEverySheetFieldAndIsIndependent)
{
    CVoPaper sheet;
    sheet.SetPageID(3);
    sheet.SetPageSize(420000, 297000);
    sheet.SetGridStep(5000, 5000);
    sheet.SetGridFactor(2);
    sheet.SetGridOrigin(1000, 2000);
    sheet.SetSnapSize(700);
    sheet.SetGridOn(true);
    sheet.SetComponentID(11);
    sheet.SetIndex(4);
    sheet.AddData(MakeLine(0, 0, 100, 100));
    sheet.AddObject(MakeObject(DATAID_TITLE_BLOCK, KIND_NONE, -1, MakeLine(0, 0, 10, 0)));
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_CABLE, 8, MakeLine(0, 0, 0, 10)));

    const auto pClone = sheet.Clone();
    EXPECT_EQ(pClone->GetPageID(), 3);
    EXPECT_EQ(pClone->GetPageSize(), CSize(420000, 297000));
    EXPECT_EQ(pClone->GetGridStep(), CSize(5000, 5000));
    EXPECT_EQ(pClone->GetGridFactor(), 2);
    EXPECT_EQ(pClone->GetGridOrigin(), CPoint(1000, 2000));
    EXPECT_EQ(pClone->GetSnapSize(), 700);
    EXPECT_TRUE(pClone->IsGridOn());
    EXPECT_EQ(pClone->GetZoom(), sheet.GetZoom());
    EXPECT_EQ(pClone->GetComponentID(), 11);
    EXPECT_EQ(pClone->GetIndex(), 4);
    EXPECT_EQ(pClone->GetProperty("PageID"), "3");
    EXPECT_EQ(pClone->GetCount(), 1u);
    ASSERT_EQ(pClone->GetObjectCount(), 2u);
    EXPECT_EQ(pClone->GetObjects()[1]->GetComponentID(), 8);
    EXPECT_EQ(pClone->GetObjects()[1]->GetKind(), KIND_CABLE);
    // The objects are owned by their sheet, so the clone needs new ones and not the same pointers.
    EXPECT_NE(pClone->GetObjects()[1].get(), sheet.GetObjects()[1].get());

    // Moving the clone by 1000 shows the same from the other side: lines in the source still start
    // at 0,0, both in an object and on the sheet itself.
    pClone->Offset(1000, 0);
    EXPECT_EQ(static_cast<CVoDataLine*>(sheet.GetObjects()[1]->GetData()[0].get())->m_ptStart, CPoint(0, 0));
    EXPECT_EQ(static_cast<CVoDataLine*>(sheet.GetData()[0].get())->m_ptStart, CPoint(0, 0));
    EXPECT_EQ(static_cast<CVoDataLine*>(pClone->GetData()[0].get())->m_ptStart, CPoint(1000, 0));
}

TEST_F(PaperTest, TransformsMoveObjectsAndOwnPrimitivesButNeverStretchOrMirror)
{
    CVoPaper sheet;
    sheet.AddData(MakeLine(0, 0, 1000, 0));
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 1, MakeLine(100, 100, 200, 100), CPoint(100, 100)));
    // Gives the start of the first primitive, of the sheet itself for -1 or else of the object
    // with that index. That primitive must be a line, as the cast is not checked.
    auto start = [&sheet](int nObject) {
        const CVoDataCollection& collection = nObject < 0 ? sheet : *sheet.GetObjects()[nObject];
        return static_cast<const CVoDataLine&>(*collection.GetData()[0]).m_ptStart;
    };

    // Objects, their reference points and the sheet's own reference point move together: 100,100
    // becomes 110,120 and 0,0 becomes 10,20.
    sheet.Offset(10, 20);
    EXPECT_EQ(start(-1), CPoint(10, 20));
    EXPECT_EQ(start(0), CPoint(110, 120));
    EXPECT_EQ(sheet.GetObjects()[0]->GetReferencePoint(), CPoint(110, 120));
    EXPECT_EQ(sheet.GetReferencePoint(), CPoint(10, 20));

    // Scaling one axis or mirroring would distort a page, so these calls leave it alone; the
    // points are the same before and after.
    sheet.ScaleX(2.0f);
    sheet.ScaleY(3.0f);
    sheet.MirrorX();
    sheet.MirrorY();
    EXPECT_EQ(start(-1), CPoint(10, 20));
    EXPECT_EQ(start(0), CPoint(110, 120));

    // Uniform scaling works from the origin of the page, so 110,120 becomes 220,240, and distances
    // between objects double as well.
    sheet.Scale(2.0f);
    EXPECT_EQ(start(-1), CPoint(20, 40));
    EXPECT_EQ(start(0), CPoint(220, 240));
    EXPECT_EQ(sheet.GetObjects()[0]->GetReferencePoint(), CPoint(220, 240));

    sheet.Rotate(0, 0, 90.0f);
    // The expected point comes from the same helper with the same integer input, so rounding
    // cannot cause a difference.
    EXPECT_EQ(start(0), RotatePoint(CPoint(0, 0), CPoint(220, 240), 90.0));
    EXPECT_EQ(start(-1), RotatePoint(CPoint(0, 0), CPoint(20, 40), 90.0));
}

TEST_F(PaperTest, InsertAboveBackgroundGoesAfterTheLastBackgroundOrBuilding)
{
    struct Case {
        std::vector<ObjectKind> kinds;
        // The index the new object must get. In the first row the building is the last of its
        // group at index 2, so the object goes to 3, although a plain object already lies between
        // background and building. Without background or building it goes to the front.
        std::size_t expected;
    };
    const Case cases[] = {
        {{KIND_BACKGROUND, KIND_NONE, KIND_BUILDING, KIND_NONE}, 3},
        {{KIND_NONE, KIND_ROOM}, 0},
        {{}, 0},
        {{KIND_NONE, KIND_BACKGROUND}, 2},
    };
    for (const Case& c : cases) {
        CVoPaper sheet;
        for (ObjectKind nKind : c.kinds)
            sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, nKind, 1, nullptr));
        // The pointer stays good after the move into the sheet, so it can be compared with the
        // object found at the expected index.
        CVoDataCollection* pInserted =
            sheet.InsertObjectAboveBackground(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 99, nullptr));
        ASSERT_EQ(sheet.GetObjectCount(), c.kinds.size() + 1);
        EXPECT_EQ(sheet.GetObjects()[c.expected].get(), pInserted) << c.kinds.size();
    }
}

TEST_F(PaperTest, RemoveObjectDeletesMembersOnly)
{
    CVoPaper sheet;
    CVoDataCollection* pFirst = sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 1, nullptr));
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 2, nullptr));
    // A null object is not added, so the count further down is still 2.
    EXPECT_EQ(sheet.AddObject(nullptr), nullptr);
    const auto pStranger = MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 3, nullptr);
    EXPECT_FALSE(sheet.RemoveObject(pStranger.get()));
    EXPECT_EQ(sheet.GetObjectCount(), 2u);
    // Objects are looked up by address, and a match is deleted, so pFirst must not be used after
    // this.
    EXPECT_TRUE(sheet.RemoveObject(pFirst));
    ASSERT_EQ(sheet.GetObjectCount(), 1u);
    EXPECT_EQ(sheet.GetObjects()[0]->GetComponentID(), 2);
}

TEST_F(PaperTest, ExtentsUniteObjectsThenOwnPrimitivesAndContentLeavesOutTitleBlockAndLegend)
{
    CVoPaper sheet;
    sheet.AddObject(MakeObject(DATAID_TITLE_BLOCK, KIND_NONE, -1,
                               CVoDataPolygon::CreateRectangle(0, 0, 297000, 210000, false, 0, 0, 250)));
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_LEGEND, -1,
                               CVoDataPolygon::CreateRectangle(250000, 0, 290000, 30000, false, 0, 0, 250)));
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 1,
                               CVoDataPolygon::CreateRectangle(10000, 20000, 30000, 40000, false, 0, 0, 250)));
    sheet.AddData(CVoDataPolygon::CreateRectangle(50000, 60000, 70000, 80000, false, 0, 0, 250));

    // The title block alone spans the page, so it decides this result. Without title block and
    // legend, the symbol from 10000,20000 to 30000,40000 and the sheet's own rectangle up to
    // 70000,80000 remain, which gives the content extents.
    EXPECT_EQ(sheet.GetExtents(), CRect(0, 0, 297000, 210000));
    EXPECT_EQ(sheet.GetContentExtents(), CRect(10000, 20000, 70000, 80000));
    EXPECT_EQ(sheet.GetFrameExtents(), CRect(0, 0, 297000, 210000));
    // A sheet without geometry gives an empty rectangle at 0,0 and not the size of the page.
    EXPECT_EQ(CVoPaper().GetExtents(), CRect());
}

// A flat object (no height) starts the extents and, as in a collection, an object or a sheet
// without any geometry after it does not wipe it out.
TEST_F(PaperTest, ExtentsKeepAFlatObjectWhenNothingWithGeometryFollows)
{
    auto pFlat = std::make_unique<CVoDataPolyline>();
    pFlat->AddPoint(2000, 3000);
    pFlat->AddPoint(8000, 3000);
    CVoPaper sheet;
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 1, std::move(pFlat)));
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 2, nullptr));
    // Top and bottom are equal, so the usual test for an empty rectangle would take this for
    // nothing. Extents therefore need another way to tell whether something was found.
    const CRect flat(2000, 3000, 8000, 3000);
    EXPECT_EQ(sheet.GetExtents(), flat);
    EXPECT_EQ(sheet.GetContentExtents(), flat);
    EXPECT_EQ(sheet.GetFrameExtents(), flat);
}

TEST_F(PaperTest, EditsOfZeroOrBelowAreRefused)
{
    CVoPaper sheet;
    // Each pair has one bad side, so it is not enough to check width or height alone. Neither
    // setter may take over the good half, as the sizes compared later show.
    for (const CSize size : {CSize(0, 210000), CSize(297000, 0), CSize(-1, 5), CSize(5, -1)}) {
        EXPECT_FALSE(sheet.SetPageSize(size.cx, size.cy));
        EXPECT_FALSE(sheet.SetGridStep(size.cx, size.cy));
    }
    EXPECT_FALSE(sheet.SetSnapSize(0));
    EXPECT_FALSE(sheet.SetSnapSize(-1000));
    EXPECT_FALSE(sheet.SetGridOrigin(-1, 0));
    EXPECT_FALSE(sheet.SetGridOrigin(0, -1));
    EXPECT_EQ(sheet.GetPageSize(), CSize(297000, 210000));
    EXPECT_EQ(sheet.GetGridStep(), CSize(kMm, kMm));
    EXPECT_EQ(sheet.GetSnapSize(), kMm);

    // One unit is the smallest size, step and snap that is accepted.
    EXPECT_TRUE(sheet.SetPageSize(1, 1));
    EXPECT_TRUE(sheet.SetGridStep(1, 2));
    EXPECT_TRUE(sheet.SetSnapSize(1));
    EXPECT_TRUE(sheet.SetGridOrigin(5, 6));
    // The origin of the page is where the mark goes away again.
    EXPECT_TRUE(sheet.SetGridOrigin(0, 0));
    EXPECT_EQ(sheet.GetGridStep(), CSize(1, 2));

    // The factor has no refusal: outside 1 to 100 it becomes 1, so 101 does not end up as 100.
    for (const auto& [nFactor, nExpected] : {std::pair{0, 1}, {101, 1}, {-3, 1}, {5, 5}, {100, 100}, {1, 1}}) {
        sheet.SetGridFactor(nFactor);
        EXPECT_EQ(sheet.GetGridFactor(), nExpected) << nFactor;
    }
}

// The offset counts from the start of the sheet's fields, which holds just for a source without
// primitives of its own, since these would push the fields back. T must have the width of the
// stored field, or its neighbour is overwritten.
template <class T>
Bytes WithField(const Bytes& bytes, std::size_t offset, T value)
{
    Bytes changed = bytes;
    std::memcpy(changed.data() + kFieldsAt + offset, &value, sizeof(T));
    return changed;
}

TEST_F(PaperTest, RecordValuesTheSettersRefuseAreRefused)
{
    CVoPaper source;
    // The target's grid is off, so a load that stopped halfway would show by the grid being on.
    source.SetGridOn(true);
    const Bytes bytes = StoreRecord(source);
    const struct {
        const char* name;
        std::size_t offset;
        std::int32_t value;
    } cases[] = {
        {"page width 0", 4, 0},     {"page height -1", 8, -1},    {"grid step x 0", 32, 0},
        {"grid step y -5", 36, -5}, {"grid origin x -1", 44, -1}, {"grid origin y -1", 48, -1},
        {"snap 0", 52, 0},          {"snap -1000", 52, -1000},
    };
    for (const auto& c : cases) {
        Bytes changed = WithField(bytes, c.offset, c.value);
        CVoPaper target;
        target.AddData(MakeLine(5, 5, 6, 6));
        target.SetComponentID(-4);
        ASSERT_TRUE(target.SetPageSize(100000, 100000));
        ASSERT_TRUE(target.SetGridStep(2000, 3000));
        Archive in(changed, Archive::Mode::Load);
        try {
            target.Serialize(in);
            // Reached when the load did not throw, which would let a stored page hold a value that
            // the setters refuse.
            ADD_FAILURE() << c.name << " was taken";
        } catch (const ArchiveException& e) {
            EXPECT_EQ(e.GetCause(), ArchiveException::Cause::BadValue) << c.name;
            EXPECT_NE(std::string(e.what()).find("page record"), std::string::npos) << e.what();
        }
        EXPECT_EQ(target.GetCount(), 1u) << c.name;
        EXPECT_EQ(target.GetComponentID(), -4) << c.name;
        EXPECT_EQ(target.GetPageSize(), CSize(100000, 100000)) << c.name;
        EXPECT_EQ(target.GetGridStep(), CSize(2000, 3000)) << c.name;
        EXPECT_EQ(target.GetSnapSize(), kMm) << c.name;
        EXPECT_FALSE(target.IsGridOn()) << c.name;
    }
}

// Unlike sizes and steps, a bad factor or zoom does not make the record unreadable. It is replaced
// while loading, and the rest of the page is kept.
TEST_F(PaperTest, RecordGridFactorAndZoomAreBroughtWithinBounds)
{
    CVoPaper source;
    const Bytes bytes = StoreRecord(source);
    for (const auto& [nFactor, nExpected] : {std::pair{0, 1}, {101, 1}, {-3, 1}, {5, 5}, {100, 100}}) {
        Bytes changed = WithField(bytes, 40, std::int32_t{nFactor});
        CVoPaper sheet;
        Archive in(changed, Archive::Mode::Load);
        sheet.Serialize(in);
        EXPECT_EQ(sheet.GetGridFactor(), nExpected) << nFactor;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs care, as each comparison with it is false and a plain clamp could let it through;
    // it must end at the lower bound like zero and negative values. A value inside the bounds,
    // such as 3.5, is kept exactly.
    for (const auto& [dZoom, dExpected] : {std::pair{0.0, source.GetMinZoom()},
                                           {-2.0, source.GetMinZoom()},
                                           {nan, source.GetMinZoom()},
                                           {1e-300, source.GetMinZoom()},
                                           {inf, source.GetMaxZoom()},
                                           {1e300, source.GetMaxZoom()},
                                           {3.5, 3.5}}) {
        Bytes changed = WithField(bytes, 12, dZoom);
        CVoPaper sheet;
        Archive in(changed, Archive::Mode::Load);
        sheet.Serialize(in);
        EXPECT_EQ(sheet.GetZoom(), dExpected) << dZoom;
    }
}

// Adds a recorded window of 1000 x 700 pixels and a sheet of default size. The helpers set up the
// mapping anew on each call, so they reflect the latest zoom.
class PaperZoomTest : public PaperTest {
protected:
    CRecordingDC dc{CSize(1000, 700)};
    const CRect client{0, 0, 1000, 700};
    CVoPaper sheet;

    // How many page units one device pixel spans at the current view.
    double UnitsPerPixel()
    {
        sheet.PrepareDC(dc, client);
        // The scale is taken without its sign, as a tolerance must be positive.
        return 1.0 / std::fabs(dc.GetMapping().ScaleX());
    }
    CPoint ViewCentre() { return sheet.ClientToPage(dc, client).CenterPoint(); }
};

TEST_F(PaperZoomTest, ZoomToPageCentresThePage)
{
    sheet.ZoomAtPoint(dc, client, CPoint(100, 100), true);
    // At 0.96 the height of 210000 needs 218750 units over 700 pixels, which is 312.5 for each.
    // The window then spans 312500 x 218750 units, and half of what is left over beside the page
    // gives 7750 and 4375, the negative origin expected below.
    sheet.ZoomToPage(dc, client);
    EXPECT_EQ(sheet.GetZoom(), 0.96);
    // 297 x 210 mm over 1000 x 700 pixels: the width limits, 312.5 units per pixel.
    EXPECT_EQ(sheet.GetViewOrigin(), CPoint(-7750, -4375));
    sheet.PrepareDC(dc, client);
    const CPoint centre = dc.LPtoDP(CPoint(297000 / 2, 210000 / 2));
    EXPECT_NEAR(centre.x, 500, 1);
    EXPECT_NEAR(centre.y, 350, 1);
    const CPoint bottomLeft = dc.LPtoDP(CPoint(0, 0));
    const CPoint topRight = dc.LPtoDP(CPoint(297000, 210000));
    // Equal margins left and right, and above and below. Device y grows downward while page y
    // grows upward, so the top right corner of the page has the smaller device y.
    EXPECT_EQ(bottomLeft.x, 1000 - topRight.x);
    EXPECT_EQ(topRight.y, 700 - bottomLeft.y);
}

TEST_F(PaperZoomTest, ZoomAtPointStepsFromThePageViewAndBack)
{
    sheet.ZoomToPage(dc, client);
    const CPoint ptPageOrigin = sheet.GetViewOrigin();
    // The page view is the lowest step of this way of zooming, so a step out is refused and
    // neither zoom nor origin changes.
    EXPECT_FALSE(sheet.ZoomAtPoint(dc, client, CPoint(500, 350), false));
    EXPECT_EQ(sheet.GetZoom(), 0.96);
    EXPECT_EQ(sheet.GetViewOrigin(), ptPageOrigin);

    // These are 1.44, 2.16 and 3.24.
    const double steps[] = {0.96 * 1.5, 0.96 * 1.5 * 1.5, 0.96 * 1.5 * 1.5 * 1.5};
    for (const double dExpected : steps) {
        const CPoint device(300, 200);
        sheet.PrepareDC(dc, client);
        // Must be read before zooming, because the zoom changes which page point lies under the
        // pixel. The view is then expected to be centred on that point, within one pixel.
        const CPoint under = dc.DPtoLP(device);
        ASSERT_TRUE(sheet.ZoomAtPoint(dc, client, device, true));
        EXPECT_DOUBLE_EQ(sheet.GetZoom(), dExpected);
        const CPoint centre = ViewCentre();
        EXPECT_NEAR(centre.x, under.x, UnitsPerPixel());
        EXPECT_NEAR(centre.y, under.y, UnitsPerPixel());
    }
    EXPECT_NEAR(sheet.GetZoom(), 3.24, 1e-12);

    sheet.ZoomToPage(dc, client);
    sheet.ZoomAtPoint(dc, client, CPoint(10, 10), true);
    // From 1.44 a step out leads back to the page view as a whole: the zoom is exactly 0.96 again
    // and the page is centred, whatever point was clicked.
    ASSERT_TRUE(sheet.ZoomAtPoint(dc, client, CPoint(900, 600), false));
    EXPECT_EQ(sheet.GetZoom(), 0.96);
    EXPECT_EQ(sheet.GetViewOrigin(), ptPageOrigin);
}

TEST_F(PaperZoomTest, ZoomInAndOutKeepTheCentreOfTheView)
{
    sheet.ZoomToPage(dc, client);
    sheet.ZoomOut(dc, client);
    // The step out multiplies by 0.6666667 and not by an exact two thirds, which is why in and out
    // do not cancel fully. Unlike ZoomAtPoint, this call does go below the page view.
    EXPECT_EQ(sheet.GetZoom(), 0.96 * 0.6666667);
    EXPECT_NEAR(sheet.GetZoom(), 0.640000032, 1e-15);

    const CPoint before = ViewCentre();
    for (int i = 0; i < 4; ++i) {
        sheet.ZoomIn(dc, client);
        const CPoint centre = ViewCentre();
        // Compared with the centre before the first step, so rounding may add up over four steps;
        // hence two pixels and not one.
        EXPECT_NEAR(centre.x, before.x, 2.0 * UnitsPerPixel()) << i;
        EXPECT_NEAR(centre.y, before.y, 2.0 * UnitsPerPixel()) << i;
    }
    EXPECT_DOUBLE_EQ(sheet.GetZoom(), 0.96 * 0.6666667 * 1.5 * 1.5 * 1.5 * 1.5);
}

TEST_F(PaperZoomTest, ZoomStaysWithinRepresentableBounds)
{
    // The default page, one of 12 x 10 m, and one of 1 x 0.05 mm, so that a bound fixed for
    // ordinary pages does not pass by chance.
    for (const CSize size : {CSize(297000, 210000), CSize(12000000, 10000000), CSize(1000, 50)}) {
        CVoPaper page;
        page.SetPageSize(size.cx, size.cy);
        page.ZoomToPage(dc, client);
        // Far more steps than needed: 1.5 to the power of 200 has over 30 digits, so the zoom
        // would grow without limit if it were not held. More steps still lead back down from
        // there.
        for (int i = 0; i < 200; ++i)
            page.ZoomIn(dc, client);
        EXPECT_EQ(page.GetZoom(), page.GetMaxZoom()) << size.cx;
        page.PrepareDC(dc, client);
        // A page shorter than the bound itself is still shown at least whole.
        EXPECT_GE(std::min(dc.GetWindowExt().cx, dc.GetWindowExt().cy),
                  std::min({CVoPaper::kMinWindowExtent, size.cx, size.cy}))
            << size.cx;
        EXPECT_GE(page.GetZoom(), 1.0) << size.cx;

        for (int i = 0; i < 400; ++i)
            page.ZoomOut(dc, client);
        EXPECT_EQ(page.GetZoom(), page.GetMinZoom()) << size.cx;
        const CRect view = page.ClientToPage(dc, client);
        EXPECT_LE(std::max(dc.GetWindowExt().cx, dc.GetWindowExt().cy), CVoPaper::kMaxWindowExtent) << size.cx;
        // The view shows the page's centre and no coordinate ran into the 32-bit limits.
        EXPECT_TRUE(view.PtInRect(CPoint(size.cx / 2, size.cy / 2))) << size.cx;
        // Half of the 32-bit range leaves room for adding and subtracting coordinates without
        // overflow.
        EXPECT_GT(view.left, INT_MIN / 2) << size.cx;
        EXPECT_LT(view.right, INT_MAX / 2) << size.cx;
    }
}

TEST_F(PaperZoomTest, ZoomToRectFitsAWholeNumberZoomAndCentresTheRectangle)
{
    sheet.ZoomToPage(dc, client);
    // 100 x 50 mm on a 297 x 210 mm page: min(297 / 100, 210 / 50) = 2.
    const CRect rect(100000, 50000, 200000, 100000);
    // The quotients are 2.97 and 4.2; the smaller one is taken and cut to a whole number, so the
    // rectangle fits with some room around it.
    sheet.ZoomToRect(dc, client, rect);
    EXPECT_EQ(sheet.GetZoom(), 2.0);
    EXPECT_NEAR(ViewCentre().x, 150000, UnitsPerPixel());
    EXPECT_NEAR(ViewCentre().y, 75000, UnitsPerPixel());

    // Larger than the page: the quotient is 0, the zoom stays and the view moves there.
    sheet.ZoomToRect(dc, client, CRect(-100000, -100000, 500000, 300000));
    EXPECT_EQ(sheet.GetZoom(), 2.0);
    EXPECT_NEAR(ViewCentre().x, 200000, UnitsPerPixel());
    EXPECT_NEAR(ViewCentre().y, 100000, UnitsPerPixel());

    const CPoint ptOrigin = sheet.GetViewOrigin();
    // A rectangle without width or without height would lead to a division by zero, so both calls
    // change nothing.
    sheet.ZoomToRect(dc, client, CRect(5000, 5000, 5000, 9000));
    sheet.ZoomToRect(dc, client, CRect(5000, 5000, 9000, 5000));
    EXPECT_EQ(sheet.GetZoom(), 2.0);
    EXPECT_EQ(sheet.GetViewOrigin(), ptOrigin);
}

TEST_F(PaperZoomTest, CenterOnPointScrollsOnlyWhenZoomedIn)
{
    sheet.ZoomToPage(dc, client);
    const CPoint ptOrigin = sheet.GetViewOrigin();
    // The page view shows the whole page already, so there is nothing to scroll to and the answer
    // is false.
    EXPECT_FALSE(sheet.CenterOnPoint(dc, client, CPoint(100, 100)));
    EXPECT_EQ(sheet.GetViewOrigin(), ptOrigin);

    sheet.ZoomIn(dc, client);
    sheet.PrepareDC(dc, client);
    // Taken before the scroll, since the same pixel shows another page point afterwards.
    const CPoint under = dc.DPtoLP(CPoint(100, 600));
    EXPECT_TRUE(sheet.CenterOnPoint(dc, client, CPoint(100, 600)));
    EXPECT_NEAR(ViewCentre().x, under.x, UnitsPerPixel());
    EXPECT_NEAR(ViewCentre().y, under.y, UnitsPerPixel());
}

// One recorded grid line: its direction, its place on the axis it crosses, and its pen style, by
// which the tests tell dotted minor lines from solid major ones.
struct GridLine {
    bool bVertical;
    int nAt;
    int nStyle;
};

// The grid lines drawn, from the MoveTo / LineTo pairs of the recording.
std::vector<GridLine> GridLines(const CRecordingDC& dc)
{
    std::vector<GridLine> lines;
    for (const CDcCall& call : dc.Find("LineTo")) {
        // A recorded LineTo holds the start of the line as its first point, so the MoveTo before
        // it need not be looked up.
        const CPoint from = call.points[0];
        const CPoint to = call.points[1];
        const bool vertical = from.x == to.x;
        lines.push_back({vertical, vertical ? from.x : from.y, call.pen.style});
    }
    return lines;
}

TEST_F(PaperTest, GridIsLeftOutWhenAHundredStepsOrMoreAreInView)
{
    struct Case {
        CRect visible;
        bool bDrawn;
    };
    // With the default step of 1 mm, 99000 units hold 99 steps and 100000 hold 100. One axis with
    // too many is enough to drop the whole grid. 99999 is still drawn, as the steps are counted in
    // whole numbers.
    const Case cases[] = {
        {CRect(0, 0, 99000, 50000), true},
        {CRect(0, 0, 100000, 50000), false},
        {CRect(0, 0, 50000, 99999), true},
        {CRect(0, 0, 50000, 100000), false},
    };
    for (const Case& c : cases) {
        CVoPaper sheet;
        sheet.SetGridOn(true);
        CRecordingDC dc;
        sheet.DrawGrid(dc, c.visible);
        EXPECT_EQ(dc.Count("LineTo") > 0, c.bDrawn) << c.visible.right << "x" << c.visible.bottom;
    }
    CVoPaper off;
    CRecordingDC dc;
    off.DrawGrid(dc, CRect(0, 0, 5000, 5000));
    // With the grid off not even a pen is selected.
    EXPECT_EQ(dc.Calls().size(), 0u);
}

TEST_F(PaperTest, MinorGridLinesLeaveOutWhereTheMajorLinesLie)
{
    CVoPaper sheet;
    sheet.SetGridOn(true);
    // With the default factor of 10, a major line comes every 50 mm.
    sheet.SetGridStep(5 * kMm, 5 * kMm);
    CRecordingDC dc;
    sheet.DrawGrid(dc, CRect(0, 0, 297000, 210000));

    std::vector<int> minorX;
    std::vector<int> majorX;
    std::vector<int> majorY;
    for (const GridLine& line : GridLines(dc)) {
        if (line.bVertical && line.nStyle == PS_DOT)
            minorX.push_back(line.nAt);
        if (line.bVertical && line.nStyle == PS_SOLID)
            majorX.push_back(line.nAt);
        if (!line.bVertical && line.nStyle == PS_SOLID)
            majorY.push_back(line.nAt);
    }
    EXPECT_EQ(majorX, (std::vector<int>{0, 50000, 100000, 150000, 200000, 250000}));
    EXPECT_EQ(majorY, (std::vector<int>{0, 50000, 100000, 150000, 200000}));
    // 59 steps across the page, 6 of them under major lines.
    EXPECT_EQ(minorX.size(), 59u - 6u + 1u);
    // The positions run from 0 to 295000 in steps of 5000, which is 60. Those that are multiples
    // of 50000 belong to the major lines, 0 among them, so 54 dotted lines are left.
    for (int x : minorX) {
        EXPECT_NE(x % 50000, 0) << x;
        EXPECT_EQ(x % 5000, 0) << x;
        EXPECT_GT(x, 0);
        EXPECT_LT(x, 297000);
    }
    // Every line runs across the whole page, in the grid colour, one unit wide.
    const auto moves = dc.Find("LineTo");
    for (const CDcCall& call : moves) {
        EXPECT_EQ(call.pen.color, GridColor);
        EXPECT_EQ(call.pen.width, 1);
        const bool bAcross = (call.points[0].y == 0 && call.points[1].y == 210000) ||
                             (call.points[0].x == 0 && call.points[1].x == 297000);
        EXPECT_TRUE(bAcross);
    }
}

TEST_F(PaperTest, GridAroundAShiftedOriginRunsBothWaysFromIt)
{
    CVoPaper sheet;
    sheet.SetGridOn(true);
    sheet.SetPageSize(100000, 50000);
    sheet.SetGridStep(10000, 10000);
    sheet.SetGridFactor(3);
    sheet.SetGridOrigin(25000, 5000);
    CRecordingDC dc;
    // The visible area reaches beyond the page on all sides, yet lines are expected within the
    // page alone.
    sheet.DrawGrid(dc, CRect(-20000, -20000, 120000, 70000));
    std::vector<int> minorX;
    std::vector<int> majorX;
    for (const GridLine& line : GridLines(dc)) {
        if (line.bVertical)
            (line.nStyle == PS_DOT ? minorX : majorX).push_back(line.nAt);
    }
    // The lines are drawn in runs that start at the origin, so they do not arrive in order of
    // position.
    std::sort(minorX.begin(), minorX.end());
    std::sort(majorX.begin(), majorX.end());
    // Upward from the origin while below the width, downward while above 0.
    EXPECT_EQ(majorX, (std::vector<int>{25000, 55000, 85000}));
    // From 25000 the step of 10000 leads down to 5000 and up to 95000. Here the dotted lines also
    // lie at 25000, 55000 and 85000, where the major ones are.
    EXPECT_EQ(minorX, (std::vector<int>{5000, 15000, 25000, 35000, 45000, 55000, 65000, 75000, 85000, 95000}));
}

TEST_F(PaperTest, GridWithAFarOriginStaysSafe)
{
    CVoPaper sheet;
    sheet.SetGridOn(true);
    // Close to the largest 32-bit value of about 2147 million, so adding steps to the origin could
    // overflow, and walking to the view one step at a time would take about two million rounds.
    ASSERT_TRUE(sheet.SetGridOrigin(2000000000, 2000000000));
    CRecordingDC dc;
    sheet.DrawGrid(dc, CRect(0, 0, 50000, 50000));
    // Only what is in view: at most 51 positions per axis and kind.
    EXPECT_GT(dc.Count("LineTo"), 0);
    // 50000 units at 1 mm have 51 positions including both ends, for two axes and two kinds of
    // line.
    EXPECT_LE(dc.Count("LineTo"), 4 * 51);
    for (const GridLine& line : GridLines(dc)) {
        EXPECT_GE(line.nAt, 0);
        EXPECT_LE(line.nAt, 50000);
    }
}

// Fills the sheet with one example of each way to choose a pen: its own, the dimmed one, and the
// fixed one for channels. Each primitive has a pen of its own that differs from the fixed ones, so
// a replaced pen is visible in the recording.
CVoPaper& FillDrawOrderSheet(CVoPaper& sheet)
{
    sheet.SetPageSize(100000, 70000);
    sheet.SetGridOrigin(50000, 40000);
    sheet.AddData(MakeLine(0, 0, 1000, 1000, RGB(0, 0, 255)));
    sheet.AddObject(MakeObject(DATAID_DRAWING, KIND_BACKGROUND, -1, MakeLine(0, 5000, 9000, 5000, RGB(0, 0, 0), 700)));
    sheet.AddObject(
        MakeObject(DATAID_SYMBOL_INSTANCE, KIND_CHANNEL, 4,
                   CVoDataPolygon::CreateRectangle(0, 0, 20000, 2000, true, RGB(1, 2, 3), RGB(4, 5, 6), 250)));
    sheet.AddObject(MakeObject(
        DATAID_SYMBOL_INSTANCE, KIND_NONE, 5,
        CVoDataPolygon::CreateRectangle(30000, 30000, 33000, 33000, true, RGB(200, 0, 0), RGB(0, 200, 0), 250)));
    return sheet;
}

TEST_F(PaperTest, ScreenDrawFillsThePageThenDrawsPrimitivesObjectsAndOriginMark)
{
    CVoPaper sheet;
    FillDrawOrderSheet(sheet);
    CRecordingDC dc(CSize(1000, 700));
    // The third argument asks for a dimmed background; the second draw at the end passes false and
    // gets the background's own pen back.
    sheet.DrawPage(dc, CRect(0, 0, 1000, 700), true, false);

    const std::vector<std::string> expected = {
        "Rectangle",                                              // page fill
        "MoveTo",    "LineTo",                                    // own primitive
        "MoveTo",    "LineTo",                                    // background, dimmed outline
        "Polygon",                                                // channel with the channel pen and brush
        "Polygon",                                                // a symbol with its own pen and brush
        "MoveTo",    "LineTo", "MoveTo", "LineTo", "Arc", "Arc",  // origin mark
    };
    EXPECT_EQ(DrawnNames(dc), expected);

    const auto rectangles = dc.Find("Rectangle");
    ASSERT_EQ(rectangles.size(), 1u);
    EXPECT_EQ(rectangles[0].pen, WhitePen);
    EXPECT_EQ(rectangles[0].brush, WhiteBrush);
    const auto lines = dc.Find("LineTo");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].pen, CPen(PS_SOLID, 250, RGB(0, 0, 255)));
    // The pen of width 700 gives way to one of width 0, which GDI draws one pixel wide at whatever
    // zoom.
    EXPECT_EQ(lines[1].pen, CPen(PS_SOLID, 0, DimmedColor));
    EXPECT_EQ(lines[2].pen, CPen(PS_SOLID, 500, RGB(100, 100, 100)));
    // The mark is centred on the grid origin 50000,40000, and its arms reach 100000 to each side.
    EXPECT_EQ(lines[2].points[0], CPoint(-50000, 40000));
    EXPECT_EQ(lines[2].points[1], CPoint(150000, 40000));
    EXPECT_EQ(lines[3].points[0], CPoint(50000, -60000));
    EXPECT_EQ(lines[3].points[1], CPoint(50000, 140000));
    const auto polygons = dc.Find("Polygon");
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].pen, ChannelPen);
    EXPECT_EQ(polygons[0].brush, ChannelBrush);
    EXPECT_EQ(polygons[1].pen, CPen(PS_SOLID, 250, RGB(200, 0, 0)));
    EXPECT_EQ(polygons[1].brush, CBrush::Solid(RGB(0, 200, 0)));
    const auto arcs = dc.Find("Arc");
    ASSERT_EQ(arcs.size(), 2u);
    // The corners lie 75000 around the origin, and 50000 for the second circle.
    EXPECT_EQ(arcs[0].points[0], CPoint(-25000, 115000));
    EXPECT_EQ(arcs[0].points[1], CPoint(125000, -35000));
    EXPECT_EQ(arcs[1].points[0], CPoint(0, 90000));
    // With equal start and end points GDI draws the full ellipse, so these arcs are closed
    // circles.
    EXPECT_EQ(arcs[0].points[2], arcs[0].points[3]);
    for (const CDcCall& arc : arcs)
        EXPECT_EQ(arc.pen, lines[2].pen);
    // The pens and brushes are given back once the page is drawn.
    EXPECT_EQ(dc.GetPen(), CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    EXPECT_EQ(dc.GetBrush(), CBrush::Solid(RGB(255, 255, 255)));
    // The first screen draw of the default view centred the page and recorded its centre.
    EXPECT_NE(sheet.GetViewOrigin(), CPoint(0, 0));
    // One pixel is about 104 units here, so the tolerance is just under two pixels.
    EXPECT_NEAR(sheet.GetViewCentre().x, 50000, 200);
    EXPECT_NEAR(sheet.GetViewCentre().y, 35000, 200);

    CRecordingDC plain(CSize(1000, 700));
    sheet.DrawPage(plain, CRect(0, 0, 1000, 700), false, false);
    const auto plainLines = plain.Find("LineTo");
    ASSERT_GE(plainLines.size(), 2u);
    EXPECT_EQ(plainLines[1].pen, CPen(PS_SOLID, 700, RGB(0, 0, 0)));
}

TEST_F(PaperTest, ScreenDrawWithoutOriginLeavesOutTheMark)
{
    CVoPaper sheet;
    FillDrawOrderSheet(sheet);
    sheet.SetGridOrigin(0, 0);
    CRecordingDC dc(CSize(1000, 700));
    sheet.DrawPage(dc, CRect(0, 0, 1000, 700), false, false);
    // An origin at 0,0 counts as not set. Nothing else on this sheet draws arcs, so their absence
    // proves that the mark is missing.
    EXPECT_EQ(dc.Count("Arc"), 0);
}

class PaperPrintTest : public PaperTest {
protected:
    // A printer page of 297 x 210 mm at 254 dots per inch: ten dots a millimetre.
    CRecordingDC printer{CSize(2970, 2100), 254, true};
    const CRect printable{0, 0, 2970, 2100};
    CVoPaper sheet;

    void SetUp() override
    {
        PaperTest::SetUp();
        // A page of 12 x 10 m, far larger than the paper, so the printed scale is a real
        // reduction.
        sheet.SetPageSize(12000000, 10000000);
        sheet.SetGridOn(true);
        sheet.SetGridStep(100000, 100000);
        sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, 1, MakeLine(0, 0, 100000, 100000)));
    }

    // The page rectangle of the printable area as the last draw mapped it.
    CRect PrintedArea()
    {
        // Valid after a DrawPage on this printer alone, as it uses the mapping that the draw left
        // behind. The y axis is turned over, so top and bottom are put in order before the height
        // is used.
        CRect area = printable;
        printer.DPtoLP(area);
        area.NormalizeRect();
        return area;
    }
};

TEST_F(PaperPrintTest, ThePageViewPrintsWholeWithTheScaleAndTheViewComesBack)
{
    PrintScaleBar = true;
    const double dZoom = sheet.GetZoom();
    sheet.DrawPage(printer, printable, false, false);
    EXPECT_EQ(sheet.GetZoom(), dZoom);
    EXPECT_EQ(sheet.GetViewOrigin(), CPoint(0, 0));

    const auto origins = printer.Find("SetWindowOrg");
    ASSERT_FALSE(origins.empty());
    // Printing whole uses 0.99 of the paper: 12000000 / 0.99 gives the extent of 12121212, and the
    // origin lies half a percent of the page outside it on each axis.
    EXPECT_EQ(origins.back().points[0], CPoint(-60000, -50000));
    const auto extents = printer.Find("SetWindowExt");
    ASSERT_FALSE(extents.empty());
    EXPECT_EQ(extents.back().values, (std::vector<int>{12121212, 10101010}));
    // No page fill and no grid on paper.
    EXPECT_EQ(printer.Count("Rectangle"), 0);

    // (1 / 0.99) x 10000 mm / 210 mm is the larger quotient: 1:48.
    const auto texts = printer.Find("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "1:48");
    EXPECT_EQ(texts[0].textColor, RGB(96, 96, 96));
    const CRect area = PrintedArea();
    // The sizes of the scale sign derive from the printed area and not from the page: a fiftieth
    // of the width is its unit, and its centre F, D is measured from the left and top by the
    // height.
    const int I = area.Width() / 50;
    const int h = area.Height();
    const int F = area.left + h / 10;
    const int D = area.top + h / 10 + h / 15;
    EXPECT_EQ(texts[0].font.height, static_cast<int>(0.8 * I));

    const auto polygons = printer.Find("Polygon");
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].pen, WhitePen);
    EXPECT_EQ(polygons[0].brush, WhiteBrush);
    // The white box reaches one and a half units to each side and one unit up and down, shifted by
    // a fifth of a unit. Each product is cut to a whole number by itself, so the expected value
    // has to be built in the same way.
    EXPECT_EQ(polygons[0].points[0], CPoint(F - I - static_cast<int>(0.5 * I), D - I - static_cast<int>(0.2 * I)));
    EXPECT_EQ(polygons[0].points[2], CPoint(F + I + static_cast<int>(0.5 * I), D + I - static_cast<int>(0.2 * I)));

    const auto lines = printer.Find("LineTo");
    // The first line is the object on the page; the other three are the bar and its two end
    // strokes.
    ASSERT_EQ(lines.size(), 4u);
    const int nHalfBar = static_cast<int>(1.25 * I);
    EXPECT_EQ(lines[1].points[0], CPoint(F - nHalfBar, D - static_cast<int>(0.75 * I)));
    EXPECT_EQ(lines[1].points[1], CPoint(F + nHalfBar, D - static_cast<int>(0.75 * I)));
    EXPECT_EQ(lines[2].points[0], CPoint(F - nHalfBar, D - static_cast<int>(0.5 * I)));
    EXPECT_EQ(lines[2].points[1], CPoint(F - nHalfBar, D - I));
    EXPECT_EQ(lines[3].points[1], CPoint(F + nHalfBar, D - I));
    EXPECT_EQ(lines[3].pen, CPen(PS_SOLID, 250, RGB(0, 0, 0)));
}

TEST_F(PaperPrintTest, AZoomedViewPrintsAsShownAndTheFitFlagPrintsWhole)
{
    CRecordingDC screen(CSize(1000, 700));
    const CRect client(0, 0, 1000, 700);
    sheet.ZoomToPage(screen, client);
    sheet.ZoomAtPoint(screen, client, CPoint(500, 350), true);
    sheet.ZoomAtPoint(screen, client, CPoint(500, 350), true);
    ASSERT_DOUBLE_EQ(sheet.GetZoom(), 2.16);
    const double dZoom = sheet.GetZoom();
    const CPoint ptOrigin = sheet.GetViewOrigin();

    PrintScaleBar = true;
    sheet.DrawPage(printer, printable, false, false);
    EXPECT_EQ(printer.Find("SetWindowOrg").back().points[0], ptOrigin);
    const auto texts = printer.Find("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    // With zoom 2.16 this is 10000 / 210 / 2.16, about 22.05, so the text reads 1:22. The zoom
    // enters as a divisor: the closer the view, the smaller the number.
    EXPECT_EQ(texts[0].text, Format("1:%.0f", (1.0 / dZoom) * 10000000 * 0.001 / 210));
    const CRect area = PrintedArea();
    // A view that is zoomed in gets a sign with twice the unit, a twenty-fifth of the width, and
    // another centre.
    const int I = area.Width() / 25;
    const int h = area.Height();
    // Centred on (F, D): the text's own alignment places the output point at its middle.
    EXPECT_EQ(texts[0].points[0].x, area.left + h / 20 + h / 10);
    EXPECT_NEAR(texts[0].points[0].y, area.top + h / 10 + h / 40, 0.8 * I);
    EXPECT_EQ(texts[0].font.height, static_cast<int>(0.8 * I));
    EXPECT_EQ(sheet.GetZoom(), dZoom);
    EXPECT_EQ(sheet.GetViewOrigin(), ptOrigin);

    PrintScaleBar = false;
    // Drops the calls of the first print, or its scale text would be counted again below.
    printer.Clear();
    // The last argument prints the whole page despite the zoomed view, and the view must be the
    // same again afterwards.
    sheet.DrawPage(printer, printable, false, true);
    EXPECT_EQ(printer.Find("SetWindowOrg").back().points[0], CPoint(-60000, -50000));
    EXPECT_EQ(printer.Count("TextOut"), 0);
    EXPECT_EQ(sheet.GetZoom(), dZoom);
    EXPECT_EQ(sheet.GetViewOrigin(), ptOrigin);
}

TEST_F(PaperPrintTest, ScaleNeedsAPrintableSize)
{
    // One dot at 254 dots per inch is a tenth of a millimetre, too small for a size to divide the
    // page by, so no scale is written.
    CRecordingDC tiny(CSize(1, 1), 254, true);
    PrintScaleBar = true;
    sheet.DrawPage(tiny, CRect(0, 0, 1, 1), false, false);
    EXPECT_EQ(tiny.Count("TextOut"), 0);
}

// An A3 installation page: frame, title block, a room, a channel, a cable, a background
// wall, three symbols, a shifted origin and a 10 mm grid.
void FillA3Page(CVoPaper& sheet)
{
    sheet.SetPageSize(420 * kMm, 297 * kMm);
    sheet.SetGridOn(true);
    sheet.SetGridStep(10 * kMm, 10 * kMm);
    sheet.SetGridFactor(5);
    sheet.SetGridOrigin(120 * kMm, 90 * kMm);
    sheet.AddData(CVoDataPolygon::CreateRectangle(10 * kMm, 10 * kMm, 410 * kMm, 287 * kMm, false, 0, 0, 500));

    auto title =
        MakeObject(DATAID_TITLE_BLOCK, KIND_NONE, -1,
                   CVoDataPolygon::CreateRectangle(290 * kMm, 10 * kMm, 410 * kMm, 40 * kMm, false, 0, 0, 350));
    title->AddData(MakeLine(290 * kMm, 25 * kMm, 410 * kMm, 25 * kMm));
    title->AddData(CVoDataText::CreateText("Piano terra", 295 * kMm, 30 * kMm, 5 * kMm, HALIGN_LEFT, VALIGN_BOTTOM));
    title->AddData(CVoDataText::CreateText("Foglio 1 di 3", 295 * kMm, 15 * kMm, 4 * kMm, HALIGN_LEFT, VALIGN_BOTTOM));
    sheet.AddObject(std::move(title));

    auto wall =
        MakeObject(DATAID_DRAWING, KIND_BACKGROUND, -1, MakeLine(30 * kMm, 60 * kMm, 260 * kMm, 60 * kMm, 0, 2000));
    wall->AddData(MakeLine(30 * kMm, 60 * kMm, 30 * kMm, 260 * kMm, 0, 2000));
    sheet.AddObject(std::move(wall));

    auto roomOutline = std::make_unique<CVoDataPolygon>();
    // The corners are given in millimetres and form an L, so a room that is not a plain rectangle
    // is covered as well.
    for (const CPoint p :
         {CPoint(40, 70), CPoint(250, 70), CPoint(250, 250), CPoint(150, 250), CPoint(150, 180), CPoint(40, 180)})
        roomOutline->AddVertex(p.x * kMm, p.y * kMm);
    roomOutline->SetFilled(false);
    roomOutline->SetPenColor(RoomPenColor);
    roomOutline->SetPenWidth(1500);
    sheet.AddObject(MakeObject(DATAID_SYMBOL_INSTANCE, KIND_ROOM, 20, std::move(roomOutline)));

    sheet.AddObject(
        MakeObject(DATAID_SYMBOL_INSTANCE, KIND_CHANNEL, 21,
                   CVoDataPolygon::CreateRectangle(50 * kMm, 230 * kMm, 240 * kMm, 236 * kMm, true, 0, 0, 250)));
    auto cable = MakeObject(DATAID_SYMBOL_INSTANCE, KIND_CABLE, 22,
                            MakeLine(80 * kMm, 120 * kMm, 80 * kMm, 233 * kMm, CablePenColor, 700));
    cable->AddData(MakeLine(80 * kMm, 233 * kMm, 200 * kMm, 233 * kMm, CablePenColor, 700));
    sheet.AddObject(std::move(cable));

    const CPoint places[] = {{80, 120}, {200, 150}, {120, 200}};
    int id = 30;
    for (const CPoint place : places) {
        // The id is raised here, before the label is made from it, so the first symbol has
        // component 30 and the label L1.
        auto symbol =
            MakeObject(DATAID_SYMBOL_INSTANCE, KIND_NONE, id++, nullptr, CPoint(place.x * kMm, place.y * kMm));
        auto circle = std::make_unique<CVoDataEllipse>();
        circle->m_ptReference = CPoint(place.x * kMm, place.y * kMm);
        circle->m_nRadiusX = 6 * kMm;
        circle->m_nRadiusY = 6 * kMm;
        circle->SetPenWidth(400);
        symbol->AddData(std::move(circle));
        // The strokes of the cross end about 5.7 mm from the centre, just inside the circle with
        // its radius of 6 mm.
        symbol->AddData(
            MakeLine((place.x - 4) * kMm, (place.y - 4) * kMm, (place.x + 4) * kMm, (place.y + 4) * kMm, 0, 400));
        symbol->AddData(
            MakeLine((place.x - 4) * kMm, (place.y + 4) * kMm, (place.x + 4) * kMm, (place.y - 4) * kMm, 0, 400));
        symbol->AddData(CVoDataText::CreateText("L" + std::to_string(id - 30), (place.x + 8) * kMm, (place.y + 2) * kMm,
                                                4 * kMm, HALIGN_LEFT, VALIGN_BOTTOM));
        sheet.AddObject(std::move(symbol));
    }
}

TEST_F(PaperTest, A3PageInThePageViewMatchesItsGoldenImage)
{
    CVoPaper sheet;
    FillA3Page(sheet);
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, 960, 600, true), "page-a3-view");
}

TEST_F(PaperTest, A3PageZoomedAndPannedMatchesItsGoldenImage)
{
    CVoPaper sheet;
    FillA3Page(sheet);
    CRecordingDC dc(CSize(960, 600));
    const CRect client(0, 0, 960, 600);
    sheet.ZoomToPage(dc, client);
    sheet.ZoomAtPoint(dc, client, CPoint(300, 300), true);
    sheet.ZoomIn(dc, client);
    // Needed after the zooms: CenterOnPoint takes a device point, and LPtoDP finds the right one
    // just with the mapping of the current view.
    sheet.PrepareDC(dc, client);
    sheet.CenterOnPoint(dc, client, dc.LPtoDP(CPoint(130 * kMm, 150 * kMm)));
    ExpectMatchesGolden(render_sheet::RenderImage(sheet, 960, 600, false), "page-a3-zoomed");
}

TEST_F(PaperTest, A3PagePrintsIntoAPdfWithItsScaleAndKeepsTheView)
{
    CVoPaper sheet;
    FillA3Page(sheet);
    CRecordingDC dc(CSize(960, 600));
    sheet.ZoomToPage(dc, CRect(0, 0, 960, 600));
    const CPoint ptOrigin = sheet.GetViewOrigin();
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / "drawing";
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / "page-a3-print.pdf";
    PrintScaleBar = true;
    // Stops on failure, as the checks after it open the file that this call writes.
    ASSERT_TRUE(render_sheet::RenderPdf(sheet, path, 420.0, 297.0));
    EXPECT_EQ(sheet.GetZoom(), 0.96);
    EXPECT_EQ(sheet.GetViewOrigin(), ptOrigin);
    std::ifstream in(path, std::ios::binary);
    std::string head(5, '\0');
    in.read(head.data(), 5);
    // A PDF file begins with these five characters; together with the size this tells a written
    // page from an empty or broken file without comparing its contents.
    EXPECT_EQ(head, "%PDF-");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
