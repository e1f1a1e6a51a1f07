#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/SymbolsBar.h"

namespace {

// A panel built from nothing as a new user builds it: a new project and a new panel, outputs and
// breakers from the symbols bar, and the circuits put together in the circuit tree by dragging,
// each refused drop telling why.
class JourneyHandBuiltPanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.SetSize(1280, 1000);
        frame.Raise();
        PumpEvents();
    }

    void Step(const std::string& name) { EXPECT_GT(SaveStep(frame, "hand-built-panel-" + name), 8u) << name; }
    CVoPanel& Panel() { return *project.GetActivePanel(); }
    CVoNode& Root() { return *Panel().GetTreeRoot(TREE_CIRCUIT); }
    CVoBaseTreeView* Tree() { return dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView()); }

    // The panel's components of the kind, by device name.
    std::vector<int> IdsOfType(DeviceType type)
    {
        std::vector<int> ids;
        for (const auto& [id, component] : Panel().GetComponents())
            if (component->GetDeviceType() == type)
                ids.push_back(id);
        return ids;
    }
    int IdOfName(const std::string& name)
    {
        for (const auto& [id, component] : Panel().GetComponents())
            if (component->GetDeviceName() == name)
                return id;
        return -1;
    }
    // The device name of the node's parent in the circuit tree; "root" for the root.
    std::string ParentName(int nID)
    {
        const CVoNode* node = Root().FindNode(nID);
        if (node == nullptr || node->GetParent() == nullptr)
            return "missing";
        if (node->GetParent() == &Root())
            return "root";
        return Panel().GetComponent(node->GetParent()->GetID())->GetDeviceName();
    }

    // A real drag of one circuit node onto another in the circuit tree.
    bool DragNode(int nFrom, int nTo)
    {
        CVoBaseTreeView* tree = Tree();
        if (tree == nullptr)
            return false;
        tree->ExpandAll();
        PumpEvents();
        wxPoint from;
        wxPoint to;
        if (!ScreenOfTreeItem(*tree, tree->FindItemOfNode(nFrom), from) ||
            !ScreenOfTreeItem(*tree, tree->FindItemOfNode(nTo), to))
            return false;
        const bool done = RunRealDrag(from, to);
        SettleInput();
        return done;
    }

    void SelectRoot()
    {
        CVoBaseTreeView* tree = Tree();
        ASSERT_NE(tree, nullptr);
        wxPoint point;
        ASSERT_TRUE(ScreenOfTreeItem(*tree, tree->GetRootItem(), point));
        ClickAt(point);
        SettleInput();
    }

    // The first symbol of the kind in the symbols bar, double-clicked as the user does; false
    // when the bar offers none or the panel did not take it.
    bool DoubleClickSymbol(DeviceType type)
    {
        CVoSymbolsBar& bar = *frame.GetSymbolsBar();
        for (std::size_t tab = 0; tab < bar.GetPages().size(); ++tab) {
            CVoSymbolListCtrl& list = *bar.GetPages().at(tab);
            for (int row = 0; row < list.GetItemCount(); ++row) {
                const auto found = project.m_mapAssemblies.find(static_cast<std::uint16_t>(list.GetItemData(row)));
                if (found == project.m_mapAssemblies.end() || found->second->GetDeviceType() != type)
                    continue;
                bar.GetTabs().SetSelection(tab);
                SettleInput();
                list.EnsureVisible(row);
                wxRect rect;
                if (!list.GetItemRect(row, rect, wxLIST_RECT_LABEL))
                    return false;
                const std::size_t before = Panel().GetComponents().size();
                // A press long after the last one, so that the two clicks are one double click.
                wxMilliSleep(600);
                wxUIActionSimulator sim;
                sim.MouseMove(list.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
                SettleInput();
                sim.MouseDblClick();
                SettleInput();
                return Panel().GetComponents().size() > before;
            }
        }
        return false;
    }

    void SelectNode(int nID)
    {
        CVoBaseTreeView* tree = Tree();
        ASSERT_NE(tree, nullptr);
        wxPoint point;
        ASSERT_TRUE(ScreenOfTreeItem(*tree, tree->FindItemOfNode(nID), point));
        ClickAt(point);
        SettleInput();
        ASSERT_EQ(project.GetSelectedId(TREE_CIRCUIT), nID);
    }

    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
};

