#include "drawing/DataEllipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "drawing/Formatting.h"
#include "drawing/GroupProp.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/DeviceContext.h"
#include "platform/Text.h"

IMPLEMENT_SERIAL_CLASS(CVoDataEllipse, CVoData, 1)

namespace {

constexpr COLORREF White = RGB(255, 255, 255);

// What the device context's Arc and Pie are given: the ellipse's box (not normalised) and two
// points that only give the directions of the arc's ends.
struct ArcGeometry {
    CRect box;
    CPoint start;
    CPoint end;
};

ArcGeometry MakeArcGeometry(const CVoDataEllipse& e)
{
    const CPoint c = e.m_ptReference;
    const CPoint onAxis(SaturatingAdd(c.x, e.m_nRadiusX), c.y);
    return {CRect(SaturatingSubtract(c.x, e.m_nRadiusX), SaturatingSubtract(c.y, e.m_nRadiusY),
                  SaturatingAdd(c.x, e.m_nRadiusX), SaturatingAdd(c.y, e.m_nRadiusY)),
            RotatePoint(c, onAxis, e.m_dStartAngle), RotatePoint(c, onAxis, e.m_dEndAngle)};
}

// The direction of the mirrored arc's end when the arc is mirrored about the y axis, and about
// the x axis. Mirroring turns the arc's sense round, so the caller exchanges start and end.
double MirrorAngleX(double degrees) { return NormalizeAngle(180.0 - degrees); }
double MirrorAngleY(double degrees) { return NormalizeAngle(360.0 - degrees); }

void DrawPie(CDeviceContext& dc, const ArcGeometry& g)
{
    dc.Pie(g.box.left, g.box.top, g.box.right, g.box.bottom, g.start.x, g.start.y, g.end.x, g.end.y);
}

void DrawArc(CDeviceContext& dc, const ArcGeometry& g)
{
    dc.Arc(g.box.left, g.box.top, g.box.right, g.box.bottom, g.start.x, g.start.y, g.end.x, g.end.y);
}

}  // namespace

void CVoDataEllipse::Serialize(Archive& ar)
{
    // Read into a copy first, so that a record cut short leaves this ellipse as it was.
    CVoDataEllipse read(*this);
    CVoDataEllipse& target = ar.IsStoring() ? *this : read;
    target.SerializeCodes(ar);
    ar.Serialize(target.m_ptReference.x);
    ar.Serialize(target.m_ptReference.y);
    ar.Serialize(target.m_dStartAngle);
    ar.Serialize(target.m_dEndAngle);
    ar.Serialize(target.m_nRadiusX);
    ar.Serialize(target.m_nRadiusY);
    target.SerializePen(ar);
    target.SerializeBrush(ar);
    target.SerializeAuxValue(ar);
    if (ar.IsLoading()) {
        read.m_dStartAngle = SaneAngle(read.m_dStartAngle);
        read.m_dEndAngle = SaneAngle(read.m_dEndAngle);
        *this = read;
    }
}

ObjectType CVoDataEllipse::GetObjectType() const { return OBJECT_ELLIPSE; }

std::unique_ptr<CVoData> CVoDataEllipse::Clone() const
{
    auto copy = std::make_unique<CVoDataEllipse>(*this);
    copy->SetLayer(0);
    return copy;
}

void CVoDataEllipse::Offset(int dx, int dy) { m_ptReference.Offset(dx, dy); }

void CVoDataEllipse::Rotate(int cx, int cy, float angle)
{
    // The radii keep their axes: only the centre and the arc's directions turn.
    m_ptReference = RotatePoint(CPoint(cx, cy), m_ptReference, angle);
    m_dStartAngle = NormalizeAngle(m_dStartAngle + angle);
    m_dEndAngle = NormalizeAngle(m_dEndAngle + angle);
}

