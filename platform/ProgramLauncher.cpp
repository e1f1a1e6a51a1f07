/*
 * Starts other programs through posix_spawnp and, when asked, waits for them with a time limit and
 * a cancel question. Launch and OpenInDesktopProgram both end in the Run of a launcher: the
 * installed one if there is one, otherwise the static SpawnLauncher. Each started child is
 * collected with waitpid, either by the waiting caller or by a detached thread.
 */
#include "platform/ProgramLauncher.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// The exit status of the ended child, -1 when a signal ended it.
int ExitStatusOf(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Collects the child; true when it had ended (with its status), false when it still runs.
bool Reap(pid_t child, bool bBlock, int& status)
{
    for (;;) {
        const pid_t reaped = ::waitpid(child, &status, bBlock ? 0 : WNOHANG);
        // waitpid gives the child's id once it has ended and 0, under WNOHANG only, while it still
        // runs. A call interrupted by a signal (EINTR) is repeated.
        if (reaped == child)
            return true;
        if (reaped == 0)
            return false;
        if (errno != EINTR)
            return true;
    }
}

class SpawnLauncher final : public IProgramLauncher {
public:
    ProgramOutcome Run(const ProgramRun& run) override
    {
        ProgramOutcome outcome;
        // Without arguments there is no program name for argv[0], so the outcome keeps started as
        // false.
        if (run.arguments.empty())
            return outcome;
        std::vector<char*> argv;
        // The pointers borrow the strings of run.arguments, which outlive the spawn call. The list
        // must end with a null pointer.
        for (const std::string& argument : run.arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        if (!run.workingFolder.empty())
            ::posix_spawn_file_actions_addchdir_np(&actions, run.workingFolder.c_str());
        pid_t child = 0;
        const int error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        // posix_spawnp returns its error number directly.
        if (error != 0)
            return outcome;
        outcome.started = true;
        if (!run.wait) {
            // Nobody waits for the program, so a thread of its own collects it when it ends and
            // no zombie stays behind for the rest of the run.
            std::thread([child] {
                // The thread outlives this call, so it holds its own copy of child and its own
                // status.
                int status = 0;
                Reap(child, true, status);
            }).detach();
            return outcome;
        }
        Wait(child, run, outcome);
        return outcome;
    }

private:
    static void Wait(pid_t child, const ProgramRun& run, ProgramOutcome& outcome)
    {
        int status = 0;
        // With neither a limit nor a cancel question nothing can end the wait early, so one
        // blocking wait replaces the polling.
        if (run.timeLimit.count() <= 0 && !run.cancelled) {
            Reap(child, true, status);
            outcome.finished = true;
            outcome.exitStatus = ExitStatusOf(status);
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        for (;;) {
            if (Reap(child, false, status)) {
                outcome.finished = true;
                outcome.exitStatus = ExitStatusOf(status);
                return;
            }
            outcome.cancelled = run.cancelled && run.cancelled();
            // The child is looked at before the limit, so one that has just ended counts as
            // finished. With a limit of 120 ms and looks about every 50 ms, the wait is given up
            // at roughly 150 ms.
            outcome.timedOut = run.timeLimit.count() > 0 && std::chrono::steady_clock::now() - start >= run.timeLimit;
            if (outcome.cancelled || outcome.timedOut)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ::kill(child, SIGKILL);
        // The killed child must still be collected or it stays a zombie. Its status is dropped:
        // finished stays false and exitStatus -1.
        Reap(child, true, status);
    }
};

std::unique_ptr<IProgramLauncher>& InstalledLauncher()
{
    static std::unique_ptr<IProgramLauncher> launcher;
    return launcher;
}

}  // namespace

bool IProgramLauncher::Launch(const std::vector<std::string>& arguments)
{
    ProgramRun run;
    run.arguments = arguments;
    return Run(run).started;
}

std::unique_ptr<IProgramLauncher> SetProgramLauncher(std::unique_ptr<IProgramLauncher> launcher)
{
    // The former launcher passes to the caller, who can put it back later. References obtained
    // from GetProgramLauncher are valid only while their launcher lives.
    return std::exchange(InstalledLauncher(), std::move(launcher));
}

IProgramLauncher& GetPlatformLauncher() noexcept
{
    static SpawnLauncher platformLauncher;
    return platformLauncher;
}

IProgramLauncher& GetProgramLauncher() noexcept
{
    IProgramLauncher* installed = InstalledLauncher().get();
    return installed != nullptr ? *installed : GetPlatformLauncher();
}

bool OpenInDesktopProgram(const std::filesystem::path& file)
{
    // An absolute path cannot be taken for an option of the opener.
    std::error_code error;
    std::filesystem::path absolute = std::filesystem::absolute(file, error);
    if (error)
        absolute = file;
    return GetProgramLauncher().Launch({"xdg-open", absolute.string()});
}
