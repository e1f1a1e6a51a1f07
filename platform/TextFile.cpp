#include "platform/TextFile.h"

#include <cstdint>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileException.h"

namespace fs = std::filesystem;

std::optional<CStringArray> ReadTextLines(const fs::path& path)
{
    std::error_code error;
    if (fs::is_directory(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    CStringArray lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t stop = end;
        if (stop > start && text[stop - 1] == '\r')
            --stop;
        lines.emplace_back(text, start, stop - start);
        start = end + 1;
    }
    return lines;
}

bool WriteTextLines(const fs::path& path, const CStringArray& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text.append(line).append("\r\n");
    try {
        WriteFileAtomically(path, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    } catch (const FileException&) {
        return false;
    }
    return true;
}
