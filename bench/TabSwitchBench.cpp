#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <utility>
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

// The timer's lines for what it times, run once for all the benchmarks that read them, so that
// the measures of one line come from the same run; empty when it did not run.
const std::vector<std::vector<double>>& TimedLines(const char* pszWhat)
{
    static std::map<std::string, std::vector<std::vector<double>>> timed;
    if (const auto found = timed.find(pszWhat); found != timed.end())
        return found->second;
    std::vector<std::vector<double>>& lines = timed[pszWhat];
    std::string output;
    if (!RunTimer(kRuns + 1, pszWhat, output))
        return lines;
    std::istringstream text(output);
    // The first run brings the symbols and the code into the caches.
    bool first = true;
    for (std::string line; std::getline(text, line);) {
        std::istringstream numbers(line);
        std::vector<double> values;
        for (double value = 0.0; numbers >> value;)
            values.push_back(value);
        if (values.size() < 4 || std::exchange(first, false))
            continue;
        lines.push_back(std::move(values));
    }
    return lines;
}

// The runs of the timer for what it times, as the iterations' times (the windows' wall time),
// with the medians of both and their ratios, of wall and of CPU time, as counters. A line holds
// the windows' wall, the baseline's wall, the windows' CPU and the baseline's CPU time, then the
// wall and CPU time of each further measure against the same baseline: nMeasure 0 is the first,
// 1 the first further one. Needs a display: make bench runs under xvfb-run.
void ReportTimedRuns(benchmark::State& state, const char* pszWhat, const char* pszWindows, const char* pszBaseline,
                     std::size_t nMeasure = 0)
{
    const std::vector<std::vector<double>>& lines = TimedLines(pszWhat);
    if (lines.empty()) {
        state.SkipWithError("the window timer did not run (no display?)");
        return;
    }
    const std::size_t wallColumn = nMeasure == 0 ? 0 : 2 + 2 * nMeasure;
    const std::size_t cpuColumn = nMeasure == 0 ? 2 : 3 + 2 * nMeasure;
    std::vector<double> windows, baseline, windowsCpu, baselineCpu;
    for (const std::vector<double>& line : lines) {
        if (line.size() <= cpuColumn)
            continue;
        windows.push_back(line[wallColumn]);
        baseline.push_back(line[1]);
        windowsCpu.push_back(line[cpuColumn]);
        baselineCpu.push_back(line[3]);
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

// A measure of the window timer (bench/TabSwitchTimer.cpp), a benchmark of its runs named
// name: what the timer times, the counters of the windows' and the baseline's medians, and which
// measure of the run (ReportTimedRuns).
struct TimedMeasure {
    const char* name;
    const char* pszWhat;
    const char* pszWindows;
    const char* pszBaseline;
    std::size_t nMeasure;
};
const TimedMeasure kTimedMeasures[] = {
    // Switching to the installation drawings of a 50-page project (one page view a tab, the shown
    // one painted) against making 50 bare page views, each pair timed one after the other inside
    // the program (bench/TabSwitchTimer.cpp), so that the ratio compares them under the same load.
    {"BM_SwitchTo50PageTabsAgainstBarePageViews", "tabs", "switch_ms", "bare_views_ms", 0},
    // The installation tree view of 5,000 objects filled again and laid out in the toolkit's tree
    // control after one object was renamed, against the same fill into a recording tree. Goal: at
    // most 100 ms and 3 times the recording.
    {"BM_FillInstallationTreeOf5000ObjectsAgainstRecordingFill", "tree", "tree_view_ms", "recording_ms", 0},
    // The same fill into the emptied control, as when the view is first filled: the control measures
    // the text of each of its 5,000 items once, which no fill can spare it.
    {"BM_FillEmptyInstallationTreeOf5000ObjectsAgainstRecordingFill", "tree-empty", "tree_view_ms", "recording_ms", 0},
    // The first installation pages of a new symbols bar filled, every icon of every page drawn and
    // the shown page's items made and painted, against drawing the same symbols alone at icon size.
    // Goal: at most 1.5 times the drawing.
    {"BM_SymbolModeInstallationAgainstDrawingItsSymbols", "symbols", "symbol_mode_ms", "symbols_drawn_ms", 0},
    // From the same runs: the switch back to the installation pages from the circuit pages, nothing
    // changed in between, so that nothing is drawn.
    {"BM_SymbolModeBackToInstallationAgainstDrawingItsSymbols", "symbols", "symbol_mode_back_ms", "symbols_drawn_ms",
     1},
    // From the same runs: the switch back after the images were emptied, as after a New or an Open,
    // the kept pages filled again with every icon drawn anew.
    {"BM_SymbolModeInstallationRedrawnAgainstDrawingItsSymbols", "symbols", "symbol_mode_redrawn_ms",
     "symbols_drawn_ms", 2},
    // From the same runs: making the bar with its installation pages, empty, which the program does
    // once, when its frame is made.
    {"BM_SymbolsBarMadeAgainstDrawingItsSymbols", "symbols", "bar_made_ms", "symbols_drawn_ms", 3},
};

// Registered in the order of the table, each timed by the runs' own times.
const bool kTimedMeasuresRegistered = [] {
    for (const TimedMeasure& m : kTimedMeasures)
        benchmark::RegisterBenchmark(m.name,
                                     [m](benchmark::State& state) {
                                         ReportTimedRuns(state, m.pszWhat, m.pszWindows, m.pszBaseline, m.nMeasure);
                                     })
            ->UseManualTime()
            ->Iterations(kRuns)
            ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
