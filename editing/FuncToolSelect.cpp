/*
 * Turns mouse and drag events into picking, toggling, band selection, resizing and dragging. A
 * press decides the gesture, trying a cross reference, a handle, a band and then picking; moves
 * and the release follow the flags it set. The two band points serve two gestures: for a band they
 * are device points, for a resize the anchor of the gripped edge and its dragged position in page
 * units. Drawing rebuilds the frame and the handles except during a resize, so a press tests the
 * handles drawn last.
 */
#include "editing/FuncToolSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/Formatting.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DataObject.h"
#include "platform/DeviceContext.h"
#include "platform/DocumentWindow.h"
#include "platform/Text.h"

namespace {

void SetCursor(CursorShape shape)
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->SetCursor(shape);
}

void UpdateViews()
{
    if (IDocumentWindow* window = GetDocumentWindow())
        window->UpdateAllViews();
}

// With MM_TEXT and both origins at zero a logical unit is one pixel, so pointer positions can be
// drawn as they come, whatever mapping PreparePageDC set before.
void ToDeviceUnits(CDeviceContext& dc)
{
    dc.SetMapMode(MM_TEXT);
    dc.SetWindowOrg(0, 0);
    dc.SetViewportOrg(0, 0);
}

CRect Normalized(CRect rect)
{
    rect.NormalizeRect();
    return rect;
}

bool IsResizable(const CVoComponent& object)
{
    const DeviceType type = object.GetDeviceType();
    return type == DEVTYPE_CHANNEL_HORIZONTAL || type == DEVTYPE_BUILDING_WALL ||
           (type == DEVTYPE_BUILDING_WALL_DUCT && object.IsScalable());
}

// Windows and doors take the angle of the wall they snap to, so their preview turns during a drag.
bool TakesWallAngle(DeviceType type) { return type == DEVTYPE_BUILDING_WINDOW || type == DEVTYPE_BUILDING_DOOR; }

// The factor of one axis of a resize; an axis that had no extent, or would have none or turn
// over, keeps its size, since scaling it would divide by zero, collapse or mirror the symbol.
float AxisFactor(int nInitial, int nNow)
{
    // A width dragged from 2000 to 3000 gives 1.5; dragged to 0 or to -500 it gives 1.0, and
    // ApplyResize then leaves that axis unscaled.
    if (nInitial == 0 || nNow <= 0)
        return 1.0f;
    return static_cast<float>(nNow) / static_cast<float>(nInitial);
}

// The symbol key of an assembly dragged in: its plan symbol on installation pages, its composed
// symbol on circuit diagrams.
std::string PreviewKey(const CVoAssembly& assembly, TreeType nPageKind)
{
    if (nPageKind == TREE_CIRCUIT)
        return assembly.GetSymbolKey();
    // Lowercasing comes first so that the extension matches in any case: "Lamp.XML" becomes the
    // key "lamp".
    return ReplaceAll(MakeLower(assembly.GetImage()), ".xml", "");
}

}  // namespace

CVoFuncToolSelect::CVoFuncToolSelect(CVoDoc& document) : CVoFuncTool(document) { SetCursor(CursorShape::Arrow); }

CVoFuncToolSelect::CVoFuncToolSelect(CVoProject* pProject) : CVoFuncTool(pProject) {}

CVoFuncToolSelect::~CVoFuncToolSelect() = default;

