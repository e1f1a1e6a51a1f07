#include "editing/FuncToolSelect.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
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

bool TakesWallAngle(DeviceType type) { return type == DEVTYPE_BUILDING_WINDOW || type == DEVTYPE_BUILDING_DOOR; }

// The factor of one axis of a resize; an axis that had no extent, or would have none or turn
// over, keeps its size, since scaling it would divide by zero, collapse or mirror the symbol.
float AxisFactor(int nInitial, int nNow)
{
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
    return ReplaceAll(MakeLower(assembly.GetImage()), ".xml", "");
}

}  // namespace

CVoFuncToolSelect::CVoFuncToolSelect(CVoDoc& document) : CVoFuncTool(document) { SetCursor(CursorShape::Arrow); }

CVoFuncToolSelect::CVoFuncToolSelect(CVoProject* pProject) : CVoFuncTool(pProject) {}

CVoFuncToolSelect::~CVoFuncToolSelect() = default;

bool CVoFuncToolSelect::Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint)
{
    RedrawOverlay(dc, rect, nPage, nPageKind);
    return true;
}

void CVoFuncToolSelect::Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    if (!m_bResizing) {
        CVoFuncTool::Draw(dc, rect, nPage, nPageKind);
        UpdateHandles(nPage, nPageKind);
    }
    DrawHandles(dc, rect, nPage, nPageKind);
}

void CVoFuncToolSelect::DeleteImages()
{
    m_arrImages.clear();
    m_ptSnapMarker = CPoint(0, 0);
}

void CVoFuncToolSelect::PrepareDragImages(int nPage, TreeType nPageKind, int nID)
{
    DeleteImages();
    m_pProject->CloneObjectGraphics(m_arrImages, nPage, nPageKind, nID);
    m_ptWork = CPoint(0, 0);
}

void CVoFuncToolSelect::OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                      unsigned nFlags, CPoint point)
{
    m_ptPress = point;
    m_bButtonDown = true;
    if (nPageKind == TREE_CIRCUIT) {
        const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
        const int target = page != nullptr ? page->FindCrossReferenceAt(dc, rect, point) : -1;
        if (target != -1) {
            // The mark names the page by its number; the views count from 0.
            if (IDocumentWindow* window = GetDocumentWindow())
                window->ShowPageOfView(target - 1);
            UpdateViews();
            return;
        }
    }
    if (HitTestHandles(point))
        return;
    if (nFlags & MK_SHIFT) {
        m_ptBandStart = m_ptBandEnd = point;
        m_bBand = true;
        m_bCapture = true;
        return;
    }
    if (nFlags & MK_CONTROL)
        ToggleAt(dc, rect, nPage, nPageKind, point);
    else
        ClickAt(dc, rect, nPage, nPageKind, point);
}

