/*
 * Pins how UpdateGroupedAssembly turns an object's own values into a shared assembly, the group,
 * and which description that group gets. A test first fills the maps with parts and with
 * assemblies that name them, then builds loose components on those assembly IDs, groups them and
 * reads the result back through the component. Groups gather in the same map as the assemblies
 * they come from, so the size of that map tells how many were made. Composed symbols land in a map
 * that outlives the test, which is why the fixture trims it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/ProgramData.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "support/PublishedProjectMaps.h"

namespace {

// googletest builds a new fixture object for each test, so the maps and the remembered names start
// anew, while SymbolMap carries over from test to test.
class GroupedAssembliesTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the tests can rely on the registration
    // without repeating it.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // Registering composes symbols into the run's SymbolMap; those of this test go again.
    void SetUp() override
    {
        // The names are enough, since the teardown only takes entries away: an entry that was
        // there before keeps whatever value the test left in it.
        for (const auto& entry : SymbolMap)
            m_symbolsBefore.insert(entry.first);
    }
    void TearDown() override
    {
        // Erasing by predicate keeps the iteration valid; erasing inside a plain loop over the map
        // would invalidate the iterator in use.
        std::erase_if(SymbolMap, [this](const auto& entry) { return !m_symbolsBefore.contains(entry.first); });
    }

    // The component belongs to the caller and is not entered in the maps. The ID need not name a
    // registered assembly; one test passes 40, which has none, to see such an object left alone.
    static std::unique_ptr<CVoComponent> ComponentOf(std::uint16_t nID, PublishedProjectMaps::Properties own = {})
    {
        auto component = std::make_unique<CVoComponent>();
        component->SetAssemblyID(nID);
        for (const auto& [pszKey, pszValue] : own)
            component->SetProperty(pszKey, pszValue);
        return component;
    }

    // The registered assembly the component now refers to.
    const CVoAssembly& GroupOf(const CVoComponent& component)
    {
        const CVoAssembly* assembly = component.GetAssembly();
        // EXPECT_NE records the failure but lets the function run on, so it still has to return a
        // reference. The empty assembly is static because a local one would be gone by the time
        // the caller reads it.
        EXPECT_NE(assembly, nullptr);
        static const CVoAssembly empty;
        return assembly != nullptr ? *assembly : empty;
    }

    // Takes the component over and destroys it on return, so only the description survives, as a
    // copy. A test that wants to look at the component afterwards has to group it itself.
    std::string GroupedDescription(std::unique_ptr<CVoComponent> pComponent)
    {
        pComponent->UpdateGroupedAssembly();
        EXPECT_TRUE(GroupOf(*pComponent).IsGrouped());
        return GroupOf(*pComponent).GetProperty("Description");
    }

    // Built with the fixture, before SetUp, and destroyed after TearDown, so it is there for the
    // whole of a test. The test bodies reach it because TEST_F derives their class from the
    // fixture.
    PublishedProjectMaps maps;

private:
    std::set<std::string> m_symbolsBefore;
};

// Follows three objects on one assembly: the first two are equal and the third differs only in its
// manufacturer. Later the second takes the third's value and has to change groups without pulling
// the first along.
TEST_F(GroupedAssembliesTest, EqualObjectsShareOneGroupAndAChangedOneLeavesIt)
{
    maps.AddPart("LUM", {{"DeviceType", "Consumer"}, {"GenericPart", "On"}, {"Description", "Luminaire"}});
    maps.AddAssembly(5, "LUM");
    auto pFirst = ComponentOf(5, {{"Manufacturer", "ACME"}});
    auto pSecond = ComponentOf(5, {{"Manufacturer", "ACME"}});
    auto pThird = ComponentOf(5, {{"Manufacturer", "Lumina"}});
    pFirst->UpdateGroupedAssembly();
    pSecond->UpdateGroupedAssembly();
    pThird->UpdateGroupedAssembly();

    // Grouping never reuses the catalog's ID 5, not even for the first object: the values go to an
    // assembly with an ID of its own.
    EXPECT_NE(pFirst->GetAssemblyID(), 5);
    EXPECT_EQ(pFirst->GetAssemblyID(), pSecond->GetAssemblyID());
    EXPECT_NE(pThird->GetAssemblyID(), pFirst->GetAssemblyID());
    EXPECT_NE(pThird->GetAssemblyID(), 5);
    // Three are assembly 5, the ACME group and the Lumina group. A fourth would mean that the
    // second object did not find the group the first one had made.
    EXPECT_EQ(maps.assemblies.size(), 3u);
    EXPECT_EQ(GroupOf(*pFirst).GetProperty("Description"), "Luminaire ACME");
    EXPECT_EQ(GroupOf(*pThird).GetProperty("Description"), "Luminaire Lumina");
    // The catalog's assembly itself is left as it was.
    EXPECT_FALSE(maps.assemblies.at(5)->IsGrouped());
    EXPECT_FALSE(maps.assemblies.at(5)->HasOwnProperty("Manufacturer"));

    // Running it again finds the group the object is already in.
    const std::int32_t nGroup = pFirst->GetAssemblyID();
    pFirst->UpdateGroupedAssembly();
    EXPECT_EQ(pFirst->GetAssemblyID(), nGroup);

    // The object's own value counts over the one its present group holds, so it now equals the
    // third object and must join that group. The ACME group may not be edited in place, since the
    // first object still refers to it.
    pSecond->SetProperty("Manufacturer", "Lumina");
    pSecond->UpdateGroupedAssembly();
    EXPECT_EQ(pSecond->GetAssemblyID(), pThird->GetAssemblyID());
    EXPECT_EQ(pFirst->GetAssemblyID(), nGroup);
    EXPECT_EQ(GroupOf(*pFirst).GetProperty("Manufacturer"), "ACME");
}

// A walk hands the first plain object's group to the next plain ones on the same assembly; what
// each object ends with is what grouping it alone gives, whatever its own values and kind.
TEST_F(GroupedAssembliesTest, AWalkGroupsEachObjectAsGroupingItAloneDoes)
{
    // Two assemblies of different kinds are interleaved below, so an outcome kept for one must not
    // be handed to objects on the other.
    maps.AddPart("LUM", {{"DeviceType", "Consumer"}, {"GenericPart", "On"}, {"Description", "Luminaire"}});
    maps.AddPart("CBL", {{"DeviceType", "Cable"}, {"GenericPart", "On"}, {"CableType", "FG7"}});
    maps.AddAssembly(5, "LUM");
    maps.AddAssembly(6, "CBL");
    const std::vector<std::pair<std::uint16_t, PropertyMap>> objects = {
        {5, {}},
        {5, {{"Manufacturer", "ACME"}}},
        {5, {}},
        {5, {{"DeviceType", "Cable"}}},
        {6, {}},
        {6, {{"NumberOfCores", "3"}}},
        {6, {{"GenericPart", "Off"}}},
        {6, {}},
        {5, {{"Manufacturer", "ACME"}}},
        // Own keys that begin as consulted ones do but are none of them, and an own generic flag.
        {5, {{"MountingMode", "Wall"}}},
        {6, {{"Category", "3"}}},
        {6, {{"SizeOfCores", "2.5"}}},
        {5, {{"GenericPart", "off"}}},
        {5, {{"GenericPart", "ON"}}},
        {5, {}},
    };
    // Groups all the objects in order, each on a new component, and returns the assembly ID and
    // remaining own values of each. With a null walk nothing is passed from one object to the
    // next.
    const auto group = [&](GroupingWalk* pWalk) {
        std::vector<std::pair<std::int32_t, PropertyMap>> results;
        for (const auto& [nAssemblyID, own] : objects) {
            auto component = ComponentOf(nAssemblyID);
            for (const auto& [strKey, strValue] : own)
                component->SetProperty(strKey, strValue);
            component->UpdateGroupedAssembly(pWalk);
            results.emplace_back(component->GetAssemblyID(), component->GetPropertyMap());
        }
        return results;
    };
    // The run without a walk comes first and fills the maps with groups. The walk then meets those
    // same groups, so equal results also demand equal IDs: it has to find them rather than make
    // new ones.
    const auto alone = group(nullptr);
    GroupingWalk walk;
    EXPECT_EQ(group(&walk), alone);
    // Without this the comparison could hold for a walk that records nothing. The checks after it
    // make sure that grouping happened at all: a plain object leaves ID 5, two plain ones agree,
    // and the one with a manufacturer goes elsewhere.
    EXPECT_FALSE(walk.outcomes.empty());
    EXPECT_NE(alone[0].first, 5);
    EXPECT_EQ(alone[2].first, alone[0].first);
    EXPECT_NE(alone[1].first, alone[0].first);
}

// Grouping moves values off the object, but a reader asking the component must not notice. The
// part has a length of its own, 2000.00mm, so that a lost length of 1500.00mm would show.
TEST_F(GroupedAssembliesTest, MovedValuesReadTheSameThroughTheComponent)
{
    maps.AddPart("CH", {{"DeviceType", "ChannelHorizontal"},
                        {"GenericPart", "On"},
                        {"Description", "Trunking"},
                        {"Length", "2000.00mm"}});
    maps.AddAssembly(1, "CH");
    auto pPiece = ComponentOf(1, {{"Manufacturer", "ACME"},
                                  {"ChannelType", "PVC"},
                                  {"Width", "60.00mm"},
                                  {"Height", "40.00mm"},
                                  {"Length", "1500.00mm"},
                                  {"MaterialColor", "White"},
                                  {"FixationHeight", "2200.00mm"}});
    // A copy, taken while the values are still the object's own: the next line gives the component
    // away and it does not come back.
    const PropertyMap before = pPiece->GetPropertyMap();
    EXPECT_EQ(GroupedDescription(std::move(pPiece)), "Trunking ACME PVC 60.00mm/40.00mm White");

    // An equal component is rebuilt from the copy, as the first one was destroyed inside
    // GroupedDescription.
    auto pAgain = ComponentOf(1);
    for (const auto& [strKey, strValue] : before)
        pAgain->SetProperty(strKey, strValue);
    pAgain->UpdateGroupedAssembly();
    // Each of these must have left the object and still read the same through it, which shows that
    // the value now comes from the group.
    for (const char* pszKey : {"Manufacturer", "ChannelType", "Width", "Height", "MaterialColor"}) {
        EXPECT_FALSE(pAgain->HasOwnProperty(pszKey)) << pszKey;
        EXPECT_EQ(pAgain->GetProperty(pszKey), before.at(pszKey)) << pszKey;
    }
    // A horizontal piece keeps its own length and anything that is not grouped.
    EXPECT_EQ(pAgain->GetPropertyMap().at("Length"), "1500.00mm");
    EXPECT_EQ(pAgain->GetPropertyMap().at("FixationHeight"), "2200.00mm");
    // The length stays off the shared group too; otherwise one piece's length would be part of
    // what all its members refer to.
    EXPECT_FALSE(GroupOf(*pAgain).HasOwnProperty("Length"));
}

// Every kind gets the same width 100.00mm, height 60.00mm and length 800.00mm, so the description
// shows which values the kind picks. A vertical piece gives width and length, corners and the tee
// give 50.00mm, half the width, with the height, and the others give width and height.
TEST_F(GroupedAssembliesTest, ChannelPiecesDescribeTheirDimensionsByKind)
{
    const struct {
        const char* type;
        const char* description;
    } cases[] = {
        {"ChannelVertical", "Piece 100.00mm/800.00mm"},  {"ChannelHorizontal", "Piece 100.00mm/60.00mm"},
        {"ChannelElbow", "Piece 100.00mm/60.00mm"},      {"ChannelEndCap", "Piece 100.00mm/60.00mm"},
        {"ChannelOuterCorner", "Piece 50.00mm/60.00mm"}, {"ChannelInnerCorner", "Piece 50.00mm/60.00mm"},
        {"ChannelTee", "Piece 50.00mm/60.00mm"},
    };
    std::uint16_t nID = 100;
    for (const auto& c : cases) {
        const std::string strPart = std::string("P") + c.type;
        maps.AddPart(strPart, {{"DeviceType", c.type}, {"GenericPart", "On"}, {"Description", "Piece"}});
        // Registers the ID before the component is made; the increment waits in the ComponentOf
        // call below, so part, assembly and component of one case share one ID.
        maps.AddAssembly(nID, strPart);
        EXPECT_EQ(GroupedDescription(
                      ComponentOf(nID++, {{"Width", "100.00mm"}, {"Height", "60.00mm"}, {"Length", "800.00mm"}})),
                  c.description)
            << c.type;
    }
}

// The first part is generic and decides the kind. Ratings follow the part descriptions in a fixed
// order with their units, and a rating that is not set leaves no gap: with only a current of 10
// the text ends in 10A.
TEST_F(GroupedAssembliesTest, GenericPanelDeviceIsDescribedByItsRatings)
{
    maps.AddPart("MCB", {{"DeviceType", "CircuitBreaker"}, {"GenericPart", "On"}, {"Description", "Circuit breaker"}});
    maps.AddPart("AUX", {{"DeviceType", "AuxiliaryContact"}, {"Description", "Aux contact"}});
    maps.AddPart("ACC", {{"DeviceType", "PanelAccessory"}, {"Description", "Label"}});
    CVoAssembly& assembly = maps.AddAssembly(1, "MCB");
    // Both are added behind the main part, yet only the auxiliary contact is joined to the
    // description with a plus; the accessory's Label does not appear in it.
    assembly.AddPartnumber("AUX");
    assembly.AddPartnumber("ACC");

    const struct {
        PublishedProjectMaps::Properties own;
        const char* description;
    } cases[] = {
        {{{"Manufacturer", "ACME"}, {"NumberOfPoles", "1P+N"}, {"RatedCurrent", "16"}, {"BreakingCapacity", "6000"}},
         "Circuit breaker + Aux contact ACME 1P+N 16A 6kA"},
        {{{"Manufacturer", "ACME"}, {"NumberOfPoles", "3P"}, {"BreakingCapacity", "4500"}},
         "Circuit breaker + Aux contact ACME 3P 4kA"},
        {{{"RatedCurrent", "10"}}, "Circuit breaker + Aux contact 10A"},
    };
    // The breaking capacity is shown in whole thousands: 6000 reads 6kA and 4500 reads 4kA,
    // without rounding up. The key check also covers ratings a case never set, which are absent
    // from the start.
    for (const auto& c : cases) {
        auto pDevice = ComponentOf(1, c.own);
        pDevice->UpdateGroupedAssembly();
        EXPECT_EQ(GroupOf(*pDevice).GetProperty("Description"), c.description);
        for (const char* pszKey : {"NumberOfPoles", "RatedCurrent", "BreakingCapacity", "Manufacturer"})
            EXPECT_FALSE(pDevice->HasOwnProperty(pszKey)) << pszKey;
    }
}

TEST_F(GroupedAssembliesTest, CablesAndWallDuctsDescribeTheirOwnValues)
{
    maps.AddPart("CAB", {{"DeviceType", "Cable"}, {"GenericPart", "On"}, {"Description", "Cable"}});
    maps.AddAssembly(1, "CAB");
    // Same part as assembly 1, with only the Transparent override added, so any difference in the
    // description comes from that.
    maps.AddAssembly(2, "CAB", {{"Transparent", "On"}});
    const auto nym = [this](std::uint16_t nID) {
        return ComponentOf(nID, {{"Manufacturer", "ACME"},
                                 {"CableType", "NYM"},
                                 {"NumberOfCores", "3"},
                                 {"IncludeEarthCore", "ON"},
                                 {"SizeOfCores", "1.5"},
                                 {"Material", "Cu"}});
    };
    // Three cores become 3P and the earth core adds + PE. The manufacturer is set but not named,
    // unlike for the channel pieces and panel devices above.
    EXPECT_EQ(GroupedDescription(nym(1)), "Cable NYM 3P + PE 1.5 Cu");
    auto pTransparent = nym(2);
    pTransparent->UpdateGroupedAssembly();
    // The transparent cable keeps the bare part description, but its values are grouped all the
    // same: the type is gone from the object and still reads NYM through it.
    EXPECT_EQ(GroupOf(*pTransparent).GetProperty("Description"), "Cable");
    EXPECT_EQ(pTransparent->GetProperty("CableType"), "NYM");
    EXPECT_FALSE(pTransparent->HasOwnProperty("CableType"));

    maps.AddPart("WD", {{"DeviceType", "BuildingWallDuct"}, {"GenericPart", "On"}, {"Description", "Duct"}});
    maps.AddAssembly(3, "WD");
    // The length comes first among the dimensions, ahead of the two of 50.00mm, with hole type and
    // shape before them and the surface last.
    EXPECT_EQ(GroupedDescription(ComponentOf(3, {{"HoleType", "Drilled"},
                                                 {"HoleShape", "Round"},
                                                 {"Width", "50.00mm"},
                                                 {"Height", "50.00mm"},
                                                 {"Length", "300.00mm"},
                                                 {"MaterialSurface", "Raw"}})),
              "Duct Drilled Round 300.00mm/50.00mm/50.00mm Raw");
}

TEST_F(GroupedAssembliesTest, ConsumersAndPanelsNameTheirParts)
{
    // Two consumer parts and an accessory on one assembly. The second consumer, whose description
    // is empty, is expected by its part number in brackets, and the cover is not named.
    maps.AddPart("BOX", {{"DeviceType", "Consumer"}, {"Description", "Socket"}});
    maps.AddPart("LAMP", {{"DeviceType", "Consumer"}, {"Description", ""}});
    maps.AddPart("COVER", {{"DeviceType", "InstallationAccessory"}, {"Description", "Cover"}});
    CVoAssembly& assembly = maps.AddAssembly(1, "BOX");
    assembly.AddPartnumber("COVER");
    assembly.AddPartnumber("LAMP");
    // Not generic: the manufacturer is grouped but not named.
    auto pSocket = ComponentOf(1, {{"Manufacturer", "ACME"}, {"MaterialColor", "Red"}});
    EXPECT_EQ(GroupedDescription(std::move(pSocket)), "Socket (LAMP)");

    maps.AddPart("PNL", {{"DeviceType", "Panel"}, {"GenericPart", "On"}, {"Description", "Panel"}});
    maps.AddAssembly(2, "PNL");
    // The width is not part of a panel's description but moves to the group with the rest, so
    // panels of different widths do not share one.
    auto pPanel = ComponentOf(2, {{"Manufacturer", "ACME"}, {"Density", "IP55"}, {"Width", "600.00mm"}});
    pPanel->UpdateGroupedAssembly();
    EXPECT_EQ(GroupOf(*pPanel).GetProperty("Description"), "Panel ACME IP55");
    EXPECT_EQ(GroupOf(*pPanel).GetPropertyMap().at("Width"), "600.00mm");
    EXPECT_FALSE(pPanel->HasOwnProperty("Width"));
}

TEST_F(GroupedAssembliesTest, OverridesRepeatingTheRecordDoNotSurvive)
{
    // The record already names ACME and White. The object repeats the first exactly and the second
    // only up to its case, which is what tells a repeated value from a real override.
    maps.AddPart("LUM", {{"DeviceType", "Consumer"},
                         {"GenericPart", "On"},
                         {"Description", "Luminaire"},
                         {"Manufacturer", "ACME"},
                         {"MaterialColor", "White"}});
    maps.AddAssembly(1, "LUM", {{"Density", "IP20"}});
    auto pLuminaire = ComponentOf(1, {{"Manufacturer", "ACME"}, {"MaterialColor", "white"}});
    pLuminaire->UpdateGroupedAssembly();
    const PropertyMap& overrides = GroupOf(*pLuminaire).GetPropertyMap();
    // The repeated manufacturer is dropped, while white stays because it differs from White.
    // Density was the catalog assembly's own override and has to be carried into the group, or
    // grouping would lose it.
    EXPECT_FALSE(overrides.contains("Manufacturer"));
    EXPECT_EQ(overrides.at("MaterialColor"), "white");
    EXPECT_EQ(overrides.at("Density"), "IP20");
    EXPECT_EQ(overrides.at("Grouped"), "On");
    // The manufacturer is named here although the group does not hold it: the value is read
    // through to the part.
    EXPECT_EQ(overrides.at("Description"), "Luminaire ACME white IP20");
    EXPECT_EQ(pLuminaire->GetManufacturer(), "ACME");

    // A plain object equal to the record is grouped with the one that names the record's value.
    auto pPlain = ComponentOf(1, {{"MaterialColor", "white"}});
    pPlain->UpdateGroupedAssembly();
    EXPECT_EQ(pPlain->GetAssemblyID(), pLuminaire->GetAssemblyID());
}

TEST_F(GroupedAssembliesTest, OtherObjectsKeepTheirAssembly)
{
    // The same device type as the generic panel device above, but without the generic flag, which
    // alone keeps it out. The wall and the category are generic and still stay, so the kind counts
    // as well.
    maps.AddPart("MCB", {{"DeviceType", "CircuitBreaker"}, {"Description", "Circuit breaker"}});
    maps.AddPart("WALL", {{"DeviceType", "BuildingWall"}, {"GenericPart", "On"}});
    maps.AddPart("CAT", {{"DeviceType", "Category"}, {"GenericPart", "On"}});
    maps.AddPart("ROOM", {{"DeviceType", "Room"}});
    maps.AddAssembly(1, "MCB");
    maps.AddAssembly(2, "WALL");
    maps.AddAssembly(3, "CAT");
    maps.AddAssembly(4, "ROOM");
    for (const std::uint16_t nID : {1, 2, 3, 4}) {
        auto pObject = ComponentOf(nID, {{"Manufacturer", "ACME"}, {"RatedCurrent", "16"}});
        pObject->UpdateGroupedAssembly();
        EXPECT_EQ(pObject->GetAssemblyID(), nID);
        EXPECT_TRUE(pObject->HasOwnProperty("Manufacturer")) << nID;
    }
    // No object may leave a group behind, not even one it does not use.
    EXPECT_EQ(maps.assemblies.size(), 4u);

    // A consumer whose assembly is missing stays as it is.
    auto pLost = ComponentOf(40, {{"DeviceType", "Consumer"}, {"Manufacturer", "ACME"}});
    // The object names its own kind, so the missing assembly is what stops the grouping here and
    // not an unknown device type.
    pLost->UpdateGroupedAssembly();
    EXPECT_EQ(pLost->GetAssemblyID(), 40);
    EXPECT_TRUE(pLost->HasOwnProperty("Manufacturer"));
}

TEST_F(GroupedAssembliesTest, AFullTableLeavesTheObjectAsItWas)
{
    maps.AddPart("LUM", {{"DeviceType", "Consumer"}, {"GenericPart", "On"}, {"Description", "Luminaire"}});
    // The counter is wider than the ID on purpose: a 16-bit one would wrap from 65535 to 0 and the
    // loop would never end. Each assembly gets a density of its own, so no two are alike.
    for (std::uint32_t nID = 0; nID <= std::numeric_limits<std::uint16_t>::max(); ++nID)
        maps.AddAssembly(static_cast<std::uint16_t>(nID), "LUM", {{"Density", std::to_string(nID).c_str()}});
    auto pLuminaire = ComponentOf(7, {{"Manufacturer", "ACME"}, {"MaterialColor", "Red"}});
    pLuminaire->UpdateGroupedAssembly();
    // With all 65536 IDs taken there is no place for a group. The values must then still be on the
    // object, since moving them first and failing afterwards would lose them.
    EXPECT_EQ(pLuminaire->GetAssemblyID(), 7);
    EXPECT_EQ(pLuminaire->GetPropertyMap().at("Manufacturer"), "ACME");
    EXPECT_EQ(pLuminaire->GetPropertyMap().at("MaterialColor"), "Red");
    EXPECT_FALSE(maps.assemblies.at(7)->IsGrouped());
}

}  // namespace
