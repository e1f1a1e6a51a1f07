#include "editing/FuncTool.h"

#include <memory>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Component.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/CairoHandles.h"
#include "platform/DocumentWindow.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

namespace {

// Keeps the surface an image context was rendered on as the page image, without copying it.
void StorePageImage(std::unique_ptr<CCairoDC> image) { PageScreenImage = image->ShareImage(); }

// Puts an image context's pixels on the context at (0, 0) in device units; a cairo context copies
// the surface as it is, any other context takes the image.
void PutImage(CDeviceContext& dc, CCairoDC& image)
{
    SetDeviceUnits(dc);
    if (auto* cairo = dynamic_cast<CCairoDC*>(&dc)) {
        cairo->CopySurface(cairo_get_target(image.GetCairo()), CPoint(0, 0));
        return;
    }
    const CSize size = image.GetDeviceSize();
    dc.DrawImage(image.GetImage(), CRect(0, 0, size.cx, size.cy));
}

// The stored page image's surface, for the page to be rendered on anew, when nothing else holds
// it; otherwise a render takes a new surface and the stored image stays for its holders.
CairoSurfacePtr TakePageImageSurface(CSize size) { return PageScreenImage.TakeSoleSurface(size.cx, size.cy); }

// An image context of the client size for composing off the screen, with the view's mapping so
// that a tool draws on it as on the view; null, with the message shown, when none can be made.
std::unique_ptr<CCairoDC> CreateFrame(const CDeviceContext& dc, const CRect& rect, COLORREF background,
                                      CairoSurfacePtr reused = CairoSurfacePtr())
{
    auto frame =
        CCairoDC::CreateImage(rect.Width(), rect.Height(), dc.GetPixelsPerInchX(), background, std::move(reused));
    if (!frame) {
        MessageBox(LoadResString(IDS_ERR_DRAWING_IMAGE));
        return nullptr;
    }
    frame->SetMapMode(dc.GetMapMode());
    frame->SetWindowExt(dc.GetWindowExt().cx, dc.GetWindowExt().cy);
    frame->SetViewportExt(dc.GetViewportExt().cx, dc.GetViewportExt().cy);
    frame->SetWindowOrg(dc.GetWindowOrg().x, dc.GetWindowOrg().y);
    frame->SetViewportOrg(dc.GetViewportOrg().x, dc.GetViewportOrg().y);
    return frame;
}

}  // namespace

CVoFuncTool::CVoFuncTool(CVoDoc& document) noexcept : m_pDocument(&document), m_pProject(&document.m_project) {}

ToolResult CVoFuncTool::Handle(const ToolEvent& event)
{
    m_pendingResult = ToolResult();
    switch (event.kind) {
    case ToolEventKind::Start:
        if (!Start(event))
            EndTool();
        break;
    case ToolEventKind::ButtonDown:
        OnLButtonDown(event);
        break;
    case ToolEventKind::ButtonUp:
        OnLButtonUp(event);
        break;
    case ToolEventKind::Move:
        OnMouseMove(event);
        break;
    case ToolEventKind::Finish:
        Finish(event);
        break;
    case ToolEventKind::DragEnter:
        if (event.pData != nullptr)
            OnDragEnter(event);
        break;
    case ToolEventKind::DragOver:
        if (event.pData != nullptr)
            OnDragOver(event);
        break;
    case ToolEventKind::Char:
        OnChar(event);
        break;
    }
    return TakeResult();
}

bool CVoFuncTool::Commit(const EditScope& scope, const std::function<bool()>& change)
{
    if (m_pDocument == nullptr)
        return change();
    const bool bKept = m_pDocument->CommitToolEdit(scope, change);
    m_pendingResult.outcome = bKept ? ToolOutcome::Committed : ToolOutcome::Reverted;
    return bKept;
}

bool CVoFuncTool::Start(const ToolEvent&) { return true; }

void CVoFuncTool::Draw(const ToolView& view)
{
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
}

