#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <wx/notebook.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "drawing/DataCollection.h"
#include "drawing/Paper.h"
#include "editing/ClipboardFormats.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Node.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DataObject.h"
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
#include "ui/Texts.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/SymbolsBar.h"
#include "ui/views/TreeViews.h"

namespace fs = std::filesystem;

namespace {

// The program on the bundled data, a new project, the symbols bar following the central view.
class SymbolsBarTest : public StartedProgramTest {
protected:
    SymbolsBarTest()
    {
        Frame().SetSize(1280, 860);
        Frame().Raise();
        PumpEvents();
    }

    CVoSymbolsBar& Show(int nViewId)
    {
        Document().SetViewId(-1);
        Frame().OnSwitchView(nViewId);
        PumpEvents();
        // The switch posts the mode; the bar may have been hidden by the layout.
        if (!Frame().IsBarVisible(ID_BAR_SYMBOLS))
            Frame().ToggleBar(ID_BAR_SYMBOLS);
        bool full = false;
        const SymbolMode mode = SymbolModeOfView(nViewId, full);
        Bar().SetSymbolMode(Document(), full, mode);
        PumpEvents();
        return Bar();
    }

    // The page of the installation drawings' bar, its tab chosen.
    CVoSymbolListCtrl& ShowPlanPage(std::size_t nPage)
    {
        CVoSymbolsBar& bar = Show(VIEW_INSTALLATION_DRAWINGS);
        bar.GetTabs().SetSelection(nPage);
        PumpEvents();
        return *bar.GetPages()[nPage];
    }

    std::vector<std::string> Tabs() const
    {
        std::vector<std::string> tabs;
        for (std::size_t i = 0; i < Bar().GetTabs().GetPageCount(); ++i)
            tabs.push_back(Bar().GetTabs().GetPageText(i).utf8_string());
        return tabs;
    }

