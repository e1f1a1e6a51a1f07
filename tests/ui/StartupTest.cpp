#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

#include "catalog/PartsCatalog.h"
#include "catalog/ProgramData.h"
#include "editing/Document.h"
#include "platform/FileSettingsStore.h"
#include "platform/Prompt.h"
#include "platform/Text.h"
#include "resources/StringTable.h"
#include "support/RecordingPrompt.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedOverride.h"
#include "support/TestFolder.h"
#include "ui/AboutDlg.h"
#include "ui/App.h"
#include "ui/Commands.h"
#include "ui/JourneySteps.h"
#include "ui/MainFrame.h"
#include "ui/PagePointer.h"
#include "ui/ProgramData.h"
#include "ui/PumpEvents.h"
#include "ui/Screenshot.h"
#include "ui/SplashWnd.h"
#include "ui/StartWatch.h"
#include "ui/StartedProgram.h"
#include "ui/ToolkitMessages.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> Steps;

void RecordStep(std::string_view step) { Steps.emplace_back(step); }

struct ProgramRun {
    int nExit = -1;
    std::string strOutput;
};

// The built program run with one argument, by default with no display, as from a terminal
// without one; the standard error is kept with the output when asked.
ProgramRun RunProgram(const std::string& argument, const std::string& environment = "-u DISPLAY -u WAYLAND_DISPLAY",
                      bool bWithErrors = false)
{
    ProgramRun run;
    const std::string command =
        "env " + environment + " '" + std::string(PLANTORA_PROGRAM) + "' " + argument + (bWithErrors ? " 2>&1" : "");
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        run.strOutput += buffer;
    const int status = pclose(pipe);
    run.nExit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(Startup, HelpAndVersionAnswerWithoutADisplayAndTheVersionIsTheAboutBoxs)
{
    const ProgramRun help = RunProgram("--help");
    EXPECT_EQ(help.nExit, 0);
    EXPECT_EQ(help.strOutput, LoadResString(IDS_USAGE) + "\n");
    EXPECT_NE(help.strOutput.find("--version"), std::string::npos);
    EXPECT_EQ(RunProgram("-h").strOutput, help.strOutput);

    const ProgramRun version = RunProgram("--version");
    EXPECT_EQ(version.nExit, 0);
    EXPECT_EQ(version.strOutput, CAboutDlg::VersionText().utf8_string() + "\n");
    EXPECT_EQ(version.strOutput, "Plantora - V1R2B7\n");
}

TEST(Startup, TheStepsRunInTheirOrderAndTheExitUndoesThem)
{
    Steps.clear();
    ScopedOverride<StartupTracer> tracer(TraceStartupStep, RecordStep);
    {
        StartedProgram program;
        program.Close();
        wxGetApp().OnExit();
    }
    const std::vector<std::string> expected = {
        "settings store", "context menus",       "application folder", "splash",
        "shared data",    "document template",   "command line",       "main window",
        "close splash",   "release shared data", "flush clipboard",    "settings store"};
    EXPECT_EQ(Steps, expected);
    ASSERT_EQ(ContextMenus.size(), 9u);
    EXPECT_EQ(ContextMenus.front(), (std::pair<std::string, int>{"Context Component", 1074}));
    EXPECT_EQ(ContextMenus.back(), (std::pair<std::string, int>{"Context Page", 1138}));
}

// The catalog's favourites go to the user's folder at the end of a run and come back at the next.
TEST(Startup, TheExitWritesTheCatalogSettingsAndTheNextStartReadsThem)
{
    const fs::path home = fs::path(PLANTORA_TEST_OUTPUT) / "startup-home";
    fs::remove_all(home);
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    std::string favourite;
    {
        StartedProgram program;
        ASSERT_FALSE(PartsCatalogMap.empty()) << "the bundled catalog is loaded at start";
        favourite = PartsCatalogMap.begin()->first;
        AddFavoritePart(favourite);
        program.Close();
        wxGetApp().OnExit();
    }
    EXPECT_TRUE(FavoritePartnumbers.empty()) << "the catalog is freed at the end";
    EXPECT_TRUE(fs::exists(home / "Databases" / "Favorites.txt"));

    StartedProgram again;
    EXPECT_NE(std::find(FavoritePartnumbers.begin(), FavoritePartnumbers.end(), favourite), FavoritePartnumbers.end());
    again.Close();
    wxGetApp().OnExit();
}

// Without a store of its own the program keeps its settings in the user's configuration
// folder, and finds them there at the next start.
TEST(Startup, TheSettingsLiveInTheUsersConfigurationFolder)
{
    const fs::path home = fs::path(PLANTORA_TEST_OUTPUT) / "settings-home";
    fs::remove_all(home);
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    ScopedOverride<std::unique_ptr<ISettingsStore>> standIn(SetSettingsStore, nullptr);
    fs::create_directories(home / "config");
    {
        std::ofstream file(home / "config" / "settings.ini");
        file << "[Software\\\\Halvorn\\\\Plantora]\nSplashMinimumTime=i:0\nDrawRoomByVectors=s:On\n";
    }
    ASSERT_TRUE(wxGetApp().OnInit());
    PumpEvents();
    EXPECT_TRUE(MainFrameSwitches.bDrawRoomByVectors);
    wxGetApp().GetMainFrame()->OnApplicationLook(ID_LOOK_BLACK);
    wxGetApp().GetMainFrame()->Close(true);
    PumpEvents();
    wxGetApp().OnExit();
    EXPECT_FALSE(IsSettingsStoreInstalled()) << "the exit puts the stand-in back";
    EXPECT_EQ(FileSettingsStore(home / "config" / "settings.ini").ReadInt(kWorkspaceSection, "ApplicationLook"),
              ID_LOOK_BLACK);
}

// A user folder that cannot be created loses the settings, the recent files and the favourites
// of the run: the start says so once, and the writes that then fail say nothing more.
TEST(Startup, AUserFolderThatCannotBeCreatedIsReportedOnceAtStart)
{
    const fs::path base = EmptyOutputFolder("blocked-home");
    std::ofstream(base / "file") << "a file where the user folder should be";
    const fs::path home = base / "file" / "plantora";
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    RecordingPrompt prompts;
    {
        StartedProgram program;
        AddFavoritePart("S201-B16");
        program.Document().OnFileNew();
        program.Close();
        wxGetApp().OnExit();
    }
    const std::string expected = ReplaceAll(LoadResString(IDS_USER_FOLDER_NOT_CREATED), "%1", home.string());
    const std::string head = expected.substr(0, expected.find("%2"));
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Texts()[0].rfind(head, 0), 0u) << prompts.Texts()[0];
    EXPECT_GT(prompts.Texts()[0].size(), head.size()) << "the system's reason follows";
    EXPECT_EQ(prompts.Entries()[0].icon, PromptIcon::Warning);
}

