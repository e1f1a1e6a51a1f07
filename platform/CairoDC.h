#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <cairo.h>

#include "platform/CairoHandles.h"
#include "platform/DeviceContext.h"
#include "platform/SurfaceImage.h"

// The device context on cairo (shapes, images) and pango (text). Device units are the cairo user
// units of the context at construction (window pixels, image pixels; for PDF and SVG 1/dpi inch).
// Geometry is converted to device units in double precision and clipped against the visible area
// before cairo sees it, so that huge zoom factors cannot overflow cairo's fixed-point coordinates.
//
// Faces of the original platform are replaced by metric-compatible ones: "Arial" by "Liberation
// Sans", "Times New Roman" by "Liberation Serif", "Courier New" by "Liberation Mono"; a face
// that is neither one of these nor installed becomes "DejaVu Sans". Text is laid out once at a
// fixed reference size with unhinted metrics and scaled, so extents are the same at every zoom.
class CCairoDC : public CDeviceContext {
public:
    // Draws on cr (a window's context, for example), whose visible area is deviceSize pixels.
    CCairoDC(cairo_t* cr, CSize deviceSize, int pixelsPerInchX = 96, int pixelsPerInchY = 96, bool printing = false);
    ~CCairoDC() override;

    // An image of width x height pixels filled with the background colour; on the surface given
    // (its old pixels painted over), when it is an ARGB32 surface of that size, which spares
    // making and clearing a new one.
    static std::unique_ptr<CCairoDC> CreateImage(int width, int height, int pixelsPerInch = 96,
                                                 COLORREF background = RGB(255, 255, 255),
                                                 CairoSurfacePtr reused = CairoSurfacePtr());
    // A PDF or SVG file of one page (more with EndPage) of the given size in millimetres; the
    // device has pixelsPerInch pixels per inch. Finish (or the destructor) completes the file.
    static std::unique_ptr<CCairoDC> CreatePdf(const std::string& path, double widthMm, double heightMm,
                                               int pixelsPerInch = 600, bool printing = true);
    static std::unique_ptr<CCairoDC> CreateSvg(const std::string& path, double widthMm, double heightMm,
                                               int pixelsPerInch = 96, bool printing = false);

    // Image contexts only: the pixels drawn so far.
    bool WritePng(const std::string& path);
    CRgbaImage GetImage();
    // Image contexts only: the picture drawn so far, sharing the surface without copying it, for
    // a caller that keeps it past the context and draws on the context no more.
    CSurfaceImage ShareImage();
    // Completes a file surface; true when cairo reports no error.
    bool Finish();
    // Whether cairo is in a good state, and its error text otherwise.
    bool IsOk() const;
    std::string GetErrorText() const;
    cairo_t* GetCairo() const noexcept { return m_cr; }

    // Text measuring and face resolution without a surface (also used by CRecordingDC).
    static CSize MeasureText(const CFont& font, std::string_view text);
    static std::string ResolveFaceName(const std::string& faceName);
    static bool FindFontFace(const std::string& faceName, CFont& font);

    DECLARE_DC_DRAWING()
    // An image surface (premultiplied, as cairo keeps it) stretched into the rectangle like
    // DrawImage; it spares the conversion of the pixels when the same image is put many times.
    bool DrawSurface(cairo_surface_t* surface, const CRect& rect);
    // An image surface put pixel for pixel with its top left corner at a point in device units,
    // replacing what lies under it, alpha included: the copy of a whole opaque frame, which needs
    // no blending.
    bool CopySurface(cairo_surface_t* surface, CPoint deviceOrigin);
    // The image surface put at (0, 0) in device units as DrawSurface puts it, for a frame that
    // puts back what a preview drew over it: over the whole image the first time, then, while
    // the context still shows this image but for what was drawn on the context since (nothing
    // else drew on the image, no clip hid part of the last restore), only over those pixels. The
    // picture is the one the whole image gives.
    // With a background colour the pixels put back are filled with it first, the whole context
    // the first time: the picture is then the one of a new image context of that colour with
    // the image drawn on it.
    bool RestoreSurface(cairo_surface_t* surface, std::optional<COLORREF> background = std::nullopt);
    // From now on the context notes the device pixels its drawing may change, for a screen that
    // shows its picture to copy only those; what was noted before is forgotten.
    void TrackChangedArea();
    // The device pixels that the drawing may have changed since the tracking began or since the
    // last call, cut to the device; empty when nothing was drawn or nothing is tracked.
    CRect TakeChangedArea();
    // Whether the context draws on an image surface of the size, without a clip: one that can
    // take the place of a new image context of the size.
    bool IsUnclippedImage(CSize size) const;
    // Pen, brush, font, colours, modes and position as on a new context; mapping and clip stay.
    void ResetDrawingState();
    bool EndPage() override;

