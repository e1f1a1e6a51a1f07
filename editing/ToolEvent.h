#pragma once

#include <vector>

#include "model/TreeType.h"
#include "platform/Types.h"

class CDeviceContext;
class IDataObject;

// What the page view hands to a tool: its context, its client rectangle (client pixels), the page
// index and the page kind. Points are client coordinates; a tool converts them to page units
// itself (CVoProject::PreparePageDC).
struct ToolView {
    CDeviceContext& dc;
    CRect rect;
    int nPage = 0;
    TreeType nPageKind = TREE_INSTALLATION;
};

enum class ToolEventKind { Start, ButtonDown, ButtonUp, Move, Finish, DragEnter, DragOver, Char };

// One page event for the current tool: the point of the pointer, the key flags of a button or move
// (the key state of a drag), the character of a key, and the data of a drag.
struct ToolEvent {
    ToolEventKind kind;
    ToolView view;
    CPoint point{};
    unsigned nFlags = 0;
    unsigned nChar = 0;
    const IDataObject* pData = nullptr;
};

// What came of an event: nothing for the document to do, a change made or given up, or the tool
// is done and the select tool (End) or the named tool (NextTool) becomes current.
enum class ToolOutcome { None, Committed, Reverted, End, NextTool };

struct ToolResult {
    ToolOutcome outcome = ToolOutcome::None;
    // The ToolId of NextTool; the select tool's by default.
    int nNextTool = 0;
    // Main frame commands the document posts after the event, in this order.
    std::vector<int> arrNotify;

    bool Ends() const noexcept { return outcome == ToolOutcome::End || outcome == ToolOutcome::NextTool; }
};
