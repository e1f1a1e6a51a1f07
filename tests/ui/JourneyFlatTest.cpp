#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/bookctrl.h>
#include <wx/filedlg.h>
#include <wx/notebook.h>
#include <wx/propgrid/manager.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "drawing/DataCollection.h"
#include "drawing/DataText.h"
#include "drawing/Paper.h"
#include "editing/Document.h"
#include "editing/FuncTool.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/Node.h"
#include "model/Project.h"
#include "platform/CairoDC.h"
#include "resources/StringTable.h"
#include "support/PropertyListDump.h"
#include "support/RecordingPrompt.h"
#include "ui/Commands.h"
#include "ui/FrameCommands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProjectTree.h"
#include "ui/PropertiesBar.h"
#include "ui/PropertyListWindow.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/StandInUser.h"
#include "ui/StartedProgram.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/OptionsSheet.h"
#include "ui/views/SymbolsBar.h"

namespace fs = std::filesystem;

namespace {

// Where the plan's point (mm) lies on the page: the plan moves with the page when it comes in.
CPoint shift(0, 0);
CPoint Mm(int xMm, int yMm) { return CPoint(xMm * UnitsPerMm + shift.x, yMm * UnitsPerMm + shift.y); }

// The program started on its bundled data, its window at the size of a laptop's screen, driven
// with the pointer and the keyboard of the test's own X server.
class JourneyFlatTest : public ::testing::Test {
protected:
    JourneyFlatTest() { ShowForJourney(frame, 1000); }

    CVoBasePageView* View() { return FindPageView(frame.GetCentralView()); }
    CVoPaper& Page() { return *project.GetPaper(View()->GetPageIndex(), TREE_INSTALLATION); }
    CVoComponent* Object(int nID) { return project.GetObject(nID, TREE_INSTALLATION); }
    CPoint ReferenceOf(int nID) { return Page().FindSymbolInstance(nID)->GetReferencePoint(); }
    CVoPropertyList& Properties() { return frame.GetPropertiesBar().GetListWindow().GetList(); }

    static void Settle() { SettleInput(); }
    // The bars settle the view's size a little after a switch; page points are turned into
    // screen points only once it stays.
    void SettleView()
    {
        for (int i = 0; View() != nullptr && i < 20; ++i) {
            const wxSize size = View()->GetClientSize();
            const wxPoint origin = View()->GetScreenPosition();
            Settle();
            if (View()->GetClientSize() == size && View()->GetScreenPosition() == origin)
                break;
        }
    }
    void MoveTo(CPoint page) { MovePointerTo(sim, ScreenPointOf(*View(), project, page)); }
    void ClickAt(CPoint page, int button = wxMOUSE_BTN_LEFT)
    {
        MoveTo(page);
        sim.MouseClick(button);
        Settle();
    }
    void Choose(int nCommand)
    {
        ASSERT_TRUE(IsEnabled(frame, nCommand)) << nCommand;
        RunMenuCommand(frame, nCommand);
        Settle();
    }
    void Shot(const std::string& name) { EXPECT_GT(SavePaintedScreenshot(frame, "journey-2-" + name), 16u) << name; }
    // The first device of the symbols bar's page, double-clicked: the Add tool takes it.
    const CVoAssembly* PickSymbol(std::size_t nTab)
    {
        const CVoAssembly* assembly = ::PickSymbol(frame, document, nTab);
        EXPECT_NE(assembly, nullptr) << "the Add tool takes the first device of page " << nTab;
        return assembly;
    }
    // The plan of the day area chosen in the file dialog of Import floor plan; false when it did
    // not become the page's background.
    bool ImportPlan()
    {
        const fs::path plan = fs::path(PLANTORA_DATA) / "Drawings" / "Appartamento-ZonaGiorno.xml";
        StandInUser user({[plan](wxDialog& dialog) {
            auto& files = dynamic_cast<wxFileDialog&>(dialog);
            files.SetPath(plan.string());
            for (int i = 0; i < 50 && files.GetPath() != plan.string(); ++i) {
                wxMilliSleep(10);
                PumpEvents();
            }
            dialog.EndModal(wxID_OK);
        }});
        Choose(ID_IMPORT_BACKGROUND);
        EXPECT_EQ(user.Opened(), 1u);
        const CVoDataCollection* background = nullptr;
        for (const auto& object : Page().GetObjects())
            if (object->GetKind() == KIND_BACKGROUND)
                background = object.get();
        if (background == nullptr)
            return false;
        // The page fits itself to the plan, which moves the plan with it.
        CVoDataCollection file;
        if (!file.LoadXml(plan))
            return false;
        shift = background->GetBoundingRect().TopLeft() - file.GetBoundingRect().TopLeft();
        return true;
    }
    // File > New, then the installation drawings chosen in the project tree.
    void NewInstallationPage()
    {
        Choose(ID_FILE_NEW);
        ASSERT_TRUE(SelectInProjectTree(frame, VIEW_INSTALLATION_DRAWINGS));
        ASSERT_NE(View(), nullptr);
        SettleView();
    }
    // The ID of the installation object placed last.
    int Placed() { return project.GetSelectedId(TREE_INSTALLATION); }

