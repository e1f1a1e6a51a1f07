#pragma once

#include <vector>

#include "drawing/DataAttributes.h"
#include "drawing/Geometry.h"

// A closed shape over a list of vertices, drawn with its own pen and, when filled, its own
// brush. The closing edge back to the first vertex is implied; a list that ends with a copy of
// its first vertex (rectangles do) has an empty closing edge.
class CVoDataPolygon : public CVoFilledData {
    DECLARE_SERIAL_CLASS(CVoDataPolygon)

    CVoDataPolygon() : CVoFilledData(true) {}
    // The closed rectangle of SetRectangle with these attributes; the rest keeps its defaults.
    CVoDataPolygon(int left, int top, int right, int bottom, bool bFilled, COLORREF crPenColor, COLORREF crBrushColor,
                   int nPenWidth);
    ~CVoDataPolygon() override = default;

    static std::unique_ptr<CVoDataPolygon> CreateRectangle(int left, int top, int right, int bottom, bool bFilled,
                                                           COLORREF crPenColor, COLORREF crBrushColor, int nPenWidth);

    // The bounding rectangle is the box of the vertices (empty for an empty polygon); a hit is
    // only near the outline, filled or not.
    DECLARE_DATA_SHAPE()

    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;

    // Replaces the vertices by (left, bottom), (left, top), (right, top), (right, bottom), (left, bottom).
    void SetRectangle(int left, int top, int right, int bottom);
    void AppendPointsTo(std::vector<CPoint>& points) const;
    // Square metres, by the shoelace rule; fewer than three distinct vertices give 0.
    double GetArea() const;
    // For the first vertex equal to the point: its nearer neighbour on the ring of vertices and
    // the vertex beyond that neighbour. False when the point is no vertex.
    bool GetNearerNeighbour(CPoint point, CPoint& nearer, CPoint& beyond) const;

    const std::vector<CPoint>& GetVertices() const noexcept { return m_arrVertices; }
    void SetVertices(std::vector<CPoint> vertices) { m_arrVertices = std::move(vertices); }
    void AddVertex(int x, int y) { m_arrVertices.emplace_back(x, y); }

protected:
    CVoDataPolygon(const CVoDataPolygon&) = default;
    CVoDataPolygon& operator=(const CVoDataPolygon&) = default;

private:
    std::vector<CPoint> m_arrVertices;
};
