/*
 * Gives drawing objects their neutral defaults and the helpers they share. An object fills a
 * property list with rows that point back to it; an edited row returns through SetProperty or
 * SetColorProperty, which pick a setter by the row's key. The free functions test lines for hits,
 * convert between drawing units and the millimetre texts of XML, and store point lists in
 * archives. Unknown XML tags go to the innermost live UnknownXmlTagReport, found through the
 * global UnknownXmlTags, or straight to a message box when there is none.
 */
#include "drawing/Data.h"

#include <cmath>

#include "drawing/BooleanProp.h"
#include "drawing/ColorProp.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/GroupProp.h"
#include "drawing/ProgramData.h"
#include "drawing/PropertyList.h"
#include "drawing/StringProp.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoData, CVoObject, 1)

void CVoData::Serialize(Archive&) {}
ObjectType CVoData::GetObjectType() const { return OBJECT_GENERIC; }
// A class that keeps this default cannot be copied, so a caller holding a CVoData must be ready
// for null.
std::unique_ptr<CVoData> CVoData::Clone() const { return nullptr; }
void CVoData::Offset(int, int) {}
void CVoData::Rotate(int, int, float) {}
void CVoData::Draw(CDeviceContext&) {}
void CVoData::DrawOutline(CDeviceContext&) {}
CRect CVoData::GetBoundingRect() const { return CRect(); }
void CVoData::SetDataID(int) {}
int CVoData::GetDataID() const { return 0; }
void CVoData::SetLayer(int) {}
int CVoData::GetLayer() const { return 0; }
void CVoData::ReadXml(XmlNode) {}
void CVoData::WriteXml(XmlDocument&, XmlNode) const {}
// Scaling both ways is scaling each way in turn, for every kind: the two never touch the same field.
void CVoData::Scale(float factor)
{
    ScaleX(factor);
    ScaleY(factor);
}

void CVoData::ScaleX(float) {}
void CVoData::ScaleY(float) {}
void CVoData::MirrorX() {}
void CVoData::MirrorY() {}
void CVoData::SetPenColor(COLORREF) {}
COLORREF CVoData::GetPenColor() const { return 0xFFFFFF; }
void CVoData::SetBrushColor(COLORREF) {}
COLORREF CVoData::GetBrushColor() const { return 0xFFFFFF; }
void CVoData::SetFormula(const std::string&) {}
void CVoData::SetFilled(bool) {}
bool CVoData::IsFilled() const { return false; }
void CVoData::SetPenWidth(int) {}
// Here and for the pen style, -1 means that the object has no such value, as 0 can be a real one.
int CVoData::GetPenWidth() const { return -1; }
void CVoData::SetPenStyle(int) {}
int CVoData::GetPenStyle() const { return -1; }
bool CVoData::SnapToVertex(int, int, CPoint&, double&, int) const { return false; }
int CVoData::GetLength() const { return 0; }
void CVoData::SetBrushStyle(int) {}
int CVoData::GetBrushStyle() const { return 0; }
void CVoData::SetAuxValue(int) {}
int CVoData::GetAuxValue() const { return -1; }
void CVoData::ResolveFormula(PropertyMapStack, bool) {}
bool CVoData::HitTest(int, int, int) const { return false; }

void CVoData::FillPropertyList(CVoPropertyList& list)
{
    // The list is emptied first, so rows pointing to a previously shown object do not stay in it.
    list.RemoveAll();
    AddObjectGroup(list, "CVoData");
}

// Picks the setter by the row's key. True means that the key is known, not that anything changed:
// a setter left at its empty default still counts as success.
bool CVoData::SetProperty(const CVoBaseProp& prop)
{
    // A yes/no row reads "-1" for yes and "0" for no, as the variant conversion gives it.
    const std::string text = prop.GetValueText();
    const std::string key = prop.GetKey();
    if (key == "PenWidth") {
        // Same parse as the XML readers: a typed-in huge width saturates instead of overflowing.
        SetPenWidth(MmToUnits(AtoF(text)));
    } else if (key == "PenStyle") {
        SetPenStyle(AtoI(text));
    } else if (key == "Filled") {
        // Only the exact text "-1" means yes; "1" or "On" would switch filling off.
        SetFilled(text == "-1");
    } else if (key == "BrushStyle") {
        SetBrushStyle(AtoI(text));
    } else if (key == "DataID") {
        SetDataID(AtoI(text));
    } else if (key == "Layer") {
        SetLayer(AtoI(text));
    } else {
        return false;
    }
    return true;
}

