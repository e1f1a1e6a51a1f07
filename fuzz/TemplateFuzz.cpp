#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "editing/Document.h"
#include "fuzz/FuzzSupport.h"
#include "resources/StringTable.h"

// The new-project template Templates/Default.vot of the bundled installation, read by New:
// whatever it holds, New ends on an untitled, unmodified project, one that a
// Save would send to Save As.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CVoDoc* document = [] {
        FuzzSupport::UseBundledInstallation();
        return new CVoDoc();
    }();
    FuzzSupport::WriteFile(FuzzSupport::ScratchFolder() / "install" / "Templates" / "Default.vot", data, size);
    document->OnNewDocument();
    const std::string untitled = LoadResString(IDS_UNTITLED);
    if (document->GetTitle() != untitled || document->GetPathName() != untitled || document->IsModified())
        std::abort();
    return 0;
}
