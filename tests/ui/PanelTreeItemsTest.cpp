#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/uiaction.h>

#include "catalog/CatalogAssemblies.h"
#include "catalog/CatalogDialogs.h"
#include "catalog/ProgramData.h"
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
#include "support/PropertyListDump.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/CatalogChoices.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PropertiesBar.h"
#include "ui/PropertyListWindow.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTreeView.h"

namespace fs = std::filesystem;

namespace {

// The example open in the program, its panel's trees worked on with the pointer and the keys; a
// stand-in user answers the catalog dialogs.
class PanelTreeItemsTest : public ::testing::Test {
protected:
    PanelTreeItemsTest()
    {
        EXPECT_TRUE(document.OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        frame.SetSize(1280, 900);
        frame.Raise();
        PumpEvents();
    }

    CVoBaseTreeView& ShowTree(int nViewId)
    {
        document.SetViewId(-1);
        frame.OnSwitchView(nViewId);
        PumpEvents();
        auto* tree = dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView());
        EXPECT_NE(tree, nullptr) << nViewId;
        tree->ExpandAll();
        PumpEvents();
        return *tree;
    }

    // The item whose label starts with the text, depth first.
    static wxTreeItemId ItemStartingWith(const wxTreeCtrl& tree, const wxTreeItemId& under, const std::string& text)
    {
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(under, cookie); child.IsOk();
             child = tree.GetNextChild(under, cookie)) {
            if (tree.GetItemText(child).utf8_string().rfind(text, 0) == 0)
                return child;
            if (const wxTreeItemId below = ItemStartingWith(tree, child, text); below.IsOk())
                return below;
        }
        return {};
    }
    static wxTreeItemId ItemOf(const wxTreeCtrl& tree, const std::string& text)
    {
        return ItemStartingWith(tree, tree.GetRootItem(), text);
    }

    void ClickItem(CVoBaseTreeView& tree, const wxTreeItemId& item)
    {
        wxPoint point;
        ASSERT_TRUE(ScreenOfTreeItem(tree, item, point));
        ClickAt(point);
        for (int i = 0; i < 3; ++i)
            PumpEvents();
    }

    // What the properties bar shows as the device name; empty without such a row.
    std::string ShownDeviceName()
    {
        const CVoBaseProp* row = FindRow(frame.GetPropertiesBar().GetListWindow().GetList(), "DeviceName");
        return row != nullptr ? row->GetValueText() : std::string();
    }

    CVoProject& Project() { return document.m_project; }
    CVoPanel& Panel() { return *Project().GetActivePanel(); }
    CVoNode& CircuitRoot() { return *Project().GetTreeRoot(TREE_CIRCUIT); }
    int IdOfName(const std::string& name) { return ComponentIdOfName(Panel(), name); }
    std::size_t CountOfType(DeviceType type)
    {
        return static_cast<std::size_t>(
            std::count_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
                          [type](const auto& entry) { return entry.second->GetDeviceType() == type; }));
    }
    void Shot(const std::string& name) { EXPECT_GT(SavePaintedScreenshot(frame, "panel-trees-" + name), 16u) << name; }

    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    std::vector<int> askedScopes;
    int chosen = -1;
    ScopedOverride<CatalogDialogs> dialogs{SetCatalogDialogs, ChoosingCatalogDialogs(askedScopes, chosen)};
};

