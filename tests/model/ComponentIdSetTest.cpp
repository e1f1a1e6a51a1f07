/*
 * Checks a set of IDs below a fixed bound that is searched for its lowest free ID, with word
 * boundaries at multiples of 64. The first test runs a table of cases through FirstFree; the
 * second inserts and erases around a word boundary and then asks for every ID in range.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "model/ComponentIdSet.h"

namespace {

struct FirstFreeCase {
    const char* name;
    std::size_t nBound;
    std::vector<std::size_t> arrIn;
    std::size_t nFrom;
    // Equal to nBound when no ID is free from nFrom on.
    std::size_t nExpected;
};

// The lowest free ID is found across word boundaries, from within a word, and never at or past
// the bound, also when the bound ends inside a word.
TEST(ComponentIdSet, FirstFreeIsTheLowestIdFromThePointAskedThatIsNotInTheSet)
{
    std::vector<std::size_t> firstWord;
    for (std::size_t id = 0; id < 64; ++id)
        firstWord.push_back(id);
    std::vector<std::size_t> all100;
    for (std::size_t id = 0; id < 100; ++id)
        all100.push_back(id);
    const FirstFreeCase cases[] = {
        {"empty set", 128, {}, 0, 0},
        {"past a taken run", 128, {0, 1, 2}, 0, 3},
        {"the first word full", 128, firstWord, 0, 64},
        {"from inside a word, below it taken", 128, {5, 6}, 5, 7},
        {"from inside a word, a free ID below it", 128, {6}, 5, 5},
        {"from the last bit of a word", 128, {63, 64}, 63, 65},
        {"from the bound", 128, {}, 128, 128},
        {"every ID taken, bound inside a word", 100, all100, 0, 100},
        {"the padding past the bound is no ID", 100, {99}, 99, 100},
        {"the last ID free", 100, {0, 98}, 98, 99},
        {"no ID at all", 0, {}, 0, 0},
    };
    for (const FirstFreeCase& c : cases) {
        CComponentIdSet set(c.nBound);
        for (const std::size_t id : c.arrIn)
            set.Insert(id);
        EXPECT_EQ(set.FirstFree(c.nFrom), c.nExpected) << c.name;
    }
}

TEST(ComponentIdSet, InsertAndEraseTouchOnlyTheirOwnId)
{
    CComponentIdSet set(0x10000);
    // The bound 0x10000 makes 65535 the last ID. Empty is about the bound, not about members:
    // nothing is inserted yet and the set is not Empty, while one made without a bound is.
    EXPECT_FALSE(set.Empty());
    for (const std::size_t id : {0u, 63u, 64u, 65535u})
        set.Insert(id);
    set.Erase(64);
    for (std::size_t id = 0; id < 0x10000; ++id)
        EXPECT_EQ(set.Contains(id), id == 0 || id == 63 || id == 65535) << id;
    EXPECT_TRUE(CComponentIdSet().Empty());
}

}  // namespace
