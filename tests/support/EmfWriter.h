/*
 * Builds an enhanced metafile in memory as one growing byte buffer of little-endian records. Every
 * public call that adds a record opens it with Begin, appends its fields in file order and closes
 * it with End, which pads it and fills in its size; the calls return the writer so that they can
 * be chained. The constructor writes the header first, with zeros for the totals, and Bytes()
 * fills these in on a copy. Nothing checks that the records make sense together, so the caller has
 * to create an object before selecting it and set the mapping before drawing. A ready-made sample
 * picture at the end uses the writer this way.
 */
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/GdiObjects.h"
#include "platform/Types.h"

// Writes small enhanced metafiles for tests, record by record in the published layout. Bytes()
// completes the header (file size, record count, handle count) and appends the end record.
class EmfWriter {
public:
    // bounds in reference pixels; frame in 1/100 mm; the reference device has the given size
    // in pixels and millimetres.
    EmfWriter(CRect bounds, CRect frame, CSize devicePixels = CSize(1000, 1000),
              CSize deviceMillimeters = CSize(100, 100))
    {
        // The header has to be the first record and keep this field order, because Bytes() patches
        // it at fixed offsets: 8 bytes of type and size, two rectangles of 16 and two 32-bit
        // values put the file size at 48, the record count at 52 and the handle count at 56.
        Begin(1);
        Rect(bounds);
        Rect(frame);
        U32(0x464D4520);
        U32(0x00010000);
        U32(0);  // file size, completed by Bytes
        U32(0);  // record count, completed by Bytes
        U16(0);  // handle count, completed by Bytes
        U16(0);
        U32(0);  // no description
        U32(0);
        U32(0);  // no palette
        I32(devicePixels.cx);
        I32(devicePixels.cy);
        I32(deviceMillimeters.cx);
        I32(deviceMillimeters.cy);
        End();
    }

    EmfWriter& SetMapMode(int mode) { return Simple(17, {static_cast<std::uint32_t>(mode)}); }
    EmfWriter& SetWindowExt(int cx, int cy) { return Pair(9, cx, cy); }
    EmfWriter& SetWindowOrg(int x, int y) { return Pair(10, x, y); }
    EmfWriter& SetViewportExt(int cx, int cy) { return Pair(11, cx, cy); }
    EmfWriter& SetViewportOrg(int x, int y) { return Pair(12, x, y); }
    EmfWriter& SetBkMode(int mode) { return Simple(18, {static_cast<std::uint32_t>(mode)}); }
    EmfWriter& SetTextAlign(unsigned flags) { return Simple(22, {flags}); }
    EmfWriter& SetTextColor(COLORREF c) { return Simple(24, {c}); }
    EmfWriter& SetBkColor(COLORREF c) { return Simple(25, {c}); }
    EmfWriter& SetArcDirection(int direction) { return Simple(57, {static_cast<std::uint32_t>(direction)}); }
    EmfWriter& MoveTo(int x, int y) { return Pair(27, x, y); }
    EmfWriter& LineTo(int x, int y) { return Pair(54, x, y); }
    EmfWriter& SaveDC() { return Simple(33, {}); }
    // A negative count is stored in two's complement, so -1, the most recently saved state, is
    // written as 0xFFFFFFFF.
    EmfWriter& RestoreDC(int relative) { return Simple(34, {static_cast<std::uint32_t>(relative)}); }
    // Selecting does not count towards the handle total in the header; only the Create calls do.
    EmfWriter& SelectObject(std::uint32_t handle) { return Simple(37, {handle}); }
    // Shares the record type of SelectObject; the high bit tells a stock object index from a
    // handle of the file.
    EmfWriter& SelectStockObject(std::uint32_t index) { return Simple(37, {0x80000000u | index}); }
    EmfWriter& DeleteObject(std::uint32_t handle) { return Simple(40, {handle}); }