bool CVoData::SetPropertyOrReport(const CVoBaseProp& prop)
{
    // The qualified call runs this class's version even on a derived object, so an override that
    // ends by calling this function is not entered again.
    if (CVoData::SetProperty(prop))
        return true;
    MessageBox(LoadResString(IDS_ERR_PROPERTY_NOT_SETTABLE, {prop.GetKey()}));
    return false;
}

bool CVoData::SetColorProperty(const CVoColorProp& prop)
{
    // Colours have their own path because they are taken from the typed row, with no detour
    // through text. False tells the caller that the key is not one of the two handled here.
    const std::string key = prop.GetKey();
    if (key == "PenColor") {
        SetPenColor(prop.GetColor());
        return true;
    }
    if (key == "BrushColor") {
        SetBrushColor(prop.GetColor());
        return true;
    }
    return false;
}

namespace {

CVoBaseProp* AddRow(CVoData& data, CVoGroupProp& group, std::unique_ptr<CVoBaseProp> row, bool bEditable)
{
    // The address is stored as a plain number and the row does not keep the object alive. Read it
    // back as CVoData*, since a cast from the number to another class makes no pointer adjustment.
    row->SetDataPtr(&data);
    row->Enable(bEditable);
    // The group owns the row from here on; the returned pointer lets the caller go on to set
    // options or a description.
    return group.AddSubItem(std::move(row));
}

}  // namespace

CVoBaseProp* CVoData::AddStringRow(CVoGroupProp& group, const std::string& strCaption, const std::string& strValue,
                                   const std::string& strKey, bool bEditable)
{
    return AddRow(*this, group, std::make_unique<CVoStringProp>(strCaption, strValue, GetObjectType(), strKey),
                  bEditable);
}

CVoBaseProp* CVoData::AddLongRow(CVoGroupProp& group, const std::string& strCaption, int nValue,
                                 const std::string& strKey, bool bEditable)
{
    // The number travels as text, which SetProperty turns back with AtoI for its whole-number
    // keys.
    return AddStringRow(group, strCaption, Format("%ld", nValue), strKey, bEditable);
}

CVoBaseProp* CVoData::AddBooleanRow(CVoGroupProp& group, const std::string& strCaption, bool bValue,
                                    const std::string& strKey, bool bEditable)
{
    return AddRow(*this, group, std::make_unique<CVoBooleanProp>(strCaption, bValue, GetObjectType(), strKey),
                  bEditable);
}

CVoBaseProp* CVoData::AddColorRow(CVoGroupProp& group, const std::string& strCaption, COLORREF color,
                                  const std::string& strKey, bool bEditable)
{
    return AddRow(*this, group, std::make_unique<CVoColorProp>(strCaption, color, GetObjectType(), strKey), bEditable);
}

CVoGroupProp* CVoData::AddObjectGroup(CVoPropertyList& list, const std::string& strTypeName)
{
    auto group = std::make_unique<CVoGroupProp>(LoadResString(IDS_GROUP_GENERAL));
    // The row is disabled and only informs: SetProperty has no branch for the key "Object".
    AddStringRow(*group, LoadResString(IDS_OBJECT_CAPTION), strTypeName, "Object", false);
    // The cast relies on AddProperty returning the group it was handed.
    return static_cast<CVoGroupProp*>(list.AddProperty(std::move(group)));
}

// Tells whether an open chain of segments touches the square around a point. The last point is not
// joined to the first, so a closed outline must repeat its first point. Fewer than two points
// never hit.
bool IntersectsToleranceBox(std::span<const CPoint> points, int x, int y, int tolerance)
{
    // With x 100 and tolerance 5 the box runs from 95 to 105. Normalizing keeps left and top the
    // smaller edges even for a negative tolerance, as the inside test needs.
    CRect box(x, y, x, y);
    box.InflateRect(tolerance, tolerance);
    box.NormalizeRect();
    const CPoint lowLeft(box.left, box.top);
    const CPoint highLeft(box.left, box.bottom);
    const CPoint highRight(box.right, box.bottom);
    const CPoint lowRight(box.right, box.top);
    // All four edges count as inside, unlike CRect::PtInRect, which leaves out the right and
    // bottom ones.
    const auto inside = [&box](CPoint p) {
        return p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom;
    };
    // Written as i + 1 < size because size() - 1 would wrap to a huge number for an empty span.
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const CPoint a = points[i];
        const CPoint b = points[i + 1];
        // A segment wholly inside the box crosses no edge but is plainly under the pointer.
        if (inside(a) || inside(b))
            return true;
        CPoint crossing;
        // Reached only when both ends lie outside, so a segment passing through the box must cross
        // an edge. Where it crosses does not matter.
        if (IntersectSegments(a, b, lowLeft, highLeft, crossing) ||
            IntersectSegments(a, b, highLeft, highRight, crossing) ||
            IntersectSegments(a, b, highRight, lowRight, crossing) ||
            IntersectSegments(a, b, lowRight, lowLeft, crossing))
            return true;
    }
    return false;
}

