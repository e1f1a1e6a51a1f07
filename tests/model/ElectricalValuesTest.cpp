/*
 * Checks that a consumer's power, current, voltage and power factor stay consistent when one of
 * them is edited. The values live as texts in the component's properties; a setter writes its own
 * value and then the ones that depend on it. Each row gives the starting texts, one edit and all
 * four resulting texts, so a change to a value that should have stayed also fails. Two separate
 * tests cover reading: numbers are taken from the start of the resolved text, while the factor is
 * read from the component alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "model/Component.h"
#include "model/DeviceTables.h"
#include "support/ProjectComponents.h"

namespace {

// Selects the one setter a row calls; what gets derived depends on it, since a current edit
// computes the power and the other three compute the current.
enum class Edit { Power, Current, Voltage, CosinePhi };

struct ElectricalCase {
    const char* name;
    // Decides the formula: from 400 V the three-phase one applies, below it the single-phase one.
    // At 399.99 V the factor 0.50 is ignored and 3999.9 W gives 10.00 A.
    const char* voltage;
    // Empty: the component has no factor of its own.
    const char* cosinePhi;
    // The power before the edit. Voltage and factor edits keep it and derive the current from it:
    // 6928 W moved to 400 V without an own factor gives 10.00 A.
    const char* power;
    Edit edit;
    // Passed unrounded, but the setter continues with the stored two decimals: 1.004 W is kept as
    // 1.00W, and at 0.01 V that gives 100.00 A, not 100.40 A.
    double value;
    // After a current edit this is voltage times current, for three phases also times the square
    // root of 3 and the factor: 400 × 16 × 1.732 × 0.9 gives 9976.61W. A zero voltage or factor
    // simply gives 0.00W.
    const char* expectedPower;
    // Power divided by voltage, for three phases also by the square root of 3 and the factor:
    // 10000 / (400 × 1.732 × 0.9) gives 16.04A. Zero voltage, or a three-phase factor of zero or
    // less, gives 0.00A instead of a division; a negative voltage still divides and gives a
    // negative current.
    const char* expectedCurrent;
    const char* expectedVoltage;
    // A three-phase calculation gives a component without its own factor "1.00"; a single-phase
    // one leaves it without.
    const char* expectedCosinePhi;
};

void PrintTo(const ElectricalCase& row, std::ostream* out) { *out << row.name; }

class ElectricalValuesTest : public testing::TestWithParam<ElectricalCase> {};

TEST_P(ElectricalValuesTest, EditKeepsPowerCurrentVoltageAndFactorConsistent)
{
    const ElectricalCase& row = GetParam();
    ProjectComponents maps;
    CVoComponent& consumer = maps.Add(1, DEVTYPE_CONSUMER, {}, {{"Voltage", row.voltage}, {"Power", row.power}});
    // An empty text would still be a write, and several rows need a component that has no factor
    // at all.
    if (*row.cosinePhi != '\0')
        consumer.SetProperty("CosinePi", row.cosinePhi);

    switch (row.edit) {
    case Edit::Power:
        consumer.SetPower(row.value);
        break;
    case Edit::Current:
        consumer.SetCurrent(row.value);
        break;
    case Edit::Voltage:
        consumer.SetVoltage(row.value);
        break;
    case Edit::CosinePhi:
        consumer.SetCosinePhi(row.value);
        break;
    }

    // The starting properties hold no current, so the current read here was written by the edit.
    EXPECT_EQ(consumer.GetProperty("Power"), row.expectedPower);
    EXPECT_EQ(consumer.GetProperty("Current"), row.expectedCurrent);
    EXPECT_EQ(consumer.GetProperty("Voltage"), row.expectedVoltage);
    EXPECT_EQ(consumer.GetProperty("CosinePi"), row.expectedCosinePhi);
}

// An empty factor means the component has none of its own, before or after the edit.
const ElectricalCase kCases[] = {
    // Single phase: the factor is not used and not created by a power edit.
    {"PowerAtSinglePhase", "230.00V", "", "0.00W", Edit::Power, 2300, "2300.00W", "10.00A", "230.00V", ""},
    {"PowerAtSinglePhaseIgnoresFactor", "230.00V", "0.50", "0.00W", Edit::Power, 2300, "2300.00W", "10.00A", "230.00V",
     "0.50"},
    {"JustBelowThreePhaseIsSinglePhase", "399.99V", "0.50", "0.00W", Edit::Power, 3999.9, "3999.90W", "10.00A",
     "399.99V", "0.50"},
    {"NegativePowerAtSinglePhase", "230.00V", "", "0.00W", Edit::Power, -2300, "-2300.00W", "-10.00A", "230.00V", ""},
    {"ZeroPower", "230.00V", "", "100.00W", Edit::Power, 0, "0.00W", "0.00A", "230.00V", ""},
    {"PowerAtZeroVoltage", "0.00V", "", "0.00W", Edit::Power, 1000, "1000.00W", "0.00A", "0.00V", ""},
    {"PowerAtNonNumericVoltage", "none", "", "0.00W", Edit::Power, 1000, "1000.00W", "0.00A", "none", ""},
    {"CurrentFromTheRoundedPower", "0.01V", "", "0.00W", Edit::Power, 1.004, "1.00W", "100.00A", "0.01V", ""},
    // Three phase.
    {"PowerAtThreePhase", "400.00V", "0.90", "0.00W", Edit::Power, 10000, "10000.00W", "16.04A", "400.00V", "0.90"},
    {"PowerAtThreePhaseWithoutOwnFactor", "400.00V", "", "0.00W", Edit::Power, 6928, "6928.00W", "10.00A", "400.00V",
     "1.00"},
    {"NegativePowerAtThreePhase", "400.00V", "1.00", "0.00W", Edit::Power, -6928, "-6928.00W", "-10.00A", "400.00V",
     "1.00"},
    {"PowerAtThreePhaseFactorZero", "400.00V", "0.00", "0.00W", Edit::Power, 10000, "10000.00W", "0.00A", "400.00V",
     "0.00"},
    {"PowerAtThreePhaseFactorNegative", "400.00V", "-0.90", "0.00W", Edit::Power, 10000, "10000.00W", "0.00A",
     "400.00V", "-0.90"},
    // Current edits derive the power, with no zero guard.
    {"CurrentAtThreePhase", "400.00V", "1.00", "0.00W", Edit::Current, 16, "11085.13W", "16.00A", "400.00V", "1.00"},
    {"CurrentAtThreePhaseWithFactor", "400.00V", "0.90", "0.00W", Edit::Current, 16, "9976.61W", "16.00A", "400.00V",
     "0.90"},
    {"CurrentAtThreePhaseFactorZero", "400.00V", "0.00", "5.00W", Edit::Current, 16, "0.00W", "16.00A", "400.00V",
     "0.00"},
    {"CurrentAtSinglePhase", "230.00V", "", "0.00W", Edit::Current, 16, "3680.00W", "16.00A", "230.00V", ""},
    {"NegativeCurrentAtSinglePhase", "230.00V", "", "0.00W", Edit::Current, -2, "-460.00W", "-2.00A", "230.00V", ""},
    {"CurrentAtZeroVoltage", "0.00V", "", "9.00W", Edit::Current, 5, "0.00W", "5.00A", "0.00V", ""},
    {"ZeroCurrent", "230.00V", "", "9.00W", Edit::Current, 0, "0.00W", "0.00A", "230.00V", ""},
    // Voltage edits keep the power and derive the current.
    {"VoltageToThreePhase", "230.00V", "", "6928.00W", Edit::Voltage, 400, "6928.00W", "10.00A", "400.00V", "1.00"},
    {"VoltageToSinglePhase", "400.00V", "0.80", "2300.00W", Edit::Voltage, 230, "2300.00W", "10.00A", "230.00V",
     "0.80"},
    {"VoltageZero", "230.00V", "", "2300.00W", Edit::Voltage, 0, "2300.00W", "0.00A", "0.00V", ""},
    {"VoltageNegative", "230.00V", "", "2300.00W", Edit::Voltage, -230, "2300.00W", "-10.00A", "-230.00V", ""},
    // Factor edits rewrite the power with its own value and derive the current.
    {"FactorAtThreePhase", "400.00V", "", "10000.00W", Edit::CosinePhi, 0.9, "10000.00W", "16.04A", "400.00V", "0.90"},
    {"FactorAtSinglePhase", "230.00V", "", "2300.00W", Edit::CosinePhi, 0.5, "2300.00W", "10.00A", "230.00V", "0.50"},
    {"FactorZeroAtThreePhase", "400.00V", "1.00", "10000.00W", Edit::CosinePhi, 0, "10000.00W", "0.00A", "400.00V",
     "0.00"},
    {"FactorNegativeAtThreePhase", "400.00V", "1.00", "10000.00W", Edit::CosinePhi, -1, "10000.00W", "0.00A", "400.00V",
     "-1.00"},
};

INSTANTIATE_TEST_SUITE_P(Edits, ElectricalValuesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<ElectricalCase>& info) { return info.param.name; });

// Leading blanks are skipped and the unit is ignored. Power and voltage come from the record, the
// current from the component itself.
TEST(ElectricalValuesRead, LeadingNumbersOfTheResolvedTexts)
{
    ProjectComponents maps;
    CVoComponent& consumer =
        maps.Add(1, DEVTYPE_CONSUMER, {{"Power", "1500.00W"}, {"Voltage", "230.00V"}}, {{"Current", " 6.52A"}});
    EXPECT_DOUBLE_EQ(consumer.GetPower(), 1500.0);
    EXPECT_DOUBLE_EQ(consumer.GetVoltage(), 230.0);
    EXPECT_DOUBLE_EQ(consumer.GetCurrent(), 6.52);
    // The own text hides the record's 1500.00W, and a text without a number reads as 0 instead of
    // falling back to the record.
    consumer.SetProperty("Power", "abc");
    EXPECT_DOUBLE_EQ(consumer.GetPower(), 0.0);
}

TEST(ElectricalValuesRead, FactorOnlyOfTheComponentItself)
{
    ProjectComponents maps;
    CVoComponent& consumer = maps.Add(1, DEVTYPE_CONSUMER, {{"CosinePi", "0.50"}});
    // Reading has a side effect: the record's 0.50 is passed over, 1.0 is returned, and "1.00" is
    // stored as the component's own value. The two checks below depend on this call coming first.
    EXPECT_DOUBLE_EQ(consumer.GetCosinePhi(), 1.0);
    EXPECT_TRUE(consumer.HasOwnProperty("CosinePi"));
    EXPECT_EQ(consumer.GetProperty("CosinePi"), "1.00");

    consumer.SetProperty("CosinePi", "0.85");
    EXPECT_DOUBLE_EQ(consumer.GetCosinePhi(), 0.85);
}

}  // namespace
