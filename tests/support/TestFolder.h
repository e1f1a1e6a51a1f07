#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// The test output's folder at that relative path, emptied.
inline std::filesystem::path EmptyOutputFolder(const std::filesystem::path& relative)
{
    const std::filesystem::path folder = std::filesystem::path(PLANTORA_TEST_OUTPUT) / relative;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// The running test's own folder below the test output's area, emptied: the tests of one program
// run side by side, and each starts from nothing.
inline std::filesystem::path FreshTestFolder(const char* area)
{
    return EmptyOutputFolder(std::filesystem::path(area) /
                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
}
