#include "editing/ToolTable.h"

#include <array>

#include "drawing/ProgramData.h"
#include "editing/FuncToolAdd.h"
#include "editing/FuncToolBackground.h"
#include "editing/FuncToolCable.h"
#include "editing/FuncToolConnect.h"
#include "editing/FuncToolDistance.h"
#include "editing/FuncToolDraw.h"
#include "editing/FuncToolDrawChannel.h"
#include "editing/FuncToolDrawRoom.h"
#include "editing/FuncToolGroup.h"
#include "editing/FuncToolMeasure.h"
#include "editing/FuncToolMirror.h"
#include "editing/FuncToolOffsetTagText.h"
#include "editing/FuncToolOrigin.h"
#include "editing/FuncToolPan.h"
#include "editing/FuncToolRotate.h"
#include "editing/FuncToolSelect.h"
#include "editing/FuncToolUnconnect.h"
#include "editing/FuncToolUngroup.h"
#include "editing/FuncToolZoom.h"

namespace {

std::unique_ptr<CVoFuncTool> MakeSelect(CVoDoc& document, int) { return std::make_unique<CVoFuncToolSelect>(document); }

struct ToolEntry {
    ToolMaker make;
    int nRecordedId;
    // Rotation and mirror direction, 0 or 1.
    int nMode;
    // Set before the cable tool is made; -1 for the other tools.
    int nCableRouteMode;
};

// Indexed by ToolId. The busbar row has no tool. Only the makers change, through ReplaceToolMaker.
std::array<ToolEntry, 34> Tools{{
    {MakeSelect, TOOL_SELECT, 0, -1},
    {MakePanTool, TOOL_PAN, 0, -1},
    {MakeMeasureTool, TOOL_MEASURE, 0, -1},
    {MakeOriginTool, TOOL_ORIGIN, 0, -1},
    {nullptr, TOOL_SELECT, 0, -1},
    {MakeZoomTool, TOOL_ZOOM, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawLine>, TOOL_DRAW_LINE, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawEllipse>, TOOL_DRAW_ELLIPSE, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawPolygon>, TOOL_DRAW_POLYGON, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawPolyline>, TOOL_DRAW_POLYLINE, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawSpline>, TOOL_DRAW_SPLINE, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawText>, TOOL_DRAW_TEXT, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawDimension>, TOOL_DRAW_DIMENSION, 0, -1},
    {MakeRotateTool, TOOL_ROTATE_RIGHT, 0, -1},
    {MakeRotateTool, TOOL_ROTATE_RIGHT, 1, -1},
    {MakeMirrorTool, TOOL_MIRROR_VERTICAL, 0, -1},
    {MakeMirrorTool, TOOL_MIRROR_VERTICAL, 1, -1},
    {MakeDrawChannelTool, TOOL_DRAW_CHANNEL, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawRoom>, TOOL_DRAW_ROOM, 0, -1},
    {MakeDrawTool<CVoFuncToolDrawRoomByVectors>, TOOL_DRAW_ROOM_BY_VECTORS, 0, -1},
    {MakeConnectTool, TOOL_CONNECT, 0, -1},
    {MakeUnconnectTool, TOOL_UNCONNECT, 0, -1},
    {MakeCableTool, TOOL_CABLE_LINEAR, 0, 1},
    {MakeCableTool, TOOL_CABLE_ORTHOGONAL, 0, 0},
    {MakeCableTool, TOOL_CABLE_CURVED, 0, 2},
    {MakeCableTool, TOOL_CABLE_SPLINE, 0, 3},
    {MakeCutTool, TOOL_CUT, 0, -1},
    {MakeCopyTool, TOOL_COPY, 0, -1},
    {MakeAddTool, TOOL_ADD, 0, -1},
    {MakeOffsetTagTextTool, TOOL_OFFSET_TAG_TEXT, 0, -1},
    {MakeDistanceTool, TOOL_DISTANCE, 0, -1},
    {MakeBackgroundTool, TOOL_BACKGROUND, 0, -1},
    {MakeGroupTool, TOOL_GROUP, 0, -1},
    {MakeUngroupTool, TOOL_UNGROUP, 0, -1},
}};

bool IsTableRow(int nToolId) noexcept { return nToolId >= 0 && nToolId < static_cast<int>(Tools.size()); }

}  // namespace

ToolMaker ReplaceToolMaker(int nToolId, ToolMaker maker)
{
    if (!IsTableRow(nToolId))
        return nullptr;
    ToolMaker old = Tools[nToolId].make;
    Tools[nToolId].make = maker;
    return old;
}

CreatedTool CreateFuncTool(int nToolId, CVoDoc& document)
{
    if (!IsTableRow(nToolId) || Tools[nToolId].make == nullptr)
        return {};
    const ToolEntry& entry = Tools[nToolId];
    if (entry.nCableRouteMode >= 0)
        CableRouteMode = entry.nCableRouteMode;
    return {entry.make(document, entry.nMode), entry.nRecordedId};
}
