#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Equipment.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/Prompt.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/PanelComponents.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProjectTree.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Ribbon.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/SymbolsBar.h"

namespace {

// A panel built from nothing as a new user builds it: a new project and a new panel, outputs and
// breakers from the symbols bar, and the circuits put together in the circuit tree by dragging,
// each refused drop telling why.
class JourneyHandBuiltPanelTest : public StartedProgramTest {
protected:
    void SetUp() override { ShowForJourney(frame, 1000); }

    void Step(const std::string& name) { ExpectStep(frame, "hand-built-panel-" + name); }
    CVoPanel& Panel() { return *project.GetActivePanel(); }
    CVoNode& Root() { return *Panel().GetTreeRoot(TREE_CIRCUIT); }
    CVoBaseTreeView* Tree() { return dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView()); }

    // The panel's components of the kind, by device name.
    std::vector<int> IdsOfType(DeviceType type) { return ComponentIdsOfType(Panel(), type); }
    int IdOfName(const std::string& name) { return ComponentIdOfName(Panel(), name); }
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
                const std::size_t before = Panel().GetComponents().size();
                return DoubleClickListRow(list, row) && Panel().GetComponents().size() > before;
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

    // The command chosen from the page view's context menu, opened by a real right click at the
    // screen point; the menu's loop runs inside the click, so its item is clicked from a timer.
    // False when the menu held no enabled item of the command.
    static bool ChooseFromPageMenu(CVoBasePageView& view, const wxPoint& at, int nCommand)
    {
        bool chosen = false;
        view.SetMenuShower([&](CVoBasePageView& shower, wxMenu& menu, const wxPoint& screen) {
            chosen = ClickMenuItemWhileShown(menu, nCommand,
                                             [&] { shower.PopupMenu(&menu, shower.ScreenToClient(screen)); });
        });
        wxUIActionSimulator sim;
        MovePointerTo(sim, at);
        sim.MouseClick(wxMOUSE_BTN_RIGHT);
        SettleInput();
        view.SetMenuShower([](CVoBasePageView& shower, wxMenu& menu, const wxPoint& screen) {
            shower.PopupMenu(&menu, shower.ScreenToClient(screen));
        });
        return chosen;
    }

    // A click on the ribbon's button of the command in the shown category; false without one.
    bool ClickRibbon(int nCommand)
    {
        CVoRibbon* ribbon = frame.GetRibbon();
        const std::optional<wxRect> rect = ribbon != nullptr ? GetRibbonButtonRect(*ribbon, nCommand) : std::nullopt;
        if (!rect.has_value())
            return false;
        ClickAt(rect->GetPosition() + wxPoint(rect->width / 2, rect->height / 2));
        SettleInput();
        return true;
    }

