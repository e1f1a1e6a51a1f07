/*
 * Loads enhanced metafiles and replays them on a device context. Loading checks the header, walks
 * the chain of records up to the end record and keeps the bytes with a table of record offsets.
 * Playback goes through that table in order, and a Player interprets the records against its own
 * graphics state: mapping, selected objects, current position and saved states. State records
 * change only this copy; a drawing record converts its coordinates to the destination and sets up
 * the context just before it draws. The order of the records therefore matters, since later ones
 * build on the state left by earlier ones.
 */
#include "platform/EnhMetaFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <optional>
#include <string>
#include <variant>

#include "platform/Codepage.h"
#include "platform/FileException.h"
#include "platform/RegularFile.h"

namespace {

// The values are the type numbers stored in the file. The 16-bit group from 85 to 89 keeps the
// order of the 32-bit group from 2 to 6, which Poly relies on.
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYBEZIER = 2,
    EMR_POLYGON = 3,
    EMR_POLYLINE = 4,
    EMR_POLYBEZIERTO = 5,
    EMR_POLYLINETO = 6,
    EMR_POLYPOLYLINE = 7,
    EMR_POLYPOLYGON = 8,
    EMR_SETWINDOWEXTEX = 9,
    EMR_SETWINDOWORGEX = 10,
    EMR_SETVIEWPORTEXTEX = 11,
    EMR_SETVIEWPORTORGEX = 12,
    EMR_EOF = 14,
    EMR_SETMAPMODE = 17,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTALIGN = 22,
    EMR_SETTEXTCOLOR = 24,
    EMR_SETBKCOLOR = 25,
    EMR_MOVETOEX = 27,
    EMR_SAVEDC = 33,
    EMR_RESTOREDC = 34,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_DELETEOBJECT = 40,
    EMR_ELLIPSE = 42,
    EMR_RECTANGLE = 43,
    EMR_ARC = 45,
    EMR_CHORD = 46,
    EMR_PIE = 47,
    EMR_LINETO = 54,
    EMR_SETARCDIRECTION = 57,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
    EMR_POLYBEZIER16 = 85,
    EMR_POLYGON16 = 86,
    EMR_POLYLINE16 = 87,
    EMR_POLYBEZIERTO16 = 88,
    EMR_POLYLINETO16 = 89,
    EMR_POLYPOLYLINE16 = 90,
    EMR_POLYPOLYGON16 = 91,
    EMR_EXTCREATEPEN = 95,
};

constexpr std::uint32_t kSignature = 0x464D4520;  // " EMF"
constexpr std::uint32_t kStockFlag = 0x80000000u;
// The smallest header accepted reaches to the end of the reference device's size in millimetres,
// two 4-byte fields from offset 80.
constexpr std::size_t kHeaderSize = 88;
constexpr std::uint32_t kMaxHandles = 65536;
constexpr std::size_t kMaxSavedStates = 1024;
constexpr std::uint32_t AD_CLOCKWISE = 2;
constexpr std::uint32_t PS_GEOMETRIC = 0x00010000;
constexpr std::uint32_t ETO_OPAQUE = 0x0002;