bool CVoFuncToolSelect::Start(const ToolEvent& event)
{
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolSelect::Draw(const ToolView& view)
{
    // UpdateHandles resets the frame to the symbol's bounds and clears m_bResizing, so calling it
    // during a resize would end the drag at the next redraw.
    if (!m_bResizing) {
        CVoFuncTool::Draw(view);
        UpdateHandles(view.nPage, view.nPageKind);
    }
    DrawHandles(view);
}

void CVoFuncToolSelect::DeleteImages()
{
    m_arrImages.clear();
    // The point (0, 0) stands for no marker, which is what DrawPreview tests for.
    m_ptSnapMarker = CPoint(0, 0);
}

void CVoFuncToolSelect::PrepareDragImages(int nPage, TreeType nPageKind, int nID)
{
    DeleteImages();
    m_pProject->CloneObjectGraphics(m_arrImages, nPage, nPageKind, nID);
    // OnDragOver draws only when the position differs from m_ptWork, so the position of an earlier
    // drag must not linger here.
    m_ptWork = CPoint(0, 0);
}

void CVoFuncToolSelect::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    m_ptPress = event.point;
    m_bButtonDown = true;
    if (view.nPageKind == TREE_CIRCUIT) {
        const CVoPaper* page = m_pProject->GetPaper(view.nPage, view.nPageKind);
        const int target = page != nullptr ? page->FindCrossReferenceAt(view.dc, view.rect, event.point) : -1;
        if (target != -1) {
            // The mark names the page by its number; the views count from 0.
            if (IDocumentWindow* window = GetDocumentWindow())
                window->ShowPageOfView(target - 1);
            UpdateViews();
            return;
        }
    }
    // A gripped handle goes before Shift, Ctrl and picking, so the object being resized stays
    // selected.
    if (HitTestHandles(event.point))
        return;
    if (event.nFlags & MK_SHIFT) {
        // Both corners start at the press; the release selects by this band even when no move came
        // between.
        m_ptBandStart = m_ptBandEnd = event.point;
        m_bBand = true;
        m_bCapture = true;
        return;
    }
    if (event.nFlags & MK_CONTROL)
        ToggleAt(view, event.point);
    else
        ClickAt(view, event.point);
}

// Keeps two records in step: the set of toggled IDs and the one selected ID, which holds
// ID_MULTIPLE_SELECTION while the set has two or more members. With 7 selected, Ctrl on 9 makes
// the set {7, 9}; Ctrl on 9 again leaves {7}, which is turned back into the plain selection of 7.
void CVoFuncToolSelect::ToggleAt(const ToolView& view, CPoint point)
{
    const TreeType nPageKind = view.nPageKind;
    CVoProject& project = *m_pProject;
    const int current = project.GetSelectedId(nPageKind);
    // A single selected object is not in the set yet, so it joins first; otherwise the first Ctrl
    // press would drop it instead of adding to it.
    if (project.GetSelectionCount() == 0 && project.GetObject(current, nPageKind) != nullptr)
        project.ToggleSelected(current, nPageKind);
    const CVoComponent* hit = project.SelectObjectAt(view.dc, view.rect, view.nPage, nPageKind, point);
    const int hitId = hit != nullptr ? project.GetObjectId(hit, nPageKind) : ID_NONE;
    if (hit != nullptr)
        project.ToggleSelected(hitId, nPageKind);
    project.SetSelectedId(ID_MULTIPLE_SELECTION, nPageKind);
    if (project.GetSelectionCount() <= 1) {
        // With an empty set the object just hit becomes the single selection. Ctrl on the only
        // selected object thus puts it into the set, takes it out again and leaves it selected.
        const int single = project.GetSelectionCount() == 1 ? project.GetFirstSelectedId() : hitId;
        project.SetSelectedId(single, nPageKind);
        project.ClearSelection();
        PrepareDragImages(view.nPage, nPageKind, single);
    }
    RedrawOverlay(view);
}

// Tries the objects first and, on installation and project pages, the drawing elements of the page
// next. A hit object gets its graphics cloned at once, so that a drag growing out of this press
// has its preview ready.
void CVoFuncToolSelect::ClickAt(const ToolView& view, CPoint point)
{
    const TreeType nPageKind = view.nPageKind;
    CVoProject& project = *m_pProject;
    project.ClearSelection();
    if (const CVoComponent* hit = project.SelectObjectAt(view.dc, view.rect, view.nPage, nPageKind, point)) {
        PrepareDragImages(view.nPage, nPageKind, project.GetObjectId(hit, nPageKind));
        RedrawOverlay(view);
        return;
    }
    if (nPageKind == TREE_INSTALLATION || nPageKind == TREE_PROJECT) {
        // Project pages look up the installation paper too, so the kind is fixed here instead of
        // taken from the view.
        const CVoPaper* page = project.GetPaper(view.nPage, TREE_INSTALLATION);
        if (const CVoData* primitive = page != nullptr ? page->HitTestPageData(view.dc, view.rect, point) : nullptr) {
            // A drawing element has no object ID, so the selection is set to none, and moving on
            // with the button held finds no object to drag.
            project.SetSelectedId(ID_NONE, nPageKind);
            project.ShowObjectProperties(const_cast<CVoData*>(primitive), PROPKIND_DRAWING_ELEMENT,
                                         GetPropertyListWindow(), nPageKind);
            RestoreScreenImage(view.dc, view.rect);
            project.PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
            // The red pen goes to a clone drawn over the page; the element itself keeps its
            // colour.
            std::unique_ptr<CVoData> marked = primitive->Clone();
            marked->SetPenColor(RGB(239, 32, 32));
            marked->Draw(view.dc);
            return;
        }
    }
    RedrawOverlay(view);
    if (nPageKind == TREE_CABINET)
        Notify(ID_SYMBOLS_BAR_MODE);
}

