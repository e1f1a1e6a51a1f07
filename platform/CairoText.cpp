// CCairoDC: text laid out by pango, its faces, metrics and extents.
#include "platform/CairoDC.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>
#include <utility>

#include <pango/pangocairo.h>

#include "platform/CairoGeometry.h"

namespace {

using namespace cairo_geometry;

using PangoFontMapPtr = OwnedHandle<PangoFontMap, g_object_unref>;
using PangoContextPtr = OwnedHandle<PangoContext, g_object_unref>;
using PangoLayoutPtr = OwnedHandle<PangoLayout, g_object_unref>;
using PangoAttrListPtr = OwnedHandle<PangoAttrList, pango_attr_list_unref>;
using PangoFontMetricsPtr = OwnedHandle<PangoFontMetrics, pango_font_metrics_unref>;
using PangoFontDescriptionPtr = OwnedHandle<PangoFontDescription, pango_font_description_free>;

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

}  // namespace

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
