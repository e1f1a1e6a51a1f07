/*
 * Lays a cable route from a clicked device to its source. The first click removes the device's old
 * cables and notes the undo step, mouse moves set the pending end point, and later clicks add
 * knots or control points until LayCable creates the cable and resets the state. All handlers
 * share m_arrRoute: for straight legs it holds the knots so far, for curves it holds start and
 * source with the control points between them. A route given up halfway is reverted through the
 * noted undo step, so the old cables return.
 */
#include "editing/FuncToolCable.h"

#include <cstdlib>
#include <limits>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataSpline.h"
#include "drawing/Geometry.h"
#include "drawing/Paper.h"
#include "drawing/ProgramData.h"
#include "editing/ConnectionsDisplay.h"
#include "editing/Document.h"
#include "editing/EditTransaction.h"
#include "model/CableRoutes.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

namespace {

constexpr unsigned kTab = 9;

// Accepts null, so the result of a failed pick can be passed straight in.
bool IsConnectable(const CVoComponent* pObject) { return pObject != nullptr && pObject->IsPanelConsumerOrReference(); }

// Sets a program-wide switch for a scope and clears it again.
class RoomsSkipped {
public:
    RoomsSkipped() noexcept { ExcludeRoomsFromPick = true; }
    // Clears the switch rather than restoring its former value, so these scopes must not be
    // nested.
    ~RoomsSkipped() { ExcludeRoomsFromPick = false; }
    RoomsSkipped(const RoomsSkipped&) = delete;
    RoomsSkipped& operator=(const RoomsSkipped&) = delete;
};

}  // namespace

// The mode is turned into flags once: 0 gives right-angled legs, 2 a curve with one control point,
// 3 a curve with two, and other values plain straight legs.
CVoFuncToolCable::CVoFuncToolCable(CVoDoc& document)
    : CVoFuncTool(document),
      m_bOrthogonal(CableRouteMode == 0),
      m_bCurved(CableRouteMode == 2 || CableRouteMode == 3),
      m_bTwoControlPoints(CableRouteMode == 3),
      m_crPen(CablePenColor),
      m_nPenWidth(CablePenWidth)
{
}

CVoFuncToolCable::~CVoFuncToolCable()
{
    try {
        // A route still open has already deleted the old cables, so it is reverted before the tool
        // goes.
        if (m_bInProgress)
            GiveUpRoute();
        EndToolConnectionsDisplay();
        m_pDocument->UpdateAllViews();
    } catch (...) {
        // A tool goes during a tool switch; nothing may leave it.
    }
}

// Reverts the first click's deletion, but only while that step is still on top of the undo stack;
// otherwise a different change would be undone. A snapshot of 0 means there is nothing to give up.
void CVoFuncToolCable::GiveUpRoute()
{
    if (m_nRouteSnapshot == 0 || m_pProject->GetTopUndoSerial() != m_nRouteSnapshot)
        return;
    // Refused, so that putting the cables back leaves the modified flag as it was.
    Commit({std::nullopt, TREE_INSTALLATION}, [this] {
        m_pProject->RevertLastChange(TREE_INSTALLATION);
        return false;
    });
    m_nRouteSnapshot = 0;
}

bool CVoFuncToolCable::Start(const ToolEvent&)
{
    ShowConnectionsWhileToolIsCurrent(true);
    m_pDocument->UpdateAllViews();
    return true;
}

// Clearing the snapshot matters most: after a cable is laid, a later GiveUpRoute must not find a
// step to revert. The clicked and source ids may stay, as StartRoute sets them anew.
void CVoFuncToolCable::ResetRoute() noexcept
{
    m_ptStart = m_ptEnd = m_ptSource = CPoint(0, 0);
    m_arrRoute.clear();
    m_nReplacedAssembly = -1;
    m_strReplacedName.clear();
    m_bInProgress = false;
    m_nRouteSnapshot = 0;
}