void CVoFuncToolSelect::ToggleAt(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    CVoProject& project = *m_pProject;
    const int current = project.GetSelectedId(nPageKind);
    if (project.GetSelectionCount() == 0 && project.GetObject(current, nPageKind) != nullptr)
        project.ToggleSelected(current, nPageKind);
    const CVoComponent* hit = project.SelectObjectAt(dc, rect, nPage, nPageKind, point);
    const int hitId = hit != nullptr ? project.GetObjectId(hit, nPageKind) : ID_NONE;
    if (hit != nullptr)
        project.ToggleSelected(hitId, nPageKind);
    project.SetSelectedId(ID_MULTIPLE_SELECTION, nPageKind);
    if (project.GetSelectionCount() <= 1) {
        const int single = project.GetSelectionCount() == 1 ? project.GetFirstSelectedId() : hitId;
        project.SetSelectedId(single, nPageKind);
        project.ClearSelection();
        PrepareDragImages(nPage, nPageKind, single);
    }
    RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolSelect::ClickAt(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    CVoProject& project = *m_pProject;
    project.ClearSelection();
    if (const CVoComponent* hit = project.SelectObjectAt(dc, rect, nPage, nPageKind, point)) {
        PrepareDragImages(nPage, nPageKind, project.GetObjectId(hit, nPageKind));
        RedrawOverlay(dc, rect, nPage, nPageKind);
        return;
    }
    if (nPageKind == TREE_INSTALLATION || nPageKind == TREE_PROJECT) {
        const CVoPaper* page = project.GetPaper(nPage, TREE_INSTALLATION);
        if (const CVoData* primitive = page != nullptr ? page->HitTestPageData(dc, rect, point) : nullptr) {
            project.SetSelectedId(ID_NONE, nPageKind);
            project.ShowObjectProperties(const_cast<CVoData*>(primitive), PROPKIND_DRAWING_ELEMENT,
                                         GetPropertyListWindow(), nPageKind);
            RestoreScreenImage(dc, rect);
            project.PreparePageDC(dc, rect, nPage, nPageKind);
            std::unique_ptr<CVoData> marked = primitive->Clone();
            marked->SetPenColor(RGB(239, 32, 32));
            marked->Draw(dc);
            return;
        }
    }
    RedrawOverlay(dc, rect, nPage, nPageKind);
    if (nPageKind == TREE_CABINET)
        Notify(ID_SYMBOLS_BAR_MODE);
}

void CVoFuncToolSelect::OnLButtonUp(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                    CPoint)
{
    if (!m_bBand) {
        if (m_bResizing)
            FinishResize(nPage, nPageKind);
        m_bCapture = false;
        m_bButtonDown = false;
        DeleteImages();
        m_pDraggedAssembly = nullptr;
        return;
    }
    m_bCapture = false;
    m_bBand = false;
    m_bButtonDown = false;
    SelectInBand(dc, rect, nPage, nPageKind);
    UpdateViews();
}

void CVoFuncToolSelect::SelectInBand(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    CVoProject& project = *m_pProject;
    project.ClearSelection();
    project.PreparePageDC(dc, rect, nPage, nPageKind);
    const CPoint first = dc.DPtoLP(m_ptBandStart);
    const CPoint second = dc.DPtoLP(m_ptBandEnd);
    std::vector<CVoDataCollection*> found;
    project.SelectObjectsInRect(nPage, nPageKind, Normalized(CRect(first.x, first.y, second.x, second.y)), found);
    for (const CVoDataCollection* symbol : found) {
        // Rooms and background drawings lie under everything; a band over a plan means its devices.
        if (!symbol->IsSelectable() || symbol->GetKind() == KIND_BACKGROUND || symbol->GetKind() == KIND_ROOM)
            continue;
        project.ToggleSelected(symbol->GetComponentID(), nPageKind);
        project.SetSelectedId(ID_MULTIPLE_SELECTION, nPageKind);
    }
}

void CVoFuncToolSelect::OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                    CPoint point)
{
    if (m_bBand) {
        m_ptBandEnd = point;
        RestoreScreenImage(dc, rect);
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
        TrackResize(dc, rect, nPage, nPageKind, point);
        return;
    }
    if (SetHandleCursor(point))
        return;
    if (m_bButtonDown && m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind) != nullptr)
        StartDrag(dc, rect, nPage, nPageKind, point);
}

