/*
 * Records pages as cairo recording surfaces and replays them scaled. Drawing goes to one open
 * surface; EndPage swaps in a fresh one and appends the finished one to m_pages, where PlayPage
 * finds it by index. What is drawn after the last EndPage is therefore not playable.
 */
#include "platform/PageRecordingDC.h"

#include <algorithm>
#include <cstddef>
#include <utility>

namespace {

cairo_surface_t* NewPageSurface(CSize size)
{
    const cairo_rectangle_t extents{0, 0, static_cast<double>(size.cx), static_cast<double>(size.cy)};
    return cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
}

}  // namespace

CPageRecordingDC::CPageRecordingDC(CSize deviceSize, int pixelsPerInch)
    : CPageRecordingDC(NewPageSurface(deviceSize), deviceSize, pixelsPerInch)
{
}

CPageRecordingDC::CPageRecordingDC(cairo_surface_t* surface, CSize deviceSize, int pixelsPerInch)
    : CCairoDC(CairoPtr(cairo_create(surface)), CairoSurfacePtr(surface), deviceSize, pixelsPerInch, pixelsPerInch,
               true)
{
}

bool CPageRecordingDC::EndPage()
{
    CairoSurfacePtr page = ReplaceTarget(CairoSurfacePtr(NewPageSurface(GetDeviceSize())));
    cairo_surface_flush(page);
    const bool ok = cairo_surface_status(page) == CAIRO_STATUS_SUCCESS;
    // A failed page is stored as well, so that indexes keep matching the EndPage calls.
    m_pages.push_back(std::move(page));
    return ok && IsOk();
}

bool CPageRecordingDC::PlayPage(int nIndex, cairo_t* cr, const CRect& rect) const
{
    const CSize size = GetDeviceSize();
    if (nIndex < 0 || nIndex >= GetPageCount() || rect.Width() <= 0 || rect.Height() <= 0 || size.cx <= 0 ||
        size.cy <= 0)
        return false;
    // The smaller ratio fits both ways: a page of 1000 by 2000 in a rectangle of 500 by 500 gets
    // 0.25, covers 250 by 500 and starts 125 from the left.
    const double scale =
        std::min(static_cast<double>(rect.Width()) / size.cx, static_cast<double>(rect.Height()) / size.cy);
    cairo_save(cr);
    cairo_translate(cr, rect.left + (rect.Width() - size.cx * scale) / 2,
                    rect.top + (rect.Height() - size.cy * scale) / 2);
    cairo_scale(cr, scale, scale);
    cairo_rectangle(cr, 0, 0, size.cx, size.cy);
    cairo_clip(cr);
    cairo_set_source_surface(cr, m_pages[static_cast<std::size_t>(nIndex)], 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    // Cairo errors stick to the context, so one check covers all the calls above.
    return cairo_status(cr) == CAIRO_STATUS_SUCCESS;
}
