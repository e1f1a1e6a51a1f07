#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "model/Project.h"
#include "platform/Archive.h"

// A project file, opened over the bundled installation as the document opens one and, when it
// reads, saved again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CVoProject* project = [] {
        FuzzSupport::UseBundledInstallation();
        auto* live = new CVoProject();
        live->Reset();
        return live;
    }();
    Archive ar{std::span<const std::uint8_t>(data, size)};
    std::string error;
    if (project->LoadFrom(ar, error)) {
        std::vector<std::uint8_t> stored;
        Archive out(stored, Archive::Mode::Store);
        project->Serialize(out);
        out.Close();
    }
    return 0;
}
