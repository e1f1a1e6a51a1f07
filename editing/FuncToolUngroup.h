#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Explodes the selected installation group at once: a one-shot tool, whose constructor does the
// whole work as one undo step and then ends, for the select tool to become current.
class CVoFuncToolUngroup : public CVoFuncTool {
public:
    explicit CVoFuncToolUngroup(CVoDoc& document);
};
