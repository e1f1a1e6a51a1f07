#pragma once

#include <vector>

#include <cairo.h>

#include "platform/CairoDC.h"

// A printer's device context that keeps each page, up to its EndPage, as the cairo vectors drawn
// on it: the pages are drawn once, before the print dialog asks for a printer, and a printout
// then plays page i onto the printer's context at whatever resolution the printer has.
class CPageRecordingDC final : public CCairoDC {
public:
    // Pages of deviceSize device units of pixelsPerInch.
    CPageRecordingDC(CSize deviceSize, int pixelsPerInch);

    bool EndPage() override;
    int GetPageCount() const noexcept { return static_cast<int>(m_pages.size()); }
    // The page scaled, its proportions kept, and centred into the rectangle of cr's user units;
    // false for an index outside the pages, an empty rectangle or a cairo error.
    bool PlayPage(int nIndex, cairo_t* cr, const CRect& rect) const;

private:
    // Takes over the surface, a new page of the size.
    CPageRecordingDC(cairo_surface_t* surface, CSize deviceSize, int pixelsPerInch);

    std::vector<CairoSurfacePtr> m_pages;
};
