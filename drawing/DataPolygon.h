#pragma once

#include <vector>

#include "drawing/Data.h"
#include "drawing/Geometry.h"

// A closed shape over a list of vertices, drawn with its own pen and, when filled, its own
// brush. The closing edge back to the first vertex is implied; a list that ends with a copy of
// its first vertex (rectangles do) has an empty closing edge.
class CVoDataPolygon : public CVoData {
    DECLARE_SERIAL_CLASS(CVoDataPolygon)

    CVoDataPolygon() = default;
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
    void SetDataID(int nDataID) override;
    int GetDataID() const override;
    void SetLayer(int nLayer) override;
    int GetLayer() const override;
    void ReadXml(XmlNode element) override;
    void WriteXml(XmlDocument& document, XmlNode parent) const override;
    void Scale(float factor) override;
    void ScaleX(float factor) override;
    void ScaleY(float factor) override;
    void MirrorX() override;
    void MirrorY() override;
    void SetPenColor(COLORREF color) override;
    COLORREF GetPenColor() const override;
    void SetBrushColor(COLORREF color) override;
    COLORREF GetBrushColor() const override;
    void SetFilled(bool bFilled) override;
    bool IsFilled() const override;
    void SetPenWidth(int nWidth) override;
    int GetPenWidth() const override;
    void SetPenStyle(int nStyle) override;
    int GetPenStyle() const override;
    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    bool SetProperty(const CVoBaseProp& prop) override;
    void SetBrushStyle(int nStyle) override;
    int GetBrushStyle() const override;
    void SetAuxValue(int nValue) override;
    int GetAuxValue() const override;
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

    int m_nDataID = 0;
    int m_nLayer = 0;
    std::vector<CPoint> m_arrVertices;
    COLORREF m_crPenColor = 0;
    int m_nPenWidth = UnitsPerMm / 4;
    int m_nPenStyle = 0;
    COLORREF m_crBrushColor = 0;
    int m_nBrushStyle = -1;
    bool m_bFilled = true;
    int m_nAuxValue = -1;
};
