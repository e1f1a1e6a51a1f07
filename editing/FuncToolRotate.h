#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Turns the selected installation symbol by 90 degrees at once, mode 0 to the right, 1 to the
// left: a one-shot tool, whose constructor does the whole work as one undo step.
class CVoFuncToolDrawRotate : public CVoFuncTool {
public:
    CVoFuncToolDrawRotate(CVoDoc& document, int nMode);
};
