#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// How core code starts another program: with an argument vector, never through a shell. Without
// an installed launcher the platform's own starts the program found on the search path; the
// windows install one that starts programs through the toolkit, and tests install a recorder, so
// that nothing opens.

// One start of a program.
struct ProgramRun {
    // arguments[0] names the program.
    std::vector<std::string> arguments;
    // The folder the program starts in; empty for the caller's own.
    std::filesystem::path workingFolder;
    // Whether the caller waits for the program's end and its exit status.
    bool wait = false;
    // While waiting: the longest wait (zero for none), and a question asked a few times a second
    // whose true answer gives up the wait. A program given up on is ended.
    std::chrono::milliseconds timeLimit{0};
    std::function<bool()> cancelled;
};

struct ProgramOutcome {
    bool started = false;
    // The program ended by itself within the wait and returned exitStatus (-1 when a signal
    // ended it).
    bool finished = false;
    int exitStatus = -1;
    // The wait was given up: the time limit passed or the caller cancelled.
    bool timedOut = false;
    bool cancelled = false;
};

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // Starts the program without waiting for it; false when it could not be started.
    virtual bool Launch(const std::vector<std::string>& arguments);
    virtual ProgramOutcome Run(const ProgramRun& run) = 0;
};

// Installs the launcher (nullptr puts the platform's own back) and returns the one installed before.
std::unique_ptr<IProgramLauncher> SetProgramLauncher(std::unique_ptr<IProgramLauncher> launcher);
IProgramLauncher& GetProgramLauncher() noexcept;
// The platform's own launcher (posix_spawn), which an installed one may hand a start to.
IProgramLauncher& GetPlatformLauncher() noexcept;

// Opens the file in the program the desktop keeps for its type ("xdg-open" with the absolute
// path); false when that could not be started. What the program does then is not followed.
bool OpenInDesktopProgram(const std::filesystem::path& file);
