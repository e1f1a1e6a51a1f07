#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/GdiMapping.h"
#include "platform/GdiObjects.h"
#include "platform/Types.h"

// The drawing surface of the whole program, in the manner of the original graphics interface:
// selected pen, brush and font, text colour and alignment, background mode, a mapping of logical
// onto device coordinates (y up on pages), lines, shapes, Bezier curves, text, images and a clip
// rectangle. CCairoDC draws on cairo and pango (window, image, PDF, SVG); CRecordingDC records the
// calls for tests. The base class keeps the state; the drawing calls are the back ends' own.
//
// Coordinates are logical (int32). Drawing objects are values: Select* installs one and returns
// the one it replaces, which the caller selects again when done.
class CDeviceContext {
public:
    virtual ~CDeviceContext() = default;
    CDeviceContext(const CDeviceContext&) = delete;
    CDeviceContext& operator=(const CDeviceContext&) = delete;

    virtual CPen SelectPen(const CPen& pen);
    virtual CBrush SelectBrush(const CBrush& brush);
    virtual CFont SelectFont(const CFont& font);
    const CPen& GetPen() const noexcept { return m_state.pen; }
    const CBrush& GetBrush() const noexcept { return m_state.brush; }
    const CFont& GetFont() const noexcept { return m_state.font; }

    // Each setter returns the previous value.
    virtual COLORREF SetTextColor(COLORREF color);
    virtual COLORREF SetBkColor(COLORREF color);
    virtual int SetBkMode(int mode);  // TRANSPARENT or OPAQUE; 0 for anything else
    virtual unsigned SetTextAlign(unsigned flags);
    COLORREF GetTextColor() const noexcept { return m_state.textColor; }
    COLORREF GetBkColor() const noexcept { return m_state.bkColor; }
    int GetBkMode() const noexcept { return m_state.bkMode; }
    unsigned GetTextAlign() const noexcept { return m_state.textAlign; }

    // Mapping. In MM_ISOTROPIC the viewport extent is adjusted after every extent change so that
    // both axes have the same scale; set the window extent first.
    virtual int SetMapMode(int mode);
    virtual CPoint SetWindowOrg(int x, int y);
    virtual CPoint SetViewportOrg(int x, int y);
    virtual CSize SetWindowExt(int cx, int cy);  // returns the previous extent; unchanged when refused
    virtual CSize SetViewportExt(int cx, int cy);
    int GetMapMode() const noexcept { return m_state.mapping.mode; }
    CPoint GetWindowOrg() const noexcept { return m_state.mapping.windowOrg; }
    CPoint GetViewportOrg() const noexcept { return m_state.mapping.viewportOrg; }
    CSize GetWindowExt() const noexcept { return m_state.mapping.windowExt; }
    CSize GetViewportExt() const noexcept { return m_state.mapping.viewportExt; }
    const CGdiMapping& GetMapping() const noexcept { return m_state.mapping; }

    // Conversions round to the nearest unit. Rectangles are converted corner by corner and not
    // normalised.
    CPoint LPtoDP(CPoint p) const noexcept { return m_state.mapping.LPtoDP(p); }
    CPoint DPtoLP(CPoint p) const noexcept { return m_state.mapping.DPtoLP(p); }
    void LPtoDP(CPoint* points, int count) const noexcept;
    void DPtoLP(CPoint* points, int count) const noexcept;
    void LPtoDP(CRect& rect) const noexcept;
    void DPtoLP(CRect& rect) const noexcept;

