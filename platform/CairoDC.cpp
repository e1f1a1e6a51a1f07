/*
 * Draws lines, filled shapes, arcs, curves and images with cairo, on an image surface or into a
 * PDF or SVG. Shapes arrive in logical coordinates, are mapped to device units and compared with
 * the visible area; what reaches too far is cut before cairo gets the path. Strokes and fills
 * report their extents first, and the boxes gathered that way let a later restore repaint only
 * what was drawn over and tell a caller which area changed. The cairo context stays two saves deep
 * between calls, the inner level holding the clip, so a method that saves must restore before it
 * returns. The pen settings last given to cairo are remembered, and the record is dropped whenever
 * something else alters them.
 */
#include "platform/CairoDC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include <cairo-pdf.h>
#include <cairo-svg.h>

#include "platform/CairoGeometry.h"

namespace {

using namespace cairo_geometry;

// Beyond this many device units from the visible area geometry is cut off.
constexpr double kExtraMargin = 16.0;

// Marks an image surface with the context that restored it whole last; a context drawing on the
// surface takes the mark away, as the image is no longer what that context was shown.
constexpr cairo_user_data_key_t kShownByKey{};

// Setting null under the key removes the mark. The context that showed this picture then finds no
// mark of its own and paints it whole the next time.
void ForgetShown(cairo_surface_t* surface)
{
    if (surface != nullptr && cairo_surface_get_user_data(surface, &kShownByKey) != nullptr)
        cairo_surface_set_user_data(surface, &kShownByKey, nullptr, nullptr);
}

// Antialiasing reaches into the pixel that a shape's edge crosses; a pixel more is kept for the
// rounding of glyph outlines and curve flattening.
constexpr int kDrawnMargin = 2;

// Cairo takes channels from 0 to 1, so 255 becomes 1.0 and 51 becomes 0.2. The source is opaque.
void SetColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

}  // namespace

// Draws through the caller's context: a reference is added for the pointer held here, and the
// owned surface stays null, so the destructor gives the state back but does not finish the
// surface.
CCairoDC::CCairoDC(cairo_t* cr, CSize deviceSize, int pixelsPerInchX, int pixelsPerInchY, bool printing)
    : CCairoDC(CairoPtr(cairo_reference(cr)), CairoSurfacePtr(), deviceSize, pixelsPerInchX, pixelsPerInchY, printing)
{
}

CCairoDC::CCairoDC(CairoPtr cr, CairoSurfacePtr ownedSurface, CSize deviceSize, int ppiX, int ppiY, bool printing)
    : CDeviceContext(deviceSize, ppiX, ppiY, printing), m_ownedSurface(std::move(ownedSurface)), m_cr(std::move(cr))
{
    // Two levels: the outer one gives the caller's state back, the inner one holds the clip.
    cairo_save(m_cr);
    cairo_save(m_cr);
    // Drawing through this context may alter the surface, so a context that showed it as a picture
    // can no longer count on its pixels.
    ForgetShown(cairo_get_target(m_cr));
}

// Undoes the constructor's two saves before finishing, so that a borrowed context goes back as it
// came. The result of Finish is dropped here; a caller who must know whether a PDF or SVG was
// written calls Finish first.
CCairoDC::~CCairoDC()
{
    cairo_restore(m_cr);
    cairo_restore(m_cr);
    if (m_ownedSurface != nullptr && !m_finished)
        Finish();
}

// Gives null for a side outside 1 to 32767 or when cairo cannot make the surface. The pixels of a
// reused surface are painted over, so nothing of its old content remains.
std::unique_ptr<CCairoDC> CCairoDC::CreateImage(int width, int height, int pixelsPerInch, COLORREF background,
                                                CairoSurfacePtr reused)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
    // Only an intact ARGB32 image of exactly this size is taken over; otherwise a new surface is
    // made in its place.
    const bool reusable = reused != nullptr && cairo_surface_status(reused) == CAIRO_STATUS_SUCCESS &&
                          cairo_surface_get_type(reused) == CAIRO_SURFACE_TYPE_IMAGE &&
                          cairo_image_surface_get_format(reused) == CAIRO_FORMAT_ARGB32 &&
                          ImageSurfaceSize(reused) == CSize(width, height);
    CairoSurfacePtr surface =
        reusable ? std::move(reused) : CairoSurfacePtr(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    CairoPtr cr(cairo_create(surface));
    SetColor(cr, background);
    // The colour is opaque: it takes every pixel, whatever the surface held.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    // Left at SOURCE, transparent parts of images drawn later would replace the background instead
    // of blending with it. Set before the constructor saves, OVER is also what each restore comes
    // back to.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return std::unique_ptr<CCairoDC>(
        new CCairoDC(std::move(cr), std::move(surface), CSize(width, height), pixelsPerInch, pixelsPerInch, false));
}

// Makes a surface measured in points, 72 to the inch, whose user units are pixels of the given
// resolution. A width of 210 mm gives about 595.28 points, and at 600 pixels per inch a device
// 4961 pixels wide.
std::unique_ptr<CCairoDC> CCairoDC::CreateVectorFile(cairo_surface_t* (*create)(const char*, double, double),
                                                     const std::string& path, double widthMm, double heightMm,
                                                     int pixelsPerInch, bool printing)
{
    // Written as a negated comparison so that a NaN size is refused as well.
    if (!(widthMm > 0) || !(heightMm > 0) || pixelsPerInch <= 0)
        return nullptr;
    CairoSurfacePtr surface(create(path.c_str(), widthMm / 25.4 * 72.0, heightMm / 25.4 * 72.0));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    CairoPtr cr(cairo_create(surface));
    // One unit now is one device pixel: at 600 per inch the factor is 0.12, and 600 units make 72
    // points. The scale is set before the constructor's saves, so clip changes do not undo it.
    cairo_scale(cr, 72.0 / pixelsPerInch, 72.0 / pixelsPerInch);
    const CSize size(static_cast<std::int32_t>(std::lround(widthMm / 25.4 * pixelsPerInch)),
                     static_cast<std::int32_t>(std::lround(heightMm / 25.4 * pixelsPerInch)));
    return std::unique_ptr<CCairoDC>(
        new CCairoDC(std::move(cr), std::move(surface), size, pixelsPerInch, pixelsPerInch, printing));
}

