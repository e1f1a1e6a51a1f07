#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/aui/auibook.h>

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
#include "support/PropertyListDump.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedResString.h"
#include "ui/CatalogDialogs.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProjectTree.h"
#include "ui/PropertiesBar.h"
#include "ui/PropertyListWindow.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/DocumentView.h"
#include "ui/views/PropertyView.h"

namespace fs = std::filesystem;

namespace {

void Shot(wxTopLevelWindow& frame, const std::string& name)
{
    EXPECT_GT(SavePaintedScreenshot(frame, "journey-3-" + name), 16u) << name;
}

// The flat's panel: the bundled example flat, whose devices are wired to their panel, gets a
// panel of its own beside it; its drawings open in their tabs from the project tree, the missing
// outputs come in, and the power table goes onto the installation page.
TEST(JourneyPanel, ANewPanelItsDrawingsItsMissingOutputsAndThePowerTable)
{
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    frame.SetSize(1280, 1000);
    frame.Raise();
    {
        StandInUser user({AnswerFileDialog(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop")});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
        ASSERT_EQ(user.Opened(), 1u);
    }
    const std::size_t panels = project.m_arrPanels.size();
    ASSERT_GE(panels, 1u);

    ASSERT_TRUE(ChooseFromMenu(frame, ID_NEW_PANEL));
    SettleInput();
    ASSERT_EQ(project.m_arrPanels.size(), panels + 1);
    const int added = static_cast<int>(panels);
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_DIAGRAMS, added));
    SettleInput();
    CVoBasePageView* circuit = FindPageView(frame.GetCentralView());
    ASSERT_NE(circuit, nullptr);
    EXPECT_EQ(circuit->GetPageKind(), TREE_CIRCUIT);
    EXPECT_EQ(project.m_nActivePanel, added);
    Shot(frame, "01-new-panel-circuit-diagrams");
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CABINET_DRAWINGS, added));
    SettleInput();
    CVoBasePageView* cabinet = FindPageView(frame.GetCentralView());
    ASSERT_NE(cabinet, nullptr);
    EXPECT_EQ(cabinet->GetPageKind(), TREE_CABINET);
    Shot(frame, "02-new-panel-cabinet-drawings");

    // The example's own panel: its outputs asked for again, with a yes to the question.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_DIAGRAMS, 0));
    SettleInput();
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    const std::size_t components = project.GetPanel(0)->GetComponents().size();
    prompts.QueueAnswer(PromptAnswer::Yes);
    // The Draw menu runs past the bottom of the screen, where its last items are reached only by
    // scrolling it; the command is sent as its item sends it.
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    SettleInput();
    ASSERT_EQ(prompts.Entries().size(), 1u) << "the question";
    EXPECT_GE(project.GetPanel(0)->GetComponents().size(), components);
    Shot(frame, "03-missing-outputs");

    // The power table of the active panel on the installation page.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_INSTALLATION_DRAWINGS));
    SettleInput();
    CVoBasePageView* plan = FindPageView(frame.GetCentralView());
    ASSERT_NE(plan, nullptr);
    const std::size_t objects = project.GetPaper(plan->GetPageIndex(), TREE_INSTALLATION)->GetObjectCount();
    ASSERT_TRUE(ChooseFromMenu(frame, ID_INSERT_POWER_TABLE));
    SettleInput();
    EXPECT_GT(project.GetPaper(plan->GetPageIndex(), TREE_INSTALLATION)->GetObjectCount(), objects);
    EXPECT_TRUE(document.IsModified());
    Shot(frame, "04-power-table");
    EXPECT_EQ(prompts.Entries().size(), 1u);
}

// The example's panel worked on as its planner does: in the circuit tree a breaker dragged onto
// the other residual-current device, the move undone and redone, from the cabinet tree's context
// menu a front plate of another standard size chosen from the list of standard material, the
// wizard run and undone, the drawings read in their tabs; and the power loss read on its tab in
// the English build, the only one that calculates it.
class JourneyPanelTest : public ::testing::Test {
protected:
    // The build's language, this one's when null.
    explicit JourneyPanelTest(const char* szLanguage = nullptr)
        : language(szLanguage != nullptr ? std::make_unique<ScopedResString>(IDS_LANGUAGE_CODE, szLanguage) : nullptr)
    {
    }