void CVoFuncToolSelect::StartDrag(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    if (std::abs(point.x - m_ptPress.x) <= kDragThreshold && std::abs(point.y - m_ptPress.y) <= kDragThreshold)
        return;
    CVoProject& project = *m_pProject;
    const int id = project.GetSelectedId(nPageKind);
    const CVoComponent* object = project.GetObject(id, nPageKind);
    const DeviceType type = object->GetDeviceType();
    if (type == DEVTYPE_CABLE)
        return;
    CVoPaper* page = project.GetPaper(nPage, nPageKind);
    CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(id) : nullptr;
    if (symbol != nullptr) {
        project.PreparePageDC(dc, rect, nPage, nPageKind);
        const CPoint grabbed = dc.DPtoLP(m_ptPress);
        const CRect frame = Normalized(symbol->GetFrameRect());
        if (grabbed.x < frame.left || grabbed.x > frame.right || grabbed.y < frame.top || grabbed.y > frame.bottom)
            return;
        if (type == DEVTYPE_BUILDING_WALL || type == DEVTYPE_CHANNEL_HORIZONTAL) {
            // The wall is carried by the vertex nearest to where it was grabbed.
            CPoint carried;
            double distance = 10000000.0;
            if (!symbol->SnapToVertices(grabbed.x, grabbed.y, carried, distance, page->GetSnapSize())) {
                carried = SnapToPageGrid(*page, grabbed);
            }
            const CPoint before = symbol->GetReferencePoint();
            symbol->SetReferencePoint(carried);
            for (auto& image : m_arrImages)
                image->SetReferencePoint({image->GetReferencePoint().x + carried.x - before.x,
                                          image->GetReferencePoint().y + carried.y - before.y});
        }
        const CPoint reference = dc.LPtoDP(symbol->GetReferencePoint());
        if (reference.x < rect.left || reference.x >= rect.right || reference.y < rect.top ||
            reference.y >= rect.bottom)
            return;
        SetCursorToViewPoint(reference);
        if (TakesWallAngle(type))
            m_fPreviewAngle = m_fStartAngle = static_cast<float>(object->GetAngle());
    }
    const std::vector<std::uint8_t> payload = MakeClipboardPayload({id});
    SaveScreenImage(dc, rect);
    unsigned effect = DROPEFFECT_NONE;
    if (IDocumentWindow* window = GetDocumentWindow())
        effect = window->DoDragDrop(ClipboardFormatComponentIds, payload, DROPEFFECT_COPY | DROPEFFECT_MOVE);
    if (effect == DROPEFFECT_MOVE)
        project.SetSelectedId(id, nPageKind);
    else if (nPageKind == TREE_CABINET)
        Notify(ID_SYMBOLS_BAR_MODE);
    m_bButtonDown = false;
    DeleteImages();
    m_pDraggedAssembly = nullptr;
    UpdateViews();
}

void CVoFuncToolSelect::OnDragEnter(CDeviceContext&, const CRect&, int, TreeType nPageKind, unsigned, CPoint,
                                    const IDataObject& data)
{
    m_pDraggedAssembly = nullptr;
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
    if (nPageKind != TREE_CIRCUIT && nPageKind != TREE_INSTALLATION)
        return;
    const auto found = m_pProject->m_mapAssemblies.find(static_cast<std::uint16_t>(ids.ids.back()));
    if (found == m_pProject->m_mapAssemblies.end() || !found->second)
        return;
    m_pDraggedAssembly = found->second.get();
    const auto cached = SymbolMap.find(PreviewKey(*m_pDraggedAssembly, nPageKind));
    if (cached != SymbolMap.end() && cached->second)
        m_arrImages.push_back(cached->second->Clone());
}

void CVoFuncToolSelect::TurnImagesTo(float angle)
{
    if (angle == m_fPreviewAngle)
        return;
    TurnImages(m_arrImages, m_fPreviewAngle, angle);
    m_fPreviewAngle = angle;
}

