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
    if (ProjectPropertyMap == nullptr)
        return nullptr;
    auto it = ProjectPropertyMap->find(pszKey);
    return it == ProjectPropertyMap->end() ? nullptr : &it->second;
}

// TRUE only for exactly "On"; missing or anything else is FALSE.
bool IsExactlyOn(const char* pszKey)
{
    const std::string* pValue = FindGeneralSetting(pszKey);
    return pValue != nullptr && *pValue == "On";
}

double ReadNumber(const char* pszKey, double dDefault)
{
    const std::string* pValue = FindGeneralSetting(pszKey);
    return pValue == nullptr ? dDefault : AtoF(*pValue);
}

} // namespace

UiLanguage GetLanguageIndex()
{
    const std::string strCode = LoadResString(IDS_LANGUAGE_CODE);
    for (std::size_t i = 0; i < std::size(kLanguageCodes); ++i) {
        if (EqualsNoCase(strCode, kLanguageCodes[i]))
            return static_cast<UiLanguage>(i);
    }
    return UILANG_ENG;
}

bool IsPowerLossAvailable()
{
    const UiLanguage language = GetLanguageIndex();
    return language == UILANG_ENG || language == UILANG_DAN;
}

bool IsGeneralExcludeEndTerminals()
{
    return IsExactlyOn("GeneralExcludeEndTerminals");
}

bool IsGeneralIncludeSymbolLabels()
{
    return IsExactlyOn("GeneralIncludeSymbolLabels");
}

bool IsGeneralAutomaticAnnotation()
{
    const std::string* pValue = FindGeneralSetting("GeneralAutomaticAnnotation");
    return pValue == nullptr || *pValue != "Off";
}

bool IsGeneralIncrementalAnnotation()
{
    return IsExactlyOn("GeneralIncrementalAnnotation");
}

bool IsGeneralFunctionLocationMode()
{
    return IsExactlyOn("GeneralFunctionLocationMode");
}

bool IsGeneralPrintScalingFactor()
{
    return IsExactlyOn("GeneralPrintScalingFactor");
}

std::string GetGeneralTitleBlockFile()
{
    const std::string* pValue = FindGeneralSetting("GeneralTitleBlockFile");
    return pValue == nullptr ? std::string() : *pValue;
}

double GetGeneralTitleBlockScalingFactor()
{
    return ReadNumber("GeneralTitleBlockScalingFactor", 1.0);
}

std::string GetGeneralLogoFileName()
{
    const std::string* pValue = FindGeneralSetting("GeneralLogoFileName");
    return pValue == nullptr ? std::string("Logo.emf") : *pValue;
}

bool IsGeneralTarvoMode()
{
    const std::string* pValue = FindGeneralSetting("GeneralTarvoMode");
    return pValue != nullptr && EqualsNoCase(*pValue, "On");
}

bool IsGeneralIncludePageRoomCategory()
{
    const std::string* pValue = FindGeneralSetting("GeneralIncludePageRoomCategory");
    return pValue == nullptr || !EqualsNoCase(*pValue, "Off");
}

double GetGeneralAdditionalCableLength()
{
    return ReadNumber("GeneralAdditionalCableLength", 0.0);
}

double GetGeneralAdditionalCableLengthPercent()
{
    return ReadNumber("GeneralAdditionalCableLengthPercent", 0.0);
}