// Records the messages with the thread that showed each.
class ThreadRecordingSink final : public IPromptSink {
public:
    PromptAnswer Show(const std::string& text, const std::string&, PromptButtons buttons, PromptIcon) override
    {
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
        return DefaultPromptAnswer(buttons);
    }
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;
};

// The shared data loads beside the splash; what the load has to say is shown by the window
// thread once it is over, in the order the load said it, and the start goes on.
TEST(Startup, DamagedLibraryArchivesAreReportedOnTheWindowThreadInTheOrderOfTheLoad)
{
    const fs::path home = EmptyOutputFolder("damaged-archives-home");
    fs::create_directories(home / "Settings");
    for (const char* name : {"PropertyGridRules.vol", "PropertyGridDefines.vol"})
        std::ofstream(home / "Settings" / name) << "not an archive";
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    auto* sink = new ThreadRecordingSink();
    ScopedOverride<std::unique_ptr<IPromptSink>> prompts(SetPromptSink, std::unique_ptr<IPromptSink>(sink));
    StartedProgram program;
    EXPECT_TRUE(program.Frame().IsShown());
    EXPECT_FALSE(PartsCatalogMap.empty()) << "the catalog still loads";
    ASSERT_EQ(sink->texts.size(), 2u);
    EXPECT_NE(sink->texts[0].find("PropertyGridRules.vol"), std::string::npos) << sink->texts[0];
    EXPECT_NE(sink->texts[1].find("PropertyGridDefines.vol"), std::string::npos) << sink->texts[1];
    for (const std::thread::id thread : sink->threads)
        EXPECT_EQ(thread, std::this_thread::get_id());
    program.Close();
    wxGetApp().OnExit();
}

