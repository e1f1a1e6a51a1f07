#include <cstdint>
#include <cstdlib>

#include "editing/Document.h"
#include "fuzz/FuzzSupport.h"

// A project file opened by the document over the bundled installation: a file it refuses must
// leave the open project as it was.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CVoDoc* document = [] {
        FuzzSupport::UseBundledInstallation();
        return new CVoDoc();
    }();
    document->OnNewDocument();
    document->m_project.SetProperty("ProjectName", "Kept");
    const std::filesystem::path path = FuzzSupport::ScratchFolder() / "input.vop";
    FuzzSupport::WriteFile(path, data, size);
    if (!document->OnOpenDocument(path) && document->m_project.GetProjectName() != "Kept")
        std::abort();
    return 0;
}
