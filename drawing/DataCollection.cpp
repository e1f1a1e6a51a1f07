/*
 * Holds the primitives of one drawing object in drawing order and moves, recolours, draws, picks,
 * stores and resolves them together. Entries may be shared with other collections, and runs of
 * them may be folded into one group entry. Reading operations walk through groups with Members,
 * while most changing ones go through OwnData, which first dissolves groups and clones shared
 * primitives. Loading and copying gather new members in a separate list before AppendAll adds
 * them, so a failure or a collection copied onto itself does no harm to the existing list.
 */
#include "drawing/DataCollection.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataMetaFile.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataPolyline.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Formatting.h"
#include "drawing/Geometry.h"
#include "drawing/ProgramData.h"
#include "drawing/XmlHelpers.h"
#include "platform/Archive.h"
#include "platform/FileException.h"
#include "platform/OwnedContainers.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

IMPLEMENT_SERIAL_CLASS(CVoDataCollection, CVoObject, 1)

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;

// Hidden members and the symbol frame stay in the list and can be found by ID, but drawing,
// recolouring and the XML of WriteXml pass over them.
bool IsSkippedForDrawing(int nDataID) { return nDataID == DATAID_HIDDEN || nDataID == DATAID_SYMBOL_FRAME; }
// Wall joints and tag texts are left out of the bounding rectangle and keep their size under
// ScaleX and ScaleY.
bool IsGenerated(int nDataID) { return nDataID == DATAID_WALL_JOINT || nDataID == DATAID_TAG_TEXT; }

// The members a page shows, each drawn by draw (Draw or DrawOutline).
void DrawShownMembers(const CVoDataCollection& collection, CDeviceContext& dc, void (CVoData::*draw)(CDeviceContext&))
{
    for (CVoData* data : collection.Members()) {
        if (!IsSkippedForDrawing(data->GetDataID()))
            (data->*draw)(dc);
    }
}

// The union of the bounding rectangles of the members kept, in their order.
template <class List, class Keep>
CRect BoundsOfData(const List& list, Keep keep)
{
    RectUnion bounds;
    for (const CVoData* data : list) {
        if (keep(*data))
            bounds.Add(data->GetBoundingRect());
    }
    return bounds.Get();
}

bool RectsIntersect(const CRect& a, const CRect& b)
{
    // The overlap must have an area: boxes spanning 0..10 and 10..20 give left 10 and right 10,
    // which is empty, so touching edges do not count.
    const CRect common(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                       std::min(a.bottom, b.bottom));
    return !common.IsRectEmpty();
}

// Clones of the primitives of a range, those that clone; a range of a collection's members or of
// a group's own list.
template <class Range>
CVoDataCollection::DataList CloneAll(const Range& source, std::size_t nExpected)
{
    CVoDataCollection::DataList clones;
    clones.reserve(nExpected);
    for (const auto& data : source) {
        // A kind whose Clone returns null, as CVoData's own does, is left out, so the result can
        // be shorter than nExpected.
        if (auto clone = data->Clone())
            clones.push_back(std::move(clone));
    }
    return clones;
}

CVoDataCollection::DataList CloneAll(const CVoDataCollection& source)
{
    return CloneAll(source.Members(), source.GetCount());
}

void AppendAll(CVoDataCollection::DataList& target, CVoDataCollection::DataList&& source)
{
    // Reserving first means that running out of memory strikes before any pointer has moved. The
    // source keeps its length with null entries afterwards, so a caller that goes on using it must
    // clear it.
    target.reserve(target.size() + source.size());
    for (auto& data : source)
        target.push_back(std::move(data));
}

// Takes a shape's fill away for as long as it lives, and gives it back even when writing fails.
class UnfilledScope {
public:
    explicit UnfilledScope(CVoData& data) : m_data(data) { m_data.SetFilled(false); }
    // Sets the flag to true rather than to a remembered value, so the scope may only be opened on
    // a shape that is filled.
    ~UnfilledScope() { m_data.SetFilled(true); }
    UnfilledScope(const UnfilledScope&) = delete;
    UnfilledScope& operator=(const UnfilledScope&) = delete;

private:
    CVoData& m_data;
};

}  // namespace

