/*
 * Checks how CVoViewpoint keeps its fields through archive records, and how its formula, tag and
 * category helpers behave. Expected records are put together by hand with RecordBytes, so the byte
 * layout is stated here independently of the class. LoadObjectRecord and StoreObjectRecord carry
 * data between bytes and objects, and ExpectSameFields compares the outcome with a viewpoint set
 * up in code. SetEveryField and EveryFieldRecord describe the same viewpoint as fields and as
 * schema-7 bytes, as SetFourTagSets and FourTagSets do for the shared tag sets; each pair has to
 * change together. Schemas 1 to 6 run as parameterised cases.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model/ModelClasses.h"
#include "model/Viewpoint.h"
#include "platform/Archive.h"
#include "support/ObjectRecord.h"
#include "support/RecordBytes.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Entries = std::vector<std::pair<std::string, std::string>>;
using TestBytes::RecordBytes;

// Spelled out here rather than taken from CVoViewpoint, so that a change of the defaults in the
// class shows up as a failure. The order of the lines counts.
const CStringArray kDefaultConsumerFormulas = {"[DeviceName]", "[Partnumber]", "[FixationHeight]",
                                               "[PanelName] [OutputName]"};
const CStringArray kDefaultReferenceFormulas = {"[DeviceName]", "[ReferenceLinkNameIn]"};

// A viewpoint record as the archive holds it: the class header of a first "CVoViewpoint"
// under the schema, then the body appended field by field.
RecordBytes Record(int nSchema) { return RecordBytes().NewClass("CVoViewpoint", nSchema); }

// Copies the map in its iteration order, which is the text order of the keys: "10" comes before
// "4". The tests can then compare against a plain braced list, order included.
Entries EntriesOf(const PropertyMap& map) { return Entries(map.begin(), map.end()); }

// Every field, one by one, so that a failure names the field.
void ExpectSameFields(const CVoViewpoint& actual, const CVoViewpoint& expected)
{
    // EXPECT rather than ASSERT lets the comparison go on after a difference, so one run reports
    // the differing fields together. A field added to CVoViewpoint must be added here by hand, or
    // the load and clone tests will not notice that it is lost.
    EXPECT_EQ(actual.m_strName, expected.m_strName);
    EXPECT_EQ(actual.m_strDescription, expected.m_strDescription);
    EXPECT_EQ(actual.m_bDrawing, expected.m_bDrawing);
    EXPECT_EQ(actual.m_bPrintAll, expected.m_bPrintAll);
    EXPECT_EQ(actual.m_nReserved1, expected.m_nReserved1);
    EXPECT_EQ(actual.m_arrConsumerFormulas, expected.m_arrConsumerFormulas);
    EXPECT_EQ(actual.m_nConsumerTagSize, expected.m_nConsumerTagSize);
    EXPECT_EQ(actual.m_crConsumerTagColor, expected.m_crConsumerTagColor);
    EXPECT_EQ(actual.m_arrTrunkingFormulas, expected.m_arrTrunkingFormulas);
    EXPECT_EQ(actual.m_nTrunkingTagSize, expected.m_nTrunkingTagSize);
    EXPECT_EQ(actual.m_crTrunkingTagColor, expected.m_crTrunkingTagColor);
    EXPECT_EQ(actual.m_arrCableFormulas, expected.m_arrCableFormulas);
    EXPECT_EQ(actual.m_nCableTagSize, expected.m_nCableTagSize);
    EXPECT_EQ(actual.m_crCableTagColor, expected.m_crCableTagColor);
    EXPECT_EQ(actual.m_arrRoomFormulas, expected.m_arrRoomFormulas);
    EXPECT_EQ(actual.m_nRoomTagSize, expected.m_nRoomTagSize);
    EXPECT_EQ(actual.m_crRoomTagColor, expected.m_crRoomTagColor);
    EXPECT_EQ(actual.m_arrReferenceFormulas, expected.m_arrReferenceFormulas);
    EXPECT_EQ(actual.m_nReferenceTagSize, expected.m_nReferenceTagSize);
    EXPECT_EQ(actual.m_crReferenceTagColor, expected.m_crReferenceTagColor);
    EXPECT_EQ(actual.m_bTags, expected.m_bTags);
    EXPECT_EQ(actual.m_bConsumers, expected.m_bConsumers);
    EXPECT_EQ(actual.m_bTrunking, expected.m_bTrunking);
    EXPECT_EQ(actual.m_bCables, expected.m_bCables);
    EXPECT_EQ(actual.m_bGuides, expected.m_bGuides);
    EXPECT_EQ(actual.m_bDimming, expected.m_bDimming);
    EXPECT_EQ(actual.m_bRooms, expected.m_bRooms);
    EXPECT_EQ(actual.m_bBuildings, expected.m_bBuildings);
    EXPECT_EQ(actual.m_bTrackers, expected.m_bTrackers);
    EXPECT_EQ(actual.m_nReserved2, expected.m_nReserved2);
    EXPECT_EQ(EntriesOf(actual.m_mapCategories), EntriesOf(expected.m_mapCategories));
}

// The tag sets every schema from 4 on holds first: consumers, trunking, cables and rooms.
RecordBytes& FourTagSets(RecordBytes& record)
{
    // The sizes and colours all differ, so two sets read in the wrong order cannot pass. The same
    // record is returned for further chaining; because it is taken by non-const reference, callers
    // need a named RecordBytes and cannot pass the temporary that Record returns.
    return record.Int32(11000)
        .Color(1, 2, 3)
        .Int32(12000)
        .Color(4, 5, 6)
        .Int32(13000)
        .Color(7, 8, 9)
        .Int32(14000)
        .Color(10, 11, 12);
}

// Gives the fields the values that FourTagSets writes as bytes. It leaves the reference set and
// the formula lists alone, since schemas 4 and 5 hold no reference set.
void SetFourTagSets(CVoViewpoint& expected)
{
    expected.m_nConsumerTagSize = 11000;
    expected.m_crConsumerTagColor = RGB(1, 2, 3);
    expected.m_nTrunkingTagSize = 12000;
    expected.m_crTrunkingTagColor = RGB(4, 5, 6);
    expected.m_nCableTagSize = 13000;
    expected.m_crCableTagColor = RGB(7, 8, 9);
    expected.m_nRoomTagSize = 14000;
    expected.m_crRoomTagColor = RGB(10, 11, 12);
}

// A viewpoint in which no field has its default value.
void SetEveryField(CVoViewpoint& viewpoint)
{
    // Each value differs from what the constructor gives, so a field that a reader, writer or
    // clone skips shows up as a leftover default.
    viewpoint.m_strName = "Piano terra";
    viewpoint.m_strDescription = "Solo prese";
    viewpoint.m_bDrawing = false;
    viewpoint.m_bPrintAll = false;
    viewpoint.m_nReserved1 = -101;
    viewpoint.m_arrConsumerFormulas = {"[Partnumber]"};
    SetFourTagSets(viewpoint);
    // The spaces around [Width] are deliberate: a line with other text in it must come through
    // with its spaces, while a blank line is dropped.
    viewpoint.m_arrTrunkingFormulas = {"[ChannelType]", " [Width] "};
    viewpoint.m_arrCableFormulas = {"[CableType]"};
    viewpoint.m_arrRoomFormulas = {"[RoomName]", "[Area]"};
    viewpoint.m_arrReferenceFormulas = {"[ReferenceLinkNameIn]"};
    // A negative size shows that the value is carried with its sign and not clamped.
    viewpoint.m_nReferenceTagSize = -15000;
    viewpoint.m_crReferenceTagColor = RGB(13, 14, 15);
    viewpoint.m_bTags = false;
    viewpoint.m_bConsumers = false;
    viewpoint.m_bTrunking = false;
    viewpoint.m_bCables = false;
    viewpoint.m_bGuides = true;
    viewpoint.m_bDimming = true;
    viewpoint.m_bRooms = false;
    viewpoint.m_bBuildings = false;
    viewpoint.m_bTrackers = false;
    viewpoint.m_nReserved2 = 0x7FFFFFFF;
    // Listed in text order, "12" before "3", which is also the order in which EveryFieldRecord has
    // to list them for the stored bytes to match.
    viewpoint.m_mapCategories = {{"12", "On"}, {"3", "Off"}};
}

class ViewpointTest : public testing::Test {
protected:
    // GoogleTest runs this once per suite, before the suite's first test, so the model classes are
    // registered before a record naming CVoViewpoint is loaded. ViewpointOlderSchemaTest inherits
    // it as a suite of its own, so RegisterModelClasses can be called more than once in one
    // process.
    static void SetUpTestSuite() { RegisterModelClasses(); }
};

}  // namespace

TEST_F(ViewpointTest, NewViewpointHasTheDefaultsOfEveryField)
{
    const CVoViewpoint viewpoint;
    EXPECT_EQ(viewpoint.GetObjectType(), OBJECT_VIEWPOINT);
    EXPECT_EQ(viewpoint.GetName(), "");
    // The default description is not empty, so a record with an empty description has to overwrite
    // it; the schema 3 case relies on this.
    EXPECT_EQ(viewpoint.GetDescription(), "Descrizione del punto di vista...");
    EXPECT_TRUE(viewpoint.m_bDrawing);
    EXPECT_TRUE(viewpoint.m_bPrintAll);
    EXPECT_EQ(viewpoint.m_nReserved1, 0);
    EXPECT_EQ(viewpoint.m_nReserved2, 0);

    // Consumers and references start with formulas, the other three lists start empty.
    // SetDefaultFormulas is expected to refill the same two lists.
    EXPECT_EQ(viewpoint.m_arrConsumerFormulas, kDefaultConsumerFormulas);
    EXPECT_EQ(viewpoint.m_arrReferenceFormulas, kDefaultReferenceFormulas);
    EXPECT_TRUE(viewpoint.m_arrTrunkingFormulas.empty());
    EXPECT_TRUE(viewpoint.m_arrCableFormulas.empty());
    EXPECT_TRUE(viewpoint.m_arrRoomFormulas.empty());

    EXPECT_EQ(viewpoint.GetConsumerTagSize(), 75000);
    EXPECT_EQ(viewpoint.GetTrunkingTagSize(), 75000);
    EXPECT_EQ(viewpoint.GetCableTagSize(), 75000);
    EXPECT_EQ(viewpoint.GetRoomTagSize(), 75000);
    EXPECT_EQ(viewpoint.GetReferenceTagSize(), 75000);

    // A COLORREF keeps red in its lowest byte, then green, then blue. So 8413280 is 96 + 96 * 256
    // + 128 * 65536, the colour (96, 96, 128) that DefaultSetsAndSwitches writes for trunking, and
    // 32896 is 128 + 128 * 256, its (128, 128, 0) for cables.
    EXPECT_EQ(viewpoint.m_crConsumerTagColor, 128u);
    EXPECT_EQ(viewpoint.m_crTrunkingTagColor, 8413280u);
    EXPECT_EQ(viewpoint.m_crCableTagColor, 32896u);
    EXPECT_EQ(viewpoint.m_crRoomTagColor, 8421504u);
    EXPECT_EQ(viewpoint.m_crReferenceTagColor, 128u);

    EXPECT_TRUE(viewpoint.m_bTags);
    EXPECT_TRUE(viewpoint.m_bConsumers);
    EXPECT_TRUE(viewpoint.m_bTrunking);
    EXPECT_TRUE(viewpoint.m_bCables);
    // Guides and dimming are the two switches that start off. The older schema cases therefore set
    // them when the record holds 1, and set the other switches when it holds 0.
    EXPECT_FALSE(viewpoint.m_bGuides);
    EXPECT_FALSE(viewpoint.m_bDimming);
    EXPECT_TRUE(viewpoint.m_bRooms);
    EXPECT_TRUE(viewpoint.m_bBuildings);
    EXPECT_TRUE(viewpoint.m_bTrackers);
    EXPECT_TRUE(viewpoint.m_mapCategories.empty());
}

namespace {

// A record of an older schema, and the fields the reader gives it; every field not set here
// must keep its default.
struct OlderSchemaCase {
    // Also becomes the last part of the test's name, so it must be unique among the cases and
    // consist of letters and digits, as GoogleTest requires of parameter names.
    const char* name;
    // The complete record with its class header, since LoadObjectRecord takes the schema from
    // there.
    Bytes record;
    // Gets a newly constructed viewpoint and sets just the fields that should differ from their
    // defaults. As a plain function pointer it accepts lambdas without captures, so each case has
    // to repeat its values inside the lambda.
    void (*expect)(CVoViewpoint&);
};

// The case's name, so that test listings do not spell the row out byte by byte.
void PrintTo(const OlderSchemaCase& schemaCase, std::ostream* os) { *os << schemaCase.name; }

std::vector<OlderSchemaCase> OlderSchemaCases()
{
    std::vector<OlderSchemaCase> cases;
    // Schema 1 has a single tag set, with the tags switch in front of its size and the reserved
    // value between size and colour. The category map ends the record; there is no formula list.
    cases.push_back({"Schema1GetsTheDefaultFormulasAndClearsTheReservedValue",
                     Record(1)
                         .String("Piano terra")
                         .String("Solo prese")
                         .Int32s({0, 0})       // drawing, print all
                         .Int32(0)             // tags, in front of the size
                         .Int32s({50000, 77})  // size, reserved
                         .Color(1, 2, 3)
                         .Map({{"4", "Off"}, {"9", "On"}})
                         .bytes(),
                     [](CVoViewpoint& expected) {
                         // m_nReserved1 is left out on purpose: the record holds 77, but the
                         // reader must leave 0 in the field. The consumer formulas are left out
                         // too, so the four default lines must remain.
                         expected.m_strName = "Piano terra";
                         expected.m_strDescription = "Solo prese";
                         expected.m_bDrawing = false;
                         expected.m_bPrintAll = false;
                         expected.m_bTags = false;
                         expected.m_nConsumerTagSize = 50000;
                         expected.m_crConsumerTagColor = RGB(1, 2, 3);
                         expected.m_mapCategories = {{"4", "Off"}, {"9", "On"}};
                     }});
    // Same layout as schema 1 with one list of consumer formulas after the map. The five integers
    // are drawing, print all, tags, size and reserved value.
    cases.push_back({"Schema2AddsTheConsumerFormulasAndKeepsTheReservedValue",
                     Record(2)
                         .String("Piano terra")
                         .String("Solo prese")
                         .Int32s({1, 0, 0, 50000, 77})
                         .Color(1, 2, 3)
                         .Map({{"4", "Off"}})
                         .Strings({"[DeviceName]", "", "   ", "[Power] W"})
                         .bytes(),
                     [](CVoViewpoint& expected) {
                         expected.m_strName = "Piano terra";
                         expected.m_strDescription = "Solo prese";
                         expected.m_bPrintAll = false;
                         expected.m_bTags = false;
                         expected.m_nConsumerTagSize = 50000;
                         // Unlike under schema 1, the 77 of the record must arrive in the field.
                         expected.m_nReserved1 = 77;
                         expected.m_crConsumerTagColor = RGB(1, 2, 3);
                         expected.m_mapCategories = {{"4", "Off"}};
                         // Four lines are stored, but the empty one and the one of three spaces
                         // are dropped on reading, which leaves two. They replace the default
                         // lines instead of being added to them.
                         expected.m_arrConsumerFormulas = {"[DeviceName]", "[Power] W"};
                     }});
    // Five switches come between the tag colour and the map. Read after the map instead, they
    // would shift the bytes that follow.
    cases.push_back({"Schema3AddsTheFirstSwitchesBeforeTheCategories",
                     Record(3)
                         .String("Uffici")
                         .String("")
                         .Int32s({0, 1, 0, 40000, -5})
                         .Color(10, 20, 30)
                         .Int32s({0, 1, 0, 1, 1})  // consumers, trunking, cables, guides, dimming
                         .Map({{"7", "On"}})
                         .Strings({"[Partnumber]"})
                         .bytes(),
                     [](CVoViewpoint& expected) {
                         expected.m_strName = "Uffici";
                         // The stored empty text must replace the default description, so it has
                         // to be set here explicitly.
                         expected.m_strDescription = "";
                         expected.m_bDrawing = false;
                         expected.m_bTags = false;
                         expected.m_nConsumerTagSize = 40000;
                         expected.m_nReserved1 = -5;
                         expected.m_crConsumerTagColor = RGB(10, 20, 30);
                         // The record holds 0, 1, 0, 1, 1. Trunking is 1, which is its default, so
                         // it is not mentioned; the other four differ from their defaults.
                         expected.m_bConsumers = false;
                         expected.m_bCables = false;
                         expected.m_bGuides = true;
                         expected.m_bDimming = true;
                         expected.m_mapCategories = {{"7", "On"}};
                         expected.m_arrConsumerFormulas = {"[Partnumber]"};
                     }});
    {
        // From schema 4 on, the reserved value follows print all directly and the tags switch
        // moves behind the tag sets. The integers after the two texts are thus drawing, print all
        // and reserved value.
        RecordBytes record = Record(4);
        record.String("Impianto").String("Quattro").Int32(0).Int32(0).Int32(101);
        // The formula lists follow the map in the order of the tag sets: consumers, trunking,
        // cables, rooms. Cables get two lines, so a list read into the wrong field changes a
        // length as well as a text.
        FourTagSets(record)
            .Int32s({1, 0, 1, 0})  // tags, consumers, trunking, cables
            .Int32s({1, 0, 1, 0})  // guides, dimming, rooms, buildings
            .Map({{"2", "Off"}, {"5", "On"}})
            .Strings({"[A]"})
            .Strings({"[B]"})
            .Strings({"[C]", "[D]"})
            .Strings({"[E]"});
        cases.push_back({"Schema4HasFourTagSetsAndLeavesReferenceAndTrackersAtTheirDefaults", record.bytes(),
                         [](CVoViewpoint& expected) {
                             expected.m_strName = "Impianto";
                             expected.m_strDescription = "Quattro";
                             expected.m_bDrawing = false;
                             expected.m_bPrintAll = false;
                             expected.m_nReserved1 = 101;
                             SetFourTagSets(expected);
                             // The switches read 1, 0, 1, 0 and 1, 0, 1, 0. Of these, consumers,
                             // cables, guides and buildings differ from the defaults; trackers are
                             // not in the record and must stay on.
                             expected.m_bConsumers = false;
                             expected.m_bCables = false;
                             expected.m_bGuides = true;
                             expected.m_bBuildings = false;
                             expected.m_mapCategories = {{"2", "Off"}, {"5", "On"}};
                             expected.m_arrConsumerFormulas = {"[A]"};
                             expected.m_arrTrunkingFormulas = {"[B]"};
                             expected.m_arrCableFormulas = {"[C]", "[D]"};
                             expected.m_arrRoomFormulas = {"[E]"};
                         }});
    }
    {
        RecordBytes record = Record(5);
        record.String("Impianto").String("Cinque").Int32(1).Int32(0).Int32(0);
        // The switches are the reverse of those in schema 4, so between the two cases these eight
        // switches are read both as 0 and as 1. The empty map and lists check that a count of zero
        // takes nothing from the data behind it.
        FourTagSets(record)
            .Int32s({0, 1, 0, 1})  // tags, consumers, trunking, cables
            .Int32s({0, 1, 0, 1})  // guides, dimming, rooms, buildings
            .Int32(0)              // trackers
            .Map({})
            .Strings({"[A]"})
            .Strings({})
            .Strings({})
            .Strings({"[E]"});
        cases.push_back({"Schema5ReadsTrackersAfterBuildings", record.bytes(), [](CVoViewpoint& expected) {
                             expected.m_strName = "Impianto";
                             expected.m_strDescription = "Cinque";
                             expected.m_bPrintAll = false;
                             SetFourTagSets(expected);
                             // The record's 0, 1, 0, 1 and 0, 1, 0, 1 turn tags, trunking and
                             // rooms off and dimming on; the remaining four equal their defaults.
                             // Trackers are read as 0 right after them.
                             expected.m_bTags = false;
                             expected.m_bTrunking = false;
                             expected.m_bDimming = true;
                             expected.m_bRooms = false;
                             expected.m_bTrackers = false;
                             expected.m_arrConsumerFormulas = {"[A]"};
                             expected.m_arrRoomFormulas = {"[E]"};
                         }});
    }
    {
        RecordBytes record = Record(6);
        record.String("Riferimenti").String("Sei").Int32(1).Int32(1).Int32(33);
        // The reference set follows the four older sets, ahead of the switches, and its formulas
        // form a fifth list at the end. The map comes directly after trackers; schema 7 puts
        // another integer between them.
        FourTagSets(record)
            .Int32(15000)
            .Color(13, 14, 15)
            .Int32s({1, 0, 1, 0})  // tags, consumers, trunking, cables
            .Int32s({1, 0, 1, 0})  // guides, dimming, rooms, buildings
            .Int32(1)              // trackers
            .Map({{"1", "On"}})
            .Strings({"[A]"})
            .Strings({"[B]"})
            .Strings({"[C]"})
            .Strings({"[D]"})
            .Strings({"[F]", "[G]"});
        cases.push_back(
            {"Schema6HasTheReferenceSetButNoSecondReservedValue", record.bytes(), [](CVoViewpoint& expected) {
                 // Drawing, print all and trackers are stored as 1, their default, and so are not
                 // set here. m_nReserved2 has to stay 0 because the record holds no value for it.
                 expected.m_strName = "Riferimenti";
                 expected.m_strDescription = "Sei";
                 expected.m_nReserved1 = 33;
                 SetFourTagSets(expected);
                 expected.m_nReferenceTagSize = 15000;
                 expected.m_crReferenceTagColor = RGB(13, 14, 15);
                 expected.m_bConsumers = false;
                 expected.m_bCables = false;
                 expected.m_bGuides = true;
                 expected.m_bBuildings = false;
                 expected.m_mapCategories = {{"1", "On"}};
                 expected.m_arrConsumerFormulas = {"[A]"};
                 expected.m_arrTrunkingFormulas = {"[B]"};
                 expected.m_arrCableFormulas = {"[C]"};
                 expected.m_arrRoomFormulas = {"[D]"};
                 expected.m_arrReferenceFormulas = {"[F]", "[G]"};
             }});
    }
    return cases;
}

// Derives from ViewpointTest to inherit the class registration, and adds the interface through
// which GetParam hands out one case per test.
class ViewpointOlderSchemaTest : public ViewpointTest, public testing::WithParamInterface<OlderSchemaCase> {};

}  // namespace

TEST_P(ViewpointOlderSchemaTest, RecordIsReadIntoItsFieldsAndTheRestKeepTheirDefaults)
{
    const OlderSchemaCase& c = GetParam();
    const auto pRead = LoadObjectRecord<CVoViewpoint>(c.record);
    // ASSERT stops the test here, because the comparison below dereferences the pointer.
    ASSERT_NE(pRead, nullptr);
    // Starting from the defaults is what checks the second half of the test's name: a field the
    // case does not set is compared with the constructor's value.
    CVoViewpoint expected;
    c.expect(expected);
    ExpectSameFields(*pRead, expected);
}

// The cases are built while GoogleTest registers the tests, before SetUpTestSuite has run.
// OlderSchemaCases must therefore not depend on registered model classes; it just builds bytes and
// stores function pointers.
INSTANTIATE_TEST_SUITE_P(Records, ViewpointOlderSchemaTest, testing::ValuesIn(OlderSchemaCases()),
                         [](const testing::TestParamInfo<OlderSchemaCase>& info) { return info.param.name; });

namespace {

// The schema-7 record of the viewpoint that SetEveryField makes.
Bytes EveryFieldRecord()
{
    // Keep in step with SetEveryField. The first integers are drawing, print all and the first
    // reserved value; the map entries stand in text order of their keys, because the store test
    // compares the bytes exactly.
    RecordBytes record = Record(7);
    record.String("Piano terra").String("Solo prese").Int32s({0, 0, -101});
    return FourTagSets(record)
        .Int32(-15000)
        .Color(13, 14, 15)
        .Int32s({0, 0, 0, 0})  // tags, consumers, trunking, cables
        .Int32s({1, 1, 0, 0})  // guides, dimming, rooms, buildings
        .Int32(0)              // trackers
        .Int32(0x7FFFFFFF)     // second reserved value
        .Map({{"12", "On"}, {"3", "Off"}})
        .Strings({"[Partnumber]"})
        .Strings({"[ChannelType]", " [Width] "})
        .Strings({"[CableType]"})
        .Strings({"[RoomName]", "[Area]"})
        .Strings({"[ReferenceLinkNameIn]"})
        .bytes();
}

// The five tag sets and the switches of a new viewpoint, as a schema-7 record holds them.
RecordBytes& DefaultSetsAndSwitches(RecordBytes& record)
{
    // Leaves the record just behind the trackers switch, so a caller still has to append the
    // second reserved value, the map and the five formula lists, in this order.
    return record.Int32(75000)
        .Color(128, 0, 0)
        .Int32(75000)
        .Color(96, 96, 128)
        .Int32(75000)
        .Color(128, 128, 0)
        .Int32(75000)
        .Color(128, 128, 128)
        .Int32(75000)
        .Color(128, 0, 0)
        .Int32s({1, 1, 1, 1})  // tags, consumers, trunking, cables
        .Int32s({0, 0, 1, 1})  // guides, dimming, rooms, buildings
        .Int32(1);             // trackers
}

}  // namespace

TEST_F(ViewpointTest, Schema7RecordIsWrittenFieldByFieldInItsOrder)
{
    CVoViewpoint viewpoint;
    SetEveryField(viewpoint);
    // Compares the whole record, class header included, so it also pins the schema number that is
    // written: 7.
    EXPECT_EQ(StoreObjectRecord(viewpoint), EveryFieldRecord());
}

TEST_F(ViewpointTest, Schema7RecordIsReadIntoEveryField)
{
    const auto pRead = LoadObjectRecord<CVoViewpoint>(EveryFieldRecord());
    ASSERT_NE(pRead, nullptr);
    CVoViewpoint expected;
    SetEveryField(expected);
    ExpectSameFields(*pRead, expected);
}

TEST_F(ViewpointTest, RecordReadAndWrittenAgainIsUnchanged)
{
    RecordBytes bytes = Record(7);
    // The two reserved values, 0x12345678 here and -2 further down, have no meaning to the test
    // except that they must come back unchanged.
    bytes.String("Vista").String("").Int32(1).Int32(0).Int32(0x12345678);
    DefaultSetsAndSwitches(bytes)
        .Int32(-2)
        .Map({{"10", "On"}, {"4", "Off"}})
        .Strings(kDefaultConsumerFormulas)
        .Strings({})
        .Strings({"[CableType] [Length]"})
        .Strings({})
        .Strings(kDefaultReferenceFormulas);
    // To come back byte for byte, the record must hold its map keys in text order, "10" before
    // "4", and no blank formula lines, since reading and storing drop those.
    const Bytes record = bytes.bytes();
    const auto pRead = LoadObjectRecord<CVoViewpoint>(record);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(StoreObjectRecord(*pRead), record);
}

TEST_F(ViewpointTest, CloneWrittenAndReadBackEqualsTheSource)
{
    CVoViewpoint source;
    SetEveryField(source);
    // The clone is first compared directly and then through a record, which tells a field lost by
    // Clone from one lost in storing or loading.
    const auto pClone = source.Clone();
    ASSERT_NE(pClone, nullptr);
    ExpectSameFields(*pClone, source);

    const auto pRead = LoadObjectRecord<CVoViewpoint>(StoreObjectRecord(*pClone));
    ASSERT_NE(pRead, nullptr);
    ExpectSameFields(*pRead, source);

    // The clone owns its own lists and map.
    pClone->m_arrRoomFormulas.push_back("[Floor]");
    pClone->m_mapCategories["12"] = "Off";
    // Changing the clone must not reach the source: its room list keeps two lines and category
    // "12" stays "On". Shared containers would show 3 and "Off".
    EXPECT_EQ(source.m_arrRoomFormulas.size(), 2u);
    EXPECT_EQ(source.m_mapCategories.at("12"), "On");
}

TEST_F(ViewpointTest, EveryPassDropsEmptyFormulaLines)
{
    RecordBytes bytes = Record(7);
    bytes.String("").String("").Int32(1).Int32(1).Int32(0);
    // The lists mix empty lines, spaces and a tab with real formulas. A list made up of blanks
    // must end up empty, and the consumer and reference lists must not fall back to their
    // defaults.
    DefaultSetsAndSwitches(bytes)
        .Int32(0)
        .Map({})
        .Strings({"", "[A]"})
        .Strings({" "})
        .Strings({"\t"})
        .Strings({"[B]", "  "})
        .Strings({"", ""});
    const Bytes record = bytes.bytes();
    const auto pRead = LoadObjectRecord<CVoViewpoint>(record);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_arrConsumerFormulas, CStringArray{"[A]"});
    EXPECT_TRUE(pRead->m_arrTrunkingFormulas.empty());
    EXPECT_TRUE(pRead->m_arrCableFormulas.empty());
    EXPECT_EQ(pRead->m_arrRoomFormulas, CStringArray{"[B]"});
    EXPECT_TRUE(pRead->m_arrReferenceFormulas.empty());

    CVoViewpoint stored;
    stored.m_arrCableFormulas = {"", "[CableType]", " "};
    // Storing removes the blank lines from the object itself, not just from the bytes. A caller
    // that writes a viewpoint can thus find its formula lists shorter afterwards.
    StoreObjectRecord(stored);
    EXPECT_EQ(stored.m_arrCableFormulas, CStringArray{"[CableType]"});
}

TEST_F(ViewpointTest, FailedReadLeavesTheViewpointAsItWas)
{
    // A body without a class header, as Serialize reads it. The integers are drawing, print all,
    // reserved value and a consumer tag size of 100; the data ends where the colour should follow.
    Bytes body = RecordBytes().String("Nuovo").String("Troncato").Int32(0).Int32(0).Int32(5).Int32(100).bytes();
    CVoViewpoint viewpoint;
    SetEveryField(viewpoint);
    CVoViewpoint before;
    SetEveryField(before);

    Archive ar{std::span<const std::uint8_t>(body)};
    EXPECT_THROW(viewpoint.Serialize(ar), ArchiveException);
    // Name, description and several numbers could be read before the data ran out, yet none of
    // them may show in the viewpoint. A reader that assigns fields as it goes would break this.
    ExpectSameFields(viewpoint, before);

    Bytes truncated = EveryFieldRecord();
    // The reference formulas end the record, so cutting three bytes makes the read fail at its
    // very end, after the other fields were available.
    truncated.resize(truncated.size() - 3);
    Archive arRecord{std::span<const std::uint8_t>(truncated)};
    EXPECT_THROW(arRecord.ReadObject<CVoViewpoint>(), ArchiveException);
}

TEST_F(ViewpointTest, RecordOfAnUnknownSchemaIsRefused)
{
    // 0 and 8 are the direct neighbours of the supported range 1 to 7, so a limit that is off by
    // one is caught.
    for (const std::uint16_t nSchema : {std::uint16_t{0}, std::uint16_t{8}}) {
        const Bytes record = Record(nSchema).String("").String("").bytes();
        Archive ar{std::span<const std::uint8_t>(record)};
        try {
            ar.ReadObject<CVoViewpoint>();
            // Reached if the read returns normally, which is a failure in itself. EXPECT_THROW
            // would not do here, since the cause of the exception is examined as well.
            ADD_FAILURE() << "schema " << nSchema << " was read";
        } catch (const ArchiveException& e) {
            // The record holds just two texts, so reading on would also end in an error. Checking
            // the cause tells a refused schema from data that ran out.
            EXPECT_EQ(e.GetCause(), ArchiveException::Cause::BadSchema) << e.what();
        }
    }
}

TEST_F(ViewpointTest, SerializeWithoutARecordHeaderUsesTheCurrentSchema)
{
    CVoViewpoint source;
    SetEveryField(source);
    Bytes body;
    {
        // The inner scope closes and destroys the archive before body is examined, so the
        // comparison sees the finished output.
        Archive ar(body, Archive::Mode::Store);
        source.Serialize(ar);
        ar.Close();
    }
    const Bytes record = EveryFieldRecord();
    // The first 18 bytes of the record are the class header, 12 of them the letters of
    // "CVoViewpoint". What follows must equal the output of a bare Serialize. A change of class
    // name would change this offset.
    EXPECT_EQ(body, Bytes(record.begin() + 18, record.end()));

    CVoViewpoint read;
    Archive ar{std::span<const std::uint8_t>(body)};
    read.Serialize(ar);
    // With nothing left over, the reader has consumed exactly what the writer produced, which a
    // comparison of fields alone would not show.
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    ExpectSameFields(read, source);
}

TEST_F(ViewpointTest, SetDefaultFormulasResetsOnlyConsumerAndReferenceLists)
{
    CVoViewpoint viewpoint;
    SetEveryField(viewpoint);
    // Five lines against four defaults: resetting by overwriting line by line would leave "[V]" at
    // the end.
    viewpoint.m_arrConsumerFormulas = {"[X]", "[Y]", "[Z]", "[W]", "[V]"};
    viewpoint.SetDefaultFormulas();
    EXPECT_EQ(viewpoint.m_arrConsumerFormulas, kDefaultConsumerFormulas);
    EXPECT_EQ(viewpoint.m_arrReferenceFormulas, kDefaultReferenceFormulas);
    // The parentheses are needed because the macro would otherwise split its arguments at the
    // comma inside the braces.
    EXPECT_EQ(viewpoint.m_arrTrunkingFormulas, (CStringArray{"[ChannelType]", " [Width] "}));
    EXPECT_EQ(viewpoint.m_arrCableFormulas, CStringArray{"[CableType]"});
    EXPECT_EQ(viewpoint.m_arrRoomFormulas, (CStringArray{"[RoomName]", "[Area]"}));
}

TEST_F(ViewpointTest, RemoveEmptyFormulasKeepsOtherLinesUntrimmedInOrder)
{
    CVoViewpoint viewpoint;
    // Six lines per kind, three of them blank: empty, a space, and tab with line break. The other
    // three must remain in order, with the spaces around [Partnumber] intact.
    for (const TagKind nKind : {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE})
        viewpoint.GetTagFormulas(nKind) = {"", " ", "[DeviceName]", "\t\r\n", "  [Partnumber] ", "x"};
    viewpoint.RemoveEmptyFormulas();
    for (const TagKind nKind : {TAG_CONSUMER, TAG_TRUNKING, TAG_CABLE, TAG_ROOM, TAG_REFERENCE})
        EXPECT_EQ(viewpoint.GetTagFormulas(nKind), (CStringArray{"[DeviceName]", "  [Partnumber] ", "x"})) << nKind;
}

TEST_F(ViewpointTest, TagGettersPickTheKindsSetAndFallBackToConsumers)
{
    CVoViewpoint viewpoint;
    SetEveryField(viewpoint);
    struct Expected {
        // An int rather than a TagKind, so that the table can also hold 5, 7 and -1, which match
        // none of the five kinds and must give the consumer set.
        int nKind;
        const CStringArray* pFormulas;
        std::int32_t nSize;
        COLORREF crColor;
    };
    const Expected cases[] = {
        {TAG_CONSUMER, &viewpoint.m_arrConsumerFormulas, 11000, RGB(1, 2, 3)},
        {TAG_TRUNKING, &viewpoint.m_arrTrunkingFormulas, 12000, RGB(4, 5, 6)},
        {TAG_CABLE, &viewpoint.m_arrCableFormulas, 13000, RGB(7, 8, 9)},
        {TAG_ROOM, &viewpoint.m_arrRoomFormulas, 14000, RGB(10, 11, 12)},
        {TAG_REFERENCE, &viewpoint.m_arrReferenceFormulas, -15000, RGB(13, 14, 15)},
        {5, &viewpoint.m_arrConsumerFormulas, 11000, RGB(1, 2, 3)},
        {7, &viewpoint.m_arrConsumerFormulas, 11000, RGB(1, 2, 3)},
        {-1, &viewpoint.m_arrConsumerFormulas, 11000, RGB(1, 2, 3)},
    };
    const CVoViewpoint& constViewpoint = viewpoint;
    for (const Expected& c : cases) {
        const auto nKind = static_cast<TagKind>(c.nKind);
        // Comparing addresses shows that both the const and the non-const getter return the member
        // itself and not a copy, so writing through the non-const one changes the viewpoint.
        EXPECT_EQ(&constViewpoint.GetTagFormulas(nKind), c.pFormulas) << c.nKind;
        EXPECT_EQ(&viewpoint.GetTagFormulas(nKind), c.pFormulas) << c.nKind;
        EXPECT_EQ(viewpoint.GetTagSize(nKind), c.nSize) << c.nKind;
        EXPECT_EQ(viewpoint.GetTagColor(nKind), c.crColor) << c.nKind;
    }
    EXPECT_EQ(viewpoint.GetConsumerTagSize(), 11000);
    EXPECT_EQ(viewpoint.GetTrunkingTagSize(), 12000);
    EXPECT_EQ(viewpoint.GetCableTagSize(), 13000);
    EXPECT_EQ(viewpoint.GetRoomTagSize(), 14000);
    EXPECT_EQ(viewpoint.GetReferenceTagSize(), -15000);
}

TEST_F(ViewpointTest, FormulaCaptionsComeFromTheStringTable)
{
    // Indexes count from 0 and the six captions cover 0 to 5; -1 and 6 check both ends. The
    // comparison is exact, so the capital F in the last two captions belongs to the expected text.
    const std::pair<int, const char*> cases[] = {
        {-1, "Unknown"},       {0, "Prima formula"},  {1, "Seconda formula"}, {2, "Terza formula"},
        {3, "Quarta formula"}, {4, "Quinta Formula"}, {5, "Sesta Formula"},   {6, "Unknown"},
    };
    for (const auto& [nIndex, caption] : cases)
        EXPECT_EQ(CVoViewpoint::GetFormulaCaption(nIndex), caption) << nIndex;
}

TEST_F(ViewpointTest, FormulaPropertyKeysAreFormedFromTheKindsWord)
{
    const std::pair<TagKind, const char*> words[] = {
        {TAG_CONSUMER, "Consumer"}, {TAG_TRUNKING, "Trunking"},   {TAG_CABLE, "Cable"},
        {TAG_ROOM, "Room"},         {TAG_REFERENCE, "Reference"},
    };
    for (const auto& [nKind, word] : words) {
        const std::string prefix = std::string("Viewpoint") + word + "Formula";
        // The index counts from 0 and the key from 1, so index 2 of the cables gives
        // "ViewpointCableFormula3".
        for (int nIndex = 0; nIndex < 6; ++nIndex)
            EXPECT_EQ(CVoViewpoint::GetFormulaPropertyKey(nIndex, nKind), prefix + std::to_string(nIndex + 1));
        // An index outside 0 to 5 still gives a key with the kind's word, but ends in the letter N
        // instead of a number.
        EXPECT_EQ(CVoViewpoint::GetFormulaPropertyKey(-1, nKind), prefix + "N");
        EXPECT_EQ(CVoViewpoint::GetFormulaPropertyKey(6, nKind), prefix + "N");
    }
    EXPECT_EQ(CVoViewpoint::GetFormulaPropertyKey(2, TAG_CABLE), "ViewpointCableFormula3");
    EXPECT_EQ(CVoViewpoint::GetFormulaPropertyKey(-1, TAG_ROOM), "ViewpointRoomFormulaN");
    // An unknown kind gives the text "NULL", not a null pointer, even though index 0 is valid.
    for (const int nKind : {-1, 5, 7})
        EXPECT_EQ(CVoViewpoint::GetFormulaPropertyKey(0, static_cast<TagKind>(nKind)), "NULL") << nKind;
}

TEST_F(ViewpointTest, SyncCategoriesDropsVanishedAndSwitchesOnNewCategories)
{
    CVoViewpoint viewpoint;
    viewpoint.m_mapCategories = {{"3", "Off"}, {"5", "On"}};
    // Category 3 still exists and keeps its "Off", 5 is gone and is dropped, 8 is new and starts
    // as "On".
    viewpoint.SyncCategories({3, 8});
    EXPECT_EQ(EntriesOf(viewpoint.m_mapCategories), (Entries{{"3", "Off"}, {"8", "On"}}));

    // Keys count by their integer value, as atoi reads them.
    viewpoint.m_mapCategories = {{"03", "Off"}, {"abc", "Off"}, {"12x", "off"}, {"7", "On"}};
    // "03" counts as 3, "abc" as 0 and "12x" as 12, so these entries stay with their values, while
    // "7" is dropped. New entries are looked up by exact text, however: "0", "3" and "12" are
    // added as "On" beside them, and two keys can then stand for one category.
    viewpoint.SyncCategories({0, 3, 12, 100});
    EXPECT_EQ(
        EntriesOf(viewpoint.m_mapCategories),
        (Entries{
            {"0", "On"}, {"03", "Off"}, {"100", "On"}, {"12", "On"}, {"12x", "off"}, {"3", "On"}, {"abc", "Off"}}));

    // Without categories nothing may survive, not even "abc", which was kept above because its
    // value 0 was in the list.
    viewpoint.SyncCategories({});
    EXPECT_TRUE(viewpoint.m_mapCategories.empty());
}

TEST_F(ViewpointTest, VisibleCategoriesAreAppendedInKeyOrder)
{
    CVoViewpoint viewpoint;
    // The value is compared without regard to case but not trimmed: "ON" and "on" count as
    // visible, "On " and an empty text do not.
    viewpoint.m_mapCategories = {{"10", "On"}, {"2", "ON"}, {"4", "Off"}, {"6", ""}, {"8", "on"}, {"9", "On "}};
    std::vector<int> ids = {99};
    viewpoint.GetVisibleCategories(ids);
    // The 99 already in the vector stays in front. The rest follows the text order of the keys, so
    // 10 comes before 2.
    EXPECT_EQ(ids, (std::vector<int>{99, 10, 2, 8}));
}