TEST_F(JourneyHandBuiltPanelTest, FourCircuitsPutTogetherInTheCircuitTree)
{
    ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_NEW));
    SettleInput();
    ASSERT_TRUE(ChooseFromMenu(frame, ID_NEW_PANEL));
    SettleInput();
    ASSERT_NE(project.GetActivePanel(), nullptr);
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_TREE, project.m_nActivePanel));
    SettleInput();
    ASSERT_NE(Tree(), nullptr);
    Step("01-new-panel-circuit-tree");

    // Four breakers from the symbols bar with the root selected, then their outputs, after the
    // user's yes, by the command the tree's context menu sends (its popup would wait on the
    // clipboard for Paste's state).
    SelectRoot();
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(DoubleClickSymbol(DEVTYPE_CIRCUIT_BREAKER)) << i;
    const std::vector<int> breakers = IdsOfType(DEVTYPE_CIRCUIT_BREAKER);
    ASSERT_EQ(breakers.size(), 4u);
    for (const int id : breakers)
        EXPECT_EQ(ParentName(id), "root");
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    SettleInput();
    ASSERT_EQ(prompts.Count(), 1u) << "the question";
    const auto outputOf = [&](int nBreaker) {
        const CVoNode* node = Root().FindNode(nBreaker);
        return node != nullptr && node->GetChildren().size() == 1 ? node->GetChildren().front()->GetID() : ID_NONE;
    };
    std::vector<int> outputs;
    for (const int id : breakers) {
        outputs.push_back(outputOf(id));
        ASSERT_NE(outputs.back(), ID_NONE);
        EXPECT_EQ(Panel().GetComponent(outputs.back())->GetDeviceType(), DEVTYPE_OUTPUT);
    }
    Step("02-breakers-and-outputs");

    // Refused, each with its reason: an output onto a breaker that has one, a breaker onto an
    // output, a breaker onto a breaker that feeds an output.
    struct Refusal {
        int nFrom;
        int nTo;
    };
    for (const Refusal refusal :
         {Refusal{outputs[0], breakers[1]}, Refusal{breakers[2], outputs[1]}, Refusal{breakers[3], breakers[0]}}) {
        const std::size_t before = prompts.Count();
        const int parentId = Root().FindNode(refusal.nFrom)->GetParent()->GetID();
        ASSERT_TRUE(DragNode(refusal.nFrom, refusal.nTo));
        ASSERT_EQ(prompts.Count(), before + 1) << "the drop says why";
        EXPECT_EQ(prompts.Texts().back(), LoadResString(IDS_ERR_CONNECTION_NODE_PLACEMENT));
        EXPECT_EQ(Root().FindNode(refusal.nFrom)->GetParent()->GetID(), parentId) << "left where it was";
    }

    // Q2's output deleted by key, Q1's output dragged onto Q2, and Q1 given a new one.
    SelectNode(outputs[1]);
    PressInView(frame, WXK_DELETE);
    SettleInput();
    ASSERT_EQ(outputOf(breakers[1]), ID_NONE);
    ASSERT_TRUE(DragNode(outputs[0], breakers[1]));
    EXPECT_EQ(outputOf(breakers[1]), outputs[0]) << "below Q2";
    EXPECT_EQ(outputOf(breakers[0]), ID_NONE);
    SelectNode(breakers[0]);
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    SettleInput();
    EXPECT_NE(outputOf(breakers[0]), ID_NONE);
    Step("03-four-circuits");

    // The tree as built: four breakers below the root, each feeding its one output.
    std::vector<std::string> shape;
    for (const auto& top : Root().GetChildren()) {
        std::string line = Panel().GetComponent(top->GetID())->GetDeviceName() + ":";
        for (const auto& child : top->GetChildren())
            line += Panel().GetComponent(child->GetID())->GetDeviceType() == DEVTYPE_OUTPUT ? " W" : " ?";
        shape.push_back(line);
    }
    EXPECT_EQ(shape, (std::vector<std::string>{"Q1: W", "Q2: W", "Q3: W", "Q4: W"}));
    EXPECT_EQ(IdsOfType(DEVTYPE_OUTPUT).size(), 4u);
    EXPECT_EQ(prompts.Count(), 5u) << "two questions and three refusals";

    // The layout of the four circuits; its cabinet comes with the panel's standard material.
    ASSERT_TRUE(IsEnabled(frame, ID_AUTOMATIC_CALCULATION));
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CABINET_DRAWINGS, project.m_nActivePanel));
    SettleInput();
    Step("04-cabinet-drawings");
}

}  // namespace