    RecordingPrompt prompts;
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    wxUIActionSimulator sim;
};

// The user draws a flat from nothing: a new project, the bundled floor plan as the background,
// a room picked from its walls, devices from the symbols bar, a measure, a text and a dimension.
TEST_F(JourneyFlatTest, AFlatFromNothing)
{
    NewInstallationPage();
    // The plan's symbols at the scale of the bundled floor plans, set in File > Options.
    {
        StandInUser options({[](wxDialog& dialog) {
            auto& sheet = dynamic_cast<COptionsPropSheet&>(dialog);
            sheet.GetBookCtrl()->SetSelection(static_cast<size_t>(COptionsPropSheet::PAGE_GENERAL));
            PumpEvents();
            wxPropertyGrid& grid = *sheet.GetPageGrid(COptionsPropSheet::PAGE_GENERAL);
            wxPGProperty* scale = grid.GetPropertyByLabel(wxString::FromUTF8(LoadResString(IDS_GENERAL_SYMBOL_SCALE)));
            ASSERT_NE(scale, nullptr);
            grid.SelectProperty(scale, true);
            EXPECT_TRUE(grid.ChangePropertyValue(scale, wxVariant("25")));
            PumpEvents();
            Press(dialog, wxID_OK);
        }});
        Choose(ID_OPTIONS);
        EXPECT_EQ(options.Opened(), 1u);
        EXPECT_EQ(project.GetSymbolScale(), 25.0f);
    }
    Shot("01-new-installation-page");

    ASSERT_TRUE(ImportPlan()) << "the plan is the page's background";
    EXPECT_TRUE(document.IsModified());
    SettleView();
    Shot("02-floor-plan");
    // A click beside the plan leaves nothing selected.
    ClickAt(Mm(12500, 8500));
    Shot("02-floor-plan-unselected");

    // The entrance hall from its four walls' inner faces: x 7050, y 3000, x 11000, y 5450 (mm).
    Choose(ID_DRAW_ROOM_BY_VECTORS_TOOL);
    Shot("03-room-tool");
    for (const CPoint wall : {Mm(7050, 3400), Mm(7800, 3000), Mm(11000, 4200), Mm(8500, 5450)})
        ClickAt(wall);
    EXPECT_TRUE(document.GetFuncTool()->IsInProgress()) << "four walls picked";
    Shot("03-walls-picked");
    const std::size_t before = project.m_mapInstallationObjects.size();
    ClickAt(Mm(9000, 4300), wxMOUSE_BTN_RIGHT);
    EXPECT_EQ(project.m_mapInstallationObjects.size(), before + 1);
    const int room = Placed();
    ASSERT_NE(Object(room), nullptr);
    ASSERT_EQ(Object(room)->GetDeviceType(), DEVTYPE_ROOM);
    EXPECT_EQ(Object(room)->GetProperty("RoomSize"), "9.68m\u00B2");
    // The select tool shows the new room, still selected, in the properties bar.
    Choose(ID_SELECT_TOOL);
    Shot("04-room-by-walls");
    const CVoBaseProp* size = FindRow(Properties(), "RoomSize");
    ASSERT_NE(size, nullptr) << "the properties bar shows the room:\n" << DumpPropertyList(Properties());
    EXPECT_EQ(size->GetValueText(), "9.68m\u00B2");

    // A socket turned by Tab, a switch and a luminaire in the hall, the panel beside its door, its
    // corners clear of the wall where the measure below starts.
    if (!frame.IsBarVisible(ID_BAR_SYMBOLS))
        Choose(ID_BAR_SYMBOLS);
    struct Device {
        std::size_t nTab;
        CPoint at;
        bool bTurned;
        int nGroup;
    };
    const Device devices[] = {{2, Mm(8000, 3300), true, DEVGROUP_SOCKET_OUTLET},
                              {3, Mm(10600, 5100), false, DEVGROUP_SWITCH},
                              {4, Mm(9000, 4200), false, DEVGROUP_LUMINAIRE},
                              {10, Mm(7500, 5150), false, -1}};
    std::vector<int> placed;
    for (const Device& device : devices) {
        SCOPED_TRACE(device.nTab);
        const CVoAssembly* assembly = PickSymbol(device.nTab);
        ASSERT_NE(assembly, nullptr);
        if (device.nGroup >= 0) {
            EXPECT_EQ(assembly->GetDeviceGroup(), device.nGroup);
        }
        MoveTo(device.at);
        if (device.bTurned) {
            sim.Char(WXK_TAB);
            Settle();
        }
        const std::size_t objects = project.m_mapInstallationObjects.size();
        ClickAt(device.at);
        ASSERT_EQ(project.m_mapInstallationObjects.size(), objects + 1);
        placed.push_back(Placed());
        EXPECT_EQ(Object(placed.back())->GetAngle(), device.bTurned ? 90 : 0);
        Choose(ID_SELECT_TOOL);
    }
    const int panel = placed.back();
    ASSERT_EQ(Object(panel)->GetDeviceType(), DEVTYPE_PANEL);
    Shot("04-devices");

    // Each device connected to the panel, then its cable routed to it in orthogonal mode.
    const std::vector<int> devicesOfPanel(placed.begin(), placed.end() - 1);
    Choose(ID_CONNECT_TOOL);
    for (const int device : devicesOfPanel) {
        ClickAt(ReferenceOf(device));
        ClickAt(ReferenceOf(panel));
        EXPECT_EQ(project.GetSourceObjectId(device), panel) << device;
    }
    Choose(ID_CABLE_ORTHOGONAL_TOOL);
    for (const int device : devicesOfPanel) {
        ClickAt(ReferenceOf(device));
        EXPECT_TRUE(document.GetFuncTool()->IsInProgress()) << "the first click starts the route of " << device;
        ClickAt(ReferenceOf(panel));
        EXPECT_FALSE(document.GetFuncTool()->IsInProgress()) << device;
    }
    std::size_t cables = 0;
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        cables += object->GetDeviceType() == DEVTYPE_CABLE ? 1 : 0;
    EXPECT_EQ(cables, devicesOfPanel.size());
    Choose(ID_SELECT_TOOL);
    Shot("05-cables");

    // The hall's width measured between its side walls.
    Choose(ID_MEASURE_TOOL);
    ClickAt(Mm(7050, 4800));
    ClickAt(Mm(11000, 4800));
    View()->Refresh();
    Settle();
    // The pointer stands on a pixel, some 20 mm of the plan at this zoom.
    const CVoBaseProp* spacing = nullptr;
    for (std::size_t i = 0; i < Properties().GetPropertyCount(); ++i)
        for (std::size_t row = 0; row < Properties().GetProperty(i)->GetSubItemsCount(); ++row)
            if (Properties().GetProperty(i)->GetSubItem(row)->GetName() == LoadResString(IDS_MEASURE_SPACING))
                spacing = Properties().GetProperty(i)->GetSubItem(row);
    ASSERT_NE(spacing, nullptr) << "the properties bar shows the measure:\n" << DumpPropertyList(Properties());
    EXPECT_NEAR(std::atof(spacing->GetValueText().c_str()), 3950.0, 40.0) << spacing->GetValueText();
    Shot("06-measure");
    Choose(ID_SELECT_TOOL);

    // A channel along the hall's upper wall, from the room's corner to its other corner.
    Choose(ID_DRAW_CHANNEL_TOOL);
    ClickAt(Mm(7050, 3000));
    EXPECT_TRUE(document.GetFuncTool()->IsInProgress()) << "the room's corner starts the channel";
    ClickAt(Mm(11000, 3000));
    const CVoComponent* channel = Object(Placed());
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->GetDeviceType(), DEVTYPE_CHANNEL_HORIZONTAL);
    EXPECT_EQ(channel->GetProperty("Length"), "3950.00mm");
    Choose(ID_SELECT_TOOL);
    Shot("06-channel");

