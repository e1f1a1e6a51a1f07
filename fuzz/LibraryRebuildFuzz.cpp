#include <cstdint>
#include <exception>
#include <filesystem>
#include <string_view>

#include "catalog/LibraryArchives.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/LibraryRebuildFuzz.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"
#include "model/Project.h"

namespace fs = std::filesystem;

// The library rebuild as the build runs it, over an installation folder written from the input
// (LibraryRebuildFuzz.h): the archives are made from its sources into its Settings folder, then
// read back as the start and a new project read them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        FuzzSupport::UseScratchInstallation();
        return true;
    }();
    (void)ready;
    const fs::path install = FuzzSupport::ScratchFolder() / "install";
    fs::remove_all(install);
    fs::remove_all(FuzzSupport::ScratchFolder() / "user");
    fs::create_directories(install / "Settings");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const auto& [name, content] : LibraryRebuildInput::Parse(text)) {
        const fs::path path = install / name;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (!error && !fs::is_directory(path, error))
            FuzzSupport::WriteFile(path, reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    }
    CVoProject::SetApplicationFolder(install.string());

    PartRecordMap records;
    AssemblyMap assemblies;
    ProjectPartRecords = &records;
    ProjectAssemblies = &assemblies;
    try {
        WriteLibraryArchives(install, install / "Settings");
    } catch (const std::exception&) {
        // Archive and file errors end the rebuild with their message, as the build tool shows it.
    }
    records.clear();
    assemblies.clear();
    LoadSharedData();
    MergeLibraries();
    ProjectPartRecords = nullptr;
    ProjectAssemblies = nullptr;
    ClearSharedData();
    return 0;
}