// Gives the bend between the last knot and the pending end. From (100, 100) to (300, 250) it is
// (300, 100), or (100, 250) when vertical goes first, provided both distances reach UnitsPerMm.
std::optional<CPoint> CVoFuncToolCable::GetCorner() const
{
    if (!m_bOrthogonal || m_arrRoute.empty())
        return std::nullopt;
    const CPoint last = m_arrRoute.back();
    // A leg that is nearly straight already stays as it is, slightly oblique.
    if (std::abs(m_ptEnd.x - last.x) < UnitsPerMm || std::abs(m_ptEnd.y - last.y) < UnitsPerMm)
        return std::nullopt;
    return m_bVerticalFirst ? CPoint(last.x, m_ptEnd.y) : CPoint(m_ptEnd.x, last.y);
}

// Tries a direct pick first and then the nearest vertex of an object other than a cable. The
// snapped vertex is dropped, as only the object counts. Callers put the selection back on the
// clicked device afterwards.
CVoComponent* CVoFuncToolCable::FindObjectAt(const ToolView& view, CPoint point)
{
    if (CVoComponent* hit = m_pProject->SelectObjectAt(view.dc, view.rect, view.nPage, view.nPageKind, point))
        return hit;
    CPoint vertex = point;
    return m_pProject->SnapToObjectsExceptCables(view.dc, view.rect, view.nPage, view.nPageKind, vertex);
}

void CVoFuncToolCable::OnLButtonDown(const ToolEvent& event)
{
    if (!m_bInProgress)
        StartRoute(event);
    else if (m_bCurved)
        PlaceControlPoint(event.view);
    else
        LayKnot(event);
}

// Settles the device, its source and both symbols before touching the model, so an early return
// leaves the cables as they were and no route in progress.
void CVoFuncToolCable::StartRoute(const ToolEvent& event)
{
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    m_nReplacedAssembly = -1;
    m_strReplacedName.clear();
    // The cable just laid is the selection; a click on it means that cable, not the symbol
    // stacked below it, which a click on the selection would pick.
    m_pProject->SetSelectedId(-1, nPageKind);
    CVoComponent* hit = m_pProject->SelectObjectAt(view.dc, view.rect, view.nPage, nPageKind, event.point);
    if (hit != nullptr && hit->GetDeviceType() == DEVTYPE_CABLE) {
        // A click on a cable lays the route of the object it belongs to anew.
        hit = m_pProject->GetParentObject(hit);
        if (hit != nullptr)
            m_pProject->SetSelectedId(m_pProject->GetObjectId(hit, nPageKind), nPageKind);
    }
    if (hit == nullptr) {
        m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
        // With nothing picked, a click on a connection marker stands for the object it belongs to.
        const int marker = m_pProject->FindConnectionMarkerAt(view.dc.DPtoLP(event.point));
        if (marker < 0)
            return;
        hit = m_pProject->GetObject(marker, nPageKind);
        m_pProject->SetSelectedId(marker, nPageKind);
    }
    if (!IsConnectable(hit))
        return;
    const int clicked = m_pProject->GetObjectId(hit, nPageKind);
    const int source = m_pProject->GetSourceObjectId(clicked);
    CVoPaper* page = m_pProject->GetPaper(view.nPage, nPageKind);
    if (source < 0 || page == nullptr)
        return;
    const CVoDataCollection* clickedSymbol = page->FindSymbolInstance(clicked);
    const CVoDataCollection* sourceSymbol = page->FindSymbolInstance(source);
    // Both symbols must be on this page, because their reference points are the two ends of the
    // route.
    if (clickedSymbol == nullptr || sourceSymbol == nullptr)
        return;
    m_nClickedId = clicked;
    m_nSourceId = source;
    m_ptSource = sourceSymbol->GetReferencePoint();
    m_ptStart = m_ptEnd = clickedSymbol->GetReferencePoint();
    Commit({TREE_INSTALLATION, nPageKind}, [&] {
        // Read inside the change so that it names the undo step of this click, which GiveUpRoute
        // and LayCable later compare with the top one.
        m_nRouteSnapshot = m_pProject->GetTopUndoSerial();
        if (CVoNode* node = m_pProject->m_nodeInstallationTree.FindNode(clicked)) {
            for (const auto& child : node->GetChildren()) {
                const CVoComponent* cable = m_pProject->GetObject(child->GetID(), TREE_INSTALLATION);
                const CVoDataCollection* drawing = page->FindSymbolInstance(child->GetID());
                // Only cables drawn on this page hand on their part, name and colour; with
                // several, the last one found counts.
                if (cable == nullptr || cable->GetDeviceType() != DEVTYPE_CABLE || drawing == nullptr)
                    continue;
                m_nReplacedAssembly = cable->GetAssemblyID();
                m_strReplacedName = cable->GetDeviceName();
                m_crPen = drawing->GetMainPenColor();
            }
            // Deleted after the loop, which still needs the cables' data.
            m_pProject->DeleteChildCables(node);
        }
        ShowConnectionsWhileToolIsCurrent(false);
        return true;
    });
    // A straight route starts with one point. A curved one also gets the source, so its size of 2
    // means that no control point is set yet.
    m_arrRoute = {m_ptStart};
    if (m_bCurved)
        m_arrRoute.push_back(m_ptSource);
    m_bInProgress = true;
    RedrawPage(view);
}

