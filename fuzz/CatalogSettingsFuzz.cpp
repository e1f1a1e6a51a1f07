#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "catalog/PartsCatalog.h"
#include "catalog/ProgramData.h"
#include "fuzz/FuzzSupport.h"

namespace fs = std::filesystem;

// Favorites.txt and Settings.txt of the Databases folder, as a user's editor may leave them: the
// input up to its first NUL byte is the favourites, the rest the filter settings (missing when
// there is no NUL). What the start reads, the exit writes, and the next start reads the same.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (FuzzSupport::SilencePrompts(), true);
    (void)ready;
    const fs::path folder = FuzzSupport::ScratchFolder() / "Databases";
    const fs::path user = FuzzSupport::ScratchFolder() / "user-databases";
    fs::remove_all(folder);
    fs::remove_all(user);
    fs::create_directories(folder);
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string favourites = input.substr(0, split);
    FuzzSupport::WriteFile(folder / "Favorites.txt", reinterpret_cast<const std::uint8_t*>(favourites.data()),
                           favourites.size());
    if (split != std::string::npos)
        FuzzSupport::WriteFile(folder / "Settings.txt", data + split + 1, size - split - 1);

    LoadPartsCatalog(folder, user);
    const CStringArray read = FavoritePartnumbers;
    const std::set<std::string> filters = FilterPropertyNames;
    if (filters.empty())
        std::abort();
    WritePartsCatalogSettings(user);
    LoadPartsCatalog(folder, user);
    if (FavoritePartnumbers != read || FilterPropertyNames != filters)
        std::abort();
    ClearPartsCatalog();
    return 0;
}
