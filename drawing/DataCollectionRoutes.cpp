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

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
// How far the lines of the intersection searches reach on either side: 10 m.
constexpr int kLineReach = 10000000;
constexpr double kNoLineDistance = 10000000.0;

// The leads of circuit symbols end 25 mm from the origin; previews cut them to 7.5 mm.
constexpr int kLeadEnd = 25 * UnitsPerMm;
constexpr int kShortLeadEnd = 7500;

CVoDataLine* AsLine(CVoData* pData)
{
    return pData != nullptr && pData->GetObjectType() == OBJECT_LINE ? static_cast<CVoDataLine*>(pData) : nullptr;
}

CVoDataSpline* AsSpline(CVoData* pData)
{
    return pData != nullptr && pData->GetObjectType() == OBJECT_SPLINE ? static_cast<CVoDataSpline*>(pData)
                                                                       : nullptr;
}

bool IsVertical(const CVoDataLine& line) { return line.m_ptStart.x == line.m_ptEnd.x; }
bool IsHorizontal(const CVoDataLine& line) { return line.m_ptStart.y == line.m_ptEnd.y; }

const CVoDataPolygon* FindWallOutline(const CVoDataCollection& wall)
{
    for (const auto& pData : wall.GetData()) {
        if (pData->GetObjectType() == OBJECT_POLYGON && pData->GetDataID() != DATAID_WALL_JOINT)
            return static_cast<const CVoDataPolygon*>(pData.get());
    }
    return nullptr;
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
    while (ring.size() > 1 && ring.back() == ring.front())
        ring.pop_back();
    CVoDataPolygon distinct;
    distinct.SetVertices(std::move(ring));
    return distinct.GetNearerNeighbour(corner, nearer, beyond) && nearer != corner;
}

int Middle(int a, int b) { return static_cast<int>((static_cast<std::int64_t>(a) + b) / 2); }

int Negated(int value) { return value == INT32_MIN ? INT32_MAX : -value; }

int TruncatedTimes25Over23(int value) { return static_cast<int>(static_cast<std::int64_t>(value) * 25 / 23); }

int AbsoluteSpanOver25(int from, int to)
{
    return static_cast<int>(std::llabs(static_cast<std::int64_t>(to) - from) / 25);
}

// The leads of a circuit symbol end on the y axis 25 mm above or below the origin.
void ShortenLead(CVoDataLine& line)
{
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

}  // namespace

void CVoDataCollection::AddWallJoint(const CVoDataCollection& other)
{
    const CVoDataPolygon* pOutline = FindWallOutline(*this);
    const CVoDataPolygon* pOtherOutline = FindWallOutline(other);
    if (pOutline == nullptr || pOtherOutline == nullptr)
        return;

    CPoint p1, p2, p3, p4;
    if (!FindWallNeighbour(*pOutline, m_ptReference, p1, p2) ||
        !FindWallNeighbour(*pOtherOutline, m_ptReference, p3, p4) || p1 == p3)
        return;

    CPoint crossing;
    if (!IntersectLines(p1, p2, p3, p4, crossing, kLineReach))
        return;

    auto pJoint = std::make_unique<CVoDataPolygon>();
    pJoint->SetVertices({m_ptReference, p1, crossing, p3});
    pJoint->SetDataID(DATAID_WALL_JOINT);
    AddData(std::move(pJoint));
}

bool CVoDataCollection::GetStartPoint(CPoint& point) const
{
    for (const auto& pData : m_listData) {
        if (const CVoDataLine* pLine = AsLine(pData.get())) {
            point = pLine->m_ptStart;
            return true;
        }
        if (const CVoDataSpline* pSpline = AsSpline(pData.get()); pSpline != nullptr && !pSpline->GetPoints().empty()) {
            point = pSpline->GetFirstPoint();
            return true;
        }
    }
    return false;
}

void CVoDataCollection::GetRoutePoints(std::vector<CPoint>& points) const
{
    bool bFirst = true;
    for (const auto& pData : m_listData) {
        if (const CVoDataLine* pLine = AsLine(pData.get())) {
            if (bFirst)
                points.push_back(pLine->m_ptStart);
            points.push_back(pLine->m_ptEnd);
            bFirst = false;
        } else if (const CVoDataSpline* pSpline = AsSpline(pData.get());
                   pSpline != nullptr && pSpline->GetPoints().size() >= 2) {
            if (bFirst)
                points.push_back(pSpline->GetFirstPoint());
            points.push_back(pSpline->GetLastPoint());
            bFirst = false;
        }
    }
}