// Computes the pending end in order of strength: a connectable device's reference point, then the
// grid refined by cables and channels, then alignment with the route's ends. Once caught is set,
// the later adjustments are skipped.
void CVoFuncToolCable::OnMouseMove(const ToolEvent& event)
{
    SetCrossCursor();
    if (!m_bInProgress)
        return;
    // In mode 0, holding Ctrl suspends the right angles for the pending leg.
    if (CableRouteMode == 0)
        m_bOrthogonal = (event.nFlags & MK_CONTROL) == 0;
    CVoComponent* under = nullptr;
    {
        const RoomsSkipped skipped;
        // Rooms are left out of the pick, so that the room around the pointer is not taken for the
        // object under it.
        under = FindObjectAt(event.view, event.point);
    }
    const ToolView& view = event.view;
    const TreeType nPageKind = view.nPageKind;
    m_pProject->PreparePageDC(view.dc, view.rect, view.nPage, nPageKind);
    CPoint pointer = view.dc.DPtoLP(event.point);
    const CVoPaper* page = m_pProject->GetPaper(view.nPage, nPageKind);
    const int underId = under != nullptr ? m_pProject->GetObjectId(under, nPageKind) : -1;
    const CVoDataCollection* underSymbol = page != nullptr ? page->FindSymbolInstance(underId) : nullptr;
    bool caught = false;
    if (IsConnectable(under) && underSymbol != nullptr) {
        pointer = underSymbol->GetReferencePoint();
        caught = true;
    }
    // The pick may have moved the selection, which has to stay on the device being connected.
    m_pProject->SetSelectedId(m_nClickedId, nPageKind);
    if (!caught && page != nullptr) {
        const CPoint origin = page->GetGridOrigin();
        const CSize step = page->GetGridStep();
        pointer = CVoPaper::SnapToGrid(origin.x, origin.y, step.cx, step.cy, pointer.x, pointer.y);
        if (underSymbol != nullptr) {
            const DeviceType type = under->GetDeviceType();
            const int snap = page->GetSnapSize();
            if (type == DEVTYPE_CABLE) {
                CPoint vertex;
                double best = std::numeric_limits<double>::max();
                // Leaves caught unset, so a cable's vertex can still be shifted by the alignment
                // below.
                if (underSymbol->SnapToVertices(pointer.x, pointer.y, vertex, best, snap))
                    pointer = vertex;
            } else if (type == DEVTYPE_CHANNEL_HORIZONTAL) {
                CPoint cross;
                if (underSymbol->FindRouteCrossing(pointer.x, pointer.y, cross, false))
                    pointer = cross;
                // Where channel pieces meet, the route takes the crossing of each of them in turn.
                std::vector<CVoDataCollection*> met;
                // Searches a square about one snap size wide around the pointer for further
                // channel pieces.
                page->CollectObjectsInRect(
                    CRect(pointer.x - snap / 2, pointer.y - snap / 2, pointer.x + snap / 2, pointer.y + snap / 2), met);
                for (const CVoDataCollection* other : met) {
                    const CVoComponent* piece = m_pProject->GetObject(other->GetComponentID(), TREE_INSTALLATION);
                    if (other == underSymbol || piece == nullptr ||
                        piece->GetDeviceType() != DEVTYPE_CHANNEL_HORIZONTAL)
                        continue;
                    if (other->FindRouteCrossing(pointer.x, pointer.y, cross, false))
                        pointer = cross;
                }
                // Set even when no crossing was found: over a horizontal channel the end is not
                // aligned with start or source.
                caught = true;
            } else if (IsChannelPieceType(type)) {
                CPoint centre;
                if (underSymbol->FindRouteCrossing(pointer.x, pointer.y, centre, true)) {
                    pointer = centre;
                    caught = true;
                }
            }
        }
    }
    if (!caught && page != nullptr) {
        // Within one grid step of the start or the source the route lines up with it.
        const CSize step = page->GetGridStep();
        // With a step of 10 and a start at x = 100, a pointer at 106 moves to 100 and one at 110
        // stays. The source is tested second on the adjusted value, so it wins when both are near:
        // with the source at 105, 106 becomes 100 and then 105.
        for (const CPoint align : {m_ptStart, m_ptSource}) {
            if (std::abs(pointer.x - align.x) < step.cx)
                pointer.x = align.x;
            if (std::abs(pointer.y - align.y) < step.cy)
                pointer.y = align.y;
        }
    }
    m_ptEnd = pointer;
    RedrawOverlay(view);
}

