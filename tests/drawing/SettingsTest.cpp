/*
 * Checks how the general project settings and the interface language are read. ScopedProject
 * publishes a property map, the test fills it, and the getters are compared with the expected
 * results. The switches share one table that pairs each key and getter with a result for each
 * stored value; its first column stands for the missing key and so doubles as the default. The
 * language tests replace the language code in the string table instead. Both kinds of override
 * change shared state and end with their scope.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "resources/StringTable.h"
#include "support/CommaDecimalLocale.h"
#include "support/ScopedOverride.h"
#include "support/ScopedResString.h"

namespace {

// Publishes a property map as the live project's for one test and puts the previous one back.
class ScopedProject {
public:
    // Gives access to the published map itself, so a change is visible to the next getter call.
    PropertyMap& Properties() { return m_properties; }

private:
    // Declared before m_published, which holds its address, so the map outlives its publication.
    PropertyMap m_properties;
    ScopedOverride<PropertyMap*> m_published{ProjectPropertyMap, &m_properties};
};

// Stored values every switch is tried with; std::nullopt means the key is missing.
const std::optional<std::string> kSwitchValues[] = {std::nullopt, "On", "ON", "on", "Off", "off", ""};
// A new stored value needs a new column in each rule below; a row left short would be filled up
// with false without a compile error.
constexpr std::size_t kSwitchValueCount = std::size(kSwitchValues);

struct SwitchRule {
    const char* key;
    bool (*getter)();
    // The first element belongs to the missing key, so other tests use it as the switch's default.
    bool expected[kSwitchValueCount];  // in the order of kSwitchValues
};

// Expected values for: missing, "On", "ON", "on", "Off", "off", "".
const SwitchRule kSwitchRules[] = {
    // On only for exactly "On".
    {"GeneralExcludeEndTerminals", IsGeneralExcludeEndTerminals, {false, true, false, false, false, false, false}},
    {"GeneralIncludeSymbolLabels", IsGeneralIncludeSymbolLabels, {false, true, false, false, false, false, false}},
    {"GeneralIncrementalAnnotation", IsGeneralIncrementalAnnotation, {false, true, false, false, false, false, false}},
    {"GeneralFunctionLocationMode", IsGeneralFunctionLocationMode, {false, true, false, false, false, false, false}},
    {"GeneralPrintScalingFactor", IsGeneralPrintScalingFactor, {false, true, false, false, false, false, false}},
    // On unless exactly "Off".
    {"GeneralAutomaticAnnotation", IsGeneralAutomaticAnnotation, {true, true, true, true, false, true, true}},
    // On for "On" in any case.
    {"GeneralTarvoMode", IsGeneralTarvoMode, {false, true, true, true, false, false, false}},
    // On unless "Off" in any case.
    {"GeneralIncludePageRoomCategory", IsGeneralIncludePageRoomCategory, {true, true, true, true, false, false, true}},
};

TEST(GeneralSettings, EachSwitchFollowsItsOwnKeyAndRule)
{
    for (const SwitchRule& rule : kSwitchRules) {
        for (std::size_t i = 0; i < kSwitchValueCount; ++i) {
            // A new project for each value, so the map holds at most the one key being tried.
            ScopedProject project;
            if (kSwitchValues[i])
                project.Properties()[rule.key] = *kSwitchValues[i];
            EXPECT_EQ(rule.getter(), rule.expected[i])
                << rule.key << " = " << (kSwitchValues[i] ? "\"" + *kSwitchValues[i] + "\"" : "(missing)");
        }
    }
}

TEST(GeneralSettings, SwitchesDoNotReadEachOthersKeys)
{
    for (const SwitchRule& rule : kSwitchRules) {
        ScopedProject project;
        // Every other key holds the value that would flip this switch away from its default.
        for (const SwitchRule& other : kSwitchRules) {
            // The value goes against the other switch's own default: GeneralAutomaticAnnotation is
            // on when missing and is stored as "Off", while GeneralTarvoMode is off when missing
            // and is stored as "On".
            if (&other != &rule)
                project.Properties()[other.key] = other.expected[0] ? "Off" : "On";
        }
        EXPECT_EQ(rule.getter(), rule.expected[0]) << rule.key;
    }
}

TEST(GeneralSettings, TextsAreReturnedAsStored)
{
    {
        ScopedProject project;
        EXPECT_EQ(GetGeneralTitleBlockFile(), "");
        // Unlike the title block, the logo has a file name to fall back on while its key is
        // missing.
        EXPECT_EQ(GetGeneralLogoFileName(), "Logo.emf");
    }
    {
        ScopedProject project;
        project.Properties()["GeneralTitleBlockFile"] = "Cartiglio A3";
        project.Properties()["GeneralLogoFileName"] = "Ditta.emf";
        EXPECT_EQ(GetGeneralTitleBlockFile(), "Cartiglio A3");
        EXPECT_EQ(GetGeneralLogoFileName(), "Ditta.emf");
    }
    {
        // A logo name that is present but empty stays empty: no logo.
        ScopedProject project;
        project.Properties()["GeneralLogoFileName"] = "";
        EXPECT_EQ(GetGeneralLogoFileName(), "");
    }
}

TEST(GeneralSettings, NumbersAreReadWithAtofAndDefaultOnlyWhenMissing)
{
    struct NumberRule {
        const char* key;
        double (*getter)();
        // Result for an absent key. Stored text that is no number gives 0.0 instead, so a scaling
        // factor of "abc" reads as 0.0 and not as 1.0.
        double missing;
    };
    const NumberRule rules[] = {
        {"GeneralTitleBlockScalingFactor", GetGeneralTitleBlockScalingFactor, 1.0},
        {"GeneralAdditionalCableLength", GetGeneralAdditionalCableLength, 0.0},
        {"GeneralAdditionalCableLengthPercent", GetGeneralAdditionalCableLengthPercent, 0.0},
    };
    struct Stored {
        const char* text;
        double value;
    };
    // Leading blanks are skipped and reading stops at the first character that cannot belong to
    // the number: " 12.5%" gives 12.5 and "2.5mm" gives 2.5. Text without a number at its start
    // gives 0.0.
    const Stored stored[] = {{"0.75", 0.75}, {"1500", 1500.0}, {" 12.5%", 12.5}, {"2.5mm", 2.5},
                             {"-1", -1.0},   {"abc", 0.0},     {"", 0.0}};
    for (const NumberRule& rule : rules) {
        {
            ScopedProject project;
            EXPECT_DOUBLE_EQ(rule.getter(), rule.missing) << rule.key;
        }
        for (const Stored& s : stored) {
            ScopedProject project;
            project.Properties()[rule.key] = s.text;
            EXPECT_DOUBLE_EQ(rule.getter(), s.value) << rule.key << " = \"" << s.text << "\"";
        }
    }
}

using GeneralSettingsCommaLocale = CommaDecimalLocaleTest;

TEST_F(GeneralSettingsCommaLocale, NumbersIgnoreTheProcessLocale)
{
    // With a decimal comma in force, plain atof would stop at the point and give 0 for "0.75" and
    // 2 for "2.5". The getters must read the point whatever the locale.
    ScopedProject project;
    project.Properties()["GeneralTitleBlockScalingFactor"] = "0.75";
    project.Properties()["GeneralAdditionalCableLength"] = "2.5";
    EXPECT_DOUBLE_EQ(GetGeneralTitleBlockScalingFactor(), 0.75);
    EXPECT_DOUBLE_EQ(GetGeneralAdditionalCableLength(), 2.5);
}

TEST(GeneralSettings, WithoutAProjectEveryGetterGivesItsDefault)
{
    // A null map has to behave like a map without the keys, so the same defaults are expected.
    ScopedOverride noProject(ProjectPropertyMap, nullptr);
    for (const SwitchRule& rule : kSwitchRules)
        EXPECT_EQ(rule.getter(), rule.expected[0]) << rule.key;
    EXPECT_EQ(GetGeneralTitleBlockFile(), "");
    EXPECT_EQ(GetGeneralLogoFileName(), "Logo.emf");
    EXPECT_DOUBLE_EQ(GetGeneralTitleBlockScalingFactor(), 1.0);
    EXPECT_DOUBLE_EQ(GetGeneralAdditionalCableLength(), 0.0);
    EXPECT_DOUBLE_EQ(GetGeneralAdditionalCableLengthPercent(), 0.0);
}

TEST(Language, TheItalianBuildHasNoPowerLoss)
{
    // Nothing is overridden here, so the code comes from the string table itself.
    EXPECT_EQ(GetLanguageIndex(), UILANG_ITA);
    EXPECT_FALSE(IsPowerLossAvailable());
}

TEST(Language, CodesMapToTheirIndexIgnoringCaseAndUnknownCodesCountAsEnglish)
{
    struct Case {
        const char* code;
        UiLanguage index;
        bool powerLoss;
    };
    // Matching ignores case but needs the whole code: "IT", "ITAL" and "ITA " all fall back to
    // English. Among these codes power loss is available for ENG and DAN, and an unknown code gets
    // it through the fallback.
    const Case cases[] = {
        {"ENG", UILANG_ENG, true},
        {"FRE", UILANG_FRE, false},
        {"GER", UILANG_GER, false},
        {"ITA", UILANG_ITA, false},
        {"ESN", UILANG_ESN, false},
        {"DAN", UILANG_DAN, true},
        {"NDL", UILANG_NDL, false},
        {"PLK", UILANG_PLK, false},
        {"USA", UILANG_USA, false},
        {"ita", UILANG_ITA, false},
        {"Dan", UILANG_DAN, true},
        {"nDl", UILANG_NDL, false},
        // Unknown codes, near misses included, behave as ENG, power loss too.
        {"XYZ", UILANG_ENG, true},
        {"", UILANG_ENG, true},
        {"IT", UILANG_ENG, true},
        {"ITAL", UILANG_ENG, true},
        {"ITA ", UILANG_ENG, true},
        {"DEU", UILANG_ENG, true},
    };
    for (const Case& c : cases) {
        // Lasts for one pass of the loop, so the table's own text is back before the next code is
        // set.
        ScopedResString code(IDS_LANGUAGE_CODE, c.code);
        EXPECT_EQ(GetLanguageIndex(), c.index) << '"' << c.code << '"';
        EXPECT_EQ(IsPowerLossAvailable(), c.powerLoss) << '"' << c.code << '"';
    }
}

TEST(Language, IsLookedUpAnewOnEveryCall)
{
    {
        ScopedResString code(IDS_LANGUAGE_CODE, "DAN");
        EXPECT_EQ(GetLanguageIndex(), UILANG_DAN);
    }
    // A result remembered from the first call would still be UILANG_DAN here.
    EXPECT_EQ(GetLanguageIndex(), UILANG_ITA);
}

}  // namespace