int CVoDataCollection::CountRouteSegments() const
{
    int nCount = 0;
    for (const auto& pData : m_listData) {
        if (AsLine(pData.get()) != nullptr || AsSpline(pData.get()) != nullptr)
            ++nCount;
    }
    return nCount;
}

bool CVoDataCollection::HasSpline() const
{
    for (const auto& pData : m_listData) {
        if (AsSpline(pData.get()) != nullptr)
            return true;
    }
    return false;
}

int CVoDataCollection::HitTestSegmentIndex(int x, int y, int tolerance) const
{
    int nIndex = 0;
    for (const auto& pData : m_listData) {
        const CVoDataLine* pLine = AsLine(pData.get());
        if (pLine == nullptr)
            continue;
        ++nIndex;
        if (pLine->GetDataID() != DATAID_SYMBOL_FRAME && pLine->HitTest(x, y, tolerance))
            return nIndex;
    }
    return 1;
}

void CVoDataCollection::MoveRouteStart(CPoint point)
{
    for (std::size_t i = 0; i < m_listData.size(); ++i) {
        CVoData* pData = m_listData[i].get();
        if (CVoDataSpline* pSpline = AsSpline(pData)) {
            pSpline->SetFirstPoint(point.x, point.y);
            return;
        }
        CVoDataLine* pLine = AsLine(pData);
        if (pLine == nullptr)
            continue;
        pLine->m_ptStart = point;
        // Only a line of the chain can follow the first one up; anything else stays as it is.
        CVoDataLine* pNext = i + 1 < m_listData.size() ? AsLine(m_listData[i + 1].get()) : nullptr;
        if (pNext != nullptr) {
            if (IsVertical(*pNext)) {
                pNext->m_ptStart.y = point.y;
                pLine->m_ptEnd.y = point.y;
            } else if (IsHorizontal(*pNext)) {
                pNext->m_ptStart.x = point.x;
                pLine->m_ptEnd.x = point.x;
            }
        }
        return;
    }
}

void CVoDataCollection::MoveRouteEnd(CPoint point)
{
    for (std::size_t i = m_listData.size(); i-- > 0;) {
        CVoData* pData = m_listData[i].get();
        if (CVoDataSpline* pSpline = AsSpline(pData)) {
            pSpline->SetLastPoint(point.x, point.y);
            return;
        }
        CVoDataLine* pLine = AsLine(pData);
        if (pLine == nullptr)
            continue;
        pLine->m_ptEnd = point;
        CVoDataLine* pPrevious = i > 0 ? AsLine(m_listData[i - 1].get()) : nullptr;
        if (pPrevious != nullptr) {
            if (IsVertical(*pPrevious)) {
                pPrevious->m_ptEnd.y = point.y;
                pLine->m_ptStart.y = point.y;
            } else if (IsHorizontal(*pPrevious)) {
                pPrevious->m_ptEnd.x = point.x;
                pLine->m_ptStart.x = point.x;
            }
        }
        return;
    }
}

bool CVoDataCollection::FindRouteCrossing(int x, int y, CPoint& point, bool bMarker) const
{
    if (bMarker) {
        for (const auto& pData : m_listData) {
            if (pData->GetObjectType() == OBJECT_ELLIPSE && pData->GetDataID() == DATAID_HIDDEN) {
                point = static_cast<const CVoDataEllipse*>(pData.get())->m_ptReference;
                return true;
            }
        }
        return false;
    }
    CPoint crossing;
    for (const auto& pData : m_listData) {
        const CVoDataLine* pLine = AsLine(pData.get());
        if (pLine == nullptr)
            continue;
        if (IsVertical(*pLine)) {
            if (IntersectLines(pLine->m_ptStart, pLine->m_ptEnd, CPoint(x, y), CPoint(x + 1, y), crossing, kLineReach)) {
                point = CPoint(pLine->m_ptStart.x, y);
                return true;
            }
        } else if (IsHorizontal(*pLine)) {
            if (IntersectLines(pLine->m_ptStart, pLine->m_ptEnd, CPoint(x, y), CPoint(x, y + 1), crossing, kLineReach)) {
                point = CPoint(x, pLine->m_ptStart.y);
                return true;
            }
        }
    }
    return false;
}

