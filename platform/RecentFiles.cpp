/*
 * Keeps the recent-file list in the settings store, one value per slot. Adding and removing read
 * the whole list, change it in memory and write all slots back; files are compared by their
 * canonical path, so different names of one file count as the same.
 */
#include "platform/RecentFiles.h"

#include <algorithm>

#include "platform/SettingsStore.h"

namespace {

const std::string kSection = std::string(kApplicationSettingsKey) + "\\Recent File List";

// Slots count from 1: index 0 is "File1".
std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

void WriteRecentFiles(const std::vector<std::string>& files)
{
    ISettingsStore& store = GetSettingsStore();
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        // Slots beyond the list are deleted, so with two files File3 and File4 keep no old
        // entries.
        if (i < files.size())
            store.WriteString(kSection, EntryName(i), files[i]);
        else
            store.DeleteValue(kSection, EntryName(i));
    }
}

// One file has one entry, whether it was named relative to the current folder or through a link.
std::string CanonicalEntry(const std::filesystem::path& path)
{
    if (path.empty())
        return {};
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return path.lexically_normal().string();
    // Unlike canonical, weakly_canonical accepts a path whose last parts do not exist, so a
    // deleted file can still be matched and removed.
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return (error ? absolute.lexically_normal() : canonical).string();
}

// Drops every entry naming the file of the canonical entry; true when one was dropped.
bool EraseEntriesOf(std::vector<std::string>& files, const std::string& entry)
{
    return std::erase_if(files, [&entry](const std::string& file) { return CanonicalEntry(file) == entry; }) != 0;
}

}  // namespace

std::vector<std::string> ReadRecentFiles()
{
    std::vector<std::string> files;
    const ISettingsStore& store = GetSettingsStore();
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        std::string file = store.GetString(kSection, EntryName(i), "");
        // Empty slots are skipped and later entries move up.
        if (!file.empty())
            files.push_back(std::move(file));
    }
    return files;
}

void AddToRecentFiles(const std::filesystem::path& path)
{
    const std::string entry = CanonicalEntry(path);
    if (entry.empty())
        return;
    std::vector<std::string> files = ReadRecentFiles();
    // Erasing before inserting moves a listed file to the front without a duplicate. A new file on
    // a full list makes five entries, and the last is cut.
    EraseEntriesOf(files, entry);
    files.insert(files.begin(), entry);
    if (files.size() > kRecentFileCount)
        files.resize(kRecentFileCount);
    WriteRecentFiles(files);
}

void RemoveFromRecentFiles(const std::filesystem::path& path)
{
    std::vector<std::string> files = ReadRecentFiles();
    // The store is written only when an entry was dropped.
    if (EraseEntriesOf(files, CanonicalEntry(path)))
        WriteRecentFiles(files);
}
