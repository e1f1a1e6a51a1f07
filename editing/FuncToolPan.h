#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Centres the page on the clicked point; the pointer follows to the centre of the view.
class CVoFuncToolPan : public CVoFuncTool {
public:
    explicit CVoFuncToolPan(CVoDoc& document);

    void OnLButtonDown(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                       CPoint point) override;
    void OnMouseMove(CDeviceContext& dc, const CRect& rect, int nPage, TreeType nPageKind, unsigned nFlags,
                     CPoint point) override;
};