void CVoDataCollection::CenterOnLongestLine()
{
    int nLongest = 0;
    for (const auto& pData : m_listData) {
        if (const CVoDataLine* pLine = AsLine(pData.get())) {
            const int nLength = pLine->GetLength();
            if (nLength > nLongest) {
                nLongest = nLength;
                CRect rect = pLine->GetBoundingRect();
                rect.NormalizeRect();
                m_ptReference = CPoint(Middle(rect.left, rect.right), Middle(rect.bottom, rect.top));
            }
        } else if (const CVoDataSpline* pSpline = AsSpline(pData.get())) {
            m_ptReference = pSpline->GetMidPoint();
        }
    }
}

void CVoDataCollection::CollectHitLines(int x, int y, int tolerance, std::vector<CVoDataLine*>& lines) const
{
    for (const auto& pData : m_listData) {
        CVoDataLine* pLine = AsLine(pData.get());
        if (pLine != nullptr && (IsVertical(*pLine) || IsHorizontal(*pLine)) && pLine->HitTest(x, y, tolerance))
            lines.push_back(pLine);
    }
}

CVoDataLine* CVoDataCollection::FindNearestLine(int x, int y, int tolerance) const
{
    CVoDataLine* pNearest = nullptr;
    double bestDistance = kNoLineDistance;
    const CPoint probe(x, y);
    for (const auto& pData : m_listData) {
        CVoDataLine* pLine = AsLine(pData.get());
        if (pLine == nullptr)
            continue;
        CPoint meeting;
        const bool bMeets =
            IsVertical(*pLine)
                ? IntersectSegments(pLine->m_ptStart, pLine->m_ptEnd, CPoint(x + tolerance, y),
                                    CPoint(x - tolerance, y), meeting)
                : IntersectSegments(pLine->m_ptStart, pLine->m_ptEnd, CPoint(x, y + tolerance),
                                    CPoint(x, y - tolerance), meeting);
        if (bMeets && TakeNearerDistance(bestDistance, probe, meeting))
            pNearest = pLine;
    }
    return pNearest;
}

bool CVoDataCollection::RenderPreviewBitmap(CRgbaImage& bitmap, int width, int height, bool bPlain) const
{
    // An image surface of the requested size stands in for a bitmap compatible with the screen.
    auto pDC = CCairoDC::CreateImage(width, height);
    if (pDC == nullptr) {
        MessageBox("Error storing background bitmap !!!");
        return false;
    }
    if (!pDC->IsOk()) {
        MessageBox("Error creating compatible device context !!!");
        return false;
    }
    const CRect client(0, 0, width, height);

    CVoDataCollection preview;
    for (const auto& pData : m_listData) {
        std::unique_ptr<CVoData> pClone = pData->Clone();
        if (pClone == nullptr)
            continue;
        bool bTake = false;
        if (!bPlain && pClone->GetObjectType() == OBJECT_LINE) {
            ShortenLead(static_cast<CVoDataLine&>(*pClone));
            bTake = true;
        } else if (!bPlain && pClone->GetObjectType() == OBJECT_TEXT) {
            bTake = static_cast<const CVoDataText&>(*pClone).GetFormula().empty();
        } else {
            bTake = ShowsColour(*pClone);
        }
        if (bTake)
            preview.AddData(std::move(pClone));
    }

    preview.SetPenWidth(1);
    const CRect ink = preview.GetInkRect();
    if (bPlain) {
        preview.Offset(Negated(ink.left), Negated(ink.top));
    } else {
        const int margin = std::max(Negated(ink.left), Negated(ink.top));
        preview.Offset(margin, margin);
    }

    pDC->FillRect(client, CBrush::Solid(RGB(255, 255, 255)));
    const CRect placed = preview.GetInkRect();
    pDC->SetMapMode(MM_ISOTROPIC);
    pDC->SetViewportOrg(0, client.bottom);
    pDC->SetWindowOrg(-AbsoluteSpanOver25(ink.left, ink.right), -AbsoluteSpanOver25(ink.top, ink.bottom));
    pDC->SetWindowExt(TruncatedTimes25Over23(placed.right), TruncatedTimes25Over23(placed.bottom));
    pDC->SetViewportExt(client.right, -client.bottom);

    preview.Draw(*pDC);
    bitmap = pDC->GetImage();
    return true;
}
