#include "platform/ProgramLauncher.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>
#include <utility>

namespace {

class SpawnLauncher final : public IProgramLauncher {
public:
    bool Launch(const std::vector<std::string>& arguments) override
    {
        if (arguments.empty())
            return false;
        std::vector<char*> argv;
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            return false;
        // Nobody waits for the program, so a thread of its own collects it when it ends and
        // no zombie stays behind for the rest of the run.
        std::thread([child] {
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
            }
        }).detach();
        return true;
    }
};

std::unique_ptr<IProgramLauncher>& InstalledLauncher()
{
    static std::unique_ptr<IProgramLauncher> launcher;
    return launcher;
}

}  // namespace

std::unique_ptr<IProgramLauncher> SetProgramLauncher(std::unique_ptr<IProgramLauncher> launcher)
{
    return std::exchange(InstalledLauncher(), std::move(launcher));
}

IProgramLauncher& GetProgramLauncher() noexcept
{
    static SpawnLauncher platformLauncher;
    IProgramLauncher* installed = InstalledLauncher().get();
    return installed != nullptr ? *installed : platformLauncher;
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
