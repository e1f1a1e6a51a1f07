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
    CVoDataPolygon(int left, int top, int right, int bottom, bool bFilled, COLORREF crPenColor,
                   COLORREF crBrushColor, int nPenWidth);
    ~CVoDataPolygon() override = default;

    static std::unique_ptr<CVoDataPolygon> CreateRectangle(int left, int top, int right, int bottom, bool bFilled,
                                                           COLORREF crPenColor, COLORREF crBrushColor,
                                                           int nPenWidth);

    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    std::unique_ptr<CVoData> Clone() const override;
    void Offset(int dx, int dy) override;
    void Rotate(int cx, int cy, float angle) override;
    void Draw(CDeviceContext& dc) override;
    void DrawOutline(CDeviceContext& dc) override;
    // The box of the vertices; an empty polygon has the empty rectangle.
    CRect GetBoundingRect() const override;
    void ReadXml(XmlNode element) override;
    void WriteXml(XmlDocument& document, XmlNode parent) const override;
    void Scale(float factor) override;
    void ScaleX(float factor) override;
    void ScaleY(float factor) override;
    void MirrorX() override;
    void MirrorY() override;
    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    bool SetProperty(const CVoBaseProp& prop) override;
    // Hit only near the outline, filled or not.
    bool HitTest(int x, int y, int tolerance) const override;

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
    // The vertices with the first one repeated at the end; empty without vertices.
    std::vector<CPoint> ClosedVertices() const;

    std::vector<CPoint> m_arrVertices;
};
