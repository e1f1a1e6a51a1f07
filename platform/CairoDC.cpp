#include "platform/CairoDC.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <utility>

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <pango/pangocairo.h>

#include "platform/ClipSegment.h"

namespace {

using PangoFontMapPtr = OwnedHandle<PangoFontMap, g_object_unref>;
using PangoContextPtr = OwnedHandle<PangoContext, g_object_unref>;
using PangoLayoutPtr = OwnedHandle<PangoLayout, g_object_unref>;
using PangoAttrListPtr = OwnedHandle<PangoAttrList, pango_attr_list_unref>;
using PangoFontMetricsPtr = OwnedHandle<PangoFontMetrics, pango_font_metrics_unref>;
using PangoFontDescriptionPtr = OwnedHandle<PangoFontDescription, pango_font_description_free>;

constexpr double kPi = 3.14159265358979323846;
// Curves are flattened to this distance (device units) where cairo cannot draw them itself.
constexpr double kFlatness = 0.05;
// Beyond this many device units from the visible area geometry is cut off.
constexpr double kExtraMargin = 16.0;
// Text is laid out with an em of this many units and scaled to its size.
constexpr double kReferenceEm = 100.0;
// Glyphs larger than this (device units) are not drawn: the font rasteriser fails on them, and
// a failure would stop all further drawing on the cairo context.
constexpr double kMaxGlyphEm = 16384.0;
// Glyphs smaller than this (device units) are not drawn: nothing of them would show.
constexpr double kMinGlyphEm = 0.1;
// Glyphs larger than this (device units) are filled as outlines: the glyph cache would
// rasterise each one whole, at a cost of seconds and hundreds of megabytes per repaint, while a
// filled outline costs no more than the part of the target it covers.
constexpr double kMaxCachedGlyphEm = 256.0;
constexpr double kMinStretch = 1.0 / 64.0;
constexpr double kMaxStretch = 64.0;
// A font of height 0 gets a cell of this many logical units.
constexpr int kDefaultCellHeight = 16;

using DevPoint = CCairoDC::DevPoint;

// Marks an image surface with the context that restored it whole last; a context drawing on the
// surface takes the mark away, as the image is no longer what that context was shown.
constexpr cairo_user_data_key_t kShownByKey{};

void ForgetShown(cairo_surface_t* surface)
{
    if (surface != nullptr && cairo_surface_get_user_data(surface, &kShownByKey) != nullptr)
        cairo_surface_set_user_data(surface, &kShownByKey, nullptr, nullptr);
}

// Antialiasing reaches into the pixel that a shape's edge crosses; a pixel more is kept for the
// rounding of glyph outlines and curve flattening.
constexpr int kDrawnMargin = 2;

struct Box {
    double l, t, r, b;
    bool Intersects(double bl, double bt, double br, double bb) const noexcept
    {
        return bl <= r && br >= l && bt <= b && bb >= t;
    }
};

bool Contains(const Box& outer, const Box& inner) noexcept
{
    return inner.l >= outer.l && inner.r <= outer.r && inner.t >= outer.t && inner.b <= outer.b;
}

Box BoundsOf(const DevPoint* p, std::size_t n) noexcept
{
    Box box{p[0].x, p[0].y, p[0].x, p[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        box.l = std::min(box.l, p[i].x);
        box.r = std::max(box.r, p[i].x);
        box.t = std::min(box.t, p[i].y);
        box.b = std::max(box.b, p[i].y);
    }
    return box;
}

// The part [t0, t1] of the segment a-b inside the box, false when none.
bool ClipSegment(DevPoint a, DevPoint b, const Box& box, double& t0, double& t1) noexcept
{
    return ::ClipSegment(a.x, a.y, b.x, b.y, box.l, box.t, box.r, box.b, t0, t1);
}

struct SubPath {
    std::vector<DevPoint> points;
    double startDistance = 0.0;
};

// Cuts a chain of segments to the box; returns the visible runs with their distance along the
// chain (for the dash phase). untouched tells whether the whole chain lies inside.
std::vector<SubPath> ClipChain(const std::vector<DevPoint>& pts, const Box& box, bool& untouched)
{
    std::vector<SubPath> runs;
    untouched = true;
    SubPath current;
    double distance = 0.0;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        const DevPoint a = pts[i];
        const DevPoint b = pts[i + 1];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        double t0, t1;
        if (ClipSegment(a, b, box, t0, t1)) {
            const DevPoint pa{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)};
            const DevPoint pb{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)};
            if (t0 > 0.0 || t1 < 1.0)
                untouched = false;
            if (current.points.empty() || t0 > 0.0) {
                if (!current.points.empty())
                    runs.push_back(std::move(current));
                current = SubPath{};
                current.points.push_back(pa);
                current.startDistance = distance + t0 * length;
            }
            current.points.push_back(pb);
            if (t1 < 1.0) {
                runs.push_back(std::move(current));
                current = SubPath{};
            }
        } else {
            untouched = false;
            if (!current.points.empty()) {
                runs.push_back(std::move(current));
                current = SubPath{};
            }
        }
        distance += length;
    }
    if (!current.points.empty())
        runs.push_back(std::move(current));
    return runs;
}

