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

void CVoFuncToolPan::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                   CPoint point)
{
    if (!m_pProject->CenterPageOn(dc, rect, nPage, nPageKind, point))
        return;
    if (m_pDocument != nullptr)
        m_pDocument->UpdateAllViews();
    SetCursorToViewPoint(rect.CenterPoint());
}

void CVoFuncToolPan::OnMouseMove(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint) { SetPanCursor(); }

std::unique_ptr<CVoFuncTool> MakePanTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolPan>(document);
}
