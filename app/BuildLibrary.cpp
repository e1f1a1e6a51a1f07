#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "model/Assembly.h"
#include "model/Equipment.h"
#include "model/LibraryArchives.h"
#include "model/ModelClasses.h"
#include "model/ProgramData.h"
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

}  // namespace

// The build step that makes the library archives of an installation folder from its sources:
// plantora_library <installation folder> <folder of the archives>. Fails on any message.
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
        WriteLibraryArchives(argv[1], argv[2]);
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