// The toolkit's own texts (print preview, standard dialogs) are in the build's language once the
// program has started, though their catalog is read beside the start.
TEST(Startup, TheToolkitsOwnTextsAreInTheBuildsLanguage)
{
    StartedProgram program;
    EXPECT_EQ(wxGetTranslation("Print Preview").utf8_string(), "Anteprima di stampa");
    program.Close();
    wxGetApp().OnExit();
}

// The arguments of the application object for a scope, put back at its end.
class ScopedArguments {
public:
    explicit ScopedArguments(std::vector<std::string> arguments)
    {
        for (const wxString& argument : wxGetApp().argv.GetArguments())
            m_saved.push_back(argument.utf8_string());
        Set(arguments);
    }
    ~ScopedArguments() { Set(m_saved); }
    ScopedArguments(const ScopedArguments&) = delete;
    ScopedArguments& operator=(const ScopedArguments&) = delete;

private:
    static void Set(std::vector<std::string> arguments)
    {
        std::vector<char*> pointers;
        for (std::string& argument : arguments)
            pointers.push_back(argument.data());
        pointers.push_back(nullptr);
        wxGetApp().argc = static_cast<int>(arguments.size());
        wxGetApp().argv.Init(static_cast<int>(arguments.size()), pointers.data());
    }
    std::vector<std::string> m_saved;
};

// A start that is timed from outside: the program says when its window is up, then closes as
// after Exit; until the main loop runs, the window stays.
TEST(Startup, AskedToExitWhenShownItSaysSoOnceTheWindowIsUpAndCloses)
{
    ScopedArguments arguments({"plantora", std::string(kExitWhenShownArgument)});
    StartedProgram program(false);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(wxGetApp().OnInit());
    EXPECT_TRUE(program.Frame().IsShown());
    PumpEvents();
    PumpEvents();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(kShownLine) + "\n");
    EXPECT_TRUE(wxTopLevelWindows.empty()) << "the main window and the splash are gone";
    wxGetApp().OnExit();
}

