#pragma once

#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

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

// The text of the entry with %1, %2, ... (up to %9) replaced by the arguments in order, in one
// pass, so that an argument holding "%2" stays as it is.
std::string LoadResString(int id, std::initializer_list<std::string_view> args);

// A message in the user's words, then the technical cause after an empty line (IDS_DETAIL);
// the message alone when there is no cause.
std::string WithDetail(std::string text, std::string_view detail);

// A failure with a file in the user's words: the text of the id with %1 replaced by the quoted
// path, then the technical cause under the heading of IDS_DETAIL when there is one.
std::string ErrorText(int nTextId, const std::filesystem::path& path, const std::string& detail);

// Lets a test play another language build: a text set here is returned instead of the table's
// for that id until it is removed. The program itself never sets one.
void SetResStringOverride(int id, std::string text);
void RemoveResStringOverride(int id) noexcept;
