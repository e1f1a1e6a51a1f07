#include <cstdint>

#include "catalog/LibraryArchives.h"
#include "fuzz/FuzzSupport.h"
#include "model/ProgramData.h"

// The two readers of the property-grid settings on the same file: rules by child name, defines
// from the "Property" children.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (RegisterModelClasses(), FuzzSupport::SilencePrompts(), true);
    (void)ready;
    const std::filesystem::path path = FuzzSupport::ScratchFolder() / "PropertyGrid.xml";
    FuzzSupport::WriteFile(path, data, size);
    LoadPropertyGridRules(path);
    LoadPropertyGridDefines(path);
    PropertyGridRules.clear();
    PropertyGridDefines.clear();
    return 0;
}
