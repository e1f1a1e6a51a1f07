/*
 * Draws a spline with the device's Bezier call, but measures it on a coarse polyline. Length, hit
 * test and label point each rebuild that polyline from the inherited points through FlattenBezier,
 * so no cached copy can go stale. Reading, writing and property rows go through the polyline's
 * chain helpers.
 */
#include "drawing/DataSpline.h"

#include <cmath>

#include "platform/DeviceContext.h"

IMPLEMENT_SERIAL_CLASS(CVoDataSpline, CVoDataPolyline, 1)

void FlattenBezier(std::span<const CPoint> controlPoints, std::vector<CPoint>& points)
{
    if (controlPoints.size() < 4)
        return;
    points.push_back(controlPoints.front());
    struct Point2 {
        double x;
        double y;
    };
    std::vector<Point2> work;
    work.reserve(controlPoints.size());
    for (const CPoint& p : controlPoints)
        work.push_back({static_cast<double>(p.x), static_cast<double>(p.y)});
    const std::size_t n = work.size();
    // Each t is a share of the piece still left, so the points lie at 1/6, 4/9, 13/18, 49/54 and
    // 319/324 of the whole curve.
    for (int k = 1; k <= 5; ++k) {
        const double t = k / 6.0;
        // De Casteljau in place: afterwards the list holds the control points of the piece from
        // the point found to the end, which the next pass splits again.
        for (std::size_t level = n - 1; level >= 1; --level) {
            // Ascending j reads work[j + 1] before this level overwrites it.
            for (std::size_t j = 0; j < level; ++j) {
                work[j].x = (1.0 - t) * work[j].x + t * work[j + 1].x;
                work[j].y = (1.0 - t) * work[j].y + t * work[j + 1].y;
            }
        }
        // Only the output is truncated; work keeps its fractions for the next split.
        points.emplace_back(static_cast<int>(std::trunc(work[0].x)), static_cast<int>(std::trunc(work[0].y)));
    }
    points.push_back(controlPoints.back());
}

ObjectType CVoDataSpline::GetObjectType() const { return OBJECT_SPLINE; }

std::unique_ptr<CVoData> CVoDataSpline::Clone() const
{
    // The copy constructor is protected, out of reach of std::make_unique.
    std::unique_ptr<CVoDataSpline> copy(new CVoDataSpline(*this));
    copy->SetLayer(0);
    return copy;
}

void CVoDataSpline::Draw(CDeviceContext& dc)
{
    const CPen oldPen = dc.SelectPen(MakePen());
    DrawOutline(dc);
    dc.SelectPen(oldPen);
}

void CVoDataSpline::DrawOutline(CDeviceContext& dc)
{
    const std::vector<CPoint>& points = GetPoints();
    if (points.size() >= 4)
        dc.PolyBezier(points.data(), static_cast<int>(points.size()));
}

void CVoDataSpline::ReadXml(XmlNode element) { ReadPointChain(element); }

void CVoDataSpline::WriteXml(XmlDocument& document, XmlNode parent) const
{
    WritePointChain(document, parent, "Spline");
}

void CVoDataSpline::FillPropertyList(CVoPropertyList& list) { FillPointChainRows(list, "Spline"); }

int CVoDataSpline::GetLength() const
{
    std::vector<CPoint> flattened;
    FlattenBezier(GetPoints(), flattened);
    return GetChainLength(flattened);
}

bool CVoDataSpline::HitTest(int x, int y, int tolerance) const
{
    // A Bezier curve stays within the box of its control points, so this cheap test spares the
    // flattening.
    if (!IsNearBoundingRect(x, y, tolerance))
        return false;
    std::vector<CPoint> flattened;
    FlattenBezier(GetPoints(), flattened);
    return IntersectsToleranceBox(flattened, x, y, tolerance);
}

CPoint CVoDataSpline::GetMidPoint() const
{
    std::vector<CPoint> flattened;
    FlattenBezier(GetPoints(), flattened);
    // Seven points give m = 3 and index 2, the second split: 1/6 + 5/6 * 2/6 = 4/9. An empty list
    // gives m = 0.
    const std::size_t m = flattened.size() / 2;
    return m > 1 ? flattened[m - 1] : CPoint();
}
