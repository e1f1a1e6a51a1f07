/*
 * Finds files and folders on disk. Names written for a file system that ignores case are matched
 * to real entries, part by part, by ResolvePath with the help of FindEntry. The installation and
 * user folders are worked out from environment variables, the place of the executable and the home
 * folder, afresh on each call. ResolveReadPath joins the two halves: it resolves a name under the
 * user folder first and falls back to the installation. ResolvePath follows ".." parts, so a
 * caller that must stay below the base checks the name with IsSafeRelativeName beforehand.
 */
#include "platform/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include <pwd.h>
#include <unistd.h>

#include "platform/InstallLayout.h"

namespace fs = std::filesystem;

namespace {

bool IsSeparator(char c) noexcept { return c == '\\' || c == '/'; }

// Folds a to z only, whatever the locale; other letters, such as accented ones in UTF-8, match
// only byte for byte.
char UpperAscii(char c) noexcept { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) noexcept
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (UpperAscii(a[i]) != UpperAscii(b[i]))
            return false;
    return true;
}

// Name order of the original file system: letters compared as capitals, ties broken by the bytes.
bool NameLess(const std::string& a, const std::string& b) noexcept
{
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // Compared as unsigned values, so that bytes from 0x80 up sort after the ASCII ones even
        // where char is signed.
        return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
    });
    if (less)
        return true;
    const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), [](char x, char y) {
        return static_cast<unsigned char>(UpperAscii(x)) < static_cast<unsigned char>(UpperAscii(y));
    });
    // Names that differ only in case are neither less nor greater above; the bytes then put A.xml
    // before a.xml, which keeps the sorted order the same on every run.
    return !greater && a < b;
}

std::vector<std::string_view> SplitParts(std::string_view relative)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The index runs up to the size itself so that the last part is closed too: "a/b/" gives a, b
    // and an empty part. The views point into the caller's text and must not outlive it.
    for (std::size_t i = 0; i <= relative.size(); ++i) {
        if (i == relative.size() || IsSeparator(relative[i])) {
            parts.push_back(relative.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// The entry of the folder named like the part, exactly or else ignoring case; empty when none.
std::string FindEntry(const fs::path& folder, std::string_view part)
{
    std::error_code ec;
    // An exact hit saves the scan of the folder.
    if (fs::exists(folder / std::string(part), ec))
        return std::string(part);
    std::string best;
    fs::directory_iterator it(folder, ec);
    if (ec)
        return {};
    for (fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec)
            break;
        std::string name = it->path().filename().string();
        // Directory entries come in no fixed order; keeping the smallest name makes the choice
        // repeatable.
        if (EqualsIgnoringAsciiCase(name, part) && (best.empty() || NameLess(name, best)))
            best = std::move(name);
    }
    return best;
}

}  // namespace

fs::path ResolvePath(const fs::path& base, std::string_view relative)
{
    fs::path result = base;
    bool matching = true;
    for (std::string_view part : SplitParts(relative)) {
        if (part.empty() || part == ".")
            continue;
        // A ".." is joined without a lookup and does not end the matching, so the parts after it
        // are still looked up.
        if (matching && part != "..") {
            std::string entry = FindEntry(result, part);
            if (!entry.empty()) {
                result /= entry;
                continue;
            }
            // With a folder Settings but no New in it, settings\New\a.xml becomes
            // Settings/New/a.xml: the first part takes its real case, the rest stays as written.
            matching = false;
        }
        result /= std::string(part);
    }
    return result;
}

bool IsSafeRelativeName(std::string_view name) noexcept
{
    if (name.empty() || IsSeparator(name.front()))
        return false;
    // The system calls take names that end at the first NUL, so the rest of such a name would be
    // dropped silently.
    if (name.find('\0') != std::string_view::npos)
        return false;
    const bool driveLetter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
    if (name.size() >= 2 && name[1] == ':' && driveLetter)
        return false;
    // Splits as SplitParts does but allocates nothing, as the function is noexcept. A trailing
    // separator fails by its empty last part, a\..\b fails although it would stay below the
    // folder, and a "." part passes.
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || IsSeparator(name[i])) {
            std::string_view part = name.substr(start, i - start);
            if (part.empty() || part == "..")
                return false;
            start = i + 1;
        }
    }
    return true;
}

