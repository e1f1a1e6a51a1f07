#include "editing/FuncToolRotate.h"

#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolDrawRotate::CVoFuncToolDrawRotate(CVoDoc& document, int nMode) : CVoFuncTool(document)
{
    Commit({TREE_INSTALLATION, TREE_INSTALLATION}, [this, nMode] {
        m_pProject->RotateSelection(TREE_INSTALLATION, nMode);
        return true;
    });
}

std::unique_ptr<CVoFuncTool> MakeRotateTool(CVoDoc& document, TurnDirection direction)
{
    // The enumerator's value becomes the mode number, so renumbering TurnDirection would change
    // which way the symbol turns.
    return std::make_unique<CVoFuncToolDrawRotate>(document, static_cast<int>(direction));
}
