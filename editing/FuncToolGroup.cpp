#include "editing/FuncToolGroup.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

namespace {

// The grouping of the selection is the project's own operation, built beside this tool; it is
// called from here once it is there.
void GroupProjectSelection(CVoProject&) {}

}  // namespace

CVoFuncToolGroup::CVoFuncToolGroup(CVoDoc& document) : CVoFuncTool(document)
{
    {
        CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
        GroupProjectSelection(*m_pProject);
    }
    PostToMainFrame(kSelectToolCommand);
}

std::unique_ptr<CVoFuncTool> MakeGroupTool(CVoDoc& document, int)
{
    return std::make_unique<CVoFuncToolGroup>(document);
}
