#pragma once

#include <filesystem>
#include <string>

#include "drawing/Paper.h"
#include "platform/CairoDC.h"
#include "platform/Types.h"

// Renders a sheet the way the page views and the printing code do, for golden images and for
// looking at a page while writing a test: into an image of the view's size over the views' grey,
// into a PNG file, or printed into a one-page PDF.
namespace render_sheet {

inline constexpr COLORREF kViewBackground = RGB(150, 150, 150);

inline CRgbaImage RenderImage(CVoPaper& sheet, int width, int height, bool bDim = false)
{
    auto dc = CCairoDC::CreateImage(width, height, 96, kViewBackground);
    if (!dc)
        return {};
    sheet.DrawPage(*dc, CRect(0, 0, width, height), bDim, false);
    return dc->GetImage();
}

inline bool RenderPng(CVoPaper& sheet, const std::filesystem::path& path, int width, int height, bool bDim = false)
{
    auto dc = CCairoDC::CreateImage(width, height, 96, kViewBackground);
    if (!dc)
        return false;
    sheet.DrawPage(*dc, CRect(0, 0, width, height), bDim, false);
    return dc->WritePng(path.string());
}

// A printer page of the given size; bFit prints the whole sheet whatever the view shows.
inline bool RenderPdf(CVoPaper& sheet, const std::filesystem::path& path, double widthMm, double heightMm,
                      bool bFit = true, int pixelsPerInch = 300)
{
    auto dc = CCairoDC::CreatePdf(path.string(), widthMm, heightMm, pixelsPerInch, true);
    if (!dc)
        return false;
    const CSize device = dc->GetDeviceSize();
    sheet.DrawPage(*dc, CRect(0, 0, device.cx, device.cy), false, bFit);
    return dc->Finish();
}

}  // namespace render_sheet