// In the circuit tree an output is a node like the devices above it: a click or the arrow keys
// select it and show it, Delete and the moves are offered and work, and a drag of it asks the
// structure rules, which refuse it onto a breaker that feeds a branch with their message.
TEST_F(PanelTreeItemsTest, AnOutputInTheCircuitTreeIsSelectedShownMovedAndDeleted)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    const int output = IdOfName("W2");
    ASSERT_GE(output, 0);
    ASSERT_EQ(Project().GetObject(output, TREE_CIRCUIT)->GetDeviceType(), DEVTYPE_OUTPUT);
    const wxTreeItemId item = tree.FindItemOfNode(output);
    ASSERT_TRUE(item.IsOk());
    EXPECT_EQ(tree.GetItemText(item).utf8_string().rfind("W2 - Prese soggiorno", 0), 0u) << tree.GetItemText(item);

    ClickItem(tree, item);
    EXPECT_EQ(Project().GetSelectedId(TREE_CIRCUIT), output);
    EXPECT_EQ(ShownDeviceName(), "W2") << "the output, not the panel's settings";
    EXPECT_TRUE(IsEnabled(frame, ID_DELETE));
    EXPECT_TRUE(IsEnabled(frame, ID_MOVE_FORWARD));
    EXPECT_TRUE(IsEnabled(frame, ID_MOVE_BACKWARD));
    EXPECT_TRUE(IsEnabled(frame, ID_EXPAND_ALL));

    // Up to the device above it and down again by the arrow keys.
    PressInView(frame, WXK_UP);
    const CVoNode* parent = CircuitRoot().FindNode(output)->GetParent();
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(Project().GetSelectedId(TREE_CIRCUIT), parent->GetID());
    PressInView(frame, WXK_DOWN);
    EXPECT_EQ(Project().GetSelectedId(TREE_CIRCUIT), output);
    EXPECT_EQ(ShownDeviceName(), "W2");
    Shot("01-output-selected");

    // Onto a breaker that feeds a branch: the rules refuse an output beside other children.
    const int breaker = IdOfName("Q5");
    ASSERT_GE(breaker, 0);
    ASSERT_FALSE(CircuitRoot().FindNode(breaker)->GetChildren().empty());
    const int parentId = parent->GetID();
    const std::size_t steps = Panel().GetUndoStack().size();
    wxPoint from;
    wxPoint to;
    ASSERT_TRUE(ScreenOfTreeItem(tree, tree.FindItemOfNode(output), from));
    ASSERT_TRUE(ScreenOfTreeItem(tree, tree.FindItemOfNode(breaker), to));
    EXPECT_TRUE(RunRealDrag(from, to));
    PumpEvents();
    ASSERT_EQ(prompts.Count(), 1u) << "the drop says why it is refused";
    EXPECT_EQ(prompts.Texts().front(), LoadResString(IDS_ERR_CONNECTION_NODE_PLACEMENT));
    EXPECT_EQ(CircuitRoot().FindNode(output)->GetParent()->GetID(), parentId);
    EXPECT_EQ(Panel().GetUndoStack().size(), steps) << "a refused drop keeps no undo step";

    // Delete by key: the output goes, as one undo step.
    CVoBaseTreeView& shown = ShowTree(VIEW_CIRCUIT_TREE);
    ClickItem(shown, shown.FindItemOfNode(output));
    ASSERT_EQ(Project().GetSelectedId(TREE_CIRCUIT), output);
    const std::string label = shown.GetItemText(shown.FindItemOfNode(output)).utf8_string();
    const std::size_t outputs = CountOfType(DEVTYPE_OUTPUT);
    PressInView(frame, WXK_DELETE);
    // The annotation numbers the outputs after it anew.
    EXPECT_EQ(CountOfType(DEVTYPE_OUTPUT), outputs - 1);
    EXPECT_EQ(Panel().GetUndoStack().size(), steps + 1);
    EXPECT_EQ(prompts.Count(), 1u) << "an output has no branch to ask about";
    EXPECT_FALSE(ItemOf(dynamic_cast<CVoBaseTreeView&>(*frame.GetCentralView()), label).IsOk()) << label;
    Shot("02-output-deleted");
}

// The installation tree keeps its output items as links to a panel's circuits: no copy, no move.
TEST_F(PanelTreeItemsTest, AnOutputItemOfTheInstallationTreeStaysALink)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_INSTALLATION_TREE);
    wxTreeItemId item;
    for (wxTreeItemId at = tree.GetFirstVisibleItem(); at.IsOk() && !item.IsOk(); at = tree.GetNextVisible(at))
        if (tree.ImageOfItem(at) == kTreeImageOutput)
            item = at;
    ASSERT_TRUE(item.IsOk());
    ClickItem(tree, item);
    EXPECT_TRUE(tree.IsOutputItem(item));
    EXPECT_EQ(tree.NodeOfItem(item), nullptr);
    EXPECT_FALSE(IsEnabled(frame, ID_EDIT_COPY));
    EXPECT_FALSE(IsEnabled(frame, ID_MOVE_FORWARD));
    EXPECT_FALSE(IsEnabled(frame, ID_EXPAND_ALL));
}