std::unique_ptr<CCairoDC> CCairoDC::CreatePdf(const std::string& path, double widthMm, double heightMm,
                                              int pixelsPerInch, bool printing)
{
    return CreateVectorFile(cairo_pdf_surface_create, path, widthMm, heightMm, pixelsPerInch, printing);
}

std::unique_ptr<CCairoDC> CCairoDC::CreateSvg(const std::string& path, double widthMm, double heightMm,
                                              int pixelsPerInch, bool printing)
{
    return CreateVectorFile(cairo_svg_surface_create, path, widthMm, heightMm, pixelsPerInch, printing);
}

bool CCairoDC::WritePng(const std::string& path)
{
    cairo_surface_t* surface = cairo_get_target(m_cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return false;
    cairo_surface_flush(surface);
    return cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

CRgbaImage CCairoDC::GetImage() { return ImageOfSurface(cairo_get_target(m_cr)); }

// Hands out another reference to the same surface, not a copy, so what is drawn here later shows
// in the shared image too. A vector surface has no pixels to share and gives an empty image.
CSurfaceImage CCairoDC::ShareImage()
{
    cairo_surface_t* surface = cairo_get_target(m_cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    return CSurfaceImage(CairoSurfacePtr(cairo_surface_reference(surface)));
}

// Ends an owned PDF or SVG, which writes out the rest of it; nothing can be drawn on it
// afterwards. The flag lets this happen once, and further calls only flush and report the status.
// A borrowed surface is flushed and left open.
bool CCairoDC::Finish()
{
    cairo_surface_t* surface = cairo_get_target(m_cr);
    cairo_surface_flush(surface);
    if (m_ownedSurface != nullptr && !m_finished) {
        m_finished = true;
        // Finishing an image surface would free the pixels that a shared image still shows.
        if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
            cairo_surface_finish(surface);
    }
    // Read after the finish, as an error in writing may show up only when the last data goes out.
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

// Cairo keeps the first error and ignores later drawing, so one check after a series of calls
// covers them all.
bool CCairoDC::IsOk() const
{
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(cairo_get_target(m_cr)) == CAIRO_STATUS_SUCCESS;
}

// An error of the context goes before one of its surface. Without an error the text is cairo's own
// for success.
std::string CCairoDC::GetErrorText() const
{
    cairo_status_t status = cairo_status(m_cr);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(cairo_get_target(m_cr));
    return cairo_status_to_string(status);
}

// Puts a new surface under the context and returns the one owned until now, null if there was
// none. Selected objects, mapping and device size stay as they are; only the cairo side is built
// anew.
CairoSurfacePtr CCairoDC::ReplaceTarget(CairoSurfacePtr surface)
{
    // Both saves are undone while the old context still exists, so a borrowed one is given back in
    // the state it had.
    cairo_restore(m_cr);
    cairo_restore(m_cr);
    m_cr = CairoPtr(cairo_create(surface));
    ForgetShown(surface);
    // The new surface does not hold the picture restored last, so the next restore has to paint it
    // whole. For the same reason the whole device counts as changed if changes are tracked.
    m_pShown = nullptr;
    if (m_bTrackChanged) {
        const CSize device = GetDeviceSize();
        m_changed = {0.0, 0.0, static_cast<double>(device.cx), static_cast<double>(device.cy), true};
    }
    CairoSurfacePtr previous = std::exchange(m_ownedSurface, std::move(surface));
    m_finished = false;
    cairo_save(m_cr);
    cairo_save(m_cr);
    // The new context has default line settings and no clip. This call forgets the applied pen and
    // sets the clip again; it restores one level, so the two saves must come first.
    OnClipChanged();
    return previous;
}

// Ends the current page; a finished surface takes no more pages.
bool CCairoDC::EndPage()
{
    if (m_finished)
        return false;
    cairo_show_page(m_cr);
    return IsOk();
}

// Cairo can only narrow a clip: going from 0..100 to 0..200 would leave 0..100. So the inner save
// level is dropped and opened again without a clip before the new one is set. The inner level must
// be the topmost at this point.
void CCairoDC::OnClipChanged()
{
    // The restore takes back the line state set since the save, too.
    m_appliedPen.reset();
    cairo_restore(m_cr);
    cairo_save(m_cr);
    if (State().clipped) {
        cairo_rectangle(m_cr, State().clipLeft, State().clipTop, State().clipRight - State().clipLeft,
                        State().clipBottom - State().clipTop);
        cairo_clip(m_cr);
    }
}

CCairoDC::DevPoint CCairoDC::ToDevice(CPoint p) const noexcept
{
    const CGdiMapping& m = GetMapping();
    return {m.ToDeviceX(p.x), m.ToDeviceY(p.y)};
}

void CCairoDC::ToDeviceBox(CPoint first, CPoint second, DevPoint& a, DevPoint& b) const noexcept
{
    GetMapping().ToDeviceBox(first, second, a.x, a.y, b.x, b.y);
}

// The scale's sign is dropped, as a mirrored mapping makes it negative. The width is at least one
// pixel: 3 units at a scale of 0.25 give 0.75, drawn as 1. On a device of 800 by 600 the cap is
// 5664.
double CCairoDC::PenDeviceWidth() const noexcept
{
    const double w = std::fabs(GetPen().width * GetMapping().ScaleX());
    const CSize size = GetDeviceSize();
    // A pen wider than a few times the device covers it anyway; the cap keeps cairo in range.
    const double cap = 4.0 * (size.cx + size.cy) + 64.0;
    return std::clamp(w, 1.0, cap);
}

// Half the pen reaches beyond the line's centre, so a line just outside the view can still show. A
// pen 10 wide gives 5 + 16 = 21.
double CCairoDC::StrokeMargin() const noexcept { return PenDeviceWidth() / 2.0 + kExtraMargin; }

// The visible area grown by the margin on all sides. Geometry is cut at this larger box, so the
// edges that the cutting adds lie out of sight.
void CCairoDC::SafeRect(double margin, double& l, double& t, double& r, double& b) const noexcept
{
    VisibleDeviceRect(l, t, r, b);
    l -= margin;
    t -= margin;
    r += margin;
    b += margin;
}

void CCairoDC::SetSourceColor(COLORREF color) { SetColor(m_cr, color); }

// Sets line width, caps, joins, dashes and colour of the selected pen; false for the null pen.
bool CCairoDC::SetupPen()
{
    // The pen width comes from the mapping, so this is called anew before each stroke rather than
    // once when a pen is selected.
    const CPen& pen = GetPen();
    if (pen.style == PS_NULL)
        return false;
    const double width = PenDeviceWidth();
    // Set even when the line state is kept: fills and images replace the source between strokes,
    // and the colour is not part of the remembered state.
    SetSourceColor(pen.color);
    // Styled pens are dashed only one device pixel wide; wider ones draw solid.
    const bool styled = pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT && width <= 1.0;
    // Most objects of a page draw with the line state of the one before; cairo keeps it.
    const AppliedPen applied{width, styled ? pen.style : PS_SOLID};
    if (m_appliedPen == applied)
        return true;
    // Code that changes width, cap, join or dash by another way must reset this record, or the
    // next stroke keeps the wrong line. OnClipChanged and StrokePath do so.
    m_appliedPen = applied;
    cairo_set_line_width(m_cr, width);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    if (!styled) {
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_dash(m_cr, nullptr, 0, 0.0);
        return true;
    }
    // Lengths alternate between drawn and left out, starting with drawn.
    static const double dash[] = {18, 6};
    static const double dot[] = {3, 3};
    static const double dashDot[] = {9, 6, 3, 6};
    static const double dashDotDot[] = {9, 3, 3, 3, 3, 3};
    const double* pattern = dash;
    int count = 2;
    switch (pen.style) {
    case PS_DOT:
        pattern = dot;
        count = 2;
        break;
    case PS_DASHDOT:
        pattern = dashDot;
        count = 4;
        break;
    case PS_DASHDOTDOT:
        pattern = dashDotDot;
        count = 6;
        break;
    // PS_DASH comes here and keeps the pattern set above.
    default:
        break;
    }
    // The patterns are in screen pixels; finer devices stretch them so they look alike.
    const double unit = std::max(1.0, GetPixelsPerInchX() / 96.0);
    // At 192 pixels per inch the unit is 2, and a dash of 18 on and 6 off becomes 36 and 12. Below
    // 96 the unit stays 1.
    double scaled[6];
    for (int i = 0; i < count; ++i)
        scaled[i] = pattern[i] * unit;
    // Round caps would add half the line width at each end of a dash: at width 1, dots of 3 on and
    // 3 off would look like 4 and 2.
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(m_cr, scaled, count, 0.0);
    return true;
}

// Finds or builds the repeating tile for a hatched brush. The pattern belongs to m_hatches, so
// callers use the pointer without destroying it.
cairo_pattern_t* CCairoDC::HatchPattern(const CBrush& brush)
{
    const bool opaque = GetBkMode() == OPAQUE;
    const COLORREF bk = GetBkColor();
    // The background colour counts only in opaque mode; in transparent mode a change of it still
    // finds the same entry.
    for (const HatchEntry& h : m_hatches)
        if (h.hatch == brush.hatch && h.color == brush.color && h.opaque == opaque && (!opaque || h.bkColor == bk))
            return h.pattern;
    // An 8-pixel cell at screen resolution, scaled with the device resolution.
    const double unit = std::max(1.0, GetPixelsPerInchX() / 96.0);
    // The cell side and the line thickness are rounded to whole pixels: at 96 pixels per inch 8
    // and 1, at 600 (unit 6.25) 50 and 6.
    const int n = std::max(8, static_cast<int>(std::lround(8 * unit)));
    const int t = std::max(1, static_cast<int>(std::lround(unit)));
    const CairoSurfacePtr cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n));
    unsigned char* data = cairo_image_surface_get_data(cell);
    const int stride = cairo_image_surface_get_stride(cell);
    // ARGB32 holds each pixel as one 32-bit number with alpha on top and blue lowest, while a
    // COLORREF has red lowest, so the channels are placed one by one. With full alpha the
    // premultiplied values equal the plain ones.
    const std::uint32_t ink = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(brush.color)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(brush.color)) << 8) | GetBValue(brush.color);
    const std::uint32_t back = opaque ? 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(bk)) << 16) |
                                            (static_cast<std::uint32_t>(GetGValue(bk)) << 8) | GetBValue(bk)
                                      : 0u;
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < n; ++x) {
            // Shifted by half the thickness, the band lies around the tile's edge and joins up
            // with the next tile: with n = 50 and t = 6 it covers rows 0 to 2 and 47 to 49.
            const bool h = (y + t / 2) % n < t;
            const bool v = (x + t / 2) % n < t;
            // The remainder of a negative number is negative in C++, so n is added and the
            // remainder taken again: x = 0, y = 3, n = 8 gives -3, then 5. The line runs down to
            // the right; the one below runs up to the right.
            const bool f = ((x - y) % n + n) % n < t;
            const bool b = (x + y + 1) % n < t;
            bool on = false;
            switch (brush.hatch) {
            case HS_HORIZONTAL:
                on = h;
                break;
            case HS_VERTICAL:
                on = v;
                break;
            case HS_FDIAGONAL:
                on = f;
                break;
            case HS_BDIAGONAL:
                on = b;
                break;
            case HS_CROSS:
                on = h || v;
                break;
            case HS_DIAGCROSS:
                on = f || b;
                break;
            default:
                on = h;
                break;
            }
            row[x] = on ? ink : back;
        }
    }
    // The pixels were written directly, so cairo has to be told before it reads them.
    cairo_surface_mark_dirty(cell);
    // The pattern keeps its own reference to the cell, which therefore outlives this function. The
    // tiles start from the origin of the user space, not from the shape, so hatches of
    // neighbouring shapes line up.
    CairoPatternPtr pattern(cairo_pattern_create_for_surface(cell));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return m_hatches.emplace_back(HatchEntry{brush.hatch, brush.color, opaque, bk, std::move(pattern)}).pattern;
}