// Sutherland-Hodgman against the box. Parts outside fold onto the box edges, which keeps the
// fill (even-odd and winding alike) of everything inside the box.
std::vector<DevPoint> ClipPolygon(const DevPoint* input, std::size_t count, const Box& box)
{
    std::vector<DevPoint> pts(input, input + count);
    std::vector<DevPoint> out;
    for (int edge = 0; edge < 4 && !pts.empty(); ++edge) {
        auto inside = [&](const DevPoint& p) {
            switch (edge) {
            case 0:
                return p.x >= box.l;
            case 1:
                return p.x <= box.r;
            case 2:
                return p.y >= box.t;
            default:
                return p.y <= box.b;
            }
        };
        auto cross = [&](const DevPoint& a, const DevPoint& b) {
            double t = 0.0;
            switch (edge) {
            case 0:
                t = (box.l - a.x) / (b.x - a.x);
                return DevPoint{box.l, a.y + t * (b.y - a.y)};
            case 1:
                t = (box.r - a.x) / (b.x - a.x);
                return DevPoint{box.r, a.y + t * (b.y - a.y)};
            case 2:
                t = (box.t - a.y) / (b.y - a.y);
                return DevPoint{a.x + t * (b.x - a.x), box.t};
            default:
                t = (box.b - a.y) / (b.y - a.y);
                return DevPoint{a.x + t * (b.x - a.x), box.b};
            }
        };
        out.clear();
        out.reserve(pts.size() + 4);
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const DevPoint& cur = pts[i];
            const DevPoint& prev = pts[(i + pts.size() - 1) % pts.size()];
            const bool curIn = inside(cur);
            const bool prevIn = inside(prev);
            if (curIn) {
                if (!prevIn)
                    out.push_back(cross(prev, cur));
                out.push_back(cur);
            } else if (prevIn) {
                out.push_back(cross(prev, cur));
            }
        }
        pts.swap(out);
    }
    return pts;
}

struct EllipseGeometry {
    double cx, cy, rx, ry;
    DevPoint At(double a) const noexcept { return {cx + rx * std::cos(a), cy + ry * std::sin(a)}; }
};

// Appends the end point of the arc piece from angle a down to angle b (|a - b| <= pi / 2),
// subdividing only where the piece comes near the box: far pieces become their chord, which
// lies within the piece's hull and so stays outside as well.
void FlattenArcPiece(const EllipseGeometry& e, double a, double b, const Box& box, int depth,
                     std::vector<DevPoint>& out)
{
    const double half = (a - b) / 2.0;
    const double mid = (a + b) / 2.0;
    const double c = std::cos(half);
    const DevPoint pa = e.At(a);
    const DevPoint pb = e.At(b);
    const DevPoint tip{e.cx + e.rx * std::cos(mid) / c, e.cy + e.ry * std::sin(mid) / c};
    const DevPoint hull[3] = {pa, pb, tip};
    const Box bounds = BoundsOf(hull, 3);
    const bool flat = std::max(e.rx, e.ry) * (1.0 - c) <= kFlatness;
    if (depth >= 48 || flat || !bounds.Intersects(box.l, box.t, box.r, box.b)) {
        out.push_back(pb);
        return;
    }
    FlattenArcPiece(e, a, mid, box, depth + 1, out);
    FlattenArcPiece(e, mid, b, box, depth + 1, out);
}

void FlattenArc(const EllipseGeometry& e, double start, double sweep, const Box& box, std::vector<DevPoint>& out)
{
    const int pieces = std::max(1, static_cast<int>(std::ceil(sweep / (kPi / 2.0) - 1e-9)));
    const double step = sweep / pieces;
    out.push_back(e.At(start));
    for (int k = 0; k < pieces; ++k)
        FlattenArcPiece(e, start - k * step, start - (k + 1) * step, box, 0, out);
}

void FlattenBezierPiece(const DevPoint p[4], const Box& box, int depth, std::vector<DevPoint>& out)
{
    const Box bounds = BoundsOf(p, 4);
    const double d1 = std::hypot(p[1].x - (2 * p[0].x + p[3].x) / 3, p[1].y - (2 * p[0].y + p[3].y) / 3);
    const double d2 = std::hypot(p[2].x - (p[0].x + 2 * p[3].x) / 3, p[2].y - (p[0].y + 2 * p[3].y) / 3);
    if (depth >= 48 || std::max(d1, d2) <= kFlatness || !bounds.Intersects(box.l, box.t, box.r, box.b)) {
        out.push_back(p[3]);
        return;
    }
    auto mid = [](DevPoint a, DevPoint b) { return DevPoint{(a.x + b.x) / 2, (a.y + b.y) / 2}; };
    const DevPoint p01 = mid(p[0], p[1]), p12 = mid(p[1], p[2]), p23 = mid(p[2], p[3]);
    const DevPoint p012 = mid(p01, p12), p123 = mid(p12, p23);
    const DevPoint m = mid(p012, p123);
    const DevPoint left[4] = {p[0], p01, p012, m};
    const DevPoint right[4] = {m, p123, p23, p[3]};
    FlattenBezierPiece(left, box, depth + 1, out);
    FlattenBezierPiece(right, box, depth + 1, out);
}

