/*
 * Keeps a straight segment as two end points and carries it through storage, drawing, editing and
 * picking. The transforms change the points in place, while the box, the length and the hit test
 * are worked out from them at each call, so code that sets the public points directly has nothing
 * to refresh. Picking goes in two stages: the box from GetBoundingRect turns away distant
 * positions before the segment itself is tested.
 */
#include "drawing/DataLine.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/PropertyList.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/Text.h"

IMPLEMENT_SERIAL_CLASS(CVoDataLine, CVoData, 1)

void CVoDataLine::Serialize(Archive& ar)
{
    // Read into a copy first, so that a record cut short leaves this line as it was.
    CVoDataLine read(*this);
    // Storing and loading share one run of calls, so their order is the record layout, and
    // changing it breaks the reading of drawings already stored. Fields the record does not carry
    // survive a load, because read began as a copy of this line.
    CVoDataLine& target = ar.IsStoring() ? *this : read;
    target.SerializeCodes(ar);
    ar.Serialize(target.m_ptStart.x);
    ar.Serialize(target.m_ptStart.y);
    ar.Serialize(target.m_ptEnd.x);
    ar.Serialize(target.m_ptEnd.y);
    target.SerializePen(ar);
    target.SerializeAuxValue(ar);
    if (ar.IsLoading())
        *this = read;
}

ObjectType CVoDataLine::GetObjectType() const { return OBJECT_LINE; }

std::unique_ptr<CVoData> CVoDataLine::Clone() const
{
    auto copy = std::make_unique<CVoDataLine>(*this);
    // The copy lands on layer 0 whatever layer the original is on; a caller that wants the same
    // layer must set it afterwards.
    copy->SetLayer(0);
    return copy;
}

void CVoDataLine::Offset(int dx, int dy)
{
    m_ptStart.Offset(dx, dy);
    m_ptEnd.Offset(dx, dy);
}

void CVoDataLine::Rotate(int cx, int cy, float angle)
{
    const CPoint centre(cx, cy);
    m_ptStart = RotatePoint(centre, m_ptStart, angle);
    m_ptEnd = RotatePoint(centre, m_ptEnd, angle);
}

void CVoDataLine::Draw(CDeviceContext& dc)
{
    const CPen previous = dc.SelectPen(MakePen());
    dc.MoveTo(m_ptStart.x, m_ptStart.y);
    dc.LineTo(m_ptEnd.x, m_ptEnd.y);
    dc.SelectPen(previous);
}

void CVoDataLine::DrawOutline(CDeviceContext& dc)
{
    // Selects no pen, unlike Draw: the outline appears in whatever pen the caller has selected.
    dc.MoveTo(m_ptStart.x, m_ptStart.y);
    dc.LineTo(m_ptEnd.x, m_ptEnd.y);
}

CRect CVoDataLine::GetBoundingRect() const
{
    // One unit in from each end: a horizontal or vertical line still gets a box 2 units thick.
    CRect rect(SaturatingAdd(m_ptStart.x, 1), SaturatingAdd(m_ptStart.y, 1), SaturatingSubtract(m_ptEnd.x, 1),
               SaturatingSubtract(m_ptEnd.y, 1));
    // The corners may arrive in either order. From (0, 50) to (1000, 50) the edges are left 1,
    // right 999, top 51 and bottom 49; normalizing exchanges the last two, giving 49 to 51.
    rect.NormalizeRect();
    return rect;
}

void CVoDataLine::ReadXml(XmlNode element)
{
    ForEachXmlChild(element, [this](std::string_view name, std::string_view text) {
        if (name == "Start")
            m_ptStart = XmlTextToPoint(text);
        else if (name == "End")
            m_ptEnd = XmlTextToPoint(text);
        else if (!ReadPenXmlChild(name, text) && !ReadDataXmlChild(name, text))
            ReportUnknownXmlTag(name);
    });
}

