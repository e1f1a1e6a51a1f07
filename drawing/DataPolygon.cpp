/*
 * Stores a ring of vertices and does its drawing, storage, measuring and picking. The closing edge
 * is not kept in the list, so each operation that needs it adds it in its own way: drawing and hit
 * testing work on a closed copy, GetArea adds a last term, and GetNearerNeighbour wraps its
 * indices. Lists that already end with their first vertex, as SetRectangle makes them, pass
 * through the same code. Transforms, box and snapping hand the vertices to helpers shared with
 * other point lists.
 */
#include "drawing/DataPolygon.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PointChain.h"
#include "drawing/PropertyList.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/Text.h"

IMPLEMENT_SERIAL_CLASS(CVoDataPolygon, CVoData, 1)

CVoDataPolygon::CVoDataPolygon(int left, int top, int right, int bottom, bool bFilled, COLORREF crPenColor,
                               COLORREF crBrushColor, int nPenWidth)
    : CVoFilledData(bFilled)
{
    SetPenColor(crPenColor);
    SetPenWidth(nPenWidth);
    SetBrushColor(crBrushColor);
    SetRectangle(left, top, right, bottom);
}

std::unique_ptr<CVoDataPolygon> CVoDataPolygon::CreateRectangle(int left, int top, int right, int bottom, bool bFilled,
                                                                COLORREF crPenColor, COLORREF crBrushColor,
                                                                int nPenWidth)
{
    return std::make_unique<CVoDataPolygon>(left, top, right, bottom, bFilled, crPenColor, crBrushColor, nPenWidth);
}

void CVoDataPolygon::Serialize(Archive& ar)
{
    // Read into a copy first, so that a truncated record leaves the polygon as it was.
    CVoDataPolygon read(*this);
    CVoDataPolygon& target = ar.IsStoring() ? *this : read;
    // The calls run in the same order for storing and loading, so they define the record:
    // attributes first, vertices last. Reordering them makes stored polygons unreadable.
    target.SerializeCodes(ar);
    target.SerializePen(ar);
    target.SerializeBrush(ar);
    target.SerializeAuxValue(ar);
    SerializePoints(ar, target.m_arrVertices);
    if (ar.IsLoading())
        *this = std::move(read);
}

ObjectType CVoDataPolygon::GetObjectType() const { return OBJECT_POLYGON; }

std::unique_ptr<CVoData> CVoDataPolygon::Clone() const
{
    // Called with new because std::make_unique has no access to the protected copy constructor.
    // The copy then moves to layer 0, whatever the original's layer.
    std::unique_ptr<CVoDataPolygon> copy(new CVoDataPolygon(*this));
    copy->SetLayer(0);
    return copy;
}

void CVoDataPolygon::Offset(int dx, int dy) { OffsetPoints(m_arrVertices, dx, dy); }

void CVoDataPolygon::Rotate(int cx, int cy, float angle) { RotatePoints(m_arrVertices, cx, cy, angle); }

namespace {

// Calls draw with the vertices and the first one again, as the outline closes: a short list on
// the stack, since a page draws thousands of them at each paint.
template <class Draw>
void WithClosedVertices(const std::vector<CPoint>& vertices, Draw draw)
{
    // The array must also hold the closing point, so it serves up to 15 vertices; 16 or more go to
    // the heap. A rectangle's 5 vertices become 6 points, the last two equal. The list must not be
    // empty, as front() is read on both paths, and draw must not keep the pointer, since the
    // points die with this call.
    constexpr std::size_t kShort = 16;
    if (vertices.size() >= kShort) {
        std::vector<CPoint> points = vertices;
        points.push_back(vertices.front());
        draw(points.data(), static_cast<int>(points.size()));
        return;
    }
    std::array<CPoint, kShort> points;
    std::copy(vertices.begin(), vertices.end(), points.begin());
    points[vertices.size()] = vertices.front();
    draw(points.data(), static_cast<int>(vertices.size() + 1));
}

}  // namespace

