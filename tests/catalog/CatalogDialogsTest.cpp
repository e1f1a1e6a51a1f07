/*
 * Checks the logic behind the catalog dialogs (filtering, offered choices, additives, favourites,
 * edited properties) without opening a dialog. The tests put records into the global
 * PartsCatalogMap, describe a search in a PartsDatabaseQuery and compare what FillPartList
 * returns. A fill also leaves the values it met in the global FilterValueSets, which the filter
 * rows, the sorted options and the reset then read, so those calls are made after a fill for the
 * same query. The later tests work on part number lists and property lists, where order and
 * duplicates count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "catalog/CatalogDialogs.h"
#include "catalog/CatalogTestSupport.h"
#include "catalog/ProgramData.h"
#include "drawing/BooleanProp.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "model/ProgramData.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/GeneratedCatalog.h"
#include "support/ScopedOverride.h"

namespace {

namespace fs = std::filesystem;

// The map takes ownership of the record, and a second record with the same part number replaces
// the first. The rows the dialogs code returns are plain pointers to these records, so they must
// not be used after such a replacement.
void AddRecord(const std::string& partnumber, const std::map<std::string, std::string>& properties)
{
    auto record = std::make_unique<CVoEquipment>();
    record->SetPartnumber(partnumber);
    for (const auto& [key, value] : properties)
        record->SetProperty(key, value);
    PartsCatalogMap[partnumber] = std::move(record);
}

// Keeps the order and the duplicates of the rows, so that comparing the result also checks sorting
// and repeats. No row may be null.
std::vector<std::string> Partnumbers(const std::vector<CVoEquipment*>& rows)
{
    std::vector<std::string> partnumbers;
    for (const CVoEquipment* record : rows)
        partnumbers.push_back(record->GetPartnumber());
    return partnumbers;
}

// A small catalog that shows each filter rule: two makers of breakers, a cable, a generic part,
// an accessory, a cabinet and an installation device.
class PartsDatabaseTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // The first three breakers write the same current as "16", "16.00" and "16A", so a filter
        // of 16 has to compare numbers to find them together. The lower case "a-16b" shows the
        // byte order of the list: it comes after "C-1.5", not after "A-16".
        AddRecord("A-16", {{"DeviceType", "CircuitBreaker"},
                           {"Description", "Interruttore magnetotermico 2P C16"},
                           {"Manufacturer", "Corvel"},
                           {"RatedCurrent", "16"},
                           {"NumberOfPoles", "2"}});
        AddRecord("a-16b", {{"DeviceType", "CircuitBreaker"},
                            {"Description", "MAGNETOTERMICO interruttore 1P+N"},
                            {"Manufacturer", "Bramante"},
                            {"RatedCurrent", "16.00"},
                            {"NumberOfPoles", "1P+N"}});
        AddRecord("B-16A", {{"DeviceType", "CircuitBreaker"},
                            {"Description", "Interruttore sezionatore"},
                            {"Manufacturer", "Corvel"},
                            {"RatedCurrent", "16A"}});
        AddRecord("C-1.5", {{"DeviceType", "Contactor"},
                            {"Description", "Contattore città"},
                            {"Manufacturer", "Corvel"},
                            {"RatedCurrent", "1.5"}});
        // Neither this generic part nor the accessory X-1 may appear in an unfiltered list. Both
        // have "magnetotermico" in their descriptions but lack "interruttore", so the search for
        // two words does not find them either.
        AddRecord(
            "G-1",
            {{"DeviceType", "CircuitBreaker"}, {"Description", "Magnetotermico generico"}, {"GenericPart", "On"}});
        AddRecord("X-1", {{"DeviceType", "AuxiliaryContact"}, {"Description", "Contatto magnetotermico"}});
        AddRecord("K-1", {{"DeviceType", "Cable"}, {"Description", "Cavo FG16"}});
        AddRecord("Q-1", {{"DeviceType", "Cabinet"}, {"CabinetType", "Wall"}, {"Width", "600"}});
        AddRecord("Q-2", {{"DeviceType", "Cabinet"}, {"CabinetType", "Floor"}, {"Width", "600"}});
        AddRecord("S-1", {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"Description", "Presa"}});
        // The keys that can become filter rows. CabinetType, Family and FrontPlateType are left
        // out on purpose, since several tests depend on keys that have no row. The order here is
        // not the order of display: BuildFilterRows puts Partnumber before Description.
        FilterPropertyNames = {"Description",  "Partnumber",  "DeviceType", "RatedCurrent",
                               "Manufacturer", "DeviceGroup", "Width",      "NumberOfPoles"};
    }
};

// One search and the part numbers it must list, in order. The name becomes part of the test's
// name, so it must be unique and made of letters and digits. In the cases below, scope 0 lists
// breakers and contactors, 1 cabinets, 2 cables in change mode, and -1 nothing.
struct FilterCase {
    const char* name;
    int scope;
    bool bChangeMode;
    std::map<std::string, std::string> filters;
    std::vector<std::string> listed;
};

class PartsDatabaseFilterTest : public PartsDatabaseTest, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PartsDatabaseFilterTest, ListsTheRecordsThatPassEveryFilter)
{
    PartsDatabaseQuery query;
    query.scope = GetParam().scope;
    query.bChangeMode = GetParam().bChangeMode;
    query.filters = GetParam().filters;
    EXPECT_EQ(Partnumbers(FillPartList(query).rows), GetParam().listed);
}

// A description filter is split at blanks and each word must occur somewhere: "magneto  INTERR"
// finds both "Interruttore magnetotermico 2P C16" and "MAGNETOTERMICO interruttore 1P+N". A
// manufacturer must match exactly, so "corvel" finds none of the Corvel parts. CabinetType narrows
// the list although it has no row, whereas Family and FrontPlateType are ignored in the same
// position. A key that does take part but matches no record, such as the group "Nessuno", empties
// the list.
INSTANTIATE_TEST_SUITE_P(
    Rules, PartsDatabaseFilterTest,
    ::testing::Values(
        FilterCase{"NoFilterLeavesOutAccessoriesGenericsAndCables", 0, false, {}, {"A-16", "B-16A", "C-1.5", "a-16b"}},
        FilterCase{"TwoWordsInAnyOrderAndCase", 0, false, {{"Description", "magneto  INTERR"}}, {"A-16", "a-16b"}},
        FilterCase{"AWordInsideALongerOne", 0, false, {{"Description", "sezion"}}, {"B-16A"}},
        FilterCase{"LatinLettersFoldToo", 0, false, {{"Description", "CITTÀ"}}, {"C-1.5"}},
        FilterCase{"PartnumberInLowerCase", 0, false, {{"Partnumber", "a-16"}}, {"A-16", "a-16b"}},
        FilterCase{"SixteenWithDecimalsOrAUnit", 0, false, {{"RatedCurrent", "16"}}, {"A-16", "B-16A", "a-16b"}},
        FilterCase{"OtherKeysCompareExactly", 0, false, {{"Manufacturer", "corvel"}}, {}},
        FilterCase{
            "TwoFiltersBothHold", 0, false, {{"Manufacturer", "Corvel"}, {"RatedCurrent", "16"}}, {"A-16", "B-16A"}},
        FilterCase{"CabinetTypePresetFiltersWithoutItsRow", 1, false, {{"CabinetType", "Wall"}}, {"Q-1"}},
        FilterCase{"AKeyWithoutItsRowHasNoEffect",
                   0,
                   false,
                   {{"Family", "nothing"}, {"FrontPlateType", "x"}},
                   {"A-16", "B-16A", "C-1.5", "a-16b"}},
        FilterCase{"ChangeModeListsCables", 2, true, {{"DeviceType", "Cable"}}, {"K-1"}},
        FilterCase{"CablesStayOutOtherwise", 2, false, {{"DeviceType", "Cable"}}, {}},
        FilterCase{"AGroupTextMatchingNoGroupMatchesNothing", 2, false, {{"DeviceGroup", "Nessuno"}}, {}},
        FilterCase{"NoScopeNoRows", -1, false, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The query holds catalog keys, while the dialog shows translated texts. ApplyFilterChange has to
// convert between them, because a stored display text would be compared with the records' keys and
// find nothing.
TEST_F(PartsDatabaseTest, FilterChangesMapTheShownTextsBackToKeysAndEmptyRemoves)
{
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    ASSERT_TRUE(ApplyFilterChange(query, "DeviceType", GetDeviceTypeDisplayName("Contactor")));
    EXPECT_EQ(query.filters["DeviceType"], "Contactor");
    EXPECT_EQ(Partnumbers(FillPartList(query).rows), std::vector<std::string>{"C-1.5"});
    ASSERT_TRUE(ApplyFilterChange(query, "DeviceType", ""));
    // Absence is tested with count, because reading the key with operator[] would insert an empty
    // filter.
    EXPECT_EQ(query.filters.count("DeviceType"), 0u);

    ASSERT_TRUE(ApplyFilterChange(query, "Description", "   magneto"));
    EXPECT_EQ(query.filters["Description"], "magneto");
    ASSERT_TRUE(ApplyFilterChange(query, "DeviceGroup", LoadResString(IDS_DEVICE_GROUP_SOCKET_OUTLET)));
    EXPECT_EQ(query.filters["DeviceGroup"], "SocketOutlet");
    // A text that names no known group is stored as typed rather than dropped. The search then
    // lists nothing, as the "Nessuno" filter case shows, instead of quietly listing everything.
    ASSERT_TRUE(ApplyFilterChange(query, "DeviceGroup", "Nessuno"));
    EXPECT_EQ(query.filters["DeviceGroup"], "Nessuno");

    // CabinetType is not in FilterPropertyNames here, so the change is refused and must leave the
    // other filters as they were.
    const auto before = query.filters;
    EXPECT_FALSE(ApplyFilterChange(query, "CabinetType", "Wall"));
    EXPECT_EQ(query.filters, before);

    // SetFilter trims the leading blanks as well, and a value of nothing but blanks leaves no
    // entry behind.
    SetFilter(query, "Manufacturer", "  Corvel");
    SetFilter(query, "Family", "   ");
    EXPECT_EQ(query.filters["Manufacturer"], "Corvel");
    EXPECT_EQ(query.filters.count("Family"), 0u);
}

TEST_F(PartsDatabaseTest, FilterRowsFollowTheScopeTheirChoicesTheValueSets)
{
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.filters["DeviceType"] = "CircuitBreaker";
    // The rows are built from the value sets this fill leaves behind, so it must run first even
    // though its result is not used.
    FillPartList(query);
    const std::vector<FilterRow> rows = BuildFilterRows(query);
    std::vector<std::string> keys;
    for (const FilterRow& row : rows)
        keys.push_back(row.strKey);
    // DeviceGroup and Width are in FilterPropertyNames but have no row, as none of the three
    // listed breakers has a value for them.
    EXPECT_EQ(keys, (std::vector<std::string>{"Partnumber", "Description", "DeviceType", "Manufacturer",
                                              "NumberOfPoles", "RatedCurrent"}));
    // Returns a copy of the row. The search result is dereferenced directly, so the key must be
    // one of those listed above.
    const auto row = [&](const std::string& key) {
        return *std::find_if(rows.begin(), rows.end(), [&](const FilterRow& r) { return r.strKey == key; });
    };
    EXPECT_EQ(row("DeviceType").strValue, GetDeviceTypeDisplayName("CircuitBreaker"));
    EXPECT_EQ(row("DeviceType").options, (std::vector<std::string>{GetDeviceTypeDisplayName("CircuitBreaker"), ""}));
    EXPECT_EQ(row("Manufacturer").options, (std::vector<std::string>{"Bramante", "Corvel", ""}));
    // The three spellings "16", "16.00" and "16A" become one choice. The empty choice at the end
    // of each list is the one that removes the filter. NumberOfPoles is sorted as text, which is
    // how "1P+N" can stand beside "2".
    EXPECT_EQ(row("RatedCurrent").options, (std::vector<std::string>{"16", ""}));
    EXPECT_EQ(row("NumberOfPoles").options, (std::vector<std::string>{"1P+N", "2", ""}));
    EXPECT_FALSE(row("Partnumber").bChoices);

    // With no scope the new fill matches nothing and the old values are gone. The poles and
    // current rows disappear with them, while these four rows stay even without values.
    query.scope = DEVCLASS_NONE;
    FillPartList(query);
    keys.clear();
    for (const FilterRow& r : BuildFilterRows(query))
        keys.push_back(r.strKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"Partnumber", "Description", "DeviceType", "Manufacturer"}));
}

// "16", "16.0" and "16 A" merge into "16", 1.5 becomes "1.50" and 2.345 is rounded to "2.35".
// Zero, negative, non-numeric, infinite and oversized values are dropped. Sorting is by number, so
// "100" follows "16"; as text it would come first.
TEST(CatalogNumericOptions, SortByValueDropWhatCannotBeShownAndKeepTwoDecimals)
{
    ScopedOverride sets(FilterValueSets, {});
    FilterValueSets[FilterValueSetIndex("RatedCurrent")] = {"16", "16.0", "16 A",  "1.5", "100", "0",    "-3",
                                                            "",   "abc",  "1e300", "inf", "nan", "2.345"};
    EXPECT_EQ(AddSortedNumericOptions("RatedCurrent"), (std::vector<std::string>{"1.50", "2.35", "16", "100"}));
    // Text choices are in byte order, upper case before lower, and the empty value is dropped. The
    // empty choice seen in the filter rows is therefore not part of this list.
    FilterValueSets[FilterValueSetIndex("Manufacturer")] = {"b", "", "B", "a"};
    EXPECT_EQ(AddSortedTextOptions("Manufacturer"), (std::vector<std::string>{"B", "a", "b"}));
}

TEST_F(PartsDatabaseTest, ResetKeepsTheKindOnlyWhereTheDialogIsMeantForOne)
{
    struct Case {
        int scope;
        bool bChangeMode;
        const char* type;
        bool bKept;
    };
    // The kind survives a reset for cabinets in scope 1 and for cables in change mode. "Rail" is
    // lost in scope 1 because no rail is in the catalog, so it is not among the kinds the fill
    // collected.
    const Case cases[] = {{1, false, "Cabinet", true},
                          {1, false, "Rail", false},
                          {2, true, "Cable", true},
                          {2, false, "Consumer", false},
                          {0, false, "CircuitBreaker", false}};
    for (const Case& c : cases) {
        PartsDatabaseQuery query;
        query.scope = c.scope;
        query.bChangeMode = c.bChangeMode;
        query.filters = {{"DeviceType", c.type}, {"Description", "x"}};
        FillPartList(query);  // the kinds of the scope are the value set Reset looks at
        // No cabinet or cable here has an "x" in its description, so the value set is collected
        // again without that filter. The filter is then put back to give the reset something to
        // remove besides the kind.
        query.filters.erase("Description");
        FillPartList(query);
        query.filters["Description"] = "x";
        ResetFilters(query);
        const std::map<std::string, std::string> expected =
            c.bKept ? std::map<std::string, std::string>{{"DeviceType", c.type}} : std::map<std::string, std::string>{};
        EXPECT_EQ(query.filters, expected) << c.scope << " " << c.type;
    }
}

TEST_F(PartsDatabaseTest, ChangeModeSelectsThePresetPart)
{
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.bChangeMode = true;
    query.strPresetPartnumber = "C-1.5";
    const PartsDatabaseFill fill = FillPartList(query);
    // selectedRow is an index into rows, or -1 when nothing is selected, so it must be checked
    // before it is used. Outside change mode the preset part number is ignored.
    ASSERT_GE(fill.selectedRow, 0);
    EXPECT_EQ(fill.rows[fill.selectedRow]->GetPartnumber(), "C-1.5");
    query.bChangeMode = false;
    EXPECT_EQ(FillPartList(query).selectedRow, -1);
}

// A large, regular catalog for limits and counts. Part numbers are "GC-" and five digits, and the
// kind of a part follows from its last digit: the tests below find contactors at 6 and breakers on
// six of every ten numbers.
class GeneratedCatalogTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        AddGeneratedCatalog();
        FilterPropertyNames = {"Description", "Partnumber", "DeviceType", "RatedCurrent", "Manufacturer"};
    }
};

TEST_F(GeneratedCatalogTest, ThreeHundredMatchesShowTheFirst251AndAllCountForTheChoices)
{
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.filters = {{"Description", "l0  CONTATTORE"}};
    const PartsDatabaseFill fill = FillPartList(query);
    EXPECT_EQ(fill.matched, 300u);
    // Stops the test on a wrong size, since front and back need a list that is not empty. The
    // matches are GC-00006, GC-00016 and so on, so the 251st and last row shown is 6 + 10 * 250,
    // GC-02506. The matched count goes on past that limit.
    ASSERT_EQ(fill.rows.size(), kDatabaseListRows);
    EXPECT_EQ(fill.rows.front()->GetPartnumber(), "GC-00006");
    EXPECT_EQ(fill.rows.back()->GetPartnumber(), Format("GC-%05d", 6 + 10 * 250));
    // Makers take turns every ten parts, so only all 300 bring all four.
    EXPECT_EQ(FilterValueSets[FilterValueSetIndex("Manufacturer")],
              (std::set<std::string>{"Bramante", "Corvel", "Ostara", "Velia"}));
    EXPECT_EQ(FilterValueSets[FilterValueSetIndex("RatedCurrent")].size(), 58u);
}

TEST_F(GeneratedCatalogTest, SixteenAmpereBreakersWithAndWithoutUnit)
{
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.filters = {{"DeviceType", "CircuitBreaker"}, {"RatedCurrent", "16"}};
    const PartsDatabaseFill fill = FillPartList(query);
    // (i / 10) % 58 == 10 in 35 runs of ten parts, six breakers in each.
    std::set<std::string> spellings;
    // The first run is GC-00100 to GC-00109 and the next starts 58 tens later, at GC-00680. The
    // 210 matches stay under the list's limit of 251, so the loop sees each of them and both
    // spellings are bound to turn up.
    for (const CVoEquipment* record : fill.rows) {
        EXPECT_EQ(AtoF(record->GetProperty("RatedCurrent")), 16.0) << record->GetPartnumber();
        spellings.insert(record->GetProperty("RatedCurrent"));
    }
    EXPECT_EQ(spellings, (std::set<std::string>{"16 A", "16.0"}));
    EXPECT_EQ(fill.matched, 210u);
    EXPECT_EQ(AddSortedNumericOptions("RatedCurrent"), std::vector<std::string>{"16"});
}

TEST_F(CatalogTest, BundledCatalogFindsSixteenAmpereBreakersOfEveryMaker)
{
    LoadPartsCatalog(fs::path(PLANTORA_DATA) / "Databases");
    PartsDatabaseQuery query;
    query.scope = DEVCLASS_PANEL_DEVICE;
    query.filters = {{"DeviceType", "CircuitBreaker"}, {"RatedCurrent", "16"}};
    const PartsDatabaseFill fill = FillPartList(query);
    // Without this check an empty result would pass the loop below without testing anything.
    ASSERT_GT(fill.rows.size(), 0u);
    for (const CVoEquipment* record : fill.rows)
        EXPECT_EQ(AtoF(record->GetProperty("RatedCurrent")), 16.0) << record->GetPartnumber();
    EXPECT_GE(FilterValueSets[FilterValueSetIndex("Manufacturer")].size(), 2u);
    // Every choice offered for the rated current finds records.
    for (const std::string& option : AddSortedNumericOptions("RatedCurrent")) {
        PartsDatabaseQuery one = query;
        one.filters["RatedCurrent"] = option;
        EXPECT_GT(FillPartList(one).matched, 0u) << option;
    }
}

// The additives rules on a device, its maker's accessories, another maker's, and free ones.
class AdditivesTest : public CatalogTest {
protected:
    void SetUp() override
    {
        CatalogTest::SetUp();
        // DEV takes accessories of the groups AUX and SHUNT and names REQ as a required part. BARE
        // is the same kind and maker without groups, to show that the maker alone brings no
        // candidates.
        AddRecord("DEV", {{"DeviceType", "CircuitBreaker"},
                          {"Manufacturer", "Corvel"},
                          {"AdditiveGroupIDs", "AUX;SHUNT"},
                          {"RequiredPartnumbers", "REQ"}});
        AddRecord("BARE", {{"DeviceType", "CircuitBreaker"}, {"Manufacturer", "Corvel"}});
        AddRecord("CAB", {{"DeviceType", "Cable"}, {"Manufacturer", "Cavi"}, {"AdditiveGroupIDs", "GLAND"}});
        AddRecord("AUX1", {{"DeviceType", "AuxiliaryContact"},
                           {"Manufacturer", "CORVEL"},
                           {"AdditiveGroupIDs", "AUX"},
                           {"AdditiveGroupFilter", "Contatti"}});
        AddRecord("SH1", {{"DeviceType", "PanelAccessory"},
                          {"Manufacturer", "Corvel"},
                          {"AdditiveGroupIDs", "X;SHUNT"},
                          {"AdditiveGroupFilter", "Sganciatori"}});
        // Shares the SHUNT group with DEV but comes from another maker, which keeps it out of
        // DEV's candidates. GL also has a different maker from its cable CAB and is still offered,
        // so the maker does not count there.
        AddRecord("SH2", {{"DeviceType", "PanelAccessory"},
                          {"Manufacturer", "Bramante"},
                          {"AdditiveGroupIDs", "SHUNT"},
                          {"AdditiveGroupFilter", "Sganciatori B"}});
        AddRecord("INS", {{"DeviceType", "InstallationAccessory"},
                          {"Manufacturer", "Corvel"},
                          {"AdditiveGroupIDs", "AUX"},
                          {"AdditiveGroupFilter", "Placche"}});
        AddRecord("GL", {{"DeviceType", "PanelAccessory"},
                         {"Manufacturer", "Bramante"},
                         {"AdditiveGroupIDs", "GLAND"},
                         {"AdditiveGroupFilter", "Pressacavi"}});
        // Has no group and a foreign maker, so it can reach DEV's candidates only through
        // RequiredPartnumbers.
        AddRecord("REQ", {{"DeviceType", "Rail"}, {"Manufacturer", "Other"}});
        // Shares both maker and group with DEV, yet is offered only in the scope of free
        // accessories, because of its device type.
        AddRecord("FREE", {{"DeviceType", "OrphanPanelAccessory"},
                           {"Manufacturer", "Corvel"},
                           {"AdditiveGroupIDs", "AUX"},
                           {"AdditiveGroupFilter", "Liberi"}});
        AddRecord("FREEI", {{"DeviceType", "OrphanInstallationAccessory"}, {"AdditiveGroupFilter", "Liberi I"}});
    }
};

TEST_F(AdditivesTest, CandidatesAndGroupFiltersFollowMakerGroupsAndRequiredParts)
{
    struct Case {
        int scope;
        const char* device;
        const char* groupFilter;
        std::vector<std::string> candidates;
        std::set<std::string> filters;
    };
    // "CORVEL" counts as the same maker as "Corvel", and one shared group is enough, as with
    // "X;SHUNT". A group filter narrows the candidates, dropping even the required REQ, but not
    // the filters on offer. Those are not simply the filters of the candidates: "Contatti" and
    // "Placche" are missing although AUX1 and INS are listed, and CAB offers "Pressacavi" in scope
    // 0 but nothing in scope 2. An unknown device gives two empty results.
    const Case cases[] = {
        {0, "DEV", "", {"AUX1", "INS", "REQ", "SH1"}, {"Sganciatori"}},
        {0, "DEV", "Contatti", {"AUX1"}, {"Sganciatori"}},
        {0, "BARE", "", {}, {}},
        {2, "CAB", "", {"GL"}, {}},
        {0, "CAB", "", {"GL"}, {"Pressacavi"}},
        {kFreePanelAccessories, "", "", {"FREE"}, {"Liberi"}},
        {kFreeInstallationAccessories, "", "", {"FREEI"}, {"Liberi I"}},
        {0, "UNKNOWN", "", {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Partnumbers(AdditiveCandidates(c.scope, c.device, c.groupFilter)), c.candidates)
            << c.scope << " " << c.device << " " << c.groupFilter;
        EXPECT_EQ(AdditiveGroupFilters(c.scope, c.device), c.filters) << c.scope << " " << c.device;
    }
}

// A blank after a separator belongs to the piece, so "X; AUX" holds " AUX" and does not match
// "AUX". Position does not matter: "C;B" meets the second item of the list.
TEST(HasCommonListItem, ExactUntrimmedPiecesOfNonEmptyLists)
{
    struct Case {
        CStringArray list;
        const char* text;
        bool bCommon;
    };
    const Case cases[] = {{{"AUX"}, "X;AUX", true}, {{"AUX"}, "X; AUX", false}, {{"AUX"}, "aux", false},
                          {{}, "AUX", false},       {{"AUX"}, "", false},       {{""}, ";", true},
                          {{"A", "B"}, "C;B", true}};
    for (const Case& c : cases)
        EXPECT_EQ(HasCommonListItem(c.list, c.text), c.bCommon) << c.text;
}

TEST_F(AdditivesTest, StartingPartsThatAreNoAccessoriesStayFirstAndUnknownOnesGo)
{
    // DEV is a breaker, so the user cannot choose it away: it goes to fixed, while GONE is in no
    // catalog and is dropped. The second AUX1 is kept, since a part may be fitted more than once.
    // AdditiveResult then joins fixed and chosen in that order.
    AdditiveChoice choice = SplitStartingAdditives({"AUX1", "DEV", "GONE", "SH1", "AUX1"});
    EXPECT_EQ(choice.fixed, (CStringArray{"DEV"}));
    EXPECT_EQ(choice.chosen, (CStringArray{"AUX1", "SH1", "AUX1"}));
    choice.chosen.clear();
    EXPECT_EQ(AdditiveResult(choice), (CStringArray{"DEV"}));
    choice.chosen = {"SH1", "SH1"};
    EXPECT_EQ(AdditiveResult(choice), (CStringArray{"DEV", "SH1", "SH1"}));
}

// The device has more candidates than the list shows, so the size equals the limit. It is one less
// than the 251 rows of the parts database.
TEST_F(GeneratedCatalogTest, AdditiveCandidatesStopAt250)
{
    EXPECT_EQ(AdditiveCandidates(DEVCLASS_PANEL_DEVICE, "GC-00000", "").size(), kAdditiveListRows);
}

TEST_F(GeneratedCatalogTest, FavouritesOfTheScopeInListOrderAtMostAHundred)
{
    // GC-00007 belongs to the installation scope and GONE to no record. The rest keep the order of
    // the favourites, including the repeated GC-00001.
    FavoritePartnumbers = {"GC-00007", "GONE", "GC-00001", "GC-00001", "GC-00009"};
    EXPECT_EQ(Partnumbers(FavoriteRows(DEVCLASS_PANEL_DEVICE)),
              (std::vector<std::string>{"GC-00001", "GC-00001", "GC-00009"}));
    EXPECT_EQ(Partnumbers(FavoriteRows(DEVCLASS_INSTALLATION_DEVICE)), (std::vector<std::string>{"GC-00007"}));
    EXPECT_TRUE(FavoriteRows(DEVCLASS_NONE).empty());
    // Multiples of ten are all panel devices, so none of the 120 is lost to the scope and only the
    // limit shortens the list. The hundredth has i = 99, giving GC-00990. The stored favourites
    // must keep all 120.
    FavoritePartnumbers.clear();
    for (int i = 0; i < 120; ++i)
        FavoritePartnumbers.push_back(Format("GC-%05d", 10 * i));
    const std::vector<CVoEquipment*> rows = FavoriteRows(DEVCLASS_PANEL_DEVICE);
    ASSERT_EQ(rows.size(), kFavoriteListRows);
    EXPECT_EQ(rows.back()->GetPartnumber(), "GC-00990");
    EXPECT_EQ(FavoritePartnumbers.size(), 120u);
}

TEST_F(CatalogTest, PropertiesResultTakesTheRowsBelowGroupsAndChecksTheNewPartnumberTrimmed)
{
    AddRecord("37064", {{"DeviceType", "CircuitBreaker"}});
    CVoPropertyList list;
    // The list owns the properties. The returned pointers serve to add rows below a group and to
    // change a value later, and are valid as long as the list exists.
    CVoBaseProp* group = list.AddProperty(std::make_unique<CVoGroupProp>("G"));
    CVoBaseProp* partnumber = group->AddSubItem(std::make_unique<CVoStringProp>("P", "  37064 ", 0, "Partnumber"));
    group->AddSubItem(std::make_unique<CVoBooleanProp>("B", false, 0, "Virtual"));
    CVoBaseProp* nested = group->AddSubItem(std::make_unique<CVoGroupProp>("Sub"));
    nested->AddSubItem(std::make_unique<CVoStringProp>("D", "deep", 0, "Deep"));
    list.AddProperty(std::make_unique<CVoStringProp>("Top", "top", 0, "Top"));

    // Values come from the direct children of a top-level group. "Top" has no group above it and
    // "Deep" lies one group further down, so neither is collected.
    std::map<std::string, std::string> result = CollectPropertyValues(list);
    EXPECT_EQ(result.count("Deep"), 0u);
    EXPECT_EQ(result.count("Top"), 0u);
    EXPECT_EQ(result["Virtual"], LoadResString(IDS_INACTIVE));
    // "  37064 " is trimmed to a number the catalog already has and is refused. The trimmed text
    // is written back into the result even then.
    EXPECT_FALSE(CheckNewPartnumber(result));
    EXPECT_EQ(result["Partnumber"], "37064");

    for (const char* accepted : {" 37064a ", "NEW"}) {
        partnumber->SetValue(std::string(accepted));
        // The result is a copy of the values, so it has to be collected again after each change to
        // the property.
        result = CollectPropertyValues(list);
        EXPECT_TRUE(CheckNewPartnumber(result)) << accepted;
        EXPECT_EQ(result["Partnumber"], Trim(accepted));
    }
    partnumber->SetValue(std::string("   "));
    result = CollectPropertyValues(list);
    EXPECT_FALSE(CheckNewPartnumber(result));
}

// Bytes are compared, not numbers or letters regardless of case: "B-2" comes after "B-10" because
// '2' is greater than '1', and "Zeta" before "zeta". Column 4 gives 0 although the rows differ
// elsewhere, so equal values there are not decided by another column.
TEST(CatalogListRows, CompareByTheShownColumnByteWise)
{
    const CatalogListRow a{"alpha", "B-2", "Zeta", "", 8, -1};
    const CatalogListRow b{"Beta", "B-10", "zeta", "", 23, -1};
    EXPECT_GT(CompareCatalogListRows(a, b, 0), 0);  // upper case first
    EXPECT_GT(CompareCatalogListRows(a, b, 1), 0);
    EXPECT_LT(CompareCatalogListRows(a, b, 2), 0);
    EXPECT_LT(CompareCatalogListRows(a, b, 3), 0);
    EXPECT_EQ(CompareCatalogListRows(a, b, 4), 0);
}

TEST(CatalogDialogHooks, WithoutDialogsEverythingCountsAsCancelled)
{
    // Replaces the installed dialogs with none for this test. A caller must be able to treat false
    // as a cancelled dialog and go on with its list, so the parts have to come back unchanged.
    ScopedOverride none(SetCatalogDialogs, {});
    CStringArray parts{"A"};
    EXPECT_FALSE(ChooseAdditives(0, "DEV", parts));
    EXPECT_EQ(parts, (CStringArray{"A"}));
}

}  // namespace
