#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "platform/DataObject.h"
#include "platform/Types.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/views/ToolkitTreeControl.h"
#include "ui/views/TreeViews.h"

namespace fs = std::filesystem;

namespace {

// The bytes of one format, as a drop hands them over.
class PayloadData final : public IDataObject {
public:
    PayloadData(std::string format, const std::vector<int>& ids)
        : m_format(std::move(format)), m_bytes(MakeClipboardPayload(ids))
    {
    }
    bool IsDataAvailable(std::string_view format) const override { return format == m_format; }
    std::vector<std::uint8_t> GetData(std::string_view format) const override
    {
        return format == m_format ? m_bytes : std::vector<std::uint8_t>{};
    }

private:
    std::string m_format;
    std::vector<std::uint8_t> m_bytes;
};

// The program on the example project, one of its trees in the centre.
class TreeViewsTest : public StartedProgramTest {
protected:
    TreeViewsTest()
    {
        EXPECT_TRUE(Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
        PumpEvents();
        Frame().SetSize(1280, 860);
        Frame().Raise();
    }

    CVoBaseTreeView& ShowTree(int nViewId)
    {
        Document().SetViewId(-1);
        Frame().OnSwitchView(nViewId);
        PumpEvents();
        auto* tree = dynamic_cast<CVoBaseTreeView*>(Frame().GetCentralView());
        EXPECT_NE(tree, nullptr) << nViewId;
        return *tree;
    }

    // The items below the item, depth first.
    static std::vector<wxTreeItemId> Items(const wxTreeCtrl& tree, const wxTreeItemId& under)
    {
        std::vector<wxTreeItemId> items;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(under, cookie); child.IsOk();
             child = tree.GetNextChild(under, cookie)) {
            items.push_back(child);
            for (const wxTreeItemId& below : Items(tree, child))
                items.push_back(below);
        }
        return items;
    }

    // The first item of the image below the root.
    static wxTreeItemId FindItem(const CVoBaseTreeView& tree, int nImage)
    {
        for (const wxTreeItemId& item : Items(tree, tree.GetRootItem()))
            if (tree.ImageOfItem(item) == nImage)
                return item;
        return {};
    }

    // The item selected in the tree, which has the keyboard focus.
    static void SelectWithFocus(CVoBaseTreeView& tree, const wxTreeItemId& item)
    {
        tree.SetFocus();
        tree.SelectItem(item);
        PumpEvents();
    }

    // The centre of the item's label on the screen.
    static wxPoint ScreenPointOf(const wxTreeCtrl& tree, const wxTreeItemId& item)
    {
        wxRect rect;
        EXPECT_TRUE(tree.GetBoundingRect(item, rect, true));
        return tree.ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height / 2));
    }

    CMainFrame& Frame() { return program.Frame(); }
    CVoDoc& Document() { return program.Document(); }
    CVoProject& Project() { return Document().m_project; }
};

struct TreeShot {
    int nViewId;
    const char* szFile;
};

class TreeScreenshotTest : public TreeViewsTest, public ::testing::WithParamInterface<TreeShot> {};

TEST_P(TreeScreenshotTest, ShowsTheProjectsNodesWithTheirImages)
{
    // The example has no categories of its own; two show the category tree's images.
    if (GetParam().nViewId == VIEW_CATEGORY_TREE) {
        ASSERT_TRUE(Project().AddCategory("Illuminazione"));
        Project().SetDefaultCategory();
        Project().SetSelectedId(ID_NONE, TREE_CATEGORY);
        ASSERT_TRUE(Project().AddCategory("Prese"));
    }
    CVoBaseTreeView& tree = ShowTree(GetParam().nViewId);
    tree.ExpandAll();
    PumpEvents();
    ASSERT_TRUE(tree.GetRootItem().IsOk());
    EXPECT_GT(tree.GetCount(), 1u);
    const wxImage shot = Screenshot(Frame());
    EXPECT_GT(DistinctColours(shot), 20u);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "tree-views";
    fs::create_directories(folder);
    EXPECT_TRUE(SavePng(shot, (folder / GetParam().szFile).string()));
}

