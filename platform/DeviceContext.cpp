/*
 * Holds the drawing state of a device (pen, brush, font, colours, mapping, current position and
 * clip) as one value, so that saving and restoring it is a copy on or off a stack. Selecting or
 * setting a part hands back the value it replaces, which lets a caller put it back afterwards.
 * Line and curve calls that start at the current position are turned into Polyline or PolyBezier
 * calls with that position as first point. The clip is kept in device units, and the changes made
 * to it here, including a restore or reset, are announced through OnClipChanged.
 */
#include "platform/DeviceContext.h"

#include <algorithm>
#include <cmath>
#include <utility>

// Negative sizes become 0 and a resolution of 0 or less becomes 96, so later divisions by the
// resolution cannot hit zero.
CDeviceContext::CDeviceContext(CSize devicePixels, int pixelsPerInchX, int pixelsPerInchY, bool printing) noexcept
    : m_deviceSize(std::max(devicePixels.cx, 0), std::max(devicePixels.cy, 0)),
      m_pixelsPerInchX(pixelsPerInchX > 0 ? pixelsPerInchX : 96),
      m_pixelsPerInchY(pixelsPerInchY > 0 ? pixelsPerInchY : 96),
      m_printing(printing)
{
    m_state.mapping.pixelsPerInchX = m_pixelsPerInchX;
    m_state.mapping.pixelsPerInchY = m_pixelsPerInchY;
}

CPen CDeviceContext::SelectPen(const CPen& pen)
{
    CPen previous = m_state.pen;
    m_state.pen = pen;
    return previous;
}

CBrush CDeviceContext::SelectBrush(const CBrush& brush)
{
    CBrush previous = m_state.brush;
    m_state.brush = brush;
    return previous;
}

CFont CDeviceContext::SelectFont(const CFont& font)
{
    CFont previous = m_state.font;
    m_state.font = font;
    return previous;
}

// Only the low 24 bits of the colour are kept.
COLORREF CDeviceContext::SetTextColor(COLORREF color) { return std::exchange(m_state.textColor, color & 0xFFFFFF); }

COLORREF CDeviceContext::SetBkColor(COLORREF color) { return std::exchange(m_state.bkColor, color & 0xFFFFFF); }

int CDeviceContext::SetBkMode(int mode)
{
    // An unknown mode leaves the current one in place and returns 0.
    if (mode != TRANSPARENT && mode != OPAQUE)
        return 0;
    return std::exchange(m_state.bkMode, mode);
}

unsigned CDeviceContext::SetTextAlign(unsigned flags) { return std::exchange(m_state.textAlign, flags); }

int CDeviceContext::SetMapMode(int mode) { return m_state.mapping.SetMapMode(mode); }

CPoint CDeviceContext::SetWindowOrg(int x, int y) { return std::exchange(m_state.mapping.windowOrg, CPoint(x, y)); }

CPoint CDeviceContext::SetViewportOrg(int x, int y) { return std::exchange(m_state.mapping.viewportOrg, CPoint(x, y)); }

CSize CDeviceContext::SetWindowExt(int cx, int cy)
{
    const CSize previous = m_state.mapping.windowExt;
    m_state.mapping.SetWindowExt(cx, cy);
    return previous;
}

CSize CDeviceContext::SetViewportExt(int cx, int cy)
{
    const CSize previous = m_state.mapping.viewportExt;
    m_state.mapping.SetViewportExt(cx, cy);
    return previous;
}

void CDeviceContext::LPtoDP(CPoint* points, int count) const noexcept
{
    for (int i = 0; i < count; ++i)
        points[i] = m_state.mapping.LPtoDP(points[i]);
}

void CDeviceContext::DPtoLP(CPoint* points, int count) const noexcept
{
    for (int i = 0; i < count; ++i)
        points[i] = m_state.mapping.DPtoLP(points[i]);
}

// The corners are mapped one by one and not reordered, so a mapping that flips an axis gives a
// rectangle with swapped edges.
void CDeviceContext::LPtoDP(CRect& rect) const noexcept
{
    const CPoint a = m_state.mapping.LPtoDP(rect.TopLeft());
    const CPoint b = m_state.mapping.LPtoDP(rect.BottomRight());
    rect.SetRect(a.x, a.y, b.x, b.y);
}

void CDeviceContext::DPtoLP(CRect& rect) const noexcept
{
    const CPoint a = m_state.mapping.DPtoLP(rect.TopLeft());
    const CPoint b = m_state.mapping.DPtoLP(rect.BottomRight());
    rect.SetRect(a.x, a.y, b.x, b.y);
}

CPoint CDeviceContext::MoveTo(int x, int y) { return std::exchange(m_state.position, CPoint(x, y)); }

bool CDeviceContext::LineTo(int x, int y)
{
    const CPoint points[2] = {m_state.position, CPoint(x, y)};
    // The position moves before the drawing, so it advances whatever Polyline returns.
    m_state.position = points[1];
    return Polyline(points, 2);
}

// Needs a count of at least 1, because the last point becomes the new position; both callers check
// this first.
std::vector<CPoint> CDeviceContext::FromCurrentPosition(const CPoint* points, int count)
{
    std::vector<CPoint> all;
    all.reserve(static_cast<std::size_t>(count) + 1);
    all.push_back(m_state.position);
    all.insert(all.end(), points, points + count);
    m_state.position = points[count - 1];
    return all;
}

bool CDeviceContext::PolylineTo(const CPoint* points, int count)
{
    if (points == nullptr || count <= 0)
        return false;
    const std::vector<CPoint> all = FromCurrentPosition(points, count);
    return Polyline(all.data(), static_cast<int>(all.size()));
}

