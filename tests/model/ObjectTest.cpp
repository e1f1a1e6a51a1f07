/*
 * Checks that the model's classes are registered under the names, schemas and bases that stored
 * files carry, and that an archive writes and reads objects by those names. Registration feeds the
 * lookup by class name, so the fixture runs it before the tests. An object is stored to bytes and
 * a second archive over those bytes rebuilds it. Expected names, numbers and bytes are spelled out
 * here instead of being taken from the classes, so a rename or renumbering shows up as a failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/ModelClasses.h"
#include "platform/Archive.h"
#include "platform/MapStringToString.h"
#include "platform/Object.h"
#include "support/ObjectRecord.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

struct ClassOnFile {
    const char* name;
    const char* base;
    std::uint32_t schema;
};

// The names and schemas that files hold; a class that is registered must match its row.
constexpr ClassOnFile kClassesOnFile[] = {
    {"CVoObject", "CSerialObject", 1},
    {"CVoData", "CVoObject", 1},
    {"CVoDataLine", "CVoData", 1},
    {"CVoDataEllipse", "CVoData", 1},
    {"CVoDataPolygon", "CVoData", 1},
    {"CVoDataPolyline", "CVoData", 1},
    {"CVoDataSpline", "CVoDataPolyline", 1},
    {"CVoDataText", "CVoData", 1},
    {"CVoDataMetaFile", "CVoData", 1},
    {"CVoDataCollection", "CVoObject", 1},
    {"CVoPaper", "CVoDataCollection", 1},
    {"CVoEquipment", "CVoObject", 1},
    {"CVoAssembly", "CVoObject", 1},
    {"CVoComponent", "CVoObject", 2},
    {"CVoPanel", "CVoObject", 2},
    {"CVoProject", "CVoObject", 1},
    {"CVoViewpoint", "CVoObject", 7},
    {"CVoNode", "CSerialObject", 1},
    {"CVoSldSymbolRules", "CSerialObject", 1},
    {"CVoSldSymbolDevice", "CSerialObject", 1},
    {"CVoSldPropertySwitch", "CSerialObject", 1},
    {"CVoSldSymbolElement", "CSerialObject", 1},
};

class ObjectTest : public testing::Test {
protected:
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

}  // namespace

TEST_F(ObjectTest, ModelRootIsGenericAndHasAnEmptyRecord)
{
    CVoObject object;
    EXPECT_EQ(object.GetObjectType(), OBJECT_GENERIC);
    EXPECT_TRUE(object.IsKindOf<CVoObject>());
    EXPECT_TRUE(object.IsKindOf<CSerialObject>());

    Bytes bytes = StoreRecord(object);
    EXPECT_TRUE(bytes.empty());
}

TEST_F(ObjectTest, ObjectTypeNumbersAreThoseOfTheFiles)
{
    // The position in the array is the expected number: OBJECT_PAPER must be 12 and
    // OBJECT_VIEWPOINT 15. An enumerator inserted in the middle would shift the later ones and
    // fail here.
    const ObjectType types[] = {OBJECT_GENERIC,         OBJECT_LINE,      OBJECT_ELLIPSE,  OBJECT_POLYGON,
                                OBJECT_POLYLINE,        OBJECT_SPLINE,    OBJECT_TEXT,     OBJECT_METAFILE,
                                OBJECT_DATA_COLLECTION, OBJECT_EQUIPMENT, OBJECT_ASSEMBLY, OBJECT_COMPONENT,
                                OBJECT_PAPER,           OBJECT_PANEL,     OBJECT_PROJECT,  OBJECT_VIEWPOINT};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(static_cast<int>(types[i]), i);
}

TEST_F(ObjectTest, ModelRootRoundTripsUnderItsClassName)
{
    CVoObject object;
    Bytes bytes = StoreBytes([&](Archive& ar) {
        ar.WriteObject(&object);
        ar.WriteObject(&object);
    });
    const std::string name = "CVoObject";
    // First comes 0xFFFF, the mark of a class not yet met, then schema 1 and the name's length as
    // 16-bit values, low byte first: nine letters give 09 00. The class takes number 1 in the
    // archive and the object number 2, so the second write of the same object is just 02 00.
    Bytes expected = {0xFF, 0xFF, 0x01, 0x00, static_cast<std::uint8_t>(name.size()), 0x00};
    expected.insert(expected.end(), name.begin(), name.end());
    expected.insert(expected.end(), {0x02, 0x00});
    EXPECT_EQ(bytes, expected);

    Archive ar{std::span<const std::uint8_t>(bytes)};
    const auto read = ar.ReadObject<CVoObject>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetObjectType(), OBJECT_GENERIC);
    // The second record is a bare reference, so it yields the pointer of the object already read,
    // which read still owns.
    EXPECT_EQ(ar.ReadObjectReference<CVoObject>(), read.get());
}

TEST_F(ObjectTest, TypedReadOfAModelObjectRefusesOtherClasses)
{
    CMapStringToString map;
    Bytes bytes = StoreObjectRecord(map);
    Archive ar{std::span<const std::uint8_t>(bytes)};
    try {
        ar.ReadObject<CVoObject>();
        FAIL() << "reading did not fail";
    } catch (const ArchiveException& e) {
        EXPECT_EQ(e.GetCause(), ArchiveException::Cause::BadClass);
        EXPECT_NE(std::string(e.what()).find("CMapStringToString"), std::string::npos) << e.what();
    }
}

TEST_F(ObjectTest, RegisteredClassesCarryTheirNamesSchemasAndBases)
{
    RegisterModelClasses();  // a second call changes nothing
    // The loop passes over names it cannot find, so without this check it would succeed with
    // nothing registered.
    ASSERT_NE(CRuntimeClass::FromName("CVoObject"), nullptr);
    for (const ClassOnFile& c : kClassesOnFile) {
        const CRuntimeClass* runtimeClass = CRuntimeClass::FromName(c.name);
        if (runtimeClass == nullptr)
            continue;
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(runtimeClass->m_lpszClassName, c.name);
        EXPECT_EQ(runtimeClass->m_nSchema, c.schema);
        EXPECT_TRUE(runtimeClass->m_bVersionable);
        ASSERT_NE(runtimeClass->m_pBaseClass, nullptr);
        EXPECT_STREQ(runtimeClass->m_pBaseClass->m_lpszClassName, c.base);
        const auto object = runtimeClass->CreateObject();
        ASSERT_NE(object, nullptr);
        // The new object must report the very descriptor it was made from, not that of its base.
        EXPECT_EQ(&object->GetRuntimeClass(), runtimeClass);
    }
}