void CVoDataPolygon::Draw(CDeviceContext& dc)
{
    const CPen oldPen = dc.SelectPen(MakePen());
    if (!m_arrVertices.empty()) {
        WithClosedVertices(m_arrVertices, [&](const CPoint* points, int count) {
            // A plain white fill selects no brush and is painted with the one already in the dc,
            // so it comes out white only while the caller has a white brush there. Other fills
            // select their own brush and put the old one back.
            if (IsFilled() && HasPlainWhiteBrush()) {
                dc.Polygon(points, count);
            } else if (IsFilled()) {
                const CBrush oldBrush = dc.SelectBrush(MakeBrush());
                dc.Polygon(points, count);
                dc.SelectBrush(oldBrush);
            } else {
                dc.Polyline(points, count);
            }
        });
    }
    dc.SelectPen(oldPen);
}

void CVoDataPolygon::DrawOutline(CDeviceContext& dc)
{
    if (m_arrVertices.empty())
        return;
    // Neither pen nor brush is selected here: a filled polygon is still filled, but with the
    // caller's brush.
    WithClosedVertices(m_arrVertices, [&](const CPoint* points, int count) {
        if (IsFilled())
            dc.Polygon(points, count);
        else
            dc.Polyline(points, count);
    });
}

CRect CVoDataPolygon::GetBoundingRect() const { return GetPointsBoundingRect(m_arrVertices); }

void CVoDataPolygon::ReadXml(XmlNode element)
{
    ForEachXmlChild(element, [this](std::string_view name, std::string_view text) {
        if (name == "Point") {
            // Points are appended in document order, which sets the order of the edges. Reading
            // into a polygon that already has vertices extends it instead of replacing them.
            m_arrVertices.push_back(XmlTextToPoint(text));
        } else if (!ReadPenXmlChild(name, text) && !ReadBrushXmlChild(name, text) && !ReadDataXmlChild(name, text)) {
            ReportUnknownXmlTag(name);
        }
    });
}

void CVoDataPolygon::WriteXml(XmlDocument& document, XmlNode parent) const
{
    // The vertices go out exactly as listed, without an added closing point, so reading them back
    // gives a list of the same length.
    XmlNode element = AppendElement(document, parent, "Polygon");
    for (const CPoint& p : m_arrVertices)
        AppendPointElement(document, element, "Point", p);
    // Filled between the pen's style and width: polygon elements have always had it there.
    AppendLongElement(document, element, "Style", GetPenStyle());
    AppendOnOffElement(document, element, "Filled", IsFilled());
    AppendLengthElement(document, element, "Width", GetPenWidth());
    AppendColorElement(document, element, "Color", GetPenColor());
    WriteBrushXml(document, element);
    AppendLongElement(document, element, "Layer", GetLayer());
}

void CVoDataPolygon::ScaleX(float factor) { ScalePointsX(m_arrVertices, factor); }

void CVoDataPolygon::ScaleY(float factor) { ScalePointsY(m_arrVertices, factor); }

void CVoDataPolygon::MirrorX() { MirrorPointsX(m_arrVertices); }

void CVoDataPolygon::MirrorY() { MirrorPointsY(m_arrVertices); }

bool CVoDataPolygon::SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const
{
    // White counts as invisible on the page. Both colours must be white to rule out snapping,
    // because a coloured fill still shows the corners when the pen is white.
    if ((GetPenColor() == 0xFFFFFF && GetBrushColor() == 0xFFFFFF) || m_arrVertices.empty())
        return false;
    return SnapToPoints(m_arrVertices, x, y, snapped, bestDistance, radius);
}

void CVoDataPolygon::FillPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    AddObjectGroup(list, "Polygon");
    AddPointRows(*this, list, m_arrVertices);
    AddPenAttributes(list);
    AddBrushAttributes(list);
    AddDataAttributes(list);
}

