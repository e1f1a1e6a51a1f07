#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DeviceContext.h"

// One call made on a CRecordingDC: its name (the member's name, "LineTo", "SelectPen" ...), its
// arguments, and the drawing state in force when it was made (after it, for the Select and Set
// calls, so a SelectPen record holds the new pen).
struct CDcCall {
    std::string name;
    std::vector<CPoint> points;  // coordinate arguments in logical units, in argument order
    std::vector<int> values;     // the other arguments (colours, modes, extents, counts ...)
    std::string text;            // TextOut
    CPen pen;
    CBrush brush;
    CFont font;
    COLORREF textColor = 0;
    COLORREF bkColor = 0;
    int bkMode = 0;
    unsigned textAlign = 0;
};

// A device context that draws nothing and records every call, for tests of what a drawing
// selects and calls. It keeps the full state (mapping, objects, clip, saved states) like any
// device context, and measures text with the same fonts as CCairoDC.
class CRecordingDC final : public CDeviceContext {
public:
    explicit CRecordingDC(CSize deviceSize = CSize(1000, 1000), int pixelsPerInch = 96, bool printing = false);

    const std::vector<CDcCall>& Calls() const noexcept { return m_calls; }
    void Clear() noexcept { m_calls.clear(); }
    // The calls of that name, in order.
    std::vector<CDcCall> Find(std::string_view name) const;
    int Count(std::string_view name) const;
    // The names of all calls, in order.
    std::vector<std::string> Names() const;

    CPen SelectPen(const CPen& pen) override;
    CBrush SelectBrush(const CBrush& brush) override;
    CFont SelectFont(const CFont& font) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int mode) override;
    unsigned SetTextAlign(unsigned flags) override;
    int SetMapMode(int mode) override;
    CPoint SetWindowOrg(int x, int y) override;
    CPoint SetViewportOrg(int x, int y) override;
    CSize SetWindowExt(int cx, int cy) override;
    CSize SetViewportExt(int cx, int cy) override;
    CPoint MoveTo(int x, int y) override;
    bool LineTo(int x, int y) override;
    DECLARE_DC_DRAWING()
    bool PolylineTo(const CPoint* points, int count) override;
    bool PolyBezierTo(const CPoint* points, int count) override;
    bool IntersectClipRect(int left, int top, int right, int bottom) override;
    void SelectClipRect(const CRect* rect) override;
    int SaveDC() override;
    bool RestoreDC(int level) override;
    bool StartPage() override;
    bool EndPage() override;

private:
    CDcCall& Record(std::string name, std::vector<CPoint> points = {}, std::vector<int> values = {});
    // A setter's call, recorded once the base context has carried it out; gives back the base's answer.
    template <class Previous>
    Previous Recorded(Previous previous, std::string name, std::vector<CPoint> points = {},
                      std::vector<int> values = {})
    {
        Record(std::move(name), std::move(points), std::move(values));
        return previous;
    }

    std::vector<CDcCall> m_calls;
};
