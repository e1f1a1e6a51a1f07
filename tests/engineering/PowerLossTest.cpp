/*
 * Builds small device trees in a panel, runs the power loss calculation on them and reads the
 * results back as formatted property texts. The fixture's constructor registers the device kinds
 * and the panel's temperatures. A test then places components by number, calls CalcPowerLoss(1) to
 * fill in the derived values and may call CalcPowerLoss(0) to take them out again. The calculation
 * also puts temporary cable components into the panel, so the tests look these up by name.
 * Expected numbers are worked by hand from the ratings of the kinds, so changing a rating in the
 * constructor shifts results in several tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "drawing/Paper.h"
#include "engineering/PowerLoss.h"
#include "model/Component.h"
#include "model/Panel.h"
#include "platform/Text.h"
#include "resources/StringIds.h"
#include "support/ExpectProperties.h"
#include "support/PanelFixture.h"
#include "support/ScopedResString.h"

namespace {

constexpr std::uint16_t kMainSwitch = 1;  // 3 poles, 40 A
constexpr std::uint16_t kBreaker = 2;     // 1 pole, 16 A
constexpr std::uint16_t kOutput = 3;
constexpr std::uint16_t kCabinet = 4;      // 60 W at 20 degrees
constexpr std::uint16_t kSmallSwitch = 5;  // 3 poles, 10 A

class PowerLossTest : public PanelFixture, public ::testing::Test {
protected:
    // The two temperatures set on the panel match the suffixes of the rating keys given to the
    // kinds: 45 for the devices and 20 for the cabinet. Change one without the other and the
    // expected currents and the 60 W no longer follow from the kinds.
    PowerLossTest()
    {
        Kind(kMainSwitch, DEVTYPE_SWITCH_DISCONNECTOR,
             {{"NumberOfPoles", "3"},
              {"RatedCurrent", "40"},
              {"OperatingRatedCurrent45", "40.00"},
              {"PolePowerLoss", "2.50"},
              {"PowerLoss", "0"}});
        Kind(kBreaker, DEVTYPE_CIRCUIT_BREAKER,
             {{"NumberOfPoles", "1"},
              {"RatedCurrent", "16"},
              {"OperatingRatedCurrent45", "16.00"},
              {"PolePowerLoss", "1.20"}});
        Kind(kOutput, DEVTYPE_OUTPUT);
        // The cabinet carries its permitted loss under a current key. The value 60.00 comes back
        // as PowerLossRated "60.00W".
        Kind(kCabinet, DEVTYPE_CABINET, {{"OperatingRatedCurrent20", "60.00"}});
        Kind(kSmallSwitch, DEVTYPE_SWITCH_DISCONNECTOR,
             {{"NumberOfPoles", "3"}, {"RatedCurrent", "10"}, {"OperatingRatedCurrent45", "10.00"}});
        panel.SetProperty("ApplicationTemperature", "45.00");
        panel.SetProperty("OperatingTemperature", "20.00");
        panel.SetProperty("PowerLossAutomaticMode", "On");
    }

    // A 3-pole main switch feeding three single-pole breakers, each with its output, in a cabinet.
    void BuildSmallPanel()
    {
        // Component numbers are fixed here and used directly by the tests: 0 is the cabinet, 1 the
        // main switch, 2, 4 and 6 the breakers, and 3, 5 and 7 their outputs.
        CVoNode& cabinet = Place(Cabinet(), 0, kCabinet, {{"DeviceName", "A1"}});
        CVoNode& main = Place(Circuit(), 1, kMainSwitch, {{"DeviceName", "Q1"}});
        Hang(cabinet, 1);
        for (int i = 0; i < 3; ++i) {
            // For i = 1 this gives breaker 4, named Q3, with its output at 5.
            const std::uint16_t breaker = static_cast<std::uint16_t>(2 + 2 * i);
            const std::string name = "Q" + std::to_string(2 + i);
            CVoNode& node = Place(main, breaker, kBreaker, {{"DeviceName", name.c_str()}});
            Hang(cabinet, breaker);
            // The output is placed below its breaker but not hung in the cabinet, unlike the
            // switch and the breakers.
            Place(node, static_cast<std::uint16_t>(breaker + 1), kOutput);
        }
    }

    // The pointers are borrowed from the panel. CalcPowerLoss(0) removes the cables, so call this
    // again after each calculation instead of keeping the result.
    std::vector<CVoComponent*> Cables() const
    {
        std::vector<CVoComponent*> cables;
        for (const auto& [id, component] : panel.GetComponents()) {
            if (component->GetDeviceType() == DEVTYPE_CABLE)
                cables.push_back(component.get());
        }
        return cables;
    }

    // The name tells the kinds of cable apart: ";Q1" is the supply of Q1, "Q1;Q2" runs between two
    // devices and "Q2;x;" goes out from Q2. The result is null if no cable has the name, so tests
    // assert on it before use.
    CVoComponent* CableNamed(const std::string& strName) const
    {
        for (CVoComponent* cable : Cables()) {
            if (cable->GetDeviceName() == strName)
                return cable;
        }
        return nullptr;
    }

    // The language code decides whether losses are calculated at all: with "ITA" the same panel
    // gets neither cables nor losses, as a later test shows.
    ScopedResString m_english{IDS_LANGUAGE_CODE, "ENG"};
};

// Three equal phases have no unbalance, so 10, 10, 10 stays at 10 A and nothing is appended. For
// 16, 0, 0 the unbalance is 16, which adds a second 256 under the root: the square root of 512 / 3
// is about 13.06. An empty array gives 0 without dividing by its size.
TEST(PhaseRmsCurrentTest, CombinesThePhasesWithTheirUnbalance)
{
    struct Case {
        std::vector<float> phases;
        float expected;
        std::size_t size;
    };
    const Case cases[] = {
        {{10, 10, 10}, 10.0f, 3},
        {{16, 0, 0}, std::sqrt((256.0f + 256.0f) / 3.0f), 4},
        {{6}, 6.0f, 1},
        {{}, 0.0f, 0},
    };
    // Each case is copied because the call appends to the array it is given.
    for (Case c : cases) {
        EXPECT_FLOAT_EQ(CalcPhaseRmsCurrent(c.phases), c.expected);
        EXPECT_EQ(c.phases.size(), c.size) << "the unbalance is appended to the caller's array";
    }
}

// The result is a text with two decimals, and an empty text stands for a cross-section without a
// value. There is no interpolation: 2.0 gives nothing although 1.0 and 2.5 are known. True selects
// flexible cores, and the two columns differ in which sizes they hold, as 1.0 has a value only
// when flexible.
TEST(ConductorResistanceTest, OnlyTheTableCrossSectionsHaveAValue)
{
    EXPECT_EQ(LookupConductorResistance(2.5f, true), "9.85");
    EXPECT_EQ(LookupConductorResistance(2.5f, false), "8.89");
    EXPECT_EQ(LookupConductorResistance(1.0f, true), "24.00");
    EXPECT_EQ(LookupConductorResistance(1.0f, false), "");
    EXPECT_EQ(LookupConductorResistance(25.0f, false), "0.87");
    EXPECT_EQ(LookupConductorResistance(2.0f, true), "");
    EXPECT_EQ(LookupConductorResistance(0.0f, true), "");
}

TEST_F(PowerLossTest, ASmallPanelGetsItsLoadsLossesAndCables)
{
    BuildSmallPanel();
    panel.CalcPowerLoss(1);

    // The three single-pole breakers are spread over the phases.
    EXPECT_EQ(panel.GetComponent(2)->GetPhaseNumber(), 1);
    EXPECT_EQ(panel.GetComponent(4)->GetPhaseNumber(), 2);
    EXPECT_EQ(panel.GetComponent(6)->GetPhaseNumber(), 3);
    // Each phase carries one 16 A breaker, so the main switch runs at 16 A. Its factor would be 40
    // / 16 = 2.5 and is held at 1.
    EXPECT_EQ(panel.GetComponent(1)->GetProperty("OperatingRatedCurrent"), "16.00");
    EXPECT_EQ(panel.GetComponent(1)->GetProperty("ConcurrencyFactor"), "1.000");
    for (const char* key : {"TotalLoadPhase1", "TotalLoadPhase2", "TotalLoadPhase3"})
        EXPECT_EQ(panel.GetProperty(key), "16.00A") << key;

    // 0.16 x 3 x 2.5 for the main switch, 1.2 for each breaker.
    EXPECT_EQ(panel.GetComponent(1)->GetProperty("PowerLossTotal"), "1.20");
    // The 0.16 is (16 / 40) squared, the load of the main switch against its rating. The
    // components add up to 1.20 + 3 x 1.20 = 4.80.
    EXPECT_EQ(panel.GetProperty("PowerLossComponents"), "4.80");
    // Devices with the same output current share one entry: their names joined by commas, then a
    // semicolon and the current.
    EXPECT_EQ(panel.GetProperty("RatedOutputCurrent"), "\tQ2, Q3, Q4;16.00");

    // The supply cable (10 mm², 250 mm) and one outgoing cable per breaker (2.5 mm², 250 mm).
    ASSERT_EQ(Cables().size(), 7u);
    // The seven cables are one supply, three from the main switch to the breakers and three
    // outgoing ones.
    const CVoComponent* supply = CableNamed(";Q1");
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->GetProperty("SizeOfCores"), "10.00");
    EXPECT_EQ(supply->GetProperty("Length"), "250.00");
    EXPECT_EQ(supply->GetProperty("Resistance"), "2.20");
    // 16² x 3 cores x 0.0022 x 0.25 m = 0.4224.
    EXPECT_EQ(supply->GetProperty("PowerLossTotal"), "0.42");
    const CVoComponent* outgoing = CableNamed("Q2;x;");
    ASSERT_NE(outgoing, nullptr);
    EXPECT_EQ(outgoing->GetProperty("SizeOfCores"), "2.50");
    // 16² x 1 core x 0.00889 x 0.25 m = 0.569, with the value for rigid cores.
    EXPECT_EQ(outgoing->GetProperty("PowerLossTotal"), "0.57");
    // The outgoing cable refers to the output it serves, component 3. That output receives the
    // chosen core size too, there with its unit.
    EXPECT_EQ(outgoing->GetProperty("ComponentID"), "3");
    EXPECT_EQ(panel.GetComponent(3)->GetProperty("SizeOfCores"), "2.50mm");
    const CVoComponent* internal = CableNamed("Q1;Q2");
    ASSERT_NE(internal, nullptr);
    EXPECT_EQ(internal->GetSourceID(), 1);
    EXPECT_EQ(internal->GetDestinationID(), 2);

    // The wires give 0.42 + 3 x 0.57 = 2.13, so the cables between the devices add nothing to the
    // sum. With the components that makes 4.80 + 2.13 = 6.93, and 60.00 - 6.93 leaves 53.07.
    ExpectProperties(panel, {{"PowerLossWires", "2.13"},
                             {"PowerLossTotal", "6.93W"},
                             {"PowerLossRated", "60.00W"},
                             {"PowerLossAvailable", "53.07W"},
                             {"PowerLossStatus", "OK"}});

    EXPECT_EQ(panel.GetComponent(1)->GetProperty("Mounted"), "A1");
    EXPECT_EQ(panel.GetComponent(3)->GetProperty("OutputComponent"), "Q2");
    EXPECT_EQ(panel.GetComponent(3)->GetProperty("RatedCurrent"), "16A");
}

TEST_F(PowerLossTest, ASecondCalculationGivesTheSameResult)
{
    BuildSmallPanel();
    panel.CalcPowerLoss(1);
    // This has to be a copy, since the next calculation writes into the panel's own map.
    const PropertyMap first = panel.GetProperties();
    const std::size_t components = panel.GetComponents().size();
    panel.CalcPowerLoss(1);
    EXPECT_EQ(panel.GetProperties(), first);
    EXPECT_EQ(panel.GetComponents().size(), components) << "the temporary cables are made once";

    // Removing and calculating again must also arrive at the same values, so nothing left over
    // from the first run may feed into the second.
    panel.CalcPowerLoss(0);
    panel.CalcPowerLoss(1);
    EXPECT_EQ(panel.GetProperties(), first);
}

TEST_F(PowerLossTest, MissingCabinetDrawingsAreMadeForTheCoreLengthsAndCompleteOnesKept)
{
    BuildSmallPanel();
    ASSERT_TRUE(panel.GetCabinetPages().empty());
    panel.CalcPowerLoss(1);
    ASSERT_EQ(panel.GetCabinetPages().size(), 6u);
    // Only the address is kept, to prove that the later runs reuse this very page instead of
    // making an equal one. The pages outlive CalcPowerLoss(0), unlike the cables.
    const CVoPaper* lengths = panel.GetCabinetPages()[5].get();
    panel.CalcPowerLoss(0);
    panel.CalcPowerLoss(1);
    ASSERT_EQ(panel.GetCabinetPages().size(), 6u);
    EXPECT_EQ(panel.GetCabinetPages()[5].get(), lengths);
}

TEST_F(PowerLossTest, RemovingLeavesNoDerivedValueBehind)
{
    BuildSmallPanel();
    panel.CalcPowerLoss(1);
    panel.CalcPowerLoss(0);
    EXPECT_TRUE(Cables().empty());
    for (const char* key : {"PowerLossTotal", "PowerLossStatus", "TotalLoadPhase1", "RatedOutputCurrent"})
        EXPECT_EQ(panel.GetProperty(key), "") << key;
    // These keys must be gone from the component itself; an empty value left behind would fail
    // here.
    EXPECT_FALSE(panel.GetComponent(1)->HasOwnProperty("Mounted"));
    EXPECT_FALSE(panel.GetComponent(1)->HasOwnProperty("OperatingRatedCurrent"));
    EXPECT_FALSE(panel.GetComponent(3)->HasOwnProperty("OutputComponent"));
}

// 10² x 3 x 0.00985 x 20 m for a flexible 2.5 mm² supply of 20 m.
TEST_F(PowerLossTest, TheWireLossFollowsCurrentCoresResistanceAndLength)
{
    // The device's own core properties replace the automatic size and the 250 mm length for its
    // supply cable. FlexibleCores selects 9.85 instead of 8.89; with rigid cores the loss would be
    // 53.34.
    CVoNode& main = Place(
        Circuit(), 0, kSmallSwitch,
        {{"DeviceName", "Q1"}, {"SizeOfCores", "2.50mm"}, {"LengthOfCores", "20000.00mm"}, {"FlexibleCores", "On"}});
    Place(main, 1, kOutput);
    panel.CalcPowerLoss(1);
    const CVoComponent* supply = CableNamed(";Q1");
    ASSERT_NE(supply, nullptr);
    EXPECT_EQ(supply->GetProperty("OperatingCurrent"), "10.00");
    EXPECT_EQ(supply->GetProperty("PowerLossTotal"), "59.10");
    EXPECT_EQ(panel.GetProperty("PowerLossStatus"), "") << "no cabinet: no status";
    EXPECT_EQ(panel.GetProperty("PowerLossRated"), "");
}

// A loss of 0 W lies far below the 60 W of the cabinet, yet the status is "Failed". The check
// therefore asks for more than a loss within the limit.
TEST_F(PowerLossTest, APanelWithoutLossFailsItsCheck)
{
    Place(Cabinet(), 0, kCabinet, {{"DeviceName", "A1"}});
    panel.CalcPowerLoss(1);
    EXPECT_EQ(panel.GetProperty("PowerLossTotal"), "0.00W");
    EXPECT_EQ(panel.GetProperty("PowerLossStatus"), "Failed");
}

TEST_F(PowerLossTest, WithoutThePowerLossOnlyMountingAndOutputsAreFilled)
{
    BuildSmallPanel();
    // This replaces the fixture's English code until the test ends, so the removal below runs
    // under it as well and still has to clear the mounting and output values.
    ScopedResString italian(IDS_LANGUAGE_CODE, "ITA");
    panel.CalcPowerLoss(1);
    EXPECT_TRUE(Cables().empty());
    EXPECT_EQ(panel.GetProperty("PowerLossTotal"), "");
    EXPECT_FALSE(panel.GetComponent(1)->HasOwnProperty("OperatingRatedCurrent"));
    EXPECT_EQ(panel.GetComponent(1)->GetProperty("Mounted"), "A1");
    EXPECT_EQ(panel.GetComponent(3)->GetProperty("OutputComponent"), "Q2");
    panel.CalcPowerLoss(0);
    EXPECT_FALSE(panel.GetComponent(3)->HasOwnProperty("OutputComponent"));
}

TEST_F(PowerLossTest, AutomaticFactorsAreRatingOverLoadAtMostOne)
{
    // Against the 40 A main switch these loads give 40 / 80 = 0.500 and 40 / 20 = 2, which is cut
    // to 1.000.
    Kind(10, DEVTYPE_CIRCUIT_BREAKER, {{"NumberOfPoles", "3"}, {"OperatingRatedCurrent45", "80.00"}});
    Kind(11, DEVTYPE_CIRCUIT_BREAKER, {{"NumberOfPoles", "3"}, {"OperatingRatedCurrent45", "20.00"}});
    CVoNode& main = Place(Circuit(), 0, kMainSwitch, {{"DeviceName", "Q1"}});
    CVoNode& load = Place(main, 1, 10, {{"DeviceName", "Q2"}});
    Place(load, 2, kOutput);
    panel.CalcPowerLoss(1);
    EXPECT_EQ(panel.GetComponent(0)->GetProperty("ConcurrencyFactor"), "0.500");
    panel.CalcPowerLoss(0);

    // The same component is switched to the smaller kind after the first results were removed, so
    // the second factor can't be a leftover.
    panel.GetComponent(1)->SetAssemblyID(11);
    panel.CalcPowerLoss(1);
    EXPECT_EQ(panel.GetComponent(0)->GetProperty("ConcurrencyFactor"), "1.000");
}

// The load keeps the phase it was given instead of being spread automatically, as the breakers of
// the small panel are.
TEST_F(PowerLossTest, ASinglePoleLoadWithAPhaseAddsToThatPhaseOnly)
{
    CVoNode& main = Place(Circuit(), 0, kMainSwitch, {{"DeviceName", "Q1"}});
    CVoNode& load = Place(main, 1, kBreaker, {{"DeviceName", "Q2"}, {"PhaseNumber", "2"}});
    Place(load, 2, kOutput);
    panel.CalcPowerLoss(1);
    EXPECT_EQ(panel.GetProperty("TotalLoadPhase1"), "0.00A");
    EXPECT_EQ(panel.GetProperty("TotalLoadPhase2"), "16.00A");
    EXPECT_EQ(panel.GetComponent(1)->GetPhaseNumber(), 2);
}

// Pole counts of 0 or far beyond any device come from damaged catalogs or files: the feeding
// device gets no current and a factor of 0, and no array is sized by the count.
class DamagedPoleCountTest : public PowerLossTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DamagedPoleCountTest, GivesNoCurrentAndNoGiantArrays)
{
    Kind(20, DEVTYPE_CIRCUIT_BREAKER, {{"NumberOfPoles", GetParam()}, {"OperatingRatedCurrent45", "25.00"}});
    CVoNode& main = Place(Circuit(), 0, 20, {{"DeviceName", "Q1"}});
    CVoNode& load = Place(main, 1, kBreaker, {{"DeviceName", "Q2"}});
    Place(load, 2, kOutput);
    panel.CalcPowerLoss(1);
    const CVoComponent& feeder = *panel.GetComponent(0);
    // An exact result is expected only for 0 poles. For the other counts it is enough that the
    // calculation ends with a number.
    if (std::string(GetParam()) == "0") {
        EXPECT_EQ(feeder.GetProperty("OperatingRatedCurrent"), "0.00");
        EXPECT_EQ(feeder.GetProperty("ConcurrencyFactor"), "0.000");
    }
    EXPECT_FALSE(std::isnan(AtoF(panel.GetProperty("PowerLossTotal"))));
}

// An array of 2000000000 floats would take 8 GB, and -5 turned into an unsigned size would be
// larger still.
INSTANTIATE_TEST_SUITE_P(Counts, DamagedPoleCountTest, ::testing::Values("0", "2000000000", "-5"));

}  // namespace