// The bytes of a file, empty when there is none.
std::string FileText(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A run that only times the start stores nothing: three of them after a normal run leave the
// settings file as that run wrote it, and the next normal start takes the window's place and size
// from it.
TEST(Startup, TimingRunsLeaveTheSettingsFileAsTheLastNormalRunWroteIt)
{
    const fs::path home = EmptyOutputFolder("timing-home");
    fs::create_directories(home / "config");
    const fs::path file = home / "config" / "settings.ini";
    std::ofstream(file) << "[Software\\\\Halvorn\\\\Plantora]\nSplashMinimumTime=i:0\n";
    ScopedEnvironment user("PLANTORA_USER_HOME", home.string().c_str());
    ScopedOverride<std::unique_ptr<ISettingsStore>> standIn(SetSettingsStore, nullptr);
    const wxRect placed(40, 30, 1100, 760);
    {
        ASSERT_TRUE(wxGetApp().OnInit());
        PumpEvents();
        CMainFrame& frame = *wxGetApp().GetMainFrame();
        frame.SetSize(placed);
        PumpEvents();
        // The user ends the run from the File menu.
        ASSERT_TRUE(ChooseFromMenu(frame, ID_APP_EXIT));
        for (int wait = 0; wait < 500 && !wxTopLevelWindows.empty(); ++wait) {
            wxMilliSleep(10);
            PumpEvents();
        }
        ASSERT_TRUE(wxTopLevelWindows.empty());
        wxGetApp().OnExit();
    }
    const std::string written = FileText(file);
    ASSERT_NE(written.find(",1100,760,0"), std::string::npos) << "the placement of the run: " << written;
    const auto stamp = fs::last_write_time(file);
    const fs::path favourites = home / "Databases" / "Favorites.txt";
    const bool hadFavourites = fs::exists(favourites);
    const auto favouritesStamp = hadFavourites ? fs::last_write_time(favourites) : fs::file_time_type();
    for (int run = 0; run < 3; ++run) {
        const ProgramRun timed = RunProgram(std::string(kExitWhenShownArgument), "", true);
        EXPECT_EQ(timed.nExit, 0) << timed.strOutput;
        EXPECT_NE(timed.strOutput.find(kShownLine), std::string::npos) << timed.strOutput;
    }
    EXPECT_EQ(FileText(file), written) << "a timing run wrote the settings";
    EXPECT_EQ(fs::last_write_time(file), stamp);
    EXPECT_EQ(fs::exists(favourites), hadFavourites);
    if (hadFavourites) {
        EXPECT_EQ(fs::last_write_time(favourites), favouritesStamp) << "nor the catalog's settings";
    }

    ASSERT_TRUE(wxGetApp().OnInit());
    PumpEvents();
    CMainFrame& frame = *wxGetApp().GetMainFrame();
    EXPECT_EQ(frame.GetSize(), placed.GetSize()) << "the next start has the user's window";
    EXPECT_GT(DistinctColours(PaintedScreenshot(frame)), 16u);
    EXPECT_TRUE(SavePng(Screenshot(frame), (home / "after-timing-runs.png").string()));
    frame.Close(true);
    PumpEvents();
    wxGetApp().OnExit();
}

// A first start, with a new home and an empty user folder, on the test's own screen of 1920 by
// 1080: the toolkit has nothing to complain of while the window is laid out and shown.
TEST(Startup, AFirstStartLeavesTheToolkitQuiet)
{
    const fs::path home = EmptyOutputFolder("first-start-home");
    fs::create_directories(home / "user");
    const ProgramRun run =
        RunProgram(std::string(kExitWhenShownArgument),
                   "HOME='" + home.string() + "' PLANTORA_USER_HOME='" + (home / "user").string() + "'", true);
    EXPECT_EQ(run.nExit, 0) << run.strOutput;
    EXPECT_NE(run.strOutput.find(kShownLine), std::string::npos) << run.strOutput;
    ExpectToolkitQuiet(run.strOutput);
}

// A start as a user's desktop gives it, on a screen of its own with a light window manager that
// places, decorates and focuses the windows: the program writes nothing to its standard error, not
// a warning of the toolkit nor of the drawing library, while its window comes up and is
// decorated. The manager starts the program once it manages the screen; the program runs until
// the manager has framed its main window, and a second start, timed, closes by itself.
TEST(Startup, AStartUnderAWindowManagerWritesNothingToTheStandardError)
{
    const fs::path home = EmptyOutputFolder("window-manager-home");
    fs::create_directories(home / "user");
    const fs::path errors = home / "stderr.txt";
    const fs::path framed = home / "framed.txt";
    const fs::path output = home / "stdout.txt";
    const fs::path status = home / "status.txt";
    const fs::path script = home / "start.sh";
    const std::string environment =
        "HOME='" + home.string() + "' PLANTORA_USER_HOME='" + (home / "user").string() + "' ";
    // The program's main window is framed once the manager has set its decorations' extents and
    // the program, told them, has mapped it.
    std::ofstream(script)
        << environment << "'" << PLANTORA_PROGRAM << "' 2>'" << errors.string() << "' &\n"
        << "program=$!\n"
        << "for i in $(seq 600); do\n"
        << "  for w in $(xprop -root _NET_CLIENT_LIST | grep -o '0x[0-9a-f]*'); do\n"
        << "    if xprop -id $w WM_NAME | grep -q ' - Plantora\"' && xprop -id $w _NET_FRAME_EXTENTS | grep -q '=' &&\n"
        << "       xwininfo -id $w | grep -q IsViewable; then\n"
        << "      echo $w >'" << framed.string() << "'; break 2\n"
        << "    fi\n"
        << "  done\n"
        << "  sleep 0.05\n"
        << "done\n"
        << "kill $program; wait $program\n"
        << environment << "'" << PLANTORA_PROGRAM << "' " << kExitWhenShownArgument << " >'" << output.string()
        << "' 2>>'" << errors.string() << "'\n"
        << "echo $? >'" << status.string() << "'\nopenbox --exit\n";
    for (const char* tool : {"openbox", "xprop"})
        ASSERT_EQ(std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()), 0)
            << tool << " is not installed (scripts/install-deps.sh)";
    const std::string command = "'" + std::string(PLANTORA_SOURCE) +
                                "/scripts/with-own-display.sh' openbox --sm-disable --startup \"sh '" +
                                script.string() + "'\" >'" + (home / "openbox.txt").string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_FALSE(FileText(framed).empty()) << "the manager framed the main window";
    std::ifstream statusFile(status);
    int exit = -1;
    statusFile >> exit;
    EXPECT_EQ(exit, 0) << command;
    EXPECT_NE(FileText(output).find(kShownLine), std::string::npos) << "the main window was shown";
    EXPECT_EQ(FileText(errors), "") << "the standard error of the starts";
}

