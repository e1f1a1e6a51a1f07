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

// The timer's output, a line a run, or nothing when it did not start or end cleanly.
bool RunTimer(int nRuns, std::string& output)
{
    std::string program = PLANTORA_TAB_SWITCH_TIMER;
    std::string runs = std::to_string(nRuns);
    char* arguments[] = {program.data(), runs.data(), nullptr};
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

// Switching to the installation drawings of a 50-page project (one page view a tab, the shown
// one painted) against making 50 bare page views, each pair timed one after the other inside
// the program (bench/TabSwitchTimer.cpp), so that the ratio compares them under the same load;
// wall time and the program's processor time.
// Needs a display: make bench runs under xvfb-run.
void BM_SwitchTo50PageTabsAgainstBarePageViews(benchmark::State& state)
{
    std::string output;
    if (!RunTimer(kRuns + 1, output)) {
        state.SkipWithError("the tab switch timer did not run (no display?)");
        return;
    }
    std::istringstream lines(output);
    std::vector<double> switched, bare, switchedCpu, bareCpu;
    double wall = 0.0, bareWall = 0.0, cpu = 0.0, bareCpuTime = 0.0;
    // The first run brings the symbols and the code into the caches.
    lines >> wall >> bareWall >> cpu >> bareCpuTime;
    while (lines >> wall >> bareWall >> cpu >> bareCpuTime) {
        switched.push_back(wall);
        bare.push_back(bareWall);
        switchedCpu.push_back(cpu);
        bareCpu.push_back(bareCpuTime);
    }
    std::size_t next = 0;
    for (auto _ : state) {
        if (next >= switched.size()) {
            state.SkipWithError("the timer wrote fewer runs than asked");
            break;
        }
        state.SetIterationTime(switched[next++] / 1000.0);
    }
    state.counters["switch_ms"] = Median(switched);
    state.counters["bare_views_ms"] = Median(bare);
    state.counters["ratio"] = Median(bare) > 0.0 ? Median(switched) / Median(bare) : 0.0;
    // The processor time of the program alone, which the other processes on the machine disturb less.
    state.counters["switch_cpu_ms"] = Median(switchedCpu);
    state.counters["bare_views_cpu_ms"] = Median(bareCpu);
    state.counters["cpu_ratio"] = Median(bareCpu) > 0.0 ? Median(switchedCpu) / Median(bareCpu) : 0.0;
}
BENCHMARK(BM_SwitchTo50PageTabsAgainstBarePageViews)->UseManualTime()->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
