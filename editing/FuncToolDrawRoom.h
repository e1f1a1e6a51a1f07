#pragma once

#include <vector>

#include "editing/FuncToolDraw.h"

class CVoDataCollection;

// A room outlined vertex by vertex as a polygon, its points caught by the upright walls of the
// background drawings; the outline becomes a room object with its area.
class CVoFuncToolDrawRoom : public CVoFuncToolDrawPolygon {
public:
    explicit CVoFuncToolDrawRoom(CVoDoc& document);
    void Draw(const ToolView& view) override;

protected:
    void CommitOutline(int nPage, TreeType nPageKind) override;
};

// A picked wall line, as its end points: the background drawing it came from may be replaced by
// an Undo while the tool still holds it.
struct PickedWall {
    CPoint start;
    CPoint end;
};

// A room from picked wall lines: each corner is where two consecutive walls, extended along their
// own direction, meet; the first where the first and the last meet. A right click builds it.
class CVoFuncToolDrawRoomByVectors : public CVoFuncTool {
public:
    explicit CVoFuncToolDrawRoomByVectors(CVoDoc& document);

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    bool ShowsSelection() const override { return false; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;
    void Finish(const ToolEvent& event) override;

    const std::vector<PickedWall>& GetPickedWalls() const noexcept { return m_arrPicked; }
    // The wall stretched across a page of the size: an upright one from edge to edge, an oblique
    // one along its own direction by the page's width and height on either side.
    static PickedWall Extend(const PickedWall& wall, CSize page);
    // The corners of the room the walls enclose, in order; a pair that does not meet (parallel
    // walls) gives none.
    static std::vector<CPoint> CornersOf(const std::vector<PickedWall>& walls, CSize page);

private:
    std::vector<PickedWall> m_arrPicked;
};