    EmfWriter& CreatePen(std::uint32_t handle, int style, int width, COLORREF color)
    {
        Use(handle);
        // The width is stored as a point of which only x counts, hence the zero after it.
        return Simple(38, {handle, static_cast<std::uint32_t>(style), static_cast<std::uint32_t>(width), 0u, color});
    }
    // A geometric pen (width in logical units) in the extended form.
    EmfWriter& ExtCreatePen(std::uint32_t handle, int style, int width, COLORREF color)
    {
        Use(handle);
        // The four zeros after the handle are the offsets and sizes of a pattern bitmap, which
        // this pen lacks. The zeros around the color stand for a solid brush style, no hatch and
        // no custom dash entries.
        return Simple(95, {handle, 0u, 0u, 0u, 0u, 0x00010000u | static_cast<std::uint32_t>(style),
                           static_cast<std::uint32_t>(width), 0u, color, 0u, 0u});
    }
    EmfWriter& CreateBrush(std::uint32_t handle, int style, COLORREF color, int hatch = 0)
    {
        Use(handle);
        return Simple(39, {handle, static_cast<std::uint32_t>(style), color, static_cast<std::uint32_t>(hatch)});
    }
    EmfWriter& CreateFont(std::uint32_t handle, int height, int width, int escapement, int weight,
                          std::u16string_view face, bool italic = false)
    {
        Use(handle);
        Begin(82);
        U32(handle);
        I32(height);
        I32(width);
        I32(escapement);
        // The second copy is the orientation of the characters, kept equal to the escapement so
        // that they turn with the baseline. Both are in tenths of a degree: 450 is 45 degrees.
        I32(escapement);
        I32(weight);
        // Four single bytes: italic, underline, strikeout and the character set, where 1 is the
        // default set.
        U8(italic ? 1 : 0);
        U8(0);
        U8(0);
        U8(1);
        U32(0);
        // The face name fills a fixed field of 32 UTF-16 units, padded with zeros. It needs 31
        // units or fewer to keep a terminating zero; anything past 32 is cut off.
        for (std::size_t i = 0; i < 32; ++i)
            U16(i < face.size() ? face[i] : 0);
        return End();
    }

    EmfWriter& Rectangle(CRect r) { return BoxRecord(43, r); }
    EmfWriter& Ellipse(CRect r) { return BoxRecord(42, r); }
    // For these three shapes start and end need not lie on the ellipse: they give the directions
    // from its center at which the curve begins and ends.
    EmfWriter& Arc(CRect r, CPoint start, CPoint end) { return ArcRecord(45, r, start, end); }
    EmfWriter& Chord(CRect r, CPoint start, CPoint end) { return ArcRecord(46, r, start, end); }
    EmfWriter& Pie(CRect r, CPoint start, CPoint end) { return ArcRecord(47, r, start, end); }

    // type: 2 Bezier, 3 polygon, 4 polyline, 5 Bezier-to, 6 polyline-to; shortForm uses the
    // 16-bit records (type + 83).
    EmfWriter& Poly(std::uint32_t type, const std::vector<CPoint>& points, bool shortForm = false)
    {
        // For example, a polygon is type 3 and its 16-bit form type 86. The bounds and the point
        // count stay 32 bits wide in both forms.
        Begin(shortForm ? type + 83 : type);
        Rect(BoundsOf(points));
        U32(static_cast<std::uint32_t>(points.size()));
        Points(points, shortForm);
        return End();
    }
    EmfWriter& Polyline(const std::vector<CPoint>& p, bool s = false) { return Poly(4, p, s); }
    EmfWriter& Polygon(const std::vector<CPoint>& p, bool s = false) { return Poly(3, p, s); }
    EmfWriter& PolyBezier(const std::vector<CPoint>& p, bool s = false) { return Poly(2, p, s); }
    // The curve starts at the current position, so a MoveTo or another record that sets it should
    // come first, and each segment takes three points.
    EmfWriter& PolyBezierTo(const std::vector<CPoint>& p, bool s = false) { return Poly(5, p, s); }

    EmfWriter& PolyPolygon(const std::vector<std::vector<CPoint>>& polygons, bool shortForm = false)
    {
        // The record holds the point counts of all polygons before the first point, so the points
        // are gathered first, which also gives the common bounds and the total.
        std::vector<CPoint> all;
        for (const auto& p : polygons)
            all.insert(all.end(), p.begin(), p.end());
        Begin(shortForm ? 91 : 8);
        Rect(BoundsOf(all));
        U32(static_cast<std::uint32_t>(polygons.size()));
        U32(static_cast<std::uint32_t>(all.size()));
        for (const auto& p : polygons)
            U32(static_cast<std::uint32_t>(p.size()));
        Points(all, shortForm);
        return End();
    }