std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Metrics of a face at the reference em.
struct FaceMetrics {
    double ascent = 0.0;
    double descent = 0.0;
    // Average character width by the classic weighting of the lower-case letters and the blank,
    // the measure the original platform stretches a font's width to; fonts that are metric
    // copies of each other give the same number.
    double averageWidth = 0.0;
};

class TextEngine {
public:
    static TextEngine& Get()
    {
        thread_local TextEngine engine;
        return engine;
    }

    TextEngine() : m_fontMap(pango_cairo_font_map_new()), m_context(pango_font_map_create_context(m_fontMap))
    {
        const CairoFontOptionsPtr options(cairo_font_options_create());
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(m_context, options);
        pango_cairo_context_set_resolution(m_context, 72.0);
        pango_context_set_round_glyph_positions(m_context, FALSE);

        PangoFontFamily** families = nullptr;
        int count = 0;
        pango_font_map_list_families(m_fontMap, &families, &count);
        for (int i = 0; i < count; ++i) {
            const char* name = pango_font_family_get_name(families[i]);
            if (name != nullptr)
                m_families.emplace(Lower(name), name);
        }
        g_free(families);
    }
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    bool IsKnownFace(const std::string& face, std::string* family) const
    {
        static const std::map<std::string, std::string> substitutes = {
            {"arial", "Liberation Sans"},  {"helvetica", "Liberation Sans"},   {"times new roman", "Liberation Serif"},
            {"times", "Liberation Serif"}, {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"},
        };
        const std::string key = Lower(face);
        if (auto it = substitutes.find(key); it != substitutes.end()) {
            if (family)
                *family = it->second;
            return true;
        }
        if (auto it = m_families.find(key); it != m_families.end()) {
            if (family)
                *family = it->second;
            return true;
        }
        return false;
    }

    std::string Family(const std::string& face) const
    {
        std::string family;
        if (!IsKnownFace(face, &family))
            family = "DejaVu Sans";
        return family;
    }

    const PangoFontDescription* Description(const CFont& font)
    {
        const std::string family = Family(font.faceName);
        const int weight = std::clamp(font.weight <= 0 ? FW_NORMAL : font.weight, 100, 1000);
        const std::string key = family + '\n' + std::to_string(weight) + (font.italic ? "i" : "r");
        auto it = m_descriptions.find(key);
        if (it != m_descriptions.end())
            return it->second;
        PangoFontDescriptionPtr desc(pango_font_description_new());
        pango_font_description_set_family(desc, family.c_str());
        pango_font_description_set_weight(desc, static_cast<PangoWeight>(weight));
        pango_font_description_set_style(desc, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        pango_font_description_set_absolute_size(desc, kReferenceEm * PANGO_SCALE);
        return m_descriptions.emplace(key, std::move(desc)).first->second;
    }

    // A single-line layout of the text at the reference em, without kerning or ligatures (the
    // original platform's text output uses neither).
    PangoLayoutPtr Layout(const CFont& font, std::string_view text)
    {
        PangoLayoutPtr layout(pango_layout_new(m_context));
        pango_layout_set_font_description(layout, Description(font));
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        const PangoAttrListPtr attrs(pango_attr_list_new());
        pango_attr_list_insert(attrs, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
        if (font.underline)
            pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.strikeOut)
            pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attrs);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }

    static double LayoutWidth(PangoLayout* layout)
    {
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }

    // A text laid out once at the reference em. The layout does not depend on the size, the
    // angle or the mapping (they are applied by the context's transformation), so a page's
    // texts are laid out on its first frame and kept for every frame after it.
    struct ShapedText {
        PangoLayoutPtr layout;
        double width = 0.0;
        double baseline = 0.0;
    };

    struct FaceStyle {
        const FaceMetrics* metrics = nullptr;
        std::unordered_map<std::string, ShapedText, TextHash, std::equal_to<>> texts;
    };

    // The style of the font's face, weight, slant and lines; the font last asked for is kept,
    // since a page draws run after run of texts in one font.
    FaceStyle& Style(const CFont& font)
    {
        if (m_lastStyle != nullptr && SameStyle(font, m_lastFont))
            return *m_lastStyle;
        const PangoFontDescription* desc = Description(font);
        char* descText = pango_font_description_to_string(desc);
        std::string key = descText;
        g_free(descText);
        key += font.underline ? "\nu" : "\n";
        key += font.strikeOut ? "s" : "";
        auto it = m_styles.find(key);
        if (it == m_styles.end()) {
            it = m_styles.emplace(std::move(key), FaceStyle{}).first;
            it->second.metrics = &Metrics(font);
        }
        m_lastFont = font;
        m_lastStyle = &it->second;
        return it->second;
    }

    const ShapedText& Shaped(FaceStyle& style, const CFont& font, std::string_view text)
    {
        if (auto it = style.texts.find(text); it != style.texts.end())
            return it->second;
        // Texts that change (a dimension being dragged, a counter) must not grow the cache
        // without bound; a page's own texts are laid out again on the next frame.
        if (++m_shapedCount > kMaxShapedTexts) {
            for (auto& entry : m_styles)
                entry.second.texts.clear();
            m_shapedCount = 1;
        }
        ShapedText shaped;
        shaped.layout = Layout(font, text);
        shaped.width = LayoutWidth(shaped.layout);
        shaped.baseline = static_cast<double>(pango_layout_get_baseline(shaped.layout)) / PANGO_SCALE;
        return style.texts.emplace(std::string(text), std::move(shaped)).first->second;
    }

    const FaceMetrics& Metrics(const CFont& font)
    {
        const PangoFontDescription* desc = Description(font);
        char* descText = pango_font_description_to_string(desc);
        std::string key = descText;
        g_free(descText);
        auto it = m_metrics.find(key);
        if (it != m_metrics.end())
            return it->second;

        FaceMetrics m;
        const PangoFontMetricsPtr metrics(pango_context_get_metrics(m_context, desc, nullptr));
        m.ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
        m.descent = static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
        if (m.ascent + m.descent <= 0.0) {
            m.ascent = 0.9 * kReferenceEm;
            m.descent = 0.2 * kReferenceEm;
        }
        static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                        56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
        CFont plain;
        plain.faceName = font.faceName;
        plain.weight = font.weight;
        plain.italic = font.italic;
        double sum = 0.0;
        for (int i = 0; i < 27; ++i) {
            const char c = i < 26 ? static_cast<char>('a' + i) : ' ';
            sum += LayoutWidth(Layout(plain, std::string_view(&c, 1))) * weights[i];
        }
        m.averageWidth = sum / 1000.0;
        if (m.averageWidth <= 0.0)
            m.averageWidth = 0.45 * kReferenceEm;
        return m_metrics.emplace(std::move(key), m).first->second;
    }

private:
    static bool SameStyle(const CFont& a, const CFont& b)
    {
        return a.weight == b.weight && a.italic == b.italic && a.underline == b.underline &&
               a.strikeOut == b.strikeOut && a.faceName == b.faceName;
    }

    static constexpr std::size_t kMaxShapedTexts = 50000;

    PangoFontMapPtr m_fontMap;
    PangoContextPtr m_context;
    std::unordered_map<std::string, std::string> m_families;
    std::unordered_map<std::string, PangoFontDescriptionPtr> m_descriptions;
    std::unordered_map<std::string, FaceMetrics> m_metrics;
    // Node-based maps: the metrics and styles handed out stay where they are as others are added.
    std::unordered_map<std::string, FaceStyle> m_styles;
    std::size_t m_shapedCount = 0;
    CFont m_lastFont;
    FaceStyle* m_lastStyle = nullptr;
};

// Size of the font's em in logical units and its horizontal stretch.
struct FontScale {
    double em;
    double stretch;
};

FontScale ScaleOf(const CFont& font, const FaceMetrics& m)
{
    const double cell = (m.ascent + m.descent) / kReferenceEm;
    double em;
    if (font.height < 0)
        em = -static_cast<double>(font.height);
    else if (font.height > 0)
        em = font.height / cell;
    else
        em = kDefaultCellHeight / cell;
    double stretch = 1.0;
    if (font.width != 0)
        stretch = std::fabs(static_cast<double>(font.width)) / (m.averageWidth * em / kReferenceEm);
    // Glyphs distorted beyond this make the font rasteriser fail, which would stop all drawing.
    stretch = std::clamp(stretch, kMinStretch, kMaxStretch);
    return {em, stretch};
}

void SetColor(cairo_t* cr, COLORREF color)
{
    cairo_set_source_rgb(cr, GetRValue(color) / 255.0, GetGValue(color) / 255.0, GetBValue(color) / 255.0);
}

}  // namespace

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
    ForgetShown(cairo_get_target(m_cr));
}

