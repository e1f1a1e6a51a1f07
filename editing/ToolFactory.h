#pragma once

#include <memory>

#include "editing/FuncTool.h"

class CVoProject;

// A tool made for a ToolId, and the id the document records for it (the left rotation and the
// horizontal mirror are recorded as their partners).
struct CreatedTool {
    std::unique_ptr<CVoFuncTool> pTool;
    int nRecordedId = TOOL_SELECT;
};

// Creates the tool of the id on the project, setting CableRouteMode first for the cable tools.
// No tool for the busbar row and for ids outside the table.
CreatedTool CreateFuncTool(int nToolId, CVoProject* pProject);
