#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Groups the multiple installation selection at once: a one-shot tool, whose constructor does
// the whole work as one undo step and then ends, for the select tool to become current.
class CVoFuncToolGroup : public CVoFuncTool {
public:
    explicit CVoFuncToolGroup(CVoDoc& document);
};
