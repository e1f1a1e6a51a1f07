#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Zooms to the rectangle dragged with the left button, whichever way it is dragged, then has the
// main frame make the select tool current.
class CVoFuncToolZoom : public CVoFuncTool {
public:
    explicit CVoFuncToolZoom(CVoDoc& document);

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    // Not while the zoom window is dragged.
    bool ShowsSelection() const override { return m_ptFirst == m_ptSecond; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnLButtonUp(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;

private:
    // Page units.
    CPoint m_ptFirst{0, 0};
    CPoint m_ptSecond{0, 0};
};
