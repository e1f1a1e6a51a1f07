#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/WholeFile.h"

// Goldens are made deliberately: a missing golden is written from the actual result and the test
// fails, so that someone looks at it before it is kept; PLANTORA_UPDATE_GOLDEN=1 rewrites every
// golden and skips the check. Returns whether the golden is there to compare with; write stores
// the actual result at the path it is given and says whether it could.
inline bool GoldenIsThere(const std::filesystem::path& golden,
                          const std::function<bool(const std::filesystem::path&)>& write)
{
    const char* update = std::getenv("PLANTORA_UPDATE_GOLDEN");
    const bool forced = update != nullptr && std::string(update) == "1";
    if (!forced && std::filesystem::exists(golden))
        return true;
    std::error_code error;
    std::filesystem::create_directories(golden.parent_path(), error);
    if (!write(golden))
        ADD_FAILURE() << "could not write the golden " << golden;
    else if (forced)
        [&] { GTEST_SKIP() << "golden rewritten: " << golden; }();
    else
        ADD_FAILURE() << "golden was missing and has been written: " << golden << " - look at it and commit it";
    return false;
}

// Compares bytes (a text, a record, a written file) with a golden file byte for byte.
inline void ExpectMatchesGoldenBytes(const std::filesystem::path& golden, const std::string& actual,
                                     const std::string& note = {})
{
    const bool there = GoldenIsThere(golden, [&](const std::filesystem::path& path) {
        std::ofstream out(path, std::ios::binary);
        out << actual;
        return static_cast<bool>(out.flush());
    });
    if (there) {
        EXPECT_EQ(actual, ReadWholeFile(golden)) << "golden " << golden << note;
    }
}

// A text golden under tests/fixtures.
inline void ExpectMatchesGoldenText(const std::string& strRelativePath, const std::string& strActual)
{
    ExpectMatchesGoldenBytes(std::filesystem::path(PLANTORA_FIXTURES) / strRelativePath, strActual);
}
