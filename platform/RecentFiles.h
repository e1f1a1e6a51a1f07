#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The recent-file list of the File menu, newest first, kept in the settings store under the
// program's key ("Recent File List", values File1 to File4) as the framework keeps it.

inline constexpr std::size_t kRecentFileCount = 4;

std::vector<std::string> ReadRecentFiles();
// Puts the file first, by its absolute path without links or dot folders; a file already listed
// (under any of its names) moves up, the oldest beyond four drops out.
void AddToRecentFiles(const std::filesystem::path& path);
// Drops the path from the list, as when it no longer opens.
void RemoveFromRecentFiles(const std::filesystem::path& path);
