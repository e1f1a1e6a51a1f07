#pragma once

#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/GdiObjects.h"
#include "platform/Types.h"

// Mapping of logical onto device coordinates as the original graphics interface does it: a
// window (origin and extent in logical units) onto a viewport (origin and extent in device
// units), per axis. The device context and the metafile player share it.
struct CGdiMapping {
    int mode = MM_TEXT;
    CPoint windowOrg{0, 0};
    CPoint viewportOrg{0, 0};
    CSize windowExt{1, 1};
    CSize viewportExt{1, 1};
    // Device resolution; the fixed metric modes and the isotropic rule depend on it.
    double pixelsPerInchX = 96.0;
    double pixelsPerInchY = 96.0;

    // Returns the previous mode, 0 for an unknown mode (nothing changes).
    int SetMapMode(int newMode) noexcept
    {
        const int previous = mode;
        int unitsPerInch = 0;
        switch (newMode) {
        case MM_TEXT:
            windowExt = {1, 1};
            viewportExt = {1, 1};
            break;
        case MM_LOMETRIC:
            unitsPerInch = 254;
            break;
        case MM_HIMETRIC:
            unitsPerInch = 2540;
            break;
        case MM_LOENGLISH:
            unitsPerInch = 100;
            break;
        case MM_HIENGLISH:
            unitsPerInch = 1000;
            break;
        case MM_TWIPS:
            unitsPerInch = 1440;
            break;
        case MM_ISOTROPIC:
        case MM_ANISOTROPIC:
            break;
        default:
            return 0;
        }
        if (unitsPerInch != 0) {
            windowExt = {unitsPerInch, unitsPerInch};
            viewportExt = {static_cast<std::int32_t>(std::lround(pixelsPerInchX)),
                           -static_cast<std::int32_t>(std::lround(pixelsPerInchY))};
        }
        mode = newMode;
        if (mode == MM_ISOTROPIC)
            FixIsotropic();
        return previous;
    }

    bool HasVariableExtents() const noexcept { return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC; }

    // Extents change only in the two variable modes; a zero extent is refused.
    bool SetWindowExt(int cx, int cy) noexcept { return SetExtent(windowExt, cx, cy); }
    bool SetViewportExt(int cx, int cy) noexcept { return SetExtent(viewportExt, cx, cy); }
    bool SetExtent(CSize& extent, int cx, int cy) noexcept
    {
        if (!HasVariableExtents() || cx == 0 || cy == 0)
            return false;
        extent = {cx, cy};
        if (mode == MM_ISOTROPIC)
            FixIsotropic();
        return true;
    }

    // The isotropic rule: one logical unit is as long on both axes; the viewport extent of the
    // axis with the larger scale shrinks to match the other, keeping its sign.
    void FixIsotropic() noexcept
    {
        if (windowExt.cx == 0 || windowExt.cy == 0 || viewportExt.cx == 0 || viewportExt.cy == 0)
            return;
        const double xdim = std::fabs(static_cast<double>(viewportExt.cx) / (pixelsPerInchX * windowExt.cx));
        const double ydim = std::fabs(static_cast<double>(viewportExt.cy) / (pixelsPerInchY * windowExt.cy));
        if (xdim > ydim) {
            const double v = std::floor(viewportExt.cx * ydim / xdim + 0.5);
            viewportExt.cx = v == 0 ? (viewportExt.cx < 0 ? -1 : 1) : static_cast<std::int32_t>(v);
        } else if (ydim > xdim) {
            const double v = std::floor(viewportExt.cy * xdim / ydim + 0.5);
            viewportExt.cy = v == 0 ? (viewportExt.cy < 0 ? -1 : 1) : static_cast<std::int32_t>(v);
        }
    }

    double ScaleX() const noexcept { return static_cast<double>(viewportExt.cx) / windowExt.cx; }
    double ScaleY() const noexcept { return static_cast<double>(viewportExt.cy) / windowExt.cy; }
    // True when the mapping turns one axis over (a y-up page on a y-down device, for example).
    bool IsMirrored() const noexcept { return (ScaleX() < 0) != (ScaleY() < 0); }

    double ToDeviceX(double x) const noexcept { return (x - windowOrg.x) * ScaleX() + viewportOrg.x; }
    double ToDeviceY(double y) const noexcept { return (y - windowOrg.y) * ScaleY() + viewportOrg.y; }
    double ToLogicalX(double x) const noexcept { return (x - viewportOrg.x) / ScaleX() + windowOrg.x; }
    double ToLogicalY(double y) const noexcept { return (y - viewportOrg.y) / ScaleY() + windowOrg.y; }
    // The box of two logical corners in device units, left of right and top above bottom whatever
    // the directions of the mapping.
    void ToDeviceBox(CPoint first, CPoint second, double& left, double& top, double& right,
                     double& bottom) const noexcept
    {
        left = ToDeviceX(first.x);
        right = ToDeviceX(second.x);
        top = ToDeviceY(first.y);
        bottom = ToDeviceY(second.y);
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }

    // Integer conversions round to the nearest unit (halves upward), saturating at the 32-bit range.
    static std::int32_t Round(double v) noexcept
    {
        const double r = std::floor(v + 0.5);
        if (!(r > -2147483648.0))
            return INT32_MIN;
        if (r > 2147483647.0)
            return INT32_MAX;
        return static_cast<std::int32_t>(r);
    }
    CPoint LPtoDP(CPoint p) const noexcept { return {Round(ToDeviceX(p.x)), Round(ToDeviceY(p.y))}; }
    CPoint DPtoLP(CPoint p) const noexcept { return {Round(ToLogicalX(p.x)), Round(ToLogicalY(p.y))}; }
};
