/*
 * Switches a document from tool to tool through SetTool and checks which tool ends up current,
 * which id is recorded and whether the tool was started. Rows of the tool table are replaced for a
 * scope by a maker of recording tools, which write what they see into the global Log. A case
 * installs its makers first, switches, and then reads both the document and Log. Several cases
 * clear Log after their preparation, so that only the switch they check is counted.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "editing/FuncToolSelect.h"
#include "editing/ToolTable.h"
#include "model/ModelClasses.h"
#include "platform/RecordingDC.h"
#include "resources/StringTable.h"
#include "support/RecordingDocumentWindow.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"

namespace {

// What the recording tools saw: the document's current tool when one was made and when one was
// destroyed, the starts and the modes.
struct ToolLog {
    std::vector<const CVoFuncTool*> currentAtMake;
    std::vector<const CVoFuncTool*> currentAtDestroy;
    std::vector<const CVoFuncTool*> started;
    std::vector<CPoint> startPoints;
    std::vector<TurnDirection> modes;
    // Start answers these in turn, then true.
    std::deque<bool> startResults;
};
// A maker receives nothing but the document and the direction, so the tools it makes reach the
// test through this global.
ToolLog Log;

class CRecordingTool : public CVoFuncTool {
public:
    CRecordingTool(CVoDoc& document, TurnDirection direction) : CVoFuncTool(document)
    {
        Log.currentAtMake.push_back(document.GetFuncTool());
        Log.modes.push_back(direction);
    }
    // Asks the document itself, so the document must still be alive whenever a recording tool
    // dies.
    ~CRecordingTool() override { Log.currentAtDestroy.push_back(m_pDocument->GetFuncTool()); }

    bool Start(const ToolEvent& event) override
    {
        Log.started.push_back(this);
        Log.startPoints.push_back(event.point);
        // With {false, true} the first tool started fails and the second succeeds, whichever rows
        // they came from.
        if (Log.startResults.empty())
            return true;
        const bool result = Log.startResults.front();
        Log.startResults.pop_front();
        return result;
    }
};

std::unique_ptr<CVoFuncTool> MakeRecording(CVoDoc& document, TurnDirection direction)
{
    return std::make_unique<CRecordingTool>(document, direction);
}

// Puts a maker in a row of the tool table for the scope and the old one back at its end.
class ScopedToolMaker {
public:
    // The call that installs the new maker also answers the old one to keep. Scopes on the same
    // row must end in reverse order, as nested locals do, or an outdated maker would be put back.
    ScopedToolMaker(int nToolId, ToolMaker maker) : m_nToolId(nToolId), m_old(ReplaceToolMaker(nToolId, maker)) {}
    ~ScopedToolMaker() { ReplaceToolMaker(m_nToolId, m_old); }
    ScopedToolMaker(const ScopedToolMaker&) = delete;
    ScopedToolMaker& operator=(const ScopedToolMaker&) = delete;

private:
    int m_nToolId;
    ToolMaker m_old;
};

const CPoint kMouse(37, 41);

class ToolSwitchTest : public ::testing::Test {
protected:
    ToolSwitchTest()
    {
        RegisterModelClasses();
        Log = {};
        m_pDocument = std::make_unique<CVoDoc>();
    }
    ~ToolSwitchTest() override
    {
        // Destroying the document may destroy a recording tool that is still current, and its
        // destructor writes to Log. Clearing Log afterwards drops that entry and the addresses of
        // dead tools.
        m_pDocument.reset();
        Log = {};
    }

    bool SetTool(int nToolId)
    {
        return m_pDocument->SetTool({m_dc, CRect(0, 0, 800, 600), 0, TREE_INSTALLATION}, kMouse, nToolId);
    }
    // ASSERT_TRUE returns from this helper only, so a failed switch is reported but the calling
    // test runs on.
    void Tool(int nToolId) { ASSERT_TRUE(SetTool(nToolId)); }

    CVoDoc& Document() { return *m_pDocument; }
    bool IsRecording(const CVoFuncTool* tool) const { return dynamic_cast<const CRecordingTool*>(tool) != nullptr; }

    RecordingPrompt prompts;
    RecordingDocumentWindow window;
    CRecordingDC m_dc;
    std::unique_ptr<CVoDoc> m_pDocument;
    // The Add row stands for any tool that stays current; the Add tool itself starts only with a
    // symbol to place, which these cases do not need.
    ScopedToolMaker m_add{TOOL_ADD,
                          [](CVoDoc& document, TurnDirection) { return std::make_unique<CVoFuncTool>(document); }};
};

TEST_F(ToolSwitchTest, SetToolRecordsTheIdOfTheTable)
{
    for (const ToolId nToolId : {TOOL_PAN, TOOL_ZOOM, TOOL_ADD, TOOL_ORIGIN}) {
        Tool(nToolId);
        // The row decides which id is recorded, so the expectation reads recordedId instead of
        // assuming that it equals nToolId.
        EXPECT_EQ(Document().GetToolId(), GetToolRow(nToolId).recordedId) << nToolId;
        ASSERT_NE(Document().GetFuncTool(), nullptr);
        EXPECT_EQ(Document().GetFuncTool()->GetProject(), &Document().m_project);
        EXPECT_EQ(Document().GetFuncTool()->GetDocument(), &Document()) << "the tool edits through its document";
    }
}

TEST_F(ToolSwitchTest, RotationAndMirrorRowsGiveTheirMakerTheDirection)
{
    ScopedToolMaker right(TOOL_ROTATE_RIGHT, MakeRecording);
    ScopedToolMaker left(TOOL_ROTATE_LEFT, MakeRecording);
    ScopedToolMaker vertical(TOOL_MIRROR_VERTICAL, MakeRecording);
    ScopedToolMaker horizontal(TOOL_MIRROR_HORIZONTAL, MakeRecording);
    for (int nToolId : {TOOL_ROTATE_RIGHT, TOOL_ROTATE_LEFT, TOOL_MIRROR_VERTICAL, TOOL_MIRROR_HORIZONTAL})
        Tool(nToolId);
    constexpr TurnDirection kForward = TurnDirection::Forward;
    constexpr TurnDirection kBack = TurnDirection::Back;
    // The modes stand in the order of the switches: right and vertical give Forward, left and
    // horizontal give Back.
    EXPECT_EQ(Log.modes, (std::vector<TurnDirection>{kForward, kBack, kForward, kBack}));
}

// Every row with a tool: an interactive one becomes current under its recorded id and is
// started; a one-shot one is made once, never started, and the tool before it stays.
TEST_F(ToolSwitchTest, EachRowStartsItsToolAsTheRowSays)
{
    for (int nToolId = 0; nToolId < TOOL_COUNT; ++nToolId) {
        const ToolRow& row = GetToolRow(static_cast<ToolId>(nToolId));
        if (row.make == nullptr)
            continue;
        // Must run before the recording maker is installed, so that a plain tool is current even
        // when the loop reaches TOOL_ADD itself. It also replaces the recording tool left by the
        // previous round, whose destruction is then wiped by the reset of Log.
        Tool(TOOL_ADD);
        // Still a live tool only in the one-shot branch; an interactive switch destroys it.
        const CVoFuncTool* add = Document().GetFuncTool();
        ScopedToolMaker recording(nToolId, MakeRecording);
        Log = {};
        Tool(nToolId);
        ASSERT_EQ(Log.currentAtMake.size(), 1u) << nToolId;
        if (row.start == ToolStart::OneShot) {
            EXPECT_EQ(Document().GetFuncTool(), add) << nToolId;
            EXPECT_EQ(Document().GetToolId(), TOOL_ADD) << nToolId;
            EXPECT_TRUE(Log.started.empty()) << nToolId;
        } else {
            EXPECT_TRUE(IsRecording(Document().GetFuncTool())) << nToolId;
            EXPECT_EQ(Document().GetToolId(), row.recordedId) << nToolId;
            EXPECT_EQ(Log.started, (std::vector<const CVoFuncTool*>{Document().GetFuncTool()})) << nToolId;
        }
    }
}

TEST_F(ToolSwitchTest, CableToolsSetTheRouteModeBeforeTheyAreMade)
{
    // -1 is none of the expected modes, and each case expects a mode other than the one before it
    // (1, 0, 2, 3), so a switch that left the mode alone would be noticed.
    ScopedOverride<int> mode(CableRouteMode, -1);
    struct Case {
        int nToolId;
        int nMode;
    };
    for (const Case& c : {Case{TOOL_CABLE_LINEAR, 1}, Case{TOOL_CABLE_ORTHOGONAL, 0}, Case{TOOL_CABLE_CURVED, 2},
                          Case{TOOL_CABLE_SPLINE, 3}}) {
        Tool(c.nToolId);
        EXPECT_EQ(CableRouteMode, c.nMode) << c.nToolId;
        EXPECT_EQ(Document().GetToolId(), c.nToolId);
    }
    Tool(TOOL_PAN);
    EXPECT_EQ(CableRouteMode, 3) << "other tools leave the mode alone";
}

TEST_F(ToolSwitchTest, AToolIsStartedAtTheLastMousePosition)
{
    ScopedToolMaker line(TOOL_DRAW_LINE, MakeRecording);
    Tool(TOOL_DRAW_LINE);
    ASSERT_EQ(Log.started.size(), 1u);
    EXPECT_EQ(Log.started[0], Document().GetFuncTool());
    EXPECT_EQ(Log.startPoints[0], kMouse);
    EXPECT_EQ(Document().GetToolId(), TOOL_DRAW_LINE);
}

TEST_F(ToolSwitchTest, TheOldToolIsGoneAndNoToolCurrentWhileTheNewOneIsMade)
{
    ScopedToolMaker pan(TOOL_PAN, MakeRecording);
    ScopedToolMaker line(TOOL_DRAW_LINE, MakeRecording);
    Tool(TOOL_PAN);
    // Drops the entry made by the pan tool, leaving what the line tool sees. currentAtDestroy
    // needs no clearing, since the pan tool is the first recording tool to be destroyed.
    Log.currentAtMake.clear();
    Tool(TOOL_DRAW_LINE);
    // A repaint from the old tool's destructor or the new tool's constructor finds no tool.
    EXPECT_EQ(Log.currentAtDestroy, (std::vector<const CVoFuncTool*>{nullptr}));
    EXPECT_EQ(Log.currentAtMake, (std::vector<const CVoFuncTool*>{nullptr}));
}

TEST_F(ToolSwitchTest, StartFailingFallsBackToANewSelectToolAndItsStart)
{
    ScopedToolMaker select(TOOL_SELECT, MakeRecording);
    ScopedToolMaker pan(TOOL_PAN, MakeRecording);
    ScopedToolMaker line(TOOL_DRAW_LINE, MakeRecording);
    struct Case {
        int nToolId;
        bool bSelectStarts;
    };
    for (const Case& c :
         {Case{TOOL_SELECT, true}, Case{TOOL_PAN, true}, Case{TOOL_DRAW_LINE, true}, Case{TOOL_DRAW_LINE, false}}) {
        // The zoom tool does not record. Switching to it gets rid of the recording select tool of
        // the previous case before Log is reset, so the single destruction expected below is that
        // of the failed tool.
        Tool(TOOL_ZOOM);
        Log = {};
        Log.startResults = {false, c.bSelectStarts};
        // The result is that of the second start. With {false, true} SetTool succeeds although the
        // requested tool did not start; with {false, false} it fails, yet the select tool stays
        // current.
        EXPECT_EQ(SetTool(c.nToolId), c.bSelectStarts) << c.nToolId;
        EXPECT_EQ(Document().GetToolId(), TOOL_SELECT) << c.nToolId;
        // Two tools made: the failed one, destroyed, and the select tool, current and started.
        ASSERT_EQ(Log.started.size(), 2u) << c.nToolId;
        EXPECT_EQ(Log.currentAtDestroy.size(), 1u) << c.nToolId;
        EXPECT_EQ(Log.started[1], Document().GetFuncTool()) << c.nToolId;
        EXPECT_EQ(Log.startPoints[1], kMouse) << c.nToolId;
    }
}

TEST_F(ToolSwitchTest, OneShotToolLeavesThePreviousToolAndIdCurrent)
{
    Tool(TOOL_ADD);
    const CVoFuncTool* add = Document().GetFuncTool();
    // Grouping ends on the select tool (OneShotToolsTest).
    for (int nToolId : {TOOL_ROTATE_LEFT, TOOL_MIRROR_HORIZONTAL, TOOL_UNCONNECT}) {
        Tool(nToolId);
        EXPECT_EQ(Document().GetFuncTool(), add) << nToolId;
        EXPECT_EQ(Document().GetToolId(), TOOL_ADD) << nToolId;
    }
}

TEST_F(ToolSwitchTest, AOneShotToolWorksWithTheOldToolCurrentAndIsNeverStarted)
{
    ScopedToolMaker group(TOOL_GROUP, MakeRecording);
    Tool(TOOL_ADD);
    const CVoFuncTool* add = Document().GetFuncTool();
    Tool(TOOL_GROUP);
    // An interactive tool is made with no tool current, but a one-shot tool sees the add tool both
    // when it is made and when it is destroyed. It is already gone when SetTool returns.
    EXPECT_EQ(Log.currentAtMake, (std::vector<const CVoFuncTool*>{add}));
    EXPECT_EQ(Log.currentAtDestroy, (std::vector<const CVoFuncTool*>{add}));
    EXPECT_TRUE(Log.started.empty());
    EXPECT_EQ(Document().GetFuncTool(), add);
}

TEST_F(ToolSwitchTest, IdsWithoutAToolGiveTheSelectToolWithoutStart)
{
    ScopedToolMaker select(TOOL_SELECT, MakeRecording);
    // One id below the table, one just past its end, one far past it, and a row without a maker,
    // which alone shows a message.
    for (int nToolId : {-1, static_cast<int>(TOOL_COUNT), 1000, static_cast<int>(TOOL_BUSBAR)}) {
        // This pan tool is not a recording one, so finding a recording tool afterwards proves that
        // a new select tool was made.
        Tool(TOOL_PAN);
        prompts.Clear();
        Log = {};
        EXPECT_TRUE(SetTool(nToolId));
        // The old tool is gone, not put back.
        EXPECT_EQ(Document().GetToolId(), TOOL_SELECT) << nToolId;
        EXPECT_TRUE(IsRecording(Document().GetFuncTool())) << nToolId;
        EXPECT_TRUE(Log.started.empty()) << nToolId;
        if (nToolId == TOOL_BUSBAR)
            EXPECT_EQ(prompts.Texts(), std::vector<std::string>{LoadResString(IDS_BUSBAR_NOT_AVAILABLE)});
        else
            EXPECT_TRUE(prompts.Empty());
    }
}

TEST_F(ToolSwitchTest, ReplacingAMakerAnswersTheOldOneAndNothingOutsideTheTable)
{
    const ToolMaker original = ReplaceToolMaker(TOOL_PAN, MakeRecording);
    ASSERT_NE(original, nullptr);
    // Checks the answer and puts the original maker back in one step, so the pan row is not left
    // changed for later tests.
    EXPECT_EQ(ReplaceToolMaker(TOOL_PAN, original), MakeRecording);
    EXPECT_EQ(ReplaceToolMaker(TOOL_BUSBAR, nullptr), nullptr) << "the busbar row has no maker";
    EXPECT_EQ(ReplaceToolMaker(-1, MakeRecording), nullptr);
    EXPECT_EQ(ReplaceToolMaker(TOOL_COUNT, MakeRecording), nullptr);
    Tool(TOOL_PAN);
    EXPECT_FALSE(IsRecording(Document().GetFuncTool()));
}

}  // namespace
