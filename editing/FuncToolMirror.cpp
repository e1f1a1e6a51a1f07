/*
 * Mirrors the installation selection during construction, as one edit.
 */
#include "editing/FuncToolMirror.h"

#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolDrawMirror::CVoFuncToolDrawMirror(CVoDoc& document, int nMode) : CVoFuncTool(document)
{
    Commit({TREE_INSTALLATION, TREE_INSTALLATION}, [this, nMode] {
        m_pProject->MirrorSelection(TREE_INSTALLATION, nMode);
        return true;
    });
}

std::unique_ptr<CVoFuncTool> MakeMirrorTool(CVoDoc& document, TurnDirection direction)
{
    // The enumerator's number is passed on as the mode, so renumbering TurnDirection would change
    // the mirror axis.
    return std::make_unique<CVoFuncToolDrawMirror>(document, static_cast<int>(direction));
}
