#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

// Replaces the file with the bytes only once they are all written and flushed: a temporary file
// in the same folder, synced and renamed over the target. Throws FileException naming the file
// and the system's reason; the old file is then untouched and no temporary file is left. A
// symbolic link is followed: the file it names is replaced. A write-protected file is not replaced
// (FileException::Kind::WriteProtected). The temporary files that saves of the same target killed
// half-way left behind are removed.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);
