#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Types.h"

// Drawing objects of the device context (CDeviceContext) as plain values. The numbers are those of
// the original graphics interface, because they are stored in drawings and in metafiles.

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr int BS_SOLID = 0;
constexpr int BS_NULL = 1;
constexpr int BS_HATCHED = 2;

constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;

// Text alignment flags: one horizontal and one vertical flag are or-ed together.
constexpr unsigned TA_NOUPDATECP = 0;
constexpr unsigned TA_UPDATECP = 1;
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;
constexpr unsigned TA_HORIZONTAL_MASK = 6;
constexpr unsigned TA_VERTICAL_MASK = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mapping modes.
constexpr int MM_TEXT = 1;
constexpr int MM_LOMETRIC = 2;
constexpr int MM_HIMETRIC = 3;
constexpr int MM_LOENGLISH = 4;
constexpr int MM_HIENGLISH = 5;
constexpr int MM_TWIPS = 6;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;

// A pen: style PS_*, width in logical units (0 draws one device pixel wide), colour.
struct CPen {
    int style = PS_SOLID;
    int width = 0;
    COLORREF color = 0;

    constexpr CPen() noexcept = default;
    constexpr CPen(int penStyle, int penWidth, COLORREF penColor) noexcept
        : style(penStyle), width(penWidth), color(penColor)
    {
    }
    constexpr bool operator==(const CPen&) const noexcept = default;
};

// A brush: solid, hatched (hatch HS_* drawn in the colour) or null (nothing filled).
struct CBrush {
    int style = BS_SOLID;
    COLORREF color = RGB(255, 255, 255);
    int hatch = HS_HORIZONTAL;

    constexpr CBrush() noexcept = default;
    constexpr CBrush(int brushStyle, COLORREF brushColor, int brushHatch) noexcept
        : style(brushStyle), color(brushColor), hatch(brushHatch)
    {
    }
    static constexpr CBrush Solid(COLORREF c) noexcept { return {BS_SOLID, c, HS_HORIZONTAL}; }
    static constexpr CBrush Hatched(int hatchStyle, COLORREF c) noexcept { return {BS_HATCHED, c, hatchStyle}; }
    static constexpr CBrush Null() noexcept { return {BS_NULL, 0, HS_HORIZONTAL}; }
    constexpr bool operator==(const CBrush&) const noexcept = default;
};

// A font request in the form of the original logical font. height < 0: em height; height > 0:
// cell height (ascent + descent); 0: a default size. width 0: natural proportions, else the
// wanted average character width, which stretches the glyphs horizontally. escapement and
// orientation in tenths of a degree; the text turns by the escapement.
struct CFont {
    int height = 0;
    int width = 0;
    int escapement = 0;
    int orientation = 0;
    int weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = DEFAULT_CHARSET;
    std::string faceName;

    bool operator==(const CFont&) const = default;
};

// An image, rows from the top, 4 bytes per pixel in the order red, green, blue, alpha
// (not premultiplied).
struct CRgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    CRgbaImage() = default;
    CRgbaImage(int w, int h)
        : width(w > 0 && h > 0 ? w : 0),
          height(w > 0 && h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0)
    {
    }
    bool IsEmpty() const noexcept { return width <= 0 || height <= 0; }
};
