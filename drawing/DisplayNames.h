#pragma once

#include <string>

// Property keys are English CamelCase names stored in files; what the user sees in property
// lists, lists and exports is the key's display name from the string table. The model declares
// its keys with their names and binds them (model/PropertyTable.h, LoadPropertyDisplayNames).

// map[key] = the text of string-table entry id, replacing an earlier entry.
void SetPropertyDisplayName(int id, const std::string& strKey);

// The key's display name, or the key itself when it has none.
std::string GetPropertyDisplayName(const std::string& strKey);
