#pragma once

#include <cstddef>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "drawing/Data.h"
#include "platform/Object.h"
#include "platform/Types.h"
#include "platform/Xml.h"

class CDeviceContext;
class CVoDataCollection;
class CVoDataLine;
class CVoDataPolygon;
class ResolvedTextCache;
class CCairoDC;
struct CRgbaImage;

// Drawings by name, each owned by the map: the form of the program's symbol cache.
using SymbolCollectionMap = std::map<std::string, std::unique_ptr<CVoDataCollection>>;

// What a collection stands for on a page, besides its DataID.
enum ObjectKind : int {
    KIND_NONE = -1,
    KIND_LEGEND = 1140,
    KIND_CABLE = 1150,
    KIND_BACKGROUND = 1160,
    KIND_ROOM = 1170,
    KIND_CHANNEL = 1180,
    KIND_BUILDING = 1190,
};

// An ordered list of drawing primitives that the collection owns, with a reference point and the
// codes that say what the list stands for: a symbol, a symbol instance, a title block, a room, a
// cable route, a legend, and the primitive part of every sheet. Geometric operations apply to
// every member at once; members are drawn in list order.
class CVoDataCollection : public CVoObject {
    DECLARE_SERIAL_CLASS(CVoDataCollection)

    // Deletes a member no other collection shares; a shared one only loses this holder.
    struct MemberDeleter {
        MemberDeleter() noexcept = default;
        template <class T>
        MemberDeleter(std::default_delete<T>) noexcept
        {
        }
        void operator()(CVoData* pData) const noexcept
        {
            if (!pData->DropShare())
                delete pData;
        }
    };
    using DataList = std::vector<std::unique_ptr<CVoData, MemberDeleter>>;

    CVoDataCollection() = default;
    ~CVoDataCollection() override;
    CVoDataCollection(const CVoDataCollection&) = delete;
    CVoDataCollection& operator=(const CVoDataCollection&) = delete;

    // DataID, AuxValue, ReferencePoint, Kind, ComponentID, Index, then the members as
    // polymorphic objects. Visible and Selectable are not stored and are TRUE afterwards.
    void Serialize(Archive& ar) override;
    ObjectType GetObjectType() const override;

    virtual void Offset(int dx, int dy);
    virtual void Scale(float factor);
    // Members with DataID 2000 and 2500 keep their size; the reference point stays.
    virtual void ScaleX(float factor);
    virtual void ScaleY(float factor);
    // x -> -x or y -> -y for every member; the reference point stays.
    virtual void MirrorX();
    virtual void MirrorY();
    virtual void Rotate(int cx, int cy, float angle);

    int GetDataID() const noexcept { return m_nDataID; }
    void SetDataID(int nDataID) noexcept
    {
        IdChanged();
        m_nDataID = nDataID;
    }
    int GetAuxValue() const noexcept { return m_nAuxValue; }
    void SetAuxValue(int nValue) noexcept { m_nAuxValue = nValue; }
    CPoint GetReferencePoint() const noexcept { return m_ptReference; }
    void SetReferencePoint(CPoint point) noexcept { m_ptReference = point; }
    int GetComponentID() const noexcept { return m_nComponentID; }
    void SetComponentID(int nComponentID) noexcept
    {
        IdChanged();
        m_nComponentID = nComponentID;
    }
    // A sheet holds the object from now on: a change of its IDs or its kind moves
    // SheetObjectIdGeneration on.
    void MarkOnSheet() const noexcept { m_bOnSheet = true; }
    int GetIndex() const noexcept { return m_nIndex; }
    void SetIndex(int nIndex) noexcept { m_nIndex = nIndex; }
    ObjectKind GetKind() const noexcept { return m_nKind; }
    void SetKind(ObjectKind nKind) noexcept
    {
        IdChanged();
        m_nKind = nKind;
    }
    bool IsVisible() const noexcept { return m_bVisible; }
    void SetVisible(bool bVisible) noexcept { m_bVisible = bVisible; }
    bool IsSelectable() const noexcept { return m_bSelectable; }
    void SetSelectable(bool bSelectable) noexcept { m_bSelectable = bSelectable; }

    // The entries, a group of members (GroupMembers) being one of them; Members walks the
    // members themselves.
    const DataList& GetData() const noexcept { return m_listData; }
    std::size_t GetCount() const noexcept { return m_listData.size(); }
    bool IsEmpty() const noexcept { return m_listData.empty(); }