// The favourites and the missing outputs from a panel tree: F8 asks the favourites of the tree's
// kind and inserts the choice as one undo step, a catalog breaker joins the favourites, and the
// context menu's outputs command, after the user's yes, gives back the output a circuit lost.
TEST_F(PanelTreeItemsTest, TheCircuitTreeInsertsFavouritesAndMissingOutputs)
{
    ScopedOverride<CStringArray> favourites{FavoritePartnumbers, CStringArray{}};
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    const int breaker = IdOfName("Q5");
    ASSERT_GE(breaker, 0);
    const CVoComponent& selected = *Project().GetObject(breaker, TREE_CIRCUIT);
    ASSERT_FALSE(selected.IsGenericPart()) << "a catalog breaker";
    EXPECT_FALSE(IsEnabled(frame, ID_ADD_FAVORITE)) << "nothing selected yet";
    ClickItem(tree, tree.FindItemOfNode(breaker));
    ASSERT_EQ(Project().GetSelectedId(TREE_CIRCUIT), breaker);
    EXPECT_TRUE(IsEnabled(frame, ID_INSERT_FAVORITE));
    EXPECT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    ASSERT_TRUE(IsEnabled(frame, ID_ADD_FAVORITE));
    ASSERT_TRUE(ChooseFromMenu(frame, ID_ADD_FAVORITE));
    EXPECT_EQ(FavoritePartnumbers, CStringArray{selected.GetAssembly()->GetMainPartnumber()});

    // F8: the favourite chosen is a new device of the panel.
    chosen = selected.GetAssemblyID();
    const std::size_t components = Panel().GetComponents().size();
    const std::size_t steps = Panel().GetUndoStack().size();
    PressInView(frame, WXK_F8);
    EXPECT_EQ(askedScopes, (std::vector<int>{DEVCLASS_PANEL_DEVICE}));
    EXPECT_EQ(Panel().GetComponents().size(), components + 1);
    EXPECT_EQ(Panel().GetUndoStack().size(), steps + 1);
    EXPECT_TRUE(document.IsModified());
    // Cancelled: nothing.
    chosen = -1;
    PressInView(frame, WXK_F8);
    EXPECT_EQ(askedScopes.size(), 2u);
    EXPECT_EQ(Panel().GetUndoStack().size(), steps + 1);

    // A circuit without its output gets it back; No leaves the panel alone.
    const int output = IdOfName("W2");
    ASSERT_GE(output, 0);
    Panel().DeleteComponentNode(Panel().FindCircuitNode(output));
    ShowTree(VIEW_CIRCUIT_TREE);
    const std::size_t before = Panel().GetComponents().size();
    // The menu item's command, as the tree's context menu sends it: its popup would wait on the
    // clipboard for Paste's state.
    prompts.QueueAnswer(PromptAnswer::No);
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts().back(), LoadResString(IDS_ASK_INSERT_MISSING_OUTPUTS));
    EXPECT_EQ(Panel().GetComponents().size(), before);
    prompts.QueueAnswer(PromptAnswer::Yes);
    ASSERT_TRUE(IsEnabled(frame, ID_INSERT_MISSING_OUTPUTS));
    RunMenuCommand(frame, ID_INSERT_MISSING_OUTPUTS);
    ASSERT_EQ(prompts.Count(), 2u);
    EXPECT_GT(Panel().GetComponents().size(), before);
    EXPECT_EQ(Panel().GetUndoStack().size(), steps + 2);
    Shot("03-missing-outputs");
}

// The cabinet tree asks the favourites of its selected front plate's devices; the installation
// tree's favourite is a new installation object.
TEST_F(PanelTreeItemsTest, TheOtherTreesInsertTheirFavourites)
{
    CVoBaseTreeView& cabinet = ShowTree(VIEW_CABINET_TREE);
    const auto plate =
        std::find_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
                     [](const auto& entry) { return entry.second->GetDeviceType() == DEVTYPE_FRONT_PLATE; });
    ASSERT_NE(plate, Panel().GetComponents().end());
    ClickItem(cabinet, cabinet.FindItemOfNode(plate->first));
    ASSERT_EQ(Project().GetSelectedId(TREE_CABINET), plate->first);
    PressInView(frame, WXK_F8);
    EXPECT_EQ(askedScopes, (std::vector<int>{DEVCLASS_PANEL_DEVICE}));

    CVoBaseTreeView& installation = ShowTree(VIEW_INSTALLATION_TREE);
    const auto consumer =
        std::find_if(Project().m_mapInstallationObjects.begin(), Project().m_mapInstallationObjects.end(),
                     [](const auto& entry) { return entry.second->GetDeviceType() == DEVTYPE_CONSUMER; });
    ASSERT_NE(consumer, Project().m_mapInstallationObjects.end());
    chosen = consumer->second->GetAssemblyID();
    ClickItem(installation, installation.FindItemOfNode(consumer->first));
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    PressInView(frame, WXK_F8);
    EXPECT_EQ(askedScopes.back(), DEVCLASS_INSTALLATION_DEVICE);
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects + 1);
    EXPECT_TRUE(Project().CanUndo(TREE_INSTALLATION));
}

