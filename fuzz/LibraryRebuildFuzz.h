#pragma once

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Paths.h"

// The input of the library rebuild target: a small installation folder written as a text, each
// file a line "@@ <relative name>" followed by its content up to the next such line or the end:
//
//     @@ Settings/SymbolRules.xml
//     <SymbolRules>...</SymbolRules>
//     @@ Symbols/InstallationDrawings/Socket.xml
//     ...
//
// Only names inside the folders the rebuild reads are kept, at most kMaxFiles of them.
namespace LibraryRebuildInput {

inline constexpr std::string_view kMarker = "@@ ";
inline constexpr std::size_t kMaxFiles = 64;
inline constexpr std::array<std::string_view, 4> kFolders = {"Symbols/", "Settings/", "Assemblies/", "Databases/"};

inline bool IsKept(std::string_view name)
{
    if (!IsSafeRelativeName(name))
        return false;
    for (std::string_view folder : kFolders)
        if (name.starts_with(folder) && name.size() > folder.size())
            return true;
    return false;
}

// The files of the text, by name and content, in their order.
inline std::vector<std::pair<std::string, std::string>> Parse(std::string_view text)
{
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t start = text.starts_with(kMarker) ? 0 : text.find(std::string("\n") + std::string(kMarker));
    if (start != std::string_view::npos && start != 0)
        ++start;
    while (start != std::string_view::npos && files.size() < kMaxFiles) {
        const std::size_t nameStart = start + kMarker.size();
        const std::size_t nameEnd = text.find('\n', nameStart);
        const std::string_view name =
            text.substr(nameStart, nameEnd == std::string_view::npos ? std::string_view::npos : nameEnd - nameStart);
        std::size_t next = nameEnd == std::string_view::npos
                               ? std::string_view::npos
                               : text.find(std::string("\n") + std::string(kMarker), nameEnd);
        std::string_view content;
        if (nameEnd != std::string_view::npos)
            content =
                text.substr(nameEnd + 1, next == std::string_view::npos ? std::string_view::npos : next - nameEnd - 1);
        if (IsKept(name))
            files.emplace_back(std::string(name), std::string(content));
        start = next == std::string_view::npos ? next : next + 1;
    }
    return files;
}

// The text of the files, as Parse reads it back.
inline std::string Write(const std::vector<std::pair<std::string, std::string>>& files)
{
    std::string text;
    for (const auto& [name, content] : files) {
        text.append(kMarker).append(name).append("\n").append(content);
        if (!content.empty() && content.back() != '\n')
            text += '\n';
    }
    return text;
}

}  // namespace LibraryRebuildInput
