#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// File names as the program writes them ("Settings\\Symbols.vol", "Symbols\\TitleBlocks\\Frame.XML")
// come from a file system that ignores case; these helpers find them on one that does not.

// Resolves a relative name whose parts are separated by '\\' or '/' under the base folder. Each
// part is matched exactly first, else ignoring ASCII case among the folder's entries (the first
// such entry in name order when there are several). From the first part that matches nothing on,
// the parts are joined as written, so the result names where the file would be. Empty parts and
// "." are skipped. Never throws.
std::filesystem::path ResolvePath(const std::filesystem::path& base, std::string_view relative);

// True when a name read from a file may be resolved under a folder without leaving it: not empty,
// not absolute (no leading separator, no drive letter), no empty part, no ".." part, and no
// NUL character.
bool IsSafeRelativeName(std::string_view name) noexcept;

// The regular files of a folder whose names end with the extension (".xml"), ignoring ASCII case,
// sorted by name ignoring case. A missing or unreadable folder gives an empty list and, with the
// second form, the error.
std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& folder,
                                                          std::string_view extension);
std::vector<std::filesystem::path> ListFilesWithExtension(const std::filesystem::path& folder,
                                                          std::string_view extension, std::error_code& error);
inline std::vector<std::filesystem::path> ListXmlFiles(const std::filesystem::path& folder)
{
    return ListFilesWithExtension(folder, ".xml");
}

// The installation folder the program reads its data from: $PLANTORA_HOME when set, else that of
// the folder holding the executable.
std::filesystem::path InstallationFolder();

// The installation folder of a program in the folder: "data" beside it (where the build links the
// bundled folder), else the share folder of the prefix it is installed in (../share/plantora),
// else "data" beside it although it is missing.
std::filesystem::path InstallationFolderOf(const std::filesystem::path& programFolder);

// The user's own folder, where the program writes what it changes while it runs (the
// installation folder may be read-only): $PLANTORA_USER_HOME when set (tests), else
// $XDG_DATA_HOME/plantora, else ~/.local/share/plantora. It need not exist yet.
std::filesystem::path UserDataFolder();

// The user's configuration folder, where the settings store keeps its file:
// $PLANTORA_USER_HOME/config when that is set (tests), else $XDG_CONFIG_HOME/plantora, else
// ~/.config/plantora. It need not exist yet.
std::filesystem::path UserConfigFolder();

// A user folder that cannot be created, with the system's reason.
struct UserFolderProblem {
    std::filesystem::path folder;
    std::string reason;
};

// Creates the user's data and configuration folders where they are missing, so that what the
// program keeps for the user can be written; the first that cannot be created, else nothing.
std::optional<UserFolderProblem> CreateUserFolders();

// Where a file the program may have rewritten is read from: the user folder's copy when it
// exists, else the installation folder's (which need not exist either).
std::filesystem::path ResolveReadPath(const std::filesystem::path& installation, std::string_view relative);
