#pragma once

#include <memory>

#include "platform/SurfaceImage.h"
#include "platform/Types.h"

class CCairoDC;

// Whether an image surface differs, inside the area (device pixels), from the seed it started
// as, or, without a seed, from a fill of the colour.
bool IsDrawnOn(cairo_surface_t* surface, cairo_surface_t* seed, COLORREF fill, const CRect& area);

// The picture a page view shows over its page image while no render is due: the image context
// its tools drew their feedback on, kept from one event to the next. A tool call gets that very
// context back, so that a preview puts back only what the last one drew (CCairoDC::RestoreSurface),
// and the screen copies only the pixels the call changed; a frame then costs what it changes,
// not the view's size.
class CShownFrame {
public:
    // One tool call's context, as Begin hands it out and End takes it back.
    struct Call {
        std::shared_ptr<CCairoDC> dc;
        // The context is the picture on the screen, as the last call left it.
        bool bShown = false;
        // What a new context started as, to tell whether the tool drew on it; empty when it
        // started as the bare surround.
        CSurfaceImage seed;
        unsigned nGeneration = 0;
    };
    // What the screen paints again after a call.
    struct Repaint {
        bool bWhole = false;
        // Client pixels, when not whole; empty when nothing changed.
        CRect area;
        bool IsNone() const noexcept { return !bWhole && area.IsRectEmpty(); }
    };

    // The context for a tool call on a view of the size (device units, the state of a new
    // context): the picture shown, when it has that size and no call draws on it now; otherwise
    // a new one holding that picture, or else the stored page image of that size (PageScreenImage),
    // or else the bare surround. Null when no image can be made.
    Call Begin(CSize size);
    // After the call: what the screen must paint again. A call's context that the tool drew on
    // becomes the picture shown. A call during which the picture was dropped, or another call
    // ended (one nested in it), leaves nothing shown and has the whole view painted, rendered
    // anew.
    Repaint End(Call call);
    // The picture no longer fits the page (an edit, a zoom, a scroll, a resize): the next paint
    // renders the page anew.
    void Drop();
    bool IsShown() const noexcept { return m_pShown != nullptr; }
    // The picture's pixels inside the area (client pixels) onto the screen's context.
    void Paint(CCairoDC& screen, const CRect& area) const;
    // The picture shown, for a caller that reads it; the empty image when none is shown.
    CRgbaImage GetImage() const;

private:
    std::shared_ptr<CCairoDC> m_pShown;
    // Moved on by every Drop and End, so that a call sees one that came between its Begin and End.
    unsigned m_nGeneration = 0;
};