// Bounds-checked little-endian reads inside one record.
class RecordReader {
public:
    RecordReader(const std::uint8_t* data, std::uint32_t size) noexcept : m_data(data), m_size(size) {}
    std::uint32_t Size() const noexcept { return m_size; }
    // The sum is taken in 64 bits, so an offset near the top of the 32-bit range cannot wrap
    // round: 0xFFFFFFFC plus 4 is 0x100000000 and is refused, not 0.
    bool Has(std::uint64_t offset, std::uint64_t length) const noexcept { return offset + length <= m_size; }
    // A field outside the record reads as 0, so a caller for whom 0 would be a wrong value has to
    // ask Has first. The bytes are put together one by one, which works at any alignment and host
    // byte order.
    std::uint32_t U32(std::uint32_t offset) const noexcept
    {
        if (!Has(offset, 4))
            return 0;
        const std::uint8_t* p = m_data + offset;
        return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
               (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::int32_t I32(std::uint32_t offset) const noexcept { return static_cast<std::int32_t>(U32(offset)); }
    std::uint16_t U16(std::uint32_t offset) const noexcept
    {
        if (!Has(offset, 2))
            return 0;
        return static_cast<std::uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
    }
    std::int16_t I16(std::uint32_t offset) const noexcept { return static_cast<std::int16_t>(U16(offset)); }
    std::uint8_t U8(std::uint32_t offset) const noexcept { return Has(offset, 1) ? m_data[offset] : 0; }

private:
    const std::uint8_t* m_data;
    std::uint32_t m_size;
};

// The record's UTF-16 text; words past the record's end read as 0, as every field does.
std::string ReadUtf16(const RecordReader& r, std::uint32_t offset, std::uint32_t count)
{
    // The whole count is allocated before anything is read, so callers bound it first: CreateFont
    // by 32, TextOut by the size of the record.
    std::u16string utf16(count, u'\0');
    for (std::uint32_t i = 0; i < count; ++i)
        utf16[i] = static_cast<char16_t>(r.U16(offset + 2 * i));
    return Utf16ToUtf8(utf16);
}

// A pen as the metafile describes it. The width stays in metafile units and is scaled by ApplyPen
// at each drawing, so that it follows a mapping changed after the pen was selected.
struct EmfPen {
    int style = PS_SOLID;
    int width = 0;  // metafile logical units; 0: one pixel
    COLORREF color = 0;
};

using EmfObject = std::variant<std::monostate, EmfPen, CBrush, CFont>;

// What EMR_SAVEDC copies and EMR_RESTOREDC brings back as a whole. The object table is not part of
// it, so a restore does not undo the creation or deletion of objects.
struct PlayState {
    CGdiMapping mapping;
    EmfPen pen;
    CBrush brush = CBrush::Solid(RGB(255, 255, 255));
    CFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    unsigned textAlign = TA_LEFT | TA_TOP;
    bool clockwise = false;
    double x = 0.0;  // current position, metafile logical units
    double y = 0.0;
};

CFont StockFont()
{
    CFont font;
    font.height = 16;
    font.faceName = "Arial";
    return font;
}

class Player {
public:
    // Divides by the millimetres and by the width and height of the frame, none of which may be 0;
    // LoadMemory refuses such files. The reference device's resolution goes into the mapping in
    // pixels per inch: 1000 pixels over 250 mm are 4 per mm, or 101.6 per inch.
    Player(CDeviceContext& dc, const CRect& rect, const CRect& frame, CSize pixels, CSize millimeters,
           std::uint32_t handles)
        : m_dc(dc), m_objects(std::min(handles, kMaxHandles))
    {
        const double ppmmX = static_cast<double>(pixels.cx) / millimeters.cx;
        const double ppmmY = static_cast<double>(pixels.cy) / millimeters.cy;
        m_state.mapping.pixelsPerInchX = ppmmX * 25.4;
        m_state.mapping.pixelsPerInchY = ppmmY * 25.4;
        m_state.font = StockFont();
        // The frame, taken into reference pixels, is stretched onto the rectangle.
        const double fl = frame.left / 100.0 * ppmmX, fr = frame.right / 100.0 * ppmmX;
        const double ft = frame.top / 100.0 * ppmmY, fb = frame.bottom / 100.0 * ppmmY;
        // At 4 pixels per mm a frame from 2500 to 12500 hundredths of a mm covers pixels 100 to
        // 500. On a rectangle from 0 to 800 the scale is 2 and the offset -200, so pixel 100 lands
        // on 0 and pixel 500 on 800. A rectangle whose bottom is less than its top gives a
        // negative scale.
        m_sx = (static_cast<double>(rect.right) - rect.left) / (fr - fl);
        m_sy = (static_cast<double>(rect.bottom) - rect.top) / (fb - ft);
        m_ox = rect.left - fl * m_sx;
        m_oy = rect.top - ft * m_sy;
    }

    // Offsets count from the start of the record, whose first 8 bytes are its type and size, so
    // the parameters begin at 8. Record types without a case are passed over and playback goes on.
    void Play(const std::vector<std::uint8_t>& data, std::size_t offset, std::uint32_t type, std::uint32_t size)
    {
        const RecordReader r(data.data() + offset, size);
        switch (type) {
        case EMR_SETWINDOWEXTEX:
            m_state.mapping.SetWindowExt(r.I32(8), r.I32(12));
            break;
        case EMR_SETWINDOWORGEX:
            m_state.mapping.windowOrg = {r.I32(8), r.I32(12)};
            break;
        case EMR_SETVIEWPORTEXTEX:
            m_state.mapping.SetViewportExt(r.I32(8), r.I32(12));
            break;
        case EMR_SETVIEWPORTORGEX:
            m_state.mapping.viewportOrg = {r.I32(8), r.I32(12)};
            break;
        case EMR_SETMAPMODE:
            m_state.mapping.SetMapMode(r.I32(8));
            break;
        case EMR_SETBKMODE:
            // Another value leaves the mode as it was.
            if (r.U32(8) == TRANSPARENT || r.U32(8) == OPAQUE)
                m_state.bkMode = static_cast<int>(r.U32(8));
            break;
        case EMR_SETTEXTALIGN:
            m_state.textAlign = r.U32(8);
            break;
        case EMR_SETTEXTCOLOR:
            // Only the three colour bytes are kept; the top byte of the field is dropped.
            m_state.textColor = r.U32(8) & 0xFFFFFF;
            break;
        case EMR_SETBKCOLOR:
            m_state.bkColor = r.U32(8) & 0xFFFFFF;
            break;
        case EMR_SETARCDIRECTION:
            m_state.clockwise = r.U32(8) == AD_CLOCKWISE;
            break;
        case EMR_MOVETOEX:
            // Without the check a short record would read as zeros and move the position to the
            // origin.
            if (r.Has(8, 8)) {
                m_state.x = r.I32(8);
                m_state.y = r.I32(12);
            }
            break;
        case EMR_SAVEDC:
            // Saves past the limit are ignored, which bounds the memory one file can take.
            if (m_saved.size() < kMaxSavedStates)
                m_saved.push_back(m_state);
            break;
        case EMR_RESTOREDC:
            Restore(r.I32(8));
            break;
        case EMR_CREATEPEN:
            CreatePen(r);
            break;
        case EMR_EXTCREATEPEN:
            ExtCreatePen(r);
            break;
        case EMR_CREATEBRUSHINDIRECT:
            CreateBrush(r);
            break;
        case EMR_EXTCREATEFONTINDIRECTW:
            CreateFont(r);
            break;
        case EMR_SELECTOBJECT:
            Select(r.U32(8));
            break;
        case EMR_DELETEOBJECT:
            // Only the slot is emptied. A selected object lives on as a copy in the state, so
            // deleting it does not change what is drawn next.
            if (r.U32(8) < m_objects.size())
                m_objects[r.U32(8)] = std::monostate{};
            break;
        case EMR_LINETO:
            LineTo(r);
            break;
        case EMR_RECTANGLE:
        case EMR_ELLIPSE:
            Box(r, type);
            break;
        case EMR_ARC:
        case EMR_CHORD:
        case EMR_PIE:
            ArcShape(r, type);
            break;
        case EMR_POLYBEZIER:
        case EMR_POLYGON:
        case EMR_POLYLINE:
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO:
            Poly(r, type, false);
            break;
        case EMR_POLYBEZIER16:
        case EMR_POLYGON16:
        case EMR_POLYLINE16:
        case EMR_POLYBEZIERTO16:
        case EMR_POLYLINETO16:
            Poly(r, type, true);
            break;
        case EMR_POLYPOLYLINE:
        case EMR_POLYPOLYGON:
            PolyPoly(r, type, false);
            break;
        case EMR_POLYPOLYLINE16:
        case EMR_POLYPOLYGON16:
            PolyPoly(r, type, true);
            break;
        case EMR_EXTTEXTOUTW:
            TextOut(r);
            break;
        default:
            break;
        }
    }

private:
    // Metafile logical units to the destination's logical units.
    double DestX(double x) const { return m_state.mapping.ToDeviceX(x) * m_sx + m_ox; }
    double DestY(double y) const { return m_state.mapping.ToDeviceY(y) * m_sy + m_oy; }
    CPoint Dest(double x, double y) const { return {CGdiMapping::Round(DestX(x)), CGdiMapping::Round(DestY(y))}; }
    double ScaleX() const { return m_state.mapping.ScaleX() * m_sx; }
    double ScaleY() const { return m_state.mapping.ScaleY() * m_sy; }
    // Whether the picture, from the reference device to the destination device, is turned over.
    bool PictureMirrored() const
    {
        // Turned over means that exactly one axis is reversed from device to device; two reversed
        // axes are a half turn and keep the sense of rotation. With m_sy at -2 and a destination y
        // scale of -1 the product is positive, so the two reversals cancel out. The metafile's own
        // mapping has no part in this.
        const CGdiMapping& dest = m_dc.GetMapping();
        return (m_sx * dest.ScaleX() < 0) != (m_sy * dest.ScaleY() < 0);
    }

    void Restore(std::int32_t level)
    {
        const auto depth = static_cast<std::int64_t>(m_saved.size());
        // A negative level counts back from the last save and a positive one is absolute. With
        // three states saved, -1 gives 3 and -3 gives 1; 0 and anything out of range are ignored.
        // The restored state and those saved after it leave the stack. The 64-bit sum cannot
        // overflow for any level in the file.
        const std::int64_t target = level < 0 ? depth + level + 1 : level;
        if (target < 1 || target > depth)
            return;
        m_state = m_saved[static_cast<std::size_t>(target - 1)];
        m_saved.resize(static_cast<std::size_t>(target - 1));
    }

    void Store(std::uint32_t handle, EmfObject object)
    {
        // Handle 0 stands for the metafile itself in this format, so its slot stays empty. A
        // handle in use is simply overwritten.
        if (handle == 0 || handle >= m_objects.size())
            return;
        m_objects[handle] = std::move(object);
    }

    static int PenStyle(std::uint32_t style)
    {
        // The low four bits hold the line style; the pen type, end cap and join bits above them
        // are dropped. 0x00010201 thus gives 1, a dashed line.
        const int s = static_cast<int>(style & 0x0F);
        if (s <= PS_INSIDEFRAME)
            return s;
        return s == 8 ? PS_DOT : PS_SOLID;  // alternate dots, user styles
    }

    void CreatePen(const RecordReader& r)
    {
        if (!r.Has(8, 20))
            return;
        EmfPen pen;
        pen.style = PenStyle(r.U32(12));
        // A negative width becomes 0, which is one pixel wide.
        pen.width = std::max(0, r.I32(16));
        pen.color = r.U32(24) & 0xFFFFFF;
        Store(r.U32(8), pen);
    }

    void ExtCreatePen(const RecordReader& r)
    {
        if (!r.Has(8, 40))
            return;
        EmfPen pen;
        const std::uint32_t style = r.U32(28);
        pen.style = PenStyle(style);
        // Only a geometric pen has its width in logical units. A cosmetic pen is drawn one pixel
        // wide whatever width is recorded.
        pen.width = (style & PS_GEOMETRIC) ? std::max(0, r.I32(32)) : 0;
        // An extended pen takes its ink from a brush, so a null brush makes the pen invisible
        // whatever its line style.
        if (r.U32(36) == BS_NULL)
            pen.style = PS_NULL;
        pen.color = r.U32(40) & 0xFFFFFF;
        Store(r.U32(8), pen);
    }

    void CreateBrush(const RecordReader& r)
    {
        if (!r.Has(8, 16))
            return;
        const std::uint32_t style = r.U32(12);
        const COLORREF color = r.U32(16) & 0xFFFFFF;
        // Styles other than null and hatched end up solid in the recorded colour. A hatch number
        // above HS_DIAGCROSS is held at that value, and the comparison is unsigned so that a huge
        // number cannot turn negative.
        CBrush brush = CBrush::Solid(color);
        if (style == BS_NULL)
            brush = CBrush::Null();
        else if (style == BS_HATCHED)
            brush = CBrush::Hatched(static_cast<int>(std::min<std::uint32_t>(r.U32(20), HS_DIAGCROSS)), color);
        Store(r.U32(8), brush);
    }

    void CreateFont(const RecordReader& r)
    {
        // The 96 bytes reach to offset 104, the end of the 32 UTF-16 units of the face name that
        // begin at 40.
        if (!r.Has(8, 96))
            return;
        CFont font;
        font.height = r.I32(12);
        font.width = r.I32(16);
        font.escapement = r.I32(20);
        font.orientation = r.I32(24);
        font.weight = r.I32(28);
        font.italic = r.U8(32) != 0;
        font.underline = r.U8(33) != 0;
        font.strikeOut = r.U8(34) != 0;
        font.charSet = r.U8(35);
        std::uint32_t length = 0;
        // A name that fills all 32 units has no terminating zero, so the count ends the scan.
        while (length < 32 && r.U16(40 + 2 * length) != 0)
            ++length;
        font.faceName = ReadUtf16(r, 40, length);
        Store(r.U32(8), font);
    }

    void Select(std::uint32_t handle)
    {
        // A handle with the top bit set names a stock object and never touches the table:
        // 0x80000002 is stock object 2, the brush of gray 128. Numbers without a case leave the
        // selection alone.
        if (handle & kStockFlag) {
            // The first stock objects are the solid brushes from white to black.
            static constexpr int kStockBrushGrays[] = {255, 192, 128, 64, 0};
            const std::uint32_t stock = handle & ~kStockFlag;
            if (stock < std::size(kStockBrushGrays)) {
                const int gray = kStockBrushGrays[stock];
                m_state.brush = CBrush::Solid(RGB(gray, gray, gray));
                return;
            }
            switch (stock) {
            case 5:
                m_state.brush = CBrush::Null();
                break;
            case 6:
                m_state.pen = EmfPen{PS_SOLID, 0, RGB(255, 255, 255)};
                break;
            case 7:
                m_state.pen = EmfPen{PS_SOLID, 0, RGB(0, 0, 0)};
                break;
            case 8:
                m_state.pen = EmfPen{PS_NULL, 0, 0};
                break;
            case 10:
            case 11:
            case 12:
            case 13:
            case 14:
            case 16:
            case 17:
                m_state.font = StockFont();
                break;
            case 18:
                m_state.brush = CBrush::Solid(RGB(255, 255, 255));
                break;
            case 19:
                m_state.pen = EmfPen{PS_SOLID, 0, RGB(0, 0, 0)};
                break;
            default:
                break;
            }
            return;
        }
        if (handle >= m_objects.size())
            return;
        // The object is copied into the state, so a later deletion or reuse of the handle does not
        // reach it. An empty slot matches none of the types and changes nothing.
        const EmfObject& object = m_objects[handle];
        if (const auto* pen = std::get_if<EmfPen>(&object))
            m_state.pen = *pen;
        else if (const auto* brush = std::get_if<CBrush>(&object))
            m_state.brush = *brush;
        else if (const auto* font = std::get_if<CFont>(&object))
            m_state.font = *font;
    }

    void ApplyPen()
    {
        // The width is scaled by the horizontal scale alone, without its sign, since a mirrored
        // axis must not give a negative width: 3 units at a scale of -2 become 6. The limit of
        // 2.0e9 keeps the result within an int.
        const EmfPen& pen = m_state.pen;
        int width = 0;
        if (pen.width > 0)
            width = CGdiMapping::Round(std::min(std::fabs(pen.width * ScaleX()), 2.0e9));
        m_dc.SelectPen(CPen(pen.style, width, pen.color));
    }

    void ApplyPenAndBrush()
    {
        ApplyPen();
        m_dc.SelectBrush(m_state.brush);
        // Background mode and colour go along because they decide what shows between the lines of
        // a hatched brush.
        m_dc.SetBkMode(m_state.bkMode);
        m_dc.SetBkColor(m_state.bkColor);
    }

    void LineTo(const RecordReader& r)
    {
        if (!r.Has(8, 8))
            return;
        ApplyPen();
        const double x = r.I32(8), y = r.I32(12);
        // The context's own position is not kept in step with EMR_MOVETOEX, so the start is set
        // afresh for each line. It is converted from metafile units with the mapping now in force,
        // which may have changed since the move.
        const CPoint from = Dest(m_state.x, m_state.y);
        const CPoint to = Dest(x, y);
        m_dc.MoveTo(from.x, from.y);
        m_dc.LineTo(to.x, to.y);
        m_state.x = x;
        m_state.y = y;
    }

    void Box(const RecordReader& r, std::uint32_t type)
    {
        if (!r.Has(8, 16))
            return;
        ApplyPenAndBrush();
        // If an axis is reversed, a may lie to the right of b or below it; the corners are passed
        // on as they fall.
        const CPoint a = Dest(r.I32(8), r.I32(12));
        const CPoint b = Dest(r.I32(16), r.I32(20));
        if (type == EMR_RECTANGLE)
            m_dc.Rectangle(a.x, a.y, b.x, b.y);
        else
            m_dc.Ellipse(a.x, a.y, b.x, b.y);
    }

    // Start and end are points on rays from the centre, so they need not lie on the ellipse. A
    // clockwise arc in a picture that is turned over already runs counter-clockwise on the
    // destination, so the ends are swapped only when one of the two conditions holds without the
    // other.
    void ArcShape(const RecordReader& r, std::uint32_t type)
    {
        if (!r.Has(8, 32))
            return;
        ApplyPenAndBrush();
        const CPoint a = Dest(r.I32(8), r.I32(12));
        const CPoint b = Dest(r.I32(16), r.I32(20));
        CPoint s = Dest(r.I32(24), r.I32(28));
        CPoint e = Dest(r.I32(32), r.I32(36));
        // The device context runs counter-clockwise on its device; a clockwise arc, or a picture
        // turned over on its way there, runs from the other end.
        if (m_state.clockwise != PictureMirrored())
            std::swap(s, e);
        if (type == EMR_ARC)
            m_dc.Arc(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
        else if (type == EMR_CHORD)
            m_dc.Chord(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
        else
            m_dc.Pie(a.x, a.y, b.x, b.y, s.x, s.y, e.x, e.y);
    }

    // Reads count points at offset: 32-bit pairs, or 16-bit pairs for the short forms.
    bool ReadPoints(const RecordReader& r, std::uint32_t offset, std::uint64_t count, bool shortForm,
                    std::vector<CPoint>& out, std::vector<std::pair<double, double>>* logical = nullptr) const
    {
        const std::uint64_t step = shortForm ? 4 : 8;
        // The check comes before the resize, so a count from the file cannot allocate more than
        // the record has data for. Three points in the short form need 12 bytes. An empty list
        // counts as a failure, which spares callers drawing from an empty array.
        if (count == 0 || !r.Has(offset, count * step))
            return false;
        out.resize(static_cast<std::size_t>(count));
        if (logical)
            logical->resize(static_cast<std::size_t>(count));
        for (std::uint64_t i = 0; i < count; ++i) {
            const auto o = static_cast<std::uint32_t>(offset + i * step);
            const double x = shortForm ? r.I16(o) : r.I32(o);
            const double y = shortForm ? r.I16(o + 2) : r.I32(o + 4);
            out[static_cast<std::size_t>(i)] = Dest(x, y);
            // Callers that move the current position need the exact metafile coordinates, not the
            // rounded destination ones.
            if (logical)
                (*logical)[static_cast<std::size_t>(i)] = {x, y};
        }
        return true;
    }

    void Poly(const RecordReader& r, std::uint32_t type, bool shortForm)
    {
        if (!r.Has(8, 20))
            return;
        // The count follows the 16 bytes of bounds, and the points follow the count at 28.
        const std::uint32_t count = r.U32(24);
        std::vector<CPoint> points;
        std::vector<std::pair<double, double>> logical;
        if (!ReadPoints(r, 28, count, shortForm, points, &logical))
            return;
        const int n = static_cast<int>(points.size());
        // Each short form lies 83 above its long one, 85 - 2, so type 89 becomes 6,
        // EMR_POLYLINETO, and one switch serves both.
        const auto base = shortForm ? type - (EMR_POLYBEZIER16 - EMR_POLYBEZIER) : type;
        switch (base) {
        case EMR_POLYBEZIER:
            ApplyPen();
            m_dc.PolyBezier(points.data(), n);
            break;
        case EMR_POLYGON:
            ApplyPenAndBrush();
            m_dc.Polygon(points.data(), n);
            break;
        case EMR_POLYLINE:
            ApplyPen();
            m_dc.Polyline(points.data(), n);
            break;
        case EMR_POLYBEZIERTO:
        case EMR_POLYLINETO: {
            ApplyPen();
            const CPoint from = Dest(m_state.x, m_state.y);
            m_dc.MoveTo(from.x, from.y);
            const bool drawn =
                base == EMR_POLYLINETO ? m_dc.PolylineTo(points.data(), n) : m_dc.PolyBezierTo(points.data(), n);
            // A refused call leaves the position where it was. It is stored in metafile units, so
            // rounding does not build up and a later change of mapping still applies to it.
            if (drawn) {
                m_state.x = logical.back().first;
                m_state.y = logical.back().second;
            }
            break;
        }
        default:
            break;
        }
    }

    void PolyPoly(const RecordReader& r, std::uint32_t type, bool shortForm)
    {
        if (!r.Has(8, 24))
            return;
        const std::uint64_t polygons = r.U32(24);
        const std::uint64_t total = r.U32(28);
        // Makes sure that the array of counts lies inside the record before a vector of that
        // length is created.
        if (polygons == 0 || !r.Has(32, polygons * 4))
            return;
        std::vector<int> counts(static_cast<std::size_t>(polygons));
        std::uint64_t sum = 0;
        for (std::uint64_t i = 0; i < polygons; ++i) {
            const std::uint32_t c = r.U32(static_cast<std::uint32_t>(32 + 4 * i));
            // A single count above the total cannot be right, and catching it here also stops the
            // loop early on damaged data.
            if (c > total)
                return;
            counts[static_cast<std::size_t>(i)] = static_cast<int>(c);
            sum += c;
        }
        // The counts must use up the points exactly, since the drawing below steps through the
        // array by them. Counts of 4 and 3 need a total of 7, and their points begin at 32 + 8 =
        // 40.
        if (sum != total)
            return;
        std::vector<CPoint> points;
        if (!ReadPoints(r, static_cast<std::uint32_t>(32 + 4 * polygons), total, shortForm, points))
            return;
        const bool polygon = type == EMR_POLYPOLYGON || type == EMR_POLYPOLYGON16;
        if (polygon) {
            ApplyPenAndBrush();
            m_dc.PolyPolygon(points.data(), counts.data(), static_cast<int>(counts.size()));
        } else {
            ApplyPen();
            // There is no single call for several open lines, so each is drawn by itself from
            // where the one before ended.
            const CPoint* p = points.data();
            for (int c : counts) {
                m_dc.Polyline(p, c);
                p += c;
            }
        }
    }

    void TextOut(const RecordReader& r)
    {
        if (!r.Has(8, 68))
            return;
        const double x = r.I32(36), y = r.I32(40);
        const std::uint32_t chars = r.U32(44);
        const std::uint32_t offString = r.U32(48);
        const std::uint32_t options = r.U32(52);
        // The length is in UTF-16 units of two bytes, and the offset counts from the start of the
        // record. A record without characters goes on, as it may still have a rectangle to fill.
        if (chars > 0 && !r.Has(offString, static_cast<std::uint64_t>(chars) * 2))
            return;
        const std::string text = ReadUtf16(r, offString, chars);

        // Filled before the text so that the text lies on top, and before the return for empty
        // text so that a record can serve just to paint a rectangle.
        if ((options & ETO_OPAQUE) != 0) {
            const CPoint a = Dest(r.I32(56), r.I32(60));
            const CPoint b = Dest(r.I32(64), r.I32(68));
            m_dc.FillRect(CRect(a.x, a.y, b.x, b.y), CBrush::Solid(m_state.bkColor));
        }
        if (text.empty())
            return;

        CFont font = m_state.font;
        // The sign of the height survives, since it tells cell height from character height. A
        // height that is not 0 never shrinks to 0, which would ask for a default size: -12 at a
        // scale of 0.05 is -0.6 and becomes -1.
        const double h = font.height * std::fabs(ScaleY());
        font.height =
            h == 0.0 ? 0 : (std::fabs(h) < 1.0 ? (h < 0 ? -1 : 1) : CGdiMapping::Round(std::clamp(h, -2.0e9, 2.0e9)));
        font.width = CGdiMapping::Round(std::clamp(font.width * std::fabs(ScaleX()), 0.0, 2.0e9));
        // The escapement as it shows on the reference device, carried over to the destination
        // device and then put in the terms of the destination's own mapping.
        double degrees = font.escapement / 10.0;
        if (m_state.mapping.IsMirrored())
            degrees = -degrees;
        if (PictureMirrored())
            degrees = -degrees;
        // Each reversal changes the sense of rotation, so the signs are applied in turn. Take text
        // at 30 degrees in an unmirrored metafile, placed upright on a y-up page: the picture is
        // not turned over, but the page's mapping is mirrored, so the escapement becomes -300 and
        // the text still rises by 30 degrees on the device.
        if (m_dc.GetMapping().IsMirrored())
            degrees = -degrees;
        font.escapement = CGdiMapping::Round(degrees * 10.0);
        font.orientation = font.escapement;

        m_dc.SelectFont(font);
        m_dc.SetTextColor(m_state.textColor);
        m_dc.SetBkColor(m_state.bkColor);
        // With the rectangle already filled, the text must not paint a background of its own,
        // which could reach beyond that rectangle.
        m_dc.SetBkMode((options & ETO_OPAQUE) != 0 ? TRANSPARENT : m_state.bkMode);
        // Only the placement bits go to the context. TA_UPDATECP is dealt with here, by taking the
        // current position as the anchor in place of the record's reference point.
        m_dc.SetTextAlign(m_state.textAlign & (TA_HORIZONTAL_MASK | TA_VERTICAL_MASK));
        const bool useCurrent = (m_state.textAlign & TA_UPDATECP) != 0;
        const CPoint anchor = useCurrent ? Dest(m_state.x, m_state.y) : Dest(x, y);
        m_dc.TextOut(anchor.x, anchor.y, text);
    }

    CDeviceContext& m_dc;
    // Indexed by handle and sized once in the constructor; a slot is empty until a create record
    // fills it.
    std::vector<EmfObject> m_objects;
    PlayState m_state;
    std::vector<PlayState> m_saved;
    // From reference pixels to the destination's logical units: the pixel times the scale plus the
    // offset. Fixed for the whole playback.
    double m_sx = 1.0, m_sy = 1.0, m_ox = 0.0, m_oy = 0.0;
};

}  // namespace

// Leaves the object without a metafile, so a failed load also drops one loaded earlier. It returns
// false so that callers can report and leave in one statement.
bool CEnhMetaFile::Fail(std::string message)
{
    m_data.clear();
    m_records.clear();
    m_error = std::move(message);
    return false;
}

bool CEnhMetaFile::LoadFile(const std::string& path)
{
    std::string bytes;
    try {
        RegularFileReader reader(path);
        if (reader.Size() > kMaxFileSize)
            return Fail(path + " is too large for a metafile");
        bytes = reader.ReadAll();
    } catch (const FileException& e) {
        return Fail(e.what());
    }
    // Checked again after reading, because the file may have grown since its size was asked for.
    if (bytes.size() > kMaxFileSize)
        return Fail(path + " is too large for a metafile");
    if (!LoadMemory(bytes.data(), bytes.size())) {
        // LoadMemory knows nothing of the path, so it is put in front of its message here.
        m_error = path + ": " + m_error;
        return false;
    }
    return true;
}

bool CEnhMetaFile::LoadMemory(const void* data, std::size_t size)
{
    m_error.clear();
    if (data == nullptr || size < kHeaderSize)
        return Fail("not an enhanced metafile (too short)");
    if (size > kMaxFileSize)
        return Fail("metafile too large");
    // Playback reads from this copy, so the caller's buffer is not needed after the call.
    std::vector<std::uint8_t> bytes(static_cast<const std::uint8_t*>(data),
                                    static_cast<const std::uint8_t*>(data) + size);
    // The reader holds a 32-bit size; a larger one is cut to the maximum instead of wrapping to a
    // small number.
    const RecordReader header(bytes.data(), static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX)));
    if (header.U32(0) != EMR_HEADER || header.U32(40) != kSignature)
        return Fail("not an enhanced metafile");
    const std::uint32_t headerSize = header.U32(4);
    if (headerSize < kHeaderSize || headerSize % 4 != 0 || headerSize > size)
        return Fail("damaged metafile header");

    std::vector<Record> records;
    std::size_t offset = 0;
    bool ended = false;
    while (offset < size) {
        // The loop condition keeps offset below size, so the difference cannot wrap. Type and size
        // must both be there before they are read.
        if (size - offset < 8)
            return Fail("metafile truncated inside a record");
        const RecordReader r(bytes.data() + offset, 8);
        const std::uint32_t type = r.U32(0);
        const std::uint32_t recordSize = r.U32(4);
        // A size of 0 would keep the walk on the same spot for ever, and anything below 8 does not
        // cover the record's own type and size.
        if (recordSize < 8 || recordSize % 4 != 0)
            return Fail("metafile record with an invalid size");
        // Compared with what is left, so that no sum can overflow. Playback relies on this when it
        // reads a record without asking for the end of the data.
        if (recordSize > size - offset)
            return Fail("metafile record runs past the end of the file");
        records.push_back({type, offset, recordSize});
        offset += recordSize;
        // Whatever follows the end record is ignored.
        if (type == EMR_EOF) {
            ended = true;
            break;
        }
    }
    if (!ended)
        return Fail("metafile has no end record");

    // Bounds are in pixels of the reference device, the frame in hundredths of a millimetre.
    m_bounds = CRect(header.I32(8), header.I32(12), header.I32(16), header.I32(20));
    m_frame = CRect(header.I32(24), header.I32(28), header.I32(32), header.I32(36));
    m_handles = header.U16(56);
    m_devicePixels = CSize(header.I32(72), header.I32(76));
    m_deviceMillimeters = CSize(header.I32(80), header.I32(84));
    // Both sizes are used as divisors, the pixels below and the millimetres in Player.
    if (m_devicePixels.cx <= 0 || m_devicePixels.cy <= 0 || m_deviceMillimeters.cx <= 0 || m_deviceMillimeters.cy <= 0)
        return Fail("metafile header without a reference device");
    if (m_frame.right == m_frame.left || m_frame.bottom == m_frame.top) {
        // Without a usable frame the bounds (pixels of the reference device) stand in for it.
        const double mmX = static_cast<double>(m_deviceMillimeters.cx) / m_devicePixels.cx;
        const double mmY = static_cast<double>(m_deviceMillimeters.cy) / m_devicePixels.cy;
        // The bounds include their last pixel, hence the 1 added on the right and at the bottom,
        // saturating so that the largest int does not overflow. At 0.25 mm per pixel, bounds from
        // 0 to 399 give 400 * 0.25 * 100 = 10000, a frame 100 mm wide.
        m_frame = CRect(CGdiMapping::Round(m_bounds.left * mmX * 100), CGdiMapping::Round(m_bounds.top * mmY * 100),
                        CGdiMapping::Round(SaturatingAdd(m_bounds.right, 1) * mmX * 100),
                        CGdiMapping::Round(SaturatingAdd(m_bounds.bottom, 1) * mmY * 100));
        // Empty bounds such as 0 to -1 still give no width, and Player would divide by it.
        if (m_frame.right == m_frame.left || m_frame.bottom == m_frame.top)
            return Fail("metafile of no size");
    }
    // Data and records are taken over together and only after every check, since the record
    // offsets point into exactly these bytes.
    m_data = std::move(bytes);
    m_records = std::move(records);
    return true;
}

bool CEnhMetaFile::Play(CDeviceContext& dc, const CRect& rect) const
{
    if (!IsLoaded())
        return false;
    // The level is kept so that the caller gets back its own pen, brush, font, colours and
    // position. The metafile's own saves stay inside Player and add no levels here.
    const int level = dc.SaveDC();
    dc.SelectPen(CPen(PS_SOLID, 0, RGB(0, 0, 0)));
    dc.SelectBrush(CBrush::Solid(RGB(255, 255, 255)));
    Player player(dc, rect, m_frame, m_devicePixels, m_deviceMillimeters, m_handles);
    // Record 0 is the header, whose contents were already read by LoadMemory.
    for (std::size_t i = 1; i < m_records.size(); ++i) {
        const Record& record = m_records[i];
        if (record.type == EMR_EOF)
            break;
        player.Play(m_data, record.offset, record.type, record.size);
    }
    dc.RestoreDC(level);
    // Tells only that a metafile was loaded and run through; records that were skipped or drew
    // nothing do not change the result.
    return true;
}