INSTANTIATE_TEST_SUITE_P(Trees, TreeScreenshotTest,
                         ::testing::Values(TreeShot{VIEW_INSTALLATION_TREE, "installation.png"},
                                           TreeShot{VIEW_CATEGORY_TREE, "categories.png"},
                                           TreeShot{VIEW_CIRCUIT_TREE, "circuit.png"},
                                           TreeShot{VIEW_CABINET_TREE, "cabinet.png"}));

TEST_F(TreeViewsTest, SelectingANodeRecordsItInTheProject)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    const std::vector<wxTreeItemId> items = Items(tree, tree.GetRootItem());
    ASSERT_GE(items.size(), 2u);
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOf(tree, items[1]));
    PumpEvents();
    sim.MouseClick();
    PumpEvents();
    ASSERT_NE(tree.NodeOfItem(items[1]), nullptr);
    EXPECT_EQ(Project().GetSelectedId(TREE_CIRCUIT), tree.NodeOfItem(items[1])->GetID());

    // A refill selects the same node again, and its selection events are not the user's.
    Project().SetSelectedId(ID_NONE, TREE_INSTALLATION);
    const int selected = Project().GetSelectedId(TREE_CIRCUIT);
    tree.RefreshTree();
    PumpEvents();
    EXPECT_EQ(Project().GetSelectedId(TREE_CIRCUIT), selected);
}

// A drag of a circuit node: onto a node outside its branch it moves there; onto a node of
// its own branch the project refuses with its message and no undo step is left behind.
TEST_F(TreeViewsTest, DraggingACircuitNodeMovesItOrIsRefused)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    CVoNode* root = Project().GetTreeRoot(TREE_CIRCUIT);
    ASSERT_NE(root, nullptr);
    ASSERT_GE(root->GetChildren().size(), 1u);
    // The first device with a branch below it, and a leaf of another branch.
    CVoNode* branch = nullptr;
    for (const auto& child : root->GetChildren())
        if (!child->GetChildren().empty() && branch == nullptr)
            branch = child.get();
    ASSERT_NE(branch, nullptr);
    CVoNode* inside = branch->GetChildren().front().get();
    const int branchId = branch->GetID();
    const int insideId = inside->GetID();

    // What the toolkit's drag loop hands the tree: the pointer over the target item, then the
    // drop of the dragged node's ID.
    const auto drag = [&](int nFrom, int nTo) {
        tree.RefreshTree();
        tree.ExpandAll();
        PumpEvents();
        const wxTreeItemId target = tree.FindItemOfNode(nTo);
        wxRect rect;
        ASSERT_TRUE(tree.GetBoundingRect(target, rect, true));
        const wxPoint over(rect.x + rect.width / 2, rect.y + rect.height / 2);
        EXPECT_EQ(tree.DragOverPoint(over, true, 0), DROPEFFECT_MOVE);
        EXPECT_EQ(tree.DragOverPoint(over, true, MK_CONTROL), DROPEFFECT_COPY);
        EXPECT_EQ(tree.DragOverPoint(over, false, 0), DROPEFFECT_NONE) << "data of another kind";
        EXPECT_EQ(tree.DragOverPoint(over, true, 0), DROPEFFECT_MOVE);
        tree.DropData(PayloadData(ClipboardFormatComponentIds, {nFrom}), DROPEFFECT_MOVE);
        PumpEvents();
    };

    // Onto its own child: refused, with the project's message, and the document left unmarked.
    const bool couldUndo = Project().CanUndo(TREE_CIRCUIT);
    Document().SetModifiedFlag(false);
    drag(branchId, insideId);
    EXPECT_FALSE(Document().IsModified()) << "a refused drop changes nothing to save";
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts().front(), LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
    root = Project().GetTreeRoot(TREE_CIRCUIT);
    EXPECT_EQ(root->FindNode(branchId)->GetParent(), root);
    EXPECT_EQ(Project().CanUndo(TREE_CIRCUIT), couldUndo) << "a refused drop keeps no snapshot";

    // The kind of the child dropped as a copy onto the branch: a new device below it.
    const CVoComponent* child = Project().GetObject(insideId, TREE_CIRCUIT);
    ASSERT_NE(child, nullptr);
    const std::size_t children = root->FindNode(branchId)->GetChildren().size();
    tree.RefreshTree();
    wxRect rect;
    ASSERT_TRUE(tree.GetBoundingRect(tree.FindItemOfNode(branchId), rect, true));
    EXPECT_EQ(tree.DragOverPoint({rect.x + 2, rect.y + rect.height / 2}, true, MK_CONTROL), DROPEFFECT_COPY);
    EXPECT_TRUE(tree.DropData(PayloadData(ClipboardFormatAssemblyIds, {child->GetAssemblyID()}), DROPEFFECT_COPY));
    PumpEvents();
    root = Project().GetTreeRoot(TREE_CIRCUIT);
    EXPECT_EQ(root->FindNode(branchId)->GetChildren().size(), children + 1);
    EXPECT_TRUE(Project().CanUndo(TREE_CIRCUIT));
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(prompts.Count(), 1u);
}

