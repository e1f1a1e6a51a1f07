/*
 * Writes the input as Settings/Prices.xml under a scratch folder, then runs the price import on
 * that folder.
 */
#include <cstdint>

#include "catalog/PriceList.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzSupport::SilencePrompts();
    const std::filesystem::path folder = FuzzSupport::ScratchFolder() / "prices";
    std::filesystem::create_directories(folder / "Settings");
    FuzzSupport::WriteFile(folder / "Settings" / "Prices.xml", data, size);
    // Rebuilt with one entry per input, so no prices carry over between runs.
    PropertyMap prices{{"KEPT", "1.00"}};
    ImportPrices(folder, prices);
    return 0;
}