    struct DevPoint {
        double x;
        double y;
    };

protected:
    CCairoDC(CairoPtr cr, CairoSurfacePtr ownedSurface, CSize deviceSize, int ppiX, int ppiY, bool printing);
    // Draws from now on onto the surface, which the context then owns, with its drawing state
    // and clip; gives back the surface it owned until now.
    CairoSurfacePtr ReplaceTarget(CairoSurfacePtr surface);

    void OnClipChanged() override;

private:
    enum class ArcKind { Arc, Pie, Chord, Ellipse };
    // Where an image rectangle lands on the device, and the visible area it is cut to.
    struct DeviceTarget {
        DevPoint a, b;
        DevPoint visible, visibleEnd;
    };

    // A PDF or SVG page of the size, made by the cairo surface constructor of that format.
    static std::unique_ptr<CCairoDC> CreateVectorFile(cairo_surface_t* (*create)(const char*, double, double),
                                                      const std::string& path, double widthMm, double heightMm,
                                                      int pixelsPerInch, bool printing);

    DevPoint ToDevice(CPoint p) const noexcept;
    // The corners in device units, a the upper left and b the lower right one.
    void ToDeviceBox(CPoint first, CPoint second, DevPoint& a, DevPoint& b) const noexcept;
    double PenDeviceWidth() const noexcept;
    double StrokeMargin() const noexcept;
    bool SetupPen();
    void SetSourceColor(COLORREF color);
    // The points in device units, in a buffer of the context's that the next call reuses.
    const DevPoint* ToDevicePoints(const CPoint* points, int count);
    void AppendPolygon(const DevPoint* points, std::size_t count);
    // The polygons, one after the other, counts[i] points each.
    void FillPolygons(const DevPoint* points, const int* counts, int polygons, const CBrush& brush);
    // One closed shape filled with the selected brush and outlined with the selected pen.
    void FillAndStroke(const DevPoint* points, std::size_t count);
    void StrokePath(const DevPoint* points, std::size_t count, bool closed);
    bool DrawArcShape(ArcKind kind, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye);
    void SafeRect(double margin, double& l, double& t, double& r, double& b) const noexcept;
    // False when the rectangle is empty or off the visible area, so nothing is drawn.
    bool FindDeviceTarget(const CRect& rect, DeviceTarget& target) const;
    void PaintSurface(cairo_surface_t* surface, int width, int height, const DeviceTarget& target);
    cairo_pattern_t* HatchPattern(const CBrush& brush);
    // cairo's stroke and fill of the current path, each noting what it covers first.
    void Stroke();
    void Fill();
    // While the context knows the image it shows or tracks what it changes, widens what was drawn
    // by the box that the cairo extents function gives for the current path, or by a box in user
    // units.
    void NoteDrawn(void (*extents)(cairo_t*, double*, double*, double*, double*));
    void NoteUserBox(double x1, double y1, double x2, double y2);

    // The surface outlives the context drawing on it.
    CairoSurfacePtr m_ownedSurface;
    CairoPtr m_cr;
    bool m_finished = false;
    struct HatchEntry {
        int hatch;
        COLORREF color;
        bool opaque;
        COLORREF bkColor;
        CairoPatternPtr pattern;
    };
    std::vector<HatchEntry> m_hatches;
    std::vector<DevPoint> m_devicePoints;
    // The line width and dash style set on cairo last, or nothing when cairo's may differ.
    struct AppliedPen {
        double width;
        int style;
        bool operator==(const AppliedPen&) const = default;
    };
    std::optional<AppliedPen> m_appliedPen;
    // The image surface last restored whole onto the context, while the context shows it but
    // for m_drawn (device units); null when the context is not known to show an image.
    cairo_surface_t* m_pShown = nullptr;
    struct DrawnBox {
        double l = 0, t = 0, r = 0, b = 0;
        bool any = false;
    };
    DrawnBox m_drawn;
    // While tracked, what the drawing reached since the last TakeChangedArea (device units).
    bool m_bTrackChanged = false;
    DrawnBox m_changed;
};
