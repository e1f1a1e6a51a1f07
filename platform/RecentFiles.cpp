#include "platform/RecentFiles.h"

#include <algorithm>

#include "platform/SettingsStore.h"

namespace {

const std::string kSection = std::string(kApplicationSettingsKey) + "\\Recent File List";

std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

void WriteRecentFiles(const std::vector<std::string>& files)
{
    ISettingsStore& store = GetSettingsStore();
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        if (i < files.size())
            store.WriteString(kSection, EntryName(i), files[i]);
        else
            store.DeleteValue(kSection, EntryName(i));
    }
}

}  // namespace

std::vector<std::string> ReadRecentFiles()
{
    std::vector<std::string> files;
    const ISettingsStore& store = GetSettingsStore();
    for (std::size_t i = 0; i < kRecentFileCount; ++i) {
        std::string file = store.GetString(kSection, EntryName(i), "");
        if (!file.empty())
            files.push_back(std::move(file));
    }
    return files;
}

void AddToRecentFiles(const std::filesystem::path& path)
{
    const std::string entry = path.string();
    if (entry.empty())
        return;
    std::vector<std::string> files = ReadRecentFiles();
    std::erase(files, entry);
    files.insert(files.begin(), entry);
    if (files.size() > kRecentFileCount)
        files.resize(kRecentFileCount);
    WriteRecentFiles(files);
}

void RemoveFromRecentFiles(const std::filesystem::path& path)
{
    std::vector<std::string> files = ReadRecentFiles();
    if (std::erase(files, path.string()) != 0)
        WriteRecentFiles(files);
}
