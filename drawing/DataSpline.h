#pragma once

#include <span>
#include <vector>

#include "drawing/DataPolyline.h"

// A chain of cubic Bezier pieces: its points are the control points, a start point followed by
// three points per piece. Everything but the drawing, the length, the hit test and the names is
// the polyline's.
class CVoDataSpline : public CVoDataPolyline {
    DECLARE_SERIAL_CLASS(CVoDataSpline)

    CVoDataSpline() = default;
    ~CVoDataSpline() override = default;

    ObjectType GetObjectType() const override;
    std::unique_ptr<CVoData> Clone() const override;
    void Draw(CDeviceContext& dc) override;
    void DrawOutline(CDeviceContext& dc) override;
    void ReadXml(XmlNode element) override;
    void WriteXml(XmlDocument& document, XmlNode parent) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    // The length of the flattened curve; 0 for fewer than four control points.
    int GetLength() const override;
    // Near the flattened curve, within the box of the control points.
    bool HitTest(int x, int y, int tolerance) const override;

    // The label point of a route: the flattened point at parameter 4/9; (0,0) for fewer than
    // four control points.
    CPoint GetMidPoint() const;

protected:
    CVoDataSpline(const CVoDataSpline&) = default;
    CVoDataSpline& operator=(const CVoDataSpline&) = default;
};

// Appends the seven-point approximation of the curve that all the control points describe as one
// Bezier curve of their degree: the first point, five points found by splitting the remaining
// piece again and again at k/6 (k = 1..5, of the piece left after the previous split), the last
// point. Fewer than four control points append nothing.
void FlattenBezier(std::span<const CPoint> controlPoints, std::vector<CPoint>& points);
