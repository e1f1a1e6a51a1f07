#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <wx/menu.h>
#include <wx/ribbon/bar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "catalog/ProgramData.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Project.h"
#include "platform/StartOptions.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedOverride.h"
#include "ui/App.h"
#include "ui/Commands.h"
#include "ui/MainFrame.h"
#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/Ribbon.h"
#include "ui/Screenshot.h"
#include "ui/SplashWnd.h"
#include "ui/StartWatch.h"
#include "ui/StartedProgram.h"

namespace fs = std::filesystem;

namespace {

// The screenshot saved as journey-1/<name>.png; the number of its distinct colours.
std::size_t SaveShot(const wxImage& image, const std::string& name)
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "journey-1";
    fs::create_directories(folder);
    EXPECT_TRUE(SavePng(image, (folder / (name + ".png")).string())) << name;
    return DistinctColours(image);
}

// The menu bar's items of every menu, submenus included.
void CollectItems(const wxMenu& menu, std::vector<const wxMenuItem*>& items)
{
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        items.push_back(item);
        if (item->GetSubMenu() != nullptr)
            CollectItems(*item->GetSubMenu(), items);
    }
}

// The splash's screenshot and its distinct colours, until one shows its picture.
std::size_t SplashColours = 0;
bool SplashPainted = false;

void LookAtTheSplash(CVoSplashWnd& splash)
{
    // Not before its first paint: a look every tick that took and wrote a screenshot would keep
    // the loop from the paint, which the toolkit runs after the timers.
    if (SplashColours <= 8 && splash.IsPainted())
        SplashColours = SaveShot(ScreenshotOver(splash), "01-splash");
}

// A start that outlasts the splash's minimum runs no loop after the splash's first paint, so
// no timer looks then: the last look is taken as the main window is about to come.
void LookAtTheSplashBeforeTheMainWindow(std::string_view step)
{
    if (step == "main window" && wxGetApp().GetSplash() != nullptr) {
        SplashPainted = wxGetApp().GetSplash()->IsPainted();
        LookAtTheSplash(*wxGetApp().GetSplash());
    }
}

// The user starts the program for the first time: the splash comes up over the start, then the
// main window on the bundled installation folder with an empty new project and the ribbon.
TEST(JourneyFirstStart, TheSplashThenTheMainWindowOnTheBundledDataWithAnEmptyProject)
{
    RecordingPrompt prompts;
    StartedProgram program(false);
    // Long enough that a start on a loaded machine, or in the instrumented build, still finds the
    // splash up and painted.
    program.Store().WriteInt(kApplicationSettingsKey, kSplashMinimumValue, 4000);
    SplashColours = 0;
    // Taken again at each look until the splash has painted its picture.
    StartWatch watch(LookAtTheSplash);
    ScopedOverride<StartupTracer> tracer(TraceStartupStep, LookAtTheSplashBeforeTheMainWindow);
    ASSERT_TRUE(program.Start());
    EXPECT_GT(SplashColours, 8u) << "the splash was on the screen during the start; painted " << SplashPainted;
    EXPECT_EQ(wxGetApp().GetSplash(), nullptr) << "the splash leaves by itself";

    CMainFrame& frame = program.Frame();
    CVoDoc& document = program.Document();
    CVoProject& project = document.m_project;
    EXPECT_TRUE(frame.IsShown());
    EXPECT_EQ(fs::weakly_canonical(ApplicationFolder), fs::weakly_canonical(fs::path(PLANTORA_DATA)))
        << "the bundled installation folder beside the program";
    EXPECT_FALSE(PartsCatalogMap.empty()) << "the bundled catalog is loaded";
    EXPECT_FALSE(project.m_mapAssemblies.empty()) << "the generics of every project";
    EXPECT_EQ(document.GetTitle(), LoadResString(IDS_UNTITLED));
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_TRUE(project.m_arrPanels.empty());
    EXPECT_GE(project.GetInstallationPageCount(), 1);
    frame.SetSize(1280, 860);
    frame.Raise();
    PumpEvents();
    EXPECT_GT(SaveShot(PaintedScreenshot(frame), "02-main-window"), 16u);

    // File > New by its key gives the same empty project, without a question.
    wxUIActionSimulator sim;
    frame.GetCentralView()->SetFocus();
    sim.Char('n', wxMOD_CONTROL);
    for (int i = 0; i < 4; ++i) {
        wxMilliSleep(15);
        PumpEvents();
    }
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(project.m_mapInstallationObjects.empty());
    EXPECT_GE(project.GetInstallationPageCount(), 1);
    EXPECT_GT(SaveShot(PaintedScreenshot(frame), "03-new-project"), 16u);
    EXPECT_TRUE(prompts.Texts().empty()) << prompts.Texts().front();
}

// Every category of the ribbon is looked at, and every menu item that names an icon has it.
TEST(JourneyFirstStart, EachRibbonCategoryIsShownAndNoIconIsMissing)
{
    StartedProgram program;
    CMainFrame& frame = program.Frame();
    frame.SetSize(1280, 860);
    frame.Raise();
    PumpEvents();
    CVoRibbon* ribbon = frame.GetRibbon();
    ASSERT_NE(ribbon, nullptr);
    wxRibbonBar* bar = GetRibbonBar(*ribbon);
    for (const RibbonCategoryEntry& category : RibbonCategories()) {
        if (!IsRibbonCategoryShown(*ribbon, category.nCategory))
            continue;
        SCOPED_TRACE(category.nCategory);
        bar->SetActivePage(static_cast<size_t>(category.nCategory));
        bar->Realize();
        UpdateRibbon(*ribbon);
        EXPECT_EQ(GetActiveRibbonCategory(*ribbon), category.nCategory);
        const wxImage shot = PaintedScreenshot(frame);
        EXPECT_GT(SaveShot(shot, "04-ribbon-" + std::to_string(category.nCategory)), 16u);
        // Each button stands where the ribbon puts it, with its picture in it.
        for (const RibbonPanelEntry& panel : category.arrPanels)
            for (const int command : RibbonCommands(panel.arrElements, {UILANG_ITA, false})) {
                const std::optional<wxRect> rect = GetRibbonButtonRect(*ribbon, command);
                if (!rect)
                    continue;
                const wxPoint origin = frame.GetScreenRect().GetPosition();
                wxRect inside(rect->GetPosition() - origin, rect->GetSize());
                inside.Intersect(wxRect(shot.GetSize()));
                ASSERT_FALSE(inside.IsEmpty()) << command;
                EXPECT_GT(DistinctColours(shot.GetSubImage(inside)), 4u) << "button of command " << command;
            }
    }
    std::vector<const wxMenuItem*> items;
    for (std::size_t menu = 0; menu < frame.GetMenuBar()->GetMenuCount(); ++menu)
        CollectItems(*frame.GetMenuBar()->GetMenu(menu), items);
    std::size_t withArt = 0;
    for (const CommandEntry& command : AllCommands()) {
        if (command.szImage == nullptr)
            continue;
        for (const wxMenuItem* item : items)
            if (item->GetId() == MenuItemId(command.nId) && item->GetKind() == wxITEM_NORMAL) {
                ++withArt;
                EXPECT_TRUE(item->GetBitmap().IsOk()) << command.szImage;
            }
    }
    EXPECT_GT(withArt, 10u);
}

}  // namespace
