#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileException.h"

namespace fs = std::filesystem;

namespace {

std::string Quoted(const fs::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

RegularFileReader::RegularFileReader(const fs::path& path) : m_path(path)
{
    // Not blocking, so that a FIFO opens at once instead of waiting for its writer; the kind is
    // then asked of what was opened.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        const int error = errno;
        throw FileException(path, error,
                            "Cannot open the file " + Quoted(path) + " for reading: " + std::strerror(error) + ".");
    }
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw FileException(path, error, "Cannot read the file " + Quoted(path) + ": " + std::strerror(error) + ".");
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(m_fd);
        const char* kind = S_ISDIR(status.st_mode)                              ? "a folder"
                           : S_ISFIFO(status.st_mode)                           ? "a pipe"
                           : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? "a device"
                           : S_ISSOCK(status.st_mode)                           ? "a socket"
                                                                                : "not a regular file";
        throw FileException(path, 0, Quoted(path) + " is " + kind + ", not a file.",
                            FileException::Kind::NotRegularFile);
    }
    const int flags = ::fcntl(m_fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(m_fd, F_SETFL, flags & ~O_NONBLOCK);
    m_nSize = static_cast<std::uint64_t>(status.st_size);
}

RegularFileReader::~RegularFileReader()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int RegularFileReader::Release() noexcept
{
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

std::string RegularFileReader::ReadAll()
{
    std::string text;
    text.resize(static_cast<std::size_t>(m_nSize));
    std::size_t done = 0;
    for (;;) {
        if (done == text.size())
            text.resize(text.size() + 4096);
        const ssize_t got = ::read(m_fd, text.data() + done, text.size() - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            throw FileException(m_path, error,
                                "Cannot read the file " + Quoted(m_path) + ": " + std::strerror(error) + ".");
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    return text;
}

std::string ReadRegularFile(const fs::path& path) { return RegularFileReader(path).ReadAll(); }