// A branch dragged by the server's pointer, through the toolkit's drag loop, onto its own child:
// the drop reaches the child (the toolkit tells the target it was left before it drops), and the
// project refuses it with its message and leaves no undo step.
TEST_F(TreeViewsTest, ARealDragOfABranchOntoItsOwnChildIsRefused)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    tree.ExpandAll();
    tree.SetFocus();
    PumpEvents();
    const std::vector<wxTreeItemId> items = Items(tree, tree.GetRootItem());
    const auto branch = std::find_if(items.begin(), items.end(), [&](const wxTreeItemId& item) {
        return tree.NodeOfItem(item) != nullptr && !tree.NodeOfItem(item)->GetChildren().empty();
    });
    ASSERT_NE(branch, items.end());
    const auto inside = std::find_if(items.begin(), items.end(), [&](const wxTreeItemId& item) {
        return tree.NodeOfItem(item) != nullptr && tree.GetItemParent(item) == *branch;
    });
    ASSERT_NE(inside, items.end());
    const int branchId = tree.NodeOfItem(*branch)->GetID();
    const int insideId = tree.NodeOfItem(*inside)->GetID();
    const bool couldUndo = Project().CanUndo(TREE_CIRCUIT);
    EXPECT_TRUE(RunRealDrag(ScreenPointOf(tree, *branch), ScreenPointOf(tree, *inside)));
    PumpEvents();
    ASSERT_EQ(prompts.Count(), 1u) << "the drop reached the child";
    EXPECT_EQ(prompts.Texts().front(), LoadResString(IDS_ERR_DROP_INTO_OWN_BRANCH));
    CVoNode* root = Project().GetTreeRoot(TREE_CIRCUIT);
    EXPECT_EQ(root->FindNode(branchId)->GetParent(), root);
    EXPECT_EQ(root->FindNode(insideId)->GetParent(), root->FindNode(branchId));
    EXPECT_EQ(Project().CanUndo(TREE_CIRCUIT), couldUndo) << "a refused drop keeps no snapshot";
}