namespace {

// Fills the current path with the brush; keeps the path when preserve is set.
void FillWithBrush(cairo_t* cr, const CBrush& brush, cairo_pattern_t* hatch, bool preserve)
{
    // Without preserve the path is gone on every way out, the null brush included, so it cannot
    // leak into the next shape.
    if (brush.style == BS_NULL) {
        if (!preserve)
            cairo_new_path(cr);
        return;
    }
    if (brush.style == BS_HATCHED && hatch != nullptr)
        cairo_set_source(cr, hatch);
    else
        SetColor(cr, brush.color);
    if (preserve)
        cairo_fill_preserve(cr);
    else
        cairo_fill(cr);
}

}  // namespace

// Adds to the current path without clearing it, so several polygons can be filled as one. The
// first point is read unchecked: count must be at least 1.
void CCairoDC::AppendPolygon(const DevPoint* points, std::size_t count)
{
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < count; ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_close_path(m_cr);
}

// Gathers all polygons that touch the visible area in one path and fills it once. Leaving out one
// that lies wholly outside cannot change the even-odd result inside the view.
void CCairoDC::FillPolygons(const DevPoint* points, const int* counts, int polygons, const CBrush& brush)
{
    if (brush.style == BS_NULL)
        return;
    Box box;
    SafeRect(kExtraMargin, box.l, box.t, box.r, box.b);
    cairo_new_path(m_cr);
    bool any = false;
    const DevPoint* polygon = points;
    // The pointer moves on by counts[k] before k grows, so a continue also steps over the points
    // of the skipped polygon.
    for (int k = 0; k < polygons; polygon += counts[k], ++k) {
        const auto count = static_cast<std::size_t>(counts[k]);
        if (count < 2)
            continue;
        const Box bounds = BoundsOf(polygon, count);
        if (!bounds.Intersects(box.l, box.t, box.r, box.b))
            continue;
        // Polygons within the box keep their exact points; only those crossing its edge are cut.
        if (Contains(box, bounds)) {
            AppendPolygon(polygon, count);
            any = true;
            continue;
        }
        const std::vector<DevPoint> clipped = ClipPolygon(polygon, count, box);
        if (clipped.size() < 2)
            continue;
        AppendPolygon(clipped.data(), clipped.size());
        any = true;
    }
    if (!any) {
        cairo_new_path(m_cr);
        return;
    }
    // A small square inside a large one of the same call becomes a hole, as points in it are
    // enclosed twice.
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    // The extents are taken before the fill, which uses up the path.
    NoteDrawn(cairo_fill_extents);
    FillWithBrush(m_cr, brush, brush.style == BS_HATCHED ? HatchPattern(brush) : nullptr, false);
}

