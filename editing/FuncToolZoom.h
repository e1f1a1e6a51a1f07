#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Zooms to the rectangle dragged with the left button, whichever way it is dragged, then has the
// main frame make the select tool current.
class CVoFuncToolZoom : public CVoFuncTool {
public:
    explicit CVoFuncToolZoom(CVoDoc& document);

    bool Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point) override;
    void Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind) override;
    // Not while the zoom window is dragged.
    bool ShowsSelection() const override { return m_ptFirst == m_ptSecond; }
    void OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                       CPoint point) override;
    void OnLButtonUp(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                     CPoint point) override;
    void OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                     CPoint point) override;

private:
    // Page units.
    CPoint m_ptFirst{0, 0};
    CPoint m_ptSecond{0, 0};
};