bool CVoDataPolygon::SetProperty(const CVoBaseProp& prop) { return SetPropertyOrReport(prop); }

bool CVoDataPolygon::HitTest(int x, int y, int tolerance) const
{
    CRect rect = GetBoundingRect();
    rect.InflateRect(tolerance, tolerance);
    // A negative tolerance can shrink the box until its edges cross; normalizing puts them back in
    // order for PtInRect.
    rect.NormalizeRect();
    if (!rect.PtInRect(CPoint(x, y)))
        return false;
    std::vector<CPoint> points = m_arrVertices;
    // Closes the ring on a copy, so that the last edge can be hit too. A triangle of 3 vertices
    // becomes 4 points, while a rectangle's list already ends at its start and would only gain an
    // edge of zero length.
    if (!points.empty() && points.back() != points.front())
        points.push_back(points.front());
    return IntersectsToleranceBox(points, x, y, tolerance);
}

void CVoDataPolygon::SetRectangle(int left, int top, int right, int bottom)
{
    m_arrVertices = {CPoint(left, bottom), CPoint(left, top), CPoint(right, top), CPoint(right, bottom),
                     CPoint(left, bottom)};
}

void CVoDataPolygon::AppendPointsTo(std::vector<CPoint>& points) const
{
    points.insert(points.end(), m_arrVertices.begin(), m_arrVertices.end());
}

double CVoDataPolygon::GetArea() const
{
    // Coordinates are in micrometres and are turned into metres before multiplying, which makes
    // the products square metres.
    constexpr double MetresPerUnit = 1e-6;
    const std::size_t n = m_arrVertices.size();
    const auto x = [this](std::size_t i) { return m_arrVertices[i].x * MetresPerUnit; };
    const auto y = [this](std::size_t i) { return m_arrVertices[i].y * MetresPerUnit; };
    double sum = 0.0;
    for (std::size_t i = 1; i < n; ++i)
        sum += y(i) * x(i - 1) - x(i) * y(i - 1);
    // The edge from the last vertex back to the first; on a list that is already closed it adds 0.
    // The guard matters because n - 1 would wrap round for an empty list. A rectangle 2 m by 3 m
    // with a corner at the origin sums to 12, and half of that is 6.
    if (n > 0)
        sum += y(0) * x(n - 1) - x(0) * y(n - 1);
    // The sign of the sum depends only on the direction of the vertices, so it is dropped. Where
    // an outline crosses itself, parts running in opposite directions cancel out.
    return std::fabs(sum / 2.0);
}

bool CVoDataPolygon::GetNearerNeighbour(CPoint point, CPoint& nearer, CPoint& beyond) const
{
    const std::size_t n = m_arrVertices.size();
    std::size_t i = 0;
    while (i < n && m_arrVertices[i] != point)
        ++i;
    // Both output points are left untouched when nothing matches.
    if (i == n)
        return false;
    const auto distance = [point](CPoint p) { return std::hypot(double(p.x) - point.x, double(p.y) - point.y); };
    // Adding n first keeps the unsigned index from going below zero: for i = 0 and n = 4 this
    // gives 3.
    const std::size_t previous = (i + n - 1) % n;
    const std::size_t next = (i + 1) % n;
    // The vertex beyond lies in the same direction as the nearer one. For (0, 0), (10, 0), (10,
    // 4), (0, 4) and the point (0, 0), previous is 4 away and next is 10, so nearer is (0, 4) and
    // beyond is (10, 4). At equal distances next wins.
    if (distance(m_arrVertices[next]) > distance(m_arrVertices[previous])) {
        nearer = m_arrVertices[previous];
        beyond = m_arrVertices[(previous + n - 1) % n];
    } else {
        nearer = m_arrVertices[next];
        beyond = m_arrVertices[(next + 1) % n];
    }
    return true;
}
