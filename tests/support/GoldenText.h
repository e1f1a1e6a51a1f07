#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// Compares a text with its golden file under tests/fixtures. A missing golden is written and the
// test fails, so goldens are made deliberately; PLANTORA_UPDATE_GOLDEN=1 rewrites them and skips.
inline void ExpectMatchesGoldenText(const std::string& strRelativePath, const std::string& strActual)
{
    namespace fs = std::filesystem;
    const fs::path golden = fs::path(PLANTORA_FIXTURES) / strRelativePath;
    const char* update = std::getenv("PLANTORA_UPDATE_GOLDEN");
    const bool forced = update != nullptr && std::string(update) == "1";
    if (forced || !fs::exists(golden)) {
        fs::create_directories(golden.parent_path());
        std::ofstream(golden, std::ios::binary) << strActual;
        if (forced)
            GTEST_SKIP() << "golden rewritten: " << golden;
        FAIL() << "golden was missing and has been written: " << golden << " - look at it and commit it";
    }
    std::ifstream in(golden, std::ios::binary);
    std::stringstream expected;
    expected << in.rdbuf();
    EXPECT_EQ(strActual, expected.str()) << "golden " << golden;
}
