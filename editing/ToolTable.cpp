#include "editing/ToolTable.h"

#include <array>
#include <iterator>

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

// A row as the table writes it: the id and its maker, then only what differs from an interactive
// tool that is recorded as itself and offered on every page.
struct Row : ToolRow {
private:
    // Defined before the setters that call it: clang evaluates a constant row only through
    // members it has already seen.
    template <typename T>
    constexpr Row With(T ToolRow::*field, T value) const
    {
        Row row = *this;
        row.*field = value;
        return row;
    }

public:
    constexpr Row(ToolId nId, ToolMaker maker) : ToolRow{nId, maker, nId} {}
    constexpr Row RecordedAs(ToolId nRecorded) const { return With(&ToolRow::recordedId, nRecorded); }
    constexpr Row Turning(TurnDirection nDirection) const { return With(&ToolRow::direction, nDirection); }
    constexpr Row Route(CableRoute nRoute) const { return With(&ToolRow::route, nRoute); }
    constexpr Row OneShot() const { return With(&ToolRow::start, ToolStart::OneShot); }
    constexpr Row InstallationOnly() const { return With(&ToolRow::bInstallationOnly, true); }
    constexpr Row RestartsOnAnotherPage() const { return With(&ToolRow::bRestartsOnAnotherPage, true); }
    constexpr Row FinishesByRightClick() const { return With(&ToolRow::bFinishesByRightClick, true); }
    constexpr Row Pans() const { return With(&ToolRow::bPans, true); }
    constexpr Row TakesKeysFromPointer() const { return With(&ToolRow::bTakesKeysFromPointer, true); }
};

// In the order of ToolId. The busbar row has no tool. The cut and copy tools have no command:
// the page views start them on installation pages.
constexpr ToolRow kTools[] = {
    Row(TOOL_SELECT, MakeSelect),
    Row(TOOL_PAN, MakePanTool).Pans(),
    Row(TOOL_MEASURE, MakeMeasureTool).RestartsOnAnotherPage(),
    Row(TOOL_ORIGIN, MakeOriginTool),
    Row(TOOL_BUSBAR, nullptr).RecordedAs(TOOL_SELECT),
    Row(TOOL_ZOOM, MakeZoomTool),
    Row(TOOL_DRAW_LINE, MakeDrawTool<CVoFuncToolDrawLine>).InstallationOnly(),
    Row(TOOL_DRAW_ELLIPSE, MakeDrawTool<CVoFuncToolDrawEllipse>).InstallationOnly(),
    Row(TOOL_DRAW_POLYGON, MakeDrawTool<CVoFuncToolDrawPolygon>).InstallationOnly().FinishesByRightClick(),
    Row(TOOL_DRAW_POLYLINE, MakeDrawTool<CVoFuncToolDrawPolyline>).InstallationOnly(),
    Row(TOOL_DRAW_SPLINE, MakeDrawTool<CVoFuncToolDrawSpline>).InstallationOnly(),
    Row(TOOL_DRAW_TEXT, MakeDrawTool<CVoFuncToolDrawText>).InstallationOnly(),
    Row(TOOL_DRAW_DIMENSION, MakeDrawTool<CVoFuncToolDrawDimension>).InstallationOnly(),
    Row(TOOL_ROTATE_RIGHT, MakeRotateTool).OneShot().InstallationOnly(),
    Row(TOOL_ROTATE_LEFT, MakeRotateTool)
        .RecordedAs(TOOL_ROTATE_RIGHT)
        .Turning(TurnDirection::Back)
        .OneShot()
        .InstallationOnly(),
    Row(TOOL_MIRROR_VERTICAL, MakeMirrorTool).OneShot().InstallationOnly(),
    Row(TOOL_MIRROR_HORIZONTAL, MakeMirrorTool)
        .RecordedAs(TOOL_MIRROR_VERTICAL)
        .Turning(TurnDirection::Back)
        .OneShot()
        .InstallationOnly(),
    Row(TOOL_DRAW_CHANNEL, MakeDrawChannelTool).InstallationOnly(),
    Row(TOOL_DRAW_ROOM, MakeDrawTool<CVoFuncToolDrawRoom>).InstallationOnly().FinishesByRightClick(),
    Row(TOOL_DRAW_ROOM_BY_VECTORS, MakeDrawTool<CVoFuncToolDrawRoomByVectors>)
        .InstallationOnly()
        .FinishesByRightClick(),
    Row(TOOL_CONNECT, MakeConnectTool).InstallationOnly(),
    Row(TOOL_UNCONNECT, MakeUnconnectTool).OneShot().InstallationOnly(),
    Row(TOOL_CABLE_LINEAR, MakeCableTool).Route(CableRoute::Linear).InstallationOnly().RestartsOnAnotherPage(),
    Row(TOOL_CABLE_ORTHOGONAL, MakeCableTool).Route(CableRoute::Orthogonal).InstallationOnly().RestartsOnAnotherPage(),
    Row(TOOL_CABLE_CURVED, MakeCableTool).Route(CableRoute::Curved).InstallationOnly().RestartsOnAnotherPage(),
    Row(TOOL_CABLE_SPLINE, MakeCableTool).Route(CableRoute::Spline).InstallationOnly().RestartsOnAnotherPage(),
    Row(TOOL_CUT, MakeCutTool).InstallationOnly(),
    Row(TOOL_COPY, MakeCopyTool).InstallationOnly(),
    Row(TOOL_ADD, MakeAddTool).InstallationOnly().TakesKeysFromPointer(),
    Row(TOOL_OFFSET_TAG_TEXT, MakeOffsetTagTextTool).InstallationOnly(),
    Row(TOOL_DISTANCE, MakeDistanceTool).InstallationOnly().RestartsOnAnotherPage(),
    Row(TOOL_BACKGROUND, MakeBackgroundTool).InstallationOnly(),
    Row(TOOL_GROUP, MakeGroupTool).OneShot().InstallationOnly(),
    Row(TOOL_UNGROUP, MakeUngroupTool).OneShot().InstallationOnly(),
};