// A breaker dragged by the server's pointer from below the residual current device onto the main
// switch above it: the drop moves it there with its branch, in the panel and in the tree, as one
// undo step, and the undo puts it back below its old parent.
TEST_F(TreeViewsTest, ARealDragOfABreakerOntoTheMainSwitchMovesItAsOneUndoStep)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    tree.ExpandAll();
    tree.SetFocus();
    PumpEvents();
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    const auto typeOf = [&](const CVoNode* node) {
        const CVoComponent* object = node != nullptr ? Project().GetObject(node->GetID(), TREE_CIRCUIT) : nullptr;
        return object != nullptr ? object->GetDeviceType() : DEVTYPE_UNDEFINED;
    };
    // The first breaker two devices down, and the device above its parent.
    const CVoNode* leaf = nullptr;
    const CVoNode* target = nullptr;
    for (const wxTreeItemId& item : Items(tree, tree.GetRootItem())) {
        const CVoNode* node = tree.NodeOfItem(item);
        const CVoNode* parent = node != nullptr ? node->GetParent() : nullptr;
        const CVoNode* above = parent != nullptr ? parent->GetParent() : nullptr;
        if (leaf == nullptr && typeOf(node) == DEVTYPE_CIRCUIT_BREAKER && typeOf(above) != DEVTYPE_UNDEFINED) {
            leaf = node;
            target = above;
        }
    }
    ASSERT_NE(leaf, nullptr) << "the example's panel has a breaker below a device below another";
    const int leafId = leaf->GetID();
    const int parentId = leaf->GetParent()->GetID();
    const int targetId = target->GetID();
    const std::size_t targetChildren = target->GetChildren().size();
    const std::size_t steps = panel->GetUndoStack().size();

    EXPECT_TRUE(RunRealDrag(ScreenPointOf(tree, tree.FindItemOfNode(leafId)),
                            ScreenPointOf(tree, tree.FindItemOfNode(targetId))));
    PumpEvents();
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    CVoNode* root = Project().GetTreeRoot(TREE_CIRCUIT);
    ASSERT_NE(root->FindNode(leafId), nullptr);
    EXPECT_EQ(root->FindNode(leafId)->GetParent()->GetID(), targetId) << "the panel holds it below the target";
    EXPECT_EQ(root->FindNode(targetId)->GetChildren().size(), targetChildren + 1);
    const wxTreeItemId moved = tree.FindItemOfNode(leafId);
    ASSERT_TRUE(moved.IsOk());
    EXPECT_EQ(tree.GetItemParent(moved), tree.FindItemOfNode(targetId)) << "the tree shows it there";
    EXPECT_EQ(panel->GetUndoStack().size(), steps + 1) << "one undo step";
    EXPECT_TRUE(Document().IsModified());

    RunMenuCommand(Frame(), ID_EDIT_UNDO);
    PumpEvents();
    root = Project().GetTreeRoot(TREE_CIRCUIT);
    ASSERT_NE(root->FindNode(leafId), nullptr);
    EXPECT_EQ(root->FindNode(leafId)->GetParent()->GetID(), parentId);
    EXPECT_EQ(root->FindNode(targetId)->GetChildren().size(), targetChildren);
    EXPECT_EQ(Project().GetActivePanel()->GetUndoStack().size(), steps);
    CVoBaseTreeView& shown = ShowTree(VIEW_CIRCUIT_TREE);
    EXPECT_EQ(shown.GetItemParent(shown.FindItemOfNode(leafId)), shown.FindItemOfNode(parentId));
}

// Ctrl+X takes the node and puts its kind on the clipboard; Ctrl+V on another node makes a new
// object of the same assembly below it.
TEST_F(TreeViewsTest, CutAndPasteByKeys)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_INSTALLATION_TREE);
    wxTreeItemId item;
    for (const wxTreeItemId& candidate : Items(tree, tree.GetRootItem())) {
        const CVoNode* node = tree.NodeOfItem(candidate);
        const CVoComponent* object = node != nullptr ? Project().GetObject(node->GetID(), TREE_INSTALLATION) : nullptr;
        if (object != nullptr && object->GetDeviceType() == DEVTYPE_CONSUMER) {
            item = candidate;
            break;
        }
    }
    ASSERT_TRUE(item.IsOk());
    const int id = tree.NodeOfItem(item)->GetID();
    const int assembly = Project().GetObject(id, TREE_INSTALLATION)->GetAssemblyID();
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    SelectWithFocus(tree, item);
    wxUIActionSimulator sim;
    sim.Char('x', wxMOD_CONTROL);
    PumpEvents();
    EXPECT_EQ(Project().GetObject(id, TREE_INSTALLATION), nullptr);
    // The object goes with the cables it hung from.
    const std::size_t afterCut = Project().m_mapInstallationObjects.size();
    EXPECT_LT(afterCut, objects);

    SelectWithFocus(tree, tree.GetRootItem());
    sim.Char('v', wxMOD_CONTROL);
    PumpEvents();
    ASSERT_EQ(Project().m_mapInstallationObjects.size(), afterCut + 1);
    int count = 0;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects)
        count += object->GetAssemblyID() == assembly ? 1 : 0;
    EXPECT_GE(count, 1) << "the paste made an object of the cut one's assembly";
    EXPECT_TRUE(Document().IsModified());
}

// Delete on a panel asks once: Cancel keeps it, OK takes it with its panel data.
TEST_F(TreeViewsTest, DeletingAPanelAsksOnce)
{
    Project().NewPanel();
    const std::size_t panels = Project().m_arrPanels.size();
    // The installation tree made anew, its first panel selected; false when it shows none.
    const auto selectPanel = [this] {
        CVoBaseTreeView& tree = ShowTree(VIEW_INSTALLATION_TREE);
        const wxTreeItemId panel = FindItem(tree, kTreeImagePanel);
        if (panel.IsOk())
            SelectWithFocus(tree, panel);
        return panel.IsOk();
    };
    ASSERT_TRUE(selectPanel());
    wxUIActionSimulator sim;
    prompts.QueueAnswer(PromptAnswer::Cancel);
    sim.Char(WXK_DELETE);
    PumpEvents();
    EXPECT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(Project().m_arrPanels.size(), panels);

    // The project tree is refilled after the question and chooses the view again.
    ASSERT_TRUE(selectPanel());
    prompts.QueueAnswer(PromptAnswer::Ok);
    sim.Char(WXK_DELETE);
    PumpEvents();
    EXPECT_EQ(prompts.Count(), 2u) << "one question per deletion";
    EXPECT_EQ(Project().m_arrPanels.size(), panels - 1);
}

// New category and the default category are changes of the project: closing must ask.
TEST_F(TreeViewsTest, CategoryCommandsMarkTheProjectModified)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CATEGORY_TREE);
    Document().SetModifiedFlag(false);
    const unsigned before = tree.GetCount();
    wxCommandEvent command(wxEVT_MENU, MenuItemId(ID_NEW_CATEGORY));
    tree.GetEventHandler()->ProcessEvent(command);
    PumpEvents();
    EXPECT_TRUE(Document().IsModified());
    EXPECT_EQ(tree.GetCount(), before + 1);

    Document().SetModifiedFlag(false);
    tree.SelectItem(tree.FindItemOfNode(Project().GetSelectedId(TREE_CATEGORY)));
    wxCommandEvent standard(wxEVT_MENU, MenuItemId(ID_SET_DEFAULT_CATEGORY));
    tree.GetEventHandler()->ProcessEvent(standard);
    PumpEvents();
    EXPECT_TRUE(Document().IsModified());
}

// The context menu opens on the toolkit's item-menu event, with the tree's own commands.
TEST_F(TreeViewsTest, RightClickOpensTheTreesMenu)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_CIRCUIT_TREE);
    std::vector<std::string> shown;
    tree.SetMenuShower([&](CVoBaseTreeView&, wxMenu& menu, const wxPoint&) {
        for (const wxMenuItem* entry : menu.GetMenuItems())
            if (!entry->IsSeparator())
                shown.push_back(entry->GetItemLabel().utf8_string());
    });
    const std::vector<wxTreeItemId> items = Items(tree, tree.GetRootItem());
    ASSERT_FALSE(items.empty());
    wxUIActionSimulator sim;
    sim.MouseMove(ScreenPointOf(tree, items.front()));
    PumpEvents();
    sim.MouseClick(wxMOUSE_BTN_RIGHT);
    PumpEvents();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "&Taglia\tCtrl+X");
    EXPECT_EQ(shown.back(), "Pr&oprietà...");
}