// Adds a knot at the pending end, or finishes the route when the click is on the source. It relies
// on the end point that the last mouse move worked out.
void CVoFuncToolCable::LayKnot(const ToolEvent& event)
{
    // Read again because Ctrl may have changed since the last move.
    if (CableRouteMode == 0)
        m_bOrthogonal = (event.nFlags & MK_CONTROL) == 0;
    const CVoComponent* under = FindObjectAt(event.view, event.point);
    m_pProject->SetSelectedId(m_nClickedId, event.view.nPageKind);
    if (IsConnectable(under)) {
        // Only the source ends the route; another device is no place for a knot.
        if (m_pProject->GetObjectId(under, event.view.nPageKind) != m_nSourceId)
            return;
        if (const std::optional<CPoint> corner = GetCorner())
            m_arrRoute.push_back(*corner);
        // Left out when the source lies on the start, which would only repeat a point.
        if (m_ptSource != m_ptStart)
            m_arrRoute.push_back(m_ptSource);
        // A single point makes no cable, so the route simply stays open.
        if (m_arrRoute.size() < 2)
            return;
        std::unique_ptr<CVoDataCollection> route = MakeCableRoute(m_arrRoute);
        route->SetColor(m_crPen);
        LayCable(event.view, std::move(route));
        return;
    }
    // A click that would repeat the start or the last knot is ignored, which avoids legs of zero
    // length.
    if (m_ptEnd == m_ptStart || m_ptEnd == m_arrRoute.back())
        return;
    // The bend goes in before the end point, so one click can add two points.
    if (const std::optional<CPoint> corner = GetCorner())
        m_arrRoute.push_back(*corner);
    m_arrRoute.push_back(m_ptEnd);
    RedrawOverlay(event.view);
}

// Collects the four points of a cubic curve. With one control point the end is used twice; with
// two, the list grows from start, source to start, first, source and then start, first, second,
// source, and only the second click lays the cable.
void CVoFuncToolCable::PlaceControlPoint(const ToolView& view)
{
    std::vector<CPoint> controls;
    if (!m_bTwoControlPoints) {
        controls = {m_ptStart, m_ptEnd, m_ptEnd, m_ptSource};
    } else if (m_arrRoute.size() == 2) {
        m_arrRoute.insert(m_arrRoute.begin() + 1, m_ptEnd);
        RedrawOverlay(view);
        return;
    } else if (m_arrRoute.size() == 3) {
        m_arrRoute.insert(m_arrRoute.begin() + 2, m_ptEnd);
        controls = m_arrRoute;
    } else {
        MessageBox(LoadResString(IDS_ERR_SPLINE_KNOTS));
        return;
    }
    auto spline = std::make_unique<CVoDataSpline>();
    spline->SetPoints(std::move(controls));
    spline->SetPenWidth(m_nPenWidth);
    spline->SetPenColor(m_crPen);
    auto route = std::make_unique<CVoDataCollection>();
    route->AddData(std::move(spline));
    LayCable(view, std::move(route));
}

