#pragma once

#include "editing/FuncTool.h"

// The default tool of every page view, and the one every other tool returns to.
class CVoFuncToolSelect : public CVoFuncTool {
public:
    using CVoFuncTool::CVoFuncTool;
};
