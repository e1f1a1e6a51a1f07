#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The bytes of a clipboard or drag payload: the framework's archive of a 32-bit ID array (a
// 16-bit count below 0xFFFF, else 0xFFFF and a 32-bit count, then the IDs little-endian),
// followed by a sender tag, "PLSN" and the 32-bit number of the sending process. A reader that
// knows only the array stops before the tag; ours tells by it whether object IDs came from the
// running program, as only there do they name its objects.
namespace IdArrayPayload {

inline constexpr std::uint32_t kTagMagic = 0x4E534C50;  // "PLSN"
// The IDs of objects and assemblies are 16-bit values.
inline constexpr std::uint32_t kMaxId = 0xFFFF;

std::vector<std::uint8_t> Encode(std::span<const std::uint32_t> ids, std::uint32_t nSender);

enum class Result { Ok, Malformed, IdOutOfRange };

struct Decoded {
    std::vector<std::uint32_t> ids;
    // Whether the payload carries a sender tag, and whose.
    bool bTagged = false;
    std::uint32_t nSender = 0;
};

// Reads the array and the tag that may follow it; bytes after the array that are no tag are
// left alone. Malformed for a count beyond the bytes; IdOutOfRange for an ID above kMaxId,
// which would otherwise name another object once cut to 16 bits. The target is left as it was
// on failure.
Result Decode(std::span<const std::uint8_t> bytes, Decoded& decoded);

// The number this process puts in its tags.
std::uint32_t CurrentSender();

}  // namespace IdArrayPayload
