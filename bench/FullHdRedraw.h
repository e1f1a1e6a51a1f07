#pragma once

#include <benchmark/benchmark.h>

#include <memory>

#include "drawing/Paper.h"
#include "platform/CairoDC.h"

inline const CRect kFullHd(0, 0, 1920, 1080);

// The whole page redrawn into a full-HD image over the views' grey, as a page view repaints it.
inline void TimeFullHdRedraw(benchmark::State& state, CVoPaper& sheet, int items)
{
    auto dc = CCairoDC::CreateImage(kFullHd.Width(), kFullHd.Height(), 96, RGB(150, 150, 150));
    for (auto _ : state) {
        sheet.DrawPage(*dc, kFullHd, false, false);
        cairo_surface_flush(cairo_get_target(dc->GetCairo()));
    }
    state.SetItemsProcessed(state.iterations() * items);
}

// A plain cairo baseline's target: the full-HD image with the page drawn once into it, so that
// the page's own mapping is in force, and the page's white sheet as plain cairo fills it.
struct PlainCairoPage {
    std::unique_ptr<CCairoDC> dc;
    CGdiMapping mapping;
    cairo_t* cr = nullptr;
    CSize page;

    explicit PlainCairoPage(CVoPaper& sheet)
        : dc(CCairoDC::CreateImage(kFullHd.Width(), kFullHd.Height(), 96, RGB(150, 150, 150)))
    {
        sheet.DrawPage(*dc, kFullHd, false, false);
        mapping = dc->GetMapping();
        cr = dc->GetCairo();
        page = sheet.GetPageSize();
    }

    // The white sheet, the pens' round joins and caps set, and the path of the sheet's edge
    // kept for a caller that strokes it.
    void FillSheet() const
    {
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        double l, t, r, b;
        mapping.ToDeviceBox(CPoint(0, 0), CPoint(page.cx, page.cy), l, t, r, b);
        cairo_rectangle(cr, l, t, r - l, b - t);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
    }
};
