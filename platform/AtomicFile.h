#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

// Replaces the file with the bytes only once they are all written and flushed: a temporary file
// in the same folder, synced and renamed over the target. Throws FileException naming the file
// and the system's reason; the old file is then untouched and no temporary file is left. A
// symbolic link is followed: the file it names is replaced. A write-protected file is not replaced
// (FileException::Kind::WriteProtected). The temporary files that saves of the same target killed
// half-way left behind are removed.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// Hands the bytes of the file on as they are made.
using ByteSink = std::function<void(std::span<const std::uint8_t>)>;

// The same for a file made piece by piece, so that a large one is never held whole: produce hands
// its pieces, in order, to the sink it is given. An exception thrown by produce leaves the old
// file as it was, removes the temporary file and goes on to the caller.
void WriteFileAtomically(const std::filesystem::path& target, const std::function<void(const ByteSink&)>& produce);