    void SetUp() override
    {
        ShowForJourney(frame, 1000);
        StandInUser user({AnswerFileDialog(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop")});
        ASSERT_TRUE(ChooseFromMenu(frame, ID_FILE_OPEN));
        ASSERT_EQ(user.Opened(), 1u);
        ASSERT_NE(project.GetActivePanel(), nullptr);
    }

    void Step(const std::string& name) { ExpectStep(frame, "panel-" + name); }
    CVoPanel& Panel() { return *project.GetActivePanel(); }
    CVoBaseTreeView* Tree() { return dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView()); }
    // The tree's item of the node on the screen, the tree scrolled to it; false without one.
    static bool ScreenOfNode(CVoBaseTreeView& tree, int nID, wxPoint& point)
    {
        return ScreenOfTreeItem(tree, tree.FindItemOfNode(nID), point);
    }

    // The properties bar shows the node selected in the circuit tree as the project and the tree
    // have it now, with the rows of this build only: no power loss is calculated here.
    void ExpectPropertiesOfTheSelection()
    {
        CVoBaseTreeView* tree = Tree();
        ASSERT_NE(tree, nullptr);
        const CVoComponent* object = project.GetObject(project.GetSelectedId(TREE_CIRCUIT), TREE_CIRCUIT);
        ASSERT_NE(object, nullptr);
        const CVoPropertyList& shown = frame.GetPropertiesBar().GetListWindow().GetList();
        const CVoBaseProp* name = FindRow(shown, "DeviceName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->GetValueText(), object->GetDeviceName());
        EXPECT_EQ(tree->GetItemText(tree->GetSelection()).utf8_string().rfind(name->GetValueText() + " ", 0), 0u)
            << "the name the tree shows";
        EXPECT_EQ(FindGroup(shown, LoadResString(IDS_GROUP_POWER_LOSS)), nullptr);
        for (const char* key : {"PowerLossAutomaticMode", "FlexibleCores", "LengthOfCores"})
            EXPECT_EQ(FindRow(shown, key), nullptr) << key;
    }

    // The build that calculates the power loss gives a panel its defaults as it opens.
    const std::unique_ptr<ScopedResString> language;
    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
};

TEST_F(JourneyPanelTest, ADraggedBreakerAStandardFrontPlateTheWizardAndTheDrawings)
{
    // The circuit tree: the first breaker of the first residual-current device dragged onto the
    // other one, then Edit > Undo.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_TREE));
    CVoBaseTreeView* tree = Tree();
    ASSERT_NE(tree, nullptr);
    tree->ExpandAll();
    PumpEvents();
    std::vector<const CVoNode*> outputs;
    std::function<void(const CVoNode&)> collect = [&](const CVoNode& node) {
        for (const auto& child : node.GetChildren()) {
            const CVoComponent* object = project.GetObject(child->GetID(), TREE_CIRCUIT);
            if (object != nullptr && object->GetDeviceType() == DEVTYPE_OUTPUT)
                outputs.push_back(child.get());
            collect(*child);
        }
    };
    collect(*project.GetTreeRoot(TREE_CIRCUIT));
    ASSERT_GE(outputs.size(), 2u);
    // The breaker that protects an output.
    const auto breakerOf = [&](const CVoNode* node) {
        while (node != nullptr &&
               (project.GetObject(node->GetID(), TREE_CIRCUIT) == nullptr ||
                project.GetObject(node->GetID(), TREE_CIRCUIT)->GetDeviceType() != DEVTYPE_CIRCUIT_BREAKER))
            node = node->GetParent();
        return node;
    };
    const CVoNode* breakerNode = breakerOf(outputs.front());
    ASSERT_NE(breakerNode, nullptr);
    const int breaker = breakerNode->GetID();
    const int from = breakerNode->GetParent()->GetID();
    // A breaker goes below no output: it moves onto the residual-current device that feeds the
    // last output, beside that output's breaker.
    ASSERT_NE(breakerOf(outputs.back()), nullptr);
    const int target = breakerOf(outputs.back())->GetParent()->GetID();
    ASSERT_NE(target, from) << "the last output hangs on the other residual-current device";
    Step("01-circuit-tree");
    wxPoint grab;
    wxPoint drop;
    ASSERT_TRUE(ScreenOfNode(*tree, breaker, grab));
    ASSERT_TRUE(ScreenOfNode(*tree, target, drop));
    ASSERT_TRUE(ScreenOfNode(*tree, breaker, grab));
    EXPECT_TRUE(RunRealDrag(grab, drop));
    SettleInput();
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
    const CVoNode* moved = project.GetTreeRoot(TREE_CIRCUIT)->FindNode(breaker);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetParent()->GetID(), target) << "the breaker hangs on the other device";
    const std::string draggedName = project.GetObject(breaker, TREE_CIRCUIT)->GetDeviceName();
    ExpectPropertiesOfTheSelection();
    Step("02-breaker-dragged");
    ASSERT_TRUE(ChooseFromMenu(frame, ID_EDIT_UNDO));
    SettleInput();
    moved = project.GetTreeRoot(TREE_CIRCUIT)->FindNode(breaker);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->GetParent()->GetID(), from) << "the undo puts it back";
    EXPECT_NE(project.GetObject(breaker, TREE_CIRCUIT)->GetDeviceName(), draggedName) << "and its name with it";
    ExpectPropertiesOfTheSelection();
    Step("03-drag-undone");
    ASSERT_TRUE(ChooseFromMenu(frame, ID_EDIT_REDO));
    SettleInput();
    EXPECT_EQ(project.GetTreeRoot(TREE_CIRCUIT)->FindNode(breaker)->GetParent()->GetID(), target);
    ExpectPropertiesOfTheSelection();
    ASSERT_TRUE(ChooseFromMenu(frame, ID_EDIT_UNDO));
    SettleInput();

    // The circuit diagrams and the cabinet drawings in their tabs.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CIRCUIT_DIAGRAMS));
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    EXPECT_EQ(FindPageView(frame.GetCentralView())->GetPageKind(), TREE_CIRCUIT);
    Step("04-circuit-diagrams");
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CABINET_DRAWINGS));
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    EXPECT_EQ(FindPageView(frame.GetCentralView())->GetPageKind(), TREE_CABINET);
    Step("05-cabinet-drawings");

    // The cabinet's front plate picked in the cabinet tree, and from the tree's context menu
    // another plate of the list of standard material becomes the standard one.
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CABINET_TREE));
    tree = Tree();
    ASSERT_NE(tree, nullptr);
    tree->ExpandAll();
    PumpEvents();
    int plate = ID_NONE;
    for (const auto& [id, component] : Panel().GetComponents())
        if (plate == ID_NONE && component->GetDeviceType() == DEVTYPE_FRONT_PLATE)
            plate = static_cast<int>(id);
    ASSERT_NE(plate, ID_NONE);
    wxPoint at;
    ASSERT_TRUE(ScreenOfNode(*tree, plate, at));
    ClickAt(at);
    SettleInput();
    ASSERT_EQ(project.GetSelectedId(TREE_CABINET), plate);
    const int before = project.GetObject(plate, TREE_CABINET)->GetAssemblyID();
    int offered = 0;
    int chosen = -1;
    {
        StandInUser user({[&](wxDialog& shown) {
            auto& dialog = dynamic_cast<CVoReplaceDeviceDlg&>(shown);
            const auto& rows = dialog.GetList()->GetRows();
            offered = static_cast<int>(rows.size());
            for (std::size_t row = 0; row < rows.size() && chosen < 0; ++row)
                if (rows[row].nAssemblyID != before) {
                    dialog.GetList()->SetItemState(static_cast<long>(row), wxLIST_STATE_SELECTED,
                                                   wxLIST_STATE_SELECTED);
                    chosen = rows[row].nAssemblyID;
                }
            SaveWindowScreenshot(dialog, "journeys/panel-06-standard-material.png");
            Press(dialog, chosen < 0 ? wxID_CANCEL : wxID_OK);
        }});
        ASSERT_TRUE(ChooseFromTreeMenu(*tree, tree->FindItemOfNode(plate), ID_SET_STANDARD));
        SettleInput();
        EXPECT_EQ(user.Opened(), 1u);
    }
    ASSERT_GE(offered, 2) << "the standard plates of the cabinet's type";
    ASSERT_GE(chosen, 0);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(project.CanUndo(TREE_CABINET));
    Step("07-standard-front-plate");
    // The properties bar shows the plate the tree shows selected, at the height the tree names.
    {
        const int shown = project.GetSelectedId(TREE_CABINET);
        const CVoComponent* selected = project.GetObject(shown, TREE_CABINET);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->GetAssemblyID(), chosen);
        const std::string mm = std::to_string(selected->GetHeight() / UnitsPerMm);
        EXPECT_NE(tree->GetItemText(tree->FindItemOfNode(shown)).utf8_string().find("H " + mm + " mm"),
                  std::string::npos)
            << tree->GetItemText(tree->FindItemOfNode(shown)).utf8_string();
        CVoPropertyListWindow& bar = frame.GetPropertiesBar().GetListWindow();
        const CVoBaseProp* height = FindRow(bar.GetList(), "Height");
        ASSERT_NE(height, nullptr) << DumpPropertyList(bar.GetList());
        EXPECT_EQ(height->GetValueText(), mm + ".00");
        const CVoBaseProp* partnumber = FindRow(bar.GetList(), "Partnumber");
        ASSERT_NE(partnumber, nullptr);
        EXPECT_EQ(partnumber->GetValueText(), selected->GetMainPartnumber());
    }
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_CABINET_DRAWINGS));

    // The wizard lays the cabinet out anew, and one undo brings the layout back.
    const std::size_t components = Panel().GetComponents().size();
    const std::string placement = Panel().GetProperty(kPlacementModeKey);
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(ChooseFromMenu(frame, ID_PANEL_WIZARD));
    SettleInput();
    ASSERT_EQ(prompts.Count(), 1u);
    // The question says first which protection the panel will have.
    EXPECT_TRUE(prompts.Entries()[0].text.ends_with("\n\n" + LoadResString(IDS_ASK_RESET_CABINET_LAYOUT)))
        << prompts.Entries()[0].text;
    EXPECT_EQ(Panel().GetProperty(kPlacementModeKey), LoadResString(IDS_PLACEMENT_AUTOMATIC));
    Step("08-wizard");
    ASSERT_TRUE(ChooseFromMenu(frame, ID_EDIT_UNDO));
    SettleInput();
    EXPECT_EQ(Panel().GetComponents().size(), components);
    EXPECT_EQ(Panel().GetProperty(kPlacementModeKey), placement);
    Step("09-wizard-undone");
}