// GroupTag sets the group bit in the base, which is what lets the other methods cast an entry to
// Group without a dynamic_cast.
CVoDataCollection::Group::Group(DataList members) noexcept : CVoData(GroupTag{}), m_members(std::move(members))
{
    m_members.shrink_to_fit();
}

std::unique_ptr<CVoData> CVoDataCollection::Group::Clone() const
{
    // The copy is deep: the new group holds clones of its own, not shares of the same members.
    return std::make_unique<Group>(CloneAll(m_members, m_members.size()));
}

CVoDataCollection::~CVoDataCollection() = default;

void CVoDataCollection::Serialize(Archive& ar)
{
    if (ar.IsStoring()) {
        // The reading branch below takes the fields in exactly this order, with the kind passing
        // through an int.
        ar << m_nDataID << m_nAuxValue << m_ptReference << static_cast<int>(m_nKind) << m_nComponentID << m_nIndex;
        if (std::none_of(m_listData.begin(), m_listData.end(), [](const auto& data) { return data->IsGroup(); })) {
            ar.SerializeObjects(m_listData);
        } else {
            // The members in their groups' places, as the record of the collection before grouping.
            DataList members;
            for (CVoData* data : Members()) {
                // The temporary list owns its entries like any other, so each member needs one
                // more share; when the list goes, it drops that share instead of deleting the
                // member.
                data->AddShare();
                members.emplace_back(data);
            }
            ar.SerializeObjects(members);
        }
    } else {
        // Read whole before anything is taken, so that a damaged record changes nothing.
        int dataID = 0;
        int auxValue = 0;
        CPoint reference;
        int kind = 0;
        int componentID = 0;
        int index = 0;
        ar >> dataID >> auxValue >> reference >> kind >> componentID >> index;
        DataList read;
        ar.SerializeObjects(read);
        // Loaded members are added behind those already present; the list is not emptied first.
        AppendAll(m_listData, std::move(read));
        IdChanged();
        m_nDataID = dataID;
        m_nAuxValue = auxValue;
        m_ptReference = reference;
        m_nKind = static_cast<ObjectKind>(kind);
        m_nComponentID = componentID;
        m_nIndex = index;
    }
    m_bVisible = true;
    m_bSelectable = true;
}

ObjectType CVoDataCollection::GetObjectType() const { return OBJECT_DATA_COLLECTION; }

void CVoDataCollection::Offset(int dx, int dy)
{
    // Going through OwnData keeps the move from showing in other collections that share these
    // primitives.
    for (auto& data : OwnData())
        data->Offset(dx, dy);
    m_ptReference.Offset(dx, dy);
}

void CVoDataCollection::Scale(float factor)
{
    for (auto& data : OwnData())
        data->Scale(factor);
    // The result is cut toward zero, so 301 scaled by 0.5 becomes 150 and -301 becomes -150.
    m_ptReference = CPoint(ScaleCoordinate(m_ptReference.x, factor), ScaleCoordinate(m_ptReference.y, factor));
}

void CVoDataCollection::ScaleX(float factor)
{
    for (auto& data : OwnData()) {
        // Joints and tag texts keep their size here, whereas Scale changes every member. The
        // reference point is not scaled by the one-axis versions either.
        if (!IsGenerated(data->GetDataID()))
            data->ScaleX(factor);
    }
}

void CVoDataCollection::ScaleY(float factor)
{
    for (auto& data : OwnData()) {
        if (!IsGenerated(data->GetDataID()))
            data->ScaleY(factor);
    }
}

void CVoDataCollection::MirrorX()
{
    // Each member mirrors itself and the reference point stays as it is, so a caller wanting a
    // mirror about that point must bring it to the origin first, as ReplaceBySymbol does.
    for (auto& data : OwnData())
        data->MirrorX();
}

void CVoDataCollection::MirrorY()
{
    for (auto& data : OwnData())
        data->MirrorY();
}

void CVoDataCollection::Rotate(int cx, int cy, float angle)
{
    for (auto& data : OwnData())
        data->Rotate(cx, cy, angle);
    // The reference point turns about the same centre as the members, which keeps its place
    // relative to them.
    m_ptReference = RotatePoint(CPoint(cx, cy), m_ptReference, angle);
}

CVoData* CVoDataCollection::AddData(std::unique_ptr<CVoData> pData)
{
    return AppendOwned(m_listData, std::move(pData));
}