void CVoFuncToolSelect::OnDragOver(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned,
                                   CPoint point, const IDataObject&)
{
    SetCursor(CursorShape::Arrow);
    CVoProject& project = *m_pProject;
    project.PreparePageDC(dc, rect, nPage, nPageKind);
    const CPoint pointer = dc.DPtoLP(point);
    const CVoPaper* page = project.GetPaper(nPage, nPageKind);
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
            position = CVoPaper::SnapToGrid(bounds.left + cabinetObject->GetInnerOffsetX(),
                                            bounds.bottom - cabinetObject->GetInnerOffsetY(), grid, grid, pointer.x,
                                            pointer.y);
        }
    } else if (nPageKind == TREE_INSTALLATION && (selected != nullptr || m_pDraggedAssembly != nullptr) &&
               !m_arrImages.empty()) {
        const DeviceType type = m_pDraggedAssembly != nullptr ? m_pDraggedAssembly->GetDeviceType() : selectedType;
        const int ownId = m_pDraggedAssembly != nullptr ? ID_NONE : selectedId;
        std::unique_ptr<CVoDataCollection> moving = m_arrImages.front()->Clone();
        moving->Offset(pointer.x - moving->GetReferencePoint().x, pointer.y - moving->GetReferencePoint().y);
        int met = ID_NONE;
        CPoint caught(0, 0);
        position =
            project.SnapToWallsAndChannels(*moving, type, ownId, nPage, nPageKind, pointer, position, &met, &caught);
        m_ptSnapMarker = met != ID_NONE ? caught : CPoint(0, 0);
        const CVoComponent* wall = met != ID_NONE ? project.GetObject(met, TREE_INSTALLATION) : nullptr;
        if (wall != nullptr && TakesWallAngle(type))
            TurnImagesTo(static_cast<float>(wall->GetAngle()));
        else
            TurnImagesTo(m_fStartAngle);
    }
    if (position != m_ptWork)
        DrawPreview(dc, rect, nPage, nPageKind, position);
}

void CVoFuncToolSelect::DrawPreview(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                    CPoint position)
{
    RestoreScreenImage(dc, rect);
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    m_ptWork = position;
    DrawImagesAt(dc, m_arrImages, position);
    if (m_ptSnapMarker != CPoint(0, 0))
        DrawHandleMark(dc, m_ptSnapMarker);
}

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
    m_rectInitialFrame = m_rectHandleFrame = Normalized(symbol->GetBoundingRect());
    m_ptFrameCentre = m_rectInitialFrame.CenterPoint();
}

void CVoFuncToolSelect::DrawHandles(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind)
{
    const CVoComponent* object = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind);
    if (nPageKind != TREE_INSTALLATION || object == nullptr || !IsResizable(*object) || m_rectHandleFrame.IsRectNull())
        return;
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    const CRect& f = m_rectHandleFrame;
    const CPoint corners[4] = {dc.LPtoDP({f.left, f.top}), dc.LPtoDP({f.right, f.top}), dc.LPtoDP({f.right, f.bottom}),
                               dc.LPtoDP({f.left, f.bottom})};
    const CPoint middles[4] = {{f.right, (f.top + f.bottom) / 2},
                               {(f.left + f.right) / 2, f.bottom},
                               {f.left, (f.top + f.bottom) / 2},
                               {(f.left + f.right) / 2, f.top}};
    m_arrHandles.clear();
    for (const CPoint& middle : middles) {
        const CPoint at = dc.LPtoDP(middle);
        m_arrHandles.emplace_back(at.x, at.y, at.x, at.y);
    }
    const int saved = dc.SaveDC();
    ToDeviceUnits(dc);
    dc.SelectPen(CPen(PS_DOT, 1, kHandleColor));
    dc.SelectBrush(WhiteBrush);
    dc.MoveTo(corners[3].x, corners[3].y);
    for (const CPoint& corner : corners)
        dc.LineTo(corner.x, corner.y);
    dc.SelectPen(CPen(PS_SOLID, 1, kHandleColor));
    for (const CRect& handle : m_arrHandles)
        dc.Rectangle(handle.left - kHandleRadius, handle.top - kHandleRadius, handle.left + kHandleRadius + 1,
                     handle.top + kHandleRadius + 1);
    dc.RestoreDC(saved);
}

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
        const CPoint anchors[4] = {{m_ptFrameCentre.x + halfWidth, m_ptFrameCentre.y},
                                   {m_ptFrameCentre.x, m_ptFrameCentre.y + halfHeight},
                                   {m_ptFrameCentre.x - halfWidth, m_ptFrameCentre.y},
                                   {m_ptFrameCentre.x, m_ptFrameCentre.y - halfHeight}};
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

