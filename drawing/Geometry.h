#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>

#include "platform/Types.h"

// Internal length unit: every coordinate, length and pen width is an int in 1/1000 mm.
inline constexpr int UnitsPerMm = 1000;

inline constexpr int CablePenWidth = 15 * UnitsPerMm;
inline constexpr int RoomPenWidth = 15 * UnitsPerMm;
// Zero: one device pixel whatever the zoom.
inline constexpr int ChannelPenWidth = 0;

inline constexpr COLORREF HighlightColor = RGB(239, 32, 32);
inline constexpr COLORREF DimmedColor = RGB(196, 196, 196);
inline constexpr COLORREF CablePenColor = RGB(96, 96, 128);
inline constexpr COLORREF RoomPenColor = RGB(164, 128, 96);
// Drawn lines, figures and dimensions of the installation drawing.
inline constexpr COLORREF GraphicColor = RGB(64, 64, 64);
inline constexpr COLORREF ChannelPenColor = RGB(96, 96, 128);
inline constexpr COLORREF ChannelBrushColor = RGB(160, 160, 192);

// Angles are in degrees, counter-clockwise with y pointing up.
// Angle of the vector from `from` to `to` in [0, 360]; two equal points give 90.
double GetVectorAngle(CPoint from, CPoint to);
// Brings the angle into [0, 360).
double NormalizeAngle(double degrees);
// Whether the angle turns a shape only by whole quarter turns, so that its edges stay upright.
bool IsAxisAligned(double degrees);
// An angle read from a file or typed in, kept to what the drawing XML writes and reads back: not a
// number or infinite becomes 0, and far beyond one turn (where single precision, the XML's form,
// would overflow or lose the direction) the remainder of one turn, which points the same way.
double SaneAngle(double degrees);
CPoint RotatePoint(CPoint centre, CPoint point, double degrees);

// Takes the distance of a and b as the new best when it is below it (a tie keeps the old one).
bool TakeNearerDistance(double& bestDistance, CPoint a, CPoint b);
// Takes the candidate when its distance from the reference, truncated, is below the radius and
// the distance is below the best so far.
bool TrySnapPoint(double& bestDistance, CPoint reference, CPoint candidate, int radius, CPoint& snapped);

// Intersection of two segments, computed in single precision; touching ends count, parallel
// and collinear segments do not intersect.
bool IntersectSegments(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& intersection);
// Intersection of the lines through the two segments, searched within reach of each segment's
// first point.
bool IntersectLines(CPoint a1, CPoint a2, CPoint b1, CPoint b2, CPoint& intersection, int reach);

// Whether two rectangles, each taken in either orientation, share a point.
bool RectsMeet(const CRect& a, const CRect& b);
// Whether the segment touches the rectangle (taken in either orientation), edges included.
bool SegmentMeetsRect(CPoint a, CPoint b, const CRect& rect);

// Even-odd test; the vertices form a closed polygon.
bool IsPointInPolygon(int x, int y, std::span<const CPoint> vertices);

// The running union of the rectangles of a collection's members or a sheet's objects. While it
// is still empty (no width or no height) a rectangle replaces it; afterwards empty rectangles
// are ignored. Something without any geometry reports the null rectangle, which must not
// replace what earlier rectangles gave.
class RectUnion {
public:
    void Add(const CRect& rect) { Add(rect, rect); }
    // The emptiness tests look at the member's own rectangle; the united one may be grown.
    void Add(const CRect& own, const CRect& united);
    const CRect& Get() const noexcept { return m_rect; }

private:
    CRect m_rect;
};

// Inline: it runs once per member on every ink-rectangle query of picking.
inline void RectUnion::Add(const CRect& own, const CRect& united)
{
    if (own.IsRectNull())
        return;
    if (m_rect.IsRectEmpty()) {
        m_rect = united;
        return;
    }
    if (own.IsRectEmpty())
        return;
    m_rect.NormalizeRect();
    m_rect.left = std::min(m_rect.left, united.left);
    m_rect.top = std::min(m_rect.top, united.top);
    m_rect.right = std::max(m_rect.right, united.right);
    m_rect.bottom = std::max(m_rect.bottom, united.bottom);
}