void CVoFuncToolSelect::OnLButtonUp(const ToolEvent& event)
{
    const ToolView& view = event.view;
    // Without a band the release ends a resize or a plain click, and the images cloned at the
    // press are dropped because no drag used them.
    if (!m_bBand) {
        if (m_bResizing)
            FinishResize(view.nPage, view.nPageKind);
        m_bCapture = false;
        m_bButtonDown = false;
        DeleteImages();
        m_pDraggedAssembly = nullptr;
        return;
    }
    m_bCapture = false;
    m_bBand = false;
    m_bButtonDown = false;
    SelectInBand(view);
    UpdateViews();
}

void CVoFuncToolSelect::SelectInBand(const ToolView& view)
{
    const TreeType nPageKind = view.nPageKind;
    CVoProject& project = *m_pProject;
    // The set must be empty here, since ToggleSelected would take out a symbol that was already in
    // it.
    project.ClearSelection();
    // The band was kept in device units; DPtoLP converts it to page units only under the mapping
    // set here.
    project.PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
    const CPoint first = view.dc.DPtoLP(m_ptBandStart);
    const CPoint second = view.dc.DPtoLP(m_ptBandEnd);
    std::vector<CVoDataCollection*> found;
    // The band may be drawn in any direction, so its corners are put in order before the search.
    project.SelectObjectsInRect(view.nPage, nPageKind, Normalized(CRect(first.x, first.y, second.x, second.y)), found);
    for (const CVoDataCollection* symbol : found) {
        // Rooms and background drawings lie under everything; a band over a plan means its devices.
        if (!symbol->IsSelectable() || symbol->GetKind() == KIND_BACKGROUND || symbol->GetKind() == KIND_ROOM)
            continue;
        project.ToggleSelected(symbol->GetComponentID(), nPageKind);
        // A single caught symbol is enough to set the multiple marker; if none passes the filter,
        // the selected ID is left as it was.
        project.SetSelectedId(ID_MULTIPLE_SELECTION, nPageKind);
    }
}

// One gesture takes the move: a band, then a resize, then the cursor over a handle, then a drag.
// Over a handle no drag starts, even with the button down.
void CVoFuncToolSelect::OnMouseMove(const ToolEvent& event)
{
    const ToolView& view = event.view;
    CDeviceContext& dc = view.dc;
    if (m_bBand) {
        m_ptBandEnd = event.point;
        // Putting the saved screen image back wipes the outline of the previous move before the
        // new one is drawn.
        RestoreScreenImage(dc, view.rect);
        ToDeviceUnits(dc);
        const CPen old = dc.SelectPen(CPen(PS_DOT, 1, kHandleColor));
        dc.MoveTo(m_ptBandStart.x, m_ptBandStart.y);
        dc.LineTo(m_ptBandEnd.x, m_ptBandStart.y);
        dc.LineTo(m_ptBandEnd.x, m_ptBandEnd.y);
        dc.LineTo(m_ptBandStart.x, m_ptBandEnd.y);
        dc.LineTo(m_ptBandStart.x, m_ptBandStart.y);
        dc.SelectPen(old);
        return;
    }
    if (m_bResizing) {
        TrackResize(view, event.point);
        return;
    }
    if (SetHandleCursor(event.point))
        return;
    if (m_bButtonDown && m_pProject->GetObject(m_pProject->GetSelectedId(view.nPageKind), view.nPageKind) != nullptr)
        StartDrag(view, event.point);
}

