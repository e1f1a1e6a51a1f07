#pragma once

#include <utility>

#include <cairo.h>

#include "platform/GdiObjects.h"

// Owns one reference to a cairo or pango object and gives it back once, however the owner's
// scope is left. It passes for the raw pointer in calls, so that the code reads as plain cairo.
template <class T, auto Release>
class OwnedHandle {
public:
    OwnedHandle() noexcept = default;
    explicit OwnedHandle(T* handle) noexcept : m_handle(handle) {}
    ~OwnedHandle() { Reset(); }
    OwnedHandle(OwnedHandle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept
    {
        if (this != &other)
            Reset(std::exchange(other.m_handle, nullptr));
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;

    operator T*() const noexcept { return m_handle; }
    T* Get() const noexcept { return m_handle; }
    void Reset(T* handle = nullptr) noexcept
    {
        if (m_handle != nullptr)
            Release(m_handle);
        m_handle = handle;
    }

private:
    T* m_handle = nullptr;
};

using CairoPtr = OwnedHandle<cairo_t, cairo_destroy>;
using CairoSurfacePtr = OwnedHandle<cairo_surface_t, cairo_surface_destroy>;
using CairoPatternPtr = OwnedHandle<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontOptionsPtr = OwnedHandle<cairo_font_options_t, cairo_font_options_destroy>;

// The size of a sound image surface with pixels; (0, 0) for null, a failed surface, one that is
// not an image or an empty one.
CSize ImageSurfaceSize(cairo_surface_t* surface);
// A premultiplied ARGB32 surface with the image's pixels; its status tells whether cairo could
// make it.
CairoSurfacePtr CreateImageSurface(const CRgbaImage& image);
// The straight-alpha pixels of an ARGB32 or RGB24 image surface; an image of the surface's size
// left blank for other formats, and the empty image for a surface that is not an image.
CRgbaImage ImageOfSurface(cairo_surface_t* surface);