CVoData* CVoDataCollection::AddDataHead(std::unique_ptr<CVoData> pData)
{
    // Null is refused because the loops over the list dereference every entry without a check.
    if (!pData)
        return nullptr;
    m_listData.insert(m_listData.begin(), std::move(pData));
    return m_listData.front().get();
}

bool CVoDataCollection::RemoveData(const CVoData* pData)
{
    // A member of a group leaves it: the group's members take its place first.
    const auto inGroup = [pData](const Group& group) {
        return std::any_of(group.m_members.begin(), group.m_members.end(),
                           [pData](const auto& pMember) { return pMember.get() == pData; });
    };
    // Only the group that holds pData is dissolved; its remaining members stay behind as separate
    // entries in the same place. The pointer is merely compared by address, so one that is not in
    // the collection just gives false.
    ExpandGroups(inGroup);
    const auto it = std::find_if(m_listData.begin(), m_listData.end(),
                                 [pData](const auto& pMember) { return pMember.get() == pData; });
    if (it == m_listData.end())
        return false;
    m_listData.erase(it);
    return true;
}

bool CVoDataCollection::RemoveDataByID(int nDataID)
{
    const CVoData* found = FindDataByID(nDataID);
    return found != nullptr && RemoveData(found);
}

void CVoDataCollection::RemoveAll() { m_listData.clear(); }

CVoData* CVoDataCollection::FindDataByID(int nDataID) const
{
    // With several members of the same ID the first in drawing order wins, and RemoveDataByID
    // therefore removes that one.
    for (CVoData* data : Members()) {
        if (data->GetDataID() == nDataID)
            return data;
    }
    return nullptr;
}

void CVoDataCollection::CollectDataByID(int nDataID, std::vector<CVoData*>& found) const
{
    for (CVoData* data : Members()) {
        if (data->GetDataID() == nDataID)
            found.push_back(data);
    }
}

void CVoDataCollection::MarkSheetObjectIdChanged() noexcept { ++SheetObjectIdGeneration; }

void CVoDataCollection::CopyFrom(const CVoDataCollection& other)
{
    // Cloned first: the other collection may be this one.
    AppendAll(m_listData, CloneAll(other));
    IdChanged();
    // Unlike CopyInto, this leaves the target's reference point, component ID, index and flags as
    // they were, and the clones join the members already there.
    m_nDataID = other.m_nDataID;
    m_nKind = other.m_nKind;
    m_nAuxValue = other.m_nAuxValue;
}

void CVoDataCollection::MoveFrom(CVoDataCollection& other)
{
    // Without this check a collection moved into itself would be emptied by the clear below.
    if (&other == this)
        return;
    AppendAll(m_listData, std::move(other.m_listData));
    // AppendAll has moved the pointers out but left null entries, which must not remain in a list
    // that is walked unchecked.
    other.m_listData.clear();
    IdChanged();
    m_nDataID = other.m_nDataID;
    m_nKind = other.m_nKind;
    m_nAuxValue = other.m_nAuxValue;
}

std::unique_ptr<CVoDataCollection> CVoDataCollection::Clone() const
{
    auto clone = std::make_unique<CVoDataCollection>();
    CopyInto(*clone);
    return clone;
}

std::unique_ptr<CVoDataCollection> CVoDataCollection::ShareClone() const
{
    auto clone = std::make_unique<CVoDataCollection>();
    clone->m_listData.reserve(m_listData.size());
    for (const auto& data : m_listData) {
        // The share is counted before the second list takes the pointer. A group counts as one
        // entry here, so sharing it touches one counter however many members it has.
        data->AddShare();
        clone->m_listData.emplace_back(data.get());
    }
    CopyFieldsInto(*clone);
    return clone;
}