CCairoDC::~CCairoDC()
{
    cairo_restore(m_cr);
    cairo_restore(m_cr);
    if (m_ownedSurface != nullptr && !m_finished)
        Finish();
}

std::unique_ptr<CCairoDC> CCairoDC::CreateImage(int width, int height, int pixelsPerInch, COLORREF background,
                                                CairoSurfacePtr reused)
{
    if (width <= 0 || height <= 0 || width > 32767 || height > 32767)
        return nullptr;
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
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    return std::unique_ptr<CCairoDC>(
        new CCairoDC(std::move(cr), std::move(surface), CSize(width, height), pixelsPerInch, pixelsPerInch, false));
}

std::unique_ptr<CCairoDC> CCairoDC::CreateVectorFile(cairo_surface_t* (*create)(const char*, double, double),
                                                     const std::string& path, double widthMm, double heightMm,
                                                     int pixelsPerInch, bool printing)
{
    if (!(widthMm > 0) || !(heightMm > 0) || pixelsPerInch <= 0)
        return nullptr;
    CairoSurfacePtr surface(create(path.c_str(), widthMm / 25.4 * 72.0, heightMm / 25.4 * 72.0));
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    CairoPtr cr(cairo_create(surface));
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

CSurfaceImage CCairoDC::ShareImage()
{
    cairo_surface_t* surface = cairo_get_target(m_cr);
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    return CSurfaceImage(CairoSurfacePtr(cairo_surface_reference(surface)));
}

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
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
}

