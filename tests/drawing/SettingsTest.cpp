#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <set>
#include <string>

#include "drawing/DisplayNames.h"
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
    PropertyMap& Properties() { return m_properties; }

private:
    PropertyMap m_properties;
    ScopedOverride<PropertyMap*> m_published{ProjectPropertyMap, &m_properties};
};

// Stored values every switch is tried with; std::nullopt means the key is missing.
const std::optional<std::string> kSwitchValues[] = {std::nullopt, "On", "ON", "on", "Off", "off", ""};
constexpr std::size_t kSwitchValueCount = std::size(kSwitchValues);

struct SwitchRule {
    const char* key;
    bool (*getter)();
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
    ScopedProject project;
    project.Properties()["GeneralTitleBlockScalingFactor"] = "0.75";
    project.Properties()["GeneralAdditionalCableLength"] = "2.5";
    EXPECT_DOUBLE_EQ(GetGeneralTitleBlockScalingFactor(), 0.75);
    EXPECT_DOUBLE_EQ(GetGeneralAdditionalCableLength(), 2.5);
}

TEST(GeneralSettings, WithoutAProjectEveryGetterGivesItsDefault)
{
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
    EXPECT_EQ(GetLanguageIndex(), UILANG_ITA);
}

TEST(DisplayNames, BindingsComeInTheirOrderWithTheirSharedIds)
{
    ASSERT_EQ(kPropertyDisplayNameBindingCount, 178u);
    EXPECT_STREQ(kPropertyDisplayNameBindings[0].key, "DeviceType");
    EXPECT_EQ(kPropertyDisplayNameBindings[0].id, IDS_PROP_DEVICE_TYPE);
    EXPECT_STREQ(kPropertyDisplayNameBindings[177].key, "RatedSupplyFuse");
    EXPECT_EQ(kPropertyDisplayNameBindings[177].id, IDS_PROP_RATED_SUPPLY_FUSE);

    std::set<std::string> keys;
    std::size_t destinations = 0;
    for (std::size_t i = 0; i < kPropertyDisplayNameBindingCount; ++i) {
        const PropertyDisplayNameBinding& binding = kPropertyDisplayNameBindings[i];
        keys.insert(binding.key);
        if (std::string(binding.key) == "Destination") {
            ++destinations;
            EXPECT_EQ(binding.id, IDS_PROP_DESTINATION);
        }
        // A binding to an id the table lacks would show an empty caption.
        EXPECT_FALSE(LoadResString(binding.id).empty()) << binding.key << " " << binding.id;
    }
    EXPECT_EQ(destinations, 2u);
    EXPECT_EQ(keys.size(), 177u);
}

TEST(DisplayNames, LoadedNamesComeFromTheStringTable)
{
    LoadPropertyDisplayNames();
    struct Case {
        const char* key;
        const char* name;
    };
    const Case cases[] = {
        {"DeviceType", "Tipo dispositivo"},
        {"Partnumber", "Codice commerciale"},
        {"Partnumbers", "Codice commerciale"},
        {"Category", "Categoria"},
        {"CategoryName", "Categoria"},
        {"MaximumEquipments", "Materiale massimo"},
        {"NumberOfConsumers", "Planimetrici"},
        {"BackPlateOffsetX", "Offset piastra frontale X"},
        {"InnerDepth1", "Internal Depth1"},
        {"PowerLoss", "Power Loss"},
        {"CosinePi", "Cosine Pi"},
        {"Manufacturer", "Costruttore"},
        {"ResidualCurrentProtectionSensitivity", "Sensibilità protezione corrente secondaria"},
        {"RatedSupplyFuse", "Rated Supply Fuse"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPropertyDisplayName(c.key), c.name) << c.key;
    for (std::size_t i = 0; i < kPropertyDisplayNameBindingCount; ++i) {
        const PropertyDisplayNameBinding& binding = kPropertyDisplayNameBindings[i];
        EXPECT_EQ(GetPropertyDisplayName(binding.key), LoadResString(binding.id)) << binding.key;
    }
}

TEST(DisplayNames, AKeyWithoutADisplayNameIsShownAsItself)
{
    LoadPropertyDisplayNames();
    for (const char* key : {"UnitPerPack", "GenericPart", "devicetype", "DeviceType ", ""})
        EXPECT_EQ(GetPropertyDisplayName(key), key) << '"' << key << '"';
}

TEST(DisplayNames, ABindingTakesTheTableTextAndReplacesTheEarlierName)
{
    LoadPropertyDisplayNames();
    {
        ScopedResString text(IDS_PROP_DEVICE_TYPE, "Tipo di apparecchio");
        SetPropertyDisplayName(IDS_PROP_DEVICE_TYPE, "DeviceType");
        EXPECT_EQ(GetPropertyDisplayName("DeviceType"), "Tipo di apparecchio");
    }
    // The name was copied when bound; the table going back does not change it until rebound.
    EXPECT_EQ(GetPropertyDisplayName("DeviceType"), "Tipo di apparecchio");
    LoadPropertyDisplayNames();
    EXPECT_EQ(GetPropertyDisplayName("DeviceType"), "Tipo dispositivo");
}

}  // namespace
