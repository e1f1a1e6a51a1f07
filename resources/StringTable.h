#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include "resources/StringIds.h"

// The program's user-interface texts by numeric id. The table and the names of its ids
// (resources/StringIds.h) are generated at build time from resources/strings-ita.tsv; another
// language build is another table.

struct StringTableEntry {
    unsigned int id;
    const char* text;
};

// Sorted by id, ascending, each id once.
extern const StringTableEntry kStringTable[];
extern const size_t kStringTableSize;

// The text of the entry, or the empty text when the table has no such entry.
std::string LoadResString(int id);

// A failure with a file in the user's words: the text of the id with %1 replaced by the quoted
// path, then the technical cause under the heading of IDS_DETAIL when there is one.
std::string ErrorText(int nTextId, const std::filesystem::path& path, const std::string& detail);

// Lets a test play another language build: a text set here is returned instead of the table's
// for that id until the overrides are cleared. The program itself never sets one.
void SetResStringOverride(int id, std::string text);
void RemoveResStringOverride(int id) noexcept;
void ClearResStringOverrides() noexcept;
