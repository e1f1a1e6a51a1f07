#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editing/FuncTool.h"

class CVoComponent;
class CVoDataCollection;
class CVoPaper;

// Lays the route of the cable from an installation object (clicked, or one of its cables) to its
// source: straight or axis-parallel legs through clicked points, or one curve with one or two
// control points, as CableRouteMode says when the tool is made. A new route replaces the object's
// cables and keeps the part, the name and the colour of the one it replaces.
class CVoFuncToolCable : public CVoFuncTool {
public:
    explicit CVoFuncToolCable(CVoDoc& document);
    // A route left unfinished is given up: the object's old cables come back, as long as the
    // snapshot its first click took is still the newest (an Undo in between has done it already).
    ~CVoFuncToolCable() override;

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    // Not while a route is under way.
    bool ShowsSelection() const override { return m_arrRoute.empty(); }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;
    // Tab switches which leg of an orthogonal corner comes first.
    void OnChar(const ToolEvent& event) override;

    const std::vector<CPoint>& GetRoutePoints() const noexcept { return m_arrRoute; }
    int GetClickedObjectId() const noexcept { return m_nClickedId; }
    int GetSourceObjectId() const noexcept { return m_nSourceId; }
    bool IsVerticalFirst() const noexcept { return m_bVerticalFirst; }

private:
    void StartRoute(const ToolEvent& event);
    void LayKnot(const ToolEvent& event);
    void PlaceControlPoint(const ToolView& view);
    // Hands the drawing to the project as the clicked object's cable, then waits for the next.
    void LayCable(const ToolView& view, std::unique_ptr<CVoDataCollection> route);
    void ResetRoute() noexcept;
    // The object under the client point: a hit symbol, else the one whose vertex it snaps to.
    CVoComponent* FindObjectAt(const ToolView& view, CPoint point);
    // The corner an orthogonal leg from the last route point to the end point needs.
    std::optional<CPoint> GetCorner() const;
    // Brings the object's old cables back; only while the route's own snapshot is the newest.
    void GiveUpRoute();

    std::vector<CPoint> m_arrRoute;
    CPoint m_ptStart{0, 0};
    CPoint m_ptEnd{0, 0};
    CPoint m_ptSource{0, 0};
    int m_nSourceId = -1;
    int m_nClickedId = -1;
    bool m_bOrthogonal = false;
    bool m_bVerticalFirst = false;
    bool m_bCurved = false;
    bool m_bTwoControlPoints = false;
    int m_nReplacedAssembly = -1;
    std::string m_strReplacedName;
    COLORREF m_crPen;
    int m_nPenWidth;
    // The number of the snapshot the first click of the route took.
    std::uint64_t m_nRouteSnapshot = 0;
};
