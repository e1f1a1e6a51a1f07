#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "model/LibraryArchives.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/MemorySettingsStore.h"
#include "platform/Paths.h"
#include "platform/Prompt.h"
#include "ui/App.h"
#include "ui/MainFrame.h"

// Start-up of the program on the bundled data against the loading of the shared data and the
// parts catalog alone, which is most of what start-up waits for. Runs on a display (xvfb-run).
wxIMPLEMENT_APP_NO_MAIN(CVoApp);

namespace {

class SilentPrompts final : public IPromptSink {
public:
    PromptAnswer Show(const std::string&, const std::string&, PromptButtons buttons, PromptIcon) override
    {
        return DefaultPromptAnswer(buttons);
    }
};

void Pump()
{
    wxEventLoop loop;
    wxEventLoopActivator activate(&loop);
    for (int i = 0; i < 200 && loop.Pending(); ++i)
        loop.Dispatch();
    wxTheApp->ProcessPendingEvents();
    wxTheApp->ProcessIdle();
}

// The baseline: the libraries and the catalog loaded and freed again.
void BM_LoadSharedDataAlone(benchmark::State& state)
{
    RegisterModelClasses();
    CVoProject::SetApplicationFolder(InstallationFolder().string());
    for (auto _ : state) {
        LoadSharedData();
        state.PauseTiming();
        ClearSharedData();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSharedDataAlone)->Unit(benchmark::kMillisecond);

// From the application's start to its main window shown and painted, with the splash up for no time.
void BM_StartToMainWindowShown(benchmark::State& state)
{
    auto store = std::make_unique<MemorySettingsStore>();
    store->WriteInt(kApplicationSettingsKey, kSplashMinimumValue, 0);
    std::unique_ptr<ISettingsStore> old = SetSettingsStore(std::move(store));
    CVoApp& app = wxGetApp();
    for (auto _ : state) {
        if (!app.OnInit())
            state.SkipWithError("start-up failed");
        app.GetMainFrame()->Update();
        state.PauseTiming();
        app.GetMainFrame()->Close(true);
        Pump();
        app.OnExit();
        state.ResumeTiming();
    }
    SetSettingsStore(std::move(old));
}
BENCHMARK(BM_StartToMainWindowShown)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // The run's own user folder: the exit writes the catalog settings there.
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "plantora-startup-bench";
    ::setenv("PLANTORA_USER_HOME", home.c_str(), 1);
    SetPromptSink(std::make_unique<SilentPrompts>());
    wxApp::SetInstance(new CVoApp());
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "wxWidgets could not start (no display?): run under xvfb-run\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    std::filesystem::remove_all(home);
    return 0;
}