// The cabinet drawings insert from the parts database: while the layout is automatic it chooses
// the cabinet's parts itself, so a duct chosen by hand is refused with a word and no undo step;
// laid out by hand, the duct goes into the selected cabinet, its tree and its bill of materials.
TEST_F(PanelTreeItemsTest, ACabinetPartInsertedFromTheDatabaseIsPlacedOrRefused)
{
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_CABINET_DRAWINGS);
    SettleInput();
    ASSERT_NE(FindPageView(frame.GetCentralView()), nullptr);
    ASSERT_TRUE(Project().IsPlacementAutomatic());
    const auto cabinet =
        std::find_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
                     [](const auto& entry) { return entry.second->GetDeviceType() == DEVTYPE_CABINET; });
    ASSERT_NE(cabinet, Panel().GetComponents().end());
    const int cabinetId = cabinet->first;
    // The wide external duct of the example's cabinet type, as the database offers it.
    std::string partnumber;
    for (const auto& [number, record] : PartsCatalogMap)
        if (record->GetProperty("DeviceType") == "CableDuctExternal" &&
            record->GetProperty("CabinetType") == cabinet->second->GetProperty("CabinetType") &&
            (partnumber.empty() || record->GetProperty("Width") == "80.00"))
            partnumber = number;
    ASSERT_FALSE(partnumber.empty());
    chosen = CreateAssemblyFromCatalog(partnumber, {}, Project());
    ASSERT_GE(chosen, 0);
    const CVoAssembly& duct = *CVoAssembly::Find(chosen);
    const auto ducts = [&] {
        return std::count_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
                             [&](const auto& entry) { return entry.second->GetAssemblyID() == chosen; });
    };
    const std::size_t components = Panel().GetComponents().size();
    const bool couldUndo = Project().CanUndo(TREE_CABINET);

    PressInView(frame, WXK_F5);
    ASSERT_EQ(askedScopes.size(), 1u);
    ASSERT_EQ(prompts.Count(), 1u) << "the refusal says why";
    EXPECT_EQ(prompts.Texts().front(),
              LoadResString(IDS_ERR_CABINET_PART_IN_AUTOMATIC_LAYOUT, {duct.GetDescription()}));
    EXPECT_EQ(Panel().GetComponents().size(), components);
    EXPECT_EQ(Project().CanUndo(TREE_CABINET), couldUndo) << "no undo step";
    EXPECT_FALSE(document.IsModified());
    Shot("04-duct-refused");

    // By hand, with the cabinet selected.
    Project().SetPlacementManual();
    Project().RebuildPages(TREE_PROJECT);
    Project().SetSelectedId(cabinetId, TREE_CABINET);
    PressInView(frame, WXK_F5);
    EXPECT_EQ(prompts.Count(), 1u);
    ASSERT_EQ(ducts(), 1);
    const auto added = std::find_if(Panel().GetComponents().begin(), Panel().GetComponents().end(),
                                    [&](const auto& entry) { return entry.second->GetAssemblyID() == chosen; });
    const CVoNode* node = Panel().FindCabinetNode(added->first);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetParent()->GetID(), cabinetId) << "in the selected cabinet";
    EXPECT_TRUE(Project().CanUndo(TREE_CABINET));
    CVoBaseTreeView& tree = ShowTree(VIEW_CABINET_TREE);
    EXPECT_TRUE(tree.FindItemOfNode(added->first).IsOk()) << "the cabinet tree shows it";
    Shot("05-duct-in-cabinet-tree");
}

}  // namespace