CPoint CVoFuncToolSelect::SnapResizePoint(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind,
                                          CPoint point)
{
    m_pProject->PreparePageDC(dc, rect, nPage, nPageKind);
    const CPoint at = dc.DPtoLP(point);
    const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (page == nullptr)
        return at;
    CPoint snapped = SnapToPageGrid(*page, at);
    if (m_bResizing) {
        const int id = m_pProject->GetSelectedId(nPageKind);
        const CVoComponent* object = m_pProject->GetObject(id, nPageKind);
        if (object != nullptr)
            snapped = m_pProject->SnapResizeToWallsAndChannels(object->GetDeviceType(), id, nPage, nPageKind,
                                                               m_ptBandStart, snapped);
    }
    return snapped;
}

void CVoFuncToolSelect::TrackResize(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point)
{
    CPoint end = SnapResizePoint(dc, rect, nPage, nPageKind, point);
    if (m_nHitHandle % 2 == 0)
        end.y = m_ptBandStart.y;
    else
        end.x = m_ptBandStart.x;
    const bool changed = end != m_ptBandEnd;
    m_ptBandEnd = end;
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
        RedrawOverlay(dc, rect, nPage, nPageKind);
}

void CVoFuncToolSelect::FinishResize(int nPage, TreeType nPageKind)
{
    // A resize is an edit like any other: one undo step, the pages rebuilt and the document
    // marked, so that closing asks to save it.
    std::optional<CVoEditTransaction> edit;
    if (m_pDocument != nullptr)
        edit.emplace(*m_pDocument, EditScope{nPageKind, nPageKind});
    m_bResizing = false;
    m_bCapture = false;
    SetCursor(CursorShape::Arrow);
    const int id = m_pProject->GetSelectedId(nPageKind);
    CVoComponent* object = m_pProject->GetObject(id, nPageKind);
    CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    CVoDataCollection* symbol = page != nullptr ? page->FindSymbolInstance(id) : nullptr;
    if (object == nullptr || symbol == nullptr) {
        if (edit)
            edit->Refuse();
        return;
    }
    const float fx = AxisFactor(m_rectInitialFrame.Width(), m_rectHandleFrame.Width());
    const float fy = AxisFactor(m_rectInitialFrame.Height(), m_rectHandleFrame.Height());
    const CPoint reference = symbol->GetReferencePoint();
    symbol->Offset(-reference.x, -reference.y);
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
        const bool throughReference[4] = {noted.right == 0, noted.bottom == 0, noted.left == 0, noted.top == 0};
        const bool scaled = m_nHitHandle % 2 == 0 ? fx != 1.0f : fy != 1.0f;
        if (scaled && m_nHitHandle >= 0 && m_nHitHandle < 4 && throughReference[m_nHitHandle]) {
            if (m_nHitHandle % 2 == 0)
                symbol->Offset(dx, 0);
            else
                symbol->Offset(0, dy);
        }
        const CPoint moved = symbol->GetReferencePoint();
        object->SetProperty("Position", FormatPointMm(moved.x, moved.y));
    }
    std::unique_ptr<CVoDataCollection> upright = symbol->Clone();
    const CPoint pivot = upright->GetReferencePoint();
    upright->Rotate(pivot.x, pivot.y, static_cast<float>(-object->GetAngle()));
    const CRect size = Normalized(upright->GetBoundingRect());
    object->SetProperty("Length", FormatLengthMm(size.Width()));
    object->SetProperty("Width", FormatLengthMm(size.Height()));
    UpdateHandles(nPage, nPageKind);
}

std::unique_ptr<CVoFuncTool> MakeSelectTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolSelect>(document);
}
