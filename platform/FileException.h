#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

// A file that cannot be opened, read, written or closed. The text names the file and the
// reason given by the system.
class FileException : public std::runtime_error {
public:
    FileException(const std::filesystem::path& path, int errorNumber, const std::string& text)
        : std::runtime_error(text), m_path(path), m_nError(errorNumber)
    {
    }

    const std::filesystem::path& GetPath() const noexcept { return m_path; }
    // The system's error number (errno), 0 when there was none.
    int GetError() const noexcept { return m_nError; }

private:
    std::filesystem::path m_path;
    int m_nError;
};
