#include "editing/FuncTool.h"

#include "model/Document.h"
#include "platform/DocumentWindow.h"

bool CVoFuncTool::Start(CDeviceContext&, const CRect&, int, TreeType, CPoint) { return true; }

void CVoFuncTool::Draw(CDeviceContext&, const CRect&, int, TreeType) {}

void CVoFuncTool::OnLButtonDown(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint) {}

void CVoFuncTool::OnLButtonUp(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint) {}

void CVoFuncTool::OnMouseMove(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursor(CursorShape::Arrow);
}

void CVoFuncTool::Finish(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint) {}

void CVoFuncTool::OnDragEnter(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint, const IDataObject&) {}

void CVoFuncTool::OnDragOver(CDeviceContext&, const CRect&, int, TreeType, unsigned, CPoint, const IDataObject&) {}

void CVoFuncTool::OnChar(CDeviceContext&, const CRect&, int, TreeType, unsigned) {}

void CVoFuncTool::RedrawOverlay(CDeviceContext&, const CRect&, int, TreeType) {}

void CVoFuncTool::RedrawPage(CDeviceContext&, const CRect&, int, TreeType) {}

IPropertyListWindow* GetPropertyListWindow()
{
    IDocumentWindow* window = GetDocumentWindow();
    return window != nullptr ? window->GetPropertyListWindow() : nullptr;
}

void SaveScreenImage(CDeviceContext&, const CRect&) {}

void RestoreScreenImage(CDeviceContext&, const CRect&) {}

void DrawRubberLine(CDeviceContext&, CPoint, CPoint, bool, bool) {}

void DrawHandleMark(CDeviceContext&, CPoint) {}

void UpdateActiveDocViews()
{
    if (CVoDoc* document = CVoDoc::GetActive())
        document->UpdateAllViews();
}

void SetActiveDocModified()
{
    if (CVoDoc* document = CVoDoc::GetActive())
        document->SetModifiedFlag(true);
}

void SetCursorToViewPoint(CPoint point)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursorToViewPoint(point);
}