// The user closes a branch by key: the refill after an edit keeps its item and leaves it closed;
// opened again, the next refill keeps it open.
TEST_F(TreeViewsTest, ABranchClosedByKeyStaysClosedThroughARefill)
{
    CVoBaseTreeView& tree = ShowTree(VIEW_INSTALLATION_TREE);
    wxTreeItemId branch;
    for (const wxTreeItemId& item : Items(tree, tree.GetRootItem()))
        if (tree.ItemHasChildren(item) && tree.IsExpanded(item) && tree.NodeOfItem(item) != nullptr) {
            branch = item;
            break;
        }
    ASSERT_TRUE(branch.IsOk());
    CVoNode* node = tree.NodeOfItem(branch);
    // The arrow keys close and open the selected branch, as a click on its button does.
    const auto press = [&](int key) {
        SelectWithFocus(tree, branch);
        wxUIActionSimulator sim;
        sim.Char(key);
        PumpEvents();
    };
    press(WXK_LEFT);
    EXPECT_FALSE(tree.IsExpanded(branch));
    EXPECT_FALSE(node->IsExpanded());
    // An edit elsewhere: an object of the branch's kind added at the end.
    ASSERT_NE(
        Project().AddInstallationObject(Project().GetObject(node->GetID(), TREE_INSTALLATION)->GetAssemblyID(), -1),
        nullptr);
    tree.RefreshTree();
    PumpEvents();
    ASSERT_EQ(tree.FindItemOfNode(node->GetID()), branch) << "the branch's item is kept";
    EXPECT_FALSE(tree.IsExpanded(branch));

    press(WXK_RIGHT);
    EXPECT_TRUE(node->IsExpanded());
    tree.RefreshTree();
    PumpEvents();
    EXPECT_TRUE(tree.IsExpanded(branch));
}

// The items of a control as a fill leaves them: text, images, the word, expanded and selected.
std::string Outline(const wxTreeCtrl& tree, const wxTreeItemId& item, int level = 0)
{
    std::string text = std::string(static_cast<std::size_t>(level) * 2, ' ') + tree.GetItemText(item).utf8_string() +
                       " [" + std::to_string(tree.GetItemImage(item, wxTreeItemIcon_Normal)) + "/" +
                       std::to_string(tree.GetItemImage(item, wxTreeItemIcon_Selected)) + "] " +
                       std::to_string(ItemWord(tree, item)) + (tree.IsExpanded(item) ? " +" : "") +
                       (tree.IsSelected(item) ? " *" : "") + "\n";
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk(); child = tree.GetNextChild(item, cookie))
        text += Outline(tree, child, level + 1);
    return text;
}

struct Refill {
    const char* szName;
    int nViewId;
    // The change before the refill; false when the example offers nothing to change.
    std::function<bool(CVoProject&)> change;
    // The items the refill may make new: a renamed item and those below it, the objects a
    // deleted one leaves to the root, an added one.
    long nNewItems;
};

void PrintTo(const Refill& refill, std::ostream* out) { *out << refill.szName; }

// The first node below the root, depth first, that the test takes.
CVoNode* FindNode(CVoNode& root, const std::function<bool(const CVoNode&)>& takes)
{
    for (const auto& child : root.GetChildren()) {
        if (takes(*child))
            return child.get();
        if (CVoNode* below = FindNode(*child, takes))
            return below;
    }
    return nullptr;
}

bool IsConsumer(const CVoProject& project, const CVoNode& node)
{
    const CVoComponent* object = project.GetObject(node.GetID(), TREE_INSTALLATION);
    return object != nullptr && object->GetDeviceType() == DEVTYPE_CONSUMER;
}

class RefillTest : public TreeViewsTest, public ::testing::WithParamInterface<Refill> {};

