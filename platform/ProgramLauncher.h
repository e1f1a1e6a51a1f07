#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// How core code starts another program: with an argument vector, never through a shell, and
// without waiting for it to end. Without an installed launcher the platform's own starts the
// program found on the search path; tests install a recorder, so that nothing opens.

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // arguments[0] names the program. False when it could not be started.
    virtual bool Launch(const std::vector<std::string>& arguments) = 0;
};

// Installs the launcher (nullptr puts the platform's own back) and returns the one installed before.
std::unique_ptr<IProgramLauncher> SetProgramLauncher(std::unique_ptr<IProgramLauncher> launcher);
IProgramLauncher& GetProgramLauncher() noexcept;

// Opens the file in the program the desktop keeps for its type ("xdg-open" with the absolute
// path); false when that could not be started. What the program does then is not followed.
bool OpenInDesktopProgram(const std::filesystem::path& file);