    // The members in drawing order, those of a group in its place.
    class MemberIterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = CVoData*;
        using difference_type = std::ptrdiff_t;
        using pointer = CVoData* const*;
        using reference = CVoData*;

        MemberIterator() noexcept = default;
        MemberIterator(DataList::const_iterator it, DataList::const_iterator end) noexcept : m_it(it), m_end(end)
        {
            Enter();
        }
        CVoData* operator*() const noexcept { return m_pInner != nullptr ? m_pInner->get() : m_it->get(); }
        MemberIterator& operator++() noexcept
        {
            if (m_pInner != nullptr && ++m_pInner != m_pInnerEnd)
                return *this;
            m_pInner = nullptr;
            ++m_it;
            Enter();
            return *this;
        }
        MemberIterator operator++(int) noexcept
        {
            MemberIterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const MemberIterator& other) const noexcept
        {
            return m_it == other.m_it && m_pInner == other.m_pInner;
        }

    private:
        // On a group, to its first member; an empty group is passed over.
        void Enter() noexcept;

        DataList::const_iterator m_it;
        DataList::const_iterator m_end;
        const DataList::value_type* m_pInner = nullptr;
        const DataList::value_type* m_pInnerEnd = nullptr;
    };
    struct MemberRange {
        MemberIterator first;
        MemberIterator last;
        MemberIterator begin() const noexcept { return first; }
        MemberIterator end() const noexcept { return last; }
    };
    MemberRange Members() const noexcept
    {
        return {MemberIterator(m_listData.begin(), m_listData.end()),
                MemberIterator(m_listData.end(), m_listData.end())};
    }

    // Each run of members becomes one group: copies made by ShareClone then hold the run as
    // one entry. What the collection shows, draws, writes and stores stays as it was; a change of
    // its members first puts a group's members back in its place, so that a copy holding the
    // group keeps it as it was. GroupSharedMembers takes only the runs that another collection
    // holds too: what a page shows as the page before it does.
    void GroupMembers();
    void GroupSharedMembers();

    // Appends the primitive, which the collection then owns; returns it (null is not taken).
    CVoData* AddData(std::unique_ptr<CVoData> pData);
    // Inserts the primitive in front, so that it is drawn first.
    CVoData* AddDataHead(std::unique_ptr<CVoData> pData);
    // Removes and deletes the primitive when it is a member; anything else is left alone.
    bool RemoveData(const CVoData* pData);
    // Removes and deletes the first member with that DataID.
    bool RemoveDataByID(int nDataID);
    void RemoveAll();
    CVoData* FindDataByID(int nDataID) const;
    // Appends every member with that DataID; the collection keeps them.
    void CollectDataByID(int nDataID, std::vector<CVoData*>& found) const;

    // Appends clones of the other's members and takes its DataID, Kind and AuxValue.
    void CopyFrom(const CVoDataCollection& other);
    // As CopyFrom, the members moved over rather than cloned: the other is left without any.
    void MoveFrom(CVoDataCollection& other);
    std::unique_ptr<CVoDataCollection> Clone() const;
    // As Clone, the copy holding the same members until one of the two changes them: the pages
    // that show one title block hold its primitives once. The members reached through GetData
    // and the finders must then be left as they are.
    std::unique_ptr<CVoDataCollection> ShareClone() const;
    // Appends clones of the members to the target (a sheet's own primitive list) and copies
    // every field of this collection into the target.
    void CopyInto(CVoDataCollection& target) const;

    // Nothing while the collection is hidden; DataID 1400 and 1500 are not drawn.
    void Draw(CDeviceContext& dc);
    // As Draw, with the pen and brush already selected into the context.
    void DrawOutline(CDeviceContext& dc);

    // Unions of the members' rectangles: without 2000 and 2500; the body also without the
    // symbol frame 1500; the frame itself when there is one; the ink grown by pen widths.
    CRect GetBoundingRect() const;
    CRect GetBodyRect() const;
    CRect GetFrameRect() const;
    CRect GetInkRect() const;

    void SetPenWidth(int nWidth);
    void SetPenWidthWhereSolid(int nWidth);
    void SetLayer(int nLayer);
    // Every part that is not white takes the colour; a background drawing keeps its own.
    void SetColor(COLORREF color);
    // Mode 2 paints solid shapes in the highlight colour; any other mode shows them as outlines.
    void ApplyHighlightColor(int nMode);
    COLORREF GetMainPenColor() const;
    int GetLength() const;

    bool SnapToVertices(int x, int y, CPoint& snapped, double& bestDistance, int radius) const;
    bool HitTest(int x, int y, int tolerance) const;
    // The topmost member under the point (the last in drawing order).
    CVoData* HitTestData(int x, int y, int tolerance) const;
    // Appends to the target a clone of every member whose rectangle meets the rectangle.
    void CopyDataInRect(CVoDataCollection& target, const CRect& rect) const;
    void GetPolygonPoints(std::vector<CPoint>& points) const;
    // Square metres of a room's outline (its first member); 0 for anything else.
    double GetRoomArea() const;

    void ResolveFormulas(PropertyMapStack maps, bool bFunctionLocation);
    // As ResolveFormulas, the texts sharing the values the cache holds.
    void ResolveFormulas(PropertyMapStack maps, bool bFunctionLocation, ResolvedTextCache& cache);
    void ReplaceInFormulas(const std::string& strOld, const std::string& strNew);
    void SetFormulas(const std::string& strFormula);
    void SetTextsFromFormulas();
    void HideAllButTagTexts();
    // Only the first tag text is tried: its reference point is offered for snapping.
    bool FindTagTextAt(int x, int y, int& nComponentID, CPoint& snapped, double& bestDistance, int radius) const;

    // Replaces the members by clones of those of the named symbol, mirrored and turned about the
    // symbol's origin, then moved to this collection's reference point. FALSE when the map has no
    // such symbol; the collection is then unchanged.
    bool ReplaceBySymbol(const SymbolCollectionMap& symbols, const std::string& strName, float angle, bool bMirror);
    // The same with the program's symbol cache (SymbolMap).
    bool ReplaceBySymbol(const std::string& strName, float angle, bool bMirror);

    // Appends the primitives of a drawing file; its unknown tags are reported in one message. A
    // missing file is reported; a missing or malformed file gives FALSE and leaves the
    // collection as it was.
    bool LoadXml(const std::filesystem::path& path);
    // The same for a reader that tells of many files at once, showing nothing itself: the result
    // of the load (a file without an element is refused as NoDocumentElement), and the unknown
    // tags of a file that loads in strUnknownTags, empty when there are none.
    XmlLoadResult LoadXmlReporting(const std::filesystem::path& path, std::string& strUnknownTags);
    // Appends one primitive per known child element; "Block" and "DataCollection" elements are
    // read as if their children stood in their place, at any depth.
    void ReadXmlChildren(XmlNode node);
    // Writes the collection as a drawing file, replacing the file. Throws XmlException.
    void SaveXml(const std::filesystem::path& path) const;
    // Appends the collection as a nested "DataCollection" element. A filled shape is written
    // twice, filled and then as its outline; hidden markers and the symbol frame are left out.
    void WriteXml(XmlDocument& document, XmlNode parent);

    // Routes, walls and symbol previews, defined in DataCollectionRoutes.cpp.
    // A route is a chain of lines, each starting where the previous one ends, or one spline; an
    // ellipse with DataID 1400 may mark its marker point. A wall's first polygon is its outline
    // and its reference point one of the outline's corners.

    // The first polygon that is no wall joint, null when there is none.
    const CVoDataPolygon* GetWallOutline() const;
    // Appends the corner piece (DataID 2000) between this wall and the other at this wall's
    // reference point; nothing when the outlines do not meet there.
    void AddWallJoint(const CVoDataCollection& other);
    // The start of the first line, or the first point of the first spline that has points.
    bool GetStartPoint(CPoint& point) const;
    // Appends the route's vertices: the start, then the end of every line and spline.
    void GetRoutePoints(std::vector<CPoint>& points) const;
    int CountRouteSegments() const;
    bool HasSpline() const;
    // The 1-based number of the first hit line that is no symbol frame; 1 when none is hit.
    int HitTestSegmentIndex(int x, int y, int tolerance) const;
    // Drags the route's first or last point; the neighbouring line keeps the first or last
    // segment horizontal or vertical.
    void MoveRouteStart(CPoint point);
    void MoveRouteEnd(CPoint point);
    // With bMarker the centre of the marker point; else the foot of (x, y) on the first
    // vertical or horizontal line that the axis-parallel line through (x, y) meets.
    bool FindRouteCrossing(int x, int y, CPoint& point, bool bMarker) const;
    // The reference point moves to the middle of the longest line, or of a spline.
    void CenterOnLongestLine();
    // Appends every vertical or horizontal line under the point; the collection keeps them.
    void CollectHitLines(int x, int y, int tolerance, std::vector<CVoDataLine*>& lines) const;
    // The line nearest to the point along an axis-parallel probe of the tolerance's length.
    CVoDataLine* FindNearestLine(int x, int y, int tolerance) const;
    // Draws the collection as a symbols-bar picture of width x height pixels, white around it.
    // Without bPlain the leads of circuit symbols are shortened and texts with formulas left
    // out. FALSE, with a message, when no picture of that size can be made; the bitmap is
    // then untouched.
    bool RenderPreviewBitmap(CRgbaImage& bitmap, int width, int height, bool bPlain) const;
    // Draws that picture onto a new image context of width x height pixels.
    void DrawPreview(CCairoDC& dc, int width, int height, bool bPlain) const;
    // (end of routes, walls and symbol previews)

