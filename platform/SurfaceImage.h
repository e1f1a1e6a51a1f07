#pragma once

#include <optional>

#include "platform/CairoHandles.h"
#include "platform/GdiObjects.h"

// An image kept as the cairo image surface it was drawn on. Putting it on a cairo context
// again costs a blit; its straight-alpha pixels, which only contexts that are not cairo and
// readers of the picture ask for, are made on the first request and kept with it.
//
// The surface is never drawn on once it is held here: copies share it, and the program's one
// thread makes the pixels lazily without a lock.
class CSurfaceImage {
public:
    CSurfaceImage() = default;
    // From straight-alpha pixels; the surface is made when a cairo context first asks for it.
    CSurfaceImage(CRgbaImage image);  // NOLINT(google-explicit-constructor): stored like the pixels
    // An ARGB32 or RGB24 image surface; any other surface gives the empty image.
    explicit CSurfaceImage(CairoSurfacePtr surface);

    CSurfaceImage(const CSurfaceImage& other);
    CSurfaceImage& operator=(const CSurfaceImage& other);
    CSurfaceImage(CSurfaceImage&&) noexcept = default;
    CSurfaceImage& operator=(CSurfaceImage&&) noexcept = default;

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    bool IsEmpty() const noexcept { return m_width <= 0 || m_height <= 0; }

    // The pixels, rows from the top; the empty image for the empty image.
    const CRgbaImage& Pixels() const;
    // The premultiplied surface to paint from; null for the empty image or one cairo cannot make.
    cairo_surface_t* Surface() const;
    // The surface itself, to be drawn on anew, when this image is its one holder and it is an
    // ARGB32 surface of the given size; the image is empty then. Null otherwise, the image kept.
    CairoSurfacePtr TakeSoleSurface(int width, int height);

private:
    int m_width = 0;
    int m_height = 0;
    mutable CairoSurfacePtr m_surface;
    mutable std::optional<CRgbaImage> m_pixels;
};