// The variable of the process's environment as it was started, before anything in it changed it.
std::optional<std::string> InitialEnvironmentValue(const std::string& name)
{
    std::ifstream in("/proc/self/environ", std::ios::binary);
    std::string entry;
    while (std::getline(in, entry, '\0'))
        if (entry.starts_with(name + "="))
            return entry.substr(name.size() + 1);
    return std::nullopt;
}

// The program draws with cairo alone: the toolkit must not load an OpenGL driver, neither when it
// opens the display nor when the windows are shown and painted, and the switch that keeps it away
// must not reach the programs this one starts.
TEST(Startup, TheToolkitLoadsNoOpenGlDriverAndTheEnvironmentStaysTheUsers)
{
    {
        StartedProgram program;
        program.Frame().Refresh();
        program.Frame().Update();
        PumpEvents();
        std::ifstream maps("/proc/self/maps");
        std::string line;
        std::vector<std::string> loaded;
        while (std::getline(maps, line)) {
            for (const char* library : {"libGLX_mesa", "libEGL_mesa", "_dri.so", "libLLVM"})
                if (line.find(library) != std::string::npos)
                    loaded.push_back(line.substr(line.find('/')));
        }
        EXPECT_TRUE(loaded.empty()) << loaded.front();
        program.Close();
        wxGetApp().OnExit();
    }
    const char* now = std::getenv("GDK_GL");
    EXPECT_EQ(now != nullptr ? std::optional<std::string>(now) : std::nullopt, InitialEnvironmentValue("GDK_GL"));
}

// The splash cannot be closed by the user and stays up for its minimum time.
TEST(Splash, StaysForItsMinimumAndRefusesTheUsersClose)
{
    StartedProgram program(false);
    program.Store().WriteInt(kApplicationSettingsKey, kSplashMinimumValue, 3000);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.Start());
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(3000));
    EXPECT_TRUE(program.Frame().IsShown());
    EXPECT_EQ(wxGetApp().GetSplash(), nullptr) << "the splash leaves as the main window comes";

    CVoSplashWnd own;
    own.Show();
    PumpEvents();
    EXPECT_EQ(own.GetSize(), wxSize(520, 300));
    EXPECT_FALSE(own.Close()) << "Alt+F4 is refused while start-up runs";
    EXPECT_TRUE(own.IsShown());
}

// The splash's picture is on the screen before the loads begin, which run no loop that would
// paint it: a slow start shows the picture, not a blank window, for as long as it takes.
// What the screen showed of the splash as the loads began.
struct SplashAtLoads {
    bool bPainted = false;
    std::size_t nColours = 0;
};
SplashAtLoads AtLoads;