// Runs the whole drag from the first move past the threshold to the drop. Before it starts, the
// pointer is put on the symbol's reference point, the point by which OnDragOver positions the
// preview.
void CVoFuncToolSelect::StartDrag(const ToolView& view, CPoint point)
{
    const TreeType nPageKind = view.nPageKind;
    // After a press at (100, 100) a move to (105, 95) is still a click, while (106, 100) starts
    // the drag.
    if (std::abs(point.x - m_ptPress.x) <= kDragThreshold && std::abs(point.y - m_ptPress.y) <= kDragThreshold)
        return;
    CVoProject& project = *m_pProject;
    const int id = project.GetSelectedId(nPageKind);
    const CVoComponent* object = project.GetObject(id, nPageKind);
    const DeviceType type = object->GetDeviceType();
    if (type == DEVTYPE_CABLE)
        return;
    CVoPaper* page = project.GetPaper(view.nPage, nPageKind);
    CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(id) : nullptr;
    if (symbol != nullptr) {
        project.PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
        const CPoint grabbed = view.dc.DPtoLP(m_ptPress);
        const CRect frame = Normalized(symbol->GetFrameRect());
        // The press must lie on the symbol itself. Ctrl on empty ground, for one, leaves a single
        // object selected, and moving on from there must not drag it.
        if (grabbed.x < frame.left || grabbed.x > frame.right || grabbed.y < frame.top || grabbed.y > frame.bottom)
            return;
        if (type == DEVTYPE_BUILDING_WALL || type == DEVTYPE_CHANNEL_HORIZONTAL) {
            // The wall is carried by the vertex nearest to where it was grabbed.
            CPoint carried;
            double distance = 10000000.0;
            // When no vertex is caught, the grab point snapped to the page grid carries the wall
            // instead.
            if (!symbol->SnapToVertices(grabbed.x, grabbed.y, carried, distance, page->GetSnapSize())) {
                carried = SnapToPageGrid(*page, grabbed);
            }
            const CPoint before = symbol->GetReferencePoint();
            symbol->SetReferencePoint(carried);
            // The preview images were cloned before the reference point changed, so they get the
            // same shift. If it goes from (0, 0) to (400, 0), an image with its own at (50, 0)
            // gets (450, 0).
            for (auto& image : m_arrImages)
                image->SetReferencePoint({image->GetReferencePoint().x + carried.x - before.x,
                                          image->GetReferencePoint().y + carried.y - before.y});
        }
        // The pointer is about to jump to this point, so one scrolled out of the view stops the
        // drag. The right and bottom bounds count as outside.
        const CPoint reference = view.dc.LPtoDP(symbol->GetReferencePoint());
        if (reference.x < view.rect.left || reference.x >= view.rect.right || reference.y < view.rect.top ||
            reference.y >= view.rect.bottom)
            return;
        SetCursorToViewPoint(reference);
        if (TakesWallAngle(type))
            m_fPreviewAngle = m_fStartAngle = static_cast<float>(object->GetAngle());
    }
    const std::vector<std::uint8_t> payload = MakeClipboardPayload({id});
    // Must come before the drag begins, since DrawPreview restores this image at each step to wipe
    // the preview before.
    SaveScreenImage(view.dc, view.rect);
    unsigned effect = DROPEFFECT_NONE;
    if (IDocumentWindow* window = GetDocumentWindow())
        effect = window->DoDragDrop(ClipboardFormatComponentIds, payload, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect == DROPEFFECT_MOVE)
        project.SetSelectedId(id, nPageKind);
    else if (nPageKind == TREE_CABINET)
        Notify(ID_SYMBOLS_BAR_MODE);
    // Clears by hand what OnLButtonUp would clear, so that the tool is idle without waiting for a
    // release after the drag.
    m_bButtonDown = false;
    DeleteImages();
    m_pDraggedAssembly = nullptr;
    UpdateViews();
}

// Prepares the preview of an assembly dragged in. The pointer kept in m_pDraggedAssembly is
// borrowed from the project's map and must not outlive the entry.
void CVoFuncToolSelect::OnDragEnter(const ToolEvent& event)
{
    const ToolView& view = event.view;
    m_pDraggedAssembly = nullptr;
    const IDataObject& data = *event.pData;
    // A drag of the tool's own object carries no assembly IDs and leaves here, before
    // DeleteImages, so the images cloned at the press survive for OnDragOver.
    if (!data.IsDataAvailable(ClipboardFormatAssemblyIds))
        return;
    DeleteImages();
    m_fPreviewAngle = m_fStartAngle = 0.0f;
    // The toolkit hands a drag's bytes over only with its drop: while the drag hovers they may
    // be unknown, which is no fault to tell the user of, and the drop reads them again.
    if (data.GetData(ClipboardFormatAssemblyIds).empty())
        return;
    DroppedIds ids;
    if (!ReadClipboardIdArray(ClipboardFormatAssemblyIds, data, ids) || ids.ids.empty())
        return;
    if (view.nPageKind != TREE_CIRCUIT && view.nPageKind != TREE_INSTALLATION)
        return;
    // Of several IDs the last one is previewed, narrowed to 16 bits for the lookup.
    const auto found = m_pProject->m_mapAssemblies.find(static_cast<std::uint16_t>(ids.ids.back()));
    if (found == m_pProject->m_mapAssemblies.end() || !found->second)
        return;
    m_pDraggedAssembly = found->second.get();
    // If no symbol is cached under the key, the image list stays empty, and OnDragOver then keeps
    // the page grid position without trying walls.
    const auto cached = SymbolMap.find(PreviewKey(*m_pDraggedAssembly, view.nPageKind));
    if (cached != SymbolMap.end() && cached->second)
        m_arrImages.push_back(cached->second->Clone());
}

