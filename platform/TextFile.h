#pragma once

#include <filesystem>
#include <optional>

#include "platform/Types.h"

// Line lists kept in small text files beside the program's data. Written the way the original
// platform wrote text files, each line ending in CR LF; read with either line end.

// The lines of the file without their line ends; nothing when it cannot be opened.
std::optional<CStringArray> ReadTextLines(const std::filesystem::path& path);

// Writes each line followed by CR LF, replacing the file only once all is written (a temporary
// file in the same folder renamed over it). False, leaving the old file, when that fails.
bool WriteTextLines(const std::filesystem::path& path, const CStringArray& lines);
