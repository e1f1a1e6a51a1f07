#pragma once

#include <cstdio>
#include <memory>
#include <string>

// What a command writes to its standard output, whole; empty when it cannot be started. The tests
// read the files they write with the programs a user would open them with (pdfinfo, pdftotext).
inline std::string CommandOutput(const std::string& command)
{
    std::string text;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return text;
    char buffer[4096];
    for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, read);
    return text;
}