int XmlTextToLength(std::string_view text)
{
    // Drawing files hold millimetres with six decimals, and x has passed through single
    // precision on the way out ("49.799999" for 49.8 mm): the nearest unit is the length that
    // was written, where truncation would shorten a third of all coordinates on every save.
    return SaturateToInt32(std::round(AtoF(text) * UnitsPerMm));
}

CPoint XmlTextToPoint(std::string_view text)
{
    const std::size_t comma = text.find(',');
    // A text without a comma is taken as y alone: "4" gives x 0 and y 4 mm, while "3,4" gives 3 mm
    // and 4 mm.
    if (comma == std::string_view::npos)
        return CPoint(0, XmlTextToLength(text));
    return CPoint(XmlTextToLength(text.substr(0, comma)), XmlTextToLength(text.substr(comma + 1)));
}

void XmlTextToFlag(std::string_view text, bool& flag)
{
    // Other text leaves the flag as it was, so the caller's default survives an empty or misspelt
    // value.
    if (EqualsNoCase(text, "On"))
        flag = true;
    else if (EqualsNoCase(text, "Off"))
        flag = false;
}

int ScaleCoordinate(int value, float factor)
{
    // Truncation goes toward zero, which treats both signs alike: 15 by 0.5 gives 7, and -15 gives
    // -7. Working in double keeps large coordinates exact, where a float would round those above
    // 16,777,216.
    return SaturateToInt32(std::trunc(static_cast<double>(value) * static_cast<double>(factor)));
}

// Out-of-range styles move to the nearest end: pen style 9 becomes 6, and brush style -4 becomes
// -1.
int ClampPenStyle(int nStyle) { return std::clamp(nStyle, 0, 6); }
int ClampBrushStyle(int nStyle) { return std::clamp(nStyle, -1, 5); }

void ReportUnknownXmlTag(std::string_view strName)
{
    // With a report alive the name is only collected; without one, each call shows its own
    // message.
    if (UnknownXmlTags)
        UnknownXmlTags->Add(std::string(strName));
    else
        MessageBox(LoadResString(IDS_UNKNOWN_XML_TAGS, {strName}));
}

// Reports nest as a stack: the new one remembers the current one and takes its place. They must
// therefore be destroyed in reverse order of creation, as local variables are.
UnknownXmlTagReport::UnknownXmlTagReport() : m_pOuter(UnknownXmlTags) { UnknownXmlTags = this; }

UnknownXmlTagReport::~UnknownXmlTagReport()
{
    // The outer report is put back before the message is shown, so a tag reported meanwhile does
    // not go to the one being destroyed.
    UnknownXmlTags = m_pOuter;
    if (!m_listNames.empty())
        MessageBox(GetText());
}

void UnknownXmlTagReport::Add(const std::string& strName)
{
    for (Entry& entry : m_listNames) {
        if (entry.name == strName) {
            ++entry.count;
            return;
        }
    }
    // Once the list is full, m_nOthers counts occurrences, not names: the same unlisted tag met
    // twice adds 2. Names already listed still raise their own count above.
    if (m_listNames.size() < kListedNames)
        m_listNames.push_back({strName, 1});
    else
        ++m_nOthers;
}

std::string UnknownXmlTagReport::GetText() const
{
    if (m_listNames.empty())
        return {};
    return LoadResString(IDS_UNKNOWN_XML_TAGS, {GetNames()});
}

std::string UnknownXmlTagReport::GetNames() const
{
    // Names stand in the order first met, with a count only for repeats: A three times and B once
    // give "A (3), B".
    std::string text;
    for (std::size_t i = 0; i < m_listNames.size(); ++i) {
        if (i > 0)
            text += ", ";
        text += m_listNames[i].name;
        if (m_listNames[i].count > 1)
            text += " (" + std::to_string(m_listNames[i].count) + ")";
    }
    if (m_nOthers > 0)
        text = LoadResString(IDS_UNKNOWN_XML_TAGS_MORE, {text, std::to_string(m_nOthers)});
    return text;
}

