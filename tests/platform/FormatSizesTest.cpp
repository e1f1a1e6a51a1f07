/*
 * Checks Format's size prefixes with arguments whose printed form changes if they are read at the
 * wrong width or sign.
 */
#include "platform/Text.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    std::string actual;
    const char* expected;
    const char* what;
};

// Every size prefix of a signed and an unsigned conversion reads its argument as its own type.
TEST(FormatSizes, EachSizeReadsItsOwnType)
{
    // As a signed char 200 becomes 200 - 256 = -56, and as an unsigned char 300 becomes 300 - 256
    // = 44. An unsigned short keeps the low 16 bits of 0x12345, 2345. Here %lu reads 32 bits, so
    // -2 prints as 4294967296 - 2 = 4294967294.
    const SizeCase cases[] = {
        {Format("%hhd|%hhu|%hhx", 200, 300, -1), "-56|44|ff", "char sizes cut the promoted int"},
        {Format("%hu|%hx", -1, 0x12345), "65535|2345", "unsigned short"},
        {Format("%zd|%zu", std::ptrdiff_t{-5}, std::numeric_limits<std::size_t>::max()), "-5|18446744073709551615",
         "size_t sizes"},
        {Format("%td|%Id", std::numeric_limits<std::ptrdiff_t>::min(), std::ptrdiff_t{-2}), "-9223372036854775808|-2",
         "ptrdiff_t sizes"},
        {Format("%jd|%ju|%jX", std::numeric_limits<std::intmax_t>::min(), std::numeric_limits<std::uintmax_t>::max(),
                std::uintmax_t{0xABCDEF0123}),
         "-9223372036854775808|18446744073709551615|ABCDEF0123", "intmax sizes"},
        {Format("%lu|%I64u|%u", -2, std::uint64_t{1} << 63, 7u), "4294967294|9223372036854775808|7",
         "32-bit, 64-bit and default unsigned"},
    };
    for (const SizeCase& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

}  // namespace