    // Lines and shapes use the selected pen; closed shapes are filled with the selected brush.
    virtual CPoint MoveTo(int x, int y);
    virtual bool LineTo(int x, int y);
    CPoint GetCurrentPosition() const noexcept { return m_state.position; }
    virtual bool Polyline(const CPoint* points, int count) = 0;
    virtual bool PolylineTo(const CPoint* points, int count);
    // Polygons close themselves and fill by the even-odd rule.
    virtual bool Polygon(const CPoint* points, int count) = 0;
    virtual bool PolyPolygon(const CPoint* points, const int* counts, int polygons) = 0;
    virtual bool Rectangle(int left, int top, int right, int bottom) = 0;
    virtual bool Ellipse(int left, int top, int right, int bottom) = 0;
    // Arc, pie and chord follow the ellipse in the box counter-clockwise as seen on the device,
    // from the ray through (xStart, yStart) to the ray through (xEnd, yEnd); equal rays give the
    // whole ellipse.
    virtual bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
    virtual bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
    virtual bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) = 0;
    // A start point and three points per cubic piece; any other count draws nothing (false).
    virtual bool PolyBezier(const CPoint* points, int count) = 0;
    static constexpr bool IsBezierCount(int count) noexcept { return count >= 4 && (count - 1) % 3 == 0; }
    // Pieces from the current position, three points each; moves the current position to the last.
    virtual bool PolyBezierTo(const CPoint* points, int count);
    virtual bool FillRect(const CRect& rect, const CBrush& brush) = 0;

    // Text in UTF-8 with the selected font, text colour, background mode and alignment. The text
    // turns by the font's escapement, counter-clockwise on the device while the mapping keeps the
    // axes' orientation, and the other way round under a mapping that turns one axis over (a
    // y-up page), as the original interface does. Glyphs are never mirrored.
    virtual bool TextOut(int x, int y, std::string_view text) = 0;
    // Advance width and cell height of the text in logical units, the same at every zoom.
    virtual CSize GetTextExtent(std::string_view text) const = 0;
    // Whether a font of this face can be had, and its default description (weight, style, face).
    virtual bool FindFont(const std::string& faceName, CFont& font) const = 0;

    // The image stretched into the rectangle, upright on the device whatever the mapping.
    virtual bool DrawImage(const CRgbaImage& image, const CRect& rect) = 0;

    // Clipping: the clip rectangle is kept in device units; logical rectangles are converted
    // with the mapping in force at the call.
    virtual bool IntersectClipRect(int left, int top, int right, int bottom);
    virtual void SelectClipRect(const CRect* rect);  // nullptr removes the clip
    CRect GetClipBox() const noexcept;               // logical, normalised
    bool RectVisible(const CRect& rect) const noexcept;
    bool PtVisible(int x, int y) const noexcept;

    // SaveDC returns the level of the saved state (1, 2, ...); RestoreDC(-1) restores the last
    // one, RestoreDC(level) the one of that level, dropping those saved after it.
    virtual int SaveDC();
    virtual bool RestoreDC(int level);
    // The state of a new context: default pen, brush, font, colours and mapping, no clip, nothing
    // saved; for a context kept from one use to the next.
    void ResetState();

    // Pages of a print job, PDF or SVG; a screen or image context ignores them.
    virtual bool StartPage();
    virtual bool EndPage();

    bool IsPrinting() const noexcept { return m_printing; }
    int GetPixelsPerInchX() const noexcept { return m_pixelsPerInchX; }
    CSize GetDeviceSize() const noexcept { return m_deviceSize; }  // pixels
    CSize GetDeviceSizeMm() const noexcept;                        // millimetres

protected:
    struct CDeviceState {
        CPen pen{PS_SOLID, 0, RGB(0, 0, 0)};
        CBrush brush = CBrush::Solid(RGB(255, 255, 255));
        CFont font;
        COLORREF textColor = RGB(0, 0, 0);
        COLORREF bkColor = RGB(255, 255, 255);
        int bkMode = OPAQUE;
        unsigned textAlign = TA_LEFT | TA_TOP;
        CGdiMapping mapping;
        CPoint position{0, 0};
        bool clipped = false;
        double clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;  // device units
    };

    CDeviceContext(CSize devicePixels, int pixelsPerInchX, int pixelsPerInchY, bool printing) noexcept;

    // Called after the clip rectangle changed (also by RestoreDC).
    virtual void OnClipChanged() {}

    const CDeviceState& State() const noexcept { return m_state; }
    CDeviceState& State() noexcept { return m_state; }
    // The visible device area: the clip rectangle or the whole device.
    void VisibleDeviceRect(double& left, double& top, double& right, double& bottom) const noexcept;

private:
    bool IntersectClip(int left, int top, int right, int bottom);
    // The current position followed by the points; the position moves to the last point, as the
    // ...To drawing calls do.
    std::vector<CPoint> FromCurrentPosition(const CPoint* points, int count);

    CDeviceState m_state;
    std::vector<CDeviceState> m_saved;
    CSize m_deviceSize;
    int m_pixelsPerInchX;
    int m_pixelsPerInchY;
    bool m_printing;
};

// The members every device context must draw for itself, declared once here so that a context's
// header lists only what sets it apart.
#define DECLARE_DC_DRAWING()                                                                                   \
    bool Polyline(const CPoint* points, int count) override;                                                   \
    bool Polygon(const CPoint* points, int count) override;                                                    \
    bool PolyPolygon(const CPoint* points, const int* counts, int polygons) override;                          \
    bool Rectangle(int left, int top, int right, int bottom) override;                                         \
    bool Ellipse(int left, int top, int right, int bottom) override;                                           \
    bool Arc(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;   \
    bool Pie(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override;   \
    bool Chord(int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd) override; \
    bool PolyBezier(const CPoint* points, int count) override;                                                 \
    bool FillRect(const CRect& rect, const CBrush& brush) override;                                            \
    bool TextOut(int x, int y, std::string_view text) override;                                                \
    CSize GetTextExtent(std::string_view text) const override;                                                 \
    bool FindFont(const std::string& faceName, CFont& font) const override;                                    \
    bool DrawImage(const CRgbaImage& image, const CRect& rect) override;
