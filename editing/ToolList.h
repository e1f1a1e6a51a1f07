#pragma once

#include <memory>

class CVoDoc;
class CVoFuncTool;

// Which way a turning tool turns: right and left for the rotation, vertical and horizontal for
// the mirror.
enum class TurnDirection { Forward = 0, Back = 1 };

// The program's tools, one row each in the order of their numbers, which the document records
// and must keep. From this list come the ToolId enum and the makers' declarations below, the
// rows of the tool table (editing/ToolTable.cpp), the ids of the tools' commands
// (editing/ProgramIds.h) and their rows of the command table (ui/Commands.cpp). Each kind of row
// starts with the tool's id and number:
//   TOOL(id, number, maker, settings, command, command number, text id, help id): a tool with the
//     command that chooses it;
//   TOOL_WITHOUT_COMMAND(id, number, maker, settings): the page views start it themselves (cut and
//     copy, on installation pages);
//   ROW_WITHOUT_TOOL(id, number, settings): a number the document keeps, with no tool (busbar).
// The maker is defined in the tool's own file. The settings are the tool table's setters (Row in
// editing/ToolTable.cpp) for what differs from an interactive tool that is recorded as itself
// and offered on every page. The figure tools are offered on installation pages only: the
// rebuild draws circuit and cabinet pages anew. Where a command stands in the menus and on the
// ribbon is theirs to say (ui/Commands.cpp, ui/Ribbon.cpp), as is an enabler of a command's own.
// clang-format off
#define PLANTORA_TOOLS(TOOL, TOOL_WITHOUT_COMMAND, ROW_WITHOUT_TOOL)                                                    \
    TOOL(TOOL_SELECT, 0, MakeSelectTool, ,                                                                             \
         ID_SELECT_TOOL, 32743, IDS_RIBBON_SELECT, IDS_PROMPT_SELECT_TOOL)                                             \
    TOOL(TOOL_PAN, 1, MakePanTool, .Pans(),                                                                            \
         ID_ZOOM_PAN, 32745, IDS_RIBBON_ZOOM_PAN, IDS_PROMPT_ZOOM_PAN)                                                 \
    TOOL(TOOL_MEASURE, 2, MakeMeasureTool, .RestartsOnAnotherPage(),                                                   \
         ID_MEASURE_TOOL, 32738, IDS_CMD_MEASURE, IDS_PROMPT_MEASURE_TOOL)                                             \
    TOOL(TOOL_ORIGIN, 3, MakeOriginTool, ,                                                                             \
         ID_SET_ORIGIN, 32775, IDS_CMD_SET_ORIGIN, IDS_PROMPT_SET_ORIGIN)                                              \
    ROW_WITHOUT_TOOL(TOOL_BUSBAR, 4, .RecordedAs(TOOL_SELECT))                                                         \
    TOOL(TOOL_ZOOM, 5, MakeZoomTool, ,                                                                                 \
         ID_ZOOM_WINDOW, 32749, IDS_RIBBON_ZOOM_WINDOW, IDS_PROMPT_ZOOM_WINDOW)                                        \
    TOOL(TOOL_DRAW_LINE, 6, MakeDrawLineTool, .InstallationOnly(),                                                     \
         ID_DRAW_LINE_TOOL, 32713, IDS_CMD_DRAW_LINE, IDS_PROMPT_DRAW_LINE_TOOL)                                       \
    TOOL(TOOL_DRAW_ELLIPSE, 7, MakeDrawEllipseTool, .InstallationOnly(),                                               \
         ID_DRAW_ELLIPSE_TOOL, 32709, IDS_CMD_DRAW_ELLIPSE, IDS_PROMPT_DRAW_ELLIPSE_TOOL)                              \
    TOOL(TOOL_DRAW_POLYGON, 8, MakeDrawPolygonTool, .InstallationOnly().FinishesByRightClick(),                        \
         ID_DRAW_POLYGON_TOOL, 32719, IDS_CMD_DRAW_POLYGON, IDS_PROMPT_DRAW_POLYGON_TOOL)                              \
    TOOL(TOOL_DRAW_POLYLINE, 9, MakeDrawPolylineTool, .InstallationOnly(),                                             \
         ID_DRAW_POLYLINE_TOOL, 32888, IDS_CMD_DRAW_POLYLINE, IDS_PROMPT_DRAW_POLYLINE_TOOL)                           \
    TOOL(TOOL_DRAW_SPLINE, 10, MakeDrawSplineTool, .InstallationOnly(),                                                \
         ID_DRAW_SPLINE_TOOL, 32889, IDS_CMD_DRAW_SPLINE, IDS_PROMPT_DRAW_SPLINE_TOOL)                                 \
    TOOL(TOOL_DRAW_TEXT, 11, MakeDrawTextTool, .InstallationOnly(),                                                    \
         ID_DRAW_TEXT_TOOL, 32728, IDS_CMD_DRAW_TEXT, IDS_PROMPT_DRAW_TEXT_TOOL)                                       \
    TOOL(TOOL_DRAW_DIMENSION, 12, MakeDrawDimensionTool, .InstallationOnly(),                                          \
         ID_DRAW_DIMENSION_TOOL, 32707, IDS_CMD_DRAW_DIMENSION, IDS_PROMPT_DRAW_DIMENSION_TOOL)                        \
    TOOL(TOOL_ROTATE_RIGHT, 13, MakeRotateTool, .OneShot().InstallationOnly(),                                         \
         ID_ROTATE_RIGHT, 32721, IDS_CMD_ROTATE_RIGHT, IDS_PROMPT_ROTATE_RIGHT)                                        \
    TOOL(TOOL_ROTATE_LEFT, 14, MakeRotateTool,                                                                         \
         .RecordedAs(TOOL_ROTATE_RIGHT).Turning(TurnDirection::Back).OneShot().InstallationOnly(),                     \
         ID_ROTATE_LEFT, 32723, IDS_CMD_ROTATE_LEFT, IDS_PROMPT_ROTATE_LEFT)                                           \
    TOOL(TOOL_MIRROR_VERTICAL, 15, MakeMirrorTool, .OneShot().InstallationOnly(),                                      \
         ID_MIRROR_VERTICAL, 32714, IDS_CMD_MIRROR_VERTICAL, IDS_PROMPT_MIRROR_VERTICAL)                               \
    TOOL(TOOL_MIRROR_HORIZONTAL, 16, MakeMirrorTool,                                                                   \
         .RecordedAs(TOOL_MIRROR_VERTICAL).Turning(TurnDirection::Back).OneShot().InstallationOnly(),                  \
         ID_MIRROR_HORIZONTAL, 32715, IDS_CMD_MIRROR_HORIZONTAL, IDS_PROMPT_MIRROR_HORIZONTAL)                         \
    TOOL(TOOL_DRAW_CHANNEL, 17, MakeDrawChannelTool, .InstallationOnly(),                                              \
         ID_DRAW_CHANNEL_TOOL, 32705, IDS_CMD_DRAW_CHANNEL, IDS_PROMPT_DRAW_CHANNEL_TOOL)                              \
    TOOL(TOOL_DRAW_ROOM, 18, MakeDrawRoomTool, .InstallationOnly().FinishesByRightClick(),                             \
         ID_DRAW_ROOM_TOOL, 32720, IDS_CMD_DRAW_ROOM, IDS_PROMPT_DRAW_ROOM_TOOL)                                       \
    TOOL(TOOL_DRAW_ROOM_BY_VECTORS, 19, MakeDrawRoomByVectorsTool, .InstallationOnly().FinishesByRightClick(),         \
         ID_DRAW_ROOM_BY_VECTORS_TOOL, 32928, IDS_CMD_DRAW_ROOM_BY_VECTORS, IDS_PROMPT_DRAW_ROOM_BY_VECTORS_TOOL)       \
    TOOL(TOOL_CONNECT, 20, MakeConnectTool, .InstallationOnly(),                                                       \
         ID_CONNECT_TOOL, 32734, IDS_CMD_CONNECT_DEVICE, IDS_PROMPT_CONNECT_TOOL)                                      \
    TOOL(TOOL_UNCONNECT, 21, MakeUnconnectTool, .OneShot().InstallationOnly(),                                         \
         ID_UNCONNECT_TOOL, 32905, IDS_CMD_UNCONNECT, IDS_PROMPT_UNCONNECT)                                            \
    TOOL(TOOL_CABLE_LINEAR, 22, MakeCableTool,                                                                         \
         .Route(CableRoute::Linear).InstallationOnly().RestartsOnAnotherPage(),                                        \
         ID_CABLE_LINEAR_TOOL, 32902, IDS_CMD_CABLE_LINEAR, IDS_PROMPT_CABLE_LINEAR_TOOL)                              \
    TOOL(TOOL_CABLE_ORTHOGONAL, 23, MakeCableTool,                                                                     \
         .Route(CableRoute::Orthogonal).InstallationOnly().RestartsOnAnotherPage(),                                    \
         ID_CABLE_ORTHOGONAL_TOOL, 32901, IDS_CMD_CABLE_ORTHOGONAL, IDS_PROMPT_CABLE_ORTHOGONAL_TOOL)                  \
    TOOL(TOOL_CABLE_CURVED, 24, MakeCableTool,                                                                         \
         .Route(CableRoute::Curved).InstallationOnly().RestartsOnAnotherPage(),                                        \
         ID_CABLE_CURVED_TOOL, 32903, IDS_CMD_CABLE_CURVED, IDS_PROMPT_CABLE_CURVED_TOOL)                              \
    TOOL(TOOL_CABLE_SPLINE, 25, MakeCableTool,                                                                         \
         .Route(CableRoute::Spline).InstallationOnly().RestartsOnAnotherPage(),                                        \
         ID_CABLE_SPLINE_TOOL, 32939, IDS_CMD_CABLE_SPLINE, IDS_PROMPT_CABLE_SPLINE_TOOL)                              \
    TOOL_WITHOUT_COMMAND(TOOL_CUT, 26, MakeCutTool, .InstallationOnly())                                               \
    TOOL_WITHOUT_COMMAND(TOOL_COPY, 27, MakeCopyTool, .InstallationOnly())                                             \
    TOOL(TOOL_ADD, 28, MakeAddTool, .InstallationOnly().TakesKeysFromPointer(),                                        \
         ID_ADD_TOOL, 32702, IDS_CMD_ADD_TOOL, IDS_PROMPT_ADD_TOOL)                                                    \
    TOOL(TOOL_OFFSET_TAG_TEXT, 29, MakeOffsetTagTextTool, .InstallationOnly(),                                         \
         ID_OFFSET_TAG_TEXT, 32907, IDS_CMD_OFFSET_TAG_TEXT, IDS_PROMPT_OFFSET_TAG_TEXT)                               \
    TOOL(TOOL_DISTANCE, 30, MakeDistanceTool, .InstallationOnly().RestartsOnAnotherPage(),                             \
         ID_DISTANCE_TOOL, 32708, IDS_CMD_ALIGN_WITH_OFFSET, IDS_PROMPT_DISTANCE_TOOL)                                 \
    TOOL(TOOL_BACKGROUND, 31, MakeBackgroundTool, .InstallationOnly(),                                                 \
         ID_IMPORT_BACKGROUND, 32703, IDS_CMD_IMPORT_IMAGE, IDS_PROMPT_IMPORT_BACKGROUND)                              \
    TOOL(TOOL_GROUP, 32, MakeGroupTool, .OneShot().InstallationOnly(),                                                 \
         ID_GROUP, 32711, IDS_CMD_GROUP, IDS_PROMPT_GROUP)                                                             \
    TOOL(TOOL_UNGROUP, 33, MakeUngroupTool, .OneShot().InstallationOnly(),                                             \
         ID_UNGROUP, 32904, IDS_CMD_UNGROUP, IDS_PROMPT_UNGROUP)
// clang-format on

#define PLANTORA_TOOL_ENUMERATOR(id, number, ...) id = number,

// The tools the document's tool switch creates, each with its row of editing/ToolTable.cpp, which
// the commands and the page views read.
enum ToolId {
    PLANTORA_TOOLS(PLANTORA_TOOL_ENUMERATOR, PLANTORA_TOOL_ENUMERATOR, PLANTORA_TOOL_ENUMERATOR)
    // The number of tools, and so of rows of the tool table.
    TOOL_COUNT
};

#undef PLANTORA_TOOL_ENUMERATOR

// The makers of the tools, each defined in its tool's file; a maker may serve several rows.
#define PLANTORA_TOOL_MAKER_DECLARATION(id, number, maker, ...) \
    std::unique_ptr<CVoFuncTool> maker(CVoDoc& document, TurnDirection direction);
#define PLANTORA_NO_TOOL_MAKER(...)
PLANTORA_TOOLS(PLANTORA_TOOL_MAKER_DECLARATION, PLANTORA_TOOL_MAKER_DECLARATION, PLANTORA_NO_TOOL_MAKER)
#undef PLANTORA_NO_TOOL_MAKER
#undef PLANTORA_TOOL_MAKER_DECLARATION
