#include "editing/FuncToolMirror.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolDrawMirror::CVoFuncToolDrawMirror(CVoDoc& document, int nMode) : CVoFuncTool(document)
{
    CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
    m_pProject->MirrorSelection(TREE_INSTALLATION, nMode);
}

std::unique_ptr<CVoFuncTool> MakeMirrorTool(CVoDoc& document, TurnDirection direction)
{
    return std::make_unique<CVoFuncToolDrawMirror>(document, static_cast<int>(direction));
}