// Turning needs the angle the images have now as well as the new one, so m_fPreviewAngle must
// change together with the images.
void CVoFuncToolSelect::TurnImagesTo(float angle)
{
    if (angle == m_fPreviewAngle)
        return;
    TurnImages(m_arrImages, m_fPreviewAngle, angle);
    m_fPreviewAngle = angle;
}

// Finds where the dragged symbol would land and redraws the preview there. The page grid gives the
// default position; a cabinet under the pointer or a wall or channel nearby may replace it.
void CVoFuncToolSelect::OnDragOver(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    SetCursor(CursorShape::Arrow);
    CVoProject& project = *m_pProject;
    project.PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
    const CPoint pointer = view.dc.DPtoLP(event.point);
    const CVoPaper* page = project.GetPaper(view.nPage, nPageKind);
    if (page == nullptr)
        return;
    const int selectedId = project.GetSelectedId(nPageKind);
    const CVoComponent* selected = project.GetObject(selectedId, nPageKind);
    CPoint position = SnapToPageGrid(*page, pointer);
    const DeviceType selectedType = selected != nullptr ? selected->GetDeviceType() : DEVTYPE_UNDEFINED;
    if (nPageKind == TREE_CABINET && (selectedType == DEVTYPE_PUSH_BUTTON_IN_DOOR ||
                                      selectedType == DEVTYPE_LAMP_IN_DOOR || selectedType == DEVTYPE_BUSBAR)) {
        // Door devices and busbars sit on the grid of the cabinet under the pointer; outside any
        // cabinet the page grid holds.
        int cabinetId = ID_NONE;
        const CVoDataCollection* cabinet = project.HitTestCabinet(pointer, cabinetId);
        const CVoComponent* cabinetObject = cabinet != nullptr ? project.GetObject(cabinetId, TREE_CABINET) : nullptr;
        if (cabinetObject != nullptr) {
            const CRect bounds = Normalized(cabinet->GetBoundingRect());
            const int grid = selectedType == DEVTYPE_BUSBAR ? 10000 : 30000;
            // The grid starts at the cabinet's inner corner, not at the page origin. With its left
            // edge at 50000 and an inner offset of 5000, a busbar's grid counts from x = 55000 in
            // steps of 10000.
            position = CVoPaper::SnapToGrid(bounds.left + cabinetObject->GetInnerOffsetX(),
                                            bounds.bottom - cabinetObject->GetInnerOffsetY(), grid, grid, pointer.x,
                                            pointer.y);
        }
    } else if (nPageKind == TREE_INSTALLATION && (selected != nullptr || m_pDraggedAssembly != nullptr) &&
               !m_arrImages.empty()) {
        // An assembly from outside takes precedence over whatever is selected on the page. It has
        // no object there yet, so no own ID goes into the search.
        const DeviceType type = m_pDraggedAssembly != nullptr ? m_pDraggedAssembly->GetDeviceType() : selectedType;
        const int ownId = m_pDraggedAssembly != nullptr ? ID_NONE : selectedId;
        std::unique_ptr<CVoDataCollection> moving = m_arrImages.front()->Clone();
        // The trial clone is put with its reference point on the raw pointer, not on the grid:
        // from (100, 100) to a pointer at (250, 80) it moves by (150, -20). The preview images
        // themselves stay unmoved.
        moving->Offset(pointer.x - moving->GetReferencePoint().x, pointer.y - moving->GetReferencePoint().y);
        int met = ID_NONE;
        CPoint caught(0, 0);
        position = project.SnapToWallsAndChannels(*moving, type, ownId, view.nPage, nPageKind, pointer, position, &met,
                                                  &caught);
        m_ptSnapMarker = met != ID_NONE ? caught : CPoint(0, 0);
        const CVoComponent* wall = met != ID_NONE ? project.GetObject(met, TREE_INSTALLATION) : nullptr;
        if (wall != nullptr && TakesWallAngle(type))
            TurnImagesTo(static_cast<float>(wall->GetAngle()));
        else
            TurnImagesTo(m_fStartAngle);
    }
    // Within the same snapped position the preview on the screen is still right, so it is not
    // drawn again.
    if (position != m_ptWork)
        DrawPreview(view, position);
}

