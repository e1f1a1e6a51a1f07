/*
 * Finds a text by id, first in a map of overrides and then by binary search in the sorted table,
 * and builds the longer messages on that lookup. The placeholder, detail and file-error functions
 * all end in LoadResString(int), so an override reaches their messages too.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <map>
#include <utility>

#include "platform/FileException.h"
#include "platform/PlatformTexts.h"

namespace {

std::map<int, std::string>& Overrides()
{
    static std::map<int, std::string> overrides;
    return overrides;
}

}  // namespace

std::string LoadResString(int id)
{
    auto& overrides = Overrides();
    if (!overrides.empty()) {
        if (auto it = overrides.find(id); it != overrides.end())
            return it->second;
    }
    // Refused before the cast, which would turn -1 into the largest unsigned id. Overrides were
    // searched earlier, so one set under a negative id is still found.
    if (id < 0)
        return {};
    const StringTableEntry* begin = kStringTable;
    const StringTableEntry* end = kStringTable + kStringTableSize;
    const auto key = static_cast<unsigned int>(id);
    // Gives the first entry not below the key: with ids 10 and 20, a search for 15 stops at 20,
    // and the comparison after it rejects that neighbour.
    const StringTableEntry* it = std::lower_bound(
        begin, end, key, [](const StringTableEntry& entry, unsigned int value) { return entry.id < value; });
    if (it == end || it->id != key)
        return {};
    return it->text;
}

std::string LoadResString(int id, std::initializer_list<std::string_view> args)
{
    return FillPlaceholders(LoadResString(id), args);
}

std::string WithDetail(std::string text, std::string_view detail)
{
    if (!detail.empty())
        text += "\n\n" + LoadResString(IDS_DETAIL, {detail});
    return text;
}

void SetResStringOverride(int id, std::string text) { Overrides()[id] = std::move(text); }

void RemoveResStringOverride(int id) noexcept { Overrides().erase(id); }

std::string ErrorText(int nTextId, const std::filesystem::path& path, const std::string& detail)
{
    return WithDetail(LoadResString(nTextId, {QuotedPath(path)}), detail);
}