void CVoDataEllipse::Draw(CDeviceContext& dc)
{
    const ArcGeometry geometry = MakeArcGeometry(*this);
    const CPen pen = MakePen();
    const CPen previousPen = dc.SelectPen(pen);
    if (IsFilled()) {
        if (HasPlainWhiteBrush()) {
            dc.SelectPen(WhitePen);
            DrawPie(dc, geometry);
            dc.SelectPen(pen);
        } else {
            const CPen penBefore = dc.SelectPen(CPen(GetPenStyle(), 1, GetBrushColor()));
            const CBrush brushBefore = dc.SelectBrush(MakeBrush());
            DrawPie(dc, geometry);
            dc.SelectPen(penBefore);
            dc.SelectBrush(brushBefore);
        }
    }
    // Only the curve in the pen colour: the pie's radii never show.
    DrawArc(dc, geometry);
    dc.SelectPen(previousPen);
}

void CVoDataEllipse::DrawOutline(CDeviceContext& dc)
{
    const ArcGeometry geometry = MakeArcGeometry(*this);
    if (IsFilled()) {
        const CPen previous = dc.SelectPen(WhitePen);
        DrawPie(dc, geometry);
        dc.SelectPen(previous);
    }
    DrawArc(dc, geometry);
}

CRect CVoDataEllipse::GetBoundingRect() const
{
    const ArcGeometry geometry = MakeArcGeometry(*this);
    CRect whole = geometry.box;
    whole.NormalizeRect();
    if (m_dStartAngle == m_dEndAngle)
        return whole;

    // The arc as the device context draws it: counter-clockwise from the ray through the start
    // point to the ray through the end point; the same ray gives the whole ellipse.
    const double cx = m_ptReference.x;
    const double cy = m_ptReference.y;
    const double rx = std::fabs(static_cast<double>(m_nRadiusX));
    const double ry = std::fabs(static_cast<double>(m_nRadiusY));
    const double sx = geometry.start.x - cx, sy = geometry.start.y - cy;
    const double ex = geometry.end.x - cx, ey = geometry.end.y - cy;
    if (rx == 0.0 || ry == 0.0 || (sx == 0.0 && sy == 0.0) || (ex == 0.0 && ey == 0.0))
        return whole;
    if (sx * ey - sy * ex == 0.0 && sx * ex + sy * ey > 0.0)
        return whole;

    constexpr double FullTurn = 2.0 * std::numbers::pi;
    // Parameters on the ellipse of the points where the two rays meet it.
    const double start = std::atan2(sy * rx, sx * ry);
    double sweep = std::atan2(ey * rx, ex * ry) - start;
    while (sweep <= 0.0)
        sweep += FullTurn;

    double left = cx + rx * std::cos(start), right = left;
    double low = cy + ry * std::sin(start), high = low;
    const auto include = [&](double x, double y) {
        left = std::min(left, x);
        right = std::max(right, x);
        low = std::min(low, y);
        high = std::max(high, y);
    };
    include(cx + rx * std::cos(start + sweep), cy + ry * std::sin(start + sweep));
    // The extremes on the axes that the arc passes.
    const double axisX[] = {rx, 0.0, -rx, 0.0};
    const double axisY[] = {0.0, ry, 0.0, -ry};
    for (int k = 0; k < 4; ++k) {
        double offset = k * (FullTurn / 4.0) - start;
        while (offset < 0.0)
            offset += FullTurn;
        while (offset >= FullTurn)
            offset -= FullTurn;
        if (offset <= sweep)
            include(cx + axisX[k], cy + axisY[k]);
    }
    if (IsFilled())
        include(cx, cy);

    // Whole units that hold the arc; the slack absorbs rounding, so that an end on an axis
    // does not stretch the rectangle by a unit.
    constexpr double Slack = 1e-6;
    return CRect(SaturateToInt32(std::floor(left + Slack)), SaturateToInt32(std::floor(low + Slack)),
                 SaturateToInt32(std::ceil(right - Slack)), SaturateToInt32(std::ceil(high - Slack)));
}