    EmfWriter& ExtTextOut(CPoint reference, std::u16string_view text, std::uint32_t options = 0, CRect opaque = CRect())
    {
        Begin(84);
        Rect(CRect());
        U32(1);  // compatible graphics mode
        F32(1.0f);
        F32(1.0f);
        I32(reference.x);
        I32(reference.y);
        U32(static_cast<std::uint32_t>(text.size()));
        // Counted from the start of the record, its 8 bytes of type and size included. A field
        // added or removed before the string would change this number.
        U32(76);  // the string follows the fixed part
        U32(options);
        Rect(opaque);
        U32(0);  // no spacing array
        // The length above counts UTF-16 units, not bytes. Nine units take 18 bytes and end at 94,
        // which End pads to 96.
        for (char16_t c : text)
            U16(c);
        return End();
    }

    // Any record, for damaged files.
    EmfWriter& Raw(std::uint32_t type, const std::vector<std::uint32_t>& payload) { return Simple(type, payload); }

    std::vector<std::uint8_t> Bytes() const
    {
        // Working on a copy leaves the writer open: more records can be added afterwards and
        // Bytes() called again.
        std::vector<std::uint8_t> out = m_bytes;
        // m_records already includes the header; the one added is the end record, which is
        // appended here without Begin and End.
        const std::uint32_t records = m_records + 1;
        // Type, size, no palette entries, their offset, and the size once more as the last field
        // of the file.
        const std::uint32_t eof[5] = {14, 20, 0, 0, 20};
        for (std::uint32_t v : eof)
            Put32(out, v);
        Set32(out, 48, static_cast<std::uint32_t>(out.size()));
        Set32(out, 52, records);
        // Handle 0 is reserved, so the count is one above the highest handle created. Handles 1, 2
        // and 5 give 6, although 3 and 4 are never used.
        out[56] = static_cast<std::uint8_t>((m_handles + 1) & 0xFF);
        out[57] = static_cast<std::uint8_t>(((m_handles + 1) >> 8) & 0xFF);
        return out;
    }