// Fills with the selected brush, then draws the outline on top, so the inner half of the pen
// covers the fill's edge.
void CCairoDC::FillAndStroke(const DevPoint* points, std::size_t count)
{
    const CBrush& brush = GetBrush();
    if (count >= 2 && brush.style != BS_NULL) {
        Box box;
        SafeRect(kExtraMargin, box.l, box.t, box.r, box.b);
        // Wholly inside the fill's area, the shape is inside the wider one of the outline too,
        // whose path is then the fill's own: kept for the stroke, not built a second time.
        if (Contains(box, BoundsOf(points, count))) {
            cairo_new_path(m_cr);
            AppendPolygon(points, count);
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            NoteDrawn(cairo_fill_extents);
            FillWithBrush(m_cr, brush, brush.style == BS_HATCHED ? HatchPattern(brush) : nullptr, true);
            // The fill kept the path. The stroke uses it up; with the null pen it has to be
            // cleared by hand.
            if (SetupPen())
                Stroke();
            else
                cairo_new_path(m_cr);
            return;
        }
    }
    // Here the two parts are cut separately, as the outline needs a margin that grows with the
    // pen. A null brush makes the fill return at once.
    const int polygonCount = static_cast<int>(count);
    FillPolygons(points, &polygonCount, 1, brush);
    StrokePath(points, count, true);
}

