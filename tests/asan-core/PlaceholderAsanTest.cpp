#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DataText.h"
#include "support/PeakMemory.h"

namespace {

// One text of thousands of placeholders, each of its own key and one of them twice, resolves in
// one walk: the work, every byte allocated on the way included, stays in proportion to the text
// and not to its length times the number of its placeholders.
TEST(PlaceholderAsanTest, ManyPlaceholdersCostTheirLength)
{
    PropertyMap map;
    std::string text;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string key = "Key" + std::to_string(i);
        map[key] = "v" + std::to_string(i % 10);
        text += "[" + key + "] ";
        expected += map[key] + " ";
    }
    text += "[Key7]";
    expected += "v7";
    const std::vector<const PropertyMap*> stack = {&map};
    std::string resolved;
    std::int64_t allocated = 0;
    {
        PeakMemory memory;
        resolved = ResolvePlaceholders(text, stack, false);
        allocated = memory.Allocated();
    }
    EXPECT_EQ(resolved, expected);
    const auto size = static_cast<std::int64_t>(text.size());
    EXPECT_LE(allocated, 20 * size) << allocated / size << " bytes per byte";
}

}  // namespace