bool CCairoDC::IsOk() const
{
    return cairo_status(m_cr) == CAIRO_STATUS_SUCCESS &&
           cairo_surface_status(cairo_get_target(m_cr)) == CAIRO_STATUS_SUCCESS;
}

std::string CCairoDC::GetErrorText() const
{
    cairo_status_t status = cairo_status(m_cr);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(cairo_get_target(m_cr));
    return cairo_status_to_string(status);
}

CairoSurfacePtr CCairoDC::ReplaceTarget(CairoSurfacePtr surface)
{
    cairo_restore(m_cr);
    cairo_restore(m_cr);
    m_cr = CairoPtr(cairo_create(surface));
    ForgetShown(surface);
    m_pShown = nullptr;
    if (m_bTrackChanged) {
        const CSize device = GetDeviceSize();
        m_changed = {0.0, 0.0, static_cast<double>(device.cx), static_cast<double>(device.cy), true};
    }
    CairoSurfacePtr previous = std::exchange(m_ownedSurface, std::move(surface));
    m_finished = false;
    cairo_save(m_cr);
    cairo_save(m_cr);
    OnClipChanged();
    return previous;
}

bool CCairoDC::EndPage()
{
    if (m_finished)
        return false;
    cairo_show_page(m_cr);
    return IsOk();
}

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

double CCairoDC::PenDeviceWidth() const noexcept
{
    const double w = std::fabs(GetPen().width * GetMapping().ScaleX());
    const CSize size = GetDeviceSize();
    // A pen wider than a few times the device covers it anyway; the cap keeps cairo in range.
    const double cap = 4.0 * (size.cx + size.cy) + 64.0;
    return std::clamp(w, 1.0, cap);
}

double CCairoDC::StrokeMargin() const noexcept { return PenDeviceWidth() / 2.0 + kExtraMargin; }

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
    const CPen& pen = GetPen();
    if (pen.style == PS_NULL)
        return false;
    const double width = PenDeviceWidth();
    SetSourceColor(pen.color);
    // Styled pens are dashed only one device pixel wide; wider ones draw solid.
    const bool styled = pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT && width <= 1.0;
    // Most objects of a page draw with the line state of the one before; cairo keeps it.
    const AppliedPen applied{width, styled ? pen.style : PS_SOLID};
    if (m_appliedPen == applied)
        return true;
    m_appliedPen = applied;
    cairo_set_line_width(m_cr, width);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    if (!styled) {
        cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_dash(m_cr, nullptr, 0, 0.0);
        return true;
    }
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
    default:
        break;
    }
    // The patterns are in screen pixels; finer devices stretch them so they look alike.
    const double unit = std::max(1.0, GetPixelsPerInchX() / 96.0);
    double scaled[6];
    for (int i = 0; i < count; ++i)
        scaled[i] = pattern[i] * unit;
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_BUTT);
    cairo_set_dash(m_cr, scaled, count, 0.0);
    return true;
}

cairo_pattern_t* CCairoDC::HatchPattern(const CBrush& brush)
{
    const bool opaque = GetBkMode() == OPAQUE;
    const COLORREF bk = GetBkColor();
    for (const HatchEntry& h : m_hatches)
        if (h.hatch == brush.hatch && h.color == brush.color && h.opaque == opaque && (!opaque || h.bkColor == bk))
            return h.pattern;
    // An 8-pixel cell at screen resolution, scaled with the device resolution.
    const double unit = std::max(1.0, GetPixelsPerInchX() / 96.0);
    const int n = std::max(8, static_cast<int>(std::lround(8 * unit)));
    const int t = std::max(1, static_cast<int>(std::lround(unit)));
    const CairoSurfacePtr cell(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, n, n));
    unsigned char* data = cairo_image_surface_get_data(cell);
    const int stride = cairo_image_surface_get_stride(cell);
    const std::uint32_t ink = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(brush.color)) << 16) |
                              (static_cast<std::uint32_t>(GetGValue(brush.color)) << 8) | GetBValue(brush.color);
    const std::uint32_t back = opaque ? 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(bk)) << 16) |
                                            (static_cast<std::uint32_t>(GetGValue(bk)) << 8) | GetBValue(bk)
                                      : 0u;
    for (int y = 0; y < n; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < n; ++x) {
            const bool h = (y + t / 2) % n < t;
            const bool v = (x + t / 2) % n < t;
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
    cairo_surface_mark_dirty(cell);
    CairoPatternPtr pattern(cairo_pattern_create_for_surface(cell));
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    return m_hatches.emplace_back(HatchEntry{brush.hatch, brush.color, opaque, bk, std::move(pattern)}).pattern;
}