template <class Pick>
void CVoDataCollection::ExpandGroups(Pick pick)
{
    std::size_t i = 0;
    while (i < m_listData.size()) {
        const CVoData& data = *m_listData[i];
        // Entries that are no group, and groups the caller does not pick, keep their place.
        if (!data.IsGroup() || !pick(static_cast<const Group&>(data))) {
            ++i;
            continue;
        }
        DataList members;
        members.reserve(static_cast<const Group&>(data).m_members.size());
        for (const auto& member : static_cast<const Group&>(data).m_members) {
            // Suppose a member has count 0 and its group is held only here. The share raises it to
            // 1, and erasing the group drops it to 0 again, so the member ends up unshared. If
            // another collection still holds the group, the count stays 1 and the member is
            // rightly seen as shared.
            member->AddShare();
            members.emplace_back(member.get());
        }
        // The group goes after its members have their shares of their own here.
        m_listData.erase(m_listData.begin() + static_cast<std::ptrdiff_t>(i));
        m_listData.insert(m_listData.begin() + static_cast<std::ptrdiff_t>(i), std::make_move_iterator(members.begin()),
                          std::make_move_iterator(members.end()));
        // Steps over the members just inserted; they need no look of their own, because GroupRuns
        // never puts a group inside a group.
        i += members.size();
    }
}

template <class Pick>
void CVoDataCollection::GroupRuns(Pick pick)
{
    // Existing groups are never picked, so they end a run and groups do not nest.
    const auto picked = [&pick](const auto& data) { return !data->IsGroup() && pick(*data); };
    const auto runStarts = [&](std::size_t i) {
        // A run needs at least two picked neighbours. With a, b, group, c and everything picked, a
        // and b become a new group, the old group stays, and c remains single.
        return i + 1 < m_listData.size() && picked(m_listData[i]) && picked(m_listData[i + 1]);
    };
    bool any = false;
    // Looks for a run before building anything, so a list with nothing to group is left untouched
    // and costs no allocation.
    for (std::size_t i = 0; i < m_listData.size() && !any; ++i)
        any = runStarts(i);
    if (!any)
        return;
    DataList grouped;
    for (std::size_t i = 0; i < m_listData.size();) {
        if (!runStarts(i)) {
            grouped.push_back(std::move(m_listData[i++]));
            continue;
        }
        DataList run;
        // Entries already moved out are null, but the tests look only at index i and later, which
        // have not been moved yet.
        while (i < m_listData.size() && picked(m_listData[i]))
            run.push_back(std::move(m_listData[i++]));
        grouped.push_back(std::make_unique<Group>(std::move(run)));
    }
    grouped.shrink_to_fit();
    m_listData = std::move(grouped);
}

void CVoDataCollection::GroupMembers()
{
    GroupRuns([](const CVoData&) { return true; });
}

void CVoDataCollection::GroupSharedMembers()
{
    GroupRuns([](const CVoData& data) { return data.IsShared(); });
}

// Every change to members starts here. Groups are dissolved first, because a group's members may
// be shared through it without showing a count of their own; dissolving gives them their shares,
// and the loop then replaces the shared ones by clones. Pointers to members obtained earlier may
// no longer belong to this collection afterwards.
CVoDataCollection::DataList& CVoDataCollection::OwnData()
{
    ExpandGroups([](const Group&) { return true; });
    for (auto& data : m_listData) {
        if (!data->IsShared())
            continue;
        // The reset drops this collection's share and takes the clone. A primitive that does not
        // clone stays shared.
        if (std::unique_ptr<CVoData> own = data->Clone())
            data.reset(own.release());
    }
    return m_listData;
}

void CVoDataCollection::CopyInto(CVoDataCollection& target) const
{
    AppendAll(target.m_listData, CloneAll(*this));
    CopyFieldsInto(target);
}

void CVoDataCollection::CopyFieldsInto(CVoDataCollection& target) const
{
    target.IdChanged();
    target.m_nDataID = m_nDataID;
    target.m_nAuxValue = m_nAuxValue;
    target.m_ptReference = m_ptReference;
    target.m_nComponentID = m_nComponentID;
    target.m_nIndex = m_nIndex;
    target.m_nKind = m_nKind;
    // The flags are not part of the stored record, but a copy made in memory keeps them.
    target.m_bVisible = m_bVisible;
    target.m_bSelectable = m_bSelectable;
}

void CVoDataCollection::Draw(CDeviceContext& dc)
{
    // The flag hides the whole collection from drawing only; measuring, snapping and picking do
    // not look at it.
    if (m_bVisible)
        DrawShownMembers(*this, dc, &CVoData::Draw);
}

void CVoDataCollection::DrawOutline(CDeviceContext& dc)
{
    if (m_bVisible)
        DrawShownMembers(*this, dc, &CVoData::DrawOutline);
}

CRect CVoDataCollection::GetBoundingRect() const
{
    return BoundsOfData(Members(), [](const CVoData& data) { return !IsGenerated(data.GetDataID()); });
}

