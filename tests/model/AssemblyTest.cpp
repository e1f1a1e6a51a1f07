/*
 * Exercises CVoAssembly, a list of part numbers with property overrides on top, from lookup and
 * comparison to registration, symbol composition, grid display and storage. The fixture publishes
 * a record table and an assembly table of its own through the global pointers ProjectPartRecords
 * and ProjectAssemblies, which the assembly code reads at call time. A test usually adds part
 * records first, builds an assembly from part numbers and overrides, and then checks what it
 * answers. Composed drawings land in the program-wide SymbolMap under a key made from the
 * assembly's ID, so tests that build several symbols give their assemblies different IDs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DisplayNames.h"
#include "drawing/GridRow.h"
#include "drawing/GridRowList.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "drawing/Settings.h"
#include "model/Assembly.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "model/PropertyTable.h"
#include "model/SldSymbolRules.h"
#include "platform/Archive.h"
#include "platform/Text.h"
#include "support/EmptySymbols.h"
#include "support/ObjectRecord.h"
#include "support/PublishedProjectMaps.h"
#include "support/ScopedOverride.h"
#include "support/ScopedResString.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Strings = std::vector<std::string>;
using Properties = std::initializer_list<std::pair<const char*, const char*>>;

// The root directory comes from a macro that must expand to a string literal when the tests are
// built.
std::filesystem::path Fixture(const std::string& name)
{
    return std::filesystem::path(PLANTORA_FIXTURES) / "assembly" / name;
}

// Every line of a drawing as "x1,y1>x2,y2" in internal units, in drawing order.
Strings LineTexts(const CVoDataCollection& collection)
{
    Strings texts;
    for (const auto& data : collection.GetData()) {
        const auto* line = dynamic_cast<const CVoDataLine*>(data.get());
        // An element that isn't a line leaves a "?" in its place, so an unexpected element shows
        // up in the comparison and doesn't shorten the list unnoticed.
        if (line == nullptr) {
            texts.push_back("?");
            continue;
        }
        texts.push_back(
            Format("%ld,%ld>%ld,%ld", line->m_ptStart.x, line->m_ptStart.y, line->m_ptEnd.x, line->m_ptEnd.y));
    }
    return texts;
}

// The coordinates are stored as given, in internal units of which 1000 make a millimetre.
std::unique_ptr<CVoDataCollection> OneLine(int x1, int y1, int x2, int y2)
{
    auto collection = std::make_unique<CVoDataCollection>();
    auto line = std::make_unique<CVoDataLine>();
    line->SetStart(x1, y1);
    line->SetEnd(x2, y2);
    collection->AddData(std::move(line));
    return collection;
}

// The assembly is not registered: it keeps ID 0 and belongs to the caller. Tests that need a
// certain symbol key set the ID themselves.
std::unique_ptr<CVoAssembly> MakeAssembly(std::initializer_list<const char*> partnumbers, Properties overrides = {})
{
    auto assembly = std::make_unique<CVoAssembly>();
    for (const char* partnumber : partnumbers)
        assembly->AddPartnumber(partnumber);
    for (const auto& [key, value] : overrides)
        assembly->SetProperty(key, value);
    return assembly;
}

// Counts the assemblies of this kind that are alive, so that tests can tell who deleted what.
class TrackedAssembly : public CVoAssembly {
public:
    explicit TrackedAssembly(int& nAlive) : m_nAlive(nAlive) { ++m_nAlive; }
    ~TrackedAssembly() override { --m_nAlive; }

private:
    int& m_nAlive;
};

// Publishes a project's part records and assembly table of its own and leaves the program-wide
// symbol cache and rules empty again afterwards.
class AssemblyTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterModelClasses(); }

    ScopedEmptySymbols m_symbols;

    // The reference points at the record in the fixture's table, so a test can compare its address
    // with what the code hands out.
    CVoEquipment& AddRecord(const std::string& strPartnumber, Properties properties)
    {
        return PutPartRecord(m_mapRecords, strPartnumber, properties);
    }

    // The breaker, pole and auxiliary-contact symbols and the rules that choose them.
    void LoadSymbolFixture()
    {
        for (const char* name : {"s00001", "s00002-3np", "s00027"}) {
            auto symbol = std::make_unique<CVoDataCollection>();
            // A failed ASSERT leaves only this helper, not the test that called it. The test would
            // then go on with fewer symbols, and its later failures follow from this one.
            ASSERT_TRUE(symbol->LoadXml(Fixture(std::string(name) + ".xml"))) << name;
            SymbolMap[name] = std::move(symbol);
        }
        ASSERT_TRUE(SymbolRules.LoadXml(Fixture("rules.xml")));
    }

    // "no symbol" means that SymbolMap has no entry under the assembly's key, while an empty list
    // means that an entry exists with nothing drawn in it. Several tests depend on that
    // difference.
    Strings ComposedLines(const CVoAssembly& assembly) const
    {
        const auto it = SymbolMap.find(assembly.GetSymbolKey());
        if (it == SymbolMap.end())
            return {"no symbol"};
        return LineTexts(*it->second);
    }

    PartRecordMap m_mapRecords;
    AssemblyMap m_mapAssemblies;

private:
    // Both overrides are declared after the tables they point to. Members are destroyed in reverse
    // order, so the global pointers are let go before the tables disappear.
    ScopedOverride<PartRecordMap*> m_publishedRecords{ProjectPartRecords, &m_mapRecords};
    ScopedOverride<AssemblyMap*> m_publishedAssemblies{ProjectAssemblies, &m_mapAssemblies};
};

// A new assembly already has ID 0 and thus the key "Assy0", the same as a registered assembly with
// ID 0. Set an ID before building a symbol that must not share that entry.
TEST_F(AssemblyTest, NewAssemblyIsEmptyAndAnswersAsAnAssembly)
{
    CVoAssembly assembly;
    EXPECT_EQ(assembly.GetObjectType(), OBJECT_ASSEMBLY);
    EXPECT_EQ(assembly.GetID(), 0);
    EXPECT_TRUE(assembly.GetPartnumbers().empty());
    EXPECT_TRUE(assembly.GetPropertyMap().empty());
    EXPECT_EQ(assembly.GetQuantity(), 0);
    EXPECT_EQ(assembly.GetUserCount(), 0);
    EXPECT_EQ(assembly.GetMainPartnumber(), "");
    EXPECT_EQ(assembly.GetSymbolKey(), "Assy0");
    assembly.SetID(12);
    EXPECT_EQ(assembly.GetSymbolKey(), "Assy12");
}

// The lookup asks the overrides first and goes to the record of the main part only if the key is
// absent there. Presence decides, not content, so an empty override counts as an answer.
TEST_F(AssemblyTest, PropertyLookupPrefersOverridesEvenWhenEmpty)
{
    AddRecord("CB-1", {{"Description", "Interruttore"}, {"Manufacturer", "Voltica"}, {"RatedCurrent", "16"}});
    auto pAssembly = MakeAssembly({"CB-1"}, {{"Description", ""}, {"RatedCurrent", "25"}, {"Colour", "Blu"}});

    struct Case {
        const char* key;
        const char* expected;
        bool own;
    };
    const Case cases[] = {
        {"Description", "", true},           // an empty override hides the catalog value
        {"RatedCurrent", "25", true},        // an override replaces it
        {"Manufacturer", "Voltica", false},  // the record answers what the overrides lack
        {"Colour", "Blu", true},             // an override the record lacks
        {"Width", "", false},                // neither knows the key
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pAssembly->GetProperty(c.key), c.expected) << c.key;
        EXPECT_EQ(pAssembly->HasOwnProperty(c.key), c.own) << c.key;
    }
    // The named getter goes through the same lookup, so the empty override hides the catalog text
    // here too.
    EXPECT_EQ(pAssembly->GetDescription(), "");

    // Without a record of the main part, and without any project, only the overrides answer.
    auto pOrphan = MakeAssembly({"UNKNOWN"}, {{"RatedCurrent", "10"}});
    EXPECT_EQ(pOrphan->GetProperty("Manufacturer"), "");
    // The assembly keeps no pointer to its record. Once the project table is gone, the
    // manufacturer it could read a moment ago turns empty, while overrides go on answering.
    ProjectPartRecords = nullptr;
    EXPECT_EQ(pAssembly->GetProperty("Manufacturer"), "");
    EXPECT_EQ(pOrphan->GetProperty("RatedCurrent"), "10");
    // Neither the overrides nor a reachable record gives a DeviceType here.
    EXPECT_FALSE(pAssembly->IsPhysicalPart());
}

// Lengths are read as millimetres and returned in thousandths, cut off and not rounded: "250.9999"
// becomes 250999. A unit after the number is ignored. InnerWidth is given nowhere and falls back
// to the width, whereas InnerHeight has a value of its own. Switches accept "on" in either case,
// but "Yes" is not on.
TEST_F(AssemblyTest, TypedGettersConvertTheResolvedTexts)
{
    AddRecord("BOX-1", {{"DeviceType", "Cabinet"},
                        {"Width", "600.75mm"},
                        {"Height", "800"},
                        {"InnerHeight", "750"},
                        {"NumberOfCutOuts", "3 fori"},
                        {"Grouped", "on"},
                        {"Category", " 7"}});
    auto pAssembly = MakeAssembly({"BOX-1"}, {{"Depth", "250.9999"}, {"Hidden", "On"}, {"Transparent", "Yes"}});

    EXPECT_EQ(pAssembly->GetWidth(), 600750);
    EXPECT_EQ(pAssembly->GetHeight(), 800000);
    EXPECT_EQ(pAssembly->GetDepth(), 250999);
    EXPECT_EQ(pAssembly->GetInnerWidth(), 600750);
    EXPECT_EQ(pAssembly->GetInnerHeight(), 750000);
    EXPECT_EQ(pAssembly->GetNumberOfCutOuts(), 3);
    EXPECT_EQ(pAssembly->GetDeviceType(), DEVTYPE_CABINET);
    EXPECT_TRUE(pAssembly->IsCabinetPart());
    EXPECT_FALSE(pAssembly->IsPanelDevice());
    EXPECT_TRUE(pAssembly->IsGrouped());
    EXPECT_TRUE(pAssembly->IsHidden());
    EXPECT_FALSE(pAssembly->IsTransparent());
    EXPECT_TRUE(pAssembly->IsPhysicalPart());

    struct CategoryCase {
        const char* value;
        int expected;
    };
    // An empty or blank category gives -1, but a text without digits gives 0, so the two stay
    // distinguishable. Leading blanks are skipped and reading stops at the first character that
    // isn't a digit, as in "12b".
    for (const CategoryCase& c : {CategoryCase{" 7", 7}, CategoryCase{"", -1}, CategoryCase{"   ", -1},
                                  CategoryCase{"12b", 12}, CategoryCase{"x", 0}}) {
        pAssembly->SetProperty("Category", c.value);
        EXPECT_EQ(pAssembly->GetCategory(), c.expected) << '"' << c.value << '"';
    }
}

// The two groups overlap: panels and consumers are in both, references and connection points only
// in the second, walls and rooms in neither.
TEST_F(AssemblyTest, ClassifiesItselfByTheResolvedDeviceType)
{
    struct Case {
        DeviceType type;
        bool nameable;
        bool consumerOrReference;
    };
    const Case cases[] = {
        {DEVTYPE_UNDEFINED, false, false},
        {DEVTYPE_CIRCUIT_BREAKER, true, false},
        {DEVTYPE_PANEL, true, true},
        {DEVTYPE_CONSUMER, true, true},
        {DEVTYPE_CHANNEL_END_CAP, true, false},
        {DEVTYPE_BUILDING_WALL, false, false},
        {DEVTYPE_REFERENCE, false, true},
        {DEVTYPE_CONNECTION_POINT, false, true},
        {DEVTYPE_CABLE, true, false},
        {DEVTYPE_ROOM, false, false},
    };
    for (const Case& c : cases) {
        auto pAssembly = MakeAssembly({"X"});
        // Part X has no record, so the type comes from the override alone.
        pAssembly->SetProperty("DeviceType", DeviceTypeToName(c.type));
        EXPECT_EQ(pAssembly->IsNameableDevice(), c.nameable) << c.type;
        EXPECT_EQ(pAssembly->IsPanelConsumerOrReference(), c.consumerOrReference) << c.type;
        EXPECT_EQ(pAssembly->IsConsumer(), c.type == DEVTYPE_CONSUMER) << c.type;
    }
}

// An empty number does nothing to an empty list, and the first real one becomes its first element.
// After that only position 0 changes, so the second "A" at the end stays when the main part
// becomes "C".
TEST_F(AssemblyTest, SetMainPartnumberReplacesOnlyTheFirstElement)
{
    CVoAssembly assembly;
    assembly.SetMainPartnumber("");
    EXPECT_TRUE(assembly.GetPartnumbers().empty());
    assembly.SetMainPartnumber("A");
    assembly.AddPartnumber("B");
    assembly.AddPartnumber("A");
    EXPECT_EQ(assembly.GetPartnumbers(), (Strings{"A", "B", "A"}));
    assembly.SetMainPartnumber("A");
    EXPECT_EQ(assembly.GetPartnumbers(), (Strings{"A", "B", "A"}));
    assembly.SetMainPartnumber("C");
    EXPECT_EQ(assembly.GetPartnumbers(), (Strings{"C", "B", "A"}));
    EXPECT_EQ(assembly.GetMainPartnumber(), "C");
}

// The quantity and the user count start again at 0 in the clone. The ID is copied, so the clone
// also shares the symbol key of its source until it gets another ID.
TEST_F(AssemblyTest, CloneCopiesIdentityButNotTheCounts)
{
    auto pAssembly = MakeAssembly({"A", "B"}, {{"K", "V"}});
    pAssembly->SetID(7);
    pAssembly->SetQuantity(5);
    pAssembly->SetUserCount(2);
    const std::unique_ptr<CVoAssembly> pClone = pAssembly->Clone();
    EXPECT_EQ(pClone->GetID(), 7);
    EXPECT_EQ(pClone->GetPartnumbers(), (Strings{"A", "B"}));
    EXPECT_EQ(pClone->GetPropertyMap(), (PropertyMap{{"K", "V"}}));
    EXPECT_EQ(pClone->GetQuantity(), 0);
    EXPECT_EQ(pClone->GetUserCount(), 0);
    // The clone has its own property map: writing to it must not reach the source.
    pClone->SetProperty("K", "W");
    EXPECT_EQ(pAssembly->GetProperty("K"), "V");
}

// Part numbers are compared position by position, including duplicates, and overrides by exact
// text. The key Partnumber is left out of the comparison, whether its values differ or only one
// side has it. An extra override counts as a difference even when its value is empty.
TEST_F(AssemblyTest, EqualityComparesPartsInOrderAndOverridesButPartnumber)
{
    struct Case {
        const char* name;
        std::unique_ptr<CVoAssembly> a;
        std::unique_ptr<CVoAssembly> b;
        bool equal;
    };
    Case cases[] = {
        {"same", MakeAssembly({"A", "B"}, {{"K", "1"}}), MakeAssembly({"A", "B"}, {{"K", "1"}}), true},
        {"Partnumber overrides differ", MakeAssembly({"A"}, {{"Partnumber", "A"}}),
         MakeAssembly({"A"}, {{"Partnumber", "Z"}}), true},
        {"Partnumber only on one side", MakeAssembly({"A"}, {{"Partnumber", "A"}}), MakeAssembly({"A"}), true},
        {"other order", MakeAssembly({"A", "B", "C"}), MakeAssembly({"A", "C", "B"}), false},
        {"other main part", MakeAssembly({"A", "B"}), MakeAssembly({"B", "B"}), false},
        {"additive missing", MakeAssembly({"A", "B"}), MakeAssembly({"A"}), false},
        {"part listed twice", MakeAssembly({"A", "B", "B"}), MakeAssembly({"A", "B"}), false},
        {"override value differs", MakeAssembly({"A"}, {{"K", "1"}}), MakeAssembly({"A"}, {{"K", "2"}}), false},
        {"override value case differs", MakeAssembly({"A"}, {{"K", "on"}}), MakeAssembly({"A"}, {{"K", "On"}}), false},
        {"extra override in A", MakeAssembly({"A"}, {{"K", "1"}, {"L", ""}}), MakeAssembly({"A"}, {{"K", "1"}}), false},
        {"extra override in B", MakeAssembly({"A"}, {{"K", "1"}}), MakeAssembly({"A"}, {{"K", "1"}, {"L", ""}}), false},
        {"both empty", MakeAssembly({}), MakeAssembly({}), true},
    };
    for (Case& c : cases) {
        // ID, quantity and user count are set on one side only, to show that they play no part in
        // equality.
        c.b->SetID(99);
        c.b->SetQuantity(4);
        c.b->SetUserCount(3);
        EXPECT_EQ(c.a->IsEqual(*c.b), c.equal) << c.name;
        // Comparing in both directions catches a check that walks only one map and so overlooks an
        // extra key in the other.
        EXPECT_EQ(c.b->IsEqual(*c.a), c.equal) << c.name;
    }
}

// A new assembly gets the lowest number not in use, not the highest plus one. With 0, 1 and 3
// taken it becomes 2, and with 0 and 65535 taken it becomes 1.
TEST_F(AssemblyTest, RegisterTakesTheLowestFreeIdOrReusesAnEqualAssembly)
{
    struct Case {
        const char* name;
        std::vector<std::uint16_t> used;
        int expected;
    };
    const Case cases[] = {
        {"empty table", {}, 0},   {"gap at 2", {0, 1, 3}, 2},           {"gap at 0", {1, 2}, 0},
        {"no gap", {0, 1, 2}, 3}, {"gaps at 1 and 4", {0, 2, 3, 5}, 1}, {"highest ID used", {0, 65535}, 1},
    };
    for (const Case& c : cases) {
        m_mapAssemblies.clear();
        // Without this, a symbol composed in an earlier case could satisfy the check at the end of
        // the loop.
        SymbolMap.clear();
        for (const std::uint16_t nUsed : c.used) {
            // The Index override keeps the entries different from one another, and their part
            // number keeps them different from the new assembly, so no case ends in reuse.
            auto pUsed = MakeAssembly({"USED"}, {{"Index", Format("%ld", static_cast<int>(nUsed)).c_str()}});
            pUsed->SetID(nUsed);
            m_mapAssemblies[nUsed] = std::move(pUsed);
        }
        auto pNew = MakeAssembly({"NEW"});
        // The pointer is kept because ownership moves into the call. It proves afterwards that the
        // table holds this object and not a copy.
        CVoAssembly* pRaw = pNew.get();
        // -5 is a result that Register does not give in these tests, so a call that left the ID
        // untouched would be noticed.
        int nID = -5;
        EXPECT_FALSE(CVoAssembly::Register(std::move(pNew), nID)) << c.name;
        EXPECT_EQ(nID, c.expected) << c.name;
        ASSERT_TRUE(m_mapAssemblies.contains(static_cast<std::uint16_t>(c.expected))) << c.name;
        EXPECT_EQ(m_mapAssemblies[static_cast<std::uint16_t>(c.expected)].get(), pRaw) << c.name;
        EXPECT_EQ(pRaw->GetID(), c.expected) << c.name;
        EXPECT_EQ(m_mapAssemblies.size(), c.used.size() + 1) << c.name;
        // Entering it composed its symbol.
        EXPECT_TRUE(SymbolMap.contains(Format("Assy%ld", c.expected))) << c.name;
    }
}

TEST_F(AssemblyTest, RegisteringAnEqualAssemblyGivesTheRegisteredIdAndDeletesTheNewOne)
{
    int nAlive = 0;
    // ID 2 stays free on purpose. If the equal assembly were wrongly entered as new, it would land
    // there and "Assy2" would appear in the symbol cache.
    for (const std::uint16_t nID : {0, 1, 3}) {
        auto pUsed = std::make_unique<TrackedAssembly>(nAlive);
        pUsed->AddPartnumber(nID == 3 ? "CB-1" : "OTHER");
        pUsed->SetProperty("Index", Format("%ld", static_cast<int>(nID)));
        if (nID == 3)
            pUsed->SetProperty("Partnumber", "CB-1");
        pUsed->SetID(nID);
        m_mapAssemblies[nID] = std::move(pUsed);
    }
    ASSERT_EQ(nAlive, 3);
    CVoAssembly* pRegistered = m_mapAssemblies[3].get();

    auto pEqual = std::make_unique<TrackedAssembly>(nAlive);
    pEqual->AddPartnumber("CB-1");
    pEqual->SetProperty("Index", "3");
    // The differing Partnumber override must not prevent the match, since equality ignores that
    // key.
    pEqual->SetProperty("Partnumber", "somewhere else");
    int nID = -5;
    EXPECT_TRUE(CVoAssembly::Register(std::move(pEqual), nID));
    EXPECT_EQ(nID, 3);
    EXPECT_EQ(nAlive, 3) << "the equal assembly handed in is deleted, the table's are kept";
    EXPECT_EQ(m_mapAssemblies.size(), 3U);
    EXPECT_EQ(m_mapAssemblies[3].get(), pRegistered);
    EXPECT_TRUE(SymbolMap.contains("Assy3")) << "the registered equal composes its symbol again";
    EXPECT_FALSE(SymbolMap.contains("Assy2"));
}

TEST_F(AssemblyTest, RegisterNeverLeavesTwoOwnersOrALeak)
{
    int nAlive = 0;
    auto pFirst = std::make_unique<TrackedAssembly>(nAlive);
    pFirst->AddPartnumber("A");
    int nID = -5;
    EXPECT_FALSE(CVoAssembly::Register(std::move(pFirst), nID));
    ASSERT_EQ(nID, 0);
    CVoAssembly* pEntered = m_mapAssemblies[0].get();

    // Handed in again (a caller that wrapped the table's pointer): the table keeps its only owner.
    EXPECT_TRUE(CVoAssembly::Register(std::unique_ptr<CVoAssembly>(pEntered), nID));
    // Register recognizes the object as the one it already holds and must let go of the second
    // owner without deleting it. Deleting it would lower the count and leave the table with a
    // dangling pointer.
    EXPECT_EQ(nID, 0);
    EXPECT_EQ(m_mapAssemblies.size(), 1U);
    EXPECT_EQ(m_mapAssemblies[0].get(), pEntered);
    EXPECT_EQ(nAlive, 1);

    // Nothing to register into, or nothing to register: the result is false and no ID is given.
    ProjectAssemblies = nullptr;
    auto pHomeless = std::make_unique<TrackedAssembly>(nAlive);
    // The call takes ownership even when it can't register anything, so the object is deleted and
    // the count falls back to 1.
    EXPECT_FALSE(CVoAssembly::Register(std::move(pHomeless), nID));
    EXPECT_EQ(nID, -1);
    EXPECT_EQ(nAlive, 1);
    ProjectAssemblies = &m_mapAssemblies;
    // The ID is already -1 from the call before. Setting it to 0 makes sure that the next -1
    // really comes from this call.
    nID = 0;
    EXPECT_FALSE(CVoAssembly::Register(nullptr, nID));
    EXPECT_EQ(nID, -1);

    // The table held the last living assembly, so clearing it has to bring the count to zero.
    m_mapAssemblies.clear();
    EXPECT_EQ(nAlive, 0);
}

// An open register index finds what the walks over the table find: the lowest equal assembly,
// the one handed in again, the lowest free ID, also after a registered assembly was changed or
// one left the table while the index was open.
TEST_F(AssemblyTest, ARegisterIndexFindsWhatTheWalksFind)
{
    // The same steps run once without and once with an index and must give identical results, so a
    // change to one way of searching has to be matched in the other.
    for (const bool indexed : {false, true}) {
        SCOPED_TRACE(indexed ? "indexed" : "walked");
        m_mapAssemblies.clear();
        // IDs 0 and 3 hold equal assemblies and 2 is free, so both the choice of the lowest match
        // and the choice of the lowest free ID can be seen.
        const std::pair<std::uint16_t, const char*> used[] = {{0, "A"}, {1, "B"}, {3, "A"}, {4, "C"}};
        for (const auto& [id, partnumber] : used) {
            auto assembly = MakeAssembly({partnumber}, {{"Colour", "Blu"}});
            assembly->SetID(id);
            m_mapAssemblies[id] = std::move(assembly);
        }
        // The index is opened after the table has been filled and closed at the end of each pass,
        // so the next pass can clear and refill the table without an open index.
        std::optional<CVoAssembly::CRegisterIndex> index;
        if (indexed)
            index.emplace();
        // Returns whether an equal assembly was found, together with the ID given.
        const auto registered = [](std::unique_ptr<CVoAssembly> assembly) {
            int id = -5;
            const bool equal = CVoAssembly::Register(std::move(assembly), id);
            return std::make_pair(equal, id);
        };
        using Result = std::pair<bool, int>;
        EXPECT_EQ(registered(MakeAssembly({"A"}, {{"Colour", "Blu"}, {"Partnumber", "X"}})), Result(true, 0));
        // Another colour makes this a new assembly. It fills the free ID 2, so the next new one
        // gets 5.
        EXPECT_EQ(registered(MakeAssembly({"A"}, {{"Colour", "Rosso"}})), Result(false, 2));
        EXPECT_EQ(registered(MakeAssembly({"A", "AUX"}, {{"Colour", "Blu"}})), Result(false, 5));
        // Entry 4 is handed in a second time, wrapped around the table's own pointer. The table
        // must remain its owner.
        EXPECT_EQ(registered(std::unique_ptr<CVoAssembly>(m_mapAssemblies.at(4).get())), Result(true, 4));
        // Changed once registered, the assembly is found by what it now holds.
        m_mapAssemblies.at(1)->SetProperty("Colour", "Verde");
        EXPECT_EQ(registered(MakeAssembly({"B"}, {{"Colour", "Verde"}})), Result(true, 1));
        // This writes straight into the map without passing through SetProperty, so the index
        // can't rely on the setter to learn of changes.
        m_mapAssemblies.at(5)->GetPropertyMap()["Colour"] = "Nero";
        EXPECT_EQ(registered(MakeAssembly({"A", "AUX"}, {{"Colour", "Nero"}})), Result(true, 5));
        // Entry 5 no longer holds the blue version, so the former content counts as new and gets
        // 6.
        EXPECT_EQ(registered(MakeAssembly({"A", "AUX"}, {{"Colour", "Blu"}})), Result(false, 6));
        // One gone from the table leaves its ID and its match to the next.
        m_mapAssemblies.erase(0);
        // With entry 0 gone, 3 is the lowest equal assembly, and the freed 0 goes to the next new
        // one.
        EXPECT_EQ(registered(MakeAssembly({"A"}, {{"Colour", "Blu"}})), Result(true, 3));
        EXPECT_EQ(registered(MakeAssembly({"D"})), Result(false, 0));
        EXPECT_EQ(registered(MakeAssembly({"D"})), Result(true, 0));
        EXPECT_EQ(m_mapAssemblies.size(), 7u);
    }
}

// IDs have 16 bits, so 65536 entries use up every one of them. The loop counts in an int because a
// 16-bit counter would wrap around and never pass 0xFFFF.
TEST_F(AssemblyTest, RegisterRefusesAFullTableWithoutTouchingIt)
{
    for (int i = 0; i <= 0xFFFF; ++i)
        m_mapAssemblies.emplace(static_cast<std::uint16_t>(i), std::make_unique<CVoAssembly>());
    int nAlive = 0;
    auto pNew = std::make_unique<TrackedAssembly>(nAlive);
    pNew->AddPartnumber("NEW");
    int nID = 0;
    // The refused assembly is still consumed and deleted, and no existing entry is overwritten by
    // a wrapped ID.
    EXPECT_FALSE(CVoAssembly::Register(std::move(pNew), nID));
    EXPECT_EQ(nID, -1);
    EXPECT_EQ(nAlive, 0);
    EXPECT_EQ(m_mapAssemblies.size(), 0x10000U);
    for (const auto& [nKey, pAssembly] : m_mapAssemblies)
        ASSERT_TRUE(pAssembly->GetPartnumbers().empty()) << nKey;

    // An equal assembly is still found in a full table.
    int nEqualID = -5;
    // The search for an equal assembly has to come before the search for a free ID. All entries
    // are empty, so the match is the lowest, 0.
    EXPECT_TRUE(CVoAssembly::Register(std::make_unique<CVoAssembly>(), nEqualID));
    EXPECT_EQ(nEqualID, 0);
}

// For a transparent cable, entry 1 is passed over because it isn't generic, and 4 is the first
// match. For one that isn't transparent the answer is 6: its "ON" counts in any case, and its
// empty Transparent counts as off. Without a match or without a table the result is -1.
TEST_F(AssemblyTest, FindGenericAssemblyTakesTheFirstMatchInTableOrder)
{
    struct Entry {
        std::uint16_t id;
        const char* type;
        const char* generic;
        const char* transparent;
    };
    const Entry entries[] = {
        {1, "Cable", "Off", "On"}, {4, "Cable", "On", "On"},    {6, "Cable", "ON", ""},
        {8, "Cable", "On", "Off"}, {9, "Consumer", "On", "On"},
    };
    // The entries are stored without SetID and all carry ID 0, so the numbers returned must come
    // from the table's keys.
    for (const Entry& e : entries)
        m_mapAssemblies[e.id] =
            MakeAssembly({"G"}, {{"DeviceType", e.type}, {"GenericPart", e.generic}, {"Transparent", e.transparent}});

    EXPECT_EQ(CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, true), 4);
    EXPECT_EQ(CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, false), 6);
    EXPECT_EQ(CVoAssembly::FindGenericAssembly(DEVTYPE_CONSUMER, true), 9);
    EXPECT_EQ(CVoAssembly::FindGenericAssembly(DEVTYPE_CONSUMER, false), -1);
    EXPECT_EQ(CVoAssembly::FindGenericAssembly(DEVTYPE_CIRCUIT_BREAKER, false), -1);
    ProjectAssemblies = nullptr;
    EXPECT_EQ(CVoAssembly::FindGenericAssembly(DEVTYPE_CABLE, true), -1);
}

// The new record is empty and belongs to the caller. It isn't entered in the table, so after the
// call the part has no record there until the caller adds one. A number without an old record is
// handled the same way.
TEST_F(AssemblyTest, CreateCatalogEquipmentDropsTheOldRecord)
{
    AddRecord("P-1", {{"Description", "old"}});
    AddRecord("P-2", {{"Description", "kept"}});
    const std::unique_ptr<CVoEquipment> pRecord = CVoAssembly::CreateCatalogEquipment("P-1");
    ASSERT_NE(pRecord, nullptr);
    EXPECT_TRUE(pRecord->GetPropertyMap().empty());
    EXPECT_FALSE(m_mapRecords.contains("P-1"));
    EXPECT_TRUE(m_mapRecords.contains("P-2"));
    EXPECT_NE(CVoAssembly::CreateCatalogEquipment("NONE"), nullptr);
    EXPECT_EQ(m_mapRecords.size(), 1U);
}

TEST_F(AssemblyTest, PartOperationsSkipPartsWithoutRecord)
{
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"Width", "18"}, {"GenericPart", "Off"}});
    AddRecord("AUX", {{"DeviceType", "AuxiliaryContact"}, {"Width", "9"}});
    AddRecord("LAMP", {{"DeviceType", "Consumer"}, {"DeviceGroup", "Luminaire"}, {"GenericPart", "on"}});
    AddRecord("SOCK", {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}});
    AddRecord("KEY", {{"DeviceType", "Consumer"}, {"DeviceGroup", "Switch"}});
    AddRecord("SOCKPANEL", {{"DeviceType", "PanelSocketOutlet"}, {"DeviceGroup", "SocketOutlet"}});

    auto pPanel = MakeAssembly({"CB-1", "AUX", "MISSING", "AUX"});
    // 18 + 9 + 9 mm: a part listed twice counts twice, and the one without a record adds nothing.
    EXPECT_EQ(pPanel->GetPartsWidthSum(), 36000);
    EXPECT_FALSE(pPanel->HasGenericPart());
    pPanel->SetQuantity(3);
    // The quantity of 3 is added once per listing, so the contact that appears twice gets 6.
    pPanel->AddQuantityToParts();
    EXPECT_EQ(m_mapRecords["CB-1"]->GetQuantity(), 3);
    EXPECT_EQ(m_mapRecords["AUX"]->GetQuantity(), 6);

    // Consumers are counted by device type, so the two sockets, the lamp and the switch make 4.
    // Socket outlets are counted by group, which lets the panel socket in and makes 3. One generic
    // part, the lamp, is enough for the last check.
    auto pInstallation = MakeAssembly({"LAMP", "SOCK", "KEY", "SOCKPANEL", "MISSING", "SOCK"});
    EXPECT_EQ(pInstallation->CountConsumerParts(), 4);
    EXPECT_EQ(pInstallation->CountOutletPoints(), 3);
    EXPECT_EQ(pInstallation->CountSocketOutlets(), 3);
    EXPECT_EQ(pInstallation->CountLuminaires(), 1);
    EXPECT_EQ(pInstallation->CountSwitches(), 1);
    EXPECT_TRUE(pInstallation->HasGenericPart());
}

// One part is 1500000000 units wide. Two would make 3000000000, beyond what a 32-bit integer
// holds, so the sum stops at INT32_MAX and doesn't wrap to a negative width.
TEST_F(AssemblyTest, WidthOfPartsBeyondTheLargestLengthStopsThere)
{
    AddRecord("WIDE", {{"DeviceType", "CircuitBreaker"}, {"Width", "1500000"}});
    auto pPanel = MakeAssembly({"WIDE"});
    EXPECT_EQ(pPanel->GetPartsWidthSum(), 1500000000);
    pPanel = MakeAssembly({"WIDE", "WIDE"});
    EXPECT_EQ(pPanel->GetPartsWidthSum(), INT32_MAX);
}

// Under the Italian rules each part counts once, multiple sockets included. Under the French ones
// single sockets share boxes, so two count as 1, three as 2 and seven as 3, while each multiple
// socket counts as one box of its own. As outlet points a multiple socket counts 2: S4, S4 and S1
// give 2 + 2 + 1 = 5.
TEST_F(AssemblyTest, FrenchBuildCountsOutletBoxes)
{
    AddRecord("S1", {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}});
    AddRecord("S3", {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"Image", "SocketOutletMultiple3"}});
    AddRecord("S4", {{"DeviceType", "Consumer"}, {"DeviceGroup", "SocketOutlet"}, {"Image", "SocketOutletMultiple4"}});
    AddRecord("L6", {{"DeviceType", "Consumer"}, {"DeviceGroup", "LightingOutlet"}});

    struct Case {
        std::initializer_list<const char*> parts;
        int italianSockets;
        int frenchSockets;
        int italianPoints;
        int frenchPoints;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{"S1"}, 1, 1, 1, 1},
        {{"S1", "S1"}, 2, 1, 2, 2},
        {{"S1", "S1", "S1"}, 3, 2, 3, 3},
        {{"S3"}, 1, 1, 1, 2},
        {{"S3", "S4"}, 2, 2, 2, 4},
        {{"S3", "S1", "S1"}, 3, 2, 3, 4},
        {{"S4", "S4", "S1"}, 3, 3, 3, 5},
        {{"S1", "S1", "S1", "S1", "S1", "S1", "S1"}, 7, 3, 7, 7},
        {{"L6", "S1"}, 1, 1, 2, 2},
    };
    for (const Case& c : cases) {
        auto pAssembly = std::make_unique<CVoAssembly>();
        for (const char* part : c.parts)
            pAssembly->AddPartnumber(part);
        EXPECT_EQ(pAssembly->CountSocketOutlets(), c.italianSockets);
        EXPECT_EQ(pAssembly->CountOutletPoints(), c.italianPoints);
        // The French code holds only to the end of this pass, so the next case begins with the
        // Italian counts again.
        ScopedResString french(IDS_LANGUAGE_CODE, "FRE");
        // If the override didn't take effect, the French expectations below would fail for a
        // misleading reason, so the test stops here instead.
        ASSERT_EQ(GetLanguageIndex(), UILANG_FRE);
        EXPECT_EQ(pAssembly->CountSocketOutlets(), c.frenchSockets);
        EXPECT_EQ(pAssembly->CountOutletPoints(), c.frenchPoints);
    }
}

// The text is put together from the records: the main part's description, then " + " and a text
// for each auxiliary contact. A contact without a description is named by its part number.
// Accessories and parts without a record add nothing.
TEST_F(AssemblyTest, CombinedDescriptionJoinsTheAuxiliaryContacts)
{
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"Description", "Interruttore 16A  "}});
    AddRecord("SD-1", {{"DeviceType", "SwitchDisconnector"}, {"Description", "Sezionatore"}});
    AddRecord("AUX-1", {{"DeviceType", "AuxiliaryContact"}, {"Description", "Contatto A"}});
    AddRecord("AUX-2", {{"DeviceType", "AuxiliaryContact"}});
    AddRecord("ACC-1", {{"DeviceType", "PanelAccessory"}, {"Description", "Accessorio"}});
    AddRecord("LAMP", {{"DeviceType", "Consumer"}, {"Description", "Lampada"}});

    struct Case {
        std::initializer_list<const char*> parts;
        const char* expected;
    };
    // "Interruttore 16A" ends in two blanks of its own. With the added one and the one in " + "
    // that makes four before the first plus.
    const Case cases[] = {
        // The main part's text keeps one blank before the first " + ".
        {{"CB-1", "AUX-1", "AUX-2"}, "Interruttore 16A    + Contatto A + AUX-2"},
        {{"SD-1", "ACC-1"}, "Sezionatore"},
        {{"SD-1", "MISSING", "AUX-1"}, "Sezionatore  + Contatto A"},
        {{"MISSING", "AUX-1"}, " + Contatto A"},
    };
    for (const Case& c : cases) {
        auto pAssembly = std::make_unique<CVoAssembly>();
        for (const char* part : c.parts)
            pAssembly->AddPartnumber(part);
        // The type is set as an override so that the case whose main part has no record still
        // counts as a circuit breaker.
        pAssembly->SetProperty("DeviceType", "CircuitBreaker");
        // The old text must vanish: the description is built afresh and not extended, otherwise
        // repeated updates would pile up the contacts.
        pAssembly->SetProperty("Description", "old");
        pAssembly->UpdateCombinedDescription();
        EXPECT_EQ(pAssembly->GetProperty("Description"), c.expected);
    }

    auto pConsumer = MakeAssembly({"LAMP", "AUX-1"});
    // For a consumer the update does nothing, so its description keeps coming from the record.
    pConsumer->UpdateCombinedDescription();
    EXPECT_FALSE(pConsumer->HasOwnProperty("Description"));
}

// The key starts with the device type as four digits. A circuit breaker adds ":A" for automatic
// tripping, ":B" for residual current protection and ":C" for an actuator, in that order. A
// consumer adds its main part number instead, and a cabinet adds nothing although its record has a
// tripping value.
TEST_F(AssemblyTest, SortKeyGroupsByDeviceTypeAndMarks)
{
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"AutomaticTripping", "C"}});
    AddRecord("LAMP-7", {{"DeviceType", "Consumer"}, {"Actuator", "PushButton"}});
    AddRecord("BOX", {{"DeviceType", "Cabinet"}, {"AutomaticTripping", "C"}});

    struct Case {
        std::unique_ptr<CVoAssembly> assembly;
        const char* expected;
    };
    // The third case shows that the marks use resolved values: the empty override hides the
    // record's tripping, so ":A" is dropped.
    Case cases[] = {
        {MakeAssembly({"CB-1"}), "0001:A"},
        {MakeAssembly({"CB-1"}, {{"ResidualCurrentProtection", "RCBO"}, {"Actuator", "Motor"}}), "0001:A:B:C"},
        {MakeAssembly({"CB-1"}, {{"AutomaticTripping", ""}, {"Actuator", "Motor"}}), "0001:C"},
        {MakeAssembly({"LAMP-7", "CB-1"}), "0040LAMP-7"},
        {MakeAssembly({"BOX"}), "0028"},
        {MakeAssembly({"NONE"}), "0000"},
    };
    for (Case& c : cases)
        EXPECT_EQ(c.assembly->GetSortKey(), c.expected);
}

TEST_F(AssemblyTest, BuildSymbolsComposesRuleSymbolsAndPoleSymbol)
{
    LoadSymbolFixture();
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"NumberOfPoles", "3P+N"}});
    AddRecord("TB-1", {{"DeviceType", "Terminal"}, {"NumberOfPoles", "3P+N"}});

    struct Case {
        const char* name;
        const char* part;
        Properties overrides;
        Strings expected;
    };
    // The first line of each expectation comes from the base symbol and the second from the pole
    // symbol. Pole values are matched as whole texts, so "5P" and "3p+n" leave the base symbol
    // alone.
    const Case cases[] = {
        {"breaker with its pole symbol", "CB-1", {}, {"0,0>10000,0", "0,-1000>0,-5000"}},
        {"override chooses the poles", "CB-1", {{"NumberOfPoles", "3N"}}, {"0,0>10000,0", "0,-1000>0,-5000"}},
        {"terminal gets no pole symbol", "TB-1", {}, {"0,0>10000,0"}},
        {"poles outside the list", "CB-1", {{"NumberOfPoles", "5P"}}, {"0,0>10000,0"}},
        {"pole values are case-sensitive", "CB-1", {{"NumberOfPoles", "3p+n"}}, {"0,0>10000,0"}},
        // The offset moves what is composed so far; the pole symbol comes after it.
        {"shifted base symbol", "CB-1", {{"Mounting", "Shifted"}}, {"5000,-2000>15000,-2000", "0,-1000>0,-5000"}},
    };
    // Each case gets its own ID and with it its own cache entry.
    std::int32_t nID = 20;
    for (const Case& c : cases) {
        auto pAssembly = std::make_unique<CVoAssembly>();
        pAssembly->AddPartnumber(c.part);
        for (const auto& [key, value] : c.overrides)
            pAssembly->SetProperty(key, value);
        pAssembly->SetID(nID++);
        pAssembly->BuildSymbols();
        EXPECT_EQ(ComposedLines(*pAssembly), c.expected) << c.name;
    }

    // The cached symbols themselves are never moved.
    EXPECT_EQ(LineTexts(*SymbolMap["s00001"]), (Strings{"0,0>10000,0"}));
}

TEST_F(AssemblyTest, EveryPoleValueChoosesItsSymbol)
{
    // Only the rules are loaded and not the base symbols, so the composed drawing holds nothing
    // but the pole symbol.
    ASSERT_TRUE(SymbolRules.LoadXml(Fixture("rules.xml")));
    const char* const tags[] = {"S00002-1P",  "S00002-2P",     "S00002-3P",  "S00002-4P",
                                "S00002-1NP", "S00002-1NP+PE", "S00002-3NP", "S00002-3NP+PE"};
    for (int i = 0; i < 8; ++i)
        SymbolMap[MakeLower(tags[i])] = OneLine(0, 0, i + 1, 0);
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}});

    struct Case {
        const char* poles;
        int tag;  // index into tags, -1 for none
    };
    const Case cases[] = {
        {"1", 0},     {"1P", 0},      {"2", 1},    {"2P", 1},     {"3", 2},       {"3P", 2},  {"4", 3},
        {"4P", 3},    {"1N", 4},      {"1P+N", 4}, {"1N+PE", 5},  {"1P+N+PE", 5}, {"3N", 6},  {"3P+N", 6},
        {"3N+PE", 7}, {"3P+N+PE", 7}, {"", -1},    {"3P+PE", -1}, {" 3P", -1},    {"2N", -1},
    };
    for (const Case& c : cases) {
        auto pAssembly = MakeAssembly({"CB-1"}, {{"NumberOfPoles", c.poles}});
        // All these assemblies keep ID 0, so each build has to replace the drawing of the case
        // before.
        pAssembly->BuildSymbols();
        // An unknown pole value still yields an entry in the cache, only without lines; "no
        // symbol" would fail here.
        const Strings expected = c.tag < 0 ? Strings{} : Strings{Format("0,0>%ld,0", c.tag + 1)};
        EXPECT_EQ(ComposedLines(*pAssembly), expected) << '"' << c.poles << '"';
    }
}

TEST_F(AssemblyTest, AdditivesOfOneDirectionAreLinedUp)
{
    LoadSymbolFixture();
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}});
    AddRecord("AUX-1", {{"DeviceType", "AuxiliaryContact"}});
    AddRecord("AUX-2", {{"DeviceType", "AuxiliaryContact"}});

    // The part without a record takes up no place in the row, so the second contact stands at 9 mm
    // and not at 18.
    auto pAssembly = MakeAssembly({"CB-1", "AUX-1", "MISSING", "AUX-2"});
    pAssembly->SetID(4);
    pAssembly->BuildSymbols();
    // The contacts switch the main symbol's decoration (shifting it down 10 mm), then sit on the
    // origin and 9 mm to the right of it.
    EXPECT_EQ(ComposedLines(*pAssembly),
              (Strings{"0,-10000>10000,-10000", "0,-10000>0,-7000", "0,0>0,3000", "9000,0>9000,3000"}));
    // Composing must leave no such override behind, since it would count in later comparisons of
    // assemblies.
    EXPECT_FALSE(pAssembly->HasOwnProperty("AuxiliaryContacts"));

    // Without a record of the main part the symbol is made of the additives alone.
    auto pOrphan = MakeAssembly({"MISSING", "AUX-2", "AUX-1"});
    pOrphan->SetID(5);
    pOrphan->BuildSymbols();
    EXPECT_EQ(ComposedLines(*pOrphan), (Strings{"0,0>0,3000", "9000,0>9000,3000"}));
    // The main part number is written into the overrides only when its record exists; compare the
    // residual current test, where it appears.
    EXPECT_FALSE(pOrphan->HasOwnProperty("Partnumber"));
}

// The added block changes which main symbol the rules choose, so the main drawing moves 4 mm to
// the right and gains a decoration, followed by the block's own line.
TEST_F(AssemblyTest, ResidualCurrentBlockSwitchesTheMainSymbol)
{
    LoadSymbolFixture();
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"ResidualCurrentProtectionClass", "AC"}});
    AddRecord("RCD-1", {{"DeviceType", "AuxiliaryContact"},
                        {"ResidualCurrentProtection", "RCBO"},
                        {"ResidualCurrentProtectionClass", "A"},
                        {"ResidualCurrentProtectionSensitivity", "30mA"}});

    auto pAssembly = MakeAssembly({"CB-1", "RCD-1"});
    pAssembly->BuildSymbols();
    EXPECT_EQ(ComposedLines(*pAssembly), (Strings{"4000,0>14000,0", "4000,0>4000,3000", "0,0>0,3000"}));
    // The block's class "A" becomes an override and so wins over the "AC" in the breaker's record.
    // The sensitivity is taken over too, but ResidualCurrentProtection itself isn't kept.
    EXPECT_EQ(pAssembly->GetPropertyMap(), (PropertyMap{{"Partnumber", "CB-1"},
                                                        {"ResidualCurrentProtectionClass", "A"},
                                                        {"ResidualCurrentProtectionSensitivity", "30mA"}}));
    // The shared record must stay as it was, because other assemblies may list the same part.
    EXPECT_EQ(m_mapRecords["CB-1"]->GetProperty("ResidualCurrentProtection"), "");
}

// An override goes if removing it would not change what GetProperty answers. The equal description
// and the empty colour are therefore dropped, while the empty current stays because it hides the
// record's 16. Partnumber stays even though it repeats the part.
TEST_F(AssemblyTest, BuildSymbolsPrunesOverridesThatRepeatTheRecord)
{
    LoadSymbolFixture();
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"Description", "Interruttore"}, {"RatedCurrent", "16"}});

    auto pSame = MakeAssembly({"CB-1"}, {{"Description", "Interruttore"},
                                         {"RatedCurrent", ""},
                                         {"Colour", ""},
                                         {"Manufacturer", "Voltica"},
                                         {"Partnumber", "CB-1"}});
    pSame->BuildSymbols();
    EXPECT_EQ(pSame->GetPropertyMap(),
              (PropertyMap{{"Manufacturer", "Voltica"}, {"Partnumber", "CB-1"}, {"RatedCurrent", ""}}));
    EXPECT_EQ(pSame->GetProperty("RatedCurrent"), "");

    // The comparison respects case, so a text that differs only in its first letter is kept.
    auto pOther = MakeAssembly({"CB-1"}, {{"Description", "interruttore"}});
    pOther->SetID(1);
    pOther->BuildSymbols();
    EXPECT_EQ(pOther->GetProperty("Description"), "interruttore");

    // Without a record nothing is pruned.
    auto pOrphan = MakeAssembly({"MISSING"}, {{"Colour", ""}});
    pOrphan->SetID(2);
    pOrphan->BuildSymbols();
    EXPECT_TRUE(pOrphan->HasOwnProperty("Colour"));
}

TEST_F(AssemblyTest, BuildSymbolsDropsStaleCacheEntriesOfItsParts)
{
    LoadSymbolFixture();
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}});
    // The old drawing under the assembly's own key must be replaced, not added to. Entries that
    // end in one of its part numbers are dropped, and those of other parts and assemblies remain.
    SymbolMap["Assy3"] = OneLine(1, 2, 3, 4);
    SymbolMap["Zoduv-CB-1"] = OneLine(0, 0, 1, 1);
    SymbolMap["Zoduv-AUX-9"] = OneLine(0, 0, 1, 1);
    SymbolMap["Zoduv-CB-2"] = OneLine(0, 0, 1, 1);
    SymbolMap["Assy4"] = OneLine(0, 0, 1, 1);

    // AUX-9 has no record, yet its cache entry goes too: the entries are found by part number
    // alone.
    auto pAssembly = MakeAssembly({"CB-1", "AUX-9"});
    pAssembly->SetID(3);
    pAssembly->BuildSymbols();
    EXPECT_EQ(ComposedLines(*pAssembly), (Strings{"0,0>10000,0"}));
    EXPECT_FALSE(SymbolMap.contains("Zoduv-CB-1"));
    EXPECT_FALSE(SymbolMap.contains("Zoduv-AUX-9"));
    EXPECT_TRUE(SymbolMap.contains("Zoduv-CB-2"));
    EXPECT_TRUE(SymbolMap.contains("Assy4"));

    // GetSymbol hands out a copy that belongs to the caller, so moving it leaves the cached
    // drawing where it was.
    const std::unique_ptr<CVoDataCollection> pCopy = pAssembly->GetSymbol();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(LineTexts(*pCopy), ComposedLines(*pAssembly));
    pCopy->Offset(5, 5);
    EXPECT_EQ(ComposedLines(*pAssembly), (Strings{"0,0>10000,0"}));
    // A new ID doesn't bring the drawing along. Until the symbol is built again nothing is found
    // under the new key, and the result is null.
    pAssembly->SetID(77);
    EXPECT_EQ(pAssembly->GetSymbol(), nullptr);
}

TEST_F(AssemblyTest, InstallationDevicesAndCabinetPartsGetNoComposedSymbol)
{
    LoadSymbolFixture();
    AddRecord("LAMP", {{"DeviceType", "Consumer"}, {"Description", "Lampada"}});
    AddRecord("OUT", {{"DeviceType", "Output"}});
    AddRecord("BOX", {{"DeviceType", "Cabinet"}, {"Partnumber", "stale"}});
    AddRecord("RAIL", {{"DeviceType", "Rail"}, {"Partnumber", "stale"}});
    SymbolMap["Assy1"] = OneLine(0, 0, 1, 1);
    SymbolMap["Zoduv-LAMP"] = OneLine(0, 0, 1, 1);

    auto pConsumer = MakeAssembly({"LAMP"}, {{"Description", "Lampada"}});
    pConsumer->SetID(1);
    // For a consumer the build removes the cached drawings without making a new one. Overrides
    // that repeat the record are still pruned, so the map ends up empty.
    pConsumer->BuildSymbols();
    EXPECT_FALSE(SymbolMap.contains("Assy1"));
    EXPECT_FALSE(SymbolMap.contains("Zoduv-LAMP"));
    EXPECT_TRUE(pConsumer->GetPropertyMap().empty());

    auto pOutput = MakeAssembly({"OUT"});
    pOutput->SetID(2);
    pOutput->BuildSymbols();
    // An output differs from the consumer: it does get an entry, but an empty one.
    EXPECT_EQ(ComposedLines(*pOutput), Strings{});

    auto pCabinet = MakeAssembly({"BOX", "RAIL", "MISSING"});
    pCabinet->SetID(3);
    pCabinet->BuildSymbols();
    EXPECT_FALSE(SymbolMap.contains("Assy3"));
    // A cabinet gets no drawing, but the build still records its main part number as an override
    // and corrects the stale Partnumber in the record of each listed part. The part without a
    // record is passed over.
    EXPECT_EQ(pCabinet->GetPropertyMap(), (PropertyMap{{"Partnumber", "BOX"}}));
    EXPECT_EQ(m_mapRecords["BOX"]->GetPartnumber(), "BOX");
    EXPECT_EQ(m_mapRecords["RAIL"]->GetPartnumber(), "RAIL");
}

// The circuit and installation lists leave out assemblies with quantity 0, while the project and
// category lists show them. An assembly whose main part has no record isn't listed.
TEST_F(AssemblyTest, GridRowsDependOnTheScope)
{
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}});
    AddRecord("PNL", {{"DeviceType", "Panel"}});
    AddRecord("CBL", {{"DeviceType", "Cable"}});
    AddRecord("ORPH", {{"DeviceType", "OrphanPanelAccessory"}});
    AddRecord("LAMP", {{"DeviceType", "Consumer"}});

    struct Case {
        const char* part;
        Properties overrides;
        int quantity;
        TreeType scope;
        bool listed;
    };
    // In the installation scope a transparent cable and a panel are left out even when used. The
    // room case shows that the resolved type decides: the override outweighs the breaker in the
    // record.
    const Case cases[] = {
        {"CB-1", {}, 1, TREE_CIRCUIT, true},       {"CB-1", {}, 0, TREE_CIRCUIT, false},
        {"CB-1", {}, 2, TREE_CABINET, true},       {"ORPH", {}, 1, TREE_CABINET, true},
        {"LAMP", {}, 1, TREE_CIRCUIT, false},      {"LAMP", {}, 1, TREE_INSTALLATION, true},
        {"LAMP", {}, 0, TREE_INSTALLATION, false}, {"PNL", {}, 1, TREE_INSTALLATION, false},
        {"CBL", {}, 1, TREE_INSTALLATION, true},   {"CBL", {{"Transparent", "on"}}, 1, TREE_INSTALLATION, false},
        {"CB-1", {}, 1, TREE_INSTALLATION, true},  {"PNL", {}, 0, TREE_PROJECT, true},
        {"MISSING", {}, 1, TREE_PROJECT, false},   {"CB-1", {{"DeviceType", "Room"}}, 5, TREE_INSTALLATION, false},
        {"CB-1", {}, 0, TREE_CATEGORY, true},
    };
    for (const Case& c : cases) {
        auto pAssembly = std::make_unique<CVoAssembly>();
        pAssembly->AddPartnumber(c.part);
        for (const auto& [key, value] : c.overrides)
            pAssembly->SetProperty(key, value);
        pAssembly->SetQuantity(c.quantity);
        CVoGridRowList grid;
        pAssembly->AddGridRows(grid, c.scope);
        EXPECT_EQ(grid.GetRowCount(), c.listed ? 1U : 0U) << c.part << " q" << c.quantity << " scope " << c.scope;
    }
}

// The assembly becomes one row with its description and quantity, and each listed part becomes a
// child row below it. Only the top row shows the quantity.
TEST_F(AssemblyTest, GridRowsShowTheAssemblyAndEachPart)
{
    CVoEquipment& breaker = AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"}, {"Description", "Interruttore"}});
    CVoEquipment& contact = AddRecord("AUX-1", {{"DeviceType", "AuxiliaryContact"}});
    auto pAssembly = MakeAssembly({"CB-1", "MISSING", "AUX-1"}, {{"Description", "Interruttore + Contatto"}});
    pAssembly->SetQuantity(12);

    CVoGridRowList grid;
    pAssembly->AddGridRows(grid, TREE_CIRCUIT);
    ASSERT_EQ(grid.GetRowCount(), 1U);
    const CVoGridRow& row = *grid.GetRow(0);
    EXPECT_EQ(row.GetImage(), 2);
    // The rows hold pointers to the assembly and the records themselves, not to copies, so those
    // have to outlive the grid.
    EXPECT_EQ(row.GetObject(), pAssembly.get());
    EXPECT_EQ(row.GetText(0), "Interruttore + Contatto");
    EXPECT_EQ(row.GetText(1), "");
    EXPECT_EQ(row.GetText(2), "");
    EXPECT_EQ(row.GetText(3), "12");
    ASSERT_EQ(row.GetChildCount(), 3U);

    struct Expected {
        int image;
        CVoObject* object;
        Strings texts;
    };
    // The first part has an image of its own and the others share one. A part without a record
    // still gets a row, with empty texts and no object, so the children keep the positions of the
    // part list. A part without a description shows its number instead.
    const Expected children[] = {
        {3, &breaker, {"Interruttore", "CB-1", GetDeviceTypeDisplayName("CircuitBreaker")}},
        {4, nullptr, {"", "", ""}},
        {4, &contact, {"AUX-1", "AUX-1", GetDeviceTypeDisplayName("AuxiliaryContact")}},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        const CVoGridRow& child = *row.GetChild(i);
        EXPECT_EQ(child.GetImage(), children[i].image) << i;
        EXPECT_EQ(child.GetObject(), children[i].object) << i;
        EXPECT_EQ((Strings{child.GetText(0), child.GetText(1), child.GetText(2)}), children[i].texts) << i;
        EXPECT_EQ(child.GetText(3), "") << i;
        EXPECT_EQ(child.GetChildCount(), 0U) << i;
    }
}

// The list has five fixed groups. Known keys are sorted into the first three and show the resolved
// value, the fourth lists the part numbers, and the last takes overrides with unknown keys.
TEST_F(AssemblyTest, PropertyGridListsOverridesRecordValuesAndParts)
{
    LoadPropertyDisplayNames();
    AddRecord("CB-1", {{"DeviceType", "CircuitBreaker"},
                       {"Description", "Interruttore"},
                       {"RatedCurrent", "16"},
                       {"Width", "18"},
                       {"RecordOnly", "x"}});
    auto pAssembly = MakeAssembly({"CB-1", "AUX-1", "CB-1"},
                                  {{"RatedCurrent", "25"}, {"Actuator", ""}, {"Zeta", "z"}, {"Alfa", "a"}});

    CVoPropertyList list;
    // The item put in beforehand must be gone afterwards: filling starts from an empty list, so
    // exactly five groups remain.
    list.AddProperty(std::make_unique<CVoBaseProp>("stale"));
    pAssembly->FillPropertyList(list);
    ASSERT_EQ(list.GetPropertyCount(), 5U);

    const Strings captions = {"Informazioni generali", "Informazione logica", "Informazione fisica",
                              "Informazione aggiuntiva", "Informazioni varie"};
    std::vector<Strings> rows(5);
    for (std::size_t g = 0; g < 5; ++g) {
        const CVoBaseProp& group = *list.GetProperty(g);
        EXPECT_EQ(group.GetName(), captions[g]);
        EXPECT_TRUE(group.IsGroup());
        for (std::size_t r = 0; r < group.GetSubItemsCount(); ++r) {
            const CVoBaseProp& item = *group.GetSubItem(r);
            // The items are for display only. Each one still carries the assembly's type and
            // pointer, so the assembly must live as long as the list.
            EXPECT_FALSE(item.IsEnabled()) << item.GetKey();
            EXPECT_EQ(item.GetDataWord(), OBJECT_ASSEMBLY) << item.GetKey();
            EXPECT_EQ(item.GetKindCode(), 1) << item.GetKey();
            EXPECT_EQ(item.GetDataPtr<CVoAssembly>(), pAssembly.get()) << item.GetKey();
            rows[g].push_back(item.GetKey() + "|" + item.GetName() + "|" + item.GetValueText());
        }
    }
    EXPECT_EQ(rows[0],
              (Strings{"Object|Oggetto|Assemblaggio", "Partnumber|" + GetPropertyDisplayName("Partnumber") + "|CB-1",
                       "Description|" + GetPropertyDisplayName("Description") + "|Interruttore",
                       "DeviceType|" + GetPropertyDisplayName("DeviceType") + "|" +
                           GetDeviceTypeDisplayName("CircuitBreaker")}));
    // The current shows the override 25 and not the record's 16, and the empty Actuator override
    // still gets a row.
    EXPECT_EQ(rows[1], (Strings{"RatedCurrent|" + GetPropertyDisplayName("RatedCurrent") + "|25",
                                "Actuator|" + GetPropertyDisplayName("Actuator") + "|"}));
    EXPECT_EQ(rows[2], (Strings{"Width|" + GetPropertyDisplayName("Width") + "|18"}));
    // The main part is listed here as well, and a part that occurs twice gets two rows.
    EXPECT_EQ(rows[3], (Strings{"-1|Addizionale|CB-1", "-1|Addizionale|AUX-1", "-1|Addizionale|CB-1"}));
    // Unknown overrides appear in key order, not in the order they were set, and use the key as
    // their name. RecordOnly is absent: a record's value under an unknown key isn't shown.
    EXPECT_EQ(rows[4], (Strings{"Alfa|Alfa|a", "Zeta|Zeta|z"}));
}

TEST_F(AssemblyTest, RecordHasTheFrameworkLayout)
{
    auto pAssembly = MakeAssembly({"A1", "B"}, {{"K", "V"}});
    pAssembly->SetID(12);
    pAssembly->SetQuantity(9);
    pAssembly->SetUserCount(4);

    Bytes bytes = StoreRecord(*pAssembly);
    // The ID takes four bytes and each count two, low byte first, and each short text is led by
    // one length byte. The quantity 9 and the user count 4 appear nowhere in the 17 bytes, which
    // is why they are 0 after loading.
    const Bytes expected = {0x0C, 0x00, 0x00, 0x00,                   // ID
                            0x02, 0x00, 0x02, 'A',  '1',  0x01, 'B',  // part numbers
                            0x01, 0x00, 0x01, 'K',  0x01, 'V'};       // overrides
    EXPECT_EQ(bytes, expected);

    CVoAssembly loaded;
    Archive ar(bytes, Archive::Mode::Load);
    loaded.Serialize(ar);
    // Loading must use up exactly what storing wrote. In a longer archive, a leftover byte would
    // shift everything that follows.
    EXPECT_EQ(ar.GetBytesLeft(), 0U);
    EXPECT_EQ(loaded.GetID(), 12);
    EXPECT_EQ(loaded.GetPartnumbers(), (Strings{"A1", "B"}));
    EXPECT_EQ(loaded.GetPropertyMap(), (PropertyMap{{"K", "V"}}));
    EXPECT_EQ(loaded.GetQuantity(), 0);
    EXPECT_EQ(loaded.GetUserCount(), 0);
}

TEST_F(AssemblyTest, RecordRoundTripsAsAnObjectOfItsClass)
{
    // Accented letters, an empty part number and an empty value must all survive the round trip,
    // and so must the highest ID.
    auto pAssembly = MakeAssembly({"Quadro è", "", "X"}, {{"Descrizione", "Interruttore °C"}, {"Vuoto", ""}});
    pAssembly->SetID(65535);
    Bytes bytes = StoreObjectRecord(*pAssembly);
    const std::string strClass = "CVoAssembly";
    // The checks below index into the header, so the length has to be certain first.
    ASSERT_GE(bytes.size(), 6 + strClass.size());
    EXPECT_EQ(bytes[0], 0xFF);
    EXPECT_EQ(bytes[1], 0xFF);
    EXPECT_EQ(bytes[2], 0x01);  // schema
    EXPECT_EQ(bytes[3], 0x00);
    // Two marker bytes, two for the schema and two more come before the class name, which
    // therefore starts at offset 6.
    EXPECT_EQ(std::string(bytes.begin() + 6, bytes.begin() + 6 + static_cast<std::ptrdiff_t>(strClass.size())),
              strClass);

    Archive ar(bytes, Archive::Mode::Load);
    const std::unique_ptr<CVoAssembly> pLoaded = ar.ReadObject<CVoAssembly>();
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetID(), 65535);
    EXPECT_EQ(pLoaded->GetPartnumbers(), pAssembly->GetPartnumbers());
    EXPECT_EQ(pLoaded->GetPropertyMap(), pAssembly->GetPropertyMap());
    EXPECT_TRUE(pLoaded->IsEqual(*pAssembly));
}

TEST_F(AssemblyTest, TruncatedRecordFailsAndLeavesTheAssembly)
{
    auto pAssembly = MakeAssembly({"A1", "B"}, {{"K", "V"}});
    pAssembly->SetID(3);
    Bytes bytes = StoreRecord(*pAssembly);
    // The record is cut at every possible length, from 0 up to one byte short, so the end of the
    // data falls inside each field in turn.
    for (std::size_t nLength = 0; nLength < bytes.size(); ++nLength) {
        Bytes truncated(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(nLength));
        auto pTarget = MakeAssembly({"OLD"}, {{"Keep", "1"}});
        pTarget->SetID(8);
        Archive ar(truncated, Archive::Mode::Load);
        // Loading has to read the whole record before it changes the object. If it assigned fields
        // as it went, a cut after the fourth byte would already have replaced the ID 8 with 3.
        EXPECT_THROW(pTarget->Serialize(ar), ArchiveException) << nLength;
        EXPECT_EQ(pTarget->GetID(), 8) << nLength;
        EXPECT_EQ(pTarget->GetPartnumbers(), (Strings{"OLD"})) << nLength;
        EXPECT_EQ(pTarget->GetPropertyMap(), (PropertyMap{{"Keep", "1"}})) << nLength;
    }
}

}  // namespace
