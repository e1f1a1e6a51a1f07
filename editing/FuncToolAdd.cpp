/*
 * Places, copies and moves objects by click, showing their graphics as a preview until then.
 * Starting a tool fills m_arrImages, a mouse move recomputes the preview point and redraws only
 * when it changed, and a click makes the change through Commit. The copy and cut tools reuse the
 * preview, drawing and Tab handling and replace only the start and the click. Two angles are kept
 * apart: m_fPreviewAngle is how the images are turned now, m_fChosenAngle is what the user asked
 * for and what a drop uses.
 */
#include "editing/FuncToolAdd.h"

#include <cmath>
#include <string>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "drawing/Settings.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Project.h"
#include "model/PropertyKeys.h"
#include "platform/DeviceContext.h"
#include "platform/DocumentWindow.h"
#include "platform/Text.h"

namespace {

constexpr unsigned kTabKey = 9;

// The types whose preview takes over the angle of the wall it is caught by; the others keep the
// chosen angle.
bool TakesWallAngle(int nType) { return nType == DEVTYPE_BUILDING_WINDOW || nType == DEVTYPE_BUILDING_DOOR; }

// A channel piece's preview at the size its catalog row gives; an axis is scaled only where the
// row and the drawing both give it an extent, so that a flat symbol is never divided by.
void FitPreviewToAssembly(CVoDataCollection& preview, const CVoAssembly& assembly)
{
    // The drawing is taken as lying along the x axis, so the row's width is compared with its
    // height and the row's length with its width. A width of 60 against bounds 40 high scales y by
    // 1.5.
    CRect bounds = preview.GetBoundingRect();
    bounds.NormalizeRect();
    const int width = assembly.GetWidth();
    const int length = assembly.GetLength();
    if (width > 0 && bounds.Height() > 0 && width != bounds.Height())
        preview.ScaleY(static_cast<float>(width) / static_cast<float>(bounds.Height()));
    // A horizontal channel keeps its drawn length, and only its width is fitted.
    if (length > 0 && bounds.Width() > 0 && length != bounds.Width() &&
        assembly.GetDeviceType() != DEVTYPE_CHANNEL_HORIZONTAL)
        preview.ScaleX(static_cast<float>(length) / static_cast<float>(bounds.Width()));
}

}  // namespace

// The crosshair is set at once, so that it does not wait for the first mouse move.
CVoFuncToolAdd::CVoFuncToolAdd(CVoDoc& document) : CVoFuncTool(document) { SetCrossCursor(); }

CVoFuncToolAdd::CVoFuncToolAdd(CVoProject* pProject) : CVoFuncTool(pProject) {}

CVoFuncToolAdd::~CVoFuncToolAdd() = default;

// Turns the angle into a quarter index and looks the position up by device group or type. A socket
// outlet at 90 degrees gives 1 by the European table and 0 by the American one; a device that no
// table covers gives 0.
int CVoFuncToolAdd::GetTagPosition(const CVoAssembly& assembly, float angle)
{
    // The exact float comparison works because quarter turns are whole numbers that a float holds
    // exactly. Another angle, such as a sloping wall's 30, gives -1, which must not reach the
    // tables as an index.
    const int quarter = angle == 0.0f ? 0 : angle == 90.0f ? 1 : angle == 180.0f ? 2 : angle == 270.0f ? 3 : -1;
    int position = 0;
    if (assembly.GetDeviceGroup() == DEVGROUP_SOCKET_OUTLET) {
        // The tag sits beside the outlet's face; the American plan convention turns it a quarter.
        static constexpr int kEurope[4] = {3, 1, 2, 0};
        static constexpr int kUsa[4] = {2, 0, 3, 1};
        position = quarter < 0 ? 0 : (GetLanguageIndex() == UILANG_USA ? kUsa : kEurope)[quarter];
    }
    if (quarter >= 0 && assembly.GetDeviceType() == DEVTYPE_CHANNEL_HORIZONTAL) {
        static constexpr int kChannel[4] = {3, 1, 2, 0};
        position = kChannel[quarter];
    }
    if (quarter >= 0 && assembly.GetDeviceType() == DEVTYPE_CHANNEL_INNER_CORNER) {
        static constexpr int kCorner[4] = {0, 0, 1, 1};
        position = kCorner[quarter];
    }
    return position;
}