private:
    // A run of members held as one entry; never stored, since a collection stores the members
    // in its place. A group holds no group.
    class Group final : public CVoData {
    public:
        explicit Group(DataList members) noexcept;
        // A group of clones of the members.
        std::unique_ptr<CVoData> Clone() const override;

        DataList m_members;
    };

    // The members, each shared one replaced by a clone of its own, for a change.
    DataList& OwnData();
    // Puts the members of each group the test picks in its place; other holders keep the group.
    template <class Pick>
    void ExpandGroups(Pick pick);
    // Every run of two or more members the test picks becomes a group.
    template <class Pick>
    void GroupRuns(Pick pick);
    // Takes apart the groups of which a text would show another value; the others' texts keep
    // the cache's copy of the value they show.
    void ExpandGroupsThatChange(PropertyMapStack maps, bool bFunctionLocation, ResolvedTextCache& cache);
    void CopyFieldsInto(CVoDataCollection& target) const;
    void IdChanged() const noexcept
    {
        if (m_bOnSheet)
            MarkSheetObjectIdChanged();
    }
    static void MarkSheetObjectIdChanged() noexcept;

    int m_nDataID = DATAID_DRAWING;
    int m_nAuxValue = 0;
    CPoint m_ptReference;
    int m_nComponentID = -1;
    int m_nIndex = -1;
    ObjectKind m_nKind = KIND_NONE;
    // Side by side, so that every page object and page is a word smaller.
    bool m_bVisible = true;
    bool m_bSelectable = true;
    // Set once a sheet holds the object; a copy starts without it.
    mutable bool m_bOnSheet = false;
    DataList m_listData;
};

