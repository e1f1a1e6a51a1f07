/*
 * Converts between straight-alpha RGBA bytes and the 32-bit pixel words of cairo image surfaces,
 * and measures such surfaces. Both conversions go row by row through the surface's stride and
 * flush it before touching its memory. Reading back what was written can differ slightly for
 * translucent pixels, since premultiplied 8-bit values keep fewer steps.
 */
#include "platform/CairoHandles.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

CSize ImageSurfaceSize(cairo_surface_t* surface)
{
    if (surface == nullptr || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (width <= 0 || height <= 0)
        return {};
    return {width, height};
}

CairoSurfacePtr CreateImageSurface(const CRgbaImage& image)
{
    CairoSurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height));
    // On failure cairo returns a surface in an error state, not null; it goes to the caller, who
    // has to check its status.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height; ++y) {
        // The stride may exceed four bytes per pixel. A pixel is one native-endian word, so
        // writing whole words gives the right byte order on every machine.
        auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* px = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
            const unsigned alpha = px[3];
            // Adding 127 rounds to the nearest value: 200 at alpha 128 becomes 25727 / 255 = 100.
            // Alpha 0 turns every colour into 0.
            auto pre = [alpha](unsigned v) { return (v * alpha + 127) / 255; };
            row[x] = (alpha << 24) | (pre(px[0]) << 16) | (pre(px[1]) << 8) | pre(px[2]);
        }
    }
    // Tells cairo that the pixels changed behind its back, so that it drops anything cached from
    // them.
    cairo_surface_mark_dirty(surface);
    return surface;
}

CRgbaImage ImageOfSurface(cairo_surface_t* surface)
{
    if (cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE)
        return {};
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    CRgbaImage image(w, h);
    // Finished surfaces have no data any more.
    if (data == nullptr || (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24))
        return image;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
        std::uint8_t* rowOut = &image.pixels[static_cast<std::size_t>(y) * w * 4];
        // Rendered pages are opaque almost everywhere: such a row needs no division and no
        // branch, which lets the compiler vectorise it.
        std::uint32_t alphas = 0xFF000000u;
        // The top byte of an RGB24 pixel is undefined and must not be read as alpha, so alphas
        // stays at opaque. For ARGB32, one translucent pixel clears a bit and sends the row to the
        // slower loop.
        if (format == CAIRO_FORMAT_ARGB32) {
            for (int x = 0; x < w; ++x)
                alphas &= row[x];
        }
        if ((alphas & 0xFF000000u) == 0xFF000000u) {
            for (int x = 0; x < w; ++x) {
                const std::uint32_t px = row[x];
                const std::uint8_t rgba[4] = {static_cast<std::uint8_t>(px >> 16), static_cast<std::uint8_t>(px >> 8),
                                              static_cast<std::uint8_t>(px), 0xFF};
                std::memcpy(rowOut + static_cast<std::ptrdiff_t>(x) * 4, rgba, 4);
            }
            continue;
        }
        for (int x = 0; x < w; ++x) {
            const std::uint32_t px = row[x];
            unsigned a = format == CAIRO_FORMAT_ARGB32 ? (px >> 24) & 0xFF : 0xFF;
            unsigned r = (px >> 16) & 0xFF, g = (px >> 8) & 0xFF, b = px & 0xFF;
            // Alpha 0 would divide by zero, and 255 needs no change. Otherwise the colour is
            // divided back with rounding: 100 at alpha 128 gives 25564 / 128 = 199, one less than
            // the 200 it may have come from.
            if (a != 0 && a != 0xFF) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * w + x) * 4];
            out[0] = static_cast<std::uint8_t>(r);
            out[1] = static_cast<std::uint8_t>(g);
            out[2] = static_cast<std::uint8_t>(b);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }
    return image;
}
