#pragma once

#include <memory>

#include "editing/FuncTool.h"

class CVoDoc;

// The route a cable tool draws; the values are those of CableRouteMode.
enum class CableRoute { None = -1, Orthogonal = 0, Linear = 1, Curved = 2, Spline = 3 };

// An interactive tool stays current until another is chosen or it ends itself; a one-shot tool
// does its work when it is made, and the current tool stays.
enum class ToolStart { Interactive, OneShot };

// Makes the tool of a table row for the document, turning the row's way.
using ToolMaker = std::unique_ptr<CVoFuncTool> (*)(CVoDoc& document, TurnDirection direction);

// Everything the program decides by the kind of a tool, in one row per ToolId, as the list of
// tools (editing/ToolList.h) writes it.
struct ToolRow {
    ToolId id = TOOL_SELECT;
    // The maker the table is built with, which CreateFuncTool calls unless a test has replaced it;
    // null for the busbar row, which has no tool.
    ToolMaker make = nullptr;
    // The id the document records while the tool is current (the left rotation and the
    // horizontal mirror are recorded as their partners).
    ToolId recordedId = TOOL_SELECT;
    TurnDirection direction = TurnDirection::Forward;
    // Set before a cable tool is made.
    CableRoute route = CableRoute::None;
    ToolStart start = ToolStart::Interactive;
    // Offered on installation pages only: its command is disabled on the panel's pages, and a
    // command's own enabler of such a tool refuses other pages too.
    bool bInstallationOnly = false;
    // Keeps work of one page between clicks, so it starts again when another page is shown.
    bool bRestartsOnAnotherPage = false;
    // A right click finishes the figure in progress instead of starting the tool again.
    bool bFinishesByRightClick = false;
    // A press of the left button pans the page, as the middle button does for every tool.
    bool bPans = false;
    // Takes the keys from the symbols bar as soon as the pointer moves over the page.
    bool bTakesKeysFromPointer = false;
};

// The row of a tool id of the enum.
const ToolRow& GetToolRow(ToolId id);
// The row of a number, null outside the table.
const ToolRow* FindToolRow(int nToolId) noexcept;

// A tool made for a ToolId, and the id the document records for it.
struct CreatedTool {
    std::unique_ptr<CVoFuncTool> pTool;
    int nRecordedId = TOOL_SELECT;
};

// Puts the maker in the row of the id and returns the one it replaces (null for an id outside
// the table): tests make tools that record or fail to start.
ToolMaker ReplaceToolMaker(int nToolId, ToolMaker maker);

// Creates the tool of the id for the document, setting CableRouteMode first for the cable tools.
// No tool for the busbar row and for ids outside the table.
CreatedTool CreateFuncTool(int nToolId, CVoDoc& document);
