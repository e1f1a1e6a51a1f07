/*
 * Holds a picture as a cairo surface, as pixels, or as both. Pixels and Surface each make the
 * missing form from the other on request and keep it, even through a const image. TakeSoleSurface
 * gives the surface up for new drawing.
 */
#include "platform/SurfaceImage.h"

#include <utility>

CSurfaceImage::CSurfaceImage(CRgbaImage image)
{
    if (image.IsEmpty())
        return;
    m_width = image.width;
    m_height = image.height;
    m_pixels = std::move(image);
}

CSurfaceImage::CSurfaceImage(CairoSurfacePtr surface)
{
    const CSize size = ImageSurfaceSize(surface);
    if (size.cx <= 0)
        return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24)
        return;
    // Drawing still pending in cairo must reach the surface's memory before its pixels are read.
    cairo_surface_flush(surface);
    m_width = size.cx;
    m_height = size.cy;
    m_surface = std::move(surface);
}

CSurfaceImage::CSurfaceImage(const CSurfaceImage& other)
    : m_width(other.m_width),
      m_height(other.m_height),
      m_surface(other.m_surface != nullptr ? cairo_surface_reference(other.m_surface) : nullptr),
      m_pixels(other.m_pixels)
{
}

CSurfaceImage& CSurfaceImage::operator=(const CSurfaceImage& other)
{
    if (this != &other)
        *this = CSurfaceImage(other);
    return *this;
}

const CRgbaImage& CSurfaceImage::Pixels() const
{
    if (!m_pixels)
        m_pixels = m_surface != nullptr ? ImageOfSurface(m_surface) : CRgbaImage();
    return *m_pixels;
}

cairo_surface_t* CSurfaceImage::Surface() const
{
    if (m_surface == nullptr && m_pixels && !m_pixels->IsEmpty())
        m_surface = CreateImageSurface(*m_pixels);
    // A surface in an error state stays held, so later calls give null without another attempt.
    if (m_surface == nullptr || cairo_surface_status(m_surface) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return m_surface;
}

CairoSurfacePtr CSurfaceImage::TakeSoleSurface(int width, int height)
{
    // A copy of this image holds a second reference, and the count of 2 then refuses the surface.
    if (m_surface == nullptr || cairo_surface_get_reference_count(m_surface) != 1 || m_width != width ||
        m_height != height || cairo_image_surface_get_format(m_surface) != CAIRO_FORMAT_ARGB32)
        return CairoSurfacePtr();
    // Moved out before the reset, which would otherwise release it; the reset also drops pixels
    // that new drawing would make stale.
    CairoSurfacePtr surface = std::move(m_surface);
    *this = CSurfaceImage();
    return surface;
}
