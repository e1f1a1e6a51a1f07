/*
 * Checks an equipment record, which keeps its data as text under exact property names and converts
 * it only when a typed getter asks. The tests mostly build a record from key and value pairs, then
 * compare getters, prices, copies and archive bytes with worked values. The property list tests
 * fill a list from a record and compare row keys group by group, once for the read-only view and
 * once for the editor. The last two parts write values as cells of a shared column table and
 * require the same results as setting them by name.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "drawing/BooleanProp.h"
#include "drawing/DisplayNames.h"
#include "drawing/PropertyList.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/PropertyTable.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/ScopedResString.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Keys = std::vector<std::string>;

// Sets the pairs in the order given, so a key listed twice would keep its later value. The record
// starts with quantity 0, and the caller owns it.
std::unique_ptr<CVoEquipment> MakeRecord(std::initializer_list<std::pair<const char*, const char*>> properties)
{
    auto record = std::make_unique<CVoEquipment>();
    for (const auto& [key, value] : properties)
        record->SetProperty(key, value);
    return record;
}

// Gives the bare characters, one byte each, with no length prefix and no terminator, so expected
// archive bytes have to spell out their length bytes separately.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Pins the identity the rest of the model relies on: the object type, the class name and the
// schema number. The last two also appear in the stored bytes, so changing either changes what the
// archive tests expect.
TEST(EquipmentRecord, IsAnEquipmentObjectOfItsOwnClass)
{
    CVoEquipment record;
    EXPECT_EQ(record.GetObjectType(), OBJECT_EQUIPMENT);
    // The number is checked as well as the enumerator, because comparing with the enumerator alone
    // would still pass if the enumeration were renumbered.
    EXPECT_EQ(static_cast<int>(record.GetObjectType()), 9);
    EXPECT_STREQ(record.GetRuntimeClass().m_lpszClassName, "CVoEquipment");
    EXPECT_EQ(record.GetRuntimeClass().m_nSchema, 1u);
    EXPECT_TRUE(record.IsKindOf<CVoObject>());
    EXPECT_EQ(record.GetQuantity(), 0);
    EXPECT_TRUE(record.GetPropertyMap().empty());
}

// Keys are case sensitive, and a key with an empty value still counts as present. GetProperty
// returns empty text both for a missing key and for an empty value, so only HasProperty tells the
// two apart.
TEST(EquipmentRecord, PropertiesAreExactKeysWithTextValues)
{
    CVoEquipment record;
    EXPECT_EQ(record.GetProperty("Partnumber"), "");
    EXPECT_FALSE(record.HasProperty("Partnumber"));

    record.SetProperty("Partnumber", "A-100");
    record.SetProperty("Family", "");
    EXPECT_EQ(record.GetPartnumber(), "A-100");
    EXPECT_TRUE(record.HasProperty("Family"));
    EXPECT_FALSE(record.HasProperty("partnumber"));
    EXPECT_EQ(record.GetProperty("PARTNUMBER"), "");

    // The named setter and the generic getter work on the same entry. This replaces A-100 instead
    // of adding a key, so the map still holds two entries: Partnumber and Family.
    record.SetPartnumber("B-200");
    EXPECT_EQ(record.GetProperty("Partnumber"), "B-200");
    EXPECT_EQ(record.GetPropertyMap().size(), 2u);

    record.RemoveProperty("Family");
    // Removing a key that was never set does nothing. The map goes from two entries to one because
    // of Family alone.
    record.RemoveProperty("Missing");
    EXPECT_FALSE(record.HasProperty("Family"));
    EXPECT_EQ(record.GetPropertyMap().size(), 1u);
}

// Without a Description the getter gives the part number, here X1. Once a Description is set, it
// is returned in its place. The other three getters return the text stored under their own key.
TEST(EquipmentRecord, DescriptionFallsBackToThePartNumber)
{
    auto pRecord = MakeRecord({{"Partnumber", "X1"}, {"Manufacturer", "Orvan"}, {"Image", "Q1"}, {"Family", "F"}});
    EXPECT_EQ(pRecord->GetDescription(), "X1");
    pRecord->SetProperty("Description", "Interruttore 16A");
    EXPECT_EQ(pRecord->GetDescription(), "Interruttore 16A");
    EXPECT_EQ(pRecord->GetManufacturer(), "Orvan");
    EXPECT_EQ(pRecord->GetImage(), "Q1");
    EXPECT_EQ(pRecord->GetFamily(), "F");
}

// A length is text in millimetres and the getter returns thousandths of a millimetre, cut towards
// zero: 36.00 gives 36000, and 0.0015 is 1.5 thousandths and gives 1. Leading blanks are skipped
// and reading stops at the first character that does not fit, so 12.5mm gives 12500 and 45,7 gives
// 45000. Text without a number gives 0, and values too large for 32 bits stop at the limit instead
// of wrapping.
TEST(EquipmentRecord, LengthsAreReadAsMillimetresTruncated)
{
    const struct {
        const char* text;
        std::int32_t expected;
    } cases[] = {
        {"36.00", 36000},
        {"0.0015", 1},
        {"-2.5", -2500},
        {"  12.5mm", 12500},
        {"45,7", 45000},
        {"abc", 0},
        {"", 0},
        {"1e20", std::numeric_limits<std::int32_t>::max()},
        {"-1e20", std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        // The same text goes under four keys so that all four getters are held to one conversion
        // rule.
        auto pRecord =
            MakeRecord({{"Width", c.text}, {"Height", c.text}, {"InnerOffsetX", c.text}, {"InnerOffsetY", c.text}});
        EXPECT_EQ(pRecord->GetWidth(), c.expected) << c.text;
        EXPECT_EQ(pRecord->GetHeight(), c.expected) << c.text;
        EXPECT_EQ(pRecord->GetInnerOffsetX(), c.expected) << c.text;
        EXPECT_EQ(pRecord->GetInnerOffsetY(), c.expected) << c.text;
    }
    CVoEquipment empty;
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetInnerWidth(), 0);
}

// An inner size that reads as 0 means the outer size applies, whether the key is missing, holds 0
// or holds text that is no number. For example, InnerHeight is first missing and then "none", and
// both times the result is the outer 90000.
TEST(EquipmentRecord, InnerSizeOfZeroIsTheOuterSize)
{
    auto pRecord = MakeRecord({{"Width", "45"}, {"InnerWidth", "0"}, {"Height", "90"}});
    EXPECT_EQ(pRecord->GetInnerWidth(), 45000);
    EXPECT_EQ(pRecord->GetInnerHeight(), 90000);
    pRecord->SetProperty("InnerWidth", "40.5");
    pRecord->SetProperty("InnerHeight", "none");
    EXPECT_EQ(pRecord->GetInnerWidth(), 40500);
    EXPECT_EQ(pRecord->GetInnerHeight(), 90000);
    // Only zero falls back to the outer size. A negative inner size is returned as it stands, so
    // -1 gives -1000 and not 90000.
    pRecord->SetProperty("InnerHeight", "-1");
    EXPECT_EQ(pRecord->GetInnerHeight(), -1000);
}

// Reading skips leading blanks and stops at the first character that is not part of an integer: "
// 25 A" gives 25 and 6.5 gives 6, not 7. A16 starts with a letter and gives 0, the same as a
// missing key.
TEST(EquipmentRecord, RatedCurrentIsTheLeadingInteger)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {{"16", 16}, {"16A", 16}, {" 25 A", 25}, {"6.5", 6}, {"A16", 0}, {"", 0}, {"-4", -4}};
    for (const auto& c : cases)
        EXPECT_EQ(MakeRecord({{"RatedCurrent", c.text}})->GetRatedCurrent(), c.expected) << c.text;
    EXPECT_EQ(CVoEquipment().GetRatedCurrent(), 0);
}

// The count is the leading number plus one for N and one for PE, so 3P+N+PE is 3 + 1 + 1 = 5 and
// 2P+PE is 3. N or PE standing alone counts as 1. The letters are case sensitive: 3p+n gives 3
// because the small n adds nothing.
TEST(EquipmentRecord, PoleCountAddsNeutralAndEarth)
{
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"3P+N+PE", 5}, {"1P+N", 2}, {"1P+N+PE", 3}, {"4P", 4}, {"2P+PE", 3},
        {"1P", 1},      {"N", 1},    {"PE", 1},      {"", 0},   {"3p+n", 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeRecord({{"NumberOfPoles", c.text}})->GetPoleCount(), c.expected) << c.text;
    EXPECT_EQ(CVoEquipment().GetPoleCount(), 0);
}

// The default of 1 applies only when the key is missing. A key that is present is read as a number
// even if it is empty or not numeric, and then gives 0, so callers that divide by this value have
// to expect zero.
TEST(EquipmentRecord, UnitsPerPackAreOneUnlessTheRecordSays)
{
    EXPECT_EQ(CVoEquipment().GetUnitPerPack(), 1);
    EXPECT_EQ(MakeRecord({{"UnitPerPack", ""}})->GetUnitPerPack(), 0);
    EXPECT_EQ(MakeRecord({{"UnitPerPack", "10"}})->GetUnitPerPack(), 10);
    EXPECT_EQ(MakeRecord({{"UnitPerPack", "box"}})->GetUnitPerPack(), 0);
    // The key in lower case is a different key, so the record counts as having no UnitPerPack and
    // the default of 1 applies.
    EXPECT_EQ(MakeRecord({{"unitperpack", "10"}})->GetUnitPerPack(), 1);
}

// Names are matched exactly, including case, and a name that is not found gives 0, the same result
// as a record without the key. The word Switch is looked up separately as a kind and as a group,
// while Cable is a kind but gives no group.
TEST(EquipmentRecord, KindAndGroupComeFromTheirNames)
{
    auto pRecord = MakeRecord({{"DeviceType", "Switch"}, {"DeviceGroup", "Switch"}});
    EXPECT_EQ(pRecord->GetDeviceType(), DEVTYPE_SWITCH);
    EXPECT_EQ(pRecord->GetDeviceGroup(), DEVGROUP_SWITCH);
    pRecord->SetProperty("DeviceType", "switch");
    pRecord->SetProperty("DeviceGroup", "Cable");
    EXPECT_EQ(pRecord->GetDeviceType(), 0);
    EXPECT_EQ(pRecord->GetDeviceGroup(), 0);
    EXPECT_EQ(CVoEquipment().GetDeviceType(), 0);
}

// Each row gives a kind and its eight answers, in the order of the fields below. The answers
// overlap: Rail is both a cabinet part and an accessory, and LampInDoor is both a panel and a door
// device. BusbarSupport belongs to no family yet is physical. A kind the tables do not know, such
// as Lavatrice, also counts as physical and as nothing else.
TEST(EquipmentRecord, PredicatesFollowTheKind)
{
    const struct {
        const char* type;
        bool panel, cabinet, installation, door, accessory, channel, building, physical;
    } cases[] = {
        {"CircuitBreaker", true, false, false, false, false, false, false, true},
        {"LampInDoor", true, false, false, true, false, false, false, true},
        {"ShortCircuit", true, false, false, false, false, false, false, false},
        {"AuxiliaryContact", true, false, false, false, true, false, false, true},
        {"Cabinet", false, true, false, false, false, false, false, true},
        {"BusbarSupport", false, false, false, false, false, false, false, true},
        {"Rail", false, true, false, false, true, false, false, true},
        {"OrphanPanelAccessory", false, false, false, false, true, false, false, true},
        {"Panel", false, false, true, false, false, false, false, true},
        {"Output", false, false, true, false, false, false, false, false},
        {"ChannelTee", false, false, true, false, false, true, false, true},
        {"BuildingWindow", false, false, true, false, false, false, true, false},
        {"Cable", false, false, true, false, false, false, false, true},
        {"OrphanInstallationAccessory", false, false, true, false, true, false, false, true},
        {"Graphic", false, false, true, false, false, false, false, false},
        {"Lavatrice", false, false, false, false, false, false, false, true},
    };
    for (const auto& c : cases) {
        // Names the kind in each failure message, since the checks below are the same lines for
        // every row.
        SCOPED_TRACE(c.type);
        auto pRecord = MakeRecord({{"DeviceType", c.type}});
        EXPECT_EQ(pRecord->IsPanelDevice(), c.panel);
        EXPECT_EQ(pRecord->IsCabinetPart(), c.cabinet);
        EXPECT_EQ(pRecord->IsInstallationDevice(), c.installation);
        EXPECT_EQ(pRecord->IsDoorDevice(), c.door);
        EXPECT_EQ(pRecord->IsAccessory(), c.accessory);
        EXPECT_EQ(pRecord->IsChannel(), c.channel);
        EXPECT_EQ(pRecord->IsBuildingElement(), c.building);
        EXPECT_EQ(pRecord->IsPhysicalPart(), c.physical);
    }
}

// A switch is on only if its whole text is "on" in any case. Other values count as off, including
// 1, -1, Yes, empty text and "On " with a trailing blank.
TEST(EquipmentRecord, SwitchesAreOnIgnoringCase)
{
    for (const char* on : {"On", "ON", "on"}) {
        // Cable is used because it is a physical kind by itself, so VirtualPart is what turns
        // IsPhysicalPart to false here and leaves it true in the loop below.
        auto pRecord =
            MakeRecord({{"DeviceType", "Cable"}, {"VirtualPart", on}, {"GenericPart", on}, {"UserDefinedPart", on}});
        EXPECT_FALSE(pRecord->IsPhysicalPart()) << on;
        EXPECT_TRUE(pRecord->IsGenericPart()) << on;
        EXPECT_TRUE(pRecord->IsUserDefinedPart()) << on;
    }
    for (const char* off : {"Off", "1", "-1", "On ", "Yes", ""}) {
        auto pRecord =
            MakeRecord({{"DeviceType", "Cable"}, {"VirtualPart", off}, {"GenericPart", off}, {"UserDefinedPart", off}});
        EXPECT_TRUE(pRecord->IsPhysicalPart()) << off;
        EXPECT_FALSE(pRecord->IsGenericPart()) << off;
        EXPECT_FALSE(pRecord->IsUserDefinedPart()) << off;
    }
}

// The whole value has to be RCCB or RCBO, in any case. A leading blank or a list such as
// "RCCB;RCBO" does not match, so the value is compared as one text and not searched.
TEST(EquipmentRecord, ResidualCurrentDevicesAreRccbOrRcbo)
{
    for (const char* yes : {"RCCB", "RCBO", "rccb", "Rcbo"})
        EXPECT_TRUE(MakeRecord({{"ResidualCurrentProtection", yes}})->IsResidualCurrentDevice()) << yes;
    for (const char* no : {"", "RCD", "RCCB;RCBO", " RCCB", "On"})
        EXPECT_FALSE(MakeRecord({{"ResidualCurrentProtection", no}})->IsResidualCurrentDevice()) << no;
    EXPECT_FALSE(CVoEquipment().IsResidualCurrentDevice());
}

// The price map holds two sorts of entries under plain keys: a price under a part number and a
// percentage under a discount group. The part number is tried first and its price is taken without
// a discount, so P1 gives 80.5 even though group A has 25. Otherwise the record's own price is
// reduced by the group's percentage: 100 less 25 percent is 75.
TEST(EquipmentPrice, ListEntryOrDiscountThenTwoDecimals)
{
    const struct {
        const char* what;
        const char* price;
        PropertyMap prices;
        float expected;
    } cases[] = {
        {"discount of the group", "100", {{"A", "25"}}, 75.0f},
        {"entry of the part number wins", "100", {{"P1", "80.5"}, {"A", "25"}}, 80.5f},
        {"no entry", "12.345", {}, 12.35f},
        {"rounded after the discount", "10", {{"A", "33.333"}}, 6.67f},
        {"negative price unrounded", "-3.456", {}, -3.456f},
        {"negative price still discounted", "-3", {{"A", "10"}}, -2.7f},
        {"zero", "0", {{"A", "25"}}, 0.0f},
        {"price text not a number", "n/d", {}, 0.0f},
        {"comma stops the number", "12,50", {}, 12.0f},
        {"entry not a number", "100", {{"P1", "su richiesta"}}, 0.0f},
        {"discount not a number", "100", {{"A", "x"}}, 100.0f},
        {"other group", "100", {{"B", "25"}}, 100.0f},
    };
    // Rounding to two decimals comes after the discount: 10 less 33.333 percent is 6.6667 and
    // becomes 6.67. A negative price is still discounted but not rounded, so -3.456 stays as it
    // is. A part number entry that is no number gives 0 and does not fall back to the record's
    // 100, while a discount that is no number takes nothing off.
    for (const auto& c : cases) {
        auto pRecord = MakeRecord({{"Partnumber", "P1"}, {"Price", c.price}, {"DiscountGroup", "A"}});
        EXPECT_FLOAT_EQ(pRecord->GetPrice(c.prices), c.expected) << c.what;
    }
}

// Neither an empty price map nor an entry for some other group may change the price of a record
// that names no group.
TEST(EquipmentPrice, RecordWithoutDiscountGroupKeepsItsPrice)
{
    auto pRecord = MakeRecord({{"Partnumber", "P1"}, {"Price", "50"}});
    EXPECT_FLOAT_EQ(pRecord->GetPrice({}), 50.0f);
    EXPECT_FLOAT_EQ(pRecord->GetPrice({{"B", "10"}}), 50.0f);
}

// A clone is a new record with the same properties, including empty ones such as Zeta, but its
// quantity starts again at 0. CopyFrom differs in this point.
TEST(EquipmentRecord, CloneCopiesPropertiesButNotTheQuantity)
{
    auto pRecord = MakeRecord({{"Partnumber", "P1"}, {"Price", "5"}, {"Zeta", ""}});
    pRecord->SetQuantity(7);
    std::unique_ptr<CVoEquipment> pCopy = pRecord->Clone();
    EXPECT_EQ(pCopy->GetPropertyMap(), pRecord->GetPropertyMap());
    EXPECT_EQ(pCopy->GetPartnumber(), "P1");
    EXPECT_EQ(pCopy->GetQuantity(), 0);
    // Changing the copy must leave the original at 5, which shows that the two records share no
    // property storage that a write could reach.
    pCopy->SetProperty("Price", "6");
    EXPECT_EQ(pRecord->GetProperty("Price"), "5");
}

// CopyFrom makes the target equal to the source and does not merge: UserNote is gone afterwards.
// The quantity is replaced as well, so the target ends with 3 and not with 9 + 3 = 12.
TEST(EquipmentRecord, CopyFromReplacesEveryPropertyAndTakesTheQuantity)
{
    auto pSource = MakeRecord({{"Partnumber", "P1"}, {"Price", "5"}});
    pSource->SetQuantity(3);
    auto pTarget = MakeRecord({{"Partnumber", "P1"}, {"UserNote", "old"}});
    pTarget->AddQuantity(9);
    pTarget->CopyFrom(*pSource);
    EXPECT_EQ(pTarget->GetPropertyMap(), pSource->GetPropertyMap());
    EXPECT_FALSE(pTarget->HasProperty("UserNote"));
    EXPECT_EQ(pTarget->GetQuantity(), 3);

    // Copying a record onto itself must keep its content. An implementation that emptied the
    // target before reading the source would lose both properties here.
    pTarget->CopyFrom(*pTarget);
    EXPECT_EQ(pTarget->GetPropertyMap().size(), 2u);
    EXPECT_EQ(pTarget->GetQuantity(), 3);
}

// Shares the setup for storing and reading records through an archive.
class EquipmentArchive : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Reading back starts from a class name in the
    // bytes, so the model classes are registered before any object is read.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    static Bytes Store(CVoEquipment& record) { return StoreObjectRecord(record); }
};

// Spells out the stored form byte by byte, so any change to the layout fails here even if writing
// and reading still agree with each other.
TEST_F(EquipmentArchive, ASmallRecordIsItsPropertyMapInTheFrameworksForm)
{
    // The price is set first on purpose: the bytes have Partnumber before Price, since the map is
    // written in key order and not in the order of setting. The quantity of 4 appears nowhere in
    // the expected bytes.
    auto pRecord = MakeRecord({{"Price", "9"}, {"Partnumber", "A1"}});
    pRecord->SetQuantity(4);
    // The tag FF FF announces a class not yet seen in this archive. After it come the schema
    // number 1 and the length of the class name, 12, each as two bytes with the low byte first.
    Bytes expected = {0xFF, 0xFF, 0x01, 0x00, 0x0C, 0x00};
    const auto append = [&expected](const Bytes& part) { expected.insert(expected.end(), part.begin(), part.end()); };
    append(Text("CVoEquipment"));
    // The first two bytes are the number of properties, 2, low byte first. The third is the length
    // of the key that follows, 10 for Partnumber. Each later key and value likewise has one length
    // byte before its text.
    append({0x02, 0x00, 0x0A});
    append(Text("Partnumber"));
    append({0x02});
    append(Text("A1"));
    append({0x05});
    append(Text("Price"));
    append({0x01});
    append(Text("9"));
    EXPECT_EQ(Store(*pRecord), expected);
}

// Covers what a stored record has to bring back unchanged: text outside ASCII, a slash, an empty
// value and a length kept as 36.00 and not turned into a number. The quantity is left out, so 12
// comes back as 0.
TEST_F(EquipmentArchive, RoundTripKeepsEveryPropertyAndNotTheQuantity)
{
    auto pRecord = MakeRecord({{"Partnumber", "IC-40/2"},
                               {"Description", "Sezionatore 40A è"},
                               {"Width", "36.00"},
                               {"Empty", ""},
                               {"DeviceType", "Disconnector"}});
    pRecord->SetQuantity(12);
    const Bytes bytes = Store(*pRecord);

    Archive ar{std::span<const std::uint8_t>(bytes)};
    // Reads through the base class, so the type of the object has to come from the class name in
    // the bytes and not from the caller.
    std::unique_ptr<CVoObject> pRead = ar.ReadObject<CVoObject>();
    ASSERT_NE(pRead, nullptr);
    ASSERT_EQ(pRead->GetObjectType(), OBJECT_EQUIPMENT);
    auto* pEquipment = dynamic_cast<CVoEquipment*>(pRead.get());
    ASSERT_NE(pEquipment, nullptr);
    EXPECT_EQ(pEquipment->GetPropertyMap(), pRecord->GetPropertyMap());
    EXPECT_EQ(pEquipment->GetQuantity(), 0);
    // Nothing may be left unread, since in a larger archive the next object would then start at
    // the wrong byte.
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

// With no properties the record is still written in full: 6 bytes of header, 12 of class name and
// 2 for the count, 20 in all.
TEST_F(EquipmentArchive, AnEmptyRecordIsACountOfZero)
{
    CVoEquipment record;
    const Bytes bytes = Store(record);
    // Stops the test if the size is wrong, because the next lines read bytes 18 and 19, the two
    // bytes of the count.
    ASSERT_EQ(bytes.size(), 6u + 12u + 2u);
    EXPECT_EQ(bytes[18], 0);
    EXPECT_EQ(bytes[19], 0);
    Archive ar{std::span<const std::uint8_t>(bytes)};
    std::unique_ptr<CVoEquipment> pRead = ar.ReadObject<CVoEquipment>();
    ASSERT_NE(pRead, nullptr);
    EXPECT_TRUE(pRead->GetPropertyMap().empty());
}

// Cuts the stored record at each possible place after its first byte, so the end falls once inside
// the header, the class name, the count and every key and value. Each time reading has to throw
// and not return a partly filled record. This record takes 42 bytes, so the cuts run from 1 to 41.
TEST_F(EquipmentArchive, ATruncatedRecordIsAnArchiveError)
{
    auto pRecord = MakeRecord({{"Partnumber", "A1"}, {"Price", "9"}});
    const Bytes bytes = Store(*pRecord);
    for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
        const Bytes shortened(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        Archive ar{std::span<const std::uint8_t>(shortened)};
        EXPECT_THROW(ar.ReadObject<CVoEquipment>(), ArchiveException) << cut;
    }
}

// The rows of one group as keys, in order.
Keys KeysOf(const CVoBaseProp* pGroup)
{
    Keys keys;
    for (std::size_t i = 0; i < pGroup->GetSubItemsCount(); ++i)
        keys.push_back(pGroup->GetSubItem(i)->GetKey());
    return keys;
}

// Searches the groups in order and returns the first row with this key, or null if there is none.
// The row belongs to the list, and filling the list again replaces its rows, so a pointer from an
// earlier fill must not be used afterwards.
const CVoBaseProp* FindRow(const CVoPropertyList& list, const std::string& key)
{
    for (std::size_t g = 0; g < list.GetPropertyCount(); ++g) {
        const CVoBaseProp* group = list.GetProperty(g);
        for (std::size_t i = 0; i < group->GetSubItemsCount(); ++i) {
            if (group->GetSubItem(i)->GetKey() == key)
                return group->GetSubItem(i);
        }
    }
    return nullptr;
}

// Shares the checks that hold for the view and the editor alike: the four groups and the link from
// each row back to its record.
class EquipmentPropertyList : public ::testing::Test {
protected:
    // The display names are loaded once for the suite, because the tests compare captions such as
    // "Codice commerciale" and not only keys.
    static void SetUpTestSuite() { LoadPropertyDisplayNames(); }

    static void ExpectFourGroups(const CVoPropertyList& list)
    {
        // A wrong count ends this helper before the loop asks for four groups. It ends only the
        // helper, not the test that called it, and a fatal check of this kind needs a function
        // that returns void.
        ASSERT_EQ(list.GetPropertyCount(), 4u);
        const char* captions[] = {"Informazioni generali", "Informazione logica", "Informazione fisica",
                                  "Informazioni varie"};
        for (std::size_t g = 0; g < 4; ++g) {
            EXPECT_TRUE(list.GetProperty(g)->IsGroup());
            EXPECT_EQ(list.GetProperty(g)->GetName(), captions[g]);
        }
    }

    // Every row shows the record, as an equipment row.
    static void ExpectRowsOf(const CVoPropertyList& list, const CVoEquipment& record)
    {
        for (std::size_t g = 0; g < list.GetPropertyCount(); ++g) {
            const CVoBaseProp* group = list.GetProperty(g);
            for (std::size_t i = 0; i < group->GetSubItemsCount(); ++i) {
                const CVoBaseProp* row = group->GetSubItem(i);
                EXPECT_EQ(row->GetDataWord(), OBJECT_EQUIPMENT) << row->GetKey();
                // Compares addresses, not contents: a row has to point at the very record that
                // filled the list, so the record must outlive the use of its rows.
                EXPECT_EQ(row->GetDataPtr<CVoEquipment>(), &record) << row->GetKey();
                EXPECT_FALSE(row->IsGroup()) << row->GetKey();
            }
        }
    }
};

// Without the extra keys the view leaves out Prefix, ChannelType and InnerWidth although the
// record has them, and they do not turn up in the last group either. CableType is missing because
// the kind is no cable. The last group takes keys that the view has no fixed place for, here
// UnitPerPack and Zeta.
TEST_F(EquipmentPropertyList, ViewShowsOnlyTheKeysTheRecordHas)
{
    auto pRecord = MakeRecord({{"Partnumber", "Q16"},
                               {"Description", "Interruttore"},
                               {"DeviceType", "CircuitBreaker"},
                               {"Prefix", "Q"},
                               {"ChannelType", "Tubo"},
                               {"Width", "18.00"},
                               {"InnerWidth", "9"},
                               {"RatedCurrent", "16"},
                               {"CableType", "Fili"},
                               {"UnitPerPack", "12"},
                               {"Zeta", "z"}});
    CVoPropertyList list;
    pRecord->FillPropertyList(list, false);
    ExpectFourGroups(list);
    ExpectRowsOf(list, *pRecord);

    // The Object row comes from the view itself and not from a stored key. The rows follow the
    // order of the view: Description stands before DeviceType here although the record's keys say
    // nothing about such an order.
    EXPECT_EQ(KeysOf(list.GetProperty(0)), (Keys{"Object", "Partnumber", "Description", "DeviceType"}));
    EXPECT_EQ(KeysOf(list.GetProperty(1)), (Keys{"RatedCurrent"}));
    EXPECT_EQ(KeysOf(list.GetProperty(2)), (Keys{"Width"}));
    EXPECT_EQ(KeysOf(list.GetProperty(3)), (Keys{"UnitPerPack", "Zeta"}));

    const CVoBaseProp* pObject = list.GetProperty(0)->GetSubItem(0);
    EXPECT_EQ(pObject->GetName(), "Oggetto");
    EXPECT_EQ(pObject->GetValueText(), "Codice");
    EXPECT_FALSE(pObject->IsEnabled());

    const CVoBaseProp* pType = FindRow(list, "DeviceType");
    // The view shows the display name of the kind, while the record and the editor keep the stored
    // word CircuitBreaker.
    EXPECT_EQ(pType->GetValueText(), "Interruttore di circuito");
    EXPECT_EQ(pType->GetName(), "Tipo dispositivo");
    EXPECT_EQ(FindRow(list, "Partnumber")->GetName(), "Codice commerciale");
    EXPECT_EQ(FindRow(list, "Partnumber")->GetValueText(), "Q16");
    EXPECT_EQ(FindRow(list, "Zeta")->GetName(), "Zeta");
    EXPECT_EQ(FindRow(list, "Zeta")->GetValueText(), "z");
    // An unknown key keeps its own name as caption even when it has a display name elsewhere.
    EXPECT_EQ(FindRow(list, "UnitPerPack")->GetName(), "UnitPerPack");
    for (const char* key : {"Object", "Partnumber", "DeviceType", "RatedCurrent", "Width", "Zeta"}) {
        EXPECT_FALSE(FindRow(list, key)->IsEnabled()) << key;
        EXPECT_EQ(FindRow(list, key)->GetKindCode(), 1) << key;
    }
}

// With the second argument true, the less common keys appear at their fixed places among the
// others and are not added at the end: InnerWidth stands between NumberOfCutOuts and
// HorizontalPosition. Zeta has no fixed place and stays in the last group.
TEST_F(EquipmentPropertyList, ViewWithShowAllAddsTheLessCommonKeysInPlace)
{
    auto pRecord = MakeRecord({{"Partnumber", "Q16"},
                               {"DeviceType", "CircuitBreaker"},
                               {"Prefix", "Q"},
                               {"DiscountGroup", "A"},
                               {"ChannelType", "Tubo"},
                               {"Image", "QF"},
                               {"ResidualCurrentProtection", "RCBO"},
                               {"Fixation", "DIN"},
                               {"Length", "1"},
                               {"Width", "18.00"},
                               {"InnerWidth", "9"},
                               {"HorizontalPosition", "0"},
                               {"NumberOfCutOuts", "2"},
                               {"Zeta", "z"}});
    CVoPropertyList list;
    pRecord->FillPropertyList(list, true);
    ExpectFourGroups(list);
    EXPECT_EQ(KeysOf(list.GetProperty(0)), (Keys{"Object", "Partnumber", "DeviceType", "DiscountGroup", "Prefix"}));
    EXPECT_EQ(KeysOf(list.GetProperty(1)), (Keys{"ResidualCurrentProtection", "ChannelType", "Image"}));
    EXPECT_EQ(KeysOf(list.GetProperty(2)),
              (Keys{"Fixation", "Length", "Width", "NumberOfCutOuts", "InnerWidth", "HorizontalPosition"}));
    EXPECT_EQ(KeysOf(list.GetProperty(3)), (Keys{"Zeta"}));
}

// Four of these keys are shown only when the kind is Cable, while RatedVoltage is shown for both
// records.
TEST_F(EquipmentPropertyList, ViewShowsCableKeysForCablesOnly)
{
    const std::initializer_list<std::pair<const char*, const char*>> cableKeys = {{"CableType", "Fili"},
                                                                                  {"NumberOfCores", "3"},
                                                                                  {"Material", "Rame"},
                                                                                  {"SizeOfConcentricCore", "1.5"},
                                                                                  {"RatedVoltage", "450/750"}};
    auto pCable = MakeRecord(cableKeys);
    pCable->SetProperty("DeviceType", "Cable");
    CVoPropertyList list;
    pCable->FillPropertyList(list, false);
    EXPECT_EQ(KeysOf(list.GetProperty(1)),
              (Keys{"RatedVoltage", "CableType", "NumberOfCores", "Material", "SizeOfConcentricCore"}));
    EXPECT_EQ(FindRow(list, "DeviceType")->GetValueText(), "Cavo");

    // A consumer with the same keys shows only RatedVoltage, even with all keys requested. The
    // last group has to stay empty, which shows that the cable keys are suppressed and not treated
    // as unknown ones.
    auto pConsumer = MakeRecord(cableKeys);
    pConsumer->SetProperty("DeviceType", "Consumer");
    pConsumer->FillPropertyList(list, true);
    EXPECT_EQ(KeysOf(list.GetProperty(1)), (Keys{"RatedVoltage"}));
    EXPECT_TRUE(KeysOf(list.GetProperty(3)).empty());
}

// A kind with no display name falls back to the stored text, so the row is neither empty nor
// missing.
TEST_F(EquipmentPropertyList, ViewOfAnUnknownKindShowsTheKindsOwnText)
{
    auto pRecord = MakeRecord({{"DeviceType", "Lavatrice"}});
    CVoPropertyList list;
    pRecord->FillPropertyList(list, false);
    EXPECT_EQ(FindRow(list, "DeviceType")->GetValueText(), "Lavatrice");
}

// One list is filled several times, switching between view and editor. If a fill only appended,
// the stale entry would make five groups after the first call, and each later call would add four
// more.
TEST_F(EquipmentPropertyList, FillingEmptiesTheListFirst)
{
    auto pRecord = MakeRecord({{"Partnumber", "Q16"}, {"DeviceType", "CircuitBreaker"}});
    CVoPropertyList list;
    list.AddProperty(std::make_unique<CVoBaseProp>("stale"));
    pRecord->FillPropertyList(list, false);
    ExpectFourGroups(list);
    pRecord->FillEditPropertyList(list, false);
    ExpectFourGroups(list);
    pRecord->FillPropertyList(list, true);
    ExpectFourGroups(list);
}

// One editor expectation: the properties to set and the row keys of the first three groups in
// order. The fourth group has no field because the test expects it to be empty in every case.
struct EditCase {
    const char* what;
    std::vector<std::pair<const char*, const char*>> properties;
    Keys general;
    Keys logical;
    Keys physical;
};

// The first group comes in three variants. This is the usual one, which also applies to a missing
// or unknown kind. The second adds DeviceGroup after DeviceType, and the third ends with
// AdditiveGroupIDs where the others have Prefix.
const Keys kGeneralWithPrefix = {"Partnumber", "Description", "DeviceType", "Manufacturer", "Price", "Prefix"};
const Keys kGeneralWithGroup = {"Partnumber",   "Description", "DeviceType", "DeviceGroup",
                                "Manufacturer", "Price",       "Prefix"};
const Keys kGeneralWithAdditives = {"Partnumber",   "Description", "DeviceType",
                                    "Manufacturer", "Price",       "AdditiveGroupIDs"};

// Unlike the view, the editor offers rows by kind whether or not the record has the keys, so
// values can be entered for the first time. Stored keys matter for a few rows only, such as those
// for tripping and residual current.
TEST_F(EquipmentPropertyList, EditorRowsFollowTheKind)
{
    // For a circuit breaker the value of AutomaticTripping matters as well as its presence: with
    // On its row replaces Actuator, but with an empty value both rows appear.
    // ResidualCurrentProtection brings three rows as soon as the key exists, even empty, as the
    // switch disconnector shows. A front plate has six opening rows four times, once plain and
    // then with the endings 1, 2 and 3, so 3 + 4 * 6 = 27 physical rows. The word consumer in
    // lower case is no known kind and gets the usual rows.
    const EditCase cases[] = {
        {"bare circuit breaker",
         {{"DeviceType", "CircuitBreaker"}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "Actuator", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"circuit breaker with tripping",
         {{"DeviceType", "CircuitBreaker"}, {"AutomaticTripping", "On"}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "AutomaticTripping", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"circuit breaker with empty tripping",
         {{"DeviceType", "CircuitBreaker"}, {"AutomaticTripping", ""}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "Actuator", "AutomaticTripping", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"residual current breaker",
         {{"DeviceType", "CircuitBreaker"}, {"ResidualCurrentProtection", "RCBO"}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "ResidualCurrentProtection",
          "ResidualCurrentProtectionClass", "ResidualCurrentProtectionSensitivity", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"switch disconnector with both keys",
         {{"DeviceType", "SwitchDisconnector"}, {"AutomaticTripping", "Off"}, {"ResidualCurrentProtection", ""}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "AutomaticTripping", "ResidualCurrentProtection",
          "ResidualCurrentProtectionClass", "ResidualCurrentProtectionSensitivity", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"disconnector ignores tripping keys",
         {{"DeviceType", "Disconnector"}, {"AutomaticTripping", "On"}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"contactor",
         {{"DeviceType", "ContactorNC"}},
         kGeneralWithPrefix,
         {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "Actuator", "FrontPlateType"},
         {"Width", "Height", "Depth"}},
        {"consumer", {{"DeviceType", "Consumer"}}, kGeneralWithGroup, {"AdditiveGroupIDs", "Groupable", "Image"}, {}},
        {"channel tee",
         {{"DeviceType", "ChannelTee"}},
         kGeneralWithGroup,
         {"ChannelType", "Image"},
         {"Width", "Height", "Length"}},
        {"cable",
         {{"DeviceType", "Cable"}},
         kGeneralWithPrefix,
         {"VirtualPart", "AdditiveAsCores", "AdditiveGroupIDs"},
         {"CableType", "CableCode", "NumberOfCores", "SizeOfCores", "IncludeEarthCore", "Material", "NumberOfPairs",
          "SizeOfConcentricCore"}},
        {"cabinet",
         {{"DeviceType", "Cabinet"}},
         kGeneralWithPrefix,
         {"CabinetType"},
         {"Width", "Height", "Depth", "InnerWidth", "InnerHeight", "InnerDepth", "InnerOffsetX", "InnerOffsetY",
          "InnerOffsetZ"}},
        {"front plate",
         {{"DeviceType", "FrontPlate"}},
         kGeneralWithPrefix,
         {"VirtualPart", "CabinetType", "FrontPlateType", "RequiredPartnumbers", "NumberOfCutOuts"},
         {"Width",
          "Height",
          "Depth",
          "InnerWidth",
          "InnerHeight",
          "InnerOffsetX",
          "InnerOffsetY",
          "BackPlateOffsetX",
          "BackPlateOffsetY",
          "InnerWidth1",
          "InnerHeight1",
          "InnerOffsetX1",
          "InnerOffsetY1",
          "BackPlateOffsetX1",
          "BackPlateOffsetY1",
          "InnerWidth2",
          "InnerHeight2",
          "InnerOffsetX2",
          "InnerOffsetY2",
          "BackPlateOffsetX2",
          "BackPlateOffsetY2",
          "InnerWidth3",
          "InnerHeight3",
          "InnerOffsetX3",
          "InnerOffsetY3",
          "BackPlateOffsetX3",
          "BackPlateOffsetY3"}},
        {"rail", {{"DeviceType", "Rail"}}, kGeneralWithPrefix, {}, {"VirtualPart"}},
        {"panel accessory", {{"DeviceType", "PanelAccessory"}}, kGeneralWithAdditives, {}, {}},
        {"installation accessory", {{"DeviceType", "InstallationAccessory"}}, kGeneralWithAdditives, {}, {}},
        {"busbar support", {{"DeviceType", "BusbarSupport"}}, kGeneralWithPrefix, {}, {}},
        {"no kind", {}, kGeneralWithPrefix, {}, {}},
        {"kind in lower case", {{"DeviceType", "consumer"}}, kGeneralWithPrefix, {}, {}},
    };
    for (const EditCase& c : cases) {
        // Adds the case to every failure message, which matters here because the two shared
        // helpers report their own lines and not the case.
        SCOPED_TRACE(c.what);
        CVoEquipment record;
        for (const auto& [key, value] : c.properties)
            record.SetProperty(key, value);
        CVoPropertyList list;
        record.FillEditPropertyList(list, false);
        ExpectFourGroups(list);
        ExpectRowsOf(list, record);
        EXPECT_EQ(KeysOf(list.GetProperty(0)), c.general);
        EXPECT_EQ(KeysOf(list.GetProperty(1)), c.logical);
        EXPECT_EQ(KeysOf(list.GetProperty(2)), c.physical);
        EXPECT_TRUE(KeysOf(list.GetProperty(3)).empty());
    }
}

// Kind, group, image and front plate type can be seen but not changed in the editor, and the other
// rows are open. The four kinds are picked so that each of the locked keys turns up in at least
// one of the lists.
TEST_F(EquipmentPropertyList, EditorLocksTheShownOnlyRows)
{
    for (const char* type : {"CircuitBreaker", "Consumer", "ChannelElbow", "FrontPlate"}) {
        SCOPED_TRACE(type);
        auto pRecord = MakeRecord({{"DeviceType", type}, {"Partnumber", "U1"}});
        CVoPropertyList list;
        pRecord->FillEditPropertyList(list, false);
        for (std::size_t g = 0; g < list.GetPropertyCount(); ++g) {
            const CVoBaseProp* pGroup = list.GetProperty(g);
            for (std::size_t i = 0; i < pGroup->GetSubItemsCount(); ++i) {
                const std::string key = pGroup->GetSubItem(i)->GetKey();
                const bool locked =
                    key == "DeviceType" || key == "DeviceGroup" || key == "Image" || key == "FrontPlateType";
                EXPECT_EQ(pGroup->GetSubItem(i)->IsEnabled(), !locked) << key;
            }
        }
        // The second argument means something different here than in the view: true locks the part
        // number row, while other rows such as Description stay open.
        pRecord->FillEditPropertyList(list, true);
        EXPECT_FALSE(FindRow(list, "Partnumber")->IsEnabled());
        EXPECT_TRUE(FindRow(list, "Description")->IsEnabled());
    }
}

// A key the record lacks still gets its row, with its caption and an empty value. The kind is
// shown as the stored word Consumer, not by a display name as in the view.
TEST_F(EquipmentPropertyList, EditorShowsStoredValuesAndEmptyForMissingKeys)
{
    auto pRecord = MakeRecord({{"DeviceType", "Consumer"}, {"Partnumber", "U1"}, {"Price", "12.50"}});
    CVoPropertyList list;
    pRecord->FillEditPropertyList(list, false);
    EXPECT_EQ(FindRow(list, "Partnumber")->GetValueText(), "U1");
    EXPECT_EQ(FindRow(list, "Price")->GetValueText(), "12.50");
    EXPECT_EQ(FindRow(list, "DeviceType")->GetValueText(), "Consumer");
    EXPECT_EQ(FindRow(list, "Description")->GetValueText(), "");
    EXPECT_EQ(FindRow(list, "Description")->GetName(), "Descrizione");
    // Filling the editor adds no keys to the record.
    EXPECT_EQ(pRecord->GetPropertyMap().size(), 3u);
}

// For a generic part the editor shows an empty part number, but only in the row: the record itself
// still answers GEN-Q after the fill.
TEST_F(EquipmentPropertyList, EditorLeavesThePartNumberOfAGenericPartEmpty)
{
    auto pRecord = MakeRecord({{"DeviceType", "CircuitBreaker"}, {"Partnumber", "GEN-Q"}, {"GenericPart", "on"}});
    CVoPropertyList list;
    pRecord->FillEditPropertyList(list, true);
    EXPECT_EQ(FindRow(list, "Partnumber")->GetValueText(), "");
    EXPECT_EQ(pRecord->GetPartnumber(), "GEN-Q");
}

// Yes and no rows are a row type of their own, with kind code 2 where text and choice rows have 1.
// They are checked only for the text "on" in any case, the same rule the record's switches follow,
// so -1 shows as unchecked.
TEST_F(EquipmentPropertyList, EditorYesNoRowsAreCheckedForOn)
{
    auto pRecord = MakeRecord({{"DeviceType", "CircuitBreaker"}, {"AutomaticTripping", "On"}});
    CVoPropertyList list;
    pRecord->FillEditPropertyList(list, false);
    EXPECT_EQ(FindRow(list, "Actuator"), nullptr);
    const auto* pTripping = dynamic_cast<const CVoBooleanProp*>(FindRow(list, "AutomaticTripping"));
    ASSERT_NE(pTripping, nullptr);
    EXPECT_TRUE(pTripping->GetBool());
    EXPECT_EQ(pTripping->GetKindCode(), 2);

    // Writing std::pair without its types makes each text a plain character pointer. All five
    // elements then have the same type, which the braced list needs, although the texts differ in
    // length.
    for (const auto& [value, checked] : {std::pair{"ON", true}, std::pair{"on", true}, std::pair{"Off", false},
                                         std::pair{"-1", false}, std::pair{"", false}}) {
        auto pConsumer = MakeRecord({{"DeviceType", "Consumer"}, {"Groupable", value}});
        pConsumer->FillEditPropertyList(list, false);
        const auto* pRow = dynamic_cast<const CVoBooleanProp*>(FindRow(list, "Groupable"));
        ASSERT_NE(pRow, nullptr) << value;
        EXPECT_EQ(pRow->GetBool(), checked) << value;
    }
}

// A choice row lists fixed options and refuses free text, yet it stays enabled. The options are
// compared in order. They can depend on the kind as well as on the key: Actuator has two named
// choices for a circuit breaker and four for a switch, and in both cases ends with an empty one.
TEST_F(EquipmentPropertyList, EditorChoiceRowsAllowOnlyTheirChoices)
{
    const struct {
        const char* type;
        const char* key;
        Keys choices;
    } cases[] = {
        {"CircuitBreaker", "NumberOfPoles", {"1P", "1P+N", "1P+N+PE", "2P", "3P", "3P+N", "3P+N+PE", "4P"}},
        {"CircuitBreaker", "Actuator", {"Motor", "ThermalTripping", ""}},
        {"Switch", "Actuator", {"ProgrammableTime", "Thermal", "Electromagnetic", "PushButton", ""}},
        {"Cable",
         "CableType",
         {"Cavo installazione", "Cavo installazione schermato", "Cavo installazione armato",
          "Cavo installazione ignifugo", "Cavo installazione addittivo ignifugo", "Cavo dati", "Cavo dati schermato",
          "Cavo dati armato", "Linea alimentazionee", "Fili", "Fili in tubo"}},
        {"Cable", "Material", {"Rame", "Alluminio", "Alluminio solido", "Alluminio ritorto"}},
        {"ChannelEndCap",
         "ChannelType",
         {"Vassoio cavo", "Scala cavo", "Vassoio cavo traliccio", "Condotto installazione", "Condotto cavo", "Tubo",
          "Sbarra", "Traccia incisa", "Traccia zigrinata"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.key);
        auto pRecord = MakeRecord({{"DeviceType", c.type}});
        CVoPropertyList list;
        pRecord->FillEditPropertyList(list, false);
        const CVoBaseProp* pRow = FindRow(list, c.key);
        ASSERT_NE(pRow, nullptr);
        EXPECT_EQ(pRow->GetOptions(), c.choices);
        EXPECT_FALSE(pRow->IsAllowEdit());
        EXPECT_TRUE(pRow->IsEnabled());
        EXPECT_EQ(pRow->GetKindCode(), 1);
    }

    // The residual current row needs its key in the record before it appears, so it cannot go into
    // the table above, where each record has only a kind.
    auto pBreaker = MakeRecord({{"DeviceType", "SwitchDisconnector"}, {"ResidualCurrentProtection", "RCCB"}});
    CVoPropertyList list;
    pBreaker->FillEditPropertyList(list, false);
    const CVoBaseProp* pProtection = FindRow(list, "ResidualCurrentProtection");
    ASSERT_NE(pProtection, nullptr);
    EXPECT_EQ(pProtection->GetOptions(), (Keys{"RCCB", "RCBO"}));
    EXPECT_EQ(pProtection->GetValueText(), "RCCB");
    // The contrast to a choice row: RatedCurrent takes free text and has no options at all.
    const CVoBaseProp* pText = FindRow(list, "RatedCurrent");
    EXPECT_TRUE(pText->IsAllowEdit());
    EXPECT_EQ(pText->GetOptionCount(), 0u);
}

// Choices come from one text split at semicolons, and a repeated choice keeps its first place. The
// text below splits into 1P, 2P, 1P, empty, 2P and empty, which leaves 1P, 2P and one empty
// choice.
TEST_F(EquipmentPropertyList, EditorChoicesAreAddedOnceEach)
{
    // Has to exist while the editor is filled, since the pole choices are taken from this text
    // during the fill.
    ScopedResString poles(IDS_CHOICES_POLES, "1P;2P;1P;;2P;");
    auto pRecord = MakeRecord({{"DeviceType", "Buzzer"}});
    CVoPropertyList list;
    pRecord->FillEditPropertyList(list, false);
    EXPECT_EQ(FindRow(list, "NumberOfPoles")->GetOptions(), (Keys{"1P", "2P", ""}));
}

}  // namespace

namespace {

// One write to a record: the cells of a row read under a table's column names (column counted
// from 0, value), or without a table properties set by name (the column's number as the name).
struct RecordWrite {
    // The column names of the row, or empty to mark a write by name. A name may occur twice.
    std::vector<std::string> table;
    // Column number and value in the order of writing. Columns without a cell are not written, so
    // they do not become properties, and a column may come up more than once.
    std::vector<std::pair<std::size_t, std::string>> cells;
};

// A named sequence of writes to one record. The name becomes part of the test's name, so it has to
// be unique and made of letters and digits without blanks.
struct TableWriteCase {
    const char* name;
    std::vector<RecordWrite> writes;
};

std::vector<std::string> Columns(std::initializer_list<const char*> names) { return {names.begin(), names.end()}; }

// Runs the one test below once for each entry of the case table, with the entry as its parameter.
class EquipmentTableWriteTest : public ::testing::TestWithParam<TableWriteCase> {};

// Values written with a shared table of column names are the record's properties exactly as if
// each had been set by its name in the same order: found by name, replacing what was there, in
// the map, in copies and in the stored record.
TEST_P(EquipmentTableWriteTest, IsTheSameAsSettingEachPropertyByName)
{
    // Both records receive the same writes in the same order, one through tables and one by name.
    // The second is the reference that everything is compared with.
    CVoEquipment viaTable;
    CVoEquipment viaNames;
    std::vector<std::shared_ptr<const PropertyKeyTable>> tables;
    for (const RecordWrite& write : GetParam().writes) {
        if (write.table.empty()) {
            for (const auto& [key, value] : write.cells) {
                viaTable.SetProperty(std::to_string(key), value);
                viaNames.SetProperty(std::to_string(key), value);
            }
            continue;
        }
        // A row with the same columns as the latest table reuses that table, and only other
        // columns make a new one. A write by name in between leaves the table in place, so the row
        // after it still continues the earlier table.
        if (tables.empty() || !tables.back()->Matches(write.table))
            tables.push_back(std::make_shared<const PropertyKeyTable>(write.table));
        std::vector<PropertyTableCell> cells;
        std::string text;
        for (const auto& [column, value] : write.cells) {
            // A cell holds the key of its column and the start and length of its value in one
            // common text. The start is the text's size before the value is appended, so the order
            // of these two steps matters. For "Breaker" and "17.50" the cells are start 0, length
            // 7 and start 7, length 5.
            cells.push_back({tables.back()->ColumnKey(column), static_cast<std::uint32_t>(text.size()),
                             static_cast<std::uint32_t>(value.size())});
            text += value;
            viaNames.SetProperty(write.table[column], value);
        }
        viaTable.SetTableProperties(tables.back(), cells, text);
    }
    const PropertyMap expected = viaNames.GetPropertyMap();
    // Looks the values up by name first. The whole map of the table record is requested only at
    // the end, so the lookups, the copies and the stored bytes are all checked on a record not yet
    // asked for it.
    for (const auto& [key, value] : expected) {
        EXPECT_TRUE(viaTable.HasProperty(key)) << key;
        EXPECT_EQ(viaTable.GetProperty(key), value) << key;
    }
    EXPECT_FALSE(viaTable.HasProperty("Missing"));
    const std::unique_ptr<CVoEquipment> copy = viaTable.Clone();
    // Copied over a record that holds table values of its own, which the copy replaces.
    CVoEquipment copiedOver;
    // One cell for the only column, with start 0 and length 3, which covers all of "old". If
    // CopyFrom left it in place, the key Stale would show up in the comparison at the end.
    copiedOver.SetTableProperties(std::make_shared<const PropertyKeyTable>(Columns({"Stale"})),
                                  std::vector<PropertyTableCell>{{0, 0, 3}}, "old");
    copiedOver.CopyFrom(viaTable);

    const auto store = [](CVoEquipment& record) { return StoreRecord(record); };
    // Equal bytes mean that a reader cannot tell how the values were written: the order and number
    // of the properties do not depend on the tables.
    EXPECT_EQ(store(viaTable), store(viaNames));

    EXPECT_EQ(viaTable.GetPropertyMap(), expected);
    EXPECT_EQ(copy->GetPropertyMap(), expected);
    EXPECT_EQ(copiedOver.GetPropertyMap(), expected);
}

// Each entry aims at one way a later write can meet an earlier one. With the column Width twice,
// 35.00 replaces 17.50. In the case with a named value, the column is called 1 because writes by
// name use the number as the key: a becomes named, and b2 then replaces b. In the case with
// another table, A keeps a, B becomes b2 and C is added.
const TableWriteCase kTableWriteCases[] = {
    {"OneRow", {{Columns({"Partnumber", "Description", "Width"}), {{1, "Breaker"}, {2, "17.50"}}}}},
    {"TableValuesReplaceNamedOnes", {{{}, {{0, "set"}}}, {Columns({"0", "Width"}), {{0, "from table"}, {1, "35.00"}}}}},
    {"ARepeatedColumnNameKeepsTheLaterValue",
     {{Columns({"Partnumber", "Width", "Width", "Height"}), {{1, "17.50"}, {2, "35.00"}, {3, "85.00"}}}}},
    {"CellsOutOfOrderAndRepeated", {{Columns({"Partnumber", "A", "B", "C"}), {{3, "c"}, {1, "a"}, {3, "c2"}}}}},
    {"AContinuationRowOfTheSameTable",
     {{Columns({"Partnumber", "A", "B"}), {{1, "a"}}}, {Columns({"Partnumber", "A", "B"}), {{2, "b"}, {1, "a2"}}}}},
    {"ANamedValueBetweenRowsReplacesTheTables",
     {{Columns({"Partnumber", "1", "B"}), {{1, "a"}, {2, "b"}}},
      {{}, {{1, "named"}}},
      {Columns({"Partnumber", "1", "B"}), {{2, "b2"}}}}},
    {"ARowOfAnotherTable",
     {{Columns({"Partnumber", "A", "B"}), {{1, "a"}, {2, "b"}}},
      {Columns({"Partnumber", "B", "C"}), {{1, "b2"}, {2, "c"}}}}},
    {"EmptyValuesAreKept", {{Columns({"Partnumber", "A"}), {{1, ""}}}}},
};

// Uses the name of each case as the ending of its test name, so a failure shows the case and not
// just its position.
INSTANTIATE_TEST_SUITE_P(Writes, EquipmentTableWriteTest, ::testing::ValuesIn(kTableWriteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A record whose values stand partly in its map and partly in a table's cells, the cells winning
// where both have a key.
std::unique_ptr<CVoEquipment> MixedRecord(const std::vector<std::pair<std::string, std::string>>& named,
                                          const std::vector<std::pair<std::string, std::string>>& tabled)
{
    // The named values go in first and the cells afterwards. This order is what makes the cells
    // win for a key that is in both.
    auto record = std::make_unique<CVoEquipment>();
    for (const auto& [key, value] : named)
        record->SetProperty(key, value);
    // Without cells no table is attached, which gives the records whose values stand in the map
    // alone.
    if (tabled.empty())
        return record;
    std::vector<std::string> columns;
    std::vector<PropertyTableCell> cells;
    std::string text;
    // All column names are collected before the table is built, because the cells need the keys
    // the finished table gives for its columns.
    for (const auto& [key, value] : tabled)
        columns.push_back(key);
    auto table = std::make_shared<const PropertyKeyTable>(columns);
    for (std::size_t i = 0; i < tabled.size(); ++i) {
        // The start is taken before the value is appended, and an empty value becomes a cell of
        // length 0, which still sets its key.
        cells.push_back({table->ColumnKey(i), static_cast<std::uint32_t>(text.size()),
                         static_cast<std::uint32_t>(tabled[i].second.size())});
        text += tabled[i].second;
    }
    record->SetTableProperties(table, cells, text);
    return record;
}

// The listing a bill of materials reads in one walk is what the getters give one by one, for
// values in the map, in a table, or in both; with a price from the list, from a discount group
// and from the record alone.
TEST(EquipmentListing, GivesWhatTheGettersGive)
{
    // LP-1 is a price by part number and G a discount in percent. The first record therefore costs
    // 7.25 and not its own 9, and the second 12.345 less 10 percent, which is 11.1105 and rounds
    // to 11.11.
    PropertyMap prices = {{"LP-1", "7.25"}, {"G", "10"}};
    // The list is built inside a function because a braced list can only copy its elements, and
    // these owning pointers can only be moved. This way the finished vector can still be const.
    const std::vector<std::unique_ptr<CVoEquipment>> records = [] {
        std::vector<std::unique_ptr<CVoEquipment>> made;
        made.push_back(MixedRecord({{"Partnumber", "LP-1"},
                                    {"DeviceType", "Consumer"},
                                    {"Description", "Lampada"},
                                    {"Manufacturer", "Corvel"},
                                    {"Price", "9"},
                                    {"UnitPerPack", "4"}},
                                   {}));
        made.push_back(MixedRecord({}, {{"Partnumber", "BR-2"},
                                        {"DeviceType", "CircuitBreaker"},
                                        {"Price", "12.345"},
                                        {"DiscountGroup", "G"},
                                        {"VirtualPart", "on"}}));
        // Here the map and the table disagree. The empty Description in the table hides "dal nome"
        // and, being empty, gives way to the part number #1. UnitPerPack is no number and gives 0.
        made.push_back(MixedRecord({{"Description", "dal nome"}, {"GenericPart", "On"}, {"Zeta", "z"}, {"Price", "1"}},
                                   {{"Partnumber", "#1"},
                                    {"Description", ""},
                                    {"DeviceType", "Cable"},
                                    {"UnitPerPack", "x"},
                                    {"Manufacturer", "Tabella"}}));
        // None of the listed keys is present, so this record shows the defaults, such as 1 for the
        // units per pack.
        made.push_back(MixedRecord({{"Abc", "a"}}, {}));
        return made;
    }();
    for (const auto& record : records) {
        const CVoEquipment::Listing listing = record->GetListing(prices);
        EXPECT_EQ(listing.partnumber, record->GetPartnumber());
        EXPECT_EQ(listing.description, record->GetDescription());
        EXPECT_EQ(listing.manufacturer, record->GetManufacturer());
        EXPECT_EQ(listing.type, record->GetDeviceType());
        EXPECT_EQ(listing.physical, record->IsPhysicalPart());
        EXPECT_EQ(listing.generic, record->IsGenericPart());
        EXPECT_EQ(listing.unitPerPack, record->GetUnitPerPack());
        // Compared exactly and not within a tolerance: the listing and the getter have to arrive
        // at the same float.
        EXPECT_EQ(listing.price, record->GetPrice(prices));
    }
    // Fixed values guard against the listing and the getters being wrong in the same way, which
    // the comparison in the loop could not notice.
    EXPECT_EQ(records[0]->GetListing(prices).price, 7.25f);
    EXPECT_EQ(records[1]->GetListing(prices).price, 11.11f);
    EXPECT_EQ(records[2]->GetListing(prices).description, "#1");
    EXPECT_EQ(records[2]->GetListing(prices).manufacturer, "Tabella");
    EXPECT_EQ(records[3]->GetListing(prices).unitPerPack, 1);
}

}  // namespace
