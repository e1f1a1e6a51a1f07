/*
 * Records drawing calls instead of painting them. State-changing calls go to CDeviceContext, which
 * keeps the pens, mapping, position and clip, and are recorded as well; shape calls are only
 * recorded, apart from the current position some of them move. Each path ends in Record, which
 * adds the call and a snapshot of the drawing state to m_calls, where Find, Count and Names look
 * it up.
 */
#include "platform/RecordingDC.h"

#include <utility>

#include "platform/CairoDC.h"

CRecordingDC::CRecordingDC(CSize deviceSize, int pixelsPerInch, bool printing)
    : CDeviceContext(deviceSize, pixelsPerInch, pixelsPerInch, printing)
{
}

// Takes the drawing state from the getters at this moment, so whether a caller changes the state
// before or after Record decides which state the entry shows. The returned reference points into
// m_calls and is good only until the next call is recorded or the list is cleared.
CDcCall& CRecordingDC::Record(std::string name, std::vector<CPoint> points, std::vector<int> values)
{
    CDcCall call;
    call.name = std::move(name);
    call.points = std::move(points);
    call.values = std::move(values);
    call.pen = GetPen();
    call.brush = GetBrush();
    call.font = GetFont();
    call.textColor = GetTextColor();
    call.bkColor = GetBkColor();
    call.bkMode = GetBkMode();
    call.textAlign = GetTextAlign();
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

std::vector<CDcCall> CRecordingDC::Find(std::string_view name) const
{
    std::vector<CDcCall> found;
    for (const CDcCall& call : m_calls)
        if (call.name == name)
            found.push_back(call);
    // The entries are copies, so they stay usable after further calls or Clear.
    return found;
}

int CRecordingDC::Count(std::string_view name) const
{
    int n = 0;
    for (const CDcCall& call : m_calls)
        if (call.name == name)
            ++n;
    return n;
}

std::vector<std::string> CRecordingDC::Names() const
{
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (const CDcCall& call : m_calls)
        names.push_back(call.name);
    return names;
}

// The base call is an argument of Recorded and so runs before its body: the record already shows
// the new pen, while the return value is the pen selected before. The other setters work the same
// way.
CPen CRecordingDC::SelectPen(const CPen& pen) { return Recorded(CDeviceContext::SelectPen(pen), "SelectPen"); }

CBrush CRecordingDC::SelectBrush(const CBrush& brush)
{
    return Recorded(CDeviceContext::SelectBrush(brush), "SelectBrush");
}

CFont CRecordingDC::SelectFont(const CFont& font) { return Recorded(CDeviceContext::SelectFont(font), "SelectFont"); }

COLORREF CRecordingDC::SetTextColor(COLORREF color)
{
    // The colour is stored as int because values holds ints; cast it back to COLORREF to compare.
    return Recorded(CDeviceContext::SetTextColor(color), "SetTextColor", {}, {static_cast<int>(color)});
}

COLORREF CRecordingDC::SetBkColor(COLORREF color)
{
    return Recorded(CDeviceContext::SetBkColor(color), "SetBkColor", {}, {static_cast<int>(color)});
}

int CRecordingDC::SetBkMode(int mode) { return Recorded(CDeviceContext::SetBkMode(mode), "SetBkMode", {}, {mode}); }

unsigned CRecordingDC::SetTextAlign(unsigned flags)
{
    return Recorded(CDeviceContext::SetTextAlign(flags), "SetTextAlign", {}, {static_cast<int>(flags)});
}

int CRecordingDC::SetMapMode(int mode) { return Recorded(CDeviceContext::SetMapMode(mode), "SetMapMode", {}, {mode}); }

CPoint CRecordingDC::SetWindowOrg(int x, int y)
{
    return Recorded(CDeviceContext::SetWindowOrg(x, y), "SetWindowOrg", {CPoint(x, y)});
}

CPoint CRecordingDC::SetViewportOrg(int x, int y)
{
    return Recorded(CDeviceContext::SetViewportOrg(x, y), "SetViewportOrg", {CPoint(x, y)});
}

CSize CRecordingDC::SetWindowExt(int cx, int cy)
{
    return Recorded(CDeviceContext::SetWindowExt(cx, cy), "SetWindowExt", {}, {cx, cy});
}

CSize CRecordingDC::SetViewportExt(int cx, int cy)
{
    return Recorded(CDeviceContext::SetViewportExt(cx, cy), "SetViewportExt", {}, {cx, cy});
}

CPoint CRecordingDC::MoveTo(int x, int y) { return Recorded(CDeviceContext::MoveTo(x, y), "MoveTo", {CPoint(x, y)}); }

bool CRecordingDC::LineTo(int x, int y)
{
    // Recorded before the position moves, as the line starts there: after MoveTo(10, 20),
    // LineTo(30, 40) records (10,20) and (30,40) and leaves the position at (30,40).
    Record("LineTo", {GetCurrentPosition(), CPoint(x, y)});
    CDeviceContext::MoveTo(x, y);
    return true;
}

bool CRecordingDC::Polyline(const CPoint* points, int count)
{
    // A null pointer or negative count becomes an empty range, so the call is still recorded,
    // without points, and returns false.
    if (points == nullptr || count < 0)
        count = 0;
    Record("Polyline", std::vector<CPoint>(points, points + count));
    return count >= 2;
}

bool CRecordingDC::PolylineTo(const CPoint* points, int count)
{
    if (points == nullptr || count < 0)
        count = 0;
    // Only the points passed in are recorded; unlike LineTo, the starting position is not among
    // them.
    Record("PolylineTo", std::vector<CPoint>(points, points + count));
    if (count > 0)
        CDeviceContext::MoveTo(points[count - 1].x, points[count - 1].y);
    // One point is enough here, because the line starts at the current position, whereas Polyline
    // needs two.
    return count > 0;
}

bool CRecordingDC::Polygon(const CPoint* points, int count)
{
    if (points == nullptr || count < 0)
        count = 0;
    Record("Polygon", std::vector<CPoint>(points, points + count));
    return count >= 2;
}

// points holds the corners of all polygons one after the other, and counts says how many belong to
// each. The record keeps them in one flat list, with the counts in values to split it again.
bool CRecordingDC::PolyPolygon(const CPoint* points, const int* counts, int polygons)
{
    std::vector<CPoint> all;
    std::vector<int> sizes;
    bool ok = points != nullptr && counts != nullptr && polygons > 0;
    // With a null pointer or no polygons nothing is read, and the record has neither points nor
    // values.
    if (ok) {
        const CPoint* p = points;
        for (int i = 0; i < polygons; ++i) {
            const int n = counts[i] > 0 ? counts[i] : 0;
            // A polygon of fewer than two points makes the result false, but the loop goes on so
            // that the record is complete. Counts of 3, 1 and 4 record eight points and return
            // false.
            if (counts[i] < 2)
                ok = false;
            // The count is kept as passed, even a negative one, which adds no points and does not
            // advance p.
            sizes.push_back(counts[i]);
            all.insert(all.end(), p, p + n);
            p += n;
        }
    }
    Record("PolyPolygon", std::move(all), std::move(sizes));
    return ok;
}

bool CRecordingDC::Rectangle(int left, int top, int right, int bottom)
{
    // The corners are kept as passed, without sorting or mapping to device units.
    Record("Rectangle", {CPoint(left, top), CPoint(right, bottom)});
    return true;
}

bool CRecordingDC::Ellipse(int left, int top, int right, int bottom)
{
    Record("Ellipse", {CPoint(left, top), CPoint(right, bottom)});
    return true;
}

bool CRecordingDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    // Four points in argument order: two corners of the bounding box, then the start and end
    // points. Pie and Chord use the same layout.
    Record("Arc", {CPoint(left, top), CPoint(right, bottom), CPoint(xStart, yStart), CPoint(xEnd, yEnd)});
    return true;
}

