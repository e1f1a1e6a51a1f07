#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/DataAttributes.h"
#include "drawing/Geometry.h"

// An open chain of points drawn with its own pen: cable routes and free drawing. It has no
// brush; the brush, fill and formula operations keep the base defaults.
class CVoDataPolyline : public CVoPenData {
    DECLARE_SERIAL_CLASS(CVoDataPolyline)

    CVoDataPolyline() = default;
    ~CVoDataPolyline() override = default;

    // The bounding rectangle is the box of the points (empty for a polyline without points).
    DECLARE_DATA_SHAPE()

    bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const override;
    void FillPropertyList(CVoPropertyList& list) override;
    // The sum of the segment lengths, each truncated toward zero.
    int GetLength() const override;

    void AppendPointsTo(std::vector<CPoint>& points) const;
    // (0,0) when there is no point.
    CPoint GetFirstPoint() const;
    CPoint GetLastPoint() const;
    // Nothing when there is no point.
    void SetFirstPoint(int x, int y);
    void SetLastPoint(int x, int y);

    const std::vector<CPoint>& GetPoints() const noexcept { return m_arrPoints; }
    void SetPoints(std::vector<CPoint> points) { m_arrPoints = std::move(points); }
    void AddPoint(int x, int y) { m_arrPoints.emplace_back(x, y); }

protected:
    CVoDataPolyline(const CVoDataPolyline&) = default;
    CVoDataPolyline& operator=(const CVoDataPolyline&) = default;

    // What polyline and spline share apart from their element and type names.
    void ReadPointChain(XmlNode element);
    void WritePointChain(XmlDocument& document, XmlNode parent, std::string_view tag) const;
    void FillPointChainRows(CVoPropertyList& list, const std::string& strTypeName);
    // The bounding rectangle enlarged by the tolerance contains the point.
    bool IsNearBoundingRect(int x, int y, int tolerance) const;
    // The sum of the segment lengths, each truncated toward zero.
    static int GetChainLength(std::span<const CPoint> points);

private:
    std::vector<CPoint> m_arrPoints;
};