void LookAtTheSplashAsTheLoadsBegin(std::string_view step)
{
    CVoSplashWnd* splash = wxGetApp().GetSplash();
    if (step != "shared data" || splash == nullptr)
        return;
    AtLoads.bPainted = splash->IsPainted();
    // Taken as the screen holds it now, with no event handled in between.
    const wxImage shot = ScreenshotOver(*splash);
    AtLoads.nColours = DistinctColours(shot);
    SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "splash-as-the-loads-begin.png").string());
}

TEST(Splash, ItsPictureIsOnTheScreenBeforeTheLoadsBegin)
{
    AtLoads = {};
    ScopedOverride<StartupTracer> tracer(TraceStartupStep, LookAtTheSplashAsTheLoadsBegin);
    StartedProgram program;
    EXPECT_TRUE(AtLoads.bPainted) << "the splash had its paint before the loads";
    EXPECT_GT(AtLoads.nColours, 8u) << "the screen showed the splash's picture as the loads began";
}

// The splash stands alone on the screen for its time, answering the mouse, and the main window
// comes up only as it leaves: never one beneath the other.
TEST(Splash, TheMainWindowComesUpAsTheSplashLeavesAndNeverBeneathIt)
{
    const fs::path folder = fs::path(PLANTORA_TEST_OUTPUT) / "splash-order";
    fs::create_directories(folder);
    StartedProgram program(false);
    // Long enough to outlast the loads by many looks in the instrumented build too, on a loaded
    // machine.
    constexpr int kMinimum = 6000;
    program.Store().WriteInt(kApplicationSettingsKey, kSplashMinimumValue, kMinimum);
    // While the splash is up the user drags it by 60 by 40 pixels, a step at each look.
    wxPoint before;
    wxPoint after;
    int step = 0;
    std::size_t colours = 0;
    const wxPoint moves[] = {{0, 0}, {20, 10}, {40, 25}, {60, 40}};
    StartWatch watch([&](CVoSplashWnd& splash) {
        wxUIActionSimulator sim;
        const wxPoint grab = splash.GetScreenPosition() + wxPoint(100, 200);
        if (step == 0) {
            before = splash.GetScreenPosition();
            sim.MouseMove(grab);
        } else if (step == 1) {
            sim.MouseDown();
        } else if (step >= 2 && step < 2 + static_cast<int>(std::size(moves))) {
            sim.MouseMove(before + wxPoint(100, 200) + moves[step - 2]);
        } else if (step == 2 + static_cast<int>(std::size(moves))) {
            sim.MouseUp();
        } else if (step == 4 + static_cast<int>(std::size(moves))) {
            after = splash.GetScreenPosition();
            // What the screen shows where the main window will stand: the splash, and nothing under it.
            const wxImage shot = ScreenshotOver(program.Frame());
            colours = DistinctColours(shot);
            SavePng(shot, (folder / "1-splash-alone.png").string());
        }
        ++step;
    });
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(program.Start());
    watch.Look();
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_GT(watch.Count(true, false), 10u) << "the splash stood alone on the screen";
    EXPECT_EQ(watch.Count(true, true), 0u) << "the main window was never shown beneath the splash";
    ASSERT_FALSE(watch.Samples().empty());
    // A window manager maps the splash a while after its show: the screen is empty before it comes,
    // and never again from then on.
    const auto splashCame = std::find_if(watch.Samples().begin(), watch.Samples().end(),
                                         [](const StartWatch::Sample& sample) { return sample.bSplash; });
    EXPECT_EQ(std::count_if(splashCame, watch.Samples().end(),
                            [](const StartWatch::Sample& sample) { return !sample.bSplash && !sample.bMainWindow; }),
              0)
        << "the screen was empty between the splash and the main window";
    EXPECT_FALSE(watch.Samples().back().bSplash);
    EXPECT_TRUE(watch.Samples().back().bMainWindow) << "the main window is up once the start returns";
    for (const StartWatch::Sample& sample : watch.Samples()) {
        if (sample.bMainWindow) {
            EXPECT_GE(sample.at.count(), kMinimum) << "the main window came before the splash's time was up";
        }
    }
    EXPECT_GE(took, std::chrono::milliseconds(kMinimum));
    EXPECT_EQ(after - before, wxPoint(60, 40)) << "the splash followed the mouse while the start waited";
    EXPECT_GT(colours, 4u);
    program.Frame().SetSize(1280, 860);
    EXPECT_GT(DistinctColours(PaintedScreenshot(program.Frame())), 16u);
    EXPECT_TRUE(SavePng(Screenshot(program.Frame()), (folder / "2-main-window.png").string()));
}