std::vector<fs::path> ListFilesWithExtension(const fs::path& folder, std::string_view extension, std::error_code& error)
{
    error.clear();
    std::vector<std::pair<std::string, fs::path>> found;
    fs::directory_iterator it(folder, error);
    if (error)
        return {};
    for (fs::directory_iterator end; it != end; it.increment(error)) {
        if (error)
            return {};
        // A separate error code, so that one entry whose status cannot be read is skipped without
        // failing the whole listing. The test follows links, so a link to a regular file counts.
        std::error_code statError;
        if (!it->is_regular_file(statError))
            continue;
        std::string name = it->path().filename().string();
        // The length test must come first: for a name shorter than the extension the subtraction
        // would wrap around and substr would throw.
        if (name.size() < extension.size() ||
            !EqualsIgnoringAsciiCase(std::string_view(name).substr(name.size() - extension.size()), extension))
            continue;
        found.emplace_back(std::move(name), it->path());
    }
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return NameLess(a.first, b.first); });
    std::vector<fs::path> files;
    files.reserve(found.size());
    for (auto& entry : found)
        files.push_back(std::move(entry.second));
    return files;
}

std::vector<fs::path> ListFilesWithExtension(const fs::path& folder, std::string_view extension)
{
    std::error_code ignored;
    return ListFilesWithExtension(folder, extension, ignored);
}

fs::path InstallationFolderOf(const fs::path& programFolder)
{
    std::error_code error;
    const fs::path beside = programFolder / "data";
    if (fs::is_directory(beside, error))
        return beside;
    // The ".." is removed from the text alone, without asking the file system: /usr/bin leads to
    // /usr/share/plantora.
    const fs::path installed = (programFolder / kInstalledDataFromProgram).lexically_normal();
    if (fs::is_directory(installed, error))
        return installed;
    return beside;
}

fs::path InstallationFolder()
{
    // A variable that is set but empty counts as unset.
    if (const char* home = std::getenv("PLANTORA_HOME"); home != nullptr && *home != '\0')
        return home;
    std::error_code error;
    // On Linux this link names the running program, so the result does not depend on how or from
    // where it was started. The current folder serves only when the link cannot be read.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    return InstallationFolderOf(error ? fs::current_path(error) : executable.parent_path());
}

namespace {

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    // Unset and empty variables look the same to the callers.
    return value != nullptr ? value : "";
}

// The user's folder of an XDG base directory: the variable's folder when it is absolute (a
// relative one is ignored, as the freedesktop base-directory rules require), else the default
// below the home folder.
fs::path XdgFolder(const char* variable, const fs::path& fallbackBelowHome)
{
    if (const std::string folder = Variable(variable); !folder.empty() && folder.front() == '/')
        return fs::path(folder) / "plantora";
    std::string home = Variable("HOME");
    if (home.empty()) {
        // The account database gives the home folder when HOME is unset or empty. The record
        // belongs to the C library and later calls may overwrite it, so the folder is copied at
        // once.
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = entry->pw_dir;
    }
    return fs::path(home) / fallbackBelowHome / "plantora";
}

}  // namespace

fs::path UserDataFolder()
{
    // Taken as it is, with no plantora folder added; the configuration folder then lies inside it.
    if (const std::string own = Variable("PLANTORA_USER_HOME"); !own.empty())
        return own;
    return XdgFolder("XDG_DATA_HOME", fs::path(".local") / "share");
}

fs::path UserConfigFolder()
{
    if (const std::string own = Variable("PLANTORA_USER_HOME"); !own.empty())
        return fs::path(own) / "config";
    return XdgFolder("XDG_CONFIG_HOME", ".config");
}

std::optional<UserFolderProblem> CreateUserFolders()
{
    for (const fs::path& folder : {UserDataFolder(), UserConfigFolder()}) {
        std::error_code error;
        fs::create_directories(folder, error);
        // Catches a path that exists as something other than a folder. The query writes to the
        // same error code, so the reason is set after it.
        if (!error && !fs::is_directory(folder, error))
            error = std::make_error_code(std::errc::not_a_directory);
        if (error)
            return UserFolderProblem{folder, error.message()};
    }
    return std::nullopt;
}

fs::path ResolveReadPath(const fs::path& installation, std::string_view relative)
{
    std::error_code error;
    // Each tree is matched on its own, so a user copy takes precedence even when its name differs
    // in case from the installed one.
    fs::path user = ResolvePath(UserDataFolder(), relative);
    if (fs::exists(user, error))
        return user;
    return ResolvePath(installation, relative);
}
