/*
 * Stores an open chain of points and does its drawing, storage, measuring and picking; no edge
 * leads from the last point back to the first. The work on XML and property rows sits in
 * ReadPointChain, WritePointChain and FillPointChainRows, which the overrides call with the
 * polyline's own names. An empty chain is allowed everywhere, and a single point is kept and
 * stored but draws nothing. The end points can be read and moved on their own, leaving the rest of
 * the chain in place.
 */
#include "drawing/DataPolyline.h"

#include <cmath>

#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PointChain.h"
#include "drawing/PropertyList.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/Text.h"

IMPLEMENT_SERIAL_CLASS(CVoDataPolyline, CVoData, 1)

void CVoDataPolyline::Serialize(Archive& ar)
{
    // Read into a copy first, so that a truncated record leaves the polyline as it was.
    CVoDataPolyline read(*this);
    CVoDataPolyline& target = ar.IsStoring() ? *this : read;
    // One sequence for both directions: the order of these calls is the record layout, with the
    // points after the attributes, and has to stay as it is for stored drawings to load.
    target.SerializeCodes(ar);
    target.SerializePen(ar);
    target.SerializeAuxValue(ar);
    SerializePoints(ar, target.m_arrPoints);
    // Assigns the part this class holds, so if the object is of a derived type, the fields added
    // there keep their values.
    if (ar.IsLoading())
        CVoDataPolyline::operator=(read);
}

ObjectType CVoDataPolyline::GetObjectType() const { return OBJECT_POLYLINE; }

std::unique_ptr<CVoData> CVoDataPolyline::Clone() const
{
    // Creates a plain CVoDataPolyline, so a derived class needs its own Clone to keep its type.
    // The copy goes to layer 0.
    std::unique_ptr<CVoDataPolyline> copy(new CVoDataPolyline(*this));
    copy->SetLayer(0);
    return copy;
}

void CVoDataPolyline::Offset(int dx, int dy) { OffsetPoints(m_arrPoints, dx, dy); }

void CVoDataPolyline::Rotate(int cx, int cy, float angle) { RotatePoints(m_arrPoints, cx, cy, angle); }

void CVoDataPolyline::Draw(CDeviceContext& dc)
{
    const CPen oldPen = dc.SelectPen(MakePen());
    // A line needs two points; with fewer, only the pen is selected and put back.
    if (m_arrPoints.size() >= 2)
        dc.Polyline(m_arrPoints.data(), static_cast<int>(m_arrPoints.size()));
    dc.SelectPen(oldPen);
}

void CVoDataPolyline::DrawOutline(CDeviceContext& dc)
{
    if (m_arrPoints.size() >= 2)
        dc.Polyline(m_arrPoints.data(), static_cast<int>(m_arrPoints.size()));
}

CRect CVoDataPolyline::GetBoundingRect() const { return GetPointsBoundingRect(m_arrPoints); }

void CVoDataPolyline::ReadXml(XmlNode element) { ReadPointChain(element); }

void CVoDataPolyline::ReadPointChain(XmlNode element)
{
    ForEachXmlChild(element, [this](std::string_view name, std::string_view text) {
        // Each point extends the chain, so the order in the document is the order of the segments,
        // and points already present stay in front.
        if (name == "Point")
            m_arrPoints.push_back(XmlTextToPoint(text));
        else if (!ReadPenXmlChild(name, text) && !ReadDataXmlChild(name, text))
            ReportUnknownXmlTag(name);
    });
}

void CVoDataPolyline::WriteXml(XmlDocument& document, XmlNode parent) const
{
    WritePointChain(document, parent, "Polyline");
}

void CVoDataPolyline::WritePointChain(XmlDocument& document, XmlNode parent, std::string_view tag) const
{
    // The element name comes from the caller, so the same layout of points, pen and layer can be
    // written under another tag.
    XmlNode element = AppendElement(document, parent, tag);
    for (const CPoint& p : m_arrPoints)
        AppendPointElement(document, element, "Point", p);
    WritePenXml(document, element);
    AppendLongElement(document, element, "Layer", GetLayer());
}