bool CRecordingDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    Record("Pie", {CPoint(left, top), CPoint(right, bottom), CPoint(xStart, yStart), CPoint(xEnd, yEnd)});
    return true;
}

bool CRecordingDC::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    Record("Chord", {CPoint(left, top), CPoint(right, bottom), CPoint(xStart, yStart), CPoint(xEnd, yEnd)});
    return true;
}

bool CRecordingDC::PolyBezier(const CPoint* points, int count)
{
    if (points == nullptr || count < 0)
        count = 0;
    Record("PolyBezier", std::vector<CPoint>(points, points + count));
    return IsBezierCount(count);
}

bool CRecordingDC::PolyBezierTo(const CPoint* points, int count)
{
    if (points == nullptr || count < 0)
        count = 0;
    Record("PolyBezierTo", std::vector<CPoint>(points, points + count));
    // Each curve takes three points, two controls and an end, since it starts where the last one
    // stopped. Six points make two curves and move the position to the sixth; four are recorded
    // but return false and leave the position alone.
    if (count <= 0 || count % 3 != 0)
        return false;
    CDeviceContext::MoveTo(points[count - 1].x, points[count - 1].y);
    return true;
}

bool CRecordingDC::FillRect(const CRect& rect, const CBrush& brush)
{
    // The brush passed in goes into values as style, colour and hatch, because the record's brush
    // field holds the selected one, which this call does not use.
    Record("FillRect", {rect.TopLeft(), rect.BottomRight()}, {brush.style, static_cast<int>(brush.color), brush.hatch});
    return true;
}

