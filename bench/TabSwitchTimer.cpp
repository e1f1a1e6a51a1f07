// The program's windows timed from inside, for the benchmarks of bench/TabSwitchBench.cpp, which
// start this as a process of their own so that no benchmark needs the toolkit. What is timed is
// the second argument (the first is the number of runs); each run writes one line, the time of
// the windows and that of its baseline in milliseconds, wall then CPU, measured one after the
// other so that both run under the same load:
// - "tabs" (the default): the example project grown to 50 installation pages, the switch to its
//   installation drawings (one tab a page) against 50 bare page views made on one parent;
// - "tree": the example grown to 5,000 installation objects, one of them renamed, and the
//   installation tree view that shows them filled again and laid out, as after an edit, against
//   the same fill into a recording tree;
// - "tree-empty": the same, the view's control emptied first, as when the view is first filled;
// - "symbols": a new symbols bar's first installation pages, filled with all their icons drawn
//   and the shown page painted, against drawing the same symbols alone; on the same line, against the same drawing, the
//   switch back to the installation pages from the circuit pages with nothing changed, the
//   switch back after the images were emptied (as after a New or an Open: the kept pages filled
//   again, every icon drawn anew), and the making of the bar with its installation pages.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <gtk/gtk.h>

#include "drawing/DataCollection.h"
#include "drawing/ProgramData.h"
#include "editing/Document.h"
#include "model/Assembly.h"
#include "model/Component.h"
#include "model/DeviceTables.h"
#include "model/Project.h"
#include "platform/GdiObjects.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"
#include "platform/StartOptions.h"
#include "support/RecordingTree.h"
#include "ui/App.h"
#include "ui/MainFrame.h"
#include "ui/ViewFactory.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"
#include "ui/views/BaseTreeView.h"
#include "ui/views/SymbolsBar.h"

wxIMPLEMENT_APP_NO_MAIN(CVoApp);

namespace {

constexpr int kPages = 50;

// What the main loop handles between two user actions: queued events, then idle time.
void HandleQueuedEvents()
{
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    for (int i = 0; i < 200 && loop.Pending(); ++i)
        loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// The frames the toolkit has drawn so far in all top-level windows.
std::int64_t FramesDrawn()
{
    std::int64_t frames = 0;
    for (wxWindow* window : wxTopLevelWindows)
        if (GdkFrameClock* clock = window->IsShown() ? gtk_widget_get_frame_clock(window->GetHandle()) : nullptr)
            frames += gdk_frame_clock_get_frame_counter(clock);
    return frames;
}

// Runs the loop for the time given.
void RunLoopFor(int nMilliseconds)
{
    wxEventLoop loop;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    timer.StartOnce(nMilliseconds);
    loop.Run();
}

// Lets the toolkit paint what is still due (it paints on its frame clock, which only a running
// loop drives), so that no measure pays for the one before it. The theme animates a window just
// shown for about 300 milliseconds, a frame every 16 or 17: a measure started before the windows
// are still would paint on the animation's next frame, inside the measure or after it as the
// cycle falls, and with the animation's own work; so it waits until no frame came for 50.
void Settle()
{
    RunLoopFor(100);
    for (int wait = 0; wait < 40; ++wait) {
        const std::int64_t frames = FramesDrawn();
        RunLoopFor(50);
        if (FramesDrawn() == frames)
            break;
    }
    HandleQueuedEvents();
}

// The process's CPU time: the machine may be shared, and the wall time then counts the others.
double CpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

// The wall and the CPU time of the step and of what it leaves queued, in milliseconds.
struct Timed {
    double wall = 0.0;
    double cpu = 0.0;
};

Timed TimeOf(const std::function<void(CMainFrame&)>& step, CMainFrame& frame)
{
    const double cpu = CpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    step(frame);
    HandleQueuedEvents();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            CpuMilliseconds() - cpu};
}

// One run's line: the windows' time and the baseline's, wall then CPU, then wall and CPU of
// each further measure of the windows against the same baseline.
void WriteRun(const Timed& windows, const Timed& baseline, const std::vector<Timed>& more = {})
{
    std::printf("%.3f %.3f %.3f %.3f", windows.wall, baseline.wall, windows.cpu, baseline.cpu);
    for (const Timed& measure : more)
        std::printf(" %.3f %.3f", measure.wall, measure.cpu);
    std::printf("\n");
    std::fflush(stdout);
}

void SwitchToInstallationDrawings(CMainFrame& frame) { frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS); }

