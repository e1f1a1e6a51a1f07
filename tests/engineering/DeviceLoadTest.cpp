/*
 * Checks how a device gets its load values and layout switches from three layers of properties. A
 * part record and an assembly with overrides go into the fixture's maps, and the device refers to
 * them through its assembly ID; its own properties lie on top. The Update methods called here
 * write their result as text into the device's own properties. The derating cases interpolate an
 * operating rated current from record keys that end in a temperature.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "support/PublishedProjectMaps.h"

namespace {

class DeviceLoadTest : public testing::Test {
protected:
    // Runs again for DeratingTest, which inherits it as its own suite set-up, so the registration
    // must stand being repeated.
    static void SetUpTestSuite() { RegisterModelClasses(); }

    // A device of a new assembly of part "Q" + ID, whose record holds the properties.
    std::unique_ptr<CVoComponent> MakeDevice(std::uint16_t nID, PublishedProjectMaps::Properties record,
                                             PublishedProjectMaps::Properties overrides = {})
    {
        const std::string partnumber = "Q" + std::to_string(nID);
        maps.AddPart(partnumber, record);
        maps.AddAssembly(nID, partnumber, overrides);
        auto device = std::make_unique<CVoComponent>();
        device->SetAssemblyID(nID);
        return device;
    }

    // Gives the live record, not a copy, so a test that compares before and after must copy it
    // first. An ID without a record makes at throw.
    const PropertyMap& RecordOf(std::uint16_t nID)
    {
        return maps.parts.at("Q" + std::to_string(nID))->GetPropertyMap();
    }

    static std::string OperatingRatedCurrentAt(CVoComponent& device, float fTemperature)
    {
        device.UpdateOperatingRatedCurrent(fTemperature);
        return device.GetProperty("OperatingRatedCurrent");
    }

    PublishedProjectMaps maps;
};

TEST_F(DeviceLoadTest, PoleCountsAndLoadedPolesFollowThePoleText)
{
    // "N" and "PE" add to the count but not to the number: "3P+N+PE" has 3 poles and a count of 5.
    // The neutral is loaded in "1P+N", which gives 2, but not beside three phases and not in
    // "1P+N+PE", which gives 1. Case matters, so "1p+n" counts as a single pole.
    const struct {
        const char* poles;
        int number;
        int count;
        const char* loaded;
    } cases[] = {
        {"1P", 1, 1, "1"},    {"2P", 2, 2, "2"},      {"3P", 3, 3, "3"},   {"4P", 4, 4, "4"},    {"1N", 1, 2, "2"},
        {"1P+N", 1, 2, "2"},  {"3N", 3, 4, "3"},      {"3P+N", 3, 4, "3"}, {"1N+PE", 1, 3, "1"}, {"1P+N+PE", 1, 3, "1"},
        {"3N+PE", 3, 5, "3"}, {"3P+N+PE", 3, 5, "3"}, {"", 0, 0, "0"},     {"1p+n", 1, 1, "1"},  {"2P+pe", 2, 2, "2"},
    };
    std::uint16_t nID = 1;
    for (const auto& c : cases) {
        auto pDevice = MakeDevice(nID++, {{"DeviceType", "CircuitBreaker"}, {"NumberOfPoles", c.poles}});
        EXPECT_EQ(pDevice->GetNumberOfPoles(), c.number) << c.poles;
        EXPECT_EQ(pDevice->GetPoleCount(), c.count) << c.poles;
        pDevice->UpdateNumberOfLoadedPoles();
        EXPECT_EQ(pDevice->GetPropertyMap().at("NumberOfLoadedPoles"), c.loaded) << c.poles;
        EXPECT_EQ(pDevice->GetNumberOfLoadedPoles(), std::stoi(c.loaded)) << c.poles;
    }
}

TEST_F(DeviceLoadTest, RatedValuesReadTheirLeadingWholeNumber)
{
    auto pDevice = MakeDevice(1, {{"RatedCurrent", "16.8A"}, {"RatedVoltage", " 400V"}});
    EXPECT_EQ(pDevice->GetRatedCurrent(), 16);
    EXPECT_EQ(pDevice->GetRatedVoltage(), 400);
    // An empty own value hides the record's "16.8A" instead of falling back to it, and empty text
    // reads as 0.
    pDevice->SetProperty("RatedCurrent", "");
    EXPECT_EQ(pDevice->GetRatedCurrent(), 0);
}

TEST_F(DeviceLoadTest, WrittenValuesTakeTheirTextForms)
{
    auto pDevice = MakeDevice(1, {});
    pDevice->SetConcurrencyFactor(0.8);
    pDevice->SetOperatingCurrent(12.5);
    pDevice->SetPowerLossTotal(3.14159);
    pDevice->SetOperatingRatedCurrent(20);
    pDevice->SetMounted("Mounted");
    const PropertyMap& own = pDevice->GetPropertyMap();
    // The factor keeps three decimals, the currents and the loss two. Reading back uses this text,
    // so 3.14159 returns as 3.14.
    EXPECT_EQ(own.at("ConcurrencyFactor"), "0.800");
    EXPECT_EQ(own.at("OperatingCurrent"), "12.50");
    EXPECT_EQ(own.at("PowerLossTotal"), "3.14");
    EXPECT_EQ(own.at("OperatingRatedCurrent"), "20.00");
    EXPECT_EQ(own.at("Mounted"), "Mounted");
    EXPECT_FLOAT_EQ(pDevice->GetConcurrencyFactor(), 0.8f);
    EXPECT_DOUBLE_EQ(pDevice->GetOperatingCurrent(), 12.5);
    EXPECT_FLOAT_EQ(pDevice->GetPowerLossTotal(), 3.14f);
    EXPECT_DOUBLE_EQ(pDevice->GetOperatingRatedCurrent(), 20.0);
}

TEST_F(DeviceLoadTest, LayoutSwitchesAreWrittenOnOrRemoved)
{
    auto pDevice = MakeDevice(1, {{"PageBreak", "on"}});
    EXPECT_TRUE(pDevice->IsPageBreak());
    // Switching off erases the own value and writes no "Off", so it cannot turn off what the
    // record turns on; an explicit own "Off" can.
    pDevice->SetPageBreak(false);
    EXPECT_FALSE(pDevice->HasOwnProperty("PageBreak"));
    // Removing the own value lets the record's show again.
    EXPECT_TRUE(pDevice->IsPageBreak());
    pDevice->SetProperty("PageBreak", "Off");
    EXPECT_FALSE(pDevice->IsPageBreak());

    EXPECT_FALSE(pDevice->IsForceNewRail());
    pDevice->SetForceNewRail(true);
    EXPECT_EQ(pDevice->GetPropertyMap().at("ForceNewRail"), "On");
    EXPECT_TRUE(pDevice->IsForceNewRail());
    pDevice->SetForceNewRail(false);
    EXPECT_FALSE(pDevice->HasOwnProperty("ForceNewRail"));
    EXPECT_FALSE(pDevice->IsForceNewRail());
}

TEST_F(DeviceLoadTest, PowerLossesAreTakenOverFromTheAssemblyUnlessEmpty)
{
    // The assembly's 3.456 wins over the record's 2.5 and is stored as "3.46". The pole loss has
    // no override, so the record's 1.234 becomes "1.23".
    auto pDevice = MakeDevice(1, {{"PolePowerLoss", "1.234"}, {"PowerLoss", "2.5"}}, {{"PowerLoss", "3.456"}});
    pDevice->UpdatePolePowerLoss();
    pDevice->UpdatePowerLoss();
    EXPECT_EQ(pDevice->GetPropertyMap().at("PolePowerLoss"), "1.23");
    EXPECT_EQ(pDevice->GetPropertyMap().at("PowerLoss"), "3.46");
    EXPECT_DOUBLE_EQ(pDevice->GetPowerLoss(), 3.46);
    EXPECT_DOUBLE_EQ(pDevice->GetPolePowerLoss(), 1.23);

    auto pEmpty = MakeDevice(2, {{"PolePowerLoss", ""}});
    // An empty source must not erase an own value, and a property found in neither lower layer
    // must not create one.
    pEmpty->SetProperty("PolePowerLoss", "7.00");
    pEmpty->UpdatePolePowerLoss();
    pEmpty->UpdatePowerLoss();
    EXPECT_EQ(pEmpty->GetPropertyMap().at("PolePowerLoss"), "7.00");
    EXPECT_FALSE(pEmpty->HasOwnProperty("PowerLoss"));

    CVoComponent orphan;
    orphan.SetAssemblyID(99);
    orphan.UpdatePowerLoss();
    EXPECT_TRUE(orphan.GetPropertyMap().empty());
}

class DeratingTest : public DeviceLoadTest {
protected:
    // The table has points at 30, 50, 70 and 80. The plain "OperatingRatedCurrent" carries no
    // temperature and is no point, so its 25 must not turn up in a result.
    std::unique_ptr<CVoComponent> MakeTableDevice(std::uint16_t nID = 1)
    {
        return MakeDevice(nID, {{"DeviceType", "CircuitBreaker"},
                                {"OperatingRatedCurrent", "25"},
                                {"OperatingRatedCurrent30", "20"},
                                {"OperatingRatedCurrent50", "16"},
                                {"OperatingRatedCurrent70", "16"},
                                {"OperatingRatedCurrent 80 ", "10.5"}});
    }
};

TEST_F(DeratingTest, InterpolatesBetweenTheNearestTablePoints)
{
    // 33 lies 3/20 of the way from 30 to 50, so 20 - 4 * 3/20 gives 19.40. 75 lies halfway from 70
    // to 80, so the mean of 16 and 10.5 gives 13.25.
    const struct {
        float temperature;
        const char* expected;
    } cases[] = {
        {30.0f, "20.00"},  // exact entry
        {30.9f, "20.00"},  // the key is built from the truncated temperature
        {40.0f, "18.00"}, {45.0f, "17.00"}, {35.0f, "19.00"}, {33.0f, "19.40"},  // no rounding to whole amperes
        {40.7f, "18.00"},                    // read at the truncated temperature as the exact entries are
        {50.0f, "16.00"}, {60.0f, "16.00"},  // flat stretch
        {65.0f, "16.00"}, {75.0f, "13.25"},  // the table key may carry blanks and decimals
    };
    for (const auto& c : cases) {
        auto pDevice = MakeTableDevice();
        EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, c.temperature), c.expected) << c.temperature;
    }
}

TEST_F(DeratingTest, TableValuesWithDecimalsInterpolateAsTheyAre)
{
    auto pDevice = MakeDevice(1, {{"OperatingRatedCurrent30", "20.9"}, {"OperatingRatedCurrent50", "16.9"}});
    // Halfway between 20.9 and 16.9 is 18.90; cutting both points to whole numbers first would
    // give 18.00.
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 40.0f), "18.90");
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 30.0f), "20.90");
}

TEST_F(DeratingTest, TemperaturesOutsideTheTableGiveZero)
{
    for (const float fTemperature : {29.0f, 80.5f, 100.0f, -10.0f}) {
        auto pDevice = MakeTableDevice();
        EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, fTemperature), "0.00") << fTemperature;
    }
    // The plain rated current of 25 is no fallback for a missing table.
    auto pWithoutTable = MakeDevice(2, {{"DeviceType", "CircuitBreaker"}, {"OperatingRatedCurrent", "25"}});
    EXPECT_EQ(OperatingRatedCurrentAt(*pWithoutTable, 40.0f), "0.00");
}

TEST_F(DeratingTest, ThePartRecordIsOnlyRead)
{
    auto pDevice = MakeTableDevice();
    const PropertyMap before = RecordOf(1);
    for (const float fTemperature : {40.0f, 60.0f, 90.0f, 10.0f, 33.3f})
        pDevice->UpdateOperatingRatedCurrent(fTemperature);
    EXPECT_EQ(RecordOf(1), before);

    // A value computed outside the table must not become a table point for later calls.
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 85.0f), "0.00");
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 75.0f), "13.25");
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 25.0f), "0.00");
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 35.0f), "19.00");
}

TEST_F(DeratingTest, AssemblyOverridesOfTheTableComeFirst)
{
    // At 45 the neighbours are 30 with the record's 20 and 50 with the assembly's 12, so 20 - 8 *
    // 15/20 gives 14.00. If the assembly's 40 were a point too, the result would be 14.75.
    auto pDevice = MakeDevice(1, {{"OperatingRatedCurrent30", "20"}, {"OperatingRatedCurrent50", "16"}},
                              {{"OperatingRatedCurrent40", "17.5"}, {"OperatingRatedCurrent50", "12"}});
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 40.0f), "17.50");
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 50.0f), "12.00");
    // The record gives the table points, the assembly their values.
    EXPECT_EQ(OperatingRatedCurrentAt(*pDevice, 45.0f), "14.00");
}

TEST_F(DeratingTest, WithoutAssemblyOrRecordThePreviousValueStays)
{
    CVoComponent orphan;
    orphan.SetAssemblyID(99);
    // A value set beforehand tells "kept" apart from the "0.00" that a device with a record but no
    // table gets.
    orphan.SetOperatingRatedCurrent(21);
    EXPECT_EQ(OperatingRatedCurrentAt(orphan, 40.0f), "21.00");

    // The assembly exists, but its part has no record. Interpolating at 40 needs points from a
    // record, so the 22.00 stays.
    maps.AddAssembly(2, "unknown", {{"OperatingRatedCurrent30", "19"}});
    CVoComponent unknownPart;
    unknownPart.SetAssemblyID(2);
    unknownPart.SetOperatingRatedCurrent(22);
    EXPECT_EQ(OperatingRatedCurrentAt(unknownPart, 40.0f), "22.00");
    // An exact entry of the assembly is still taken.
    EXPECT_EQ(OperatingRatedCurrentAt(unknownPart, 30.0f), "19.00");
}

}  // namespace