CRect CVoDataCollection::GetBodyRect() const
{
    return BoundsOfData(Members(), [](const CVoData& data) {
        // The frame would otherwise widen the box, so GetBoundingRect, which counts it, can be
        // larger than this one.
        const int dataID = data.GetDataID();
        return !IsGenerated(dataID) && dataID != DATAID_SYMBOL_FRAME;
    });
}

CRect CVoDataCollection::GetFrameRect() const
{
    if (const CVoData* frame = FindDataByID(DATAID_SYMBOL_FRAME))
        return frame->GetBoundingRect();
    // Without a frame the union takes in everything, wall joints and tag texts included, unlike
    // GetBoundingRect.
    return BoundsOfData(Members(), [](const CVoData&) { return true; });
}

CRect CVoDataCollection::GetInkRect() const
{
    RectUnion bounds;
    for (const CVoData* data : Members()) {
        const CRect own = data->GetBoundingRect();
        CRect ink = own;
        if (data->GetObjectType() == OBJECT_TEXT) {
            // A text grows by half its height on every side, other kinds by their full pen width:
            // a shape from 100 to 200 with a pen of 10 counts as 90 to 210.
            const int half = static_cast<const CVoDataText&>(*data).GetHeight() / 2;
            ink.InflateRect(half, half);
        } else {
            const int width = data->GetPenWidth();
            ink.InflateRect(width, width);
        }
        bounds.Add(own, ink);
    }
    return bounds.Get();
}

void CVoDataCollection::SetPenWidth(int nWidth)
{
    for (auto& data : OwnData())
        data->SetPenWidth(nWidth);
}

void CVoDataCollection::SetPenWidthWhereSolid(int nWidth)
{
    for (auto& data : OwnData()) {
        // Style 0 is PS_SOLID; members with another pen style keep their width.
        if (data->GetPenStyle() == 0)
            data->SetPenWidth(nWidth);
    }
}

void CVoDataCollection::SetLayer(int nLayer)
{
    for (auto& data : OwnData())
        data->SetLayer(nLayer);
}

void CVoDataCollection::SetColor(COLORREF color)
{
    if (m_nKind == KIND_BACKGROUND)
        return;
    for (auto& data : OwnData()) {
        if (IsSkippedForDrawing(data->GetDataID()))
            continue;
        // White is kept in pen and brush separately, so a shape with a black pen and a white brush
        // changes only its pen.
        if (data->GetPenColor() != kWhite)
            data->SetPenColor(color);
        if (data->GetBrushColor() != kWhite)
            data->SetBrushColor(color);
    }
}

void CVoDataCollection::ApplyHighlightColor(int nMode)
{
    for (auto& data : OwnData()) {
        const COLORREF pen = data->GetPenColor();
        const COLORREF brush = data->GetBrushColor();
        // Solid means filled with the pen's own colour. Such a shape in mode 2 takes the highlight
        // colour for both; in other modes it only loses its fill. A shape that is not solid loses
        // its fill as well and has its pen highlighted. White pens and brushes are spared in each
        // case.
        const bool solid = brush == pen && data->IsFilled();
        if (solid && nMode == 2) {
            if (brush != kWhite)
                data->SetBrushColor(HighlightColor);
            if (pen != kWhite)
                data->SetPenColor(HighlightColor);
        } else if (solid) {
            if (brush != kWhite)
                data->SetFilled(false);
        } else {
            if (brush != kWhite)
                data->SetFilled(false);
            if (pen != kWhite)
                data->SetPenColor(HighlightColor);
        }
    }
}

COLORREF CVoDataCollection::GetMainPenColor() const
{
    if (m_nKind == KIND_BACKGROUND)
        return 0;
    for (const CVoData* data : Members()) {
        // The first member that is drawn speaks for the whole collection; a background or a
        // collection without drawn members gives 0.
        if (!IsSkippedForDrawing(data->GetDataID()))
            return data->GetPenColor();
    }
    return 0;
}

int CVoDataCollection::GetLength() const
{
    int length = 0;
    for (const CVoData* data : Members())
        length = SaturatingAdd(length, data->GetLength());
    return length;
}