// Strokes a chain of points, whole if it fits the box and otherwise in the runs that remain after
// cutting. Nothing is drawn for fewer than two points or the null pen.
void CCairoDC::StrokePath(const DevPoint* points, std::size_t count, bool closed)
{
    if (count < 2 || !SetupPen())
        return;
    Box box;
    SafeRect(StrokeMargin(), box.l, box.t, box.r, box.b);
    // The closing point is the first one again, so the bounds are those of the points.
    const Box bounds = BoundsOf(points, count);
    if (!bounds.Intersects(box.l, box.t, box.r, box.b))
        return;
    cairo_new_path(m_cr);
    if (Contains(box, bounds)) {
        // Closing the path joins the last corner like the others; a plain line back to the start
        // would end in two caps.
        if (closed) {
            AppendPolygon(points, count);
        } else {
            cairo_move_to(m_cr, points[0].x, points[0].y);
            for (std::size_t i = 1; i < count; ++i)
                cairo_line_to(m_cr, points[i].x, points[i].y);
        }
        Stroke();
        return;
    }
    // The cutting works on an open chain, so the closing side is added as an ordinary segment.
    std::vector<DevPoint> chain(points, points + count);
    if (closed)
        chain.push_back(points[0]);
    bool untouched = false;
    const std::vector<SubPath> runs = ClipChain(chain, box, untouched);
    // Six lengths are enough for the longest pattern that SetupPen sets.
    double dashes[6];
    const int dashCount = cairo_get_dash_count(m_cr);
    if (dashCount > 0)
        cairo_get_dash(m_cr, dashes, nullptr);
    for (const SubPath& run : runs) {
        if (run.points.size() < 2)
            continue;
        cairo_move_to(m_cr, run.points[0].x, run.points[0].y);
        for (std::size_t i = 1; i < run.points.size(); ++i)
            cairo_line_to(m_cr, run.points[i].x, run.points[i].y);
        // For example, a run starting 100 units along a dash pattern of 18 on and 6 off is 4 units
        // into its fifth period, so its first dash has 14 left.
        if (dashCount > 0) {
            // Each run strokes on its own, so that the dashes keep the phase of the whole chain.
            cairo_set_dash(m_cr, dashes, dashCount, run.startDistance);
            Stroke();
        }
    }
    // Solid runs are stroked together as one path. After dashed ones cairo still has the offset of
    // the last run, so the record is dropped and SetupPen sets the dashes afresh.
    if (dashCount == 0)
        Stroke();
    else
        m_appliedPen.reset();
}

// The result points into a buffer shared by all calls and holds only until the next one, which may
// move or overwrite it.
const CCairoDC::DevPoint* CCairoDC::ToDevicePoints(const CPoint* points, int count)
{
    m_devicePoints.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        m_devicePoints[static_cast<std::size_t>(i)] = ToDevice(points[i]);
    return m_devicePoints.data();
}

bool CCairoDC::Polyline(const CPoint* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    StrokePath(ToDevicePoints(points, count), static_cast<std::size_t>(count), false);
    return true;
}

bool CCairoDC::Polygon(const CPoint* points, int count)
{
    if (points == nullptr || count < 2)
        return false;
    return PolyPolygon(points, &count, 1);
}

// All counts are checked before anything is drawn, so a bad one leaves the picture unchanged.
bool CCairoDC::PolyPolygon(const CPoint* points, const int* counts, int polygons)
{
    if (points == nullptr || counts == nullptr || polygons <= 0)
        return false;
    int total = 0;
    for (int i = 0; i < polygons; ++i) {
        if (counts[i] < 2)
            return false;
        total += counts[i];
    }
    const DevPoint* dev = ToDevicePoints(points, total);
    // A single polygon takes the way that can use one path for both fill and outline.
    if (polygons == 1) {
        FillAndStroke(dev, static_cast<std::size_t>(total));
        return true;
    }
    // Every outline strokes on its own, as where they overlap each covers the other.
    FillPolygons(dev, counts, polygons, GetBrush());
    for (int i = 0; i < polygons; dev += counts[i], ++i)
        StrokePath(dev, static_cast<std::size_t>(counts[i]), true);
    return true;
}

bool CCairoDC::Rectangle(int left, int top, int right, int bottom)
{
    DevPoint a;
    DevPoint b;
    ToDeviceBox({left, top}, {right, bottom}, a, b);
    if (GetPen().style == PS_INSIDEFRAME) {
        // Moves the outline inward by half the pen, so that its outer edge meets the box. The
        // limit keeps the corners from crossing: a box 4 wide with a pen of 10 is moved by 2, not
        // 5, and becomes a line.
        const double inset = std::min({PenDeviceWidth() / 2.0, (b.x - a.x) / 2.0, (b.y - a.y) / 2.0});
        a.x += inset;
        a.y += inset;
        b.x -= inset;
        b.y -= inset;
    }
    const DevPoint corners[] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    FillAndStroke(corners, 4);
    return true;
}

bool CCairoDC::Ellipse(int left, int top, int right, int bottom)
{
    // The start and end points are not read for a full ellipse, so zeros do.
    return DrawArcShape(ArcKind::Ellipse, left, top, right, bottom, 0, 0, 0, 0);
}

