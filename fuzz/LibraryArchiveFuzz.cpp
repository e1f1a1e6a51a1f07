#include <array>
#include <cstdint>

#include "catalog/LibraryArchives.h"
#include "fuzz/FuzzSupport.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ProgramData.h"

namespace {

// The first byte chooses the archive, the rest is its content.
constexpr std::array<const char*, 6> kArchives = {"Symbols.vol",           "SymbolRules.vol",
                                                  "PropertyGridRules.vol", "PropertyGridDefines.vol",
                                                  "Equipments.vol",        "Assemblies.vol"};

}  // namespace

// A library archive of an installation folder, read as the start (the four shared archives) and
// a new project (the two generic archives) read it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = [] {
        FuzzSupport::UseScratchInstallation();
        return true;
    }();
    (void)ready;
    if (size == 0)
        return 0;
    const std::filesystem::path settings = FuzzSupport::ScratchFolder() / "install" / "Settings";
    std::filesystem::remove_all(settings);
    std::filesystem::create_directories(settings);
    FuzzSupport::WriteFile(settings / kArchives[data[0] % kArchives.size()], data + 1, size - 1);

    LoadSharedData();
    PartRecordMap records;
    AssemblyMap assemblies;
    ProjectPartRecords = &records;
    ProjectAssemblies = &assemblies;
    MergeLibraries();
    ProjectPartRecords = nullptr;
    ProjectAssemblies = nullptr;
    ClearSharedData();
    return 0;
}