bool CVoDataCollection::SnapToVertices(int x, int y, CPoint& snapped, double& bestDistance, int radius) const
{
    bool taken = false;
    for (const CVoData* data : Members()) {
        // The same snapped point and bestDistance go through every member, so the loop must not
        // stop at the first success: a later vertex can lie closer.
        if (data->GetDataID() != DATAID_SYMBOL_FRAME && data->SnapToVertex(x, y, snapped, bestDistance, radius))
            taken = true;
    }
    // The reference point is a candidate too, even when the collection has no members.
    if (TrySnapPoint(bestDistance, CPoint(x, y), m_ptReference, radius, snapped))
        taken = true;
    return taken;
}

bool CVoDataCollection::HitTest(int x, int y, int tolerance) const
{
    for (const CVoData* data : Members()) {
        if (data->GetDataID() != DATAID_SYMBOL_FRAME && data->HitTest(x, y, tolerance))
            return true;
    }
    return false;
}

CVoData* CVoDataCollection::HitTestData(int x, int y, int tolerance) const
{
    // The last hit in drawing order is the one on top.
    CVoData* top = nullptr;
    for (CVoData* data : Members()) {
        if (data->GetDataID() != DATAID_SYMBOL_FRAME && data->HitTest(x, y, tolerance))
            top = data;
    }
    return top;
}

void CVoDataCollection::CopyDataInRect(CVoDataCollection& target, const CRect& rect) const
{
    // Gathered first: the target may be this collection.
    DataList clones;
    for (const CVoData* data : Members()) {
        if (RectsIntersect(data->GetBoundingRect(), rect)) {
            if (auto clone = data->Clone())
                clones.push_back(std::move(clone));
        }
    }
    // Only the clones are added; the target's ID, kind and reference point are not touched. A
    // member is taken whole as soon as its box overlaps the rectangle, with no clipping.
    AppendAll(target.m_listData, std::move(clones));
}

void CVoDataCollection::GetPolygonPoints(std::vector<CPoint>& points) const
{
    for (const CVoData* data : Members()) {
        if (const auto* polygon = dynamic_cast<const CVoDataPolygon*>(data))
            polygon->AppendPointsTo(points);
    }
}

double CVoDataCollection::GetRoomArea() const
{
    const MemberRange members = Members();
    if (m_nKind != KIND_ROOM || members.begin() == members.end())
        return 0.0;
    // The first member of a room is taken as its outline; if it is not a polygon the area is 0,
    // whatever follows it.
    const auto* outline = dynamic_cast<const CVoDataPolygon*>(*members.begin());
    return outline != nullptr ? outline->GetArea() : 0.0;
}

void CVoDataCollection::ResolveFormulas(PropertyMapStack maps, bool bFunctionLocation)
{
    for (auto& data : OwnData())
        data->ResolveFormula(maps, bFunctionLocation);
}

void CVoDataCollection::ExpandGroupsThatChange(PropertyMapStack maps, bool bFunctionLocation, ResolvedTextCache& cache)
{
    ExpandGroups([&](const Group& group) {
        return std::any_of(group.m_members.begin(), group.m_members.end(), [&](const auto& data) {
            // A group is dissolved only if one of its texts with a formula would change its shown
            // value; any_of stops at the first such text. Groups whose texts all stay as they are
            // remain one shared entry.
            auto* text = AsText(data.get());
            return text != nullptr && !text->GetFormula().empty() &&
                   !text->HoldIfShown(cache.ResolveForPage(text->FormulaHeld(), maps, bFunctionLocation));
        });
    });
}

void CVoDataCollection::ResolveFormulas(PropertyMapStack maps, bool bFunctionLocation, ResolvedTextCache& cache)
{
    // Must come first, because the loop below handles only direct entries and does not look for
    // texts inside a group.
    ExpandGroupsThatChange(maps, bFunctionLocation, cache);
    for (auto& data : m_listData) {
        auto* text = AsText(data.get());
        if (text == nullptr) {
            // Only texts have formulas; a shared member stays shared.
            if (!data->IsShared())
                data->ResolveFormula(maps, bFunctionLocation);
            continue;
        }
        if (text->GetFormula().empty())
            continue;
        ResolvedText value = cache.ResolveForPage(text->FormulaHeld(), maps, bFunctionLocation);
        // A shared text that keeps its value stays shared: only the page numbers of a title
        // block differ from page to page.
        if (data->IsShared()) {
            if (text->HoldIfShown(value))
                continue;
            // The reset may end this collection's hold on the old text, so the text pointer has to
            // be taken again from the clone before the value is set.
            data.reset(data->Clone().release());
            text = static_cast<CVoDataText*>(data.get());
        }
        text->SetResolvedValue(std::move(value));
    }
}

