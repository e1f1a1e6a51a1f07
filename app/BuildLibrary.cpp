#include <stdlib.h>
#include <unistd.h>
#include <cstdint>
#include <vector>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include "catalog/LibraryArchives.h"
#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "output/ExampleProject.h"
#include "platform/Archive.h"
#include "platform/AtomicFile.h"
#include "platform/Prompt.h"

namespace {

// A message of the rebuild names a source the bundled folder should not ship broken.
class CountingPromptSink final : public IPromptSink {
public:
    PromptAnswer Show(const std::string& text, const std::string&, PromptButtons buttons, PromptIcon) override
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        ++m_nCount;
        return DefaultPromptAnswer(buttons);
    }
    int Count() const noexcept { return m_nCount; }

private:
    int m_nCount = 0;
};

namespace fs = std::filesystem;

// The project serialized as Serialize stores it, written beside its place and renamed, so that a
// failed build leaves no half file.
void WriteProjectFile(CVoProject& project, const fs::path& target)
{
    fs::create_directories(target.parent_path());
    std::vector<std::uint8_t> bytes;
    Archive ar(bytes, Archive::Mode::Store);
    project.Serialize(ar);
    ar.Close();
    WriteFileAtomically(target, bytes);
}

// The new-project template of the installation folder, Templates/Default.vot: a reset project,
// with the generics of the archives just written, at the symbol scale of the bundled plans, naming
// the bundled catalog's panel maker, whose cabinets a new panel is laid out in. Then the example project
// Projects/ Appartamento.vop, built by the program from the same archives and the bundled catalog.
bool WriteTemplateAndExample(const fs::path& folder)
{
    // Archives a user rebuilt must not reach the bundled files.
    const fs::path user = fs::temp_directory_path() / ("plantora-library-" + std::to_string(getpid()));
    ::setenv("PLANTORA_USER_HOME", user.c_str(), 1);
    CVoProject::SetApplicationFolder(folder.string());
    LoadSharedData();
    {
        CVoProject project;
        project.Reset();
        project.SetProperty("GeneralSymbolScale", kBundledPlansSymbolScale);
        project.SetProperty("GeneralPanelManufacturer", kBundledPanelManufacturer);
        WriteProjectFile(project, folder / "Templates" / "Default.vot");
    }
    bool built = false;
    {
        CVoProject project;
        project.Reset();
        built = BuildExampleProject(project);
        if (built)
            WriteProjectFile(project, folder / "Projects" / "Appartamento.vop");
        else
            std::fprintf(stderr, "the example project cannot be built from the bundled catalog\n");
    }
    ClearSharedData();
    fs::remove_all(user);
    return built;
}

}  // namespace

// The build step that makes the library archives of an installation folder from its sources,
// and then its new-project template Templates/Default.vot and its example project
// Projects/Appartamento.vop:
// plantora_library <installation folder> <folder of the archives>. Fails on any message and on
// any source not taken whole.
int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <installation folder> <archive folder>\n", argv[0]);
        return 2;
    }
    RegisterModelClasses();
    auto sink = std::make_unique<CountingPromptSink>();
    CountingPromptSink& prompts = *sink;
    SetPromptSink(std::move(sink));

    // The tool stands in for the live project whose maps the generic archives are built in.
    PartRecordMap records;
    AssemblyMap assemblies;
    ProjectPartRecords = &records;
    ProjectAssemblies = &assemblies;
    int result = 0;
    try {
        const std::vector<LibrarySourceProblem> problems = WriteLibraryArchives(argv[1], argv[2]);
        if (!problems.empty()) {
            std::fprintf(stderr, "%s\n", LibraryRebuildReport(problems).c_str());
            result = 1;
        }
        ProjectPartRecords = nullptr;
        ProjectAssemblies = nullptr;
        if (result == 0 && prompts.Count() == 0 && !WriteTemplateAndExample(argv[1]))
            result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    if (prompts.Count() != 0)
        result = 1;
    ProjectPartRecords = nullptr;
    ProjectAssemblies = nullptr;
    SetPromptSink(nullptr);
    return result;
}