void MakeBarePageViews(CMainFrame& frame)
{
    auto* parent = new wxPanel(&frame);
    for (int page = 0; page < kPages; ++page)
        CreatePageView(parent, frame.GetDocument(), TREE_INSTALLATION, page);
    // Destroyed after the run, outside the time.
    parent->SetName("bare-page-views");
}

void DestroyBarePageViews(CMainFrame& frame)
{
    if (wxWindow* parent = frame.FindWindow("bare-page-views"))
        parent->Destroy();
    HandleQueuedEvents();
}

// Away from the drawings, so that the next switch makes them anew.
void SwitchAway(CMainFrame& frame)
{
    frame.GetDocument().SetViewId(-1);
    frame.OnSwitchView(VIEW_DOCUMENTS);
    HandleQueuedEvents();
}

int TimeTabSwitch(CMainFrame& frame, CVoDoc& document, int runs)
{
    while (document.m_project.GetInstallationPageCount() < kPages)
        document.m_project.AddInstallationPage();
    document.m_project.RebuildPages(TREE_INSTALLATION);
    HandleQueuedEvents();
    for (int run = 0; run < runs; ++run) {
        SwitchAway(frame);
        const Timed switched = TimeOf(SwitchToInstallationDrawings, frame);
        const auto* tabs = dynamic_cast<const CVoPageTabView*>(frame.GetCentralView());
        if (tabs == nullptr || tabs->GetTabCount() != kPages) {
            std::fprintf(stderr, "the installation drawings did not show one tab a page\n");
            return 1;
        }
        SwitchAway(frame);
        const Timed bare = TimeOf(MakeBarePageViews, frame);
        DestroyBarePageViews(frame);
        WriteRun(switched, bare);
    }
    return 0;
}

constexpr std::size_t kTreeObjects = 5000;

// The example's sockets, switches and luminaires, over and over, until the installation holds
// that many objects, each with its symbol on the plan.
bool GrowInstallation(CVoProject& project)
{
    std::vector<int> kinds;
    for (const auto& [id, assembly] : project.m_mapAssemblies)
        if (assembly && assembly->IsGenericPart() && assembly->GetDeviceType() == DEVTYPE_CONSUMER)
            kinds.push_back(id);
    for (std::size_t i = 0; !kinds.empty() && project.m_mapInstallationObjects.size() < kTreeObjects; ++i)
        if (project.AddInstallationObject(kinds[i % kinds.size()], -1) == nullptr)
            return false;
    return project.m_mapInstallationObjects.size() >= kTreeObjects;
}

int TimeTreeFill(CMainFrame& frame, CVoDoc& document, int runs, bool bEmptyFirst)
{
    if (!GrowInstallation(document.m_project)) {
        std::fprintf(stderr, "the installation did not grow to %zu objects\n", kTreeObjects);
        return 1;
    }
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_INSTALLATION_TREE);
    HandleQueuedEvents();
    auto* tree = dynamic_cast<CVoBaseTreeView*>(frame.GetCentralView());
    if (tree == nullptr) {
        std::fprintf(stderr, "the installation tree is not shown\n");
        return 1;
    }
    // An object halfway down the tree, renamed before each run as a user's edit would.
    auto renamed = document.m_project.m_mapInstallationObjects.begin();
    std::advance(renamed, document.m_project.m_mapInstallationObjects.size() / 2);
    for (int run = 0; run < runs; ++run) {
        renamed->second->SetDeviceName("E" + std::to_string(90000 + run));
        if (bEmptyFirst) {
            tree->DeleteAllItems();
            HandleQueuedEvents();
        }
        // The view lays its items out at idle time: that is part of what the user waits for.
        const Timed filled = TimeOf([&](CMainFrame&) { tree->RefreshTree(); }, frame);
        // Before the recording fill, which gives the nodes its own items.
        const wxTreeItemId item = tree->FindItemOfNode(renamed->first);
        if (!item.IsOk() || !tree->GetItemText(item).StartsWith("E" + std::to_string(90000 + run))) {
            std::fprintf(stderr, "the tree does not show the renamed object\n");
            return 1;
        }
        std::size_t recorded = 0;
        const Timed recording = TimeOf(
            [&](CMainFrame&) {
                RecordingTree into;
                document.FillTree(into, TREE_INSTALLATION);
                recorded = into.InsertedCount();
            },
            frame);
        if (tree->GetCount() != recorded || recorded < kTreeObjects / 2) {
            std::fprintf(stderr, "the tree shows %u items, the recording %zu\n", tree->GetCount(), recorded);
            return 1;
        }
        WriteRun(filled, recording);
    }
    return 0;
}

