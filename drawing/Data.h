#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Object.h"
#include "platform/Types.h"
#include "platform/Xml.h"

class CDeviceContext;
class CVoPropertyList;
class CVoBaseProp;
class CVoColorProp;
class CVoGroupProp;

// Role codes of primitives and collections inside their owner.
enum DataIdCode : int {
    DATAID_DRAWING = 1000,
    DATAID_SYMBOL_INSTANCE = 1100,
    DATAID_TITLE_BLOCK = 1200,
    DATAID_CROSS_REFERENCE = 1300,
    DATAID_HIDDEN = 1400,
    DATAID_SYMBOL_FRAME = 1500,
    DATAID_WALL_JOINT = 2000,
    DATAID_TAG_TEXT = 2500,
};

// The property maps a formula's placeholders are looked up in, searched front to back; null
// entries are skipped. Callers push and pop maps on a vector of pointers and pass it as it stands.
using PropertyMapStack = std::span<const PropertyMap* const>;

// The shape protocol each primitive kind implements for itself: its record, copy, geometry,
// drawing, picking, edits and XML. Declared once here, so that a kind's header lists only what
// sets it apart.
#define DECLARE_DATA_SHAPE()                                  \
    void Serialize(Archive& ar) override;                     \
    ObjectType GetObjectType() const override;                \
    std::unique_ptr<CVoData> Clone() const override;          \
    void Offset(int dx, int dy) override;                     \
    void Rotate(int cx, int cy, float angle) override;        \
    void ScaleX(float factor) override;                       \
    void ScaleY(float factor) override;                       \
    void MirrorX() override;                                  \
    void MirrorY() override;                                  \
    void Draw(CDeviceContext& dc) override;                   \
    void DrawOutline(CDeviceContext& dc) override;            \
    CRect GetBoundingRect() const override;                   \
    bool HitTest(int x, int y, int tolerance) const override; \
    bool SetProperty(const CVoBaseProp& prop) override;       \
    void ReadXml(XmlNode element) override;                   \
    void WriteXml(XmlDocument& document, XmlNode parent) const override;

// The common base of the drawing primitives. Its one field counts the collections that share the
// primitive; every operation has a default so that collections and sheets can treat every kind
// alike.
class CVoData : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoData)

    CVoData() = default;
    ~CVoData() override = default;

    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    // A new independent copy owned by the caller; null for the base.
    virtual std::unique_ptr<CVoData> Clone() const;
    virtual void Offset(int dx, int dy);
    virtual void Rotate(int cx, int cy, float angle);
    // Draws with the primitive's own pen and brush.
    virtual void Draw(CDeviceContext& dc);
    // Draws the geometry with the pen and brush already selected into the context.
    virtual void DrawOutline(CDeviceContext& dc);
    virtual CRect GetBoundingRect() const;
    virtual void SetDataID(int nDataID);
    virtual int GetDataID() const;
    virtual void SetLayer(int nLayer);
    virtual int GetLayer() const;
    virtual void ReadXml(XmlNode element);
    virtual void WriteXml(XmlDocument& document, XmlNode parent) const;
    virtual void Scale(float factor);
    virtual void ScaleX(float factor);
    virtual void ScaleY(float factor);
    virtual void MirrorX();
    virtual void MirrorY();
    virtual void SetPenColor(COLORREF color);
    virtual COLORREF GetPenColor() const;
    virtual void SetBrushColor(COLORREF color);
    virtual COLORREF GetBrushColor() const;
    virtual void SetFormula(const std::string& strFormula);
    virtual void SetFilled(bool bFilled);
    virtual bool IsFilled() const;
    virtual void SetPenWidth(int nWidth);
    virtual int GetPenWidth() const;
    virtual void SetPenStyle(int nStyle);
    virtual int GetPenStyle() const;
    virtual bool SnapToVertex(int x, int y, CPoint& snapped, double& bestDistance, int radius) const;
    virtual void FillPropertyList(CVoPropertyList& list);
    // Applies an edited text or yes/no row; TRUE when the key was one of the primitive's.
    virtual bool SetProperty(const CVoBaseProp& prop);
    virtual bool SetColorProperty(const CVoColorProp& prop);
    virtual int GetLength() const;
    virtual void SetBrushStyle(int nStyle);
    virtual int GetBrushStyle() const;
    virtual void SetAuxValue(int nValue);
    virtual int GetAuxValue() const;
    // Fills a text's value from its formula, looking placeholders up in the maps in order.
    virtual void ResolveFormula(PropertyMapStack maps, bool bFunctionLocation);
    virtual bool HitTest(int x, int y, int tolerance) const;

    // A primitive may be held by several collections at once (CVoDataCollection::ShareClone);
    // each holder but the last drops its share instead of deleting it, and one that would change
    // a shared primitive changes a clone of its own instead.
    bool IsShared() const noexcept { return m_shares.count != 0; }
    void AddShare() const noexcept { ++m_shares.count; }
    // FALSE when no other holder is left, and the caller deletes the primitive.
    bool DropShare() const noexcept { return m_shares.count != 0 && m_shares.count-- != 0; }
    // A run of members several collections hold as one entry (CVoDataCollection::GroupMembers);
    // the collection walks through it to its members.
    bool IsGroup() const noexcept { return m_shares.group != 0; }

    // Row builders shared by the kinds' property lists. Every row carries the primitive's
    // ObjectType as data word and the primitive itself as item data; rows that are not
    // editable are disabled.
    CVoBaseProp* AddStringRow(CVoGroupProp& group, const std::string& strCaption, const std::string& strValue,
                              const std::string& strKey, bool bEditable);
    CVoBaseProp* AddLongRow(CVoGroupProp& group, const std::string& strCaption, int nValue, const std::string& strKey,
                            bool bEditable);
    CVoBaseProp* AddBooleanRow(CVoGroupProp& group, const std::string& strCaption, bool bValue,
                               const std::string& strKey, bool bEditable);
    CVoBaseProp* AddColorRow(CVoGroupProp& group, const std::string& strCaption, COLORREF color,
                             const std::string& strKey, bool bEditable);
    CVoGroupProp* AddObjectGroup(CVoPropertyList& list, const std::string& strTypeName);

