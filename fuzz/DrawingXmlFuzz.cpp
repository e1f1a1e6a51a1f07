#include <cstdint>

#include "drawing/DataCollection.h"
#include "fuzz/FuzzSupport.h"

// Reads a drawing file the way a symbol or a page export is read.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::LoadXmlFile<CVoDataCollection>("drawing.xml", data, size);
    return 0;
}
