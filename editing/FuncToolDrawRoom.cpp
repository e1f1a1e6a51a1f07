/*
 * Turns drawn or picked outlines into rooms of an installation page. One tool collects clicked
 * corners through its polygon base class, the other collects wall lines of the background drawings
 * and computes the corners from them when it finishes. Both hand their corner list to
 * AddRoomOutline inside one Commit with the PageEdit scope, so a room is undone in one step
 * whichever way it was made. Each tool empties its own list before that commit, so no points carry
 * over into the next room.
 */
#include "editing/FuncToolDrawRoom.h"

#include <cmath>
#include <memory>
#include <utility>

#include "drawing/DataCollection.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "platform/DeviceContext.h"

namespace {

// The outline becomes a room of the page; false for a project without a room assembly, which
// keeps nothing.
bool AddRoomOutline(CVoProject& project, CVoPaper& page, std::vector<CPoint> vertices)
{
    auto polygon = std::make_unique<CVoDataPolygon>();
    polygon->SetVertices(std::move(vertices));
    polygon->SetFilled(false);
    polygon->SetPenColor(RoomPenColor);
    polygon->SetPenWidth(RoomPenWidth);
    auto outline = std::make_unique<CVoDataCollection>();
    outline->AddData(std::move(polygon));
    // AddRoom gets a plain pointer and takes the outline over only when it returns true. Until
    // then the unique_ptr owns it, so a refused outline is freed on return; releasing before the
    // call would leak it in that case.
    if (!project.AddRoom(outline.get(), page))
        return false;
    outline.release();
    return true;
}

}  // namespace

CVoFuncToolDrawRoom::CVoFuncToolDrawRoom(CVoDoc& document) : CVoFuncToolDrawPolygon(document)
{
    // The same pen as AddRoomOutline gives the finished polygon, so the preview looks like the
    // room that results.
    m_nPenWidth = RoomPenWidth;
    m_crPenColor = RoomPenColor;
    m_bWallAlignment = true;
}

void CVoFuncToolDrawRoom::Draw(const ToolView& view)
{
    // The polygon preview comes first, so the selection marks are drawn over it.
    CVoFuncToolDrawPolygon::Draw(view);
    m_pProject->DrawSelectionMarks(view.dc, view.rect, view.nPage, view.nPageKind);
}

void CVoFuncToolDrawRoom::CommitOutline(int nPage, TreeType nPageKind)
{
    // The list is emptied before the page is looked up, so the operation ends with no points left
    // even where the page is gone or takes no figures.
    std::vector<CPoint> vertices = std::exchange(m_arrPoints, {});
    // One edit that also rebuilds the pages.
    if (CVoPaper* page = m_pProject->GetPaper(nPage, nPageKind); page != nullptr && TakesFigures(nPageKind))
        Commit(PageEdit(nPageKind), [&] { return AddRoomOutline(*m_pProject, *page, std::move(vertices)); });
    EndOperation();
}

CVoFuncToolDrawRoomByVectors::CVoFuncToolDrawRoomByVectors(CVoDoc& document) : CVoFuncTool(document)
{
    SetCrossCursor();
}

bool CVoFuncToolDrawRoomByVectors::Start(const ToolEvent& event)
{
    if (!TakesFigures(event.view.nPageKind))
        return false;
    RedrawOverlay(event.view);
    return true;
}

void CVoFuncToolDrawRoomByVectors::Draw(const ToolView& view)
{
    if (m_arrPicked.empty())
        return;
    CDeviceContext& dc = view.dc;
    m_pProject->PreparePageDC(dc, view.rect, view.nPage, view.nPageKind);
    // The pen selected before is kept and put back after the loop; otherwise whatever is drawn
    // next on this context would use the highlight pen.
    const CPen old = dc.SelectPen(CPen(PS_SOLID, RoomPenWidth, HighlightColor));
    for (const PickedWall& wall : m_arrPicked) {
        dc.MoveTo(wall.start.x, wall.start.y);
        dc.LineTo(wall.end.x, wall.end.y);
    }
    dc.SelectPen(old);
}