    bool WriteFile(const std::string& path) const
    {
        const std::vector<std::uint8_t> bytes = Bytes();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        // If the file could not be opened, the stream is already in a failed state, this write
        // does nothing and the result is false.
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return static_cast<bool>(out);
    }

private:
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        // Shifting puts the low byte first whatever the byte order of the machine.
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    static void Set32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v)
    {
        // Overwrites bytes that are already there, so at + 4 must not exceed the size of the
        // buffer.
        for (int i = 0; i < 4; ++i)
            out[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    static CRect BoundsOf(const std::vector<CPoint>& points)
    {
        if (points.empty())
            return {};
        // Starts from the first point, not from zero, so that the origin is not drawn into the
        // box. The points (5, 45), (25, 5) and (45, 45) give left 5, top 5, right 45, bottom 45.
        CRect r(points[0].x, points[0].y, points[0].x, points[0].y);
        for (const CPoint& p : points) {
            r.left = std::min(r.left, p.x);
            r.right = std::max(r.right, p.x);
            r.top = std::min(r.top, p.y);
            r.bottom = std::max(r.bottom, p.y);
        }
        return r;
    }

    void Begin(std::uint32_t type)
    {
        // Only one start is remembered, so a record has to be closed with End before the next one
        // begins.
        m_start = m_bytes.size();
        U32(type);
        // Placeholder for the record size, filled in by End.
        U32(0);
    }
    EmfWriter& End()
    {
        // Records have to be a multiple of four bytes long; only those with 16-bit values or
        // single bytes can need padding. The size written next includes it.
        while ((m_bytes.size() - m_start) % 4 != 0)
            m_bytes.push_back(0);
        Set32(m_bytes, m_start + 4, static_cast<std::uint32_t>(m_bytes.size() - m_start));
        ++m_records;
        return *this;
    }
    EmfWriter& Simple(std::uint32_t type, const std::vector<std::uint32_t>& payload)
    {
        Begin(type);
        for (std::uint32_t v : payload)
            U32(v);
        return End();
    }
    EmfWriter& Pair(std::uint32_t type, int a, int b)
    {
        return Simple(type, {static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b)});
    }
    EmfWriter& BoxRecord(std::uint32_t type, CRect r)
    {
        Begin(type);
        Rect(r);
        return End();
    }
    EmfWriter& ArcRecord(std::uint32_t type, CRect r, CPoint s, CPoint e)
    {
        Begin(type);
        Rect(r);
        I32(s.x);
        I32(s.y);
        I32(e.x);
        I32(e.y);
        return End();
    }
    void Points(const std::vector<CPoint>& points, bool shortForm)
    {
        for (const CPoint& p : points) {
            if (shortForm) {
                // Keeps the low 16 bits, so coordinates of the short form have to lie between
                // -32768 and 32767; negative ones survive as two's complement.
                U16(static_cast<std::uint16_t>(p.x));
                U16(static_cast<std::uint16_t>(p.y));
            } else {
                I32(p.x);
                I32(p.y);
            }
        }
    }
    void Use(std::uint32_t handle) { m_handles = std::max(m_handles, handle); }
    void U8(std::uint8_t v) { m_bytes.push_back(v); }
    void U16(std::uint16_t v)
    {
        m_bytes.push_back(static_cast<std::uint8_t>(v));
        m_bytes.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v) { Put32(m_bytes, v); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    void F32(float f)
    {
        std::uint32_t v;
        // Copies the bit pattern of the float; a cast would convert its value to an integer
        // instead.
        std::memcpy(&v, &f, 4);
        U32(v);
    }
    void Rect(const CRect& r)
    {
        I32(r.left);
        I32(r.top);
        I32(r.right);
        I32(r.bottom);
    }

    std::vector<std::uint8_t> m_bytes;
    // An offset and not a pointer, since the buffer may move as it grows.
    std::size_t m_start = 0;
    std::uint32_t m_records = 0;
    // The highest handle passed to a Create call, not the number of objects; deleting an object
    // does not lower it.
    std::uint32_t m_handles = 0;
};

// A picture with a record of each kind the player draws: mapping, pen, brush, shapes, curves, text.
inline std::vector<std::uint8_t> EveryRecordPicture()
{
    // The sizes agree: a frame of 10000 by 5000 hundredths of a millimetre is 100 by 50 mm, which
    // at 10 pixels per millimetre is the 1000 by 500 pixels of the bounds, last pixel included.
    EmfWriter w(CRect(0, 0, 999, 499), CRect(0, 0, 10000, 5000));
    // The mapping mode comes before the extents, which the fixed modes would ignore. One logical
    // unit becomes 10 pixels, so the polygon corner (5, 45) lands at (50, 450). The text alignment
    // is set between SaveDC and RestoreDC and ends with them.
    w.SetMapMode(MM_ANISOTROPIC)
        .SetWindowExt(100, 50)
        .SetViewportExt(1000, 500)
        .ExtCreatePen(1, PS_SOLID, 1, RGB(0, 0, 0))
        .CreateBrush(2, BS_HATCHED, RGB(0, 102, 204), HS_CROSS)
        .SelectObject(1)
        .SelectObject(2)
        .Polygon({{5, 45}, {25, 5}, {45, 45}})
        .PolyPolygon({{{0, 0}, {10, 0}, {10, 10}}, {{2, 2}, {4, 2}, {4, 4}}}, true)
        .Ellipse(CRect(50, 10, 70, 30))
        .Pie(CRect(50, 10, 70, 30), CPoint(70, 20), CPoint(60, 10))
        .MoveTo(75, 10)
        .PolyBezierTo({{80, 0}, {90, 40}, {95, 30}}, true)
        .Polyline({{75, 30}, {85, 20}, {95, 10}}, true)
        .CreateFont(5, -8, 0, 450, FW_BOLD, u"Arial")
        .SelectObject(5)
        .SaveDC()
        .SetTextAlign(TA_CENTER | TA_BASELINE)
        .ExtTextOut(CPoint(50, 44), u"ELETTRA \u00e8", 2, CRect(40, 30, 60, 48))
        .RestoreDC(-1);
    return w.Bytes();
}
