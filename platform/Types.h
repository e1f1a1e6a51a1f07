#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Saturating.h"

// Basic value types shared by the whole program. Coordinates and lengths are signed 32-bit
// integers in 1/1000 mm; model text is UTF-8.

using COLORREF = std::uint32_t;

constexpr COLORREF RGB(int r, int g, int b) noexcept
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int GetRValue(COLORREF c) noexcept { return static_cast<int>(c & 0xFF); }
constexpr int GetGValue(COLORREF c) noexcept { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int GetBValue(COLORREF c) noexcept { return static_cast<int>((c >> 16) & 0xFF); }

// Key and button state of a mouse event or a drag, as the page views hand it to the tools.
enum MouseKeyFlags : unsigned {
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
};

struct CPoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    constexpr CPoint() noexcept = default;
    constexpr CPoint(std::int32_t px, std::int32_t py) noexcept : x(px), y(py) {}
    constexpr bool operator==(const CPoint&) const noexcept = default;
    constexpr CPoint operator+(CPoint o) const noexcept { return {SaturatingAdd(x, o.x), SaturatingAdd(y, o.y)}; }
    constexpr CPoint operator-(CPoint o) const noexcept
    {
        return {SaturatingSubtract(x, o.x), SaturatingSubtract(y, o.y)};
    }
    constexpr void Offset(std::int32_t dx, std::int32_t dy) noexcept
    {
        x = SaturatingAdd(x, dx);
        y = SaturatingAdd(y, dy);
    }
};

struct CSize {
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    constexpr CSize() noexcept = default;
    constexpr CSize(std::int32_t w, std::int32_t h) noexcept : cx(w), cy(h) {}
    constexpr bool operator==(const CSize&) const noexcept = default;
};

struct CRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr CRect() noexcept = default;
    constexpr CRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) noexcept
        : left(l), top(t), right(r), bottom(b)
    {
    }
    constexpr bool operator==(const CRect&) const noexcept = default;

    constexpr std::int32_t Width() const noexcept { return SaturatingSubtract(right, left); }
    constexpr std::int32_t Height() const noexcept { return SaturatingSubtract(bottom, top); }
    constexpr bool IsRectEmpty() const noexcept { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const noexcept { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    constexpr CPoint TopLeft() const noexcept { return {left, top}; }
    constexpr CPoint BottomRight() const noexcept { return {right, bottom}; }
    constexpr CPoint CenterPoint() const noexcept { return {Midpoint(left, right), Midpoint(top, bottom)}; }
    constexpr void SetRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) noexcept
    {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void OffsetRect(std::int32_t dx, std::int32_t dy) noexcept
    {
        left = SaturatingAdd(left, dx);
        right = SaturatingAdd(right, dx);
        top = SaturatingAdd(top, dy);
        bottom = SaturatingAdd(bottom, dy);
    }
    constexpr void InflateRect(std::int32_t dx, std::int32_t dy) noexcept
    {
        left = SaturatingSubtract(left, dx);
        right = SaturatingAdd(right, dx);
        top = SaturatingSubtract(top, dy);
        bottom = SaturatingAdd(bottom, dy);
    }
    // Orders the edges so that left <= right and top <= bottom.
    constexpr void NormalizeRect() noexcept
    {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Half-open test as the original platform does it: the right and bottom edges are outside.
    constexpr bool PtInRect(CPoint p) const noexcept
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
};

using CStringArray = std::vector<std::string>;
// Property maps: property key -> text value. Ordered, so that files and lists come out the same every time.
using PropertyMap = std::map<std::string, std::string>;