void ShowSelectionProperties(CVoProject& project, int nPage, TreeType nPageKind)
{
    IPropertyListWindow* list = GetPropertyListWindow();
    if (list == nullptr)
        return;
    const int id = project.GetSelectedId(nPageKind);
    if (CVoComponent* object = project.GetObject(id, nPageKind)) {
        project.ShowObjectProperties(object, PROPKIND_MODEL_OBJECT, list, nPageKind);
        return;
    }
    if (id == ID_MULTIPLE_SELECTION) {
        project.ShowObjectProperties(&project, PROPKIND_MULTIPLE_SELECTION, list, nPageKind);
        return;
    }
    // A clicked drawing element stays shown while nothing else is selected on its page.
    if (project.GetShownDrawingElement() != nullptr)
        return;
    if (nPageKind == TREE_INSTALLATION || nPageKind == TREE_PROJECT)
        project.ShowObjectProperties(project.GetPaper(nPage, TREE_INSTALLATION), PROPKIND_INSTALLATION_PAGE, list,
                                     nPageKind);
    else
        project.ShowObjectProperties(nullptr, PROPKIND_NONE, list, nPageKind);
}

void CVoFuncTool::OnLButtonDown(const ToolEvent&) {}

void CVoFuncTool::OnLButtonUp(const ToolEvent&) {}

void CVoFuncTool::OnMouseMove(const ToolEvent&)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursor(CursorShape::Arrow);
}

void CVoFuncTool::Finish(const ToolEvent&) {}

void CVoFuncTool::OnDragEnter(const ToolEvent&) {}

void CVoFuncTool::OnDragOver(const ToolEvent&) {}

void CVoFuncTool::OnChar(const ToolEvent&) {}

void CVoFuncTool::RedrawOverlay(const ToolView& view)
{
    CDeviceContext& dc = view.dc;
    const CRect& rect = view.rect;
    // An image context of the view's size is itself the frame: the stored image put back over
    // the surround where the last frame drew, then the tool drawn as on a new context, so that a
    // frame costs what it changes and no frame-sized copy.
    auto* cairo = dynamic_cast<CCairoDC*>(&dc);
    const CSize size(rect.Width(), rect.Height());
    if (cairo != nullptr && !PageScreenImage.IsEmpty() &&
        CSize(PageScreenImage.Width(), PageScreenImage.Height()) == size && cairo->IsUnclippedImage(size)) {
        const int saved = dc.SaveDC();
        cairo->ResetDrawingState();
        dc.SaveDC();
        SetDeviceUnits(dc);
        cairo->RestoreSurface(PageScreenImage.Surface(), kPageSurroundColor);
        dc.RestoreDC(-1);
        Draw(view);
        dc.RestoreDC(saved);
        return;
    }
    auto frame = CreateFrame(dc, rect, kPageSurroundColor);
    if (!frame)
        return;
    if (!PageScreenImage.IsEmpty()) {
        frame->SaveDC();
        SetDeviceUnits(*frame);
        frame->DrawSurface(PageScreenImage.Surface(), CRect(0, 0, PageScreenImage.Width(), PageScreenImage.Height()));
        frame->RestoreDC(-1);
    }
    Draw(ToolView{*frame, rect, view.nPage, view.nPageKind});
    const int saved = dc.SaveDC();
    PutImage(dc, *frame);
    dc.RestoreDC(saved);
}

void CVoFuncTool::RedrawPage(const ToolView& view)
{
    CDeviceContext& dc = view.dc;
    const CRect& rect = view.rect;
    auto frame = CreateFrame(dc, rect, kPageSurroundColor, TakePageImageSurface({rect.Width(), rect.Height()}));
    if (!frame)
        return;
    m_pProject->DrawPage(*frame, rect, view.nPage, view.nPageKind);
    const int saved = dc.SaveDC();
    PutImage(dc, *frame);
    dc.RestoreDC(saved);
    StorePageImage(std::move(frame));
    Draw(view);
}

IPropertyListWindow* GetPropertyListWindow()
{
    IDocumentWindow* window = GetDocumentWindow();
    return window != nullptr ? window->GetPropertyListWindow() : nullptr;
}

void SaveScreenImage(CDeviceContext& dc, const CRect& rect)
{
    // Only an image context can be read back; a window's pixels are unreliable to read on GTK
    // and Wayland, so there the stored page image stays as the last render left it.
    auto* cairo = dynamic_cast<CCairoDC*>(&dc);
    if (cairo == nullptr || rect.Width() <= 0 || rect.Height() <= 0)
        return;
    cairo_surface_t* screen = cairo_get_target(cairo->GetCairo());
    if (cairo_surface_get_type(screen) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    cairo_surface_flush(screen);
    CairoSurfacePtr image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, rect.Width(), rect.Height()));
    if (cairo_surface_status(image) != CAIRO_STATUS_SUCCESS)
        return;
    {
        // The source operator copies the pixels as they are and leaves clear what the screen
        // does not cover.
        const CairoPtr cr(cairo_create(image));
        cairo_set_source_surface(cr, screen, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
    }
    PageScreenImage = CSurfaceImage(std::move(image));
}