void CVoFuncToolDrawRoomByVectors::OnLButtonDown(const ToolEvent& event)
{
    const ToolView& view = event.view;
    if (const CVoPaper* page = m_pProject->GetPaper(view.nPage, view.nPageKind)) {
        if (const CVoDataLine* line = page->FindBackgroundLineAt(view.dc, view.rect, event.point)) {
            // The order of the clicks matters: CornersOf joins each wall to the one picked before
            // it. A click that hits no line leaves the list as it was.
            m_arrPicked.push_back({line->m_ptStart, line->m_ptEnd});
            m_bInProgress = true;
        }
    }
    RedrawOverlay(view);
}

void CVoFuncToolDrawRoomByVectors::OnMouseMove(const ToolEvent& event)
{
    SetCrossCursor();
    RedrawOverlay(event.view);
}

void CVoFuncToolDrawRoomByVectors::Finish(const ToolEvent& event)
{
    // The picks are taken out first, so each early return below leaves the tool idle and empty,
    // ready for another room.
    const std::vector<PickedWall> walls = std::exchange(m_arrPicked, {});
    m_bInProgress = false;
    const TreeType nPageKind = event.view.nPageKind;
    CVoPaper* page = m_pProject->GetPaper(event.view.nPage, nPageKind);
    if (walls.size() < 2 || page == nullptr)
        return;
    // There is at most one corner per wall, and more than two are needed, so two walls never make
    // a room. The page kind is tested again because it comes from this event, not from the one
    // that started the tool.
    std::vector<CPoint> corners = CornersOf(walls, page->GetPageSize());
    // One edit that also rebuilds the pages.
    if (corners.size() > 2 && TakesFigures(nPageKind))
        Commit(PageEdit(nPageKind), [&] { return AddRoomOutline(*m_pProject, *page, std::move(corners)); });
}

PickedWall CVoFuncToolDrawRoomByVectors::Extend(const PickedWall& wall, CSize page)
{
    // A wall whose two ends coincide also lands here and counts as vertical, which keeps the
    // length that the oblique case divides by above zero.
    if (wall.start.x == wall.end.x)
        return {CPoint(wall.start.x, 0), CPoint(wall.start.x, page.cy)};
    if (wall.start.y == wall.end.y)
        return {CPoint(0, wall.start.y), CPoint(page.cx, wall.start.y)};
    // The points are start + t * (dx, dy), with t = 0 and t = 1 at the wall's own ends. On a page
    // of 2000 by 3000, a wall from (1000, 1000) to (1300, 1400) is 500 long, so scale is 5000 /
    // 500 = 10 and the result runs from (-2000, -3000) to (4300, 5400).
    const double dx = double(wall.end.x) - wall.start.x;
    const double dy = double(wall.end.y) - wall.start.y;
    // Beyond the page on both sides, wherever on it the wall lies.
    const double scale = (double(page.cx) + page.cy) / std::hypot(dx, dy);
    const auto at = [&](double t) {
        return CPoint(static_cast<int>(std::lround(wall.start.x + dx * t)),
                      static_cast<int>(std::lround(wall.start.y + dy * t)));
    };
    return {at(-scale), at(1.0 + scale)};
}

std::vector<CPoint> CVoFuncToolDrawRoomByVectors::CornersOf(const std::vector<PickedWall>& walls, CSize page)
{
    std::vector<CPoint> corners;
    if (walls.size() < 2)
        return corners;
    std::vector<PickedWall> extended;
    for (const PickedWall& wall : walls)
        extended.push_back(Extend(wall, page));
    const auto meet = [&](const PickedWall& a, const PickedWall& b) {
        CPoint corner;
        if (IntersectSegments(a.start, a.end, b.start, b.end, corner))
            corners.push_back(corner);
    };
    // Joining the first and last wall before the loop keeps the corners in order round the room.
    // Walls picked as x = 100, y = 200, x = 500, y = 600 on a page that holds them give (100,
    // 600), (100, 200), (500, 200), (500, 600).
    meet(extended.front(), extended.back());
    for (std::size_t i = 1; i < extended.size(); ++i)
        meet(extended[i], extended[i - 1]);
    return corners;
}

std::unique_ptr<CVoFuncTool> MakeDrawRoomTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawRoom>(document);
}
std::unique_ptr<CVoFuncTool> MakeDrawRoomByVectorsTool(CVoDoc& document, TurnDirection)
{
    return std::make_unique<CVoFuncToolDrawRoomByVectors>(document);
}