std::string UnknownXmlTagReport::TakeNames()
{
    // The text is made before the entries are cleared. Afterwards the destructor has nothing to
    // show, unless more names are added, so the caller takes over telling the user.
    std::string names = GetNames();
    m_listNames.clear();
    m_nOthers = 0;
    return names;
}

XmlNode AppendElement(XmlDocument& document, XmlNode parent, std::string_view tag)
{
    return AppendXmlElement(document, parent, tag);
}

XmlNode AppendPointElement(XmlDocument& document, XmlNode parent, std::string_view tag, CPoint point)
{
    // x passes through single precision, y does not: the stored texts have always been written so.
    const float x = static_cast<float>(static_cast<double>(point.x) / UnitsPerMm);
    const double y = static_cast<double>(point.y) / UnitsPerMm;
    // A point at 49.8 mm both ways is written as "49.799999,49.800000"; XmlTextToLength rounds
    // both back to the same unit.
    return AppendXmlElement(document, parent, tag, Format("%.6f,%.6f", static_cast<double>(x), y));
}

XmlNode AppendLengthElement(XmlDocument& document, XmlNode parent, std::string_view tag, int length)
{
    return AppendXmlElement(document, parent, tag, Format("%.6f", static_cast<double>(length) / UnitsPerMm));
}

XmlNode AppendLongElement(XmlDocument& document, XmlNode parent, std::string_view tag, int value)
{
    return AppendXmlElement(document, parent, tag, Format("%ld", value));
}

XmlNode AppendColorElement(XmlDocument& document, XmlNode parent, std::string_view tag, COLORREF color)
{
    return AppendXmlElement(document, parent, tag, FormatColor(color));
}

XmlNode AppendFloatElement(XmlDocument& document, XmlNode parent, std::string_view tag, float value)
{
    return AppendXmlElement(document, parent, tag, Format("%.6f", static_cast<double>(value)));
}

XmlNode AppendOnOffElement(XmlDocument& document, XmlNode parent, std::string_view tag, bool value)
{
    // These are the two words XmlTextToFlag understands.
    return AppendXmlElement(document, parent, tag, value ? "On" : "Off");
}

XmlNode AppendTextElement(XmlDocument& document, XmlNode parent, std::string_view tag, std::string_view text)
{
    return AppendXmlElement(document, parent, tag, text);
}

XmlNode AppendRectElement(XmlDocument& document, XmlNode parent, std::string_view tag, const CRect& rect)
{
    // Only top keeps double precision: a rectangle with 49.8 mm for all four values is written as
    // "49.799999,49.800000,49.799999,49.799999".
    const auto single = [](int v) {
        return static_cast<double>(static_cast<float>(static_cast<double>(v) / UnitsPerMm));
    };
    return AppendXmlElement(document, parent, tag,
                            Format("%.6f,%.6f,%.6f,%.6f", single(rect.left), static_cast<double>(rect.top) / UnitsPerMm,
                                   single(rect.right), single(rect.bottom)));
}

CRect GetPointsBoundingRect(std::span<const CPoint> points)
{
    if (points.empty())
        return CRect();
    // Starting from the first point rather than an empty rectangle keeps the origin out of the
    // result. Right and bottom are the largest coordinates themselves, so a single point gives
    // zero width and height.
    CRect rect(points[0].x, points[0].y, points[0].x, points[0].y);
    for (const CPoint& p : points.subspan(1)) {
        rect.left = std::min(rect.left, p.x);
        rect.top = std::min(rect.top, p.y);
        rect.right = std::max(rect.right, p.x);
        rect.bottom = std::max(rect.bottom, p.y);
    }
    return rect;
}

void SerializePoints(Archive& ar, std::vector<CPoint>& points)
{
    // Both directions must keep the same layout: the count, then x and y of each point.
    if (ar.IsStoring()) {
        ar.WriteCount(points.size());
        for (const CPoint& p : points)
            ar << p.x << p.y;
        return;
    }
    const std::uint32_t count = ar.ReadCount(8);
    // Points are read aside and moved over at the end, so an exception while reading leaves the
    // caller's list untouched.
    std::vector<CPoint> read(count);
    for (CPoint& p : read)
        ar >> p.x >> p.y;
    points = std::move(read);
}
