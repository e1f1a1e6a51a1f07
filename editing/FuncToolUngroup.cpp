/*
 * Constructing the tool ungroups the selected object inside Commit, whose callback passes on the
 * result of UngroupSelected, and then ends the tool.
 */
#include "editing/FuncToolUngroup.h"

#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolUngroup::CVoFuncToolUngroup(CVoDoc& document) : CVoFuncTool(document)
{
    Commit({TREE_INSTALLATION, TREE_INSTALLATION}, [this] { return m_pProject->UngroupSelected(); });
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeUngroupTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolUngroup>(document);
}
