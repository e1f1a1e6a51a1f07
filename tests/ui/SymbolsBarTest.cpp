#include <gtest/gtest.h>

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
#include "model/Component.h"
#include "model/Panel.h"
#include "model/ProgramData.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "platform/DataObject.h"
#include "resources/StringIds.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/PumpEvents.h"
#include "ui/RealDrag.h"
#include "ui/Screenshot.h"
#include "ui/StartedProgram.h"
#include "ui/Texts.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/SymbolsBar.h"

namespace fs = std::filesystem;

namespace {

// The program on the bundled data, a new project, the symbols bar following the central view.
class SymbolsBarTest : public ::testing::Test {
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

    StartedProgram program;
    RecordingPrompt prompts;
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
    ASSERT_EQ(bar.GetPages().size(), expected.size());
    for (const int page : mode.arrFilled)
        EXPECT_GT(bar.GetPages()[static_cast<std::size_t>(page)]->GetItemCount(), 0) << expected[page];
    bool full = false;
    const SymbolMode symbols = SymbolModeOfView(mode.nViewId, full);
    for (const int page : mode.arrFilled) {
        const CVoSymbolListCtrl& list = *bar.GetPages()[static_cast<std::size_t>(page)];
        // The plan's devices all have their pictures.
        if (symbols == SYMBOLS_INSTALLATION)
            EXPECT_EQ(static_cast<std::size_t>(list.GetItemCount()),
                      Project().ListSymbolEntries(list.GetTreeType(), page, full).size())
                << expected[page];
    }
    // Each page is looked at as the user sees it.
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "symbols-bar";
    fs::create_directories(folder);
    for (std::size_t page = 0; page < bar.GetPages().size(); ++page) {
        bar.GetTabs().SetSelection(page);
        PumpEvents();
        if (bar.GetPages()[page]->GetItemCount() == 0)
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
