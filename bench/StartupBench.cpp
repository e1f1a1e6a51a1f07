#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "catalog/LibraryArchives.h"
#include "catalog/ProgramData.h"
#include "drawing/ProgramData.h"
#include "model/ModelClasses.h"
#include "model/Project.h"
#include "platform/FileSettingsStore.h"
#include "platform/StartOptions.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// The run's own user folder, for the program and the baseline alike: neither the user's settings
// nor archives of the user's take part, and the program's exit writes its settings there. The
// splash's minimum is written again at each call, since a run removes the folder when it ends.
fs::path BenchHome()
{
    static const fs::path home = fs::temp_directory_path() / ("plantora-startup-bench-" + std::to_string(getpid()));
    FileSettingsStore(home / "config" / "settings.ini").WriteInt(kApplicationSettingsKey, kSplashMinimumValue, 0);
    return home;
}

const std::string kUserHomeVariable = "PLANTORA_USER_HOME";
const std::string kGlVariable = "GDK_GL";

// A program started as a user starts it, asked to close once its window is shown: the time from
// the start of the process to the line that says the window is up, or nothing when it did not
// come up (no display) or did not end cleanly. The real program runs on the bundled data beside
// it. Without GL the toolkit is told not to probe OpenGL, as the program tells it itself.
std::optional<double> StartUntilShown(const std::string& path, bool bWithoutGl = false,
                                      std::string_view extraArgument = {})
{
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string_view entry(*variable);
        if (!entry.starts_with(kUserHomeVariable + "=") && !(bWithoutGl && entry.starts_with(kGlVariable + "=")))
            variables.emplace_back(entry);
    }
    variables.push_back(kUserHomeVariable + "=" + BenchHome().string());
    if (bWithoutGl)
        variables.push_back(kGlVariable + "=disable");
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = path;
    std::string argument(kExitWhenShownArgument);
    std::string extra(extraArgument);
    char* arguments[] = {program.data(), argument.data(), extra.empty() ? nullptr : extra.data(), nullptr};

    int output[2];
    if (pipe(output) != 0)
        return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addclose(&actions, output[1]);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    const std::string shownLine = std::string(kShownLine) + "\n";
    std::string text;
    bool shown = false;
    char buffer[256];
    while (spawned == 0 && !shown) {
        const ssize_t count = read(output[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        text.append(buffer, static_cast<std::size_t>(count));
        shown = text.find(shownLine) != std::string::npos;
    }
    const auto end = std::chrono::steady_clock::now();
    close(output[0]);
    int status = 0;
    if (spawned != 0 || waitpid(child, &status, 0) != child)
        return std::nullopt;
    if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return std::chrono::duration<double>(end - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The baseline: the libraries and the catalog loaded alone, from the same folders, and freed again.
void BM_LoadSharedDataAlone(benchmark::State& state)
{
    const char* set = std::getenv(kUserHomeVariable.c_str());
    const std::optional<std::string> previous = set != nullptr ? std::optional<std::string>(set) : std::nullopt;
    setenv(kUserHomeVariable.c_str(), BenchHome().c_str(), 1);
    RegisterModelClasses();
    const std::string application = ApplicationFolder;
    CVoProject::SetApplicationFolder((fs::path(PLANTORA_PROGRAM).parent_path() / "data").string());
    for (auto _ : state) {
        LoadSharedData();
        state.PauseTiming();
        state.counters["symbols"] = static_cast<double>(SymbolMap.size());
        state.counters["parts"] = static_cast<double>(PartsCatalogMap.size());
        ClearSharedData();
        state.ResumeTiming();
    }
    fs::remove_all(BenchHome());
    CVoProject::SetApplicationFolder(application);
    if (previous)
        setenv(kUserHomeVariable.c_str(), previous->c_str(), 1);
    else
        unsetenv(kUserHomeVariable.c_str());
}
BENCHMARK(BM_LoadSharedDataAlone)->Unit(benchmark::kMillisecond);

// From the start of the process to its main window shown, with the splash up for no time. Needs
// a display: make bench runs under xvfb-run. Each start of the program is followed by one of the
// minimal program as the toolkit starts it by default and one with its OpenGL probe switched off,
// so that the ratios compare starts made under the same load of the machine.
void BM_StartUntilMainWindowShown(benchmark::State& state)
{
    // A first start brings the programs and the data into the file cache.
    if (!StartUntilShown(PLANTORA_PROGRAM) || !StartUntilShown(PLANTORA_MINIMAL_FRAME, true)) {
        state.SkipWithError("the program did not show its main window (no display?)");
        return;
    }
    std::vector<double> program, minimal, minimalWithoutGl;
    for (auto _ : state) {
        const std::optional<double> seconds = StartUntilShown(PLANTORA_PROGRAM);
        const std::optional<double> baseline = StartUntilShown(PLANTORA_MINIMAL_FRAME);
        const std::optional<double> baselineWithoutGl = StartUntilShown(PLANTORA_MINIMAL_FRAME, true);
        if (!seconds || !baseline || !baselineWithoutGl) {
            state.SkipWithError("the program or the minimal program did not show its window");
            break;
        }
        state.SetIterationTime(*seconds);
        program.push_back(*seconds);
        minimal.push_back(*baseline);
        minimalWithoutGl.push_back(*baselineWithoutGl);
    }
    if (!program.empty()) {
        state.counters["median_ms"] = Median(program) * 1000.0;
        state.counters["minimal_ms"] = Median(minimal) * 1000.0;
        state.counters["minimal_nogl_ms"] = Median(minimalWithoutGl) * 1000.0;
        state.counters["ratio"] = Median(program) / Median(minimal);
        state.counters["ratio_nogl"] = Median(program) / Median(minimalWithoutGl);
    }
    fs::remove_all(BenchHome());
}
BENCHMARK(BM_StartUntilMainWindowShown)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

// The ribbon's share of a start: each start of the program is followed by one without its ribbon
// (the menu bar alone), so that the ratio compares starts under the same load.
void BM_StartWithRibbonAgainstWithout(benchmark::State& state)
{
    if (!StartUntilShown(PLANTORA_PROGRAM) || !StartUntilShown(PLANTORA_PROGRAM, false, kWithoutRibbonArgument)) {
        state.SkipWithError("the program did not show its main window (no display?)");
        return;
    }
    std::vector<double> with, without;
    for (auto _ : state) {
        const std::optional<double> seconds = StartUntilShown(PLANTORA_PROGRAM);
        const std::optional<double> baseline = StartUntilShown(PLANTORA_PROGRAM, false, kWithoutRibbonArgument);
        if (!seconds || !baseline) {
            state.SkipWithError("the program did not show its window");
            break;
        }
        state.SetIterationTime(*seconds);
        with.push_back(*seconds);
        without.push_back(*baseline);
    }
    if (!with.empty()) {
        state.counters["median_ms"] = Median(with) * 1000.0;
        state.counters["without_ribbon_ms"] = Median(without) * 1000.0;
        state.counters["ratio"] = Median(with) / Median(without);
    }
    fs::remove_all(BenchHome());
}
BENCHMARK(BM_StartWithRibbonAgainstWithout)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
