#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// A file that cannot be opened, read, written or closed. The text names the file and the
// reason given by the system.
class FileException : public std::runtime_error {
public:
    // What the caller may tell the user beyond the system's reason.
    enum class Kind {
        Other,
        // A FIFO, device, socket or folder where a file was to be read.
        NotRegularFile,
        // A file whose permissions forbid writing, which a save does not replace.
        WriteProtected,
    };

    FileException(const std::filesystem::path& path, int errorNumber, const std::string& text, Kind kind = Kind::Other)
        : std::runtime_error(text), m_path(path), m_nError(errorNumber), m_kind(kind)
    {
    }

    const std::filesystem::path& GetPath() const noexcept { return m_path; }
    // The system's error number (errno), 0 when there was none.
    int GetError() const noexcept { return m_nError; }
    Kind GetKind() const noexcept { return m_kind; }

private:
    std::filesystem::path m_path;
    int m_nError;
    Kind m_kind;
};

// A file's name as the messages about it quote it.
inline std::string QuotedPath(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }
