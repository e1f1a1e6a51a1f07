#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileException.h"
#include "platform/PlatformTexts.h"

namespace fs = std::filesystem;

RegularFileReader::RegularFileReader(const fs::path& path) : m_path(path)
{
    // Not blocking, so that a FIFO opens at once instead of waiting for its writer; the kind is
    // then asked of what was opened.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (m_fd < 0) {
        const int error = errno;
        throw FileException(
            path, error,
            PlatformTextOf(PlatformText::FileNotOpenedForReading, {QuotedPath(path), std::strerror(error)}));
    }
    struct stat status {};
    if (::fstat(m_fd, &status) != 0) {
        const int error = errno;
        ::close(m_fd);
        throw FileException(path, error,
                            PlatformTextOf(PlatformText::FileNotRead, {QuotedPath(path), std::strerror(error)}));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(m_fd);
        const PlatformText kind = S_ISDIR(status.st_mode)                              ? PlatformText::FileIsFolder
                                  : S_ISFIFO(status.st_mode)                           ? PlatformText::FileIsPipe
                                  : S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode) ? PlatformText::FileIsDevice
                                  : S_ISSOCK(status.st_mode)                           ? PlatformText::FileIsSocket
                                                                                       : PlatformText::FileNotRegular;
        throw FileException(path, 0, PlatformTextOf(kind, {QuotedPath(path)}), FileException::Kind::NotRegularFile);
    }
    // A regular file reads alike with and without O_NONBLOCK, so the flag stays: two calls of
    // the system fewer for every file, which on a busy machine cost more than a small file's read.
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

std::size_t RegularFileReader::Read(char* buffer, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(m_fd, buffer + done, size - done);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            throw FileException(m_path, error,
                                PlatformTextOf(PlatformText::FileNotRead, {QuotedPath(m_path), std::strerror(error)}));
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

void RegularFileReader::Rewind()
{
    if (::lseek(m_fd, 0, SEEK_SET) < 0) {
        const int error = errno;
        throw FileException(m_path, error,
                            PlatformTextOf(PlatformText::FileNotRead, {QuotedPath(m_path), std::strerror(error)}));
    }
}

std::string RegularFileReader::ReadAll()
{
    // The size when opened, and on while a file that grew meanwhile still gives more.
    std::string text(static_cast<std::size_t>(m_nSize), '\0');
    std::size_t done = Read(text.data(), text.size());
    while (done == text.size()) {
        text.resize(text.size() + 4096);
        const std::size_t got = Read(text.data() + done, text.size() - done);
        if (got == 0)
            break;
        done += got;
    }
    text.resize(done);
    return text;
}

std::string ReadRegularFile(const fs::path& path) { return RegularFileReader(path).ReadAll(); }