void CVoDataPolyline::ScaleX(float factor) { ScalePointsX(m_arrPoints, factor); }

void CVoDataPolyline::ScaleY(float factor) { ScalePointsY(m_arrPoints, factor); }

void CVoDataPolyline::MirrorX() { MirrorPointsX(m_arrPoints); }

void CVoDataPolyline::MirrorY() { MirrorPointsY(m_arrPoints); }

bool CVoDataPolyline::SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const
{
    // A white chain cannot be seen on the page, so its points are not offered for snapping.
    if (GetPenColor() == 0xFFFFFF || m_arrPoints.empty())
        return false;
    return SnapToPoints(m_arrPoints, x, y, snapped, bestDistance, radius);
}

void CVoDataPolyline::FillPropertyList(CVoPropertyList& list) { FillPointChainRows(list, "Polyline"); }

void CVoDataPolyline::FillPointChainRows(CVoPropertyList& list, const std::string& strTypeName)
{
    list.RemoveAll();
    AddObjectGroup(list, strTypeName);
    AddPointRows(*this, list, m_arrPoints);
    AddPenAttributes(list);
    AddDataAttributes(list);
}

bool CVoDataPolyline::SetProperty(const CVoBaseProp& prop) { return SetPropertyOrReport(prop); }

int CVoDataPolyline::GetChainLength(std::span<const CPoint> points)
{
    double length = 0.0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const double dx = static_cast<double>(points[i].x) - points[i - 1].x;
        const double dy = static_cast<double>(points[i].y) - points[i - 1].y;
        // Each segment is cut to a whole number before it is added, so the result equals the sum
        // of the segments measured singly. Three steps of (1, 1) give 1 + 1 + 1 = 3, though the
        // straight distance is about 4.24. With no points or one, the loop does not run and the
        // length is 0.
        length += std::trunc(std::sqrt(dx * dx + dy * dy));
    }
    // A chain longer than the 32-bit range saturates rather than wrapping to a negative length.
    return SaturateToInt32(length);
}

int CVoDataPolyline::GetLength() const { return GetChainLength(m_arrPoints); }

bool CVoDataPolyline::IsNearBoundingRect(int x, int y, int tolerance) const
{
    CRect rect = GetBoundingRect();
    rect.InflateRect(tolerance, tolerance);
    // Needed for a negative tolerance, which can push the edges of a small box past each other.
    rect.NormalizeRect();
    return rect.PtInRect(CPoint(x, y));
}

bool CVoDataPolyline::HitTest(int x, int y, int tolerance) const
{
    // The box test comes first and spares distant chains the walk over their segments. The points
    // are passed on unclosed, so the gap between last and first point gives no hit.
    return IsNearBoundingRect(x, y, tolerance) && IntersectsToleranceBox(m_arrPoints, x, y, tolerance);
}

void CVoDataPolyline::AppendPointsTo(std::vector<CPoint>& points) const
{
    // Points are added without comparing: where this chain starts at the list's last point, that
    // point appears twice.
    points.insert(points.end(), m_arrPoints.begin(), m_arrPoints.end());
}

// An empty chain gives a default point, which the caller cannot tell from a real one at the same
// place.
CPoint CVoDataPolyline::GetFirstPoint() const { return m_arrPoints.empty() ? CPoint() : m_arrPoints.front(); }
CPoint CVoDataPolyline::GetLastPoint() const { return m_arrPoints.empty() ? CPoint() : m_arrPoints.back(); }

void CVoDataPolyline::SetFirstPoint(int x, int y)
{
    // Moves an existing end and does not create one, so an empty chain stays empty. With a single
    // point, the first and the last are the same element, and either setter moves it.
    if (!m_arrPoints.empty())
        m_arrPoints.front() = CPoint(x, y);
}

void CVoDataPolyline::SetLastPoint(int x, int y)
{
    if (!m_arrPoints.empty())
        m_arrPoints.back() = CPoint(x, y);
}
