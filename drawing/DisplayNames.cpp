/*
 * Binds and looks up names in the shared PropertyDisplayNames map; the text is loaded at binding,
 * not at lookup.
 */
#include "drawing/DisplayNames.h"

#include "drawing/ProgramData.h"
#include "resources/StringTable.h"

void SetPropertyDisplayName(int id, const std::string& strKey) { PropertyDisplayNames[strKey] = LoadResString(id); }

std::string GetPropertyDisplayName(const std::string& strKey)
{
    // Uses find because operator[] would add an empty name for an unknown key.
    auto it = PropertyDisplayNames.find(strKey);
    return it == PropertyDisplayNames.end() ? strKey : it->second;
}
