#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

constexpr int kRuns = 10;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The timer's output for what it times, a line a run, or nothing when it did not start or end
// cleanly.
bool RunTimer(int nRuns, const char* pszWhat, std::string& output)
{
    std::string program = PLANTORA_TAB_SWITCH_TIMER;
    std::string runs = std::to_string(nRuns);
    std::string what = pszWhat;
    char* arguments[] = {program.data(), runs.data(), what.data(), nullptr};
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    pid_t child = -1;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    char buffer[256];
    for (ssize_t count; spawned == 0 && (count = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(count));
    close(pipeEnds[0]);
    int status = 0;
    return spawned == 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The runs of the timer for what it times, as the iterations' times (the windows' wall time),
// with the medians of both and their ratios, of wall and of CPU time, as counters. Needs a display: make bench
// runs under xvfb-run.
void ReportTimedRuns(benchmark::State& state, const char* pszWhat, const char* pszWindows, const char* pszBaseline)
{
    std::string output;
    if (!RunTimer(kRuns + 1, pszWhat, output)) {
        state.SkipWithError("the window timer did not run (no display?)");
        return;
    }
    std::istringstream lines(output);
    std::vector<double> windows, baseline, windowsCpu, baselineCpu;
    double wall = 0.0, wallBaseline = 0.0, cpu = 0.0, cpuBaseline = 0.0;
    // The first run brings the symbols and the code into the caches.
    lines >> wall >> wallBaseline >> cpu >> cpuBaseline;
    while (lines >> wall >> wallBaseline >> cpu >> cpuBaseline) {
        windows.push_back(wall);
        baseline.push_back(wallBaseline);
        windowsCpu.push_back(cpu);
        baselineCpu.push_back(cpuBaseline);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        if (next >= windows.size()) {
            state.SkipWithError("the timer wrote fewer runs than asked");
            break;
        }
        state.SetIterationTime(windows[next++] / 1000.0);
    }
    state.counters[pszWindows] = Median(windows);
    state.counters[pszBaseline] = Median(baseline);
    state.counters["ratio"] = Median(baseline) > 0.0 ? Median(windows) / Median(baseline) : 0.0;
    // The process's own CPU time, which the other processes of a shared machine do not swell.
    state.counters["cpu_ratio"] = Median(baselineCpu) > 0.0 ? Median(windowsCpu) / Median(baselineCpu) : 0.0;
}

// Switching to the installation drawings of a 50-page project (one page view a tab, the shown
// one painted) against making 50 bare page views, each pair timed one after the other inside
// the program (bench/TabSwitchTimer.cpp), so that the ratio compares them under the same load.
void BM_SwitchTo50PageTabsAgainstBarePageViews(benchmark::State& state)
{
    ReportTimedRuns(state, "tabs", "switch_ms", "bare_views_ms");
}
BENCHMARK(BM_SwitchTo50PageTabsAgainstBarePageViews)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

// The installation tree view of 5,000 objects filled again and laid out in the toolkit's tree
// control after one object was renamed, against the same fill into a recording tree. Goal: at
// most 100 ms and 3 times the recording.
void BM_FillInstallationTreeOf5000ObjectsAgainstRecordingFill(benchmark::State& state)
{
    ReportTimedRuns(state, "tree", "tree_view_ms", "recording_ms");
}
BENCHMARK(BM_FillInstallationTreeOf5000ObjectsAgainstRecordingFill)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

// The same fill into the emptied control, as when the view is first filled: the control measures
// the text of each of its 5,000 items once, which no fill can spare it.
void BM_FillEmptyInstallationTreeOf5000ObjectsAgainstRecordingFill(benchmark::State& state)
{
    ReportTimedRuns(state, "tree-empty", "tree_view_ms", "recording_ms");
}
BENCHMARK(BM_FillEmptyInstallationTreeOf5000ObjectsAgainstRecordingFill)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

// The symbols bar's installation pages made and filled with every icon drawn anew, against
// drawing the same symbols alone at icon size. Goal: at most 1.5 times the drawing.
void BM_SymbolModeInstallationAgainstDrawingItsSymbols(benchmark::State& state)
{
    ReportTimedRuns(state, "symbols", "symbol_mode_ms", "symbols_drawn_ms");
}
BENCHMARK(BM_SymbolModeInstallationAgainstDrawingItsSymbols)
    ->UseManualTime()
    ->Iterations(kRuns)
    ->Unit(benchmark::kMillisecond);

}  // namespace
