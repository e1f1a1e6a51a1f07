#include "editing/FuncToolRotate.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolDrawRotate::CVoFuncToolDrawRotate(CVoDoc& document, int nMode) : CVoFuncTool(document)
{
    CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
    m_pProject->RotateSelection(TREE_INSTALLATION, nMode);
}

std::unique_ptr<CVoFuncTool> MakeRotateTool(CVoDoc& document, TurnDirection direction)
{
    return std::make_unique<CVoFuncToolDrawRotate>(document, static_cast<int>(direction));
}