    CVoSymbolsBar& Bar() const { return *program.Frame().GetSymbolsBar(); }
    CMainFrame& Frame() { return program.Frame(); }
    CVoDoc& Document() { return program.Document(); }
    CVoProject& Project() { return Document().m_project; }
};

struct ModeCase {
    int nViewId;
    std::vector<int> arrTabs;
    // The pages that must offer devices, by index.
    std::vector<int> arrFilled;
    const char* szShot;
};

class SymbolsBarModeTest : public SymbolsBarTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(SymbolsBarModeTest, ShowsTheModesPagesWithTheBundledGenerics)
{
    const ModeCase& mode = GetParam();
    CVoSymbolsBar& bar = Show(mode.nViewId);
    std::vector<std::string> expected;
    for (const int id : mode.arrTabs)
        expected.push_back(LoadResString(id));
    EXPECT_EQ(Tabs(), expected);
    // The tabs stand below the page, inside the bar.
    const wxWindow& shown = *bar.GetTabs().GetCurrentPage();
    EXPECT_LT(shown.GetPosition().y + shown.GetSize().y, bar.GetTabs().GetSize().y - 10) << "no room for the tabs";
    EXPECT_LE(bar.GetTabs().GetSize().y, bar.GetClientSize().y);
    ASSERT_EQ(bar.GetPages().size(), expected.size());
    bool full = false;
    const SymbolMode symbols = SymbolModeOfView(mode.nViewId, full);
    // Every page's pictures are drawn with the mode, before its tab is first chosen.
    if (symbols == SYMBOLS_INSTALLATION) {
        for (const int page : mode.arrFilled) {
            const TreeType type = bar.GetPages()[static_cast<std::size_t>(page)]->GetTreeType();
            for (const SymbolEntry& entry : Project().ListSymbolEntries(type, page, full)) {
                EXPECT_TRUE(bar.GetImages().cache.contains(entry.strImage)) << expected[page] << ": " << entry.strImage;
            }
        }
    }
    // Each page is looked at as the user sees it, its tab chosen.
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "symbols-bar";
    fs::create_directories(folder);
    for (std::size_t page = 0; page < bar.GetPages().size(); ++page) {
        bar.GetTabs().SetSelection(page);
        PumpEvents();
        const CVoSymbolListCtrl& list = *bar.GetPages()[page];
        if (std::find(mode.arrFilled.begin(), mode.arrFilled.end(), static_cast<int>(page)) != mode.arrFilled.end()) {
            EXPECT_GT(list.GetItemCount(), 0) << expected[page];
            // The plan's devices all have their pictures.
            if (symbols == SYMBOLS_INSTALLATION) {
                EXPECT_EQ(static_cast<std::size_t>(list.GetItemCount()),
                          Project().ListSymbolEntries(list.GetTreeType(), static_cast<int>(page), full).size())
                    << expected[page];
            }
        }
        if (list.GetItemCount() == 0)
            continue;
        const wxImage shot = Screenshot(Frame());
        EXPECT_GT(DistinctColours(shot), 10u);
        EXPECT_TRUE(
            SavePng(shot, (folder / (std::string(mode.szShot) + "-" + std::to_string(page) + ".png")).string()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, SymbolsBarModeTest,
    ::testing::Values(ModeCase{VIEW_INSTALLATION_DRAWINGS,
                               {IDS_DEVICE_GROUP_BUILDING, IDS_DEVICE_GROUP_TRUNKING, IDS_DEVICE_GROUP_SOCKET_OUTLET,
                                IDS_DEVICE_GROUP_SWITCH, IDS_DEVICE_GROUP_LUMINAIRE, IDS_DEVICE_GROUP_LIGHTING_OUTLET,
                                IDS_DEVICE_GROUP_SIGNALLING, IDS_DEVICE_GROUP_AUDIO_VISUAL,
                                IDS_DEVICE_GROUP_COMMUNICATION, IDS_DEVICE_GROUP_SECURITY, IDS_DEVICE_GROUP_OTHER},
                               {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                               "installation"},
                      ModeCase{VIEW_CIRCUIT_DIAGRAMS,
                               {IDS_SYMBOLS_PROTECTION, IDS_SYMBOLS_FUSES, IDS_DEVICE_GROUP_SWITCH,
                                IDS_SYMBOLS_CONTACTORS, IDS_SYMBOLS_MEASUREMENT, IDS_DEVICE_GROUP_OTHER},
                               {0, 1, 2, 3, 4, 5},
                               "circuit"},
                      ModeCase{VIEW_CABINET_DRAWINGS, {IDS_VIEW_PANEL_ASSEMBLIES}, {}, "cabinet"}));

// Leaving a mode and coming back shows the tab that was open.
TEST_F(SymbolsBarTest, EachModeKeepsItsTab)
{
    Show(VIEW_INSTALLATION_DRAWINGS).GetTabs().SetSelection(4);
    Show(VIEW_CIRCUIT_DIAGRAMS).GetTabs().SetSelection(2);
    EXPECT_EQ(Show(VIEW_INSTALLATION_DRAWINGS).GetTabs().GetSelection(), 4);
    EXPECT_EQ(Show(VIEW_CIRCUIT_DIAGRAMS).GetTabs().GetSelection(), 2);
}

// A switch back to a mode keeps its pages and their items, and draws nothing again; a change of
// the generic devices fills the pages again.
TEST_F(SymbolsBarTest, ASwitchBackKeepsThePagesUntilTheDevicesChange)
{
    const std::vector<CVoSymbolListCtrl*> pages = Show(VIEW_INSTALLATION_DRAWINGS).GetPages();
    // The page with the most devices, shown.
    std::size_t most = 0;
    for (std::size_t page = 1; page < pages.size(); ++page)
        if (Project().ListSymbolEntries(TREE_INSTALLATION, static_cast<int>(page), true).size() >
            Project().ListSymbolEntries(TREE_INSTALLATION, static_cast<int>(most), true).size())
            most = page;
    Bar().GetTabs().SetSelection(most);
    PumpEvents();
    const CVoSymbolListCtrl& sockets = *pages[most];
    const int items = sockets.GetItemCount();
    ASSERT_GT(items, 1);
    const int images = Bar().GetImages().large.GetImageCount();
    Show(VIEW_CIRCUIT_DIAGRAMS);
    EXPECT_FALSE(sockets.GetParent()->IsShown()) << "the plans' pages are away in the circuit diagrams";
    const int withCircuit = Bar().GetImages().large.GetImageCount();
    EXPECT_GT(withCircuit, images);
    EXPECT_EQ(Show(VIEW_INSTALLATION_DRAWINGS).GetPages(), pages) << "the same pages come back";
    EXPECT_TRUE(sockets.GetParent()->IsShown());
    EXPECT_EQ(sockets.GetItemCount(), items);
    EXPECT_EQ(Bar().GetImages().large.GetImageCount(), withCircuit) << "nothing is drawn again";

    // A device hidden from the bar leaves its page at the next switch.
    CVoAssembly* hidden = Project().m_mapAssemblies.at(static_cast<std::uint16_t>(sockets.GetItemData(0))).get();
    hidden->SetProperty("Hidden", "On");
    Show(VIEW_INSTALLATION_DRAWINGS);
    EXPECT_EQ(sockets.GetItemCount(), items - 1);
    for (int item = 0; item < sockets.GetItemCount(); ++item)
        EXPECT_NE(static_cast<int>(sockets.GetItemData(item)), hidden->GetID());
}

// The cabinet page lists the panel's standard material sorted by part number on grey and white
// rows, in its four columns also after the project's properties emptied it of its columns.
TEST_F(SymbolsBarTest, TheCabinetPageKeepsItsColumnsAfterAnEmptyView)
{
    // Without a panel maker the new panel brings no cabinets: the page lists what the test gives it.
    Project().SetProperty("GeneralPanelManufacturer", "");
    Project().NewPanel();
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    // Three kinds of material, their part numbers out of the order of their IDs.
    std::vector<std::pair<std::string, std::uint16_t>> material;
    for (const auto& [id, assembly] : Project().m_mapAssemblies)
        if (assembly && !assembly->GetMainPartnumber().empty() && material.size() < 3)
            material.emplace_back(assembly->GetMainPartnumber(), id);
    ASSERT_EQ(material.size(), 3u);
    for (const auto& [partnumber, id] : material)
        panel->AddStandardMaterial(id);
    CVoSymbolListCtrl& list = *Show(VIEW_CABINET_DRAWINGS).GetPages().front();
    const int items = list.GetItemCount();
    ASSERT_EQ(items, 3);
    Show(VIEW_PROPERTIES);
    EXPECT_EQ(&list, Bar().GetPages().front());
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetColumnCount(), 0) << "the project's properties show the page without columns";
    Show(VIEW_CABINET_DRAWINGS);
    ASSERT_EQ(list.GetColumnCount(), 4);
    ASSERT_EQ(list.GetItemCount(), items);
    for (int item = 0; item < items; ++item) {
        const CVoAssembly* assembly =
            Project().m_mapAssemblies.at(static_cast<std::uint16_t>(list.GetItemData(item))).get();
        EXPECT_EQ(list.GetItemText(item, 1).utf8_string(), assembly->GetMainPartnumber());
        if (item > 0) {
            EXPECT_LE(list.GetItemText(item - 1, 1).utf8_string(), list.GetItemText(item, 1).utf8_string());
        }
        EXPECT_EQ(list.GetItemBackgroundColour(item), item % 2 == 1 ? wxColour(235, 235, 235) : *wxWHITE);
    }
}

// A new project draws its symbols again: the images go together with the names that index them.
TEST_F(SymbolsBarTest, ResettingEmptiesTheImagesWithTheirNames)
{
    Show(VIEW_INSTALLATION_DRAWINGS);
    ASSERT_GT(Bar().GetImages().large.GetImageCount(), 0);
    const int count = Bar().GetImages().large.GetImageCount();
    Show(VIEW_INSTALLATION_DRAWINGS);
    EXPECT_EQ(Bar().GetImages().large.GetImageCount(), count) << "a symbol is drawn once";
    Bar().ResetImages();
    EXPECT_EQ(Bar().GetImages().large.GetImageCount(), 0);
    EXPECT_TRUE(Bar().GetImages().cache.empty());
}

// The bytes a drag carried, offered under the assembly format.
class DraggedData final : public IDataObject {
public:
    explicit DraggedData(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    bool IsDataAvailable(std::string_view format) const override { return format == ClipboardFormatAssemblyIds; }
    std::vector<std::uint8_t> GetData(std::string_view format) const override
    {
        return IsDataAvailable(format) ? m_bytes : std::vector<std::uint8_t>{};
    }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The point of the first item of the page on the screen.
wxPoint ItemPoint(const CVoSymbolListCtrl& list)
{
    wxRect rect;
    EXPECT_TRUE(list.GetItemRect(0, rect, wxLIST_RECT_ICON));
    return list.ClientToScreen(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
}

// A press and a move of 5 pixels keep the press; 6 pixels start a drag, which, dropped on the
// installation page, places the device there.
TEST_F(SymbolsBarTest, ASixPixelMoveDragsTheDeviceOntoThePage)
{
    CVoSymbolListCtrl& list = ShowPlanPage(2);
    ASSERT_GT(list.GetItemCount(), 0);
    CVoBasePageView* view = FindPageView(Frame().GetCentralView());
    ASSERT_NE(view, nullptr);
    const std::size_t objects = Project().m_mapInstallationObjects.size();
    const wxPoint press = ItemPoint(list);
    wxUIActionSimulator sim;
    sim.MouseMove(press);
    PumpEvents();
    sim.MouseDown();
    PumpEvents();
    EXPECT_TRUE(list.IsDragArmed());
    sim.MouseMove(press + wxPoint(5, 0));
    PumpEvents();
    EXPECT_TRUE(list.IsDragArmed()) << "5 pixels are no drag";
    sim.MouseUp();
    PumpEvents();
    EXPECT_FALSE(list.IsDragArmed());
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects);

    // The drag offers copy only; its data dropped on the page makes the device there.
    std::vector<std::uint8_t> dragged;
    unsigned allowed = 0;
    list.SetDragRunner(
        [&](wxWindow&, std::string_view format, const std::vector<std::uint8_t>& bytes, unsigned effects) {
            EXPECT_EQ(format, ClipboardFormatAssemblyIds);
            dragged = bytes;
            allowed = effects;
            return static_cast<unsigned>(DROPEFFECT_COPY);
        });
    // A second press at once would be a double click.
    wxMilliSleep(800);
    sim.MouseMove(press);
    PumpEvents();
    sim.MouseDown();
    PumpEvents();
    sim.MouseMove(press + wxPoint(6, 0));
    PumpEvents();
    EXPECT_FALSE(list.IsDragArmed()) << "6 pixels start the drag";
    sim.MouseUp();
    PumpEvents();
    ASSERT_FALSE(dragged.empty());
    EXPECT_EQ(allowed, static_cast<unsigned>(DROPEFFECT_COPY));
    const CPoint centre{view->GetClientSize().x / 2, view->GetClientSize().y / 2};
    const DraggedData data(dragged);
    EXPECT_TRUE(view->OnDrop(data, DROPEFFECT_COPY, centre));
    PumpEvents();
    EXPECT_EQ(Project().m_mapInstallationObjects.size(), objects + 1) << "the drop made the device on the page";
}

// The device dragged by the server's pointer from the bar, through the toolkit's drag loop, onto
// the installation page: it is placed where it was dropped, as one undo step.
TEST_F(SymbolsBarTest, ARealDragFromTheBarPlacesTheDeviceWhereItIsDropped)
{
    CVoSymbolListCtrl& list = ShowPlanPage(2);
    ASSERT_GT(list.GetItemCount(), 0);
    CVoBasePageView* view = FindPageView(Frame().GetCentralView());
    ASSERT_NE(view, nullptr);
    std::set<int> before;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects)
        before.insert(objectId);
    const std::size_t objects = before.size();
    const std::size_t steps = Project().m_arrUndo.size();
    const wxSize size = view->GetClientSize();
    const wxPoint drop(size.x / 2, size.y / 2);
    EXPECT_TRUE(RunRealDrag(ItemPoint(list), view->ClientToScreen(drop)));
    PumpEvents();
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    ASSERT_EQ(Project().m_mapInstallationObjects.size(), objects + 1) << "the drop made the device";
    int id = ID_NONE;
    for (const auto& [objectId, object] : Project().m_mapInstallationObjects)
        if (!before.contains(objectId))
            id = objectId;
    const CVoDataCollection* symbol = Project().FindObjectGraphics(view->GetPageIndex(), TREE_INSTALLATION, id);
    ASSERT_NE(symbol, nullptr);
    // Where the drop point lies on the page, as the view shows it.
    auto dc = CCairoDC::CreateImage(1, 1);
    Project().PreparePageDC(*dc, CRect(0, 0, size.x, size.y), view->GetPageIndex(), TREE_INSTALLATION);
    const CPoint dropped = dc->DPtoLP(CPoint(drop.x, drop.y));
    // It stands where it was dropped, pulled onto the page grid.
    const CVoPaper* page = Project().GetPaper(view->GetPageIndex(), TREE_INSTALLATION);
    ASSERT_NE(page, nullptr);
    const CPoint expected = SnapToPageGrid(*page, dropped);
    EXPECT_EQ(symbol->GetReferencePoint().x, expected.x) << "dropped at " << dropped.x;
    EXPECT_EQ(symbol->GetReferencePoint().y, expected.y) << "dropped at " << dropped.y;
    EXPECT_EQ(Project().m_arrUndo.size(), steps + 1) << "one undo step";
}

// A breaker of the bar's first circuit page dragged by the server's pointer onto a device of the
// example's circuit tree: the panel gets a new breaker below that device, the tree shows it
// there, and one undo takes it out again.
TEST_F(SymbolsBarTest, ARealDragFromTheBarOntoACircuitTreeNodeInsertsTheDeviceThere)
{
    ASSERT_TRUE(Document().OnOpenDocument(fs::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop"));
    PumpEvents();
    CVoPanel* panel = Project().GetActivePanel();
    ASSERT_NE(panel, nullptr);
    CVoSymbolsBar& bar = Show(VIEW_CIRCUIT_TREE);
    auto* tree = dynamic_cast<CVoBaseTreeView*>(Frame().GetCentralView());
    ASSERT_NE(tree, nullptr);
    tree->ExpandAll();
    PumpEvents();
    // The device that already holds breakers, and a generic breaker of the bar.
    const auto typeOf = [&](const CVoNode* node) {
        const CVoComponent* object = node != nullptr ? Project().GetObject(node->GetID(), TREE_CIRCUIT) : nullptr;
        return object != nullptr ? object->GetDeviceType() : DEVTYPE_UNDEFINED;
    };
    const CVoNode* target = nullptr;
    for (const auto& [id, component] : panel->GetComponents()) {
        const CVoNode* node = Project().GetTreeRoot(TREE_CIRCUIT)->FindNode(id);
        if (target == nullptr && typeOf(node) == DEVTYPE_CIRCUIT_BREAKER &&
            typeOf(node->GetParent()) != DEVTYPE_UNDEFINED)
            target = node->GetParent();
    }
    ASSERT_NE(target, nullptr) << "the example's panel has breakers below a device";
    const int targetId = target->GetID();
    const std::size_t targetChildren = target->GetChildren().size();
    CVoSymbolListCtrl& list = *bar.GetPages()[0];
    bar.GetTabs().SetSelection(0);
    PumpEvents();
    long breaker = -1;
    for (long item = 0; item < list.GetItemCount() && breaker < 0; ++item) {
        const CVoAssembly* assembly =
            Project().m_mapAssemblies.at(static_cast<std::uint16_t>(list.GetItemData(item))).get();
        if (assembly->GetDeviceType() == DEVTYPE_CIRCUIT_BREAKER)
            breaker = item;
    }
    ASSERT_GE(breaker, 0) << "the protection page offers a generic breaker";
    const int assemblyId = static_cast<int>(list.GetItemData(breaker));
    list.EnsureVisible(breaker);
    PumpEvents();
    wxRect icon;
    ASSERT_TRUE(list.GetItemRect(breaker, icon, wxLIST_RECT_ICON));
    const wxPoint inside = icon.GetPosition() + wxPoint(icon.width / 2, icon.height / 2);
    int flags = 0;
    ASSERT_EQ(list.HitTest(inside, flags), breaker);
    const wxPoint from = list.ClientToScreen(inside);
    wxRect label;
    const wxTreeItemId targetItem = tree->FindItemOfNode(targetId);
    ASSERT_TRUE(targetItem.IsOk());
    ASSERT_TRUE(tree->GetBoundingRect(targetItem, label, true));
    const wxPoint to = tree->ClientToScreen(wxPoint(label.x + label.width / 2, label.y + label.height / 2));
    std::set<int> before;
    for (const auto& [id, component] : panel->GetComponents())
        before.insert(id);
    const std::size_t steps = panel->GetUndoStack().size();

    EXPECT_TRUE(RunRealDrag(from, to));
    PumpEvents();
    EXPECT_TRUE(prompts.Empty()) << prompts.Texts().front();
    panel = Project().GetActivePanel();
    ASSERT_EQ(panel->GetComponents().size(), before.size() + 1) << "the drop made one device";
    int added = ID_NONE;
    for (const auto& [id, component] : panel->GetComponents())
        if (!before.contains(id))
            added = id;
    const int made = panel->GetComponents().at(static_cast<std::uint16_t>(added))->GetAssemblyID();
    EXPECT_EQ(Project().m_mapAssemblies.at(static_cast<std::uint16_t>(made))->GetMainPartnumber(),
              Project().m_mapAssemblies.at(static_cast<std::uint16_t>(assemblyId))->GetMainPartnumber())
        << "the new device is the dragged one: " << made << " of " << assemblyId;
    CVoNode* root = Project().GetTreeRoot(TREE_CIRCUIT);
    ASSERT_NE(root->FindNode(added), nullptr);
    EXPECT_EQ(root->FindNode(added)->GetParent()->GetID(), targetId) << "the panel holds it below the target";
    EXPECT_EQ(root->FindNode(targetId)->GetChildren().size(), targetChildren + 1);
    auto* shown = dynamic_cast<CVoBaseTreeView*>(Frame().GetCentralView());
    ASSERT_NE(shown, nullptr);
    const wxTreeItemId item = shown->FindItemOfNode(added);
    ASSERT_TRUE(item.IsOk()) << "the tree shows the new device";
    EXPECT_EQ(shown->GetItemParent(item), shown->FindItemOfNode(targetId));
    EXPECT_EQ(panel->GetUndoStack().size(), steps + 1) << "one undo step";
    EXPECT_TRUE(Document().IsModified());
    shown->SelectItem(item);
    shown->EnsureVisible(item);
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "symbols-bar";
    fs::create_directories(folder);
    const wxImage shot = Screenshot(Frame());
    EXPECT_GT(DistinctColours(shot), 10u);
    EXPECT_TRUE(SavePng(shot, (folder / "circuit-tree-drop.png").string()));

    RunMenuCommand(Frame(), ID_EDIT_UNDO);
    PumpEvents();
    panel = Project().GetActivePanel();
    EXPECT_EQ(panel->GetComponents().size(), before.size());
    EXPECT_FALSE(panel->GetComponents().contains(added));
    root = Project().GetTreeRoot(TREE_CIRCUIT);
    EXPECT_EQ(root->FindNode(added), nullptr);
    EXPECT_EQ(root->FindNode(targetId)->GetChildren().size(), targetChildren);
    EXPECT_EQ(panel->GetUndoStack().size(), steps);
    auto* after = dynamic_cast<CVoBaseTreeView*>(Frame().GetCentralView());
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->FindItemOfNode(added).IsOk()) << "the tree shows it no more";
}

// In the circuit diagrams a double click inserts the device into the panel; when that adds a
// page, the view comes anew with its tabs.
TEST_F(SymbolsBarTest, DoubleClickInsertsIntoThePanel)
{
    if (Project().GetActivePanel() == nullptr)
        Project().NewPanel();
    ASSERT_NE(Project().GetActivePanel(), nullptr);
    CVoSymbolsBar& bar = Show(VIEW_CIRCUIT_DIAGRAMS);
    CVoSymbolListCtrl& list = *bar.GetPages()[0];
    ASSERT_GT(list.GetItemCount(), 0);
    const std::size_t components = Project().GetActivePanel()->GetComponents().size();
    wxUIActionSimulator sim;
    sim.MouseMove(ItemPoint(list));
    PumpEvents();
    sim.MouseDblClick();
    PumpEvents();
    EXPECT_GT(Project().GetActivePanel()->GetComponents().size(), components);
    EXPECT_TRUE(Document().IsModified());
    EXPECT_TRUE(Project().CanUndo(TREE_CIRCUIT));

    // More of them, until the diagrams need another page: the tabs follow.
    const int pages = Project().GetCircuitPageCount();
    for (int i = 0; i < 40 && Project().GetCircuitPageCount() == pages; ++i) {
        // Apart by more than the double-click time, so that each pair is a double click of its own.
        wxMilliSleep(500);
        // The view made anew makes the bar's pages anew too.
        sim.MouseMove(ItemPoint(*Bar().GetPages()[0]));
        PumpEvents();
        sim.MouseDblClick();
        PumpEvents();
    }
    ASSERT_GT(Project().GetCircuitPageCount(), pages);
    PumpEvents();
    const auto* tabs = dynamic_cast<const CVoPageTabView*>(Frame().GetCentralView());
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->GetTabCount(), Project().GetCircuitPageCount());
}

}  // namespace
