// CVoDataCollection members: routes, walls and previews of a collection.
#include "drawing/DataCollection.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataPolygon.h"
#include "drawing/DataSpline.h"
#include "drawing/DataText.h"
#include "drawing/Geometry.h"
#include "platform/CairoDC.h"
#include "platform/GdiObjects.h"
#include "platform/Prompt.h"
#include "resources/StringTable.h"

namespace {

// Reads a collection's members in list order and takes its lines and splines as the successive
// segments of a route, passing over other objects. The query methods go through Members(), while
// the two that move a route end call OwnData first and then edit m_listData in place. The wall
// part uses m_ptReference as the corner where two polygons meet and adds a third polygon there.
// Pictures are drawn from filtered clones, so drawing leaves the collection unchanged; both ways
// of getting one end in DrawPreview and differ only in how long they keep the drawing context.
constexpr COLORREF kWhite = 0xFFFFFF;
// How far the lines of the intersection searches reach on either side: 10 m.
constexpr int kLineReach = 10000000;
// Starting value of the nearest-line search, as large as kLineReach.
constexpr double kNoLineDistance = 10000000.0;

// The leads of circuit symbols end 25 mm from the origin; previews cut them to 7.5 mm.
constexpr int kLeadEnd = 25 * UnitsPerMm;
// A plain number of units, unlike kLeadEnd, so it does not follow a change of UnitsPerMm.
constexpr int kShortLeadEnd = 7500;

// The cast rests on the type code alone: an object that reports OBJECT_LINE has to be a
// CVoDataLine. Null and other types give null, so callers can pass members unchecked.
CVoDataLine* AsLine(CVoData* pData)
{
    return pData != nullptr && pData->GetObjectType() == OBJECT_LINE ? static_cast<CVoDataLine*>(pData) : nullptr;
}

CVoDataSpline* AsSpline(CVoData* pData)
{
    return pData != nullptr && pData->GetObjectType() == OBJECT_SPLINE ? static_cast<CVoDataSpline*>(pData) : nullptr;
}

// A line of zero length passes both this test and IsHorizontal; the code that asks for vertical
// first treats it as vertical.
bool IsVertical(const CVoDataLine& line) { return line.m_ptStart.x == line.m_ptEnd.x; }
bool IsHorizontal(const CVoDataLine& line) { return line.m_ptStart.y == line.m_ptEnd.y; }

// A route end moved to point drags the joined end of the neighbouring line with it, along that
// line's axis, and the moved line's far end with it so that both stay square.
void KeepSquare(const CVoDataLine* neighbour, CPoint& joinedEnd, CPoint& farEnd, CPoint point)
{
    // Callers still need their own null test, because they form the reference to the neighbour's
    // end before this line runs.
    if (neighbour == nullptr)
        return;
    // Example: the start of (0,0)-(100,0) moves to (5,20) and the neighbour is (100,0)-(100,50).
    // Both joined ends get y = 20, giving (5,20)-(100,20) and (100,20)-(100,50). A slanted
    // neighbour matches neither case, and then only the moved end changes.
    if (IsVertical(*neighbour)) {
        joinedEnd.y = point.y;
        farEnd.y = point.y;
    } else if (IsHorizontal(*neighbour)) {
        joinedEnd.x = point.x;
        farEnd.x = point.x;
    }
}

// The nearer neighbour of a corner and the corner beyond it. Outlines drawn as rectangles repeat
// their first vertex at the end, and such a repeated vertex would come back as the corner's own
// neighbour (or as the corner beyond a neighbour), so runs of equal vertices count once.
bool FindWallNeighbour(const CVoDataPolygon& outline, CPoint corner, CPoint& nearer, CPoint& beyond)
{
    std::vector<CPoint> ring;
    for (const CPoint& vertex : outline.GetVertices()) {
        if (ring.empty() || ring.back() != vertex)
            ring.push_back(vertex);
    }
    // The loop above compares successive vertices only, so the closing copy goes here: A, B, C, D,
    // A becomes A, B, C, D. The size test keeps front and back off an empty ring.
    while (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    CVoDataPolygon distinct;
    distinct.SetVertices(std::move(ring));
    return distinct.GetNearerNeighbour(corner, nearer, beyond) && nearer != corner;
}

// A neighbouring coordinate, to give a probe its direction; at the top of the range it lies below.
int Beside(int value) { return value < INT32_MAX ? value + 1 : value - 1; }

// Multiplies in 64 bits before dividing, so large coordinates do not overflow, and cuts towards
// zero: 2300 gives 2500 and 100 gives 108.
int TruncatedTimes25Over23(int value) { return SaturateToInt32(static_cast<std::int64_t>(value) * 25 / 23); }

int AbsoluteSpanOver25(int from, int to)
{
    // The difference of two ints can exceed an int, hence the 64-bit subtraction; after division
    // by 25 it fits again. From -500 to 2000 gives 100.
    return static_cast<int>(std::llabs(static_cast<std::int64_t>(to) - from) / 25);
}

// The leads of a circuit symbol end on the y axis 25 mm above or below the origin.
void ShortenLead(CVoDataLine& line)
{
    // At most one end is cut, and only on an exact match. A line running between both lead ends
    // has just its start shortened.
    if (line.m_ptStart == CPoint(0, -kLeadEnd))
        line.m_ptStart = CPoint(0, -kShortLeadEnd);
    else if (line.m_ptStart == CPoint(0, kLeadEnd))
        line.m_ptStart = CPoint(0, kShortLeadEnd);
    else if (line.m_ptEnd == CPoint(0, -kLeadEnd))
        line.m_ptEnd = CPoint(0, -kShortLeadEnd);
    else if (line.m_ptEnd == CPoint(0, kLeadEnd))
        line.m_ptEnd = CPoint(0, kShortLeadEnd);
}

bool ShowsColour(const CVoData& data) { return data.GetBrushColor() != kWhite || data.GetPenColor() != kWhite; }

// An image surface of the requested size stands in for a bitmap compatible with the screen;
// null, with a message, when none can be made.
std::unique_ptr<CCairoDC> MakePreviewContext(int width, int height)
{
    auto dc = CCairoDC::CreateImage(width, height);
    if (dc == nullptr || !dc->IsOk()) {
        MessageBox(LoadResString(IDS_ERR_PREVIEW_IMAGE));
        return nullptr;
    }
    return dc;
}

}  // namespace

// Joints are polygons too, so they are told apart by their data ID. The result still belongs to
// the collection.
const CVoDataPolygon* CVoDataCollection::GetWallOutline() const
{
    for (CVoData* data : Members()) {
        if (data->GetObjectType() == OBJECT_POLYGON && data->GetDataID() != DATAID_WALL_JOINT)
            return static_cast<const CVoDataPolygon*>(data);
    }
    return nullptr;
}

// Extends the far edges of two walls until they cross and fills the corner between them. Example:
// with the reference at (0,0), one wall gives p1 (0,200) and p2 (-1000,200), the other p3 (200,0)
// and p4 (200,-1000). The edges cross at (200,200), and the joint is (0,0), (0,200), (200,200),
// (200,0). Only this collection gains the joint.
void CVoDataCollection::AddWallJoint(const CVoDataCollection& other)
{
    const CVoDataPolygon* outline = GetWallOutline();
    const CVoDataPolygon* otherOutline = other.GetWallOutline();
    if (outline == nullptr || otherOutline == nullptr)
        return;

    CPoint p1, p2, p3, p4;
    // With p1 equal to p3 both walls share the same edge at the corner, which leaves no area to
    // fill.
    if (!FindWallNeighbour(*outline, m_ptReference, p1, p2) ||
        !FindWallNeighbour(*otherOutline, m_ptReference, p3, p4) || p1 == p3)
        return;

    CPoint crossing;
    if (!IntersectLines(p1, p2, p3, p4, crossing, kLineReach))
        return;

    auto joint = std::make_unique<CVoDataPolygon>();
    joint->SetVertices({m_ptReference, p1, crossing, p3});
    // Without this ID GetWallOutline could take the joint for the wall itself on a later call.
    joint->SetDataID(DATAID_WALL_JOINT);
    AddData(std::move(joint));
}

// Leaves point untouched when it returns false. A spline without points is passed over and the
// search goes on.
bool CVoDataCollection::GetStartPoint(CPoint& point) const
{
    for (CVoData* data : Members()) {
        if (const CVoDataLine* line = AsLine(data)) {
            point = line->m_ptStart;
            return true;
        }
        if (const CVoDataSpline* spline = AsSpline(data); spline != nullptr && !spline->GetPoints().empty()) {
            point = spline->GetFirstPoint();
            return true;
        }
    }
    return false;
}

// Appends to points without clearing it. The first usable segment gives both ends and later ones
// only their last point, so (0,0)-(10,0) and (10,0)-(10,5) give three points. Splines with fewer
// than two points are skipped and leave the start to the next segment.
void CVoDataCollection::GetRoutePoints(std::vector<CPoint>& points) const
{
    bool first = true;
    for (CVoData* data : Members()) {
        if (const CVoDataLine* line = AsLine(data)) {
            if (first)
                points.push_back(line->m_ptStart);
            points.push_back(line->m_ptEnd);
            first = false;
        } else if (const CVoDataSpline* spline = AsSpline(data); spline != nullptr && spline->GetPoints().size() >= 2) {
            if (first)
                points.push_back(spline->GetFirstPoint());
            points.push_back(spline->GetLastPoint());
            first = false;
        }
    }
}

// Counts splines whatever their number of points, including those GetRoutePoints skips.
int CVoDataCollection::CountRouteSegments() const
{
    int count = 0;
    for (CVoData* data : Members()) {
        if (AsLine(data) != nullptr || AsSpline(data) != nullptr)
            ++count;
    }
    return count;
}

bool CVoDataCollection::HasSpline() const
{
    for (CVoData* data : Members()) {
        if (AsSpline(data) != nullptr)
            return true;
    }
    return false;
}

// The index starts at 1 and counts lines only, so splines do not shift it. A miss also returns 1,
// the same as a hit on the first line.
int CVoDataCollection::HitTestSegmentIndex(int x, int y, int tolerance) const
{
    int index = 0;
    for (CVoData* data : Members()) {
        const CVoDataLine* line = AsLine(data);
        if (line == nullptr)
            continue;
        // Counted before the ID is tested: a symbol frame line uses up an index although it cannot
        // be hit.
        ++index;
        if (line->GetDataID() != DATAID_SYMBOL_FRAME && line->HitTest(x, y, tolerance))
            return index;
    }
    return 1;
}

// Changes the first line or spline only, plus the line directly after it in the list. A spline
// moves its first point and drags no neighbour.
void CVoDataCollection::MoveRouteStart(CPoint point)
{
    OwnData();
    for (std::size_t i = 0; i < m_listData.size(); ++i) {
        CVoData* data = m_listData[i].get();
        if (CVoDataSpline* spline = AsSpline(data)) {
            spline->SetFirstPoint(point.x, point.y);
            return;
        }
        CVoDataLine* line = AsLine(data);
        if (line == nullptr)
            continue;
        line->m_ptStart = point;
        // Only a line of the chain can follow the first one up; anything else stays as it is.
        CVoDataLine* next = i + 1 < m_listData.size() ? AsLine(m_listData[i + 1].get()) : nullptr;
        if (next != nullptr)
            KeepSquare(next, next->m_ptStart, line->m_ptEnd, point);
        return;
    }
}

void CVoDataCollection::MoveRouteEnd(CPoint point)
{
    OwnData();
    // The test comes before the decrement, so the unsigned index stops at 0 and an empty list is
    // never entered.
    for (std::size_t i = m_listData.size(); i-- > 0;) {
        CVoData* data = m_listData[i].get();
        if (CVoDataSpline* spline = AsSpline(data)) {
            spline->SetLastPoint(point.x, point.y);
            return;
        }
        CVoDataLine* line = AsLine(data);
        if (line == nullptr)
            continue;
        line->m_ptEnd = point;
        CVoDataLine* previous = i > 0 ? AsLine(m_listData[i - 1].get()) : nullptr;
        if (previous != nullptr)
            KeepSquare(previous, previous->m_ptEnd, line->m_ptStart, point);
        return;
    }
}

// With bMarker, x and y are ignored and the first hidden ellipse gives the point. Otherwise the
// first vertical or horizontal line in list order that the probe crosses wins, even if a later one
// is nearer.
bool CVoDataCollection::FindRouteCrossing(int x, int y, CPoint& point, bool bMarker) const
{
    if (bMarker) {
        for (CVoData* data : Members()) {
            if (data->GetObjectType() == OBJECT_ELLIPSE && data->GetDataID() == DATAID_HIDDEN) {
                point = static_cast<const CVoDataEllipse*>(data)->m_ptReference;
                return true;
            }
        }
        return false;
    }
    CPoint crossing;
    for (CVoData* data : Members()) {
        const CVoDataLine* line = AsLine(data);
        if (line == nullptr)
            continue;
        // The probe runs at right angles to the line, and the result is built from the line's own
        // x and the given y. A line at x = 300 probed from (320,400) gives (300,400). Since the
        // search reaches past the line's ends, the point may lie beyond them.
        if (IsVertical(*line)) {
            if (IntersectLines(line->m_ptStart, line->m_ptEnd, CPoint(x, y), CPoint(Beside(x), y), crossing,
                               kLineReach)) {
                point = CPoint(line->m_ptStart.x, y);
                return true;
            }
        } else if (IsHorizontal(*line)) {
            if (IntersectLines(line->m_ptStart, line->m_ptEnd, CPoint(x, y), CPoint(x, Beside(y)), crossing,
                               kLineReach)) {
                point = CPoint(x, line->m_ptStart.y);
                return true;
            }
        }
    }
    return false;
}

void CVoDataCollection::CenterOnLongestLine()
{
    int longest = 0;
    for (CVoData* data : Members()) {
        if (const CVoDataLine* line = AsLine(data)) {
            const int length = line->GetLength();
            // Of equally long lines the first one wins, and a line of zero length never sets the
            // reference.
            if (length > longest) {
                longest = length;
                CRect rect = line->GetBoundingRect();
                rect.NormalizeRect();
                m_ptReference = CPoint(Midpoint(rect.left, rect.right), Midpoint(rect.bottom, rect.top));
            }
        } else if (const CVoDataSpline* spline = AsSpline(data)) {
            // A spline takes the reference whatever the lines before it, but leaves longest alone;
            // a later line replaces it only by beating the longest line so far.
            m_ptReference = spline->GetMidPoint();
        }
    }
}

// Appends pointers to members that the collection still owns. Slanted lines are left out.
void CVoDataCollection::CollectHitLines(int x, int y, int tolerance, std::vector<CVoDataLine*>& lines) const
{
    for (CVoData* data : Members()) {
        CVoDataLine* line = AsLine(data);
        if (line != nullptr && (IsVertical(*line) || IsHorizontal(*line)) && line->HitTest(x, y, tolerance))
            lines.push_back(line);
    }
}

CVoDataLine* CVoDataCollection::FindNearestLine(int x, int y, int tolerance) const
{
    CVoDataLine* nearest = nullptr;
    double bestDistance = kNoLineDistance;
    const CPoint probe(x, y);
    for (CVoData* data : Members()) {
        CVoDataLine* line = AsLine(data);
        if (line == nullptr)
            continue;
        CPoint meeting;
        // The probe reaches tolerance to each side, across a vertical line and up and down for the
        // others. A vertical line at x = 300 probed from (320,50) with tolerance 25 is met at
        // (300,50), a distance of 20.
        const bool meets =
            IsVertical(*line)
                ? IntersectSegments(line->m_ptStart, line->m_ptEnd, CPoint(SaturatingAdd(x, tolerance), y),
                                    CPoint(SaturatingSubtract(x, tolerance), y), meeting)
                : IntersectSegments(line->m_ptStart, line->m_ptEnd, CPoint(x, SaturatingAdd(y, tolerance)),
                                    CPoint(x, SaturatingSubtract(y, tolerance)), meeting);
        if (meets && TakeNearerDistance(bestDistance, probe, meeting))
            nearest = line;
    }
    return nearest;
}

bool CVoDataCollection::RenderPreviewBitmap(CRgbaImage& bitmap, int width, int height, bool bPlain) const
{
    const auto dc = MakePreviewContext(width, height);
    if (dc == nullptr)
        return false;
    DrawPreview(*dc, width, height, bPlain);
    bitmap = dc->GetImage();
    return true;
}

// Filters clones of the members, shifts them into place, sets up the mapping and draws. It expects
// a context whose units are still pixels.
void CVoDataCollection::DrawPreview(CCairoDC& dc, int width, int height, bool bPlain) const
{
    const CRect client(0, 0, width, height);

    CVoDataCollection preview;
    for (CVoData* data : Members()) {
        std::unique_ptr<CVoData> clone = data->Clone();
        if (clone == nullptr)
            continue;
        bool take = false;
        // In the full picture lines are kept whatever their colour, and texts only if they have no
        // formula. Other objects, and everything in the plain picture, need a colour other than
        // white.
        if (!bPlain && clone->GetObjectType() == OBJECT_LINE) {
            ShortenLead(static_cast<CVoDataLine&>(*clone));
            take = true;
        } else if (!bPlain && clone->GetObjectType() == OBJECT_TEXT) {
            take = static_cast<const CVoDataText&>(*clone).GetFormula().empty();
        } else {
            take = ShowsColour(*clone);
        }
        if (take)
            preview.AddData(std::move(clone));
    }

    // Set before the ink is measured, so that measuring and drawing use the same pen width.
    preview.SetPenWidth(1);
    const CRect ink = preview.GetInkRect();
    if (bPlain) {
        preview.Offset(SaturatingNegate(ink.left), SaturatingNegate(ink.top));
    } else {
        // One shift for both axes: ink starting at left -300 and top -100 moves by 300 each way,
        // to 0 and 200. The plain picture moves each edge to 0 separately.
        const int margin = std::max(SaturatingNegate(ink.left), SaturatingNegate(ink.top));
        preview.Offset(margin, margin);
    }

    // Filled while the mapping is untouched, because client is in pixels.
    dc.FillRect(client, CBrush::Solid(RGB(255, 255, 255)));
    const CRect placed = preview.GetInkRect();
    // As in GDI, the isotropic mode must be set before the extents, and the window extent before
    // the viewport extent.
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportOrg(0, client.bottom);
    dc.SetWindowOrg(-AbsoluteSpanOver25(ink.left, ink.right), -AbsoluteSpanOver25(ink.top, ink.bottom));
    // Leaves room beyond the ink: a right edge at 2300 gives an extent of 2500. This needs the
    // rectangle measured after the shift, while the spans above are the same before and after it.
    dc.SetWindowExt(TruncatedTimes25Over23(placed.right), TruncatedTimes25Over23(placed.bottom));
    // The negative height, with the origin at the bottom edge, makes y grow upwards.
    dc.SetViewportExt(client.right, -client.bottom);

    preview.Draw(dc);
}

CVoPreviewRenderer::CVoPreviewRenderer(int width, int height) noexcept : m_nWidth(width), m_nHeight(height) {}

CVoPreviewRenderer::~CVoPreviewRenderer() = default;

// Creates the context on the first call and reuses it for later pictures of the same size. After a
// failure m_dc stays null, so the next call tries again, and bitmap is left alone.
bool CVoPreviewRenderer::Render(const CVoDataCollection& symbol, CRgbaImage& bitmap, bool bPlain)
{
    if (m_dc == nullptr) {
        m_dc = MakePreviewContext(m_nWidth, m_nHeight);
        if (m_dc == nullptr)
            return false;
        // Saved before anything is drawn, so that level 1 holds the untouched state DrawPreview
        // starts from.
        m_dc->SaveDC();
    } else {
        // Back to the new context's state, saved again for the next picture; the white fill
        // covers every pixel of the last one.
        m_dc->RestoreDC(1);
        m_dc->SaveDC();
    }
    symbol.DrawPreview(*m_dc, m_nWidth, m_nHeight, bPlain);
    bitmap = m_dc->GetImage();
    return true;
}