void CVoFuncToolSelect::DrawPreview(const ToolView& view, CPoint position)
{
    // Restoring comes first, to wipe the last preview; the page mapping comes next, because
    // position and marker are in page units.
    RestoreScreenImage(view.dc, view.rect);
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    m_ptWork = position;
    DrawImagesAt(view.dc, m_arrImages, position);
    if (m_ptSnapMarker != CPoint(0, 0))
        DrawHandleMark(view.dc, m_ptSnapMarker);
}

// Resets the resize state before the early returns. With trackers off or no symbol selected the
// handle list stays empty, and HitTestHandles, which wants four, grips nothing; DrawHandles fills
// the list again.
void CVoFuncToolSelect::UpdateHandles(int nPage, TreeType nPageKind)
{
    m_ptBandStart = m_ptBandEnd = CPoint(0, 0);
    m_rectHandleFrame = m_rectInitialFrame = CRect();
    m_nHitHandle = -1;
    m_bResizing = false;
    m_arrHandles.clear();
    if (!m_pProject->GetShowTrackers(nPageKind))
        return;
    const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    const CVoDataCollection* symbol =
        page != nullptr ? page->FindSymbolInstance(m_pProject->GetSelectedId(nPageKind)) : nullptr;
    if (symbol == nullptr)
        return;
    // The two frames start equal. During a resize only the handle frame changes, and the initial
    // one stays the base for the dragged edge and the scale factors.
    m_rectInitialFrame = m_rectHandleFrame = Normalized(symbol->GetBoundingRect());
    m_ptFrameCentre = m_rectInitialFrame.CenterPoint();
}

void CVoFuncToolSelect::DrawHandles(const ToolView& view)
{
    const TreeType nPageKind = view.nPageKind;
    CDeviceContext& dc = view.dc;
    const CVoComponent* object = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind);
    if (nPageKind != TREE_INSTALLATION || object == nullptr || !IsResizable(*object) || m_rectHandleFrame.IsRectNull())
        return;
    m_pProject->PreparePageDC(dc, view.rect, view.nPage, nPageKind);
    const CRect& f = m_rectHandleFrame;
    // Corners and middles are converted while the page mapping still holds, because ToDeviceUnits
    // replaces it below.
    const CPoint corners[4] = {dc.LPtoDP({f.left, f.top}), dc.LPtoDP({f.right, f.top}), dc.LPtoDP({f.right, f.bottom}),
                               dc.LPtoDP({f.left, f.bottom})};
    // This order (right, larger y, left, smaller y) gives the handles their numbers 0 to 3. The
    // anchors, TrackResize and ApplyResize rely on it, and on even numbers moving in x and odd
    // ones in y.
    const CPoint middles[4] = {{f.right, (f.top + f.bottom) / 2},
                               {(f.left + f.right) / 2, f.bottom},
                               {f.left, (f.top + f.bottom) / 2},
                               {(f.left + f.right) / 2, f.top}};
    m_arrHandles.clear();
    for (const CPoint& middle : middles) {
        const CPoint at = dc.LPtoDP(middle);
        // Each handle is kept as a rectangle without extent at its centre; drawing and hit testing
        // add the radius.
        m_arrHandles.emplace_back(at.x, at.y, at.x, at.y);
    }
    const int saved = dc.SaveDC();
    ToDeviceUnits(dc);
    dc.SelectPen(CPen(PS_DOT, 1, kHandleColor));
    dc.SelectBrush(WhiteBrush);
    // Starting at the last corner lets four lines close the outline.
    dc.MoveTo(corners[3].x, corners[3].y);
    for (const CPoint& corner : corners)
        dc.LineTo(corner.x, corner.y);
    dc.SelectPen(CPen(PS_SOLID, 1, kHandleColor));
    // Rectangle leaves out the right and bottom edges, so the extra 1 centres the box: a radius of
    // 3 would cover 7 pixels, from -3 to +3.
    for (const CRect& handle : m_arrHandles)
        dc.Rectangle(handle.left - kHandleRadius, handle.top - kHandleRadius, handle.left + kHandleRadius + 1,
                     handle.top + kHandleRadius + 1);
    // Brings back the mapping, pen and brush from before the drawing.
    dc.RestoreDC(saved);
}

