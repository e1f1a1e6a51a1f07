/*
 * Checks what cables and related components report about themselves: their length class, the
 * description shown in lists, and the source, destination, phase and core values. The fixture
 * publishes parts and assemblies in the project maps, and a component that is given only an
 * assembly ID finds them there. Most values are looked up on the component first, then on its
 * assembly and its part. The tests also cover the values that skip this path and count only when
 * the component itself holds them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/ComponentCables.h"
#include "model/ModelClasses.h"
#include "support/PublishedProjectMaps.h"

namespace {

class CablesTest : public testing::Test {
protected:
    // Runs once before the first test of the suite, so the model classes are registered before any
    // fixture is built.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // A component of the assembly under the ID.
    static std::unique_ptr<CVoComponent> ComponentOf(std::uint16_t nID)
    {
        // Only the ID is stored. Whether an assembly exists under it shows when a value is looked
        // up, which is why an unused ID can be passed as well.
        auto component = std::make_unique<CVoComponent>();
        component->SetAssemblyID(nID);
        return component;
    }

    static void SetNymCable(CVoComponent& cable)
    {
        cable.SetProperty("CableType", "NYM");
        cable.SetProperty("CableCode", "J");
        cable.SetProperty("NumberOfCores", "3");
        cable.SetProperty("IncludeEarthCore", "on");
        cable.SetProperty("SizeOfCores", "1.5");
    }

    // Parts and assemblies added here are visible to every component of the running test, without
    // being passed to it.
    PublishedProjectMaps maps;
};

// Only whole millimetres count, so 3499.99 stays in the first class although its label ends at
// 3499, and -0.5 reads as 0. An empty text counts as 0 too. From -1 down there is no class, and
// the text comes back unchanged, leading blanks included.
TEST(CableLengthClassTest, BoundsBelongToTheClassTheyBegin)
{
    const struct {
        const char* text;
        const char* label;
    } cases[] = {
        {"0", "0mm -> 3499mm"},
        {"", "0mm -> 3499mm"},
        {"3499", "0mm -> 3499mm"},
        {"3499.99mm", "0mm -> 3499mm"},
        {"3500", "3500mm -> 4999mm"},
        {"4999", "3500mm -> 4999mm"},
        {"5000", "5000mm -> 6999mm"},
        {"6999", "5000mm -> 6999mm"},
        {"7000.00mm", "7000mm -> 9999mm"},
        {"9999", "7000mm -> 9999mm"},
        {"10000", "10000mm -> ?"},
        {"2500000", "10000mm -> ?"},
        {"-5", "-5"},
        {"-0.5mm", "0mm -> 3499mm"},
        {"  -12mm", "  -12mm"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetCableLengthClass(c.text), c.label) << '"' << c.text << '"';
}

TEST_F(CablesTest, GenericCableIsDescribedByItsOwnValuesWithOnePassBlankReduction)
{
    maps.AddPart("CAB", {{"DeviceType", "Cable"}, {"GenericPart", "On"}, {"Description", "Generic cable"}});
    maps.AddAssembly(3, "CAB");
    auto pCable = ComponentOf(3);
    // The part's own description must not appear, since a generic cable is put together from its
    // values. An earth core that is on adds "+ PE" after the number of cores.
    SetNymCable(*pCable);
    // Four blanks of three empty values and the size become two; they stay at the end.
    EXPECT_EQ(pCable->GetListDescription(), "Cavo NYM J 3P + PE 1.5  ");

    // Turning the earth core off removes "+ PE" again. The new values follow the size in a fixed
    // order: material, pairs, concentric core. With no empty value left, a single blank remains at
    // the end.
    pCable->SetProperty("IncludeEarthCore", "Off");
    pCable->SetProperty("Material", "Cu");
    pCable->SetProperty("NumberOfPairs", "2");
    pCable->SetProperty("SizeOfConcentricCore", "1.5");
    EXPECT_EQ(pCable->GetListDescription(), "Cavo NYM J 3P 1.5 Cu 2 1.5 ");
}

TEST_F(CablesTest, GenericCableWithNoValuesKeepsAHalvedRunOfBlanks)
{
    maps.AddPart("CAB", {{"DeviceType", "Cable"}, {"GenericPart", "On"}});
    // Each pair of blanks turns into one and the result is not looked at again: 3 blanks become 1
    // + 1, and 5 become 1 + 1 + 1.
    maps.AddAssembly(1, "CAB");
    // "Cavo" + 3 blanks + "P" + 5 blanks: a single pass leaves two and three.
    EXPECT_EQ(ComponentOf(1)->GetListDescription(), "Cavo  P   ");
}

TEST_F(CablesTest, TransparentOrNonGenericCableIsDescribedByItsParts)
{
    maps.AddPart("CAB", {{"DeviceType", "Cable"}, {"GenericPart", "On"}, {"Description", "Generic cable"}});
    maps.AddPart("NYM3", {{"DeviceType", "Cable"}, {"Description", "NYM-J 3x1.5"}});
    // Assemblies 1 and 3 use the same generic part, and each switches the composed text off in its
    // own way: one by being transparent, the other because its "Off" wins over the part's "On".
    maps.AddAssembly(1, "CAB", {{"Transparent", "ON"}});
    maps.AddAssembly(2, "NYM3");
    maps.AddAssembly(3, "CAB", {{"GenericPart", "Off"}});
    const struct {
        std::uint16_t nID;
        const char* description;
    } cases[] = {{1, "Generic cable"}, {2, "NYM-J 3x1.5"}, {3, "Generic cable"}};
    for (const auto& c : cases) {
        auto pCable = ComponentOf(c.nID);
        // The cable values are set on purpose, to show that they are ignored in all three cases.
        SetNymCable(*pCable);
        EXPECT_EQ(pCable->GetListDescription(), c.description) << c.nID;
    }
}

TEST_F(CablesTest, GenericWallDuctIsDescribedByItsHole)
{
    maps.AddPart("WD", {{"DeviceType", "BuildingWallDuct"}, {"GenericPart", "On"}, {"Description", "Duct"}});
    maps.AddAssembly(1, "WD", {{"HoleShape", "Round"}});
    auto pDuct = ComponentOf(1);
    // The hole type is set on the component, while the shape comes from the assembly; the
    // description joins both.
    pDuct->SetProperty("HoleType", "Core drilling");
    EXPECT_EQ(pDuct->GetListDescription(), "Condotto muro di costruzione Core drilling Round ");
    // An empty type leaves two blanks in a row, which are reduced to one.
    pDuct->SetProperty("HoleType", "");
    EXPECT_EQ(pDuct->GetListDescription(), "Condotto muro di costruzione Round ");

    maps.AddPart("WD2", {{"DeviceType", "BuildingWallDuct"}, {"Description", "Duct 40"}});
    maps.AddAssembly(2, "WD2");
    EXPECT_EQ(ComponentOf(2)->GetListDescription(), "Duct 40");
}

TEST_F(CablesTest, OtherObjectsListTheirPartsDescriptions)
{
    maps.AddPart("A", {{"DeviceType", "Consumer"}, {"Description", "Box"}});
    maps.AddPart("B", {{"DeviceType", "InstallationAccessory"}, {"Description", "Cover"}});
    maps.AddPart("C", {{"DeviceType", "InstallationAccessory"}, {"Description", "Frame"}});
    CVoAssembly& full = maps.AddAssembly(1, "A");
    full.AddPartnumber("B");
    // A part number without a part is skipped and leaves no empty brackets behind.
    full.AddPartnumber("missing");
    full.AddPartnumber("C");
    EXPECT_EQ(ComponentOf(1)->GetListDescription(), "Box [Cover] [Frame]");

    // When the main part itself cannot be found its text is empty, but the blank before the first
    // accessory stays.
    CVoAssembly& noMain = maps.AddAssembly(2, "absent");
    noMain.AddPartnumber("B");
    EXPECT_EQ(ComponentOf(2)->GetListDescription(), " [Cover]");

    // Without an assembly there is nothing to describe.
    EXPECT_EQ(ComponentOf(9)->GetListDescription(), "");
}

TEST_F(CablesTest, SourceAndDestinationCountOnlyAsOwnValues)
{
    // The IDs 7 and 8 on the part must not be seen. They would otherwise give every component of
    // this assembly the same source and destination, so a missing own value reads as -1.
    maps.AddPart("Q", {{"DeviceType", "CircuitBreaker"}, {"SourceID", "7"}, {"DestinationID", "8"}});
    maps.AddAssembly(1, "Q", {{"Source", "Q0"}, {"Destination", "X1"}});
    auto pDevice = ComponentOf(1);
    EXPECT_EQ(pDevice->GetSourceID(), -1);
    EXPECT_EQ(pDevice->GetDestinationID(), -1);
    // The names resolve through the assembly as any other value.
    EXPECT_EQ(pDevice->GetSource(), "Q0");
    EXPECT_EQ(pDevice->GetDestination(), "X1");

    pDevice->SetSourceID(12);
    pDevice->SetDestinationID(-1);
    pDevice->SetSource("Q1");
    pDevice->SetDestination("M3");
    EXPECT_EQ(pDevice->GetPropertyMap().at("SourceID"), "12");
    EXPECT_EQ(pDevice->GetPropertyMap().at("DestinationID"), "-1");
    EXPECT_EQ(pDevice->GetSourceID(), 12);
    EXPECT_EQ(pDevice->GetDestinationID(), -1);
    EXPECT_EQ(pDevice->GetSource(), "Q1");
    EXPECT_EQ(pDevice->GetDestination(), "M3");

    // An own value that is empty reads as 0, unlike a missing one, which gives -1. Of "34x" only
    // the leading digits count.
    pDevice->SetProperty("SourceID", "");
    EXPECT_EQ(pDevice->GetSourceID(), 0);
    pDevice->SetProperty("SourceID", "34x");
    EXPECT_EQ(pDevice->GetSourceID(), 34);
}

TEST_F(CablesTest, PhaseNumberIsRemovedByMinusOneAndFallsBackOnTheAssembly)
{
    maps.AddPart("Q", {{"DeviceType", "CircuitBreaker"}});
    maps.AddPart("R", {{"DeviceType", "CircuitBreaker"}, {"PhaseNumber", "2"}});
    maps.AddAssembly(1, "Q");
    maps.AddAssembly(2, "R");

    auto pPlain = ComponentOf(1);
    EXPECT_EQ(pPlain->GetPhaseNumber(), 0);
    pPlain->SetPhaseNumber(3);
    EXPECT_EQ(pPlain->GetPropertyMap().at("PhaseNumber"), "3");
    EXPECT_EQ(pPlain->GetPhaseNumber(), 3);
    // -1 deletes the component's own value and is not stored, so the getter goes back to what the
    // assembly offers: nothing here, hence 0.
    pPlain->SetPhaseNumber(-1);
    EXPECT_FALSE(pPlain->HasOwnProperty("PhaseNumber"));
    EXPECT_EQ(pPlain->GetPhaseNumber(), 0);

    // The part offers phase 2. An own value of 1 hides it, and removing that value brings the 2
    // back.
    auto pFromRecord = ComponentOf(2);
    pFromRecord->SetPhaseNumber(1);
    EXPECT_EQ(pFromRecord->GetPhaseNumber(), 1);
    pFromRecord->SetPhaseNumber(-1);
    EXPECT_EQ(pFromRecord->GetPhaseNumber(), 2);
}

TEST_F(CablesTest, FlexibleCoresIsWrittenOnOrRemoved)
{
    maps.AddPart("Q", {{"DeviceType", "CircuitBreaker"}, {"CableType", "FG7"}, {"CableCode", "R"}});
    maps.AddAssembly(1, "Q");
    auto pDevice = ComponentOf(1);
    EXPECT_FALSE(pDevice->IsFlexibleCores());
    pDevice->SetFlexibleCores(true);
    EXPECT_EQ(pDevice->GetPropertyMap().at("FlexibleCores"), "On");
    EXPECT_TRUE(pDevice->IsFlexibleCores());
    // The switch is recognised in any mix of upper and lower case, though it is written as "On".
    pDevice->SetProperty("FlexibleCores", "oN");
    EXPECT_TRUE(pDevice->IsFlexibleCores());
    // Switching off removes the key and does not write "Off", so the component is left without an
    // own value.
    pDevice->SetFlexibleCores(false);
    EXPECT_FALSE(pDevice->HasOwnProperty("FlexibleCores"));
    EXPECT_FALSE(pDevice->IsFlexibleCores());

    // The cable type and code are never set on the component, so both are read from its part.
    EXPECT_EQ(pDevice->GetCableType(), "FG7");
    EXPECT_EQ(pDevice->GetCableCode(), "R");
}

}  // namespace