namespace {

// Fills the current path with the brush; keeps the path when preserve is set.
void FillWithBrush(cairo_t* cr, const CBrush& brush, cairo_pattern_t* hatch, bool preserve)
{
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

void CCairoDC::AppendPolygon(const DevPoint* points, std::size_t count)
{
    cairo_move_to(m_cr, points[0].x, points[0].y);
    for (std::size_t i = 1; i < count; ++i)
        cairo_line_to(m_cr, points[i].x, points[i].y);
    cairo_close_path(m_cr);
}

void CCairoDC::FillPolygons(const DevPoint* points, const int* counts, int polygons, const CBrush& brush)
{
    if (brush.style == BS_NULL)
        return;
    Box box;
    SafeRect(kExtraMargin, box.l, box.t, box.r, box.b);
    cairo_new_path(m_cr);
    bool any = false;
    const DevPoint* polygon = points;
    for (int k = 0; k < polygons; polygon += counts[k], ++k) {
        const auto count = static_cast<std::size_t>(counts[k]);
        if (count < 2)
            continue;
        const Box bounds = BoundsOf(polygon, count);
        if (!bounds.Intersects(box.l, box.t, box.r, box.b))
            continue;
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
    cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
    NoteDrawn(cairo_fill_extents);
    FillWithBrush(m_cr, brush, brush.style == BS_HATCHED ? HatchPattern(brush) : nullptr, false);
}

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
            if (SetupPen())
                Stroke();
            else
                cairo_new_path(m_cr);
            return;
        }
    }
    const int polygonCount = static_cast<int>(count);
    FillPolygons(points, &polygonCount, 1, brush);
    StrokePath(points, count, true);
}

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
    std::vector<DevPoint> chain(points, points + count);
    if (closed)
        chain.push_back(points[0]);
    bool untouched = false;
    const std::vector<SubPath> runs = ClipChain(chain, box, untouched);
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
        if (dashCount > 0) {
            // Each run strokes on its own, so that the dashes keep the phase of the whole chain.
            cairo_set_dash(m_cr, dashes, dashCount, run.startDistance);
            Stroke();
        }
    }
    if (dashCount == 0)
        Stroke();
    else
        m_appliedPen.reset();
}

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
        const bool sameRay = sx * ey - sy * ex == 0.0 && sx * ex + sy * ey > 0.0;
        const DevPoint ds = ToDevice({xs, ys});
        const DevPoint de = ToDevice({xe, ye});
        const double rx = e.rx > 0 ? e.rx : 1.0, ry = e.ry > 0 ? e.ry : 1.0;
        start = std::atan2((ds.y - e.cy) / ry, (ds.x - e.cx) / rx);
        const double end = std::atan2((de.y - e.cy) / ry, (de.x - e.cx) / rx);
        if (!sameRay) {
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
    const bool native = e.rx >= 0.5 && e.ry >= 0.5 && bounds.l >= safe.l && bounds.r <= safe.r && bounds.t >= safe.t &&
                        bounds.b <= safe.b;
    if (native) {
        cairo_new_path(m_cr);
        cairo_save(m_cr);
        cairo_translate(m_cr, e.cx, e.cy);
        cairo_scale(m_cr, e.rx, e.ry);
        if (kind == ArcKind::Pie)
            cairo_move_to(m_cr, 0, 0);
        cairo_arc_negative(m_cr, 0, 0, 1, start, start - sweep);
        if (closed)
            cairo_close_path(m_cr);
        cairo_restore(m_cr);
        if (filled) {
            cairo_set_fill_rule(m_cr, CAIRO_FILL_RULE_EVEN_ODD);
            NoteDrawn(cairo_fill_extents);
            FillWithBrush(m_cr, GetBrush(), GetBrush().style == BS_HATCHED ? HatchPattern(GetBrush()) : nullptr, true);
        }
        if (SetupPen())
            Stroke();
        cairo_new_path(m_cr);
        return true;
    }

    std::vector<DevPoint> outline;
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
    const Box bounds = BoundsOf(dev.data(), dev.size());
    if (!bounds.Intersects(safe.l, safe.t, safe.r, safe.b))
        return true;
    if (bounds.l >= safe.l && bounds.r <= safe.r && bounds.t >= safe.t && bounds.b <= safe.b) {
        if (!SetupPen())
            return true;
        cairo_new_path(m_cr);
        cairo_move_to(m_cr, dev[0].x, dev[0].y);
        for (std::size_t i = 1; i + 2 < dev.size(); i += 3)
            cairo_curve_to(m_cr, dev[i].x, dev[i].y, dev[i + 1].x, dev[i + 1].y, dev[i + 2].x, dev[i + 2].y);
        Stroke();
        return true;
    }
    std::vector<DevPoint> flat{dev[0]};
    for (std::size_t i = 0; i + 3 < dev.size(); i += 3)
        FlattenBezierPiece(&dev[i], safe, 0, flat);
    StrokePath(flat.data(), flat.size(), false);
    return true;
}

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