// Starts a resize when the press lies on a handle. The test runs in device units against the
// handles last drawn, while the anchor it stores is in page units.
bool CVoFuncToolSelect::HitTestHandles(CPoint point)
{
    if (m_bResizing || m_arrHandles.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        CRect grown = m_arrHandles[i];
        grown.InflateRect(kHandleRadius, kHandleRadius);
        if (point.x < grown.left || point.x > grown.right || point.y < grown.top || point.y > grown.bottom)
            continue;
        const int halfWidth = m_rectHandleFrame.Width() / 2;
        const int halfHeight = m_rectHandleFrame.Height() / 2;
        // Rebuilds the edge middles from centre and half size, in handle order. A frame from x =
        // 100 to 500 has its centre at 300 and half width 200, so handle 0 is anchored at 500 and
        // handle 2 at 100.
        const CPoint anchors[4] = {{m_ptFrameCentre.x + halfWidth, m_ptFrameCentre.y},
                                   {m_ptFrameCentre.x, m_ptFrameCentre.y + halfHeight},
                                   {m_ptFrameCentre.x - halfWidth, m_ptFrameCentre.y},
                                   {m_ptFrameCentre.x, m_ptFrameCentre.y - halfHeight}};
        // Start and end are equal at first, so a release without a move changes nothing.
        m_ptBandStart = m_ptBandEnd = anchors[i];
        m_nHitHandle = i;
        m_bResizing = true;
        m_bCapture = true;
        SetCursor(i % 2 == 0 ? CursorShape::SizeWestEast : CursorShape::SizeNorthSouth);
        return true;
    }
    return false;
}

bool CVoFuncToolSelect::SetHandleCursor(CPoint point)
{
    SetCursor(CursorShape::Arrow);
    if (m_arrHandles.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        CRect grown = m_arrHandles[i];
        grown.InflateRect(kHandleRadius, kHandleRadius);
        if (point.x >= grown.left && point.x <= grown.right && point.y >= grown.top && point.y <= grown.bottom) {
            SetCursor(i % 2 == 0 ? CursorShape::SizeWestEast : CursorShape::SizeNorthSouth);
            return true;
        }
    }
    return false;
}

CPoint CVoFuncToolSelect::SnapResizePoint(const ToolView& view, CPoint point)
{
    const TreeType nPageKind = view.nPageKind;
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
    const CPoint at = view.dc.DPtoLP(point);
    const CVoPaper* page = m_pProject->GetPaper(view.nPage, nPageKind);
    if (page == nullptr)
        return at;
    // The grid position is only the input to the next step: during a resize, walls and channels
    // may move it further, with the anchor in m_ptBandStart passed along.
    CPoint snapped = SnapToPageGrid(*page, at);
    if (m_bResizing) {
        const int id = m_pProject->GetSelectedId(nPageKind);
        const CVoComponent* object = m_pProject->GetObject(id, nPageKind);
        if (object != nullptr)
            snapped = m_pProject->SnapResizeToWallsAndChannels(object->GetDeviceType(), id, view.nPage, nPageKind,
                                                               m_ptBandStart, snapped);
    }
    return snapped;
}

void CVoFuncToolSelect::TrackResize(const ToolView& view, CPoint point)
{
    CPoint end = SnapResizePoint(view, point);
    // A handle moves its edge along one axis, so the other coordinate is held at the anchor,
    // whatever the snapping gave.
    if (m_nHitHandle % 2 == 0)
        end.y = m_ptBandStart.y;
    else
        end.x = m_ptBandStart.x;
    const bool changed = end != m_ptBandEnd;
    m_ptBandEnd = end;
    // The frame is worked out afresh from the initial one, so moves don't add up: a right edge at
    // 500 dragged by 150 and then back to 100 ends at 600, not 750.
    m_rectHandleFrame = m_rectInitialFrame;
    const int dx = m_ptBandEnd.x - m_ptBandStart.x;
    const int dy = m_ptBandEnd.y - m_ptBandStart.y;
    switch (m_nHitHandle) {
    case 0:
        m_rectHandleFrame.right += dx;
        break;
    case 1:
        m_rectHandleFrame.bottom += dy;
        break;
    case 2:
        m_rectHandleFrame.left += dx;
        break;
    default:
        m_rectHandleFrame.top += dy;
        break;
    }
    if (changed)
        RedrawOverlay(view);
}

