#pragma once

#include <memory>
#include <vector>

#include "drawing/Geometry.h"
#include "editing/EditTransaction.h"
#include "editing/FuncTool.h"
#include "platform/GdiObjects.h"

class CVoData;
class CVoPaper;

// The edit of a figure or room on a page: undone as one step of the page kind, its pages rebuilt.
inline EditScope PageEdit(TreeType nPageKind)
{
    EditScope scope;
    scope.undoTree = nPageKind;
    scope.nRebuild = nPageKind;
    return scope;
}

// The upright wall lines of the background drawings under the pointer take over the point's x
// or y where they lie nearer to the pointer than the point does; true when one did.
bool AlignWithWalls(const CVoPaper& page, CPoint pointer, CPoint& point);

// Free figures and rooms stay only on installation pages; circuit and cabinet pages are drawn
// anew by every rebuild.
bool TakesFigures(TreeType nPageKind) noexcept;

// The base of the tools that draw figures on a page: it tracks the pointer with the crosshair and
// catches it on object vertices, else on the page grid; with wall alignment also on the upright
// wall lines of the background drawings. Points are page units. The figures go on installation
// pages only: the rebuild draws circuit and cabinet pages anew and would drop them, so a figure
// tool does not start there.
class CVoFuncToolDraw : public CVoFuncTool {
public:
    explicit CVoFuncToolDraw(CVoDoc& document);

    bool Start(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;
    bool ShowsSelection() const override { return false; }

    CPoint GetStartPoint() const noexcept { return m_ptStart; }
    CPoint GetCurrentPoint() const noexcept { return m_ptCurrent; }
    bool IsSnapped() const noexcept { return m_bSnapped; }

protected:
    // The pointer caught as the move would catch it: the current point, and the end point while
    // an operation is under way. Clicks take it too, so a click lands where its move showed.
    void TrackPointer(const ToolView& view, CPoint point);
    // The first point of an operation at the current point.
    void BeginOperation();
    // Both points zeroed and the operation over.
    void EndOperation();
    // The context mapped to the page, with the tool's pen and no brush, for a preview.
    void PreparePreview(const ToolView& view) const;
    // The primitive with the tool's pen joins the page's own list, as one edit; false without
    // the page.
    bool CommitToPage(std::unique_ptr<CVoData> pData, int nPage, TreeType nPageKind);

    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    int m_nPenWidth = UnitsPerMm / 4;
    COLORREF m_crPenColor = 0;
    bool m_bSnapped = false;
    CPoint m_ptCurrent{0, 0};
    bool m_bWallAlignment = false;
};

class CVoFuncToolDrawLine : public CVoFuncToolDraw {
public:
    using CVoFuncToolDraw::CVoFuncToolDraw;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;
};

// The first point is the centre, the second gives the radii.
class CVoFuncToolDrawEllipse : public CVoFuncToolDraw {
public:
    using CVoFuncToolDraw::CVoFuncToolDraw;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;
    // The normalised box of the ellipse from the centre to the point; a single point when the
    // two share an axis.
    static CRect BoxOf(CPoint centre, CPoint point);
};

// The figures made of a list of clicked points; the first click starts the list.
class CVoFuncToolDrawPointList : public CVoFuncToolDraw {
public:
    using CVoFuncToolDraw::CVoFuncToolDraw;
    const std::vector<CPoint>& GetPoints() const noexcept { return m_arrPoints; }

protected:
    // Catches the click; true when it was the first one, which starts the list and is done.
    bool StartsList(const ToolEvent& event);
    // The caught point joins the list unless it is the start point.
    void AppendCurrent(const ToolView& view);

    std::vector<CPoint> m_arrPoints;
};

// Vertex by vertex; a click on the first vertex closes it, a right click closes it with the first
// vertex repeated.
class CVoFuncToolDrawPolygon : public CVoFuncToolDrawPointList {
public:
    using CVoFuncToolDrawPointList::CVoFuncToolDrawPointList;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;
    void Finish(const ToolEvent& event) override;

protected:
    // Makes the closed outline of the list and ends the operation.
    virtual void CommitOutline(int nPage, TreeType nPageKind);
};

// Ends when its last vertex is clicked again.
class CVoFuncToolDrawPolyline : public CVoFuncToolDrawPointList {
public:
    using CVoFuncToolDrawPointList::CVoFuncToolDrawPointList;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;
};

// One cubic Bezier piece from three clicks: from the first to the second, pulled toward the third.
class CVoFuncToolDrawSpline : public CVoFuncToolDrawPointList {
public:
    using CVoFuncToolDrawPointList::CVoFuncToolDrawPointList;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;
};

// Every click places a text "MyText"; on installation pages grey and at the plan's scale.
class CVoFuncToolDrawText : public CVoFuncToolDraw {
public:
    using CVoFuncToolDraw::CVoFuncToolDraw;
    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;

private:
    CFont m_font;
};

enum class DimensionOrientation { Horizontal, Vertical };

// An upright dimension from three clicks: the two measured points, then where the line runs.
class CVoFuncToolDrawDimension : public CVoFuncToolDraw {
public:
    using CVoFuncToolDraw::CVoFuncToolDraw;
    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    void OnLButtonDown(const ToolEvent& event) override;

    // Horizontal where the points share y, vertical where they share x; otherwise as the pointer
    // lies against the box of the two points: above or below it horizontal, at its left side
    // vertical, inside horizontal, at its right vertical.
    static DimensionOrientation OrientationOf(CPoint first, CPoint second, CPoint pointer);
    // The ends of the dimension line through the pointer.
    static void DimensionLine(CPoint first, CPoint second, CPoint pointer, CPoint& start, CPoint& end);
    bool IsSecondStage() const noexcept { return m_bSecondStage; }

private:
    CPoint m_ptSecond{0, 0};
    bool m_bSecondStage = false;
};
