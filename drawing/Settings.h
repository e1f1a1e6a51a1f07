#pragma once

#include <string>

// The build's language and the typed getters of the project settings whose keys begin with
// "General".

// Language index of the build, told apart by the language code of the string table.
enum UiLanguage {
    UILANG_ENG = 0,
    UILANG_FRE = 1,
    UILANG_GER = 2,
    UILANG_ITA = 3,
    UILANG_ESN = 4,
    UILANG_DAN = 5,
    UILANG_NDL = 6,
    UILANG_PLK = 7,
    UILANG_USA = 8,
};

// Looked up anew on every call; a code outside the known ones counts as ENG.
UiLanguage GetLanguageIndex();

// The power-loss calculation with its pages, lists, property rows and panel defaults exists in
// the ENG and DAN builds only (and in a build with an unknown code, which counts as ENG).
bool IsPowerLossAvailable();

// The getters read the live project's properties. Called while no project exists, each gives
// the value it gives for a missing key.
bool IsGeneralExcludeEndTerminals();
bool IsGeneralIncludeSymbolLabels();
bool IsGeneralAutomaticAnnotation();
bool IsGeneralIncrementalAnnotation();
bool IsGeneralFunctionLocationMode();
bool IsGeneralPrintScalingFactor();
std::string GetGeneralTitleBlockFile();
// atof of the stored text, so a non-numeric value gives 0; callers treat 0 or less as 1.
double GetGeneralTitleBlockScalingFactor();
std::string GetGeneralLogoFileName();
bool IsGeneralTarvoMode();
bool IsGeneralIncludePageRoomCategory();
double GetGeneralAdditionalCableLength();
double GetGeneralAdditionalCableLengthPercent();
