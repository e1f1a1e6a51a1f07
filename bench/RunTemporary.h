#pragma once

#include <filesystem>
#include <system_error>
#include <utility>

// A file or folder a benchmark run writes for itself, removed when the run ends, so that runs
// leave nothing behind in the temporary folder.
class RunTemporary {
public:
    explicit RunTemporary(std::filesystem::path path) : m_path(std::move(path)) {}
    ~RunTemporary()
    {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    RunTemporary(const RunTemporary&) = delete;
    RunTemporary& operator=(const RunTemporary&) = delete;

    const std::filesystem::path& Path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};
