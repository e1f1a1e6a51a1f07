#pragma once

#include <memory>

#include "editing/FuncTool.h"

class CVoDoc;

// A tool made for a ToolId, and the id the document records for it (the left rotation and the
// horizontal mirror are recorded as their partners).
struct CreatedTool {
    std::unique_ptr<CVoFuncTool> pTool;
    int nRecordedId = TOOL_SELECT;
};

// Makes the tool of a table row for the document; nMode is the row's rotation or mirror direction.
using ToolMaker = std::unique_ptr<CVoFuncTool> (*)(CVoDoc& document, int nMode);

// Puts the maker in the row of the id and returns the one it replaces (null for an id outside
// the table): a tool's own file names its maker here once the tool exists, and tests make tools
// that fail to start.
ToolMaker ReplaceToolMaker(int nToolId, ToolMaker maker);

// Creates the tool of the id for the document, setting CableRouteMode first for the cable tools.
// No tool for the busbar row and for ids outside the table.
CreatedTool CreateFuncTool(int nToolId, CVoDoc& document);
