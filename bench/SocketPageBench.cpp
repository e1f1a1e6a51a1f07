/*
 * Times the redraw of one page of 5000 tagged sockets twice, through the page's own drawing code
 * and through direct cairo and pango calls, and counts the pixels in which the two pictures
 * differ. Sockets() computes the positions and texts that both sides draw, so a change there moves
 * them together. SocketPage() turns them into drawing objects that both benchmarks share. The
 * shapes, in contrast, are written out twice, in SocketPage() and in the baseline's loop, and have
 * to be changed in step.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <pango/pangocairo.h>

#include "bench/FullHdRedraw.h"
#include "drawing/DataEllipse.h"
#include "drawing/DataLine.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "platform/CairoDC.h"

namespace {

constexpr int kMm = UnitsPerMm;
// With kColumns this makes 50 rows. At a pitch of 235 mm the last centre lies at 99 * 235 + 200 =
// 23465 mm and 49 * 235 + 200 = 11715 mm, inside the sheet of 24000 x 12000 mm; changing either
// count needs this sum again.
constexpr int kSockets = 5000;
constexpr int kColumns = 100;
constexpr int kRadius = 60 * kMm;
// In page units as it stands, not in millimetres like the lengths around it.
constexpr int kPenWidth = 500;
constexpr int kTagHeight = 25 * kMm;

struct Tag {
    std::string text;
    CPoint anchor;
};

struct Socket {
    CPoint centre;
    std::array<Tag, 3> tags;
};

// The sockets of an installation page of 24 x 12 m as a planner tags them: its name (one of
// its own), its circuit (one of twelve) and its fixing height (the same for all).
std::vector<Socket> Sockets()
{
    std::vector<Socket> sockets;
    for (int i = 0; i < kSockets; ++i) {
        Socket socket;
        // The remainder gives the column and the quotient the row: socket 250 falls in column 50
        // of row 2, centred at 11950 mm, 670 mm.
        socket.centre = CPoint((i % kColumns) * 235 * kMm + 200 * kMm, (i / kColumns) * 235 * kMm + 200 * kMm);
        const CPoint c = socket.centre;
        // The anchors lie 70 mm to the right, clear of the 60 mm radius, and 30 mm apart, which
        // leaves 5 mm between texts 25 mm high. Socket 12 gets X13 and, the circuits starting
        // over, W1.
        socket.tags = {Tag{"X" + std::to_string(i + 1), CPoint(c.x + 70 * kMm, c.y + 30 * kMm)},
                       Tag{"W" + std::to_string(i % 12 + 1), CPoint(c.x + 70 * kMm, c.y)},
                       Tag{"h 300mm", CPoint(c.x + 70 * kMm, c.y - 30 * kMm)}};
        sockets.push_back(std::move(socket));
    }
    return sockets;
}

// The page of the bundled socket outlet symbol (a half circle on a bar with a lead), each
// instance with its three tags.
CVoPaper& SocketPage()
{
    // Built at the first call and kept until the process exits, so repeated calls of a benchmark
    // function find it ready.
    static const std::unique_ptr<CVoPaper> page = [] {
        auto sheet = std::make_unique<CVoPaper>();
        sheet->SetPageSize(24000 * kMm, 12000 * kMm);
        sheet->SetGridOn(false);
        int id = 0;
        for (const Socket& socket : Sockets()) {
            const CPoint c = socket.centre;
            auto symbol = std::make_unique<CVoDataCollection>();
            symbol->SetDataID(DATAID_SYMBOL_INSTANCE);
            // Ids count from 0, one less than the number in the name tag: X1 has id 0.
            symbol->SetComponentID(id++);
            symbol->SetReferencePoint(c);
            auto arc = std::make_unique<CVoDataEllipse>();
            arc->m_ptReference = c;
            arc->m_nRadiusX = arc->m_nRadiusY = kRadius;
            arc->m_dStartAngle = 0.0;
            arc->m_dEndAngle = 180.0;
            arc->SetPenWidth(kPenWidth);
            symbol->AddData(std::move(arc));
            auto bar = std::make_unique<CVoDataLine>();
            bar->SetStart(c.x - kRadius, c.y);
            bar->SetEnd(c.x + kRadius, c.y);
            bar->SetPenWidth(kPenWidth);
            symbol->AddData(std::move(bar));
            auto lead = std::make_unique<CVoDataLine>();
            lead->SetStart(c.x, c.y);
            lead->SetEnd(c.x, c.y - kRadius);
            lead->SetPenWidth(kPenWidth);
            symbol->AddData(std::move(lead));
            for (const Tag& tag : socket.tags) {
                auto text = CVoDataText::CreateText(tag.text, tag.anchor.x, tag.anchor.y, kTagHeight, HALIGN_LEFT,
                                                    VALIGN_BOTTOM);
                text->SetDataID(DATAID_TAG_TEXT);
                symbol->AddData(std::move(text));
            }
            sheet->AddObject(std::move(symbol));
        }
        return sheet;
    }();
    return *page;
}

// The page is an argument, so it is built before the timing helper is entered.
void BM_RedrawSocketPage5000(benchmark::State& state) { TimeFullHdRedraw(state, SocketPage(), kSockets); }
BENCHMARK(BM_RedrawSocketPage5000)->Unit(benchmark::kMillisecond);

// The tag font as a plain pango program sets it up once: the face the page's texts resolve to,
// laid out at an em of 100 units without kerning or ligatures, with unhinted metrics.
struct PlainTextSetup {
    // The members are initialised in this order, and the context is made from the font map above
    // it.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    PangoFontDescription* description = pango_font_description_new();
    PangoAttrList* attributes = pango_attr_list_new();
    double ascent = 0.0;
    double descent = 0.0;
    double averageWidth = 0.0;

    PlainTextSetup()
    {
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_cairo_context_set_resolution(context, 72.0);
        // Advances stay fractional; rounded to whole units at this small em, they would be scaled
        // up with their error and shift the letters.
        pango_context_set_round_glyph_positions(context, FALSE);
        pango_font_description_set_family(description, CCairoDC::ResolveFaceName("Arial").c_str());
        pango_font_description_set_weight(description, PANGO_WEIGHT_NORMAL);
        // An absolute size is in device units instead of points, so the em is 100 whatever the
        // resolution.
        pango_font_description_set_absolute_size(description, 100 * PANGO_SCALE);
        // The list takes ownership of the attribute, so only the list is released later.
        pango_attr_list_insert(attributes, pango_attr_font_features_new("kern 0, liga 0, clig 0"));
        PangoFontMetrics* metrics = pango_context_get_metrics(context, description, nullptr);
        ascent = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
        descent = static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
        pango_font_metrics_unref(metrics);
        // The width a font's width is stretched to: the classic weighting of the letters.
        static const int weights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                        56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
        // Layout() reads the description and attributes, so both must be complete before this
        // loop. Index 26 is the space, with the largest weight.
        for (int i = 0; i < 27; ++i) {
            const char c = i < 26 ? static_cast<char>('a' + i) : ' ';
            PangoLayout* layout = Layout(std::string(1, c));
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            averageWidth += static_cast<double>(logical.width) / PANGO_SCALE * weights[i];
            g_object_unref(layout);
        }
        // The 27 weights add up to 1000. A letter 55 units wide with weight 100 contributes 5.5 to
        // the average.
        averageWidth /= 1000.0;
    }
    ~PlainTextSetup()
    {
        pango_attr_list_unref(attributes);
        pango_font_description_free(description);
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    PlainTextSetup(const PlainTextSetup&) = delete;
    PlainTextSetup& operator=(const PlainTextSetup&) = delete;

    // The caller owns the returned layout and must release it with g_object_unref.
    PangoLayout* Layout(const std::string& text) const
    {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_font_description(layout, description);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_attributes(layout, attributes);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }
};

struct PlainText {
    PangoLayout* layout = nullptr;
    double baseline = 0.0;
};

// Baseline: the same page with plain cairo and pango on the page's mapping, each distinct tag
// text laid out once before the frames and kept: the white sheet, then every socket's curve,
// bar and lead with the pen's round caps, and its three tags scaled onto their anchors.
void BM_SocketPage5000PlainCairo(benchmark::State& state)
{
    CVoPaper& sheet = SocketPage();
    const PlainCairoPage target(sheet);
    const CGdiMapping& mapping = target.mapping;
    cairo_t* cr = target.cr;
    const std::vector<Socket> sockets = Sockets();
    const PlainTextSetup setup;
    std::unordered_map<std::string, PlainText> texts;
    for (const Socket& socket : sockets)
        for (const Tag& tag : socket.tags)
            if (!texts.contains(tag.text)) {
                // The map holds the only reference to the layout. Without the check above, emplace
                // would refuse a repeated text and its new layout would be lost.
                PlainText laidOut{setup.Layout(tag.text)};
                laidOut.baseline = static_cast<double>(pango_layout_get_baseline(laidOut.layout)) / PANGO_SCALE;
                texts.emplace(tag.text, laidOut);
            }
    // A positive height is the cell's; the width stretches the average letter to 0.4 of it.
    const double em = kTagHeight / ((setup.ascent + setup.descent) / 100.0);
    // If ascent and descent add up to 125 and the average width is 50, the em is 20 mm, the
    // average letter 10 mm wide, and the stretch 25 * 0.4 / 10 = 1.
    const double stretch = kTagHeight * 0.4 / (setup.averageWidth * em / 100.0);
    const double kx = em / 100.0 * stretch * std::fabs(mapping.ScaleX());
    const double ky = em / 100.0 * std::fabs(mapping.ScaleY());
    // However small the page is shown, the pen stays at least one pixel wide.
    const double penWidth = std::max(1.0, kPenWidth * std::fabs(mapping.ScaleX()));
    const double radius = kRadius * std::fabs(mapping.ScaleX());
    for (auto _ : state) {
        target.FillSheet();
        cairo_new_path(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        for (const Socket& socket : sockets) {
            double x = mapping.ToDeviceX(socket.centre.x), y = mapping.ToDeviceY(socket.centre.y);
            cairo_set_line_width(cr, penWidth);
            // The last tag leaves a current point, which cairo_restore does not undo; without a
            // new sub-path the arc would be joined to it by a line.
            cairo_new_sub_path(cr);
            // Device y grows downwards, so the angle runs negative to put the half circle above
            // the bar, and the lead below goes to y + radius.
            cairo_arc_negative(cr, x, y, radius, 0.0, -M_PI);
            cairo_move_to(cr, x - radius, y);
            cairo_line_to(cr, x + radius, y);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + radius);
            cairo_stroke(cr);
            for (const Tag& tag : socket.tags) {
                const PlainText& text = texts.find(tag.text)->second;
                x = mapping.ToDeviceX(tag.anchor.x);
                y = mapping.ToDeviceY(tag.anchor.y);
                // Keeps the text's translation and scale from reaching the next tag and the next
                // socket's lines.
                cairo_save(cr);
                cairo_translate(cr, x, y);
                cairo_scale(cr, kx, ky);
                // Pango places the layout's top at the current point. Moving it up by baseline and
                // descent puts the bottom of the cell on the anchor, as VALIGN_BOTTOM asks.
                cairo_move_to(cr, 0.0, -setup.descent - text.baseline);
                pango_cairo_show_layout(cr, text.layout);
                cairo_restore(cr);
            }
        }
        // Completes pending drawing inside the timed iteration.
        cairo_surface_flush(cairo_get_target(cr));
    }
    // The two pictures pixel for pixel: how many pixels differ, and by at most how much.
    auto program = CCairoDC::CreateImage(kFullHd.Width(), kFullHd.Height(), 96, RGB(150, 150, 150));
    // Runs after the timed loop, while the baseline's surface still holds its last frame.
    sheet.DrawPage(*program, kFullHd, false, false);
    cairo_surface_t* a = cairo_get_target(cr);
    cairo_surface_t* p = cairo_get_target(program->GetCairo());
    cairo_surface_flush(a);
    cairo_surface_flush(p);
    std::int64_t differing = 0;
    int largest = 0;
    // One stride serves both images, which therefore need the same width and pixel format.
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* pa = cairo_image_surface_get_data(a);
    const unsigned char* pp = cairo_image_surface_get_data(p);
    for (int row = 0; row < kFullHd.Height(); ++row)
        for (int column = 0; column < kFullHd.Width() * 4; column += 4) {
            // The largest of three channel differences stands for the pixel, the fourth byte being
            // left out: 3, 0 and 7 count as one differing pixel with difference 7.
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel)
                difference = std::max(
                    difference, std::abs(pa[row * stride + column + channel] - pp[row * stride + column + channel]));
            differing += difference > 0 ? 1 : 0;
            largest = std::max(largest, difference);
        }
    state.counters["differing_pixels"] = static_cast<double>(differing);
    state.counters["largest_difference"] = largest;
    for (auto& entry : texts)
        g_object_unref(entry.second.layout);
    // Makes the reported rate sockets per second, not frames.
    state.SetItemsProcessed(state.iterations() * kSockets);
}
BENCHMARK(BM_SocketPage5000PlainCairo)->Unit(benchmark::kMillisecond);

}  // namespace
