#include <gtest/gtest.h>

#include <cairo-pdf.h>
#include <cairo.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "platform/CairoHandles.h"
#include "platform/PageRecordingDC.h"

#include "support/CommandOutput.h"

namespace fs = std::filesystem;

namespace {

constexpr CSize kPage(400, 200);
const COLORREF kPageColours[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200)};

// Page i: a block of its colour in its own quarter of the sheet and its name as text, y up as on
// the sheets, with the mapping set once before the first page.
void RecordThreePages(CPageRecordingDC& dc)
{
    dc.SetMapMode(MM_ISOTROPIC);
    dc.SetViewportOrg(0, kPage.cy);
    dc.SetWindowExt(kPage.cx, kPage.cy);
    dc.SetViewportExt(kPage.cx, -kPage.cy);
    for (int page = 0; page < 3; ++page) {
        dc.StartPage();
        dc.SelectPen(CPen(PS_SOLID, 0, kPageColours[page]));
        dc.SelectBrush(CBrush::Solid(kPageColours[page]));
        dc.Rectangle(page * 100, 100, page * 100 + 100, 200);
        dc.SetBkMode(TRANSPARENT);
        dc.TextOut(20, 60, "Foglio " + std::to_string(page + 1));
        dc.EndPage();
    }
}

std::uint32_t PixelAt(cairo_surface_t* surface, int x, int y)
{
    cairo_surface_flush(surface);
    const unsigned char* row = cairo_image_surface_get_data(surface) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface);
    return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFF;
}

std::uint32_t Rgb(COLORREF colour)
{
    return (static_cast<std::uint32_t>(GetRValue(colour)) << 16) |
           (static_cast<std::uint32_t>(GetGValue(colour)) << 8) | static_cast<std::uint32_t>(GetBValue(colour));
}

// A white image of the size with page nIndex played into the rectangle.
CairoSurfacePtr PlayOntoImage(const CPageRecordingDC& dc, int nIndex, CSize size, const CRect& rect, bool* played)
{
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy));
    const CairoPtr cr(cairo_create(surface));
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    *played = dc.PlayPage(nIndex, cr, rect);
    return surface;
}

TEST(PageRecordingDC, EachEndPageKeepsOnePageThatPlaysScaledAndCentredIntoTheRectangle)
{
    CPageRecordingDC dc(kPage, 96);
    EXPECT_TRUE(dc.IsPrinting()) << "the pages are drawn as for the printer";
    EXPECT_EQ(dc.GetPageCount(), 0);
    RecordThreePages(dc);
    ASSERT_EQ(dc.GetPageCount(), 3);

    struct Case {
        int nPage;
        CSize image;
        CRect rect;
        // Where a pixel of the page's own block lands, and one of a block of another page.
        CPoint inside;
        CPoint outside;
    };
    const Case cases[] = {
        // Half size: the block of page 1 is x 50..100, y 0..50.
        {1, {200, 100}, {0, 0, 200, 100}, {75, 25}, {25, 25}},
        // A rectangle twice as wide as the page: the page, 200 x 100, sits in its middle.
        {2, {400, 100}, {0, 0, 400, 100}, {100 + 125, 25}, {100 + 75, 25}},
        // An offset rectangle as a printer's margins give it.
        {0, {240, 140}, {20, 20, 220, 120}, {20 + 25, 20 + 25}, {20 + 75, 20 + 25}},
    };
    for (const Case& test : cases) {
        bool played = false;
        const CairoSurfacePtr image = PlayOntoImage(dc, test.nPage, test.image, test.rect, &played);
        ASSERT_TRUE(played) << test.nPage;
        EXPECT_EQ(PixelAt(image, test.inside.x, test.inside.y), Rgb(kPageColours[test.nPage])) << test.nPage;
        EXPECT_EQ(PixelAt(image, test.outside.x, test.outside.y), 0xFFFFFFu)
            << "page " << test.nPage << " shows no other page's block";
        EXPECT_EQ(PixelAt(image, 0, test.image.cy - 1), 0xFFFFFFu) << "nothing outside the page";
    }
}

TEST(PageRecordingDC, APageOutsideTheRecordedOnesOrAnEmptyRectanglePlaysNothing)
{
    CPageRecordingDC dc(kPage, 96);
    RecordThreePages(dc);
    for (const auto& [index, rect] : {std::pair{-1, CRect(0, 0, 200, 100)}, std::pair{3, CRect(0, 0, 200, 100)},
                                      std::pair{0, CRect(0, 0, 0, 100)}, std::pair{0, CRect(10, 10, 10, 50)}}) {
        bool played = true;
        const CairoSurfacePtr image = PlayOntoImage(dc, index, {200, 100}, rect, &played);
        EXPECT_FALSE(played) << index;
        EXPECT_EQ(PixelAt(image, 75, 25), 0xFFFFFFu) << index;
    }
}

// What poppler reads as the text of a PDF file's page.
std::string PdfPageText(const fs::path& pdf, int nPage)
{
    const std::string command =
        "pdftotext -f " + std::to_string(nPage) + " -l " + std::to_string(nPage) + " '" + pdf.string() + "' -";
    return CommandOutput(command);
}

TEST(PageRecordingDC, PagesPlayedOntoAPrintersPdfKeepTheirTextAsText)
{
    CPageRecordingDC dc(kPage, 96);
    RecordThreePages(dc);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "platform";
    fs::create_directories(folder);
    const fs::path pdf = folder / "recorded-pages.pdf";
    {
        // A printer's context in points, played in the reverse order.
        const CairoSurfacePtr surface(cairo_pdf_surface_create(pdf.c_str(), 842, 595));
        const CairoPtr cr(cairo_create(surface));
        for (int page = 2; page >= 0; --page) {
            EXPECT_TRUE(dc.PlayPage(page, cr, CRect(20, 20, 822, 575)));
            cairo_show_page(cr);
        }
        cairo_surface_finish(surface);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    }
    for (int page = 1; page <= 3; ++page) {
        // Played in reverse: the file's page 1 is the third page recorded.
        const std::string text = PdfPageText(pdf, page);
        for (int recorded = 1; recorded <= 3; ++recorded) {
            const bool found = text.find("Foglio " + std::to_string(recorded)) != std::string::npos;
            EXPECT_EQ(found, recorded == 4 - page) << "page " << page << " of the file: " << text;
        }
    }
}

}  // namespace
