/*
 * Constructing the tool disconnects the currently selected installation object inside a single
 * Commit call, and the factory function ignores the turn direction it is given.
 */
#include "editing/FuncToolUnconnect.h"

#include "editing/EditTransaction.h"
#include "model/Project.h"

CVoFuncToolUnconnect::CVoFuncToolUnconnect(CVoDoc& document) : CVoFuncTool(document)
{
    Commit({TREE_INSTALLATION, TREE_INSTALLATION}, [this] {
        m_pProject->DisconnectObject(m_pProject->GetSelectedId(TREE_INSTALLATION));
        return true;
    });
}

std::unique_ptr<CVoFuncTool> MakeUnconnectTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolUnconnect>(document);
}
