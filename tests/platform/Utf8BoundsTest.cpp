#include <string>

#include <gtest/gtest.h>

#include "platform/Codepage.h"

namespace {

// Each lead byte takes only the second bytes of a well-formed sequence: no overlong form, no
// surrogate, nothing past U+10FFFF. A refused byte becomes one replacement character and the
// next byte is tried anew.
TEST(Utf8Bounds, EachLeadByteTakesOnlyItsWellFormedSecondBytes)
{
    const char16_t bad = 0xFFFD;
    const struct {
        const char* utf8;
        std::u16string utf16;
    } cases[] = {
        {"\xC1\xBF", {bad, bad}},
        {"\xC2\x80", u"\u0080"},
        {"\xDF\xBF", u"\u07FF"},
        {"\xE0\x9F\xBF", {bad, bad, bad}},
        {"\xE0\xA0\x80", u"\u0800"},
        {"\xE1\x80\x80", u"\u1000"},
        {"\xEC\xBF\xBF", u"\uCFFF"},
        {"\xED\x9F\xBF", u"\uD7FF"},
        {"\xED\xA0\x80", {bad, bad, bad}},
        {"\xEE\x80\x80", u"\uE000"},
        {"\xEF\xBF\xBD", u"\uFFFD"},
        {"\xF0\x8F\xBF\xBF", {bad, bad, bad, bad}},
        {"\xF0\x90\x80\x80", u"\U00010000"},
        {"\xF1\x80\x80\x80", u"\U00040000"},
        {"\xF3\xBF\xBF\xBF", u"\U000FFFFF"},
        {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
        {"\xF4\x90\x80\x80", {bad, bad, bad, bad}},
        {"\xF5\x80\x80\x80", {bad, bad, bad, bad}},
        {"\xE1\x80"
         "A",
         {bad, bad, u'A'}},
        {"\xF1\x80\x80", {bad, bad, bad}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << testing::PrintToString(std::string(c.utf8));
}

}  // namespace
