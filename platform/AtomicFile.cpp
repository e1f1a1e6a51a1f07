#include "platform/AtomicFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileException.h"
#include "platform/PlatformTexts.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void ThrowFileError(PlatformText what, const fs::path& target, int error)
{
    throw FileException(target, error, PlatformTextOf(what, {QuotedPath(target), std::strerror(error)}));
}

int WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        done += static_cast<std::size_t>(written);
    }
    return 0;
}

// The temporary file beside the target: hidden, named after the target, the writing process and a
// number of its own.
std::string TemporaryPrefix(const fs::path& target) { return "." + target.filename().string() + ".tmp"; }

std::string TemporaryName(const fs::path& target, pid_t process, unsigned number)
{
    return TemporaryPrefix(target) + std::to_string(process) + "-" + std::to_string(number);
}

// The process that wrote the temporary file of the target with this name; 0 when the name is
// not of that form.
pid_t TemporaryWriter(std::string_view name, const fs::path& target)
{
    const std::string prefix = TemporaryPrefix(target);
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    const std::size_t dash = name.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == name.size())
        return 0;
    const auto digits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (!digits(name.substr(0, dash)) || !digits(name.substr(dash + 1)) || dash > 9)
        return 0;
    return static_cast<pid_t>(std::stol(std::string(name.substr(0, dash))));
}

// A save that was killed half-way leaves its temporary file; it goes at the next save of the same
// target, once the process that wrote it is gone. A file of a live process may be a save in
// progress and stays.
void RemoveStaleTemporaryFiles(const fs::path& folder, const fs::path& target)
{
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const pid_t writer = TemporaryWriter(name, target);
        if (writer <= 0 || writer == ::getpid())
            continue;
        if (::kill(writer, 0) == 0 || errno != ESRCH)
            continue;
        struct stat status {};
        if (::lstat(it->path().c_str(), &status) == 0 && S_ISREG(status.st_mode))
            ::unlink(it->path().c_str());
    }
}

// A file whose permissions forbid writing is kept, as a desktop editor keeps it, although the
// rename over it would succeed in a writable folder. A file with no write permission for anyone
// counts as protected also for the superuser.
bool IsWriteProtected(const fs::path& target, const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(target.c_str(), W_OK) != 0;
}

}  // namespace

void WriteFileAtomically(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    WriteFileAtomically(path, [bytes](const ByteSink& sink) { sink(bytes); });
}

void WriteFileAtomically(const fs::path& path, const std::function<void(const ByteSink&)>& produce)
{
    // Replacing a link replaces the file it points to, not the link.
    fs::path target = path;
    std::error_code ec;
    if (fs::is_symlink(target, ec)) {
        fs::path resolved = fs::canonical(target, ec);
        if (!ec)
            target = resolved;
    }
    fs::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";

    struct stat existing {};
    const bool replacing = ::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode);
    if (replacing && IsWriteProtected(target, existing))
        throw FileException(target, EACCES, PlatformTextOf(PlatformText::FileWriteProtected, {QuotedPath(target)}),
                            FileException::Kind::WriteProtected);
    RemoveStaleTemporaryFiles(folder, target);

    static std::atomic<unsigned> counter{0};
    fs::path temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder / TemporaryName(target, ::getpid(), counter.fetch_add(1));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            ThrowFileError(PlatformText::FileNotCreatedBeside, target, errno);
    }
    if (fd < 0)
        ThrowFileError(PlatformText::FileNotCreatedBeside, target, EEXIST);

    // A replaced file keeps its permissions.
    if (replacing)
        ::fchmod(fd, existing.st_mode & 07777);

    int error = 0;
    try {
        produce([fd, &error](std::span<const std::uint8_t> bytes) {
            if (error == 0)
                error = WriteAll(fd, bytes);
        });
    } catch (...) {
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowFileError(PlatformText::FileNotWritten, target, error);
    }

    // The rename itself survives a crash only once the folder is synced.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}
