#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Mirrors the selected installation symbol at once, mode 0 across the vertical axis, 1 across the
// horizontal one: a one-shot tool, whose constructor does the whole work as one undo step.
class CVoFuncToolDrawMirror : public CVoFuncTool {
public:
    CVoFuncToolDrawMirror(CVoDoc& document, int nMode);
};
