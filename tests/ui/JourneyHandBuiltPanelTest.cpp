#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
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

namespace {

// A panel built from nothing as a new user builds it: a new project and a new panel, the panel's
// outputs from its symbol's context menu, breakers from the symbols bar, and the circuits put
// together in the circuit tree by dragging, each refused drop telling why.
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

    // The command chosen from the page's context menu, opened by a right click on the page point.
    bool ChooseFromPageMenu(CVoBasePageView& view, const CVoPaper& page, CPoint point, int nCommand)
    {
        bool chosen = false;
        view.SetMenuShower([&](CVoBasePageView& shown, wxMenu& menu, const wxPoint& at) {
            wxTimer timer;
            int tries = 0;
            timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                wxMenuItem* entry = menu.FindItem(MenuItemId(nCommand));
                wxPoint centre;
                wxUIActionSimulator sim;
                if (entry != nullptr && entry->IsEnabled() && WidgetCentre(entry->GetMenuItem(), centre)) {
                    timer.Stop();
                    sim.MouseMove(centre + wxPoint(-2, 0));
                    sim.MouseMove(centre);
                    sim.MouseClick();
                    chosen = true;
                } else if (++tries > 40) {
                    timer.Stop();
                    sim.Char(WXK_ESCAPE);
                }
            });
            timer.Start(50);
            shown.PopupMenu(&menu, at == wxDefaultPosition ? wxDefaultPosition : shown.ScreenToClient(at));
            timer.Stop();
        });
        ClickOnPage(view, page, point, wxMOUSE_BTN_RIGHT);
        for (int i = 0; i < 10; ++i)
            PumpEvents();
        view.SetMenuShower({});
        return chosen;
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
    Step("01-new-panel");
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
    SettleInput();
    CVoBasePageView* plan = FindPageView(frame.GetCentralView());
    ASSERT_NE(plan, nullptr);
    const CVoPaper& page = *project.GetPaper(plan->GetPageIndex(), TREE_INSTALLATION);
    const int panelObject = project.FindPanelObjectId(project.m_nActivePanel);
    const CVoDataCollection* symbol = page.FindSymbolInstance(panelObject);
    ASSERT_NE(symbol, nullptr) << "the new panel's symbol on the plan";
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(ChooseFromPageMenu(*plan, page, symbol->GetBoundingRect().CenterPoint(), ID_INSERT_MISSING_OUTPUTS));
    SettleInput();
    for (const auto& t : prompts.Texts())
        std::cerr << "PROMPT " << t << "\n";
    for (const auto& [id, c] : Panel().GetComponents())
        std::cerr << id << " " << c->GetDeviceName() << " " << c->GetDeviceType() << " parent " << ParentName(id)
                  << "\n";
    Step("02-outputs");
}

}  // namespace
