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

    bool Start(const ToolEvent& event) override;
    void Draw(const ToolView& view) override;
    bool ShowsSelection() const override { return false; }
    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;

private:
    void CatchPoint(const ToolView& view, CPoint point);

    // Page units.
    CPoint m_ptCandidate{0, 0};
    bool m_bSnapped = false;
};
