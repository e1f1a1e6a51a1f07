#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Moves the page origin to the clicked point, caught by object vertices and then by the upright
// wall lines of the background drawings, then has the main frame make the select tool current.
// The origin is a view setting: it is no edit, undone by nothing and leaving the document
// unmarked.
class CVoFuncToolOrigin : public CVoFuncTool {
public:
    explicit CVoFuncToolOrigin(CVoDoc& document);

    bool Start(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point) override;
    void Draw(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind) override;
    bool ShowsSelection() const override { return false; }
    void OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                       CPoint point) override;
    void OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                     CPoint point) override;

private:
    void CatchPoint(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, CPoint point);

    // Page units.
    CPoint m_ptCandidate{0, 0};
    bool m_bSnapped = false;
};