inline void CVoDataCollection::MemberIterator::Enter() noexcept
{
    for (; m_it != m_end && (*m_it)->IsGroup(); ++m_it) {
        const DataList& members = static_cast<const Group&>(**m_it).m_members;
        if (!members.empty()) {
            m_pInner = members.data();
            m_pInnerEnd = members.data() + members.size();
            return;
        }
    }
}

// The primitive that a drawing file's element of that name stands for, with its defaults; null
// for a name that is none of "Line", "Text", "Ellipse", "Polygon", "Metafile", "Polyline", "Spline".
std::unique_ptr<CVoData> CreateDataForXmlTag(std::string_view strName);

// Draws symbols-bar pictures of one size one after the other on one image context, each as
// RenderPreviewBitmap draws it alone, so that a row of pictures makes its surface once.
class CVoPreviewRenderer {
public:
    CVoPreviewRenderer(int width, int height) noexcept;
    ~CVoPreviewRenderer();
    CVoPreviewRenderer(const CVoPreviewRenderer&) = delete;
    CVoPreviewRenderer& operator=(const CVoPreviewRenderer&) = delete;

    // As RenderPreviewBitmap.
    bool Render(const CVoDataCollection& symbol, CRgbaImage& bitmap, bool bPlain);

private:
    int m_nWidth;
    int m_nHeight;
    // Made with the first picture, its new state saved first, so that each picture starts
    // from it.
    std::unique_ptr<CCairoDC> m_dc;
};