void CVoDataEllipse::ReadXml(XmlNode element)
{
    ForEachXmlChild(element, [this](std::string_view name, std::string_view text) {
        if (name == "Reference") {
            m_ptReference = XmlTextToPoint(text);
        } else if (name == "StartAngle") {
            m_dStartAngle = SaneAngle(AtoF(text));
        } else if (name == "EndAngle") {
            m_dEndAngle = SaneAngle(AtoF(text));
        } else if (name == "RadiusX") {
            m_nRadiusX = XmlTextToLength(text);
        } else if (name == "RadiusY") {
            m_nRadiusY = XmlTextToLength(text);
        } else if (!ReadPenXmlChild(name, text) && !ReadBrushXmlChild(name, text) && !ReadDataXmlChild(name, text)) {
            ReportUnknownXmlTag(name);
        }
    });
}

void CVoDataEllipse::WriteXml(XmlDocument& document, XmlNode parent) const
{
    XmlNode element = AppendElement(document, parent, "Ellipse");
    AppendPointElement(document, element, "Reference", m_ptReference);
    AppendLengthElement(document, element, "RadiusX", m_nRadiusX);
    AppendLengthElement(document, element, "RadiusY", m_nRadiusY);
    AppendFloatElement(document, element, "StartAngle", static_cast<float>(m_dStartAngle));
    AppendFloatElement(document, element, "EndAngle", static_cast<float>(m_dEndAngle));
    AppendOnOffElement(document, element, "Filled", IsFilled());
    WritePenXml(document, element);
    WriteBrushXml(document, element);
    AppendLongElement(document, element, "Layer", GetLayer());
}

void CVoDataEllipse::ScaleX(float factor) { ScaleCoordinates(factor, m_ptReference.x, m_nRadiusX); }

void CVoDataEllipse::ScaleY(float factor) { ScaleCoordinates(factor, m_ptReference.y, m_nRadiusY); }

void CVoDataEllipse::MirrorX()
{
    m_ptReference.x = SaturatingNegate(m_ptReference.x);
    const double start = m_dStartAngle;
    m_dStartAngle = MirrorAngleX(m_dEndAngle);
    m_dEndAngle = MirrorAngleX(start);
}

void CVoDataEllipse::MirrorY()
{
    m_ptReference.y = SaturatingNegate(m_ptReference.y);
    const double start = m_dStartAngle;
    m_dStartAngle = MirrorAngleY(m_dEndAngle);
    m_dEndAngle = MirrorAngleY(start);
}

bool CVoDataEllipse::SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const
{
    // Invisible in both colours: nothing to snap to.
    if (GetPenColor() == White && GetBrushColor() == White)
        return false;
    return TrySnapPoint(bestDistance, CPoint(x, y), m_ptReference, radius, snapped);
}

void CVoDataEllipse::FillPropertyList(CVoPropertyList& list)
{
    list.RemoveAll();
    AddObjectGroup(list, "Ellipse");
    auto group = std::make_unique<CVoGroupProp>("Data");
    AddStringRow(*group, "Reference", FormatPointMm(m_ptReference.x, m_ptReference.y), "Reference", false);
    AddStringRow(*group, "StartAngle", Format("%.2f", m_dStartAngle), "StartAngle", false);
    AddStringRow(*group, "EndAngle", Format("%.2f", m_dEndAngle), "EndAngle", false);
    AddStringRow(*group, "RadiusX", FormatLengthMm(m_nRadiusX), "RadiusX", false);
    AddStringRow(*group, "RadiusY", FormatLengthMm(m_nRadiusY), "RadiusY", false);
    list.AddProperty(std::move(group));
    AddPenAttributes(list);
    AddBrushAttributes(list);
    AddDataAttributes(list);
}

bool CVoDataEllipse::SetProperty(const CVoBaseProp& prop) { return SetPropertyOrReport(prop); }

bool CVoDataEllipse::HitTest(int x, int y, int) const { return GetBoundingRect().PtInRect(CPoint(x, y)); }