CSize CCairoDC::MeasureText(const CFont& font, std::string_view text)
{
    TextEngine& engine = TextEngine::Get();
    TextEngine::FaceStyle& style = engine.Style(font);
    const FaceMetrics& m = *style.metrics;
    const FontScale scale = ScaleOf(font, m);
    const double k = scale.em / kReferenceEm;
    double width = 0.0;
    if (!text.empty()) {
        width = engine.Shaped(style, font, text).width;
    }
    return {CGdiMapping::Round(width * k * scale.stretch), CGdiMapping::Round((m.ascent + m.descent) * k)};
}

std::string CCairoDC::ResolveFaceName(const std::string& faceName) { return TextEngine::Get().Family(faceName); }

bool CCairoDC::FindFontFace(const std::string& faceName, CFont& font)
{
    if (faceName.empty() || !TextEngine::Get().IsKnownFace(faceName, nullptr))
        return false;
    font = CFont{};
    font.faceName = faceName;
    return true;
}

CSize CCairoDC::GetTextExtent(std::string_view text) const { return MeasureText(GetFont(), text); }

bool CCairoDC::FindFont(const std::string& faceName, CFont& font) const { return FindFontFace(faceName, font); }

bool CCairoDC::TextOut(int x, int y, std::string_view text)
{
    if (text.empty())
        return true;
    const CFont& font = GetFont();
    TextEngine& engine = TextEngine::Get();
    TextEngine::FaceStyle& style = engine.Style(font);
    const FaceMetrics& m = *style.metrics;
    const FontScale scale = ScaleOf(font, m);
    const CGdiMapping& mapping = GetMapping();
    const double kx = scale.em / kReferenceEm * scale.stretch * std::fabs(mapping.ScaleX());
    const double ky = scale.em / kReferenceEm * std::fabs(mapping.ScaleY());
    if (!(std::min(kx, ky) * kReferenceEm >= kMinGlyphEm) || std::max(kx, ky) * kReferenceEm > kMaxGlyphEm)
        return true;

    const unsigned align = GetTextAlign();
    double ybase = m.ascent;
    if ((align & TA_VERTICAL_MASK) == TA_BASELINE)
        ybase = 0.0;
    else if ((align & TA_VERTICAL_MASK) == TA_BOTTOM)
        ybase = -m.descent;

    double degrees = font.escapement / 10.0;
    if (mapping.IsMirrored())
        degrees = -degrees;
    const double angle = degrees * kPi / 180.0;
    const DevPoint anchor = ToDevice({x, y});
    Box visible;
    SafeRect(1.0, visible.l, visible.t, visible.r, visible.b);

    // A level text above or below the visible area is skipped before it is laid out: its
    // height is the font's, whatever the text says.
    if (angle == 0.0) {
        const double top = anchor.y + (ybase - m.ascent) * ky, bottom = anchor.y + (ybase + m.descent) * ky;
        if (bottom < visible.t || top > visible.b)
            return true;
    }

    const TextEngine::ShapedText& shaped = engine.Shaped(style, font, text);
    PangoLayout* layout = shaped.layout;
    const double width = shaped.width;
    const double baseline = shaped.baseline;
    double xoff = 0.0;
    if ((align & TA_HORIZONTAL_MASK) == TA_CENTER)
        xoff = -width / 2.0;
    else if ((align & TA_HORIZONTAL_MASK) == TA_RIGHT)
        xoff = -width;

    // Skip text wholly outside the visible area.
    const double c = angle == 0.0 ? 1.0 : std::cos(angle), s = angle == 0.0 ? 0.0 : std::sin(angle);
    const double lx[2] = {xoff, xoff + width};
    const double ly[2] = {ybase - m.ascent, ybase + m.descent};
    DevPoint corners[4];
    for (int i = 0; i < 4; ++i) {
        const double px = lx[i & 1] * kx, py = ly[i >> 1] * ky;
        corners[i] = {anchor.x + px * c + py * s, anchor.y - px * s + py * c};
    }
    const Box bounds = BoundsOf(corners, 4);
    if (!bounds.Intersects(visible.l, visible.t, visible.r, visible.b))
        return true;

    cairo_save(m_cr);
    cairo_new_path(m_cr);
    cairo_translate(m_cr, anchor.x, anchor.y);
    cairo_rotate(m_cr, -angle);
    cairo_scale(m_cr, kx, ky);
    if (GetBkMode() == OPAQUE) {
        SetSourceColor(GetBkColor());
        cairo_rectangle(m_cr, xoff, ybase - m.ascent, width, m.ascent + m.descent);
        Fill();
    }
    SetSourceColor(GetTextColor());
    cairo_move_to(m_cr, xoff, ybase - baseline);
    if (std::max(kx, ky) * kReferenceEm > kMaxCachedGlyphEm) {
        pango_cairo_layout_path(m_cr, layout);
        Fill();
    } else {
        if (m_pShown != nullptr || m_bTrackChanged) {
            // Glyphs may reach past the layout's logical box (overhangs, accents): both count.
            PangoRectangle ink;
            PangoRectangle logical;
            pango_layout_get_extents(layout, &ink, &logical);
            double x0 = 0.0, y0 = 0.0;
            cairo_get_current_point(m_cr, &x0, &y0);
            const double left = std::min(ink.x, logical.x), top = std::min(ink.y, logical.y);
            const double right = std::max(ink.x + ink.width, logical.x + logical.width);
            const double bottom = std::max(ink.y + ink.height, logical.y + logical.height);
            NoteUserBox(x0 + left / PANGO_SCALE, y0 + top / PANGO_SCALE, x0 + right / PANGO_SCALE,
                        y0 + bottom / PANGO_SCALE);
        }
        pango_cairo_show_layout(m_cr, layout);
    }
    cairo_restore(m_cr);
    return true;
}

