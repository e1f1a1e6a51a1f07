#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/RecordingDC.h"

// What a recording puts on the page, in order: the shapes and texts drawn, each with the pen,
// brush and font it was drawn with, leaving out the selections, settings, saved states and
// clips that brought them about. Tests that check what is drawn compare these, so that they do
// not pin the order in which a drawing selects its tools.
inline bool IsDrawnCall(std::string_view name)
{
    for (const std::string_view prefix : {"Select", "Set"})
        if (name.starts_with(prefix))
            return false;
    for (const std::string_view state : {"SaveDC", "RestoreDC", "IntersectClipRect", "StartPage", "EndPage"})
        if (name == state)
            return false;
    return true;
}

inline std::vector<CDcCall> DrawnCalls(const CRecordingDC& dc)
{
    std::vector<CDcCall> drawn;
    for (const CDcCall& call : dc.Calls())
        if (IsDrawnCall(call.name))
            drawn.push_back(call);
    return drawn;
}

inline std::vector<std::string> DrawnNames(const CRecordingDC& dc)
{
    std::vector<std::string> names;
    for (const CDcCall& call : DrawnCalls(dc))
        names.push_back(call.name);
    return names;
}