    // A click on the tab of the central tab view; false when it did not become the active one.
    bool ClickTab(int nIndex)
    {
        auto* tabs = dynamic_cast<CVoBaseTabView*>(frame.GetCentralView());
        if (tabs == nullptr || nIndex >= tabs->GetTabCount())
            return false;
        wxAuiNotebook& notebook = tabs->GetNotebook();
        wxAuiTabCtrl* strip = nullptr;
        int index = -1;
        if (!notebook.FindTab(notebook.GetPage(static_cast<std::size_t>(nIndex)), &strip, &index))
            return false;
        const wxRect tab = strip->GetPage(static_cast<std::size_t>(index)).rect;
        ClickAt(strip->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
        SettleInput();
        return WaitFor([&] { return tabs->GetActiveTab() == nIndex; });
    }
};

TEST_F(JourneyHandBuiltPanelTest, FourCircuitsPutTogetherInTheCircuitTree)
{
    ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_NEW));
    SettleInput();
    ASSERT_TRUE(ChooseFromMenu(frame, ID_NEW_PANEL));
    SettleInput();
    ASSERT_NE(project.GetActivePanel(), nullptr);

    // The outputs asked for from the panel's symbol on the installation page: the panel feeds
    // nothing there yet, so after the user's yes it has no output to get.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
    SettleInput();
    CVoBasePageView* plan = FindPageView(frame.GetCentralView());
    ASSERT_NE(plan, nullptr);
    const CVoDataCollection* symbol = project.GetPaper(plan->GetPageIndex(), TREE_INSTALLATION)
                                          ->FindSymbolInstance(project.FindPanelObjectId(project.m_nActivePanel));
    ASSERT_NE(symbol, nullptr);
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(ChooseFromPageMenu(*plan, ScreenPointOf(*plan, project, symbol->GetBoundingRect().CenterPoint()),
                                   ID_INSERT_MISSING_OUTPUTS));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts().back(), LoadResString(IDS_ASK_INSERT_MISSING_OUTPUTS));
    EXPECT_TRUE(Panel().GetComponents().empty());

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
    ASSERT_EQ(prompts.Count(), 2u) << "the question";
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
    EXPECT_EQ(prompts.Count(), 6u) << "three questions and three refusals";

    // The layout of the four circuits on the assemblies page: "Disposizione automatica", on for
    // a new panel, switched off and on again, which asks first and lays the panel out anew.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CABINET_DRAWINGS, project.m_nActivePanel));
    SettleInput();
    ASSERT_TRUE(ClickTab(1));
    ASSERT_TRUE(IsEnabled(frame, ID_AUTOMATIC_CALCULATION));
    EXPECT_TRUE(Panel().IsPlacementAutomatic());
    ASSERT_TRUE(ClickRibbon(ID_AUTOMATIC_CALCULATION));
    ASSERT_TRUE(WaitFor([&] { return Panel().IsPlacementManual(); }));
    prompts.QueueAnswer(PromptAnswer::Ok);
    ASSERT_TRUE(ClickRibbon(ID_AUTOMATIC_CALCULATION));
    ASSERT_TRUE(WaitFor([&] { return Panel().IsPlacementAutomatic(); }));
    ASSERT_EQ(prompts.Count(), 7u);
    EXPECT_EQ(prompts.Texts().back(), LoadResString(IDS_ASK_AUTOMATIC_PLACEMENT));

    // One cabinet of the panel maker; each breaker at its two modules in an opening of a DIN
    // plate whose assembly brings the rail.
    const auto& cabinets = Panel().GetTreeRoot(TREE_CABINET)->GetChildren();
    ASSERT_EQ(cabinets.size(), 1u);
    const CVoNode& cabinet = *cabinets.front();
    ASSERT_EQ(cabinet.GetDeviceType(Panel().GetComponents()), DEVTYPE_CABINET);
    std::vector<int> placed;
    for (const auto& plate : cabinet.GetChildren()) {
        const CVoComponent* component = plate->GetComponent(Panel().GetComponents());
        ASSERT_NE(component, nullptr);
        for (const auto& opening : plate->GetChildren()) {
            if (opening->GetChildCount() == 0)
                continue;
            EXPECT_EQ(component->GetProperty("FrontPlateType"), "DIN");
            bool rail = false;
            for (const std::string& partnumber : component->GetAssembly()->GetPartnumbers()) {
                const auto record = ProjectPartRecords->find(partnumber);
                rail = rail || (record != ProjectPartRecords->end() && record->second->GetDeviceType() == DEVTYPE_RAIL);
            }
            EXPECT_TRUE(rail) << component->GetMainPartnumber();
            for (const auto& device : opening->GetChildren()) {
                placed.push_back(device->GetID());
                EXPECT_EQ(Panel().GetNodeDeviceWidth(device.get()), 36000) << "two modules";
            }
        }
    }
    std::sort(placed.begin(), placed.end());
    std::vector<int> sortedBreakers = breakers;
    std::sort(sortedBreakers.begin(), sortedBreakers.end());
    EXPECT_EQ(placed, sortedBreakers);
    CVoBasePageView* drawing = FindPageView(frame.GetCentralView());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetPageIndex(), 1);
    const CVoPaper* assemblies = Panel().GetPage(1, TREE_CABINET);
    ASSERT_NE(assemblies, nullptr);
    for (const int id : breakers)
        EXPECT_NE(assemblies->FindSymbolInstance(id), nullptr) << id;
    Step("04-automatic-layout");
}

}  // namespace
