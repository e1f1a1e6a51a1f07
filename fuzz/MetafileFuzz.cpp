#include <cstdint>

#include "platform/EnhMetaFile.h"
#include "platform/RecordingDC.h"

// Reads a metafile from memory and plays it on a recording device.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CEnhMetaFile metafile;
    if (!metafile.LoadMemory(data, size))
        return 0;
    CRecordingDC dc;
    metafile.Play(dc, CRect(0, 0, 800, 600));
    return 0;
}