    // A text and a dimension below the plan.
    const std::size_t data = Page().GetCount();
    const std::size_t drawn = Page().GetObjectCount();
    Choose(ID_DRAW_TEXT_TOOL);
    ClickAt(Mm(7200, 6500));
    Choose(ID_SELECT_TOOL);
    Choose(ID_DRAW_DIMENSION_TOOL);
    ClickAt(Mm(7050, 6000));
    ClickAt(Mm(11000, 6000));
    ClickAt(Mm(9000, 6300));
    Choose(ID_SELECT_TOOL);
    EXPECT_EQ(Page().GetCount(), data + 1) << "the text";
    EXPECT_EQ(Page().GetObjectCount(), drawn + 1) << "the dimension, an object of its own";
    Shot("07-text-and-dimension");
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

// A socket turned with Tab onto the hall's wall, where the room's outline runs, and connected to
// the panel: the first click of the cable tool on it starts its route, also where the room lies
// over it.
TEST_F(JourneyFlatTest, ACableRouteStartsOnTheFirstClickOnASocketTurnedWithTabOntoTheRoomsWall)
{
    NewInstallationPage();
    ASSERT_TRUE(ImportPlan());
    SettleView();
    Choose(ID_DRAW_ROOM_BY_VECTORS_TOOL);
    for (const CPoint wall : {Mm(7050, 3400), Mm(7800, 3000), Mm(11000, 4200), Mm(8500, 5450)})
        ClickAt(wall);
    ClickAt(Mm(9000, 4300), wxMOUSE_BTN_RIGHT);
    ASSERT_EQ(Object(Placed())->GetDeviceType(), DEVTYPE_ROOM);
    Choose(ID_SELECT_TOOL);
    if (!frame.IsBarVisible(ID_BAR_SYMBOLS))
        Choose(ID_BAR_SYMBOLS);
    ASSERT_NE(PickSymbol(10), nullptr);
    ClickAt(Mm(7400, 5000));
    const int panel = Placed();
    Choose(ID_SELECT_TOOL);
    ASSERT_NE(PickSymbol(2), nullptr);
    MoveTo(Mm(8000, 3000));
    sim.Char(WXK_TAB);
    Settle();
    ClickAt(Mm(8000, 3000));
    const int socket = Placed();
    ASSERT_NE(socket, panel);
    ASSERT_EQ(Object(socket)->GetAngle(), 90);
    Choose(ID_SELECT_TOOL);
    Choose(ID_CONNECT_TOOL);
    ClickAt(ReferenceOf(socket));
    ClickAt(ReferenceOf(panel));
    ASSERT_EQ(project.GetSourceObjectId(socket), panel);
    Shot("mend-turned-socket-connected");

    Choose(ID_CABLE_ORTHOGONAL_TOOL);
    ClickAt(ReferenceOf(socket));
    EXPECT_TRUE(document.GetFuncTool()->IsInProgress()) << "the first click starts the route";
    ClickAt(ReferenceOf(panel));
    EXPECT_FALSE(document.GetFuncTool()->IsInProgress());
    int cables = 0;
    for (const auto& [id, object] : project.m_mapInstallationObjects)
        cables += object->GetDeviceType() == DEVTYPE_CABLE ? 1 : 0;
    EXPECT_EQ(cables, 1);
    Shot("mend-turned-socket-cable");
}

// The dark pixels of the page view as the user sees it now.
std::size_t DarkPixelsOfView(CMainFrame& frame, CVoBasePageView& view)
{
    const wxImage shot = PaintedScreenshot(frame);
    const wxPoint origin = view.GetScreenPosition() - frame.GetScreenRect().GetPosition();
    std::size_t dark = 0;
    const wxSize size = view.GetClientSize();
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x)
            if (shot.GetRed(origin.x + x, origin.y + y) < 80 && shot.GetGreen(origin.x + x, origin.y + y) < 80)
                ++dark;
    return dark;
}

