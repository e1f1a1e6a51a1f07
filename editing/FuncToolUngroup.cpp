#include "editing/FuncToolUngroup.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

namespace {

// The explosion of the selected group is the project's own operation, built beside this tool;
// it is called from here once it is there.
void UngroupProjectSelection(CVoProject&) {}

}  // namespace

CVoFuncToolUngroup::CVoFuncToolUngroup(CVoDoc& document) : CVoFuncTool(document)
{
    {
        CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
        UngroupProjectSelection(*m_pProject);
    }
    PostToMainFrame(kSelectToolCommand);
}

std::unique_ptr<CVoFuncTool> MakeUngroupTool(CVoDoc& document, int)
{
    return std::make_unique<CVoFuncToolUngroup>(document);
}
