#include "editing/FuncToolGroup.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolGroup::CVoFuncToolGroup(CVoDoc& document) : CVoFuncTool(document)
{
    {
        CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
        if (!m_pProject->GroupSelection())
            edit.Refuse();
    }
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeGroupTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolGroup>(document);
}
