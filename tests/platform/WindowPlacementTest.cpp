#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/WindowPlacement.h"

namespace {

struct Case {
    const char* text;
    std::optional<WindowPlacement> expected;
};

// The value is read from a file the user may edit: only the form the program writes is taken,
// and only a window that can be used and placed.
const Case kCases[] = {
    {"10,20,800,600,0", WindowPlacement{10, 20, 800, 600, false}},
    {"-8,-8,1936,1056,1", WindowPlacement{-8, -8, 1936, 1056, true}},
    {"0,0,200,150,7", WindowPlacement{0, 0, 200, 150, true}},
    {"0,0,199,600,0", std::nullopt},
    {"0,0,800,149,0", std::nullopt},
    {"10,20,800,600", std::nullopt},
    {"10,20,800,600,0,0", std::nullopt},
    {"10,20,800,600,0x", std::nullopt},
    {" 10,20,800,600,0", std::nullopt},
    {"10,,800,600,0", std::nullopt},
    {"a,b,c,d,e", std::nullopt},
    {"", std::nullopt},
    {"99999999999,20,800,600,0", std::nullopt},
    {"10,20,800,2147483647,0", std::nullopt},
    {"10,20,40000,600,0", std::nullopt},
    {"-40000,20,800,600,0", std::nullopt},
};

TEST(WindowPlacementTest, OnlyTheWrittenFormOfAUsableWindowIsTaken)
{
    for (const Case& c : kCases)
        EXPECT_EQ(ParseWindowPlacement(c.text), c.expected) << '"' << c.text << '"';
}

TEST(WindowPlacementTest, WhatIsWrittenReadsBack)
{
    for (const Case& c : kCases) {
        if (!c.expected)
            continue;
        EXPECT_EQ(ParseWindowPlacement(FormatWindowPlacement(*c.expected)), c.expected) << c.text;
    }
}

}  // namespace
