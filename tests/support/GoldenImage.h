#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/Golden.h"
#include "support/ImageCompare.h"

// Compares an image with tests/fixtures/golden/<name>.png, written and rewritten by the rule of
// GoldenIsThere. The actual image (and a difference picture on a mismatch) goes to the test
// output's subfolder.
inline void ExpectMatchesGolden(const CRgbaImage& image, const std::string& name,
                                const std::string& outputSubfolder = "drawing")
{
    const std::filesystem::path golden = std::filesystem::path(PLANTORA_FIXTURES) / "golden" / (name + ".png");
    const bool there = GoldenIsThere(
        golden, [&](const std::filesystem::path& path) { return image_compare::SavePng(image, path.string()); });
    if (!there)
        return;
    const image_compare::GoldenResult result =
        image_compare::CheckGolden(image, golden.string(), std::string(PLANTORA_TEST_OUTPUT) + "/" + outputSubfolder);
    EXPECT_TRUE(result.matches) << result.message;
}