void RenderPageImage(CVoProject& project, CSize size, int nPage, TreeType nPageKind)
{
    auto image = CCairoDC::CreateImage(size.cx, size.cy, 96, kPageSurroundColor, TakePageImageSurface(size));
    if (!image) {
        MessageBox(LoadResString(IDS_ERR_DRAWING_IMAGE));
        return;
    }
    project.DrawPage(*image, {0, 0, size.cx, size.cy}, nPage, nPageKind);
    StorePageImage(std::move(image));
}

void DrawPageImage(CDeviceContext& dc, const CRect& rect)
{
    if (PageScreenImage.IsEmpty())
        return;
    if (auto* cairo = dynamic_cast<CCairoDC*>(&dc))
        cairo->DrawSurface(PageScreenImage.Surface(), rect);
    else
        dc.DrawImage(PageScreenImage.Pixels(), rect);
}

void RestoreScreenImage(CDeviceContext& dc, const CRect&)
{
    SetDeviceUnits(dc);
    // Each pointer move of a preview restores the image; on a cairo context only what the last
    // preview drew is put back, so that a frame costs what it changes, not the view's size.
    if (auto* cairo = dynamic_cast<CCairoDC*>(&dc); cairo != nullptr && !PageScreenImage.IsEmpty()) {
        cairo->RestoreSurface(PageScreenImage.Surface());
        return;
    }
    DrawPageImage(dc, CRect(0, 0, PageScreenImage.Width(), PageScreenImage.Height()));
}

void DrawRubberLine(CDeviceContext& dc, CPoint from, CPoint to, bool bMarkStart, bool bMarkEnd)
{
    const CPoint start = dc.LPtoDP(from);
    const CPoint end = dc.LPtoDP(to);
    SetDeviceUnits(dc);
    const CPen oldPen = dc.SelectPen(CPen(PS_DOT, 1, kHandleColor));
    dc.MoveTo(start.x, start.y);
    dc.LineTo(end.x, end.y);
    dc.SelectPen(oldPen);
    if (bMarkStart)
        DrawHandleMark(dc, start);
    if (bMarkEnd)
        DrawHandleMark(dc, end);
}

void SetDeviceUnits(CDeviceContext& dc)
{
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
}

void DrawHandleMark(CDeviceContext& dc, CPoint point)
{
    const CPoint centre = dc.LPtoDP(point);
    const int saved = dc.SaveDC();
    SetDeviceUnits(dc);
    dc.SelectPen(CPen(PS_SOLID, 1, kHandleColor));
    dc.SelectBrush(WhiteBrush);
    dc.Ellipse(centre.x - kHandleRadius, centre.y - kHandleRadius, centre.x + kHandleRadius + 1,
               centre.y + kHandleRadius + 1);
    dc.RestoreDC(saved);
}

void SetCursorToViewPoint(CPoint point)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursorToViewPoint(point);
}

void PostToMainFrame(int nCommand)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->PostCommand(nCommand);
}

void SetCrossCursor()
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursor(CursorShape::Cross);
}

CPoint SnapToPageGrid(const CVoPaper& page, CPoint point)
{
    const CPoint origin = page.GetGridOrigin();
    const CSize step = page.GetGridStep();
    return CVoPaper::SnapToGrid(origin.x, origin.y, step.cx, step.cy, point.x, point.y);
}

void DrawImagesAt(CDeviceContext& dc, const std::vector<std::unique_ptr<CVoDataCollection>>& arrImages, CPoint position)
{
    if (arrImages.empty())
        return;
    const CPoint first = arrImages.front()->GetReferencePoint();
    for (const auto& image : arrImages) {
        std::unique_ptr<CVoDataCollection> shown = image->Clone();
        shown->Offset(position.x - first.x, position.y - first.y);
        shown->Draw(dc);
    }
}

void TurnImages(std::vector<std::unique_ptr<CVoDataCollection>>& arrImages, float from, float to)
{
    for (auto& image : arrImages) {
        const CPoint reference = image->GetReferencePoint();
        image->Rotate(reference.x, reference.y, -from);
        image->Rotate(reference.x, reference.y, to);
    }
}
