#pragma once

#include <string>

#include "platform/PlatformTexts.h"

// The platform's failure texts in the build's language, from the string table: the lookup the
// program installs at start with SetPlatformTextLookup.
std::string PlatformTextInBuildLanguage(PlatformText id);
