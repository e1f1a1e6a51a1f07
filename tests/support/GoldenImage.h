#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/ImageCompare.h"

// Compares an image with tests/fixtures/golden/<name>.png. A missing golden is written and the
// test fails, so goldens are made deliberately; PLANTORA_UPDATE_GOLDEN=1 rewrites them and skips.
// The actual image (and a difference picture on a mismatch) goes to the test output's subfolder.
inline void ExpectMatchesGolden(const CRgbaImage& image, const std::string& name,
                                const std::string& outputSubfolder = "drawing")
{
    const image_compare::GoldenResult result =
        image_compare::CheckGolden(image, std::string(PLANTORA_FIXTURES) + "/golden/" + name + ".png",
                                   std::string(PLANTORA_TEST_OUTPUT) + "/" + outputSubfolder);
    if (result.written) {
        const char* update = std::getenv("PLANTORA_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1")
            GTEST_SKIP() << result.message;
        FAIL() << result.message;
    }
    EXPECT_TRUE(result.matches) << result.message;
}
