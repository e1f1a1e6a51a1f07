#include "editing/ToolTable.h"

#include <array>
#include <iterator>

#include "drawing/ProgramData.h"

namespace {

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

// The rows of the list of tools, in the order of ToolId.
#define PLANTORA_TOOL_ROW(id, number, maker, settings, ...) Row(id, maker) settings,
#define PLANTORA_ROW_WITHOUT_TOOL(id, number, settings) Row(id, nullptr) settings,
constexpr ToolRow kTools[] = {PLANTORA_TOOLS(PLANTORA_TOOL_ROW, PLANTORA_TOOL_ROW, PLANTORA_ROW_WITHOUT_TOOL)};
#undef PLANTORA_ROW_WITHOUT_TOOL
#undef PLANTORA_TOOL_ROW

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
    return {Makers[nToolId](document, row->direction), row->recordedId};
}