protected:
    CVoData(const CVoData&) = default;
    CVoData& operator=(const CVoData&) = default;
    struct GroupTag {};
    explicit CVoData(GroupTag) noexcept { m_shares.group = 1; }

    // The SetProperty of the kinds: the common keys, else the "not implemented" message.
    bool SetPropertyOrReport(const CVoBaseProp& prop);

private:
    // A copy or an assigned primitive is held by no one yet: the count stays with the object,
    // and so does being a group. Both share one word, which the kinds' first fields follow.
    struct ShareCount {
        std::uint32_t count : 31 = 0;
        std::uint32_t group : 1 = 0;
        ShareCount() noexcept = default;
        ShareCount(const ShareCount& other) noexcept : group(other.group) {}
        ShareCount& operator=(const ShareCount&) noexcept { return *this; }
    };
    mutable ShareCount m_shares;
};

// TRUE when a segment of the chain crosses the border of the square of the given half size
// around (x, y), or lies inside it.
bool IntersectsToleranceBox(std::span<const CPoint> points, int x, int y, int tolerance);

// Value conversions of the drawing XML readers. Lengths are millimetres with the C library's
// prefix parse, taken to the nearest unit and saturated at the 32-bit range.
int XmlTextToLength(std::string_view text);
// x before the first comma, y after it; a text without a comma gives x = 0 and y from the whole text.
CPoint XmlTextToPoint(std::string_view text);
// "On" / "Off" ignoring case; any other text leaves the flag as it was.
void XmlTextToFlag(std::string_view text, bool& flag);
// The coordinate or length value × factor, truncated toward zero and saturated at the 32-bit range.
int ScaleCoordinate(int value, float factor);
// Each of the coordinates scaled in place, as ScaleCoordinate scales one.
template <class... Coordinates>
void ScaleCoordinates(float factor, Coordinates&... coordinates)
{
    ((coordinates = ScaleCoordinate(coordinates, factor)), ...);
}
// Pen styles 0..6 and brush styles -1 (solid) ..5 (hatches); out-of-range values are clamped.
int ClampPenStyle(int nStyle);
int ClampBrushStyle(int nStyle);
// The message a reader shows for a child element it does not know: at once, or through the
// report of the file being read.
void ReportUnknownXmlTag(std::string_view strName);

// Lives for one file's read: the unknown tags reported meanwhile are counted and shown as one
// message when it ends, so that a file full of them asks once. A read inside it (another file)
// has a report of its own.
class UnknownXmlTagReport {
public:
    UnknownXmlTagReport();
    ~UnknownXmlTagReport();
    UnknownXmlTagReport(const UnknownXmlTagReport&) = delete;
    UnknownXmlTagReport& operator=(const UnknownXmlTagReport&) = delete;

    void Add(const std::string& strName);
    // "Unknown Tag line" for one tag; for more, the distinct names in the order they came, each
    // with its count above one: "Unknown Tag line (3), marker". Names beyond the first few are
    // summed up as "and 7 more". Empty without tags.
    std::string GetText() const;
    // The names of GetText alone ("line (3), marker"), taken out of the report, which then shows
    // nothing when it ends: for a reader that tells of many files in one message.
    std::string TakeNames();

private:
    std::string GetNames() const;

    struct Entry {
        std::string name;
        std::size_t count;
    };
    // Bounded, so that a file of a million distinct names neither fills memory nor the message.
    static constexpr std::size_t kListedNames = 10;

    std::vector<Entry> m_listNames;
    std::size_t m_nOthers = 0;
    UnknownXmlTagReport* m_pOuter;
};

// Writers of a primitive's child elements; each appends the element and returns it.
XmlNode AppendElement(XmlDocument& document, XmlNode parent, std::string_view tag);
XmlNode AppendPointElement(XmlDocument& document, XmlNode parent, std::string_view tag, CPoint point);
XmlNode AppendLengthElement(XmlDocument& document, XmlNode parent, std::string_view tag, int length);
XmlNode AppendLongElement(XmlDocument& document, XmlNode parent, std::string_view tag, int value);
XmlNode AppendColorElement(XmlDocument& document, XmlNode parent, std::string_view tag, COLORREF color);
XmlNode AppendFloatElement(XmlDocument& document, XmlNode parent, std::string_view tag, float value);
XmlNode AppendOnOffElement(XmlDocument& document, XmlNode parent, std::string_view tag, bool value);
XmlNode AppendTextElement(XmlDocument& document, XmlNode parent, std::string_view tag, std::string_view text);
XmlNode AppendRectElement(XmlDocument& document, XmlNode parent, std::string_view tag, const CRect& rect);

// The box of the points, starting from the first one, normalised; no points give the empty rectangle.
CRect GetPointsBoundingRect(std::span<const CPoint> points);
// A point list of a stored record: the archive's count, then x and y of each point as int32.
// Loading replaces the list, and only once the whole list is read.
void SerializePoints(Archive& ar, std::vector<CPoint>& points);
