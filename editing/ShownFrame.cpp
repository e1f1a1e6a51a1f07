/*
 * Keeps the picture last drawn for the screen, so that a drawing call can add to it without the
 * page being rendered again. Begin hands out the kept context or a new one seeded with a copy, the
 * caller draws on it, and End decides whether to keep it and what to repaint; Paint then copies
 * the kept picture to the screen. A generation number ties each Begin to its End and reveals when
 * the picture was changed or dropped in between.
 */
#include "editing/ShownFrame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include <cairo.h>

#include "drawing/ProgramData.h"
#include "editing/FuncTool.h"
#include "platform/CairoDC.h"

bool IsDrawnOn(cairo_surface_t* surface, cairo_surface_t* seed, COLORREF fill, const CRect& area)
{
    // Cairo requires a flush before the pixels are read directly, or pending drawing could be
    // missed.
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    // The area is cut to the surface: from -5 to 20 on a width of 10 becomes 0 to 10, which is 40
    // bytes a row. An area wholly outside counts as not drawn on.
    const int left = std::clamp(area.left, 0, width), right = std::clamp(area.right, 0, width);
    const int top = std::clamp(area.top, 0, height), bottom = std::clamp(area.bottom, 0, height);
    if (right <= left || bottom <= top)
        return false;
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const auto at = [left](const unsigned char* pixels, int rowStride, int y) {
        return pixels + static_cast<std::ptrdiff_t>(y) * rowStride + static_cast<std::ptrdiff_t>(left) * 4;
    };
    const auto count = static_cast<std::size_t>(right - left);
    if (seed != nullptr) {
        cairo_surface_flush(seed);
        // A seed of another size cannot be compared row by row, so the surface counts as drawn on.
        if (cairo_image_surface_get_width(seed) != width || cairo_image_surface_get_height(seed) != height)
            return true;
        const int seedStride = cairo_image_surface_get_stride(seed);
        const unsigned char* seedData = cairo_image_surface_get_data(seed);
        for (int y = top; y < bottom; ++y)
            if (std::memcmp(at(data, stride, y), at(seedData, seedStride, y), count * 4) != 0)
                return true;
        return false;
    }
    // Builds the opaque pixel as cairo stores it, with red above blue, the reverse of COLORREF:
    // RGB(1, 2, 3) becomes 0xFF010203.
    const std::uint32_t pixel = 0xFF000000u | (static_cast<std::uint32_t>(GetRValue(fill)) << 16) |
                                (static_cast<std::uint32_t>(GetGValue(fill)) << 8) | GetBValue(fill);
    for (int y = top; y < bottom; ++y) {
        const auto* pixels = reinterpret_cast<const std::uint32_t*>(at(data, stride, y));
        if (std::any_of(pixels, pixels + count, [pixel](std::uint32_t value) { return value != pixel; }))
            return true;
    }
    return false;
}

CShownFrame::Call CShownFrame::Begin(CSize size)
{
    Call call;
    call.nGeneration = m_nGeneration;
    // Held by a call but this one, the picture is being drawn on: a call nested in that one
    // draws on a copy.
    if (m_pShown != nullptr && m_pShown.use_count() == 1 && m_pShown->GetDeviceSize() == size) {
        // Sharing the pointer raises its use count to 2, which is how a nested Begin sees that the
        // picture is taken.
        call.dc = m_pShown;
        call.bShown = true;
        call.dc->ResetState();
        call.dc->TrackChangedArea();
        return call;
    }
    std::unique_ptr<CCairoDC> dc = CCairoDC::CreateImage(size.cx, size.cy, 96, kPageSurroundColor);
    // The call goes back without a context, and End answers it with nothing to repaint.
    if (!dc)
        return call;
    if (m_pShown != nullptr && m_pShown->GetDeviceSize() == size)
        call.seed = m_pShown->ShareImage();
    else if (PageScreenImage.Width() == size.cx && PageScreenImage.Height() == size.cy)
        call.seed = PageScreenImage;
    if (!call.seed.IsEmpty())
        dc->CopySurface(call.seed.Surface(), CPoint(0, 0));
    // Tracking starts after the seed is copied, so the copy itself does not count as a change.
    dc->TrackChangedArea();
    call.dc = std::move(dc);
    return call;
}

CShownFrame::Repaint CShownFrame::End(Call call)
{
    Repaint repaint;
    if (call.dc == nullptr)
        return repaint;
    // Two nested calls both begin at generation 5. The inner End raises it to 6, so the outer one
    // no longer matches and the whole window is painted anew.
    if (call.nGeneration != m_nGeneration) {
        // What the call drew on may not be what the screen shows any more.
        Drop();
        repaint.bWhole = true;
        return repaint;
    }
    ++m_nGeneration;
    const CRect changed = call.dc->TakeChangedArea();
    if (call.bShown) {
        repaint.area = changed;
        return repaint;
    }
    // An untouched context shows nothing new: the picture on the screen stays, and without one
    // the next paint renders the page.
    if (!IsDrawnOn(cairo_get_target(call.dc->GetCairo()), call.seed.Surface(), kPageSurroundColor, changed))
        return repaint;
    m_pShown = std::move(call.dc);
    // The screen may not have shown the seed: all of the new picture goes up.
    repaint.bWhole = true;
    return repaint;
}

void CShownFrame::Drop()
{
    // Raised even when no picture is kept, so that a call already under way is turned down by End.
    ++m_nGeneration;
    m_pShown.reset();
}

void CShownFrame::Paint(CCairoDC& screen, const CRect& area) const
{
    if (m_pShown == nullptr || area.IsRectEmpty())
        return;
    const int saved = screen.SaveDC();
    // The units are set before the clip, whose rectangle is read in them; the restore below undoes
    // both for the caller.
    SetDeviceUnits(screen);
    screen.IntersectClipRect(area.left, area.top, area.right, area.bottom);
    screen.CopySurface(cairo_get_target(m_pShown->GetCairo()), CPoint(0, 0));
    screen.RestoreDC(saved);
}

CRgbaImage CShownFrame::GetImage() const { return m_pShown != nullptr ? m_pShown->GetImage() : CRgbaImage(); }
