/*
 * Feeds the input, as rules.xml, to the XML loader of CVoSldSymbolRules.
 */
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "model/SldSymbolRules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::LoadXmlFile<CVoSldSymbolRules>("rules.xml", data, size);
    return 0;
}