// Succeeds only when the assembly exists and its symbol is in SymbolMap; the images are then
// prepared before the first position is computed.
bool CVoFuncToolAdd::Start(const ToolEvent& event)
{
    const ToolView& view = event.view;
    m_pProject->ClearAllSelections();
    const auto found = m_pProject->m_mapAssemblies.find(static_cast<std::uint16_t>(AssemblyToAdd));
    // The sign is tested as well as the lookup, because -1 cast to 16 bits becomes 65535, which
    // could be a real key.
    if (AssemblyToAdd < 0 || found == m_pProject->m_mapAssemblies.end() || !found->second)
        return false;
    const CVoAssembly& assembly = *found->second;
    std::string key;
    // On other page kinds the key stays empty, the symbol search is skipped and the tool does not
    // start.
    if (view.nPageKind == TREE_INSTALLATION) {
        key = ReplaceAll(MakeLower(assembly.GetImage()), ".xml", "");
        m_nDeviceType = assembly.GetDeviceType();
    }
    const auto cached = key.empty() ? SymbolMap.end() : SymbolMap.find(key);
    if (cached == SymbolMap.end() || !cached->second)
        return false;
    // A clone is scaled and turned, so the shared symbol in the map stays unchanged for later
    // uses.
    std::unique_ptr<CVoDataCollection> preview = cached->second->Clone();
    const float scale = m_pProject->GetSymbolScale();
    if (scale != 1.0f && TakesSymbolScale(static_cast<DeviceType>(m_nDeviceType)))
        preview->Scale(scale);
    // Fitting comes after the general symbol scale: it measures the scaled bounds, so the axes it
    // fits end at the catalog size whatever that scale was.
    if (IsChannelPieceType(static_cast<DeviceType>(m_nDeviceType)))
        FitPreviewToAssembly(*preview, assembly);
    m_arrImages.push_back(std::move(preview));
    // The image must already be in the list, since the wall and channel snapping works on the
    // first one.
    m_ptPreview = GetPreviewPosition(view, event.point);
    ShowSelectionProperties(*m_pProject, view.nPage, view.nPageKind);
    CVoFuncTool::Draw(view);
    RedrawOverlay(view);
    return true;
}

// The images are turned in place, so the starting angle must be the one they have now; recording
// the new angle keeps the next turn right.
void CVoFuncToolAdd::TurnImages(float from, float to)
{
    ::TurnImages(m_arrImages, from, to);
    m_fPreviewAngle = to;
}

// Works in page units: the client point is converted first, then put on the grid, and on
// installation pages offered to walls and channels. It also updates the snap marker and may turn
// the preview, so it changes state besides returning a point.
CPoint CVoFuncToolAdd::GetPreviewPosition(const ToolView& view, CPoint point)
{
    const int nPage = view.nPage;
    const TreeType nPageKind = view.nPageKind;
    m_pProject->PreparePageDC(view.dc, view.rect, nPage, nPageKind);
    const CPoint pointer = view.dc.DPtoLP(point);
    const CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind);
    if (page == nullptr)
        return pointer;
    const CPoint onGrid = SnapToPageGrid(*page, pointer);
    if (nPageKind != TREE_INSTALLATION || m_arrImages.empty())
        return onGrid;
    // Snapping is tried on a clone moved to the pointer, so the stored preview keeps its own
    // place.
    std::unique_ptr<CVoDataCollection> moving = m_arrImages.front()->Clone();
    moving->Offset(pointer.x - moving->GetReferencePoint().x, pointer.y - moving->GetReferencePoint().y);
    int met = ID_NONE;
    CPoint caught(0, 0);
    const CPoint position = m_pProject->SnapToWallsAndChannels(*moving, m_nDeviceType, ID_NONE, nPage, nPageKind,
                                                               pointer, onGrid, &met, &caught);
    // The point (0, 0) stands for no marker, and Draw tests for it.
    m_ptSnapMarker = met != ID_NONE ? caught : CPoint(0, 0);
    const CVoComponent* wall = met != ID_NONE ? m_pProject->GetObject(met, TREE_INSTALLATION) : nullptr;
    if (wall != nullptr && TakesWallAngle(m_nDeviceType)) {
        const float angle = static_cast<float>(wall->GetAngle());
        if (angle != m_fPreviewAngle)
            TurnImages(m_fPreviewAngle, angle);
        return position;
    }
    // Away from a wall, or for a type that ignores walls, the preview returns to the chosen angle.
    // A door turned to 30 degrees by a wall goes back to 0 if 0 was chosen.
    if (m_fPreviewAngle != m_fChosenAngle)
        TurnImages(m_fPreviewAngle, m_fChosenAngle);
    return position;
}

void CVoFuncToolAdd::OnMouseMove(const ToolEvent& event)
{
    SetCrossCursor();
    const CPoint position = GetPreviewPosition(event.view, event.point);
    if (position == m_ptPreview)
        return;
    m_ptPreview = position;
    RedrawOverlay(event.view);
}

void CVoFuncToolAdd::Draw(const ToolView& view)
{
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
    // DrawImagesAt expects a context prepared for the page, so this follows the selection marks
    // and precedes the images.
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, view.nPageKind);
    DrawImagesAt(view.dc, m_arrImages, m_ptPreview);
    if (m_ptSnapMarker != CPoint(0, 0))
        DrawHandleMark(view.dc, m_ptSnapMarker);
}

void CVoFuncToolAdd::OnChar(const ToolEvent& event)
{
    if (event.nChar != kTabKey)
        return;
    // Tab counts on from the angle shown: 0, 90, 180, 270 and then 0 again, as 360 wraps.
    float angle = m_fPreviewAngle + 90.0f;
    if (angle >= 360.0f)
        angle = 0.0f;
    if (angle != m_fPreviewAngle)
        TurnImages(m_fPreviewAngle, angle);
    // Kept apart from the preview angle so that it outlasts a wall's hold on a window or door.
    m_fChosenAngle = angle;
    RedrawOverlay(event.view);
}

