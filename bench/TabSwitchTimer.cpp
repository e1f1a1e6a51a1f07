// The program's windows timed from inside, for bench/TabSwitchBench.cpp, which starts this as a
// process of its own so that no benchmark needs the toolkit: the example project grown to 50
// installation pages, then, once a run, the switch to its installation drawings (one tab a page)
// and, as the baseline, 50 bare page views made on one parent. Each run writes one line, the
// two wall times and then the two processor times of this process in milliseconds, so that
// switch and baseline are measured under the same load.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/panel.h>

#include "editing/Document.h"
#include "model/Project.h"
#include "platform/MemorySettingsStore.h"
#include "platform/SettingsStore.h"
#include "platform/StartOptions.h"
#include "ui/App.h"
#include "ui/MainFrame.h"
#include "ui/ViewFactory.h"
#include "ui/pageview/BasePageView.h"
#include "ui/views/BaseTabView.h"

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

double ProcessorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct StepTimes {
    double wall = 0.0;
    double processor = 0.0;
};

StepTimes TimesOf(void (*step)(CMainFrame&), CMainFrame& frame)
{
    const double processor = ProcessorMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    step(frame);
    HandleQueuedEvents();
    return {std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
            ProcessorMilliseconds() - processor};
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

}  // namespace

int main(int argc, char** argv)
{
    const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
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
    while (document.m_project.GetInstallationPageCount() < kPages)
        document.m_project.AddInstallationPage();
    document.m_project.RebuildPages(TREE_INSTALLATION);
    frame.SetSize(1280, 860);
    frame.Show();
    HandleQueuedEvents();

    for (int run = 0; run < runs; ++run) {
        SwitchAway(frame);
        const StepTimes switched = TimesOf(SwitchToInstallationDrawings, frame);
        const auto* tabs = dynamic_cast<const CVoPageTabView*>(frame.GetCentralView());
        if (tabs == nullptr || tabs->GetTabCount() != kPages) {
            std::fprintf(stderr, "the installation drawings did not show one tab a page\n");
            return 1;
        }
        SwitchAway(frame);
        const StepTimes bare = TimesOf(MakeBarePageViews, frame);
        DestroyBarePageViews(frame);
        std::printf("%.3f %.3f %.3f %.3f\n", switched.wall, bare.wall, switched.processor, bare.processor);
        std::fflush(stdout);
    }
    frame.Close(true);
    HandleQueuedEvents();
    wxEntryCleanup();
    return 0;
}
