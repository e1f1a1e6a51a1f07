#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Centres the page on the clicked point; the pointer follows to the centre of the view.
class CVoFuncToolPan : public CVoFuncTool {
public:
    explicit CVoFuncToolPan(CVoDoc& document);

    void OnLButtonDown(const ToolEvent& event) override;
    void OnMouseMove(const ToolEvent& event) override;
};
