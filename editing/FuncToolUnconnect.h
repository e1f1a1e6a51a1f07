#pragma once

#include <memory>

#include "editing/FuncTool.h"

// Removes the connection of the selected installation object at once: a one-shot tool, whose
// constructor does the whole work.
class CVoFuncToolUnconnect : public CVoFuncTool {
public:
    explicit CVoFuncToolUnconnect(CVoDoc& document);
};