// Finds the new object through the selection, so the placement must have left it selected.
void CVoFuncToolAdd::AfterPlacement(const ToolView& view)
{
    RedrawPage(view);
    const CVoComponent* placed = m_pProject->GetObject(m_pProject->GetSelectedId(view.nPageKind), view.nPageKind);
    if (placed != nullptr && placed->GetDeviceType() == DEVTYPE_PANEL)
        Notify(ID_REFRESH_PROJECT_TREE);
    if (view.nPageKind == TREE_CABINET)
        Notify(ID_SYMBOLS_BAR_MODE);
}

// Adding the node, dropping it and setting its tag position form one change, so a refusal puts all
// of it back.
void CVoFuncToolAdd::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    const bool placed = Commit({nPageKind, nPageKind}, [&] {
        const CVoNode* node = m_pProject->AddComponentNode(AssemblyToAdd, nPageKind);
        if (node == nullptr)
            return false;
        // The drop works on the selected object, so the new node has to be selected before it.
        m_pProject->SetSelectedId(node->GetID(), nPageKind);
        CVoComponent* object = m_pProject->GetObject(node->GetID(), nPageKind);
        m_pProject->OnDropSelectedByPoint(view.dc, view.rect, view.nPage, nPageKind, event.point, false,
                                          m_fChosenAngle);
        const auto assembly = m_pProject->m_mapAssemblies.find(static_cast<std::uint16_t>(AssemblyToAdd));
        if (object != nullptr && assembly != m_pProject->m_mapAssemblies.end() && assembly->second)
            object->SetProperty(Key::PositionOfTags, std::to_string(GetTagPosition(*assembly->second, m_fChosenAngle)));
        return true;
    });
    if (placed)
        AfterPlacement(view);
}

// Takes the preview from the selected object's graphics rather than from the symbol map; without
// an object or graphics the tool does not start.
bool CVoFuncToolCopy::Start(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    const int id = m_pProject->GetSelectedId(nPageKind);
    const CVoComponent* object = m_pProject->GetObject(id, nPageKind);
    if (object == nullptr)
        return false;
    m_arrImages.clear();
    m_nDeviceType = object->GetDeviceType();
    m_pProject->CloneObjectGraphics(m_arrImages, view.nPage, nPageKind, id);
    if (m_arrImages.empty())
        return false;
    // The copy's tags are made anew for its own name.
    for (auto& image : m_arrImages) {
        // Repeated until nothing more is removed, as an image can hold several tag texts.
        while (image->RemoveDataByID(DATAID_TAG_TEXT)) {
        }
    }
    // The cloned graphics are already turned, so both angles begin at the object's own. For one at
    // 90 degrees the first Tab leads to 180.
    m_fPreviewAngle = m_fChosenAngle = static_cast<float>(object->GetAngle());
    m_ptPreview = GetPreviewPosition(view, event.point);
    RedrawOverlay(view);
    return true;
}

void CVoFuncToolCopy::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    // The copy is kept only if the drop succeeds and the selection then names an existing object,
    // which AfterPlacement relies on.
    const bool placed = Commit({nPageKind, nPageKind}, [&] {
        return m_pProject->OnDropSelectedByPoint(view.dc, view.rect, view.nPage, nPageKind, event.point, true,
                                                 m_fChosenAngle) &&
               m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind) != nullptr;
    });
    if (placed)
        AfterPlacement(view);
}

bool CVoFuncToolCut::Start(const ToolEvent& event)
{
    // Remembered now because the view may show another page by the time of the click.
    m_nSourcePage = event.view.nPage;
    return CVoFuncToolCopy::Start(event);
}

void CVoFuncToolCut::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    Commit({nPageKind, nPageKind}, [&] {
        const int id = m_pProject->GetSelectedId(nPageKind);
        CVoPaper* source = m_pProject->GetPaper(m_nSourcePage, nPageKind);
        CVoPaper* target = m_pProject->GetPaper(view.nPage, nPageKind);
        // An object without a symbol on the source page has nothing to carry over.
        const CVoDataCollection* symbol = source != nullptr ? source->FindSymbolInstance(id) : nullptr;
        // The symbol changes pages only when both pages exist and differ; on the same page the
        // drop alone moves the object.
        if (source != nullptr && target != nullptr && source != target && symbol != nullptr) {
            // Cloned while the source page still holds the symbol, then removed there, so that it
            // ends up on one page only.
            target->AddObject(symbol->Clone());
            source->RemoveObject(symbol);
        }
        return m_pProject->OnDropSelectedByPoint(view.dc, view.rect, view.nPage, nPageKind, event.point, false,
                                                 m_fChosenAngle);
    });
    // The page is redrawn and the tool ends whether the move was kept or refused.
    RedrawPage(view);
    EndTool();
}

std::unique_ptr<CVoFuncTool> MakeAddTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolAdd>(document);
}

std::unique_ptr<CVoFuncTool> MakeCopyTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolCopy>(document);
}

std::unique_ptr<CVoFuncTool> MakeCutTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolCut>(document);
}
