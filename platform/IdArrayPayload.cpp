/*
 * Turns a list of IDs and a sender number into archive bytes and back. Decode reads into a local
 * value and moves it to the caller's only after every check has passed, which is what keeps the
 * target intact on failure.
 */
#include "platform/IdArrayPayload.h"

#include <algorithm>

#include <unistd.h>

#include "platform/Archive.h"
#include "platform/ArchiveException.h"

namespace IdArrayPayload {

std::vector<std::uint8_t> Encode(std::span<const std::uint32_t> ids, std::uint32_t nSender)
{
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    ar << std::vector<std::uint32_t>(ids.begin(), ids.end());
    ar << kTagMagic << nSender;
    ar.Close();
    return bytes;
}

Result Decode(std::span<const std::uint8_t> bytes, Decoded& decoded)
{
    Decoded read;
    try {
        Archive ar(bytes);
        ar >> read.ids;
        // A tail shorter than magic and number together counts as no tag, not as malformed input.
        if (ar.GetBytesLeft() >= 2 * sizeof(std::uint32_t)) {
            std::uint32_t magic = 0;
            ar >> magic;
            if (magic == kTagMagic) {
                ar >> read.nSender;
                read.bTagged = true;
            }
        }
    } catch (const ArchiveException&) {
        return Result::Malformed;
    }
    // Cut to 16 bits, 0x10005 would pass for object 5.
    if (std::any_of(read.ids.begin(), read.ids.end(), [](std::uint32_t id) { return id > kMaxId; }))
        return Result::IdOutOfRange;
    decoded = std::move(read);
    return Result::Ok;
}

std::uint32_t CurrentSender() { return static_cast<std::uint32_t>(::getpid()); }

}  // namespace IdArrayPayload