void CVoFuncToolSelect::FinishResize(int nPage, TreeType nPageKind)
{
    // A resize is an edit like any other: one undo step, the pages rebuilt and the document
    // marked, so that closing asks to save it.
    Commit({nPageKind, nPageKind}, [&] { return ApplyResize(nPage, nPageKind); });
}

// Scales the symbol by the ratio of dragged to initial frame, then writes position, length and
// width back to the object so that its properties match the drawing.
bool CVoFuncToolSelect::ApplyResize(int nPage, TreeType nPageKind)
{
    // Cleared before anything can fail, so the tool leaves the resize even when the object or its
    // symbol is gone.
    m_bResizing = false;
    m_bCapture = false;
    SetCursor(CursorShape::Arrow);
    const int id = m_pProject->GetSelectedId(nPageKind);
    CVoComponent* object = m_pProject->GetObject(id, nPageKind);
    CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(id) : nullptr;
    if (object == nullptr || symbol == nullptr)
        return false;
    // A frame 400 wide whose right edge was dragged out by 100 gives 500 / 400 = 1.25 in x, while
    // y stays at 1.0.
    const float fx = AxisFactor(m_rectInitialFrame.Width(), m_rectHandleFrame.Width());
    const float fy = AxisFactor(m_rectInitialFrame.Height(), m_rectHandleFrame.Height());
    const CPoint reference = symbol->GetReferencePoint();
    // With the reference point moved to the origin, scaling leaves it in place, and the shift back
    // returns it to where it was.
    symbol->Offset(-reference.x, -reference.y);
    // Measured before scaling and relative to the reference point, so an edge at 0 is one that
    // passes through that point.
    const CRect noted = Normalized(symbol->GetBoundingRect());
    if (fx != 1.0f)
        symbol->ScaleX(fx);
    if (fy != 1.0f)
        symbol->ScaleY(fy);
    symbol->Offset(reference.x, reference.y);

    const DeviceType type = object->GetDeviceType();
    if (type == DEVTYPE_BUILDING_WALL || IsChannelPieceType(type)) {
        // Scaled about its reference point, a piece whose dragged edge holds that point grows
        // away from the pointer; shifted by the drag, its opposite edge stays where it was.
        const int dx = m_ptBandEnd.x - m_ptBandStart.x;
        const int dy = m_ptBandEnd.y - m_ptBandStart.y;
        // Listed in handle order. Take a piece from 0 to 400 with its left handle dragged by -100:
        // scaling by 1.25 gives 0 to 500, and the shift by dx gives -100 to 400, so the right edge
        // stays put.
        const bool throughReference[4] = {noted.right == 0, noted.bottom == 0, noted.left == 0, noted.top == 0};
        const bool scaled = m_nHitHandle % 2 == 0 ? fx != 1.0f : fy != 1.0f;
        if (scaled && m_nHitHandle >= 0 && m_nHitHandle < 4 && throughReference[m_nHitHandle]) {
            if (m_nHitHandle % 2 == 0)
                symbol->Offset(dx, 0);
            else
                symbol->Offset(0, dy);
        }
        // Read after the shift, since it may have moved the reference point. For other types that
        // point hasn't moved, so their position isn't written.
        const CPoint moved = symbol->GetReferencePoint();
        object->SetProperty(Key::Position, FormatPointMm(moved.x, moved.y));
    }
    // Length and width describe the piece unturned, so a clone is turned back by the object's
    // angle and measured. A wall at 90 degrees with a box 200 wide and 4000 high gives length 4000
    // and width 200; the symbol on the page keeps its angle.
    std::unique_ptr<CVoDataCollection> upright = symbol->Clone();
    const CPoint pivot = upright->GetReferencePoint();
    upright->Rotate(pivot.x, pivot.y, static_cast<float>(-object->GetAngle()));
    const CRect size = Normalized(upright->GetBoundingRect());
    object->SetProperty(Key::Length, FormatLengthMm(size.Width()));
    object->SetProperty(Key::Width, FormatLengthMm(size.Height()));
    // Comes last because it clears the gripped handle, the band points and the initial frame, all
    // used above.
    UpdateHandles(nPage, nPageKind);
    return true;
}

// The direction goes unused; the parameter gives this function the same signature as
// MakeRotateTool, which needs it.
std::unique_ptr<CVoFuncTool> MakeSelectTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolSelect>(document);
}