bool CRecordingDC::TextOut(int x, int y, std::string_view text)
{
    // The text is added through the reference Record returns, before another call can be recorded.
    Record("TextOut", {CPoint(x, y)}).text = std::string(text);
    return true;
}

// Measuring is not recorded, so it leaves no trace between the drawing calls.
CSize CRecordingDC::GetTextExtent(std::string_view text) const { return CCairoDC::MeasureText(GetFont(), text); }

bool CRecordingDC::FindFont(const std::string& faceName, CFont& font) const
{
    return CCairoDC::FindFontFace(faceName, font);
}

bool CRecordingDC::DrawImage(const CRgbaImage& image, const CRect& rect)
{
    // Only the image's width and height are kept, not its pixels. An empty image is recorded too,
    // but returns false.
    Record("DrawImage", {rect.TopLeft(), rect.BottomRight()}, {image.width, image.height});
    return !image.IsEmpty();
}

bool CRecordingDC::IntersectClipRect(int left, int top, int right, int bottom)
{
    const bool result = CDeviceContext::IntersectClipRect(left, top, right, bottom);
    Record("IntersectClipRect", {CPoint(left, top), CPoint(right, bottom)});
    return result;
}

void CRecordingDC::SelectClipRect(const CRect* rect)
{
    CDeviceContext::SelectClipRect(rect);
    // A null rect is recorded without points, which tells it apart from a call with a rectangle.
    if (rect != nullptr)
        Record("SelectClipRect", {rect->TopLeft(), rect->BottomRight()});
    else
        Record("SelectClipRect");
}

int CRecordingDC::SaveDC()
{
    // The level is the base's answer, so it is known only after the call; a later RestoreDC record
    // can be matched with it.
    const int level = CDeviceContext::SaveDC();
    Record("SaveDC", {}, {level});
    return level;
}

bool CRecordingDC::RestoreDC(int level)
{
    // Restoring first makes the record show the pen, font and colours in force afterwards. The
    // level recorded is the one asked for, even when the base returns false.
    const bool result = CDeviceContext::RestoreDC(level);
    Record("RestoreDC", {}, {level});
    return result;
}

bool CRecordingDC::StartPage()
{
    // Pages only leave a mark in the list, so the calls between StartPage and EndPage can be
    // assigned to their page.
    Record("StartPage");
    return true;
}

bool CRecordingDC::EndPage()
{
    Record("EndPage");
    return true;
}