bool CDeviceContext::PolyBezierTo(const CPoint* points, int count)
{
    // Each curve takes two control points and an end point. With the current position in front, 6
    // points become 7, which is two joined curves.
    if (points == nullptr || count <= 0 || count % 3 != 0)
        return false;
    const std::vector<CPoint> all = FromCurrentPosition(points, count);
    return PolyBezier(all.data(), static_cast<int>(all.size()));
}

bool CDeviceContext::IntersectClipRect(int left, int top, int right, int bottom)
{
    return IntersectClip(left, top, right, bottom);
}

bool CDeviceContext::IntersectClip(int left, int top, int right, int bottom)
{
    double l, t, r, b;
    m_state.mapping.ToDeviceBox({left, top}, {right, bottom}, l, t, r, b);
    double vl, vt, vr, vb;
    VisibleDeviceRect(vl, vt, vr, vb);
    // The old visible area must be read before this flag and the edges change, as it is what the
    // new box is cut against.
    m_state.clipped = true;
    m_state.clipLeft = std::max(l, vl);
    m_state.clipTop = std::max(t, vt);
    // Keeps the right edge from falling left of the left one. With 0 to 100 visible and a box from
    // 150 to 200, left is 150 and right is max(150, 100) = 150: an empty clip, for which the
    // result is false.
    m_state.clipRight = std::max(m_state.clipLeft, std::min(r, vr));
    m_state.clipBottom = std::max(m_state.clipTop, std::min(b, vb));
    OnClipChanged();
    return m_state.clipRight > m_state.clipLeft && m_state.clipBottom > m_state.clipTop;
}

void CDeviceContext::SelectClipRect(const CRect* rect)
{
    if (rect == nullptr) {
        m_state.clipped = false;
        OnClipChanged();
        return;
    }
    // Dropping the old clip first makes the intersection run against the whole device, so the
    // rectangle replaces the clip instead of narrowing it.
    m_state.clipped = false;
    IntersectClip(rect->left, rect->top, rect->right, rect->bottom);
}

void CDeviceContext::VisibleDeviceRect(double& left, double& top, double& right, double& bottom) const noexcept
{
    if (m_state.clipped) {
        left = m_state.clipLeft;
        top = m_state.clipTop;
        right = m_state.clipRight;
        bottom = m_state.clipBottom;
    } else {
        left = 0;
        top = 0;
        right = m_deviceSize.cx;
        bottom = m_deviceSize.cy;
    }
}

CRect CDeviceContext::GetClipBox() const noexcept
{
    double l, t, r, b;
    VisibleDeviceRect(l, t, r, b);
    const CGdiMapping& m = m_state.mapping;
    CRect box(CGdiMapping::Round(m.ToLogicalX(l)), CGdiMapping::Round(m.ToLogicalY(t)),
              CGdiMapping::Round(m.ToLogicalX(r)), CGdiMapping::Round(m.ToLogicalY(b)));
    // A mapping that flips an axis yields swapped edges, which are put in order here.
    box.NormalizeRect();
    return box;
}

bool CDeviceContext::RectVisible(const CRect& rect) const noexcept
{
    double l, t, r, b;
    m_state.mapping.ToDeviceBox(rect.TopLeft(), rect.BottomRight(), l, t, r, b);
    double vl, vt, vr, vb;
    VisibleDeviceRect(vl, vt, vr, vb);
    // The comparisons are strict, so a rectangle that only touches the edge of the visible area
    // does not count.
    return l < vr && r > vl && t < vb && b > vt;
}

bool CDeviceContext::PtVisible(int x, int y) const noexcept
{
    const double dx = m_state.mapping.ToDeviceX(x);
    const double dy = m_state.mapping.ToDeviceY(y);
    double vl, vt, vr, vb;
    VisibleDeviceRect(vl, vt, vr, vb);
    // Left and top edges belong to the area, right and bottom ones do not.
    return dx >= vl && dx < vr && dy >= vt && dy < vb;
}

int CDeviceContext::SaveDC()
{
    m_saved.push_back(m_state);
    // The new depth serves as the level that RestoreDC takes to return to this state.
    return static_cast<int>(m_saved.size());
}

bool CDeviceContext::RestoreDC(int level)
{
    const int depth = static_cast<int>(m_saved.size());
    // Positive levels count from 1 at the oldest state, negative ones back from the newest: at
    // depth 3, -1 gives 3 and -3 gives 1. Level 0 is refused.
    const int target = level < 0 ? depth + level + 1 : level;
    if (target < 1 || target > depth)
        return false;
    m_state = m_saved[static_cast<std::size_t>(target) - 1];
    // The restored state and all saved after it are dropped: restoring level 2 of 3 leaves one.
    m_saved.resize(static_cast<std::size_t>(target) - 1);
    OnClipChanged();
    return true;
}

void CDeviceContext::ResetState()
{
    m_state = CDeviceState();
    m_saved.clear();
    OnClipChanged();
}

bool CDeviceContext::StartPage() { return true; }

bool CDeviceContext::EndPage() { return true; }

CSize CDeviceContext::GetDeviceSizeMm() const noexcept
{
    // An inch is 25.4 mm, so 960 pixels at 96 per inch give 254 mm.
    return {static_cast<std::int32_t>(std::lround(m_deviceSize.cx * 25.4 / m_pixelsPerInchX)),
            static_cast<std::int32_t>(std::lround(m_deviceSize.cy * 25.4 / m_pixelsPerInchY))};
}