class JourneyPanelPowerLossTest : public JourneyPanelTest {
protected:
    JourneyPanelPowerLossTest() : JourneyPanelTest("ENG") {}
};

TEST_F(JourneyPanelPowerLossTest, ThePowerLossIsReadOnItsTab)
{
    ASSERT_TRUE(ClickProjectTreeItem(frame, VIEW_PANEL_DOCUMENTS));
    auto* tabs = dynamic_cast<CVoDocumentView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->GetTabCount(), 6);
    wxAuiNotebook& notebook = tabs->GetNotebook();
    wxAuiTabCtrl* strip = nullptr;
    int index = -1;
    ASSERT_TRUE(notebook.FindTab(notebook.GetPage(3), &strip, &index));
    const wxRect tab = strip->GetPage(static_cast<std::size_t>(index)).rect;
    ClickAt(strip->ClientToScreen(wxPoint(tab.x + tab.width / 2, tab.y + tab.height / 2)));
    SettleInput();
    EXPECT_EQ(tabs->GetActiveTab(), 3);
    auto* loss = dynamic_cast<CVoPanelPowerLossView*>(tabs->GetActiveTabWindow());
    ASSERT_NE(loss, nullptr);
    const CVoBaseProp* total = FindRow(loss->GetListWindow().GetList(), "PowerLossTotal");
    ASSERT_NE(total, nullptr);
    EXPECT_GT(std::atof(total->GetValueText().c_str()), 0.0) << total->GetValueText();
    Step("10-power-loss");
}

}  // namespace
