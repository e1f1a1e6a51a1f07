#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Checks of written files with the real programs: a program run to its end, and LibreOffice
// converting a workbook to comma-separated text as its cells show, formulas computed.

namespace spreadsheet_check {

namespace fs = std::filesystem;
using Table = std::vector<std::vector<std::string>>;

inline void DropTrailingEmptyCells(std::vector<std::string>& row)
{
    while (!row.empty() && row.back().empty())
        row.pop_back();
}

inline  // Runs the program to its end, its output going to the log; its exit status, or -1 when it did
        // not start or did not end normally.
    int
    RunToEnd(const std::vector<std::string>& arguments, const fs::path& log, const std::vector<std::string>& setting)
{
    std::vector<std::string> environment = setting;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('=') + 1);
        if (std::none_of(setting.begin(), setting.end(), [&](const std::string& own) { return own.starts_with(name); }))
            environment.push_back(text);
    }
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::ofstream(log) << arguments[0] << " could not be started: " << std::strerror(spawned) << "\n";
        return -1;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline  // The fields of a comma-separated line as LibreOffice writes it: quoted where needed, with ""
        // for a quote; trailing empty fields dropped.
    Table
    ParseCsv(const std::string& text)
{
    Table table;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false;
    const auto endRow = [&] {
        row.push_back(field);
        field.clear();
        DropTrailingEmptyCells(row);
        table.push_back(row);
        row.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"')
                field += text[++i];
            else if (c == '"')
                quoted = false;
            else
                field += c;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            row.push_back(field);
            field.clear();
        } else if (c == '\n') {
            endRow();
        } else if (c != '\r') {
            field += c;
        }
    }
    if (!field.empty() || !row.empty())
        endRow();
    return table;
}

// LibreOffice, started headless, converts the workbook into the folder:
// its first sheet to <stem>.csv, or with allSheets each sheet to <stem>-<sheet name>.csv. A
// machine without it fails the caller rather than passing unchecked. The exit status.
inline int ConvertWithLibreOffice(const fs::path& file, const fs::path& folder, const fs::path& log, bool allSheets)
{
    // A profile of the caller's own: LibreOffice refuses a second run on a profile in use, and
    // tests run side by side.
    const fs::path profile = folder.parent_path() / "libreoffice-profile";
    const std::string filter = std::string("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,true") +
                               (allSheets ? ",false,false,-1" : "");
    return RunToEnd({"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless", "--norestore",
                     "--convert-to", filter, "--outdir", folder.string(), file.string()},
                    log, {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "HOME=" + folder.parent_path().string()});
}

// LibreOffice, started headless, reads ";"- or TAB-separated text as a user's spreadsheet
// program opens it (UTF-8 after a byte-order mark, else windows-1252, fields in double quotes)
// and converts it to comma-separated UTF-8 text as <stem>.csv in the folder. The exit status.
inline int ConvertSeparatedWithLibreOffice(const fs::path& file, char separator, const fs::path& folder,
                                           const fs::path& log)
{
    std::ifstream in(file, std::ios::binary);
    char head[3] = {};
    in.read(head, sizeof head);
    const bool utf8 = in.gcount() == 3 && std::string(head, 3) == "\xEF\xBB\xBF";
    const fs::path profile = folder.parent_path() / "libreoffice-profile";
    const std::string options =
        std::to_string(static_cast<int>(static_cast<unsigned char>(separator))) + ",34," + (utf8 ? "76" : "1") + ",1";
    return RunToEnd({"soffice", "-env:UserInstallation=file://" + profile.string(), "--headless", "--norestore",
                     "--infilter=Text - txt - csv (StarCalc):" + options, "--convert-to",
                     "csv:Text - txt - csv (StarCalc):44,34,76,1", "--outdir", folder.string(), file.string()},
                    log, {"LC_ALL=C.UTF-8", "LANG=C.UTF-8", "HOME=" + folder.parent_path().string()});
}

}  // namespace spreadsheet_check

using spreadsheet_check::ConvertSeparatedWithLibreOffice;
using spreadsheet_check::ConvertWithLibreOffice;
using spreadsheet_check::DropTrailingEmptyCells;
using spreadsheet_check::ParseCsv;
using spreadsheet_check::RunToEnd;
using spreadsheet_check::Table;