void CVoDataCollection::ReplaceInFormulas(const std::string& strOld, const std::string& strNew)
{
    for (auto& data : OwnData()) {
        // Goes through OwnData like the other edits, so the formulas of collections sharing these
        // texts keep the old wording.
        if (auto* text = dynamic_cast<CVoDataText*>(data.get()))
            text->SetFormula(ReplaceAll(text->GetFormula(), strOld, strNew));
    }
}

void CVoDataCollection::SetFormulas(const std::string& strFormula)
{
    for (auto& data : OwnData())
        data->SetFormula(strFormula);
}

void CVoDataCollection::SetTextsFromFormulas()
{
    for (auto& data : OwnData()) {
        if (auto* text = dynamic_cast<CVoDataText*>(data.get()))
            text->SetValueFromFormula();
    }
}

void CVoDataCollection::HideAllButTagTexts()
{
    for (auto& data : OwnData()) {
        // Members are hidden by overwriting their ID, not removed, so their former roles are lost:
        // a symbol frame, for instance, is no longer found by GetFrameRect.
        if (data->GetDataID() != DATAID_TAG_TEXT)
            data->SetDataID(DATAID_HIDDEN);
    }
}

bool CVoDataCollection::FindTagTextAt(int x, int y, int& nComponentID, CPoint& snapped, double& bestDistance,
                                      int radius) const
{
    // Only the first tag text is considered; the component ID is set only on success.
    const auto* tag = dynamic_cast<const CVoDataText*>(FindDataByID(DATAID_TAG_TEXT));
    if (tag == nullptr)
        return false;
    if (!TrySnapPoint(bestDistance, CPoint(x, y), tag->GetReference(), radius, snapped))
        return false;
    nComponentID = m_nComponentID;
    return true;
}

bool CVoDataCollection::ReplaceBySymbol(const SymbolCollectionMap& symbols, const std::string& strName, float angle,
                                        bool bMirror)
{
    const auto it = symbols.find(strName);
    // An unknown name or an empty map entry leaves the collection unchanged.
    if (it == symbols.end() || !it->second)
        return false;
    // Cloned before the members go, so that a collection can take its own symbol's place.
    DataList clones = CloneAll(*it->second);
    const CPoint reference = m_ptReference;
    m_listData = std::move(clones);
    // Mirroring and turning happen about the origin, where the symbol's clones lie, and only then
    // is everything moved to the old place. With a reference of (300, 200) the point is set to (0,
    // 0), stays there through both steps, and Offset brings it back to (300, 200).
    m_ptReference = CPoint();
    if (bMirror)
        MirrorX();
    if (angle != 0.0f)
        Rotate(0, 0, angle);
    Offset(reference.x, reference.y);
    return true;
}

bool CVoDataCollection::ReplaceBySymbol(const std::string& strName, float angle, bool bMirror)
{
    return ReplaceBySymbol(SymbolMap, strName, angle, bMirror);
}

namespace {

template <class Kind>
std::unique_ptr<CVoData> MakeData()
{
    return std::make_unique<Kind>();
}

// The primitive each element name of a drawing file stands for.
constexpr struct {
    std::string_view tag;
    std::unique_ptr<CVoData> (*make)();
} kXmlPrimitives[] = {
    {"Line", MakeData<CVoDataLine>},         {"Text", MakeData<CVoDataText>},
    {"Ellipse", MakeData<CVoDataEllipse>},   {"Polygon", MakeData<CVoDataPolygon>},
    {"Metafile", MakeData<CVoDataMetaFile>}, {"Polyline", MakeData<CVoDataPolyline>},
    {"Spline", MakeData<CVoDataSpline>},
};

}  // namespace

std::unique_ptr<CVoData> CreateDataForXmlTag(std::string_view strName)
{
    // Names are compared exactly, including case; null tells ReadXmlChildren to try the block
    // names next.
    for (const auto& primitive : kXmlPrimitives)
        if (primitive.tag == strName)
            return primitive.make();
    return nullptr;
}