// A new splash once it is on the screen with its picture: a window manager maps a window, and the
// toolkit makes it, only a while after its show.
CVoSplashWnd* SplashOnTheScreen()
{
    auto* splash = new CVoSplashWnd();
    splash->Show();
    splash->WaitUntilPainted(std::chrono::seconds(20));
    return splash;
}

// The picture is on screen at the splash's first paint: the band with the name over the page.
TEST(Splash, ShowsTheProgramsPicture)
{
    CVoSplashWnd* splash = SplashOnTheScreen();
    ASSERT_TRUE(splash->IsPainted());
    const wxImage shot = Screenshot(*splash);
    EXPECT_TRUE(SavePng(shot, (fs::path(PLANTORA_TEST_OUTPUT) / "splash.png").string()));
    ASSERT_EQ(shot.GetSize(), wxSize(CVoSplashWnd::kWidth, CVoSplashWnd::kHeight));
    EXPECT_GT(DistinctColours(shot), 8u) << "the screenshot is not blank";
    const auto colour = [&shot](int x, int y) {
        return wxColour(shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y));
    };
    EXPECT_EQ(colour(8, 8), wxColour(54, 92, 148)) << "the band";
    EXPECT_EQ(colour(260, 230), wxColour(250, 250, 247)) << "the page below it";
    EXPECT_EQ(colour(0, 150), wxColour(180, 186, 196)) << "the border";
    splash->CloseAfter(std::chrono::milliseconds(0));
    PumpEvents();
}

TEST(Splash, FollowsTheMouseWhenDragged)
{
    CVoSplashWnd* splash = SplashOnTheScreen();
    ASSERT_TRUE(splash->IsPainted());
    const wxPoint start = splash->GetPosition();
    const auto mouse = [splash](wxEventType type, wxPoint point, bool bDown) {
        wxMouseEvent event(type);
        event.SetPosition(point);
        event.SetLeftDown(bDown);
        event.SetEventObject(splash);
        splash->ProcessWindowEvent(event);
    };
    mouse(wxEVT_LEFT_DOWN, {10, 10}, true);
    mouse(wxEVT_MOTION, {60, 40}, true);
    mouse(wxEVT_LEFT_UP, {60, 40}, false);
    PumpEvents();
    EXPECT_EQ(splash->GetPosition(), start + wxPoint(50, 30));
    splash->CloseAfter(std::chrono::milliseconds(0));
    PumpEvents();
}

int g_nSplashAsserts = 0;

// The start may end while the user still holds the splash by the mouse: the splash goes, the
// pointer is free again, and the toolkit has nothing to complain of.
TEST(Splash, LeavesWhileHeldByTheMouseAndFreesThePointer)
{
    g_nSplashAsserts = 0;
    const wxAssertHandler_t previous = wxSetAssertHandler(
        [](const wxString&, int, const wxString&, const wxString&, const wxString&) { ++g_nSplashAsserts; });
    CVoSplashWnd* splash = SplashOnTheScreen();
    ASSERT_TRUE(splash->IsPainted());
    wxUIActionSimulator sim;
    MovePointerTo(sim, splash->GetScreenPosition() + wxPoint(100, 200));
    sim.MouseDown();
    EXPECT_TRUE(WaitFor([splash] { return splash->HasCapture(); })) << "the splash took the pointer";
    splash->CloseAfter(std::chrono::milliseconds(0));
    PumpEvents();
    sim.MouseUp();
    SettleInput();
    PumpEvents();
    EXPECT_EQ(wxWindow::GetCapture(), nullptr);
    wxSetAssertHandler(previous);
    EXPECT_EQ(g_nSplashAsserts, 0);
}

}  // namespace
