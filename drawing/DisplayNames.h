#pragma once

#include <cstddef>
#include <string>

// Property keys are English CamelCase names stored in files; what the user sees in property
// lists, lists and exports is the key's display name from the string table.

struct PropertyDisplayNameBinding {
    const char* key;
    int id;
};

// The bindings LoadPropertyDisplayNames makes, in the order it makes them. A key may appear
// twice and two keys may share an id; a later binding replaces an earlier one.
extern const PropertyDisplayNameBinding kPropertyDisplayNameBindings[];
extern const std::size_t kPropertyDisplayNameBindingCount;

// map[key] = the text of string-table entry id, replacing an earlier entry.
void SetPropertyDisplayName(int id, const std::string& strKey);

// The key's display name, or the key itself when it has none.
std::string GetPropertyDisplayName(const std::string& strKey);

// Fills the map from the bindings; the project's constructor calls it.
void LoadPropertyDisplayNames();
