/*
 * Turns the input into a title-block template file and builds a circuit and a plain frame from it.
 */
#include <cstdint>
#include <filesystem>

#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "drawing/TitleBlock.h"
#include "fuzz/FuzzSupport.h"
#include "model/ModelClasses.h"

// Reads a title-block template from the application folder and builds both kinds of frame with it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The comma expression runs both set-up calls once, on the first input.
    static const bool registered = (RegisterModelClasses(), FuzzSupport::SilencePrompts(), true);
    (void)registered;
    const auto folder = FuzzSupport::ScratchFolder() / "Symbols" / "TitleBlocks";
    std::filesystem::create_directories(folder);
    FuzzSupport::WriteFile(folder / "fuzz.xml", data, size);
    ApplicationFolder = FuzzSupport::ScratchFolder().string();
    // Cleared before building, so that templates kept from earlier inputs cannot answer.
    ClearTitleBlockTemplates();
    BuildTitleBlock(TITLEBLOCK_CIRCUIT, "fuzz", 1.0F, 4);
    BuildTitleBlock(TITLEBLOCK_PLAIN, "fuzz", 0.5F, 0);
    ClearTitleBlockTemplates();
    return 0;
}