// A view filled again after a change keeps the items it shows again (the control measured their
// texts once) and ends as the same fill into an empty control does.
TEST_P(RefillTest, EndsAsAFillIntoAnEmptyControl)
{
    const TreeType type = GetParam().nViewId == VIEW_INSTALLATION_TREE ? TREE_INSTALLATION : TREE_CIRCUIT;
    CVoBaseTreeView& view = ShowTree(GetParam().nViewId);
    const std::vector<wxTreeItemId> before = Items(view, view.GetRootItem());
    const wxTreeItemId root = view.GetRootItem();
    ASSERT_TRUE(GetParam().change(Project()));

    auto* empty = new wxTreeCtrl(&Frame(), wxID_ANY, wxDefaultPosition, wxSize(400, 600),
                                 wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_SINGLE);
    {
        CToolkitTreeControl into(*empty);
        Document().FillTree(into, type);
    }
    view.RefreshTree();
    PumpEvents();
    EXPECT_EQ(Outline(view, view.GetRootItem()), Outline(*empty, empty->GetRootItem()));
    EXPECT_EQ(view.GetRootItem(), root) << "the root is kept";
    const std::vector<wxTreeItemId> after = Items(view, view.GetRootItem());
    const auto kept = std::count_if(after.begin(), after.end(), [&](const wxTreeItemId& item) {
        return std::find(before.begin(), before.end(), item) != before.end();
    });
    EXPECT_LE(static_cast<long>(after.size()) - kept, GetParam().nNewItems) << "items made new";
    // The nodes name the view's items again.
    for (const wxTreeItemId& item : after)
        if (const CVoNode* node = view.NodeOfItem(item); node != nullptr && node->GetID() >= 0) {
            EXPECT_EQ(view.FindItemOfNode(node->GetID()), item);
        }
    empty->Destroy();
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RefillTest,
    ::testing::Values(Refill{"nothing", VIEW_INSTALLATION_TREE, [](CVoProject&) { return true; }, 0},
                      Refill{"renamed", VIEW_INSTALLATION_TREE,
                             [](CVoProject& project) {
                                 CVoNode* node = FindNode(project.m_nodeInstallationTree,
                                                          [&](const CVoNode& n) { return IsConsumer(project, n); });
                                 if (node == nullptr)
                                     return false;
                                 project.GetObject(node->GetID(), TREE_INSTALLATION)->SetDeviceName("E999");
                                 return true;
                             },
                             6},
                      Refill{"deleted", VIEW_INSTALLATION_TREE,
                             [](CVoProject& project) {
                                 CVoNode* node = FindNode(project.m_nodeInstallationTree,
                                                          [&](const CVoNode& n) { return IsConsumer(project, n); });
                                 return node != nullptr && project.DeleteNode(node, TREE_INSTALLATION);
                             },
                             5},
                      Refill{"added", VIEW_INSTALLATION_TREE,
                             [](CVoProject& project) {
                                 CVoNode* node = FindNode(project.m_nodeInstallationTree,
                                                          [&](const CVoNode& n) { return IsConsumer(project, n); });
                                 return node != nullptr &&
                                        project.AddInstallationObject(
                                            project.GetObject(node->GetID(), TREE_INSTALLATION)->GetAssemblyID(), -1) !=
                                            nullptr;
                             },
                             1},
                      Refill{"moved up", VIEW_INSTALLATION_TREE,
                             [](CVoProject& project) {
                                 const auto& top = project.m_nodeInstallationTree.GetChildren();
                                 if (top.size() < 3)
                                     return false;
                                 project.SetSelectedId(std::next(top.begin(), 2)->get()->GetID(), TREE_INSTALLATION);
                                 return project.MoveSelectedUp(TREE_INSTALLATION);
                             },
                             0},
                      Refill{"branches collapsed", VIEW_INSTALLATION_TREE,
                             [](CVoProject& project) {
                                 bool changed = false;
                                 FindNode(project.m_nodeInstallationTree, [&](const CVoNode& n) {
                                     if (!n.GetChildren().empty() && n.IsExpanded()) {
                                         const_cast<CVoNode&>(n).SetExpanded(false);
                                         changed = true;
                                     }
                                     return false;
                                 });
                                 return changed;
                             },
                             0},
                      Refill{"deep object selected", VIEW_INSTALLATION_TREE,
                             [](CVoProject& project) {
                                 CVoNode* deep = FindNode(project.m_nodeInstallationTree, [](const CVoNode& n) {
                                     return n.GetParent() != nullptr && n.GetParent()->GetParent() != nullptr;
                                 });
                                 if (deep == nullptr)
                                     return false;
                                 for (CVoNode* above = deep->GetParent(); above != nullptr; above = above->GetParent())
                                     above->SetExpanded(false);
                                 project.SetSelectedId(deep->GetID(), TREE_INSTALLATION);
                                 return true;
                             },
                             0},
                      Refill{"circuit selection gone", VIEW_CIRCUIT_TREE,
                             [](CVoProject& project) {
                                 project.SetSelectedId(0xFFF0, TREE_CIRCUIT);
                                 return true;
                             },
                             0}));

}  // namespace
