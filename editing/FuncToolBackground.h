#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Imports a drawing file as the page's background: the file dialog opens as the tool starts,
// and the tool then always gives way to the select tool.
class CVoFuncToolBackground : public CVoFuncTool {
public:
    explicit CVoFuncToolBackground(CVoDoc& document);

    // Asks for the file and imports it as one undo step; false in every case.
    bool Start(const ToolEvent& event) override;
};
