#include "editing/FuncToolUnconnect.h"

#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolUnconnect::CVoFuncToolUnconnect(CVoDoc& document) : CVoFuncTool(document)
{
    CVoEditTransaction edit(document, {TREE_INSTALLATION, TREE_INSTALLATION});
    m_pProject->DisconnectObject(m_pProject->GetSelectedId(TREE_INSTALLATION));
}

std::unique_ptr<CVoFuncTool> MakeUnconnectTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolUnconnect>(document);
}
