/*
 * Converts between a text file and the list of its lines, handling the whole file in memory at
 * once. A FileException from the file helpers becomes an empty optional or false.
 */
#include "platform/TextFile.h"

#include <cstdint>

#include <cstdio>
#include <string>
#include <system_error>

#include "platform/AtomicFile.h"
#include "platform/FileException.h"
#include "platform/RegularFile.h"

namespace fs = std::filesystem;

std::optional<CStringArray> ReadTextLines(const fs::path& path)
{
    std::string text;
    try {
        text = ReadRegularFile(path);
    } catch (const FileException&) {
        return std::nullopt;
    }
    CStringArray lines;
    std::size_t start = 0;
    // An empty file gives no lines, and a final line end adds none: "a\n\nb\n" gives "a", "" and
    // "b".
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::size_t stop = end;
        // Drops a single CR; the test against start keeps an empty line from looking at the
        // character before it.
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
