/*
 * Runs one set of tests over each class in PrimitiveKinds: archiving, failed loads, cloning,
 * transforms, property rows and offsets. Sample<T>() supplies a filled object and StoreRecord
 * turns it into bytes; the tests mostly compare these records instead of single fields. Two
 * constants in the fixture carry the points where the classes differ. A further class needs its
 * own Sample specialisation and an entry in the type list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <type_traits>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/DrawingClasses.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "platform/RuntimeClass.h"
#include "support/PrimitiveTestSupport.h"

// The protocol every primitive kind keeps alike: its archive class name, records that are cut
// short, clones, and transforms that undo each other.
namespace {

using namespace PrimitiveTest;

// The codes every kind has, set away from their defaults.
void SetCodes(CVoData& data)
{
    data.SetDataID(1400);
    // The clone test expects this same 3 back from a text's clone.
    data.SetLayer(3);
    data.SetAuxValue(7);
}

void SetPen(CVoData& data)
{
    data.SetPenColor(RGB(1, 2, 3));
    data.SetPenWidth(350);
    data.SetPenStyle(2);
}

// A brush away from the defaults; the fill flag is the opposite of the kind's default.
void SetBrush(CVoData& data, bool bFilled)
{
    data.SetBrushColor(RGB(4, 5, 6));
    data.SetBrushStyle(4);
    data.SetFilled(bFilled);
}

// Each kind's sample: every field away from its default, geometry off the axes.
template <class T>
std::unique_ptr<T> Sample();

// T appears only in the return type, so callers have to name it, as in Sample<CVoDataLine>(). The
// general template has no body, so a class without a specialisation does not link.
template <>
std::unique_ptr<CVoDataLine> Sample()
{
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(1000, -2000);
    line->SetEnd(3500, 700);
    SetCodes(*line);
    SetPen(*line);
    return line;
}

template <>
std::unique_ptr<CVoDataEllipse> Sample()
{
    auto ellipse = std::make_unique<CVoDataEllipse>();
    ellipse->m_ptReference = CPoint(1000, -2000);
    // Unequal radii and unequal angles let a swap of either pair show in the record.
    ellipse->m_nRadiusX = 2000;
    ellipse->m_nRadiusY = 1000;
    ellipse->m_dStartAngle = 90.0;
    ellipse->m_dEndAngle = 33.5;
    SetCodes(*ellipse);
    SetPen(*ellipse);
    SetBrush(*ellipse, true);
    return ellipse;
}

template <>
std::unique_ptr<CVoDataPolygon> Sample()
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices({{100, 200}, {-300, 400}, {500, -600}});
    SetCodes(*polygon);
    SetPen(*polygon);
    SetBrush(*polygon, false);
    return polygon;
}

// Polyline and spline take their points through the same calls, so one builder serves both.
template <class Chain>
std::unique_ptr<Chain> ChainSample()
{
    auto chain = std::make_unique<Chain>();
    chain->SetPoints({{100, 200}, {-300, 400}, {500, -600}, {700, 800}});
    SetCodes(*chain);
    SetPen(*chain);
    return chain;
}

template <>
std::unique_ptr<CVoDataPolyline> Sample()
{
    return ChainSample<CVoDataPolyline>();
}

template <>
std::unique_ptr<CVoDataSpline> Sample()
{
    return ChainSample<CVoDataSpline>();
}

template <>
std::unique_ptr<CVoDataMetaFile> Sample()
{
    auto metaFile = std::make_unique<CVoDataMetaFile>();
    metaFile->SetRect(CRect(1000, 2000, 5000, 4000));
    metaFile->SetFileName("Logo.emf");
    SetCodes(*metaFile);
    return metaFile;
}

template <>
std::unique_ptr<CVoDataText> Sample()
{
    // The last letter takes two bytes in UTF-8, so a length counted in characters would differ
    // from one counted in bytes.
    auto text = CVoDataText::CreateText("Quadro \xC3\xA8", 1000, -2000, 2500, HALIGN_CENTER, VALIGN_TOP);
    text->SetFormula("[DeviceName]");
    text->SetAngle(30.0f);
    text->SetPenWidth(1200);
    text->SetFont("Times New Roman");
    // Flags set and left alternately, so that a copy that mixes two of them up shows.
    text->SetBold(true);
    text->SetUnderline(true);
    text->SetTransparent(false);
    SetCodes(*text);
    text->SetPenColor(RGB(1, 2, 3));
    return text;
}

template <class T>
class PrimitiveProtocol : public ::testing::Test {
protected:
    // The typed tests reach these members through this->, because their base class depends on the
    // type parameter.
    static std::string ClassName() { return T::GetThisClass().m_lpszClassName; }
    // Only a text's clone keeps the layer; the other kinds' clones are on layer 0.
    static constexpr bool kCloneKeepsLayer = std::is_same_v<T, CVoDataText>;
    // Lines and ellipses hold fixed fields only; the other kinds count points or characters.
    static constexpr bool kHoldsCounts = !std::is_same_v<T, CVoDataLine> && !std::is_same_v<T, CVoDataEllipse>;
};

using PrimitiveKinds = ::testing::Types<CVoDataLine, CVoDataEllipse, CVoDataPolygon, CVoDataPolyline, CVoDataSpline,
                                        CVoDataMetaFile, CVoDataText>;
TYPED_TEST_SUITE(PrimitiveProtocol, PrimitiveKinds);

TYPED_TEST(PrimitiveProtocol, ArchivedUnderItsClassNameAndReadBackThroughTheBase)
{
    // Has to come before the reading below, which finds the class by its name.
    RegisterDrawingClasses();
    const auto sample = Sample<TypeParam>();
    const Bytes record = StoreRecord(*sample);
    Bytes buffer;
    {
        Archive ar(buffer, Archive::Mode::Store);
        ar.WriteObject(sample.get());
        ar.Close();
    }
    // The archive holds the class header followed by exactly the bytes of the plain record.
    EXPECT_EQ(buffer, Cat({NewClass(this->ClassName(), 1), record}));
    EXPECT_EQ(CRuntimeClass::FromName(this->ClassName()), &TypeParam::GetThisClass());
    EXPECT_EQ(CRuntimeClass::FromName("CVoData"), &CVoData::GetThisClass());
    EXPECT_TRUE(TypeParam::GetThisClass().m_bVersionable);

    Archive ar{std::span<const std::uint8_t>(buffer)};
    // The call names only the base class, so the concrete type has to come from the archived name.
    std::unique_ptr<CVoData> read = ar.ReadObject<CVoData>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(&read->GetRuntimeClass(), &TypeParam::GetThisClass());
    EXPECT_EQ(read->GetObjectType(), sample->GetObjectType());
    // Nothing left over means that reading consumed exactly what writing produced.
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    EXPECT_EQ(StoreRecord(*read), record);
}

TYPED_TEST(PrimitiveProtocol, RecordCutShortThrowsAndLeavesThePrimitiveAsItWas)
{
    const Bytes record = StoreRecord(*Sample<TypeParam>());
    // A fresh primitive shows a field read before the end was found; the moved sample, whose
    // every field is away from its default, shows one put back to its default.
    const auto fresh = [] {
        auto target = std::make_unique<TypeParam>();
        // These values differ from the sample's 3 and 7, so a field taken from the cut record
        // would change the bytes compared below.
        target->SetLayer(-5);
        target->SetAuxValue(11);
        return target;
    };
    const auto moved = [] {
        auto target = Sample<TypeParam>();
        target->Offset(1234, -567);
        target->SetDataID(2);
        target->SetLayer(-5);
        target->SetAuxValue(11);
        return target;
    };
    // Tries every length from an empty record up to one byte short; the full length is left out
    // because it loads.
    for (std::size_t cut = 0; cut < record.size(); ++cut) {
        const Bytes truncated(record.begin(), record.begin() + static_cast<std::ptrdiff_t>(cut));
        // Both targets are built anew for each cut, so one failed load cannot affect the next.
        for (const auto& target : {fresh(), moved()}) {
            const Bytes before = StoreRecord(*target);
            try {
                LoadRecord(*target, truncated);
                ADD_FAILURE() << "no exception at " << cut;
            } catch (const ArchiveException& e) {
                // A count or length read whole but promising more than is left is a bad length.
                const bool endOrLength = e.GetCause() == ArchiveException::Cause::EndOfFile ||
                                         (this->kHoldsCounts && e.GetCause() == ArchiveException::Cause::BadLength);
                EXPECT_TRUE(endOrLength) << cut;
            }
            // The load must take effect completely or not at all; catching the exception is not
            // enough if some fields have already changed.
            EXPECT_EQ(StoreRecord(*target), before) << cut;
        }
    }
}

TYPED_TEST(PrimitiveProtocol, CloneIsEqualAndIndependent)
{
    const auto sample = Sample<TypeParam>();
    const Bytes original = StoreRecord(*sample);
    std::unique_ptr<CVoData> clone = sample->Clone();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(&clone->GetRuntimeClass(), &TypeParam::GetThisClass());
    EXPECT_EQ(clone->GetObjectType(), sample->GetObjectType());
    EXPECT_EQ(clone->GetLayer(), this->kCloneKeepsLayer ? 3 : 0);
    // Evens out the one permitted difference, so that the records can be compared whole.
    clone->SetLayer(sample->GetLayer());
    EXPECT_EQ(StoreRecord(*clone), original);

    // Changes geometry and codes on the clone alone; if it shared any of them with the sample, the
    // sample's record would change too.
    clone->Offset(10, 20);
    clone->SetAuxValue(99);
    clone->SetDataID(1);
    EXPECT_EQ(StoreRecord(*sample), original);
}

TYPED_TEST(PrimitiveProtocol, TransformsThatUndoEachOtherGiveTheRecordBack)
{
    const auto sample = Sample<TypeParam>();
    const Bytes original = StoreRecord(*sample);
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*apply)(CVoData&);
    };
    // The comparison is byte for byte, so each pair must cancel exactly. Doubling comes before
    // halving because doubled integers halve without a remainder: 3500 becomes 7000 and then 3500
    // again, whereas halving an odd value first would lose its half.
    const Case cases[] = {
        {"offset there and back",
         [](CVoData& d) {
             d.Offset(1234, -567);
             d.Offset(-1234, 567);
         }},
        {"mirror x twice",
         [](CVoData& d) {
             d.MirrorX();
             d.MirrorX();
         }},
        {"mirror y twice",
         [](CVoData& d) {
             d.MirrorY();
             d.MirrorY();
         }},
        {"scale by one",
         [](CVoData& d) {
             d.Scale(1.0f);
             d.ScaleX(1.0f);
             d.ScaleY(1.0f);
         }},
        {"scale by two, then by a half",
         [](CVoData& d) {
             d.Scale(2.0f);
             d.Scale(0.5f);
         }},
    };
    for (const Case& c : cases) {
        // Each case gets its own copy, since the transforms change the object in place. The layer
        // is copied over because most kinds' clones drop it.
        std::unique_ptr<CVoData> copy = sample->Clone();
        copy->SetLayer(sample->GetLayer());
        c.apply(*copy);
        EXPECT_EQ(StoreRecord(*copy), original) << c.name;
    }
}

TYPED_TEST(PrimitiveProtocol, PropertyListIsRebuiltAndEveryRowCarriesTheKindAndThePrimitive)
{
    const auto sample = Sample<TypeParam>();
    CVoPropertyList list;
    // A row left from an earlier fill; filling must remove it and not append to it.
    list.AddProperty(std::make_unique<CVoStringProp>("Old", "x", 0, "Old"));
    sample->FillPropertyList(list);
    // Without this the loop below would pass on an empty list.
    ASSERT_GT(list.GetPropertyCount(), 0u);
    for (std::size_t g = 0; g < list.GetPropertyCount(); ++g) {
        const CVoBaseProp& group = *list.GetProperty(g);
        EXPECT_NE(group.GetKey(), "Old");
        ASSERT_GT(group.GetSubItemsCount(), 0u) << group.GetName();
        for (std::size_t i = 0; i < group.GetSubItemsCount(); ++i) {
            const CVoBaseProp& row = *group.GetSubItem(i);
            EXPECT_EQ(row.GetDataWord(), sample->GetObjectType()) << row.GetKey();
            // The row points at the primitive itself and not at a copy of it.
            EXPECT_EQ(row.GetDataPtr<CVoData>(), sample.get()) << row.GetKey();
        }
    }
}

TYPED_TEST(PrimitiveProtocol, OffsetMovesTheBoundingRectByTheOffset)
{
    const auto sample = Sample<TypeParam>();
    // Taken before the move, so the expected rectangle does not depend on Offset.
    CRect expected = sample->GetBoundingRect();
    expected.OffsetRect(1234, -567);
    sample->Offset(1234, -567);
    EXPECT_EQ(RectText(sample->GetBoundingRect()), RectText(expected));
}

}  // namespace
