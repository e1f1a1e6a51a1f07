#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/FileSettingsStore.h"

// The settings file as a user's editor or a cut-short write may leave it: every text reads, and
// what the store writes of it reads back to the same text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string written = FileSettingsStore::FromText(text).ToText();
    if (FileSettingsStore::FromText(written).ToText() != written)
        std::abort();
    return 0;
}