static_assert(std::size(kTools) == TOOL_COUNT, "one row per ToolId");

constexpr bool IsInToolOrder()
{
    for (std::size_t i = 0; i < std::size(kTools); ++i)
        if (static_cast<std::size_t>(kTools[i].id) != i)
            return false;
    return true;
}
static_assert(IsInToolOrder(), "the rows follow ToolId");

// The page views read the row of the recorded id, which must then be the row of that very tool.
constexpr bool RecordedRowsRecordThemselves()
{
    for (const ToolRow& row : kTools)
        if (kTools[row.recordedId].recordedId != row.recordedId)
            return false;
    return true;
}
static_assert(RecordedRowsRecordThemselves());

// The makers CreateFuncTool calls: the rows' own until a test replaces one.
constinit std::array<ToolMaker, TOOL_COUNT> Makers = [] {
    std::array<ToolMaker, TOOL_COUNT> makers{};
    for (const ToolRow& row : kTools)
        makers[row.id] = row.make;
    return makers;
}();

}  // namespace

const ToolRow& GetToolRow(ToolId id) { return kTools[static_cast<std::size_t>(id)]; }

const ToolRow* FindToolRow(int nToolId) noexcept
{
    return nToolId >= 0 && nToolId < TOOL_COUNT ? &kTools[nToolId] : nullptr;
}

ToolMaker ReplaceToolMaker(int nToolId, ToolMaker maker)
{
    if (FindToolRow(nToolId) == nullptr)
        return nullptr;
    ToolMaker old = Makers[nToolId];
    Makers[nToolId] = maker;
    return old;
}

CreatedTool CreateFuncTool(int nToolId, CVoDoc& document)
{
    const ToolRow* row = FindToolRow(nToolId);
    if (row == nullptr || Makers[nToolId] == nullptr)
        return {};
    if (row->route != CableRoute::None)
        CableRouteMode = static_cast<int>(row->route);
    return {Makers[nToolId](document, static_cast<int>(row->direction)), row->recordedId};
}
