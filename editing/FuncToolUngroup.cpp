#include "editing/FuncToolUngroup.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolUngroup::CVoFuncToolUngroup(CVoDoc& document) : CVoFuncTool(document)
{
    {
        CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
        if (!m_pProject->UngroupSelected())
            edit.Refuse();
    }
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeUngroupTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolUngroup>(document);
}