void CVoFuncToolCable::LayCable(const ToolView& view, std::unique_ptr<CVoDataCollection> route)
{
    const TreeType nPageKind = view.nPageKind;
    // The cable belongs to the undo step of the route's first click.
    Commit({std::nullopt, nPageKind}, [&] {
        CVoPaper* page = m_pProject->GetPaper(view.nPage, nPageKind);
        // On success the project has taken over the route, so the pointer is released to prevent a
        // second deletion; on failure it is still freed here.
        if (page != nullptr && m_pProject->AddCable(route.get(), *page, m_nSourceId, m_nClickedId)) {
            route.release();
            CVoComponent* cable = m_pProject->GetObject(m_pProject->GetSelectedId(nPageKind), nPageKind);
            // A relaid cable gets back the part and name of the one it replaces; -1 means there
            // was none.
            if (m_nReplacedAssembly >= 0 && cable != nullptr && cable->GetDeviceType() == DEVTYPE_CABLE) {
                m_pProject->ReplaceSelectedPart(m_nReplacedAssembly, TREE_INSTALLATION, true);
                cable->SetDeviceName(m_strReplacedName);
            }
        } else if (m_nRouteSnapshot != 0 && m_pProject->GetTopUndoSerial() == m_nRouteSnapshot) {
            // Without a new cable the old ones come back rather than stay deleted.
            m_pProject->RevertLastChange(TREE_INSTALLATION);
        }
        ShowConnectionsWhileToolIsCurrent(true);
        // True in both cases, because a failed cable has already been dealt with by the revert
        // above.
        return true;
    });
    // Comes after the change, which still needs the snapshot and the replaced cable's data.
    ResetRoute();
    RedrawPage(view);
}

void CVoFuncToolCable::OnChar(const ToolEvent& event)
{
    if (event.nChar != kTab)
        return;
    // Bends the pending leg the other way; knots already set do not move, and the choice carries
    // over to later routes.
    m_bVerticalFirst = !m_bVerticalFirst;
    RedrawOverlay(event.view);
}

// Shows the route as the next click would leave it, using the same corner and control point rules
// as the click handlers.
void CVoFuncToolCable::Draw(const ToolView& view)
{
    if (m_arrRoute.empty()) {
        CVoFuncTool::Draw(view);
        return;
    }
    CDeviceContext& dc = view.dc;
    m_pProject->DrawSelectionMarks(dc, view.rect, view.nPage, view.nPageKind);
    m_pProject->PreparePageDC(dc, view.rect, view.nPage, view.nPageKind);
    const CPen oldPen = dc.SelectPen(CPen(PS_SOLID, m_nPenWidth, m_crPen));
    bool curve = false;
    // With no control point set, the pointer serves as both, even in the two-point mode, where it
    // becomes the first one on the click.
    if (m_bCurved && m_arrRoute.size() == 2) {
        const CPoint controls[] = {m_arrRoute[0], m_ptEnd, m_ptEnd, m_arrRoute[1]};
        dc.PolyBezier(controls, 4);
        curve = true;
    } else if (m_bCurved && m_arrRoute.size() == 3) {
        const CPoint controls[] = {m_arrRoute[0], m_arrRoute[1], m_ptEnd, m_arrRoute[2]};
        dc.PolyBezier(controls, 4);
        curve = true;
    } else {
        std::vector<CPoint> points = m_arrRoute;
        if (const std::optional<CPoint> corner = GetCorner())
            points.push_back(*corner);
        points.push_back(m_ptEnd);
        dc.Polyline(points.data(), static_cast<int>(points.size()));
    }
    dc.SelectPen(oldPen);
    // For straight legs a dotted line shows the stretch left to the source; a curve already ends
    // there.
    if (!curve)
        DrawRubberLine(dc, m_ptSource, m_ptEnd, false, false);
}

std::unique_ptr<CVoFuncTool> MakeCableTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolCable>(document);
}
