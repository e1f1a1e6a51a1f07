/*
 * Reads project settings as text from the shared property map on every call, so a changed setting
 * takes effect at the next read. Each getter picks its own default for a missing key, which also
 * covers the time before a project exists. The language comes from the string resources instead.
 */
#include "drawing/Settings.h"

#include <iterator>
#include <string_view>

#include "drawing/ProgramData.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

// In the order of the comparison; the position is the index.
constexpr std::string_view kLanguageCodes[] = {"ENG", "FRE", "GER", "ITA", "ESN", "DAN", "NDL", "PLK", "USA"};

// The stored value, or nullptr when the key is missing or no project exists yet.
const std::string* FindGeneralSetting(const char* pszKey)
{
    // The pointer returned below refers into the map, so it must not be kept past a change to that
    // entry.
    if (ProjectPropertyMap == nullptr)
        return nullptr;
    auto it = ProjectPropertyMap->find(pszKey);
    return it == ProjectPropertyMap->end() ? nullptr : &it->second;
}

// TRUE only for exactly "On"; missing or anything else is FALSE.
bool IsExactlyOn(const char* pszKey)
{
    const std::string* value = FindGeneralSetting(pszKey);
    return value != nullptr && *value == "On";
}

// The default covers a missing key only; a stored text goes through AtoF whatever it holds.
double ReadNumber(const char* pszKey, double dDefault)
{
    const std::string* value = FindGeneralSetting(pszKey);
    return value == nullptr ? dDefault : AtoF(*value);
}

}  // namespace

UiLanguage GetLanguageIndex()
{
    const std::string code = LoadResString(IDS_LANGUAGE_CODE);
    for (std::size_t i = 0; i < std::size(kLanguageCodes); ++i) {
        // The position is cast straight to UiLanguage, so the table and the enumerators must keep
        // the same order: "ger" matches "GER" and gives index 2.
        if (EqualsNoCase(code, kLanguageCodes[i]))
            return static_cast<UiLanguage>(i);
    }
    // An unknown code counts as English, which also makes IsPowerLossAvailable true.
    return UILANG_ENG;
}

bool IsPowerLossAvailable()
{
    const UiLanguage language = GetLanguageIndex();
    return language == UILANG_ENG || language == UILANG_DAN;
}

bool IsGeneralExcludeEndTerminals() { return IsExactlyOn("GeneralExcludeEndTerminals"); }

bool IsGeneralIncludeSymbolLabels() { return IsExactlyOn("GeneralIncludeSymbolLabels"); }

bool IsGeneralAutomaticAnnotation()
{
    const std::string* value = FindGeneralSetting("GeneralAutomaticAnnotation");
    // On by default, and the comparison is case-sensitive: "off" leaves it on.
    return value == nullptr || *value != "Off";
}

bool IsGeneralIncrementalAnnotation() { return IsExactlyOn("GeneralIncrementalAnnotation"); }

bool IsGeneralFunctionLocationMode() { return IsExactlyOn("GeneralFunctionLocationMode"); }

bool IsGeneralPrintScalingFactor() { return IsExactlyOn("GeneralPrintScalingFactor"); }

std::string GetGeneralTitleBlockFile()
{
    const std::string* value = FindGeneralSetting("GeneralTitleBlockFile");
    return value == nullptr ? std::string() : *value;
}

double GetGeneralTitleBlockScalingFactor() { return ReadNumber("GeneralTitleBlockScalingFactor", 1.0); }

std::string GetGeneralLogoFileName()
{
    const std::string* value = FindGeneralSetting("GeneralLogoFileName");
    // The default stands in for a missing key only; a stored empty name is returned as it is.
    return value == nullptr ? std::string("Logo.emf") : *value;
}

bool IsGeneralTarvoMode()
{
    const std::string* value = FindGeneralSetting("GeneralTarvoMode");
    // Unlike IsExactlyOn, this accepts any case, such as "ON".
    return value != nullptr && EqualsNoCase(*value, "On");
}

bool IsGeneralIncludePageRoomCategory()
{
    const std::string* value = FindGeneralSetting("GeneralIncludePageRoomCategory");
    // On unless the value is "Off" in any case.
    return value == nullptr || !EqualsNoCase(*value, "Off");
}

double GetGeneralAdditionalCableLength() { return ReadNumber("GeneralAdditionalCableLength", 0.0); }

double GetGeneralAdditionalCableLengthPercent() { return ReadNumber("GeneralAdditionalCableLengthPercent", 0.0); }