bool CVoDataCollection::LoadXml(const std::filesystem::path& path)
{
    // The file is opened first and its status asked only when it does not load, one call of the
    // system fewer for every symbol read. The loader reads regular files only: a folder or a
    // device loads as nothing, without a message, as a file that is not well-formed does.
    // The readers take texts through XmlChildWalk, which also shows those the elements hold.
    XmlDocument document;
    const XmlNode root = document.LoadFileElement(path, XmlTexts::InElements);
    if (root.IsNull()) {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status))
            MessageBox(WithDetail(LoadResString(IDS_ERR_DRAWING_FILE_MISSING, {QuotedPath(path)}),
                                  error ? error.message() : std::string()));
        return false;
    }
    // Read aside and taken over whole, so that a reader failing half-way changes nothing here.
    CVoDataCollection read;
    {
        UnknownXmlTagReport report;
        read.ReadXmlChildren(root);
    }
    // The loaded members join those already here. This runs after the report's scope has closed,
    // so any message about unknown tags comes before the members are added.
    AppendAll(m_listData, std::move(read.m_listData));
    return true;
}

XmlLoadResult CVoDataCollection::LoadXmlReporting(const std::filesystem::path& path, std::string& strUnknownTags)
{
    // Cleared before loading, so a failed load does not hand back names from an earlier file.
    strUnknownTags.clear();
    XmlDocument document;
    const XmlLoadResult result = LoadXmlElementFile(document, path, XmlTexts::InElements);
    if (!result)
        return result;
    CVoDataCollection read;
    {
        UnknownXmlTagReport report;
        read.ReadXmlChildren(document.GetDocumentElement());
        // Taking the names empties the report, which then shows no message of its own when the
        // scope ends.
        strUnknownTags = report.TakeNames();
    }
    AppendAll(m_listData, std::move(read.m_listData));
    return result;
}

void CVoDataCollection::ReadXmlChildren(XmlNode node)
{
    // Blocks are entered without recursion, so that no nesting depth can exhaust the stack; the
    // stack holds where to go on in each enclosing block.
    std::vector<XmlChildWalk> resume;
    XmlChildWalk child(node);
    for (;;) {
        if (child.AtEnd()) {
            if (resume.empty())
                break;
            child = resume.back();
            resume.pop_back();
            continue;
        }
        const std::string_view name = child.Name();
        if (auto data = CreateDataForXmlTag(name)) {
            // Added only after ReadXml returns, so a primitive whose reading throws is never in
            // the list.
            data->ReadXml(child.Node());
            AddData(std::move(data));
        } else if (name == "Block" || name == "DataCollection") {
            XmlChildWalk block(child.Node());
            // The walk is moved past the block before it is stored, or the block would be entered
            // again on return. For a Block holding a Line, followed by a Text, the stack keeps the
            // position of Text while Line is read. The nesting itself is not kept: all primitives
            // land in one flat list in document order.
            child.Next();
            resume.push_back(child);
            child = block;
            continue;
        } else {
            ReportUnknownXmlTag(name);
        }
        child.Next();
    }
}

void CVoDataCollection::SaveXml(const std::filesystem::path& path) const
{
    XmlDocument document;
    document.AppendProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
    const XmlNode root = AppendXmlElement(document, document.GetRoot(), "DataCollection");
    // Writes every member, hidden ones and the symbol frame included, and ignores the visible
    // flag, whereas WriteXml leaves these out.
    for (const CVoData* data : Members())
        data->WriteXml(document, root);
    document.SaveFile(path);
}

void CVoDataCollection::WriteXml(XmlDocument& document, XmlNode parent)
{
    if (!m_bVisible)
        return;
    XmlNode element = AppendXmlElement(document, parent, "DataCollection");
    element.SetAttribute("DataID", FormatLong(m_nDataID));
    element.SetAttribute("ComponentID", FormatLong(m_nComponentID));
    for (CVoData* data : Members()) {
        if (IsSkippedForDrawing(data->GetDataID()))
            continue;
        data->WriteXml(document, element);
        if (data->IsFilled()) {
            // A filled shape is written twice, first with its fill and then as an outline that
            // follows it in the element order. The scope restores the flag, which matters because
            // Members hands out the collection's real primitives, not copies.
            UnfilledScope outline(*data);
            data->WriteXml(document, element);
        }
    }
}
