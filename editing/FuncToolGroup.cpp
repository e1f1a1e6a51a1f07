/*
 * Groups the selection while the tool is being constructed, so no click is needed, and passes
 * GroupSelection's result back to Commit.
 */
#include "editing/FuncToolGroup.h"

#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolGroup::CVoFuncToolGroup(CVoDoc& document) : CVoFuncTool(document)
{
    Commit({TREE_INSTALLATION, TREE_INSTALLATION}, [this] { return m_pProject->GroupSelection(); });
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeGroupTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolGroup>(document);
}
