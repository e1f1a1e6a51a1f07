/*
 * Asks the project to centre the page on the clicked point, then redraws the views and moves the
 * pointer to the middle of the view, where that point now lies.
 */
#include "editing/FuncToolPan.h"

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DocumentWindow.h"

namespace {

void SetPanCursor()
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursor(CursorShape::Pan);
}

}  // namespace

CVoFuncToolPan::CVoFuncToolPan(CVoDoc& document) : CVoFuncTool(document) { SetPanCursor(); }

void CVoFuncToolPan::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    // When the page can't be centred, neither the views nor the pointer move.
    if (!m_pProject->CenterPageOn(view.dc, view.rect, view.nPage, view.nPageKind, event.point))
        return;
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews();
    SetCursorToViewPoint(view.rect.CenterPoint());
}

void CVoFuncToolPan::OnMouseMove(const ToolEvent&) { SetPanCursor(); }

std::unique_ptr<CVoFuncTool> MakePanTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolPan>(document);
}