bool CCairoDC::DrawImage(const CRgbaImage& image, const CRect& rect)
{
    if (image.IsEmpty() || image.pixels.size() < static_cast<std::size_t>(image.width) * image.height * 4)
        return false;
    DeviceTarget target;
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

bool CCairoDC::RestoreSurface(cairo_surface_t* surface, std::optional<COLORREF> background)
{
    const CSize size = ImageSurfaceSize(surface);
    if (size.cx <= 0)
        return false;
    DeviceTarget target;
    const bool visible = FindDeviceTarget(CRect(0, 0, size.cx, size.cy), target);
    const bool known = m_pShown == surface && cairo_surface_get_user_data(surface, &kShownByKey) == this;
    const DrawnBox drawn = m_drawn;
    m_pShown = nullptr;
    // Whole pixels around what was drawn: inside them the paint gives what the whole one does.
    const CSize device = GetDeviceSize();
    Box put{0.0, 0.0, static_cast<double>(device.cx), static_cast<double>(device.cy)};
    if (known) {
        put = drawn.any ? Box{std::floor(drawn.l) - kDrawnMargin, std::floor(drawn.t) - kDrawnMargin,
                              std::ceil(drawn.r) + kDrawnMargin, std::ceil(drawn.b) + kDrawnMargin}
                        : Box{0.0, 0.0, 0.0, 0.0};
    }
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
        cairo_surface_set_user_data(surface, &kShownByKey, this, nullptr);
    }
    return true;
}

bool CCairoDC::IsUnclippedImage(CSize size) const
{
    cairo_surface_t* target = cairo_get_target(m_cr);
    return !State().clipped && GetDeviceSize() == size && cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE &&
           ImageSurfaceSize(target) == size;
}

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
    NoteDrawn(cairo_stroke_extents);
    cairo_stroke(m_cr);
}

void CCairoDC::Fill()
{
    NoteDrawn(cairo_fill_extents);
    cairo_fill(m_cr);
}

void CCairoDC::TrackChangedArea()
{
    m_bTrackChanged = true;
    m_changed = DrawnBox();
}

CRect CCairoDC::TakeChangedArea()
{
    const DrawnBox changed = std::exchange(m_changed, DrawnBox());
    if (!m_bTrackChanged || !changed.any)
        return CRect();
    const CSize device = GetDeviceSize();
    const auto cut = [](double value, int limit) {
        return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(limit)));
    };
    CRect area(
        cut(std::floor(changed.l) - kDrawnMargin, device.cx), cut(std::floor(changed.t) - kDrawnMargin, device.cy),
        cut(std::ceil(changed.r) + kDrawnMargin, device.cx), cut(std::ceil(changed.b) + kDrawnMargin, device.cy));
    return area.Width() > 0 && area.Height() > 0 ? area : CRect();
}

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
    if ((m_pShown == nullptr && !m_bTrackChanged) || !(x2 > x1) || !(y2 > y1))
        return;
    const auto widen = [](DrawnBox& box, double x, double y) {
        if (!box.any) {
            box = {x, y, x, y, true};
            return;
        }
        box.l = std::min(box.l, x);
        box.t = std::min(box.t, y);
        box.r = std::max(box.r, x);
        box.b = std::max(box.b, y);
    };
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

void CCairoDC::PaintSurface(cairo_surface_t* surface, int width, int height, const DeviceTarget& target)
{
    const DevPoint a = target.a, b = target.b;
    const CairoPatternPtr pattern(cairo_pattern_create_for_surface(surface));
    cairo_matrix_t matrix;
    cairo_matrix_init_scale(&matrix, width / (b.x - a.x), height / (b.y - a.y));
    cairo_matrix_translate(&matrix, -a.x, -a.y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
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