// A bar of its own, as wide as the frame docks it, so that each run starts from a bar that has
// drawn nothing yet; in a window of its own, so that its paints are its own and not those of
// the frame's windows below it.
CVoSymbolsBar* MakeBar(CMainFrame& frame)
{
    auto* holder = new wxFrame(&frame, wxID_ANY, "", wxPoint(0, 0), wxSize(frame.GetClientSize().x, 200));
    auto* bar = new CVoSymbolsBar(holder, holder->GetClientSize(), SYMBOLS_INSTALLATION);
    holder->Show();
    return bar;
}

int TimeSymbolMode(CMainFrame& frame, CVoDoc& document, int runs)
{
    document.SetViewId(-1);
    frame.OnSwitchView(VIEW_INSTALLATION_DRAWINGS);
    HandleQueuedEvents();
    // The symbols the bar's pages draw, each once, as its image cache draws them.
    std::set<std::string> names;
    for (const auto& page : document.m_project.ListSymbolPages(TREE_INSTALLATION, 20, true))
        for (const SymbolEntry& entry : page)
            names.insert(entry.strImage);
    for (int run = 0; run < runs; ++run) {
        CVoSymbolsBar* bar = nullptr;
        Settle();
        const Timed made = TimeOf([&](CMainFrame&) { bar = MakeBar(frame); }, frame);
        Settle();
        // The first installation on the bar draws every symbol.
        const Timed first =
            TimeOf([&](CMainFrame&) { bar->SetSymbolMode(document, true, SYMBOLS_INSTALLATION); }, frame);
        if (bar->GetImages().cache.empty() || bar->GetPages().size() != 11) {
            std::fprintf(stderr, "the symbols bar drew no symbol\n");
            return 1;
        }
        // Back from the circuit pages, nothing changed: the pages are shown as they were.
        bar->SetSymbolMode(document, true, SYMBOLS_CIRCUIT);
        Settle();
        const Timed back =
            TimeOf([&](CMainFrame&) { bar->SetSymbolMode(document, true, SYMBOLS_INSTALLATION); }, frame);
        // As after a New or an Open: the kept pages filled again, every symbol drawn anew.
        bar->SetSymbolMode(document, true, SYMBOLS_CIRCUIT);
        bar->ResetImages();
        Settle();
        const Timed anew =
            TimeOf([&](CMainFrame&) { bar->SetSymbolMode(document, true, SYMBOLS_INSTALLATION); }, frame);
        Settle();
        const Timed drawn = TimeOf(
            [&](CMainFrame&) {
                for (const std::string& name : names) {
                    const auto symbol = SymbolMap.find(name);
                    CRgbaImage picture;
                    if (symbol != SymbolMap.end() && symbol->second)
                        symbol->second->RenderPreviewBitmap(picture, 40, 40, true);
                }
            },
            frame);
        bar->GetParent()->Destroy();
        HandleQueuedEvents();
        WriteRun(first, drawn, {back, anew, made});
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
    const char* what = argc > 2 ? argv[2] : "tabs";
    auto* store = new MemorySettingsStore();
    store->WriteInt(kApplicationSettingsKey, kSplashMinimumValue, 0);
    SetSettingsStore(std::unique_ptr<ISettingsStore>(store));
    wxApp::SetInstance(new CVoApp());
    // The program would take the count for a project to open.
    int toolkitArgc = 1;
    if (!wxEntryStart(toolkitArgc, argv) || !wxGetApp().OnInit()) {
        std::fprintf(stderr, "the program did not start (no display?)\n");
        return 1;
    }
    HandleQueuedEvents();
    CMainFrame& frame = *wxGetApp().GetMainFrame();
    CVoDoc& document = *wxGetApp().GetDocument();
    const std::filesystem::path example = std::filesystem::path(PLANTORA_DATA) / "Projects" / "Appartamento.vop";
    if (!document.OnOpenDocument(example)) {
        std::fprintf(stderr, "the example project did not open\n");
        return 1;
    }
    frame.SetSize(1280, 860);
    frame.Show();
    HandleQueuedEvents();

    int status = 1;
    if (std::strcmp(what, "tabs") == 0)
        status = TimeTabSwitch(frame, document, runs);
    else if (std::strcmp(what, "tree") == 0 || std::strcmp(what, "tree-empty") == 0)
        status = TimeTreeFill(frame, document, runs, std::strcmp(what, "tree-empty") == 0);
    else if (std::strcmp(what, "symbols") == 0)
        status = TimeSymbolMode(frame, document, runs);
    else
        std::fprintf(stderr, "nothing to time by the name %s\n", what);
    frame.Close(true);
    HandleQueuedEvents();
    wxEntryCleanup();
    return status;
}