// An import runs its edit from the start of its tool: the page drawn before it must not stay on
// screen as the picture the next tool draws over.
TEST_F(JourneyFlatTest, AnImportedFloorPlanStaysDrawnUnselectedAndUnderTheNextTool)
{
    NewInstallationPage();
    const std::size_t empty = DarkPixelsOfView(frame, *View());
    ASSERT_TRUE(ImportPlan());
    ClickAt(Mm(12500, 8500));
    ASSERT_EQ(project.GetSelectedId(TREE_INSTALLATION), ID_NONE) << "nothing selected";
    const std::size_t unselected = DarkPixelsOfView(frame, *View());
    EXPECT_GT(unselected, empty + 2000) << "the walls are drawn";
    Choose(ID_DRAW_ROOM_BY_VECTORS_TOOL);
    EXPECT_GT(DarkPixelsOfView(frame, *View()), empty + 2000) << "the walls are drawn under the room tool";
    Shot("mend-plan-under-room-tool");
}

// The pointer comes to the page from the symbols bar, which had the keys: Tab turns the device.
TEST_F(JourneyFlatTest, TabOverThePageTurnsTheDeviceTakenFromTheSymbolsBar)
{
    NewInstallationPage();
    if (!frame.IsBarVisible(ID_BAR_SYMBOLS))
        Choose(ID_BAR_SYMBOLS);
    ASSERT_NE(PickSymbol(2), nullptr);
    EXPECT_NE(wxWindow::FindFocus(), View()) << "the bar has the keys";
    MoveTo(Mm(5000, 5000));
    EXPECT_EQ(wxWindow::FindFocus(), View());
    sim.Char(WXK_TAB);
    Settle();
    ClickAt(Mm(5000, 5000));
    ASSERT_NE(Object(Placed()), nullptr);
    EXPECT_EQ(Object(Placed())->GetAngle(), 90);
}

}  // namespace