bool CCairoDC::Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArcShape(ArcKind::Arc, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool CCairoDC::Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArcShape(ArcKind::Pie, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

bool CCairoDC::Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd)
{
    return DrawArcShape(ArcKind::Chord, left, top, right, bottom, xStart, yStart, xEnd, yEnd);
}

// Works out the ellipse and its angles in device units, then lets cairo draw the curve if it fits
// the box; otherwise the curve is flattened to points and drawn like a polygon or chain. A shape
// out of view counts as success.
bool CCairoDC::DrawArcShape(ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye)
{
    DevPoint a;
    DevPoint b;
    ToDeviceBox({left, top}, {right, bottom}, a, b);
    EllipseGeometry e{(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (b.x - a.x) / 2.0, (b.y - a.y) / 2.0};
    if (GetPen().style == PS_INSIDEFRAME) {
        const double inset = PenDeviceWidth() / 2.0;
        e.rx = std::max(0.0, e.rx - inset);
        e.ry = std::max(0.0, e.ry - inset);
    }

    // Angles in the device's y-down frame; counter-clockwise on the device runs toward smaller
    // angles there.
    double start = 0.0;
    double sweep = 2.0 * kPi;
    if (kind != ArcKind::Ellipse) {
        const double lcx = (static_cast<double>(left) + right) / 2.0;
        const double lcy = (static_cast<double>(top) + bottom) / 2.0;
        const double sx = xs - lcx, sy = ys - lcy, ex = xe - lcx, ey = ye - lcy;
        // Both points lie in the same direction from the centre when the cross product is zero and
        // the dot product positive. The whole ellipse is then drawn: offsets (10, 0) and (20, 0)
        // give 0 and 200. Opposite directions give a negative dot product and half an ellipse.
        const bool sameRay = sx * ey - sy * ex == 0.0 && sx * ex + sy * ey > 0.0;
        const DevPoint ds = ToDevice({xs, ys});
        const DevPoint de = ToDevice({xe, ye});
        // Dividing by the radii turns the ellipse into the unit circle on which cairo's angles are
        // measured: with radii 100 and 50 an offset of (100, 50) gives pi/4. A radius of zero is
        // replaced by 1 to avoid dividing by it.
        const double rx = e.rx > 0 ? e.rx : 1.0, ry = e.ry > 0 ? e.ry : 1.0;
        start = std::atan2((ds.y - e.cy) / ry, (ds.x - e.cx) / rx);
        const double end = std::atan2((de.y - e.cy) / ry, (de.x - e.cx) / rx);
        if (!sameRay) {
            // The sweep is brought into the range above 0 up to a full turn. From the right (0) to
            // the top (-pi/2) it is pi/2, a quarter; from the top to the right it is -pi/2, which
            // becomes 3pi/2.
            sweep = start - end;
            while (sweep <= 0.0)
                sweep += 2.0 * kPi;
            while (sweep > 2.0 * kPi)
                sweep -= 2.0 * kPi;
        }
    }
    const bool closed = kind != ArcKind::Arc;
    const bool filled = closed && GetBrush().style != BS_NULL;

    Box safe;
    SafeRect(StrokeMargin(), safe.l, safe.t, safe.r, safe.b);
    const Box bounds{e.cx - e.rx, e.cy - e.ry, e.cx + e.rx, e.cy + e.ry};
    if (!bounds.Intersects(safe.l, safe.t, safe.r, safe.b))
        return true;
    // Tiny radii go the other way, as scaling by zero would put the context into a lasting error
    // state.
    const bool native = e.rx >= 0.5 && e.ry >= 0.5 && bounds.l >= safe.l && bounds.r <= safe.r && bounds.t >= safe.t &&
                        bounds.b <= safe.b;
    if (native) {
        cairo_new_path(m_cr);
        cairo_save(m_cr);
        cairo_translate(m_cr, e.cx, e.cy);
        cairo_scale(m_cr, e.rx, e.ry);
        // With a current point set, the arc begins with a line from it, which makes the first
        // straight side of the pie; closing the path makes the second.
        if (kind == ArcKind::Pie)
            cairo_move_to(m_cr, 0, 0);
        cairo_arc_negative(m_cr, 0, 0, 1, start, start - sweep);
        if (closed)
            cairo_close_path(m_cr);
        // Restoring brings back the scale but keeps the path. Stroked under the ellipse's scale,
        // the pen would be stretched with it.
        cairo_restore(m_cr);
        if (filled) {
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            NoteDrawn(cairo_fill_extents);
            FillWithBrush(m_cr, GetBrush(), GetBrush().style == BS_HATCHED ? HatchPattern(GetBrush()) : nullptr, true);
        }
        if (SetupPen())
            Stroke();
        // Clears the path that the fill kept when the null pen has drawn nothing.
        cairo_new_path(m_cr);
        return true;
    }

    std::vector<DevPoint> outline;
    // The centre comes first, so that closing the outline gives both straight sides.
    if (kind == ArcKind::Pie)
        outline.push_back({e.cx, e.cy});
    FlattenArc(e, start, sweep, safe, outline);
    if (filled) {
        const int count = static_cast<int>(outline.size());
        FillPolygons(outline.data(), &count, 1, GetBrush());
    }
    StrokePath(outline.data(), outline.size(), closed);
    return true;
}

bool CCairoDC::PolyBezier(const CPoint* points, int count)
{
    if (points == nullptr || !IsBezierCount(count))
        return false;
    std::vector<DevPoint> dev(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        dev[static_cast<std::size_t>(i)] = ToDevice(points[i]);
    Box safe;
    SafeRect(StrokeMargin(), safe.l, safe.t, safe.r, safe.b);
    // A Bézier curve stays within the box around its end and control points, so testing these
    // points is enough.
    const Box bounds = BoundsOf(dev.data(), dev.size());
    if (!bounds.Intersects(safe.l, safe.t, safe.r, safe.b))
        return true;
    if (bounds.l >= safe.l && bounds.r <= safe.r && bounds.t >= safe.t && bounds.b <= safe.b) {
        if (!SetupPen())
            return true;
        cairo_new_path(m_cr);
        cairo_move_to(m_cr, dev[0].x, dev[0].y);
        // After the first point each curve takes three: two control points and its end. Seven
        // points make two curves, at i = 1 and i = 4.
        for (std::size_t i = 1; i + 2 < dev.size(); i += 3)
            cairo_curve_to(m_cr, dev[i].x, dev[i].y, dev[i + 1].x, dev[i + 1].y, dev[i + 2].x, dev[i + 2].y);
        Stroke();
        return true;
    }
    // A curve crossing the box is turned into a chain of points, so that StrokePath can cut it and
    // keep the dashes in step.
    std::vector<DevPoint> flat{dev[0]};
    for (std::size_t i = 0; i + 3 < dev.size(); i += 3)
        FlattenBezierPiece(&dev[i], safe, 0, flat);
    StrokePath(flat.data(), flat.size(), false);
    return true;
}

// Uses the brush it is given, not the selected one, and draws no outline.
bool CCairoDC::FillRect(const CRect& rect, const CBrush& brush)
{
    DevPoint a;
    DevPoint b;
    ToDeviceBox(rect.TopLeft(), rect.BottomRight(), a, b);
    const DevPoint corners[] = {{a.x, a.y}, {b.x, a.y}, {b.x, b.y}, {a.x, b.y}};
    const int count = 4;
    FillPolygons(corners, &count, 1, brush);
    return true;
}

bool CCairoDC::DrawImage(const CRgbaImage& image, const CRect& rect)
{
    // Four bytes are needed per pixel: an image of 10 by 10 must bring at least 400.
    if (image.IsEmpty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    DeviceTarget target;
    // Tested before the surface is made, so an image out of view costs no conversion.
    if (!FindDeviceTarget(rect, target))
        return true;
    const CairoSurfacePtr surface = CreateImageSurface(image);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    PaintSurface(surface, image.width, image.height, target);
    return true;
}

bool CCairoDC::DrawSurface(cairo_surface_t* surface, const CRect& rect)
{
    const CSize size = ImageSurfaceSize(surface);
    if (size.cx <= 0)
        return false;
    DeviceTarget target;
    if (FindDeviceTarget(rect, target))
        PaintSurface(surface, size.cx, size.cy, target);
    return true;
}

// Copies pixel for pixel at a device position, without the mapping. SOURCE replaces what is there,
// transparency included; the clip still applies.
bool CCairoDC::CopySurface(cairo_surface_t* surface, CPoint deviceOrigin)
{
    const CSize size = ImageSurfaceSize(surface);
    if (size.cx <= 0)
        return false;
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, deviceOrigin.x, deviceOrigin.y, size.cx, size.cy);
    cairo_set_source_surface(m_cr, surface, deviceOrigin.x, deviceOrigin.y);
    cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
    Fill();
    cairo_restore(m_cr);
    return true;
}

// Puts a picture back over what was drawn on it. If this context restored the same picture last
// and it is unaltered since, only the box drawn on in the meantime is painted, otherwise
// everything.
bool CCairoDC::RestoreSurface(cairo_surface_t* surface, std::optional<COLORREF> background)
{
    const CSize size = ImageSurfaceSize(surface);
    if (size.cx <= 0)
        return false;
    DeviceTarget target;
    const bool visible = FindDeviceTarget(CRect(0, 0, size.cx, size.cy), target);
    // The address alone proves nothing, as the picture may have been drawn on or a new surface may
    // have the same address; in both cases the mark is missing. The mark alone would not do
    // either, as ReplaceTarget clears only the pointer.
    const bool known = m_pShown == surface && cairo_surface_get_user_data(surface, &kShownByKey) == this;
    const DrawnBox drawn = m_drawn;
    // Cleared before painting, so that the restore's own fills are not counted as drawing over the
    // picture.
    m_pShown = nullptr;
    // Whole pixels around what was drawn: inside them the paint gives what the whole one does.
    const CSize device = GetDeviceSize();
    Box put{0.0, 0.0, static_cast<double>(device.cx), static_cast<double>(device.cy)};
    if (known) {
        // A drawn span from 10.3 to 20.7 becomes 8 to 23. If nothing was drawn the box is empty
        // and both paints below are skipped.
        put = drawn.any ? Box{std::floor(drawn.l) - kDrawnMargin, std::floor(drawn.t) - kDrawnMargin,
                              std::ceil(drawn.r) + kDrawnMargin, std::ceil(drawn.b) + kDrawnMargin}
                        : Box{0.0, 0.0, 0.0, 0.0};
    }
    // The background goes first, as old drawing would otherwise remain beside a smaller picture or
    // show through its transparent pixels.
    if (background && put.r > put.l && put.b > put.t) {
        cairo_save(m_cr);
        cairo_new_path(m_cr);
        cairo_rectangle(m_cr, put.l, put.t, put.r - put.l, put.b - put.t);
        SetSourceColor(*background);
        cairo_set_operator(m_cr, CAIRO_OPERATOR_SOURCE);
        Fill();
        cairo_restore(m_cr);
    }
    if (visible && known) {
        target.visible.x = std::max(target.visible.x, put.l);
        target.visible.y = std::max(target.visible.y, put.t);
        target.visibleEnd.x = std::min(target.visibleEnd.x, put.r);
        target.visibleEnd.y = std::min(target.visibleEnd.y, put.b);
    }
    if (visible && target.visibleEnd.x > target.visible.x && target.visibleEnd.y > target.visible.y)
        PaintSurface(surface, size.cx, size.cy, target);
    // Under a clip the restore left some of the old picture; the next one is whole again.
    if (!State().clipped) {
        m_pShown = surface;
        m_drawn = DrawnBox();
        // A picture carries one mark: if a second context shows it, the first one paints it whole
        // again next time.
        cairo_surface_set_user_data(surface, &kShownByKey, this, nullptr);
    }
    return true;
}

// Both sizes are compared, as ReplaceTarget can change the surface while the device size stays.
bool CCairoDC::IsUnclippedImage(CSize size) const
{
    cairo_surface_t* target = cairo_get_target(m_cr);
    return !State().clipped && GetDeviceSize() == size && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
           ImageSurfaceSize(target) == size;
}

// Gives pen, brush and the rest of the state their defaults but keeps mapping and clip. The clip
// held by cairo therefore still matches and needs no call of OnClipChanged.
void CCairoDC::ResetDrawingState()
{
    CDeviceState fresh;
    fresh.mapping = State().mapping;
    fresh.clipped = State().clipped;
    fresh.clipLeft = State().clipLeft;
    fresh.clipTop = State().clipTop;
    fresh.clipRight = State().clipRight;
    fresh.clipBottom = State().clipBottom;
    State() = fresh;
}

void CCairoDC::Stroke()
{
    // Must come before the stroke, which uses up the path that the extents are measured from.
    NoteDrawn(cairo_stroke_extents);
    cairo_stroke(m_cr);
}

void CCairoDC::Fill()
{
    NoteDrawn(cairo_fill_extents);
    cairo_fill(m_cr);
}

// Starts with an empty box; a second call drops what was gathered so far.
void CCairoDC::TrackChangedArea()
{
    m_bTrackChanged = true;
    m_changed = DrawnBox();
}

// Returns the area changed since the last call and starts a new one; tracking goes on. The
// rectangle is empty if nothing changed within the device.
CRect CCairoDC::TakeChangedArea()
{
    const DrawnBox changed = std::exchange(m_changed, DrawnBox());
    if (!m_bTrackChanged || !changed.any)
        return CRect();
    const CSize device = GetDeviceSize();
    // Limited while still a double, since converting a value beyond the range of int is undefined.
    const auto cut = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    // On a device 100 wide, a change from 95.2 to 120 gives 93 to 100.
    CRect area(
        cut(std::floor(changed.l) - kDrawnMargin, device.cx), cut(std::floor(changed.t) - kDrawnMargin, device.cy),
        cut(std::ceil(changed.r) + kDrawnMargin, device.cx), cut(std::ceil(changed.b) + kDrawnMargin, device.cy));
    return area.Width() > 0 && area.Height() > 0 ? area : CRect();
}

// Takes cairo's stroke or fill extents of the current path. They disregard the clip, so the box
// may be larger than what really changed. Without a shown picture or tracking the measuring is
// skipped.
void CCairoDC::NoteDrawn(void (*extents)(cairo_t*, double*, double*, double*, double*))
{
    if (m_pShown == nullptr && !m_bTrackChanged)
        return;
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    extents(m_cr, &x1, &y1, &x2, &y2);
    NoteUserBox(x1, y1, x2, y2);
}

void CCairoDC::NoteUserBox(double x1, double y1, double x2, double y2)
{
    // Empty boxes add nothing, and the negated comparisons turn away NaN too.
    if ((m_pShown == nullptr && !m_bTrackChanged) || !(x2 > x1) || !(y2 > y1))
        return;
    const auto widen = [](DrawnBox& box, double x, double y) {
        // The first point replaces the box, so that its initial zeros do not pull it to the corner
        // of the device.
        if (!box.any) {
            box = {x, y, x, y, true};
            return;
        }
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        box.r = std::max(box.r, x);
        box.b = std::max(box.b, y);
    };
    // All four corners are converted, so the box holds under a turned matrix as well. The two
    // boxes are kept apart because they are emptied at different times.
    double xs[4] = {x1, x2, x2, x1};
    double ys[4] = {y1, y1, y2, y2};
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(m_cr, &xs[i], &ys[i]);
        if (m_pShown != nullptr)
            widen(m_drawn, xs[i], ys[i]);
        if (m_bTrackChanged)
            widen(m_changed, xs[i], ys[i]);
    }
}

// Gives the corners of the whole rectangle and, separately, the visible area, so that cutting does
// not alter the scale. False means that nothing is to be drawn: the rectangle is empty or out of
// view.
bool CCairoDC::FindDeviceTarget(const CRect& rect, DeviceTarget& target) const
{
    DevPoint& a = target.a;
    DevPoint& b = target.b;
    ToDeviceBox(rect.TopLeft(), rect.BottomRight(), a, b);
    if (b.x - a.x <= 0.0 || b.y - a.y <= 0.0)
        return false;
    Box visible;
    SafeRect(1.0, visible.l, visible.t, visible.r, visible.b);
    target.visible = {visible.l, visible.t};
    target.visibleEnd = {visible.r, visible.b};
    return Box{a.x, a.y, b.x, b.y}.Intersects(visible.l, visible.t, visible.r, visible.b);
}

// Needs a target that FindDeviceTarget accepted, since the scale divides by its width and height.
void CCairoDC::PaintSurface(cairo_surface_t* surface, int width, int height, const DeviceTarget& target)
{
    const DevPoint a = target.a, b = target.b;
    const CairoPatternPtr pattern(cairo_pattern_create_for_surface(surface));
    cairo_matrix_t matrix;
    // The matrix leads from device units to image pixels, the shift applied before the scale. An
    // image 200 wide shown from x = 50 to 150 has a scale of 2, and x = 60 reads pixel 20.
    cairo_matrix_init_scale(&matrix, width / (b.x - a.x), height / (b.y - a.y));
    cairo_matrix_translate(&matrix, -a.x, -a.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    // Beyond the image its edge pixels are repeated; otherwise smoothing would blend the border
    // with transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    // Only the visible part goes to cairo, so that a huge image rectangle stays in range.
    const double l = std::max(a.x, target.visible.x), t = std::max(a.y, target.visible.y);
    const double r = std::min(b.x, target.visibleEnd.x), btm = std::min(b.y, target.visibleEnd.y);
    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_rectangle(m_cr, l, t, r - l, btm - t);
    cairo_set_source(m_cr, pattern);
    Fill();
    cairo_restore(m_cr);
}
