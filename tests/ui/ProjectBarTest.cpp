/*
 * Drives the running program through its project tree and checks what the tree, the document and
 * the frame show afterwards. Panels are added by queued menu commands and items are chosen by
 * simulated mouse clicks or by a direct selection; the helpers pump the events, so that the checks
 * see the finished result. The tree is compared as lines of text, the rest through the document's
 * view id, the active panel, the caption and the list of notifications the frame has handled. Each
 * test starts a program of its own, and a setting has to be in the store before that program
 * starts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

#include "editing/Document.h"
#include "model/Panel.h"
#include "model/Project.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/ProgramData.h"
#include "ui/ProjectBar.h"
#include "ui/ProjectTree.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"

namespace fs = std::filesystem;

namespace {

const fs::path kExample = fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop";

// The tree as the user reads it: one line per item, indented by its level, with its image, its
// value and a '+' when it is expanded.
std::vector<std::string> Outline(const CVoProjectTreeCtrl& tree)
{
    // A leaf or a collapsed item gets no '+': "  Quadro2 [15] 1" has children below it but is
    // closed. Closed branches are walked all the same, so their items are in the outline too.
    std::vector<std::string> lines;
    // A lambda cannot name itself, so it is handed itself as self. The return type has to be
    // written out, as the recursive call needs it before it could be deduced.
    const auto walk = [&](const auto& self, const wxTreeItemId& item, int level) -> void {
        lines.push_back(std::string(2 * level, ' ') + tree.GetItemText(item).utf8_string() + " [" +
                        std::to_string(tree.GetItemImage(item)) + "] " + std::to_string(tree.GetItemValue(item)) +
                        (tree.ItemHasChildren(item) && tree.IsExpanded(item) ? " +" : ""));
        // The cookie holds the place among the children of one item. Each level of the recursion
        // has its own, so walking a child's branch does not disturb the parent's loop.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree.GetFirstChild(item, cookie); child.IsOk();
             child = tree.GetNextChild(item, cookie))
            self(self, child, level + 1);
    };
    // A tree without a root gives an empty outline; the item calls in walk need a valid item.
    if (tree.GetRootItem().IsOk())
        walk(walk, tree.GetRootItem(), 0);
    return lines;
}

// Adds the panels by the menu command, one at a time: the events are pumped after each command, so
// a panel is in the project before the next is asked for. The queue takes over the event object,
// which is why it is made with new and not deleted here.
void AddPanels(CMainFrame& frame, int nCount)
{
    RecordingPrompt prompts;
    for (int i = 0; i < nCount; ++i) {
        wxQueueEvent(&frame, new wxCommandEvent(wxEVT_MENU, MenuItemId(ID_NEW_PANEL)));
        PumpEvents();
    }
}

// Clicks the item's text with the left or the right button, as the user does.
void ClickItem(CVoProjectTreeCtrl& tree, const wxTreeItemId& item, int nButton = wxMOUSE_BTN_LEFT)
{
    wxRect rect;
    // The rectangle is that of the text alone, and there is none for an item scrolled out of view
    // or in a closed branch. A failed assertion leaves only this helper, not the test that called
    // it.
    ASSERT_TRUE(tree.GetBoundingRect(item, rect, true));
    wxUIActionSimulator sim;
    // The simulator works in screen coordinates. A text at (40, 60) that is 80 wide and 20 high is
    // clicked at (80, 70) of the tree, moved by the tree's place on the screen.
    sim.MouseMove(tree.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2)));
    PumpEvents();
    sim.MouseClick(nButton);
    PumpEvents();
}

// The items of the tree and their order, images and values, with and without the assembly views.
TEST(ProjectBar, TheTreeShowsTheProjectTheInstallationAndEachPanel)
{
    // After the image in brackets comes the item's value: a view's item has its view id, a panel's
    // item its index from 0, so Quadro3 has 2. The same view id stands under each panel, and only
    // the parent tells them apart. Of three added panels only the first is expanded.
    const std::vector<std::string> withoutAssemblies = {
        "Progetto [0] 0 +",
        "  Proprietà [26] 39000",
        "  Documenti [8] 39001",
        "  Installazione [28] 0 +",
        "    Albero delle categorie [25] 39009",
        "    Albero installazione [6] 39006",
        "    Disegni installazione [12] 39007",
        "    Documenti [5] 39003",
        "  Quadro1 [15] 0 +",
        "    Albero circuito [6] 39018",
        "    Disegno Elettrico [12] 39019",
        "    Albero quadro [13] 39020",
        "    Disegni quadro [12] 39021",
        "    Documenti [5] 39022",
        "  Quadro2 [15] 1",
        "    Albero circuito [6] 39018",
        "    Disegno Elettrico [12] 39019",
        "    Albero quadro [13] 39020",
        "    Disegni quadro [12] 39021",
        "    Documenti [5] 39022",
        "  Quadro3 [15] 2",
        "    Albero circuito [6] 39018",
        "    Disegno Elettrico [12] 39019",
        "    Albero quadro [13] 39020",
        "    Disegni quadro [12] 39021",
        "    Documenti [5] 39022",
    };
    // The switch adds two items to the installation, 39008 and 39010, and one to each panel,
    // 39017. The part before the first panel so grows from 8 lines to 10, and a panel from 6 lines
    // to 7.
    const std::vector<std::string> withAssemblies = {
        "Progetto [0] 0 +",
        "  Proprietà [26] 39000",
        "  Documenti [8] 39001",
        "  Installazione [28] 0 +",
        "    Assemblaggi [2] 39008",
        "    Albero delle categorie [25] 39009",
        "    Parametri simbolo [21] 39010",
        "    Albero installazione [6] 39006",
        "    Disegni installazione [12] 39007",
        "    Documenti [5] 39003",
        "  Quadro1 [15] 0 +",
        "    Assemblaggi [2] 39017",
        "    Albero circuito [6] 39018",
        "    Disegno Elettrico [12] 39019",
        "    Albero quadro [13] 39020",
        "    Disegni quadro [12] 39021",
        "    Documenti [5] 39022",
    };
    // The expected lists are held by reference, so they must outlive this table.
    const struct {
        const char* szSwitch;
        int nPanels;
        const std::vector<std::string>& expected;
    } cases[] = {{"Off", 3, withoutAssemblies}, {"On", 1, withAssemblies}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szSwitch);
        // With false the program is not started yet, which leaves time to write the setting first.
        StartedProgram program(false);
        program.Store().WriteString(kApplicationSettingsKey, "AssembliesView", c.szSwitch);
        ASSERT_TRUE(program.Start());
        CMainFrame& frame = program.Frame();
        CVoProjectTreeCtrl& tree = ProjectTree(frame);
        EXPECT_TRUE(tree.IsShownOnScreen());
        // Without panels the tree is the beginning of the expected list, up to the line before
        // Quadro1: 8 lines, or 10 with the assembly views.
        const std::vector<std::string> empty = {c.expected.begin(),
                                                c.expected.begin() + (MainFrameSwitches.bAssembliesView ? 10 : 8)};
        EXPECT_EQ(Outline(tree), empty) << "the template has no panel";
        EXPECT_EQ(tree.GetItemValue(tree.GetSelection()), VIEW_PROPERTIES);
        AddPanels(frame, c.nPanels);
        EXPECT_EQ(Outline(tree), c.expected);
        // Adding panels refills the tree but must not move the selection to a new panel.
        EXPECT_EQ(tree.GetItemValue(tree.GetSelection()), VIEW_PROPERTIES);
    }
}

// Choosing an item shows its view; a panel's view shows that panel's pages, and the frame takes
// the panel from the tree.
TEST(ProjectBar, ClickingAnItemShowsItsView)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    ASSERT_TRUE(document.OnOpenDocument(kExample));
    PumpEvents();
    AddPanels(frame, 1);
    // The example brings one panel and the command adds the second, so index 0 is the example's
    // own and index 1 the new one.
    ASSERT_EQ(project.m_arrPanels.size(), 2u);
    frame.SetSize(1280, 860);
    // The simulated clicks go to whatever window lies at that point of the screen, so the frame
    // has to be in front.
    frame.Raise();
    PumpEvents();
    CVoProjectTreeCtrl& tree = ProjectTree(frame);
    EXPECT_EQ(document.GetViewId(), VIEW_PROPERTIES);
    // The caption is two spaces, the item's text, " - " and the text of the item's parent.
    EXPECT_EQ(frame.GetCaptionText(), "  Proprietà - Progetto");

    ClickItem(tree, tree.FindViewItem(VIEW_INSTALLATION_DRAWINGS));
    EXPECT_EQ(document.GetViewId(), VIEW_INSTALLATION_DRAWINGS);
    EXPECT_EQ(frame.GetCaptionText(), "  Disegni installazione - Installazione");
    auto* tabs = dynamic_cast<CVoPageTabView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr) << "the installation drawings, not a placeholder";
    ASSERT_NE(tabs->GetPageView(), nullptr);
    EXPECT_EQ(tabs->GetPageView()->GetPageKind(), TREE_INSTALLATION);
    EXPECT_EQ(tabs->GetTabCount(), 2);
    // An installation view belongs to no panel; the tree then answers 0.
    EXPECT_EQ(tree.GetSelectedPanelIndex(), 0);
    const wxImage installation = PaintedScreenshot(frame);
    EXPECT_TRUE(SavePng(installation, (fs::path(PLANTORA_TEST_OUTPUT) / "project-bar-installation.png").string()));
    // A page left blank would have only a few colours; more than 8 show that something was drawn.
    EXPECT_GT(DistinctColours(installation), 8u);

    // The second panel's circuit diagrams, then the first's: each its own pages.
    struct PanelCase {
        int nPanel;
        const char* caption;
    };
    // Panel 1 comes first because 0 is what the tree answered just before: this way both steps
    // have to change the panel. Ending on panel 0 leaves the example's own panel active for the
    // checks after the loop.
    for (const PanelCase& c :
         {PanelCase{1, "  Disegno Elettrico - Quadro2"}, PanelCase{0, "  Disegno Elettrico - Quadro1"}}) {
        SCOPED_TRACE(c.caption);
        const wxTreeItemId item = tree.FindViewItem(VIEW_CIRCUIT_DIAGRAMS, c.nPanel);
        ASSERT_TRUE(item.IsOk());
        // The item may be in a closed branch, where it has no rectangle to click; this opens the
        // branch and scrolls to the item.
        tree.EnsureVisible(item);
        PumpEvents();
        ClickItem(tree, item);
        EXPECT_EQ(document.GetViewId(), VIEW_CIRCUIT_DIAGRAMS);
        EXPECT_EQ(project.m_nActivePanel, c.nPanel);
        EXPECT_EQ(tree.GetSelectedPanelIndex(), c.nPanel);
        EXPECT_EQ(frame.GetCaptionText(), c.caption);
        // The view is asked for again after each click, as a switch may have put another in its
        // place.
        tabs = dynamic_cast<CVoPageTabView*>(frame.GetCentralView());
        ASSERT_NE(tabs, nullptr);
        ASSERT_NE(tabs->GetPageView(), nullptr);
        EXPECT_EQ(tabs->GetPageView()->GetPageKind(), TREE_CIRCUIT);
        ASSERT_GT(project.GetCircuitPageCount(), 0) << "the panel's pages are made for its view";
        EXPECT_EQ(tabs->GetTabCount(), project.GetCircuitPageCount());
    }
    EXPECT_GT(project.GetCircuitPageCount(), 1) << "the example's panel has several diagrams";

    ClickItem(tree, tree.FindViewItem(VIEW_CABINET_DRAWINGS, 0));
    EXPECT_EQ(document.GetViewId(), VIEW_CABINET_DRAWINGS);
    tabs = dynamic_cast<CVoPageTabView*>(frame.GetCentralView());
    ASSERT_NE(tabs, nullptr);
    ASSERT_NE(tabs->GetPageView(), nullptr);
    EXPECT_EQ(tabs->GetPageView()->GetPageKind(), TREE_CABINET);
    EXPECT_EQ(tabs->GetTabCount(), 5);

    ClickItem(tree, tree.FindViewItem(VIEW_CIRCUIT_DIAGRAMS, 0));
    const wxImage circuit = PaintedScreenshot(frame);
    EXPECT_TRUE(SavePng(circuit, (fs::path(PLANTORA_TEST_OUTPUT) / "project-bar-circuit.png").string()));
    EXPECT_GT(DistinctColours(circuit), 8u);
}

// The right button neither selects nor opens anything.
TEST(ProjectBar, ARightClickDoesNothing)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoProjectTreeCtrl& tree = ProjectTree(frame);
    // The list of handled notifications only grows, so an equal size afterwards means that the
    // click, whose events ClickItem has pumped, led to none.
    const std::size_t before = frame.GetHandledNotifications().size();
    ClickItem(tree, tree.FindViewItem(VIEW_INSTALLATION_DRAWINGS), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(tree.GetItemValue(tree.GetSelection()), VIEW_PROPERTIES);
    EXPECT_EQ(program.Document().GetViewId(), VIEW_PROPERTIES);
    EXPECT_EQ(frame.GetHandledNotifications().size(), before);
}

// What a rebuild of the tree selects, and so which view it shows: the installation's own views
// stay, any other view gives way to the project's properties.
TEST(ProjectBar, ARebuildKeepsOnlyTheInstallationsOwnViews)
{
    StartedProgram program(false);
    // The case of the installation's assemblies needs an item that the tree has only with this
    // setting on; without it the selection would fail.
    program.Store().WriteString(kApplicationSettingsKey, "AssembliesView", "On");
    ASSERT_TRUE(program.Start());
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    AddPanels(frame, 2);
    // Each row is the view chosen, its panel and the view expected after the rebuild. Lying under
    // the installation is not enough to stay: its documents and assemblies give way as well.
    const struct {
        int nViewId;
        int nPanel;
        int nAfter;
    } cases[] = {
        {VIEW_CIRCUIT_TREE, 1, VIEW_PROPERTIES},
        {VIEW_CABINET_DRAWINGS, 0, VIEW_PROPERTIES},
        {VIEW_PANEL_DOCUMENTS, 1, VIEW_PROPERTIES},
        {VIEW_DOCUMENTS, 0, VIEW_PROPERTIES},
        {VIEW_INSTALLATION_DOCUMENTS, 0, VIEW_PROPERTIES},
        {VIEW_INSTALLATION_ASSEMBLIES, 0, VIEW_PROPERTIES},
        {VIEW_INSTALLATION_DRAWINGS, 0, VIEW_INSTALLATION_DRAWINGS},
        {VIEW_INSTALLATION_TREE, 0, VIEW_INSTALLATION_TREE},
        {VIEW_CATEGORY_TREE, 0, VIEW_CATEGORY_TREE},
        {VIEW_VIEWPOINTS, 0, VIEW_VIEWPOINTS},
    };
    CVoProjectTreeCtrl& tree = ProjectTree(frame);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nViewId);
        ASSERT_TRUE(SelectInProjectTree(frame, c.nViewId, c.nPanel));
        ASSERT_EQ(document.GetViewId(), c.nViewId);
        EXPECT_EQ(document.m_project.m_nActivePanel, c.nPanel);
        // Kept only to compare addresses: the rebuild may destroy this view, so it must not be
        // used through this pointer later.
        const wxWindow* view = frame.GetCentralView();
        const std::size_t handled = frame.GetHandledNotifications().size();
        wxQueueEvent(&frame, new wxCommandEvent(wxEVT_MENU, ID_REFRESH_PROJECT_TREE));
        PumpEvents();
        EXPECT_EQ(tree.GetItemValue(tree.GetSelection()), c.nAfter);
        // The selections the refill passes through switch nothing; the final one switches once.
        const std::vector<int>& notifications = frame.GetHandledNotifications();
        // The count starts at the index noted before the rebuild, since an iterator kept from then
        // would not survive the vector's growth. Only ids in the range of the views count, which
        // leaves out other commands. One switch is expected even where the view stays the same.
        EXPECT_EQ(std::count_if(notifications.begin() + static_cast<std::ptrdiff_t>(handled), notifications.end(),
                                [](int id) { return id >= kFirstViewId && id <= kLastViewId; }),
                  1);
        EXPECT_EQ(document.GetViewId(), c.nAfter);
        if (c.nAfter == c.nViewId) {
            EXPECT_EQ(frame.GetCentralView(), view) << "the same view stays";
            // As after the panel commands and an open: a view id of -1 has the view made anew.
            document.SetViewId(-1);
            wxQueueEvent(&frame, new wxCommandEvent(wxEVT_MENU, ID_REFRESH_PROJECT_TREE));
            PumpEvents();
            EXPECT_EQ(tree.GetItemValue(tree.GetSelection()), c.nViewId);
            EXPECT_EQ(document.GetViewId(), c.nViewId);
            EXPECT_NE(frame.GetCentralView(), view) << "the view is made anew";
        } else {
            EXPECT_EQ(frame.GetCaptionText(), "  Proprietà - Progetto");
            // The active panel goes back to the first as well, as in the case that started from
            // panel 1.
            EXPECT_EQ(document.m_project.m_nActivePanel, 0);
        }
    }
}

}  // namespace
