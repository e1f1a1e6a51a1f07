#include <cstdint>

#include "catalog/PartsCatalog.h"
#include "fuzz/FuzzSupport.h"

// The input is read twice with a removal and a clear between, so that a row without part number
// meets both a record of the first read and one that is gone.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::SilencePrompts();
    const std::filesystem::path path = FuzzSupport::ScratchFolder() / "Parts.xml";
    FuzzSupport::WriteFile(path, data, size);
    LoadCatalogWorkbook(path);
    if (!PartsCatalogMap.empty())
        RemoveCatalogPart(PartsCatalogMap.begin()->first);
    LoadCatalogWorkbook(path);
    ApplyFrontPlateDefaults();
    ClearPartsCatalog();
    LoadCatalogWorkbook(path);
    ClearPartsCatalog();
    return 0;
}
