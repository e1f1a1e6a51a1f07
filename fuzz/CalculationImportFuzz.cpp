#include <cstdint>
#include <cstdlib>
#include <string>

#include "editing/Document.h"
#include "fuzz/FuzzSupport.h"
#include "output/CalculationImport.h"

// A calculation file imported into a new project over the bundled installation: a file the
// reader refuses must leave the project without a new panel, and one it takes must give pages
// the rebuild can draw.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static CVoDoc* document = [] {
        FuzzSupport::UseBundledInstallation();
        return new CVoDoc();
    }();
    document->OnNewDocument();
    CVoProject& project = document->m_project;
    const std::size_t panels = project.m_arrPanels.size();
    CVoAstrelCalculationParser parser;
    if (!parser.LoadText(std::string(reinterpret_cast<const char*>(data), size), "input.xml")) {
        if (parser.Import(project) || project.m_arrPanels.size() != panels)
            std::abort();
        return 0;
    }
    if (parser.Import(project) && project.m_arrPanels.size() != panels + 1)
        std::abort();
    project.RebuildPages(TREE_PROJECT);
    return 0;
}
