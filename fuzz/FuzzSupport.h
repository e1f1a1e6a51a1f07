#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "catalog/LibraryArchives.h"
#include "drawing/ProgramData.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/Prompt.h"

// What the fuzz targets share: a prompt sink that answers without showing anything, and a file
// of the input for the readers that take a path.
namespace FuzzSupport {

class SilentPromptSink final : public IPromptSink {
public:
    PromptAnswer Show(const std::string&, const std::string&, PromptButtons buttons, PromptIcon) override
    {
        return DefaultPromptAnswer(buttons);
    }
};

// Installs the silent sink once; a message per input would drown libFuzzer's own output.
inline void SilencePrompts()
{
    static const bool installed = (SetPromptSink(std::make_unique<SilentPromptSink>()), true);
    (void)installed;
}

// A folder of this process under the temporary folder, so that parallel jobs never share a file.
inline const std::filesystem::path& ScratchFolder()
{
    static const std::filesystem::path folder = [] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("plantora-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// Registers the classes, silences prompts and points the installation and user folders into the
// scratch folder, for the targets that open projects or libraries; called once.
inline void UseScratchInstallation()
{
    RegisterModelClasses();
    SilencePrompts();
    ApplicationFolder = (ScratchFolder() / "install").string() + "/";
    ::setenv("PLANTORA_USER_HOME", (ScratchFolder() / "user").c_str(), 1);
}

// Registers the classes, silences prompts and gives the process a copy of the bundled installation
// folder (the build's archives, catalog, symbols and template) as its installation, with the
// shared data loaded as at start: a project opened over it reaches the catalog refresh, the
// libraries' merge and the pages of real parts. Called once; the copy keeps the source tree
// untouched by whatever a target writes.
inline void UseBundledInstallation()
{
    UseScratchInstallation();
    const std::filesystem::path install = ScratchFolder() / "install";
    std::filesystem::remove_all(install);
    std::filesystem::copy(PLANTORA_DATA, install,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks);
    // The metafile folder too, as the program's start points both at its installation.
    CVoProject::SetApplicationFolder(install.string());
    LoadSharedData();
}

inline void WriteFile(const std::filesystem::path& path, const std::uint8_t* data, std::size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// Registers the classes and silences prompts once, then hands the input to a reader of a file:
// Reader is default-constructed and given the path through its LoadXml.
template <class Reader>
void LoadXmlFile(const char* fileName, const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (RegisterModelClasses(), SilencePrompts(), true);
    (void)ready;
    const std::filesystem::path path = ScratchFolder() / fileName;
    WriteFile(path, data, size);
    Reader reader;
    reader.LoadXml(path);
}

}  // namespace FuzzSupport