void CVoDataLine::WriteXml(XmlDocument& document, XmlNode parent) const
{
    XmlNode element = AppendElement(document, parent, "Line");
    AppendPointElement(document, element, "Start", m_ptStart);
    AppendPointElement(document, element, "End", m_ptEnd);
    WritePenXml(document, element);
    AppendLongElement(document, element, "Layer", GetLayer());
}

void CVoDataLine::ScaleX(float factor) { ScaleCoordinates(factor, m_ptStart.x, m_ptEnd.x); }

void CVoDataLine::ScaleY(float factor) { ScaleCoordinates(factor, m_ptStart.y, m_ptEnd.y); }

void CVoDataLine::MirrorX()
{
    // Saturating, because the lowest int has no positive counterpart: -2147483648 becomes
    // 2147483647.
    m_ptStart.x = SaturatingNegate(m_ptStart.x);
    m_ptEnd.x = SaturatingNegate(m_ptEnd.x);
}

void CVoDataLine::MirrorY()
{
    m_ptStart.y = SaturatingNegate(m_ptStart.y);
    m_ptEnd.y = SaturatingNegate(m_ptEnd.y);
}

bool CVoDataLine::SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const
{
    // A white line is invisible on the page, so it offers nothing to snap to.
    if (GetPenColor() == RGB(255, 255, 255))
        return false;
    const CPoint reference(x, y);
    bool snappedAny = TrySnapPoint(bestDistance, reference, m_ptStart, radius, snapped);
    // The |= evaluates its right side even when Start has snapped, so End still gets its chance; a
    // short-circuiting || would skip it.
    snappedAny |= TrySnapPoint(bestDistance, reference, m_ptEnd, radius, snapped);
    return snappedAny;
}

void CVoDataLine::FillPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    AddObjectGroup(list, "Line");
    auto group = std::make_unique<CVoGroupProp>("Data");
    AddStringRow(*group, "Start", FormatPointMm(m_ptStart.x, m_ptStart.y), "Start", false);
    AddStringRow(*group, "End", FormatPointMm(m_ptEnd.x, m_ptEnd.y), "End", false);
    list.AddProperty(std::move(group));
    AddPenAttributes(list);
    AddDataAttributes(list);
}

bool CVoDataLine::SetProperty(const CVoBaseProp& prop) { return SetPropertyOrReport(prop); }

int CVoDataLine::GetLength() const
{
    // Widened before subtracting: from -2000000000 to 2000000000 the difference is 4000000000, too
    // much for an int.
    const double dx = static_cast<double>(m_ptEnd.x) - m_ptStart.x;
    const double dy = static_cast<double>(m_ptEnd.y) - m_ptStart.y;
    // The longest possible line does not fit into an int.
    return SaturateToInt32(std::trunc(std::sqrt(dx * dx + dy * dy)));
}

bool CVoDataLine::HitTest(int x, int y, int tolerance) const
{
    // The bounding rectangle grown by the tolerance, in 64 bits so that a huge tolerance cannot wrap.
    const CRect bounds = GetBoundingRect();
    std::int64_t left = static_cast<std::int64_t>(bounds.left) - tolerance;
    std::int64_t right = static_cast<std::int64_t>(bounds.right) + tolerance;
    std::int64_t low = static_cast<std::int64_t>(bounds.top) - tolerance;
    std::int64_t high = static_cast<std::int64_t>(bounds.bottom) + tolerance;
    // The box is normalized, so the edges can cross only through a negative tolerance. With edges
    // 1 and 999 and a tolerance of 5, x passes from -4 up to 1003.
    if (left > right)
        std::swap(left, right);
    if (low > high)
        std::swap(low, high);
    if (x < left || x >= right || y < low || y >= high)
        return false;
    const CPoint points[] = {m_ptStart, m_ptEnd};
    return IntersectsToleranceBox(points, x, y, tolerance);
}
