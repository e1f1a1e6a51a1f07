/*
 * Checks the conversions between windows-1252 bytes, UTF-8, UTF-16 and single code points against
 * literal values. Single characters are mapped first, by a table for 0x80-0x9F and by identity for
 * the other bytes; whole strings follow, with long ASCII runs, broken sequences and characters
 * that have no byte. Text that cannot be converted is expected to yield a substitute and not an
 * error: a question mark, an XML character reference or U+FFFD, depending on the function called.
 * The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <string>

#include "platform/Codepage.h"

namespace {

struct HighByte {
    unsigned char byte;
    char32_t codePoint;
};

// windows-1252, 0x80-0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined and keep their value.
constexpr HighByte kHighBytes[] = {
    {0x80, 0x20AC}, {0x81, 0x0081}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020},
    {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8D, 0x008D},
    {0x8E, 0x017D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x91, 0x2018}, {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D},
    {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC}, {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A},
    {0x9C, 0x0153}, {0x9D, 0x009D}, {0x9E, 0x017E}, {0x9F, 0x0178},
};

// AppendUtf8 adds to the string it is given, so this starts from an empty one. A surrogate passed
// here would come back as U+FFFD.
std::string Utf8Of(char32_t cp)
{
    std::string out;
    AppendUtf8(out, cp);
    return out;
}

}  // namespace

TEST(Codepage, MapsEveryHighByteBothWays)
{
    for (const HighByte& entry : kHighBytes) {
        SCOPED_TRACE(testing::Message() << "byte 0x" << std::hex << int{entry.byte});
        EXPECT_EQ(Cp1252ToUnicode(entry.byte), entry.codePoint);
        // The way back needs each code point to stand in the table once: with a duplicate, only
        // one of the two bytes could match.
        EXPECT_EQ(UnicodeToCp1252(entry.codePoint), int{entry.byte});
    }
}

TEST(Codepage, LatinOneAndAsciiBytesAreTheirOwnCodePoints)
{
    // The counter is an int because an unsigned char wraps from 255 to 0 and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte) {
        if (byte >= 0x80 && byte <= 0x9F)
            continue;
        EXPECT_EQ(Cp1252ToUnicode(static_cast<unsigned char>(byte)), static_cast<char32_t>(byte));
        EXPECT_EQ(UnicodeToCp1252(static_cast<char32_t>(byte)), byte);
    }
}

TEST(Codepage, EveryByteSurvivesTheRoundTripThroughUtf8)
{
    // Byte 0 comes first, so a conversion that stopped at a NUL, as C string functions do, would
    // lose the whole text.
    std::string all;
    for (int byte = 0; byte < 256; ++byte)
        all += static_cast<char>(byte);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_TRUE(IsCp1252Encodable(utf8));
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Codepage, ConvertsTypicalItalianText)
{
    const std::string utf8 = "Quadro è già pronto: 12 € … “ok”";
    // A \x escape takes in every hex digit that follows it; here a space, an "o" or the end of the
    // literal stops each one.
    const std::string cp1252 = "Quadro \xE8 gi\xE0 pronto: 12 \x80 \x85 \x93ok\x94";
    EXPECT_EQ(Utf8ToCp1252(utf8), cp1252);
    EXPECT_EQ(Cp1252ToUtf8(cp1252), utf8);
}

// Long ASCII runs are copied in blocks, both ways: a letter outside ASCII, a broken sequence or
// an unencodable character is still found wherever it stands in the run, at the block edges too.
TEST(Codepage, FindsEveryCharacterOutsideAsciiWhereverItStandsInALongText)
{
    const std::string ascii = "Interruttore differenziale 4P";
    // The upper bound is included: in the last round the character stands behind the whole text.
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "at " << at);
        const std::string before = ascii.substr(0, at);
        const std::string after = ascii.substr(at);
        EXPECT_EQ(Utf8ToCp1252(before + "\xC3\xA8" + after), before + "\xE8" + after);
        // CE A9 is the omega, U+03A9 or 937 in decimal: two bytes go in and one question mark
        // comes out.
        EXPECT_EQ(Utf8ToCp1252(before + "\xCE\xA9" + after), before + "?" + after);
        EXPECT_EQ(Utf8ToCp1252Xml(before + "\xCE\xA9" + after), before + "&#937;" + after);
        EXPECT_EQ(Utf8ToCp1252(before + "\x80" + after), before + "?" + after);
        EXPECT_EQ(Utf8ToCp1252(ascii + before + "\xC3"), ascii + before + "?");
        EXPECT_EQ(Cp1252ToUtf8(before + "\xE8" + after), before + "\xC3\xA8" + after);
        EXPECT_EQ(Cp1252ToUtf8(before + "\x80\x85" + after), before + "\xE2\x82\xAC\xE2\x80\xA6" + after);
        EXPECT_FALSE(IsAscii(before + "\xE8" + after));
        EXPECT_TRUE(IsAscii(before + after));
    }
}

// The UTF-8 check passes ASCII in blocks of 64 bytes: a broken byte is found at its offset
// wherever it stands, inside a block, at its edges or in the tail, and a valid character
// outside ASCII anywhere is no fault.
TEST(Codepage, FindsTheFirstBrokenByteAtItsOffsetWhereverItStands)
{
    // Three blocks of 64 bytes make 192, which leaves a tail of 8.
    const std::string ascii(200, 'x');
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        SCOPED_TRACE(testing::Message() << "at " << at);
        const std::string before = ascii.substr(0, at);
        const std::string after = ascii.substr(at);
        EXPECT_EQ(FindInvalidUtf8(before + "\xFF" + after), static_cast<std::ptrdiff_t>(at));
        // C3 needs a continuation byte but meets an "x" or the end; the offset wanted is that of
        // the lead byte, not of the byte that does not fit.
        EXPECT_EQ(FindInvalidUtf8(before + "\xC3" + after), static_cast<std::ptrdiff_t>(at));
        EXPECT_EQ(FindInvalidUtf8(before + "\xE2\x82\xAC" + after), -1);
        // The euro sign takes three bytes wherever it is put in, so the stray byte stands at 200 +
        // 3 = 203 in each round.
        EXPECT_EQ(FindInvalidUtf8(before + "\xE2\x82\xAC" + after + "\x80"),
                  static_cast<std::ptrdiff_t>(ascii.size() + 3));
    }
}

TEST(Codepage, TellsWhetherTextFitsTheCodePage)
{
    struct Case {
        const char* name;
        std::string text;
        bool encodable;
    };
    // U+0081 fits because byte 0x81 keeps its value, while U+0080 does not, its byte being the
    // euro sign's. The form of the sequence counts too: decoded without that check, C0 AF would
    // pass as "/".
    const Case cases[] = {
        {"empty", "", true},
        {"ascii", "Interruttore 16A", true},
        {"latin letters and euro", "àèéìòù €", true},
        {"undefined byte's control character", Utf8Of(0x81), true},
        {"C1 control that the euro sign took", Utf8Of(0x80), false},
        {"greek omega", "10 \xCE\xA9", false},
        {"japanese", "\xE6\x97\xA5\xE6\x9C\xAC", false},
        {"emoji", Utf8Of(0x1F600), false},
        {"truncated sequence", "ab\xC3", false},
        {"overlong slash", "\xC0\xAF", false},
        {"encoded surrogate", "\xED\xA0\x80", false},
        {"stray continuation byte", "a\x80z", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsCp1252Encodable(c.text), c.encodable) << c.name;
}

TEST(Codepage, UnencodableCharactersBecomeQuestionMarks)
{
    // The literal is split because "b" is a hex digit and would otherwise become part of the
    // escape before it.
    EXPECT_EQ(Utf8ToCp1252("a\xCE\xA9"
                           "b"),
              "a?b");
    EXPECT_EQ(Utf8ToCp1252(Utf8Of(0x1F600)), "?");
    EXPECT_EQ(Utf8ToCp1252("x\xC3"), "x?");
}

// For XML text a reader gets every character back: those without a byte become references,
// broken UTF-8 the replacement character's.
TEST(Codepage, UnencodableCharactersOfXmlTextBecomeCharacterReferences)
{
    EXPECT_EQ(Utf8ToCp1252Xml("\xC3\xA0 \xE2\x82\xAC \xCE\xA9"), "\xE0 \x80 &#937;");
    EXPECT_EQ(Utf8ToCp1252Xml(Utf8Of(0x1F600)), "&#128512;");
    EXPECT_EQ(Utf8ToCp1252Xml("x\xC3"), "x&#65533;");
}

TEST(Codepage, ConvertsBetweenUtf8AndUtf16)
{
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    // The last character needs a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper ten
    // bits, 0x3D, give D83D and whose lower ten, 0x200, give DE00.
    const Case cases[] = {
        {"", u""},
        {"abc", u"abc"},
        {"\xC3\xA8", u"\u00E8"},
        {"\xE2\x82\xAC", u"\u20AC"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", u"\u65E5\u672C"},
        {"\xF0\x9F\x98\x80", std::u16string{char16_t(0xD83D), char16_t(0xDE00)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
    }
}

TEST(Codepage, MalformedInputBecomesReplacementCharacters)
{
    const std::string replacement = "\xEF\xBF\xBD";
    // A high surrogate without its partner is replaced alone; the "b" behind it must not be
    // swallowed as the missing half.
    EXPECT_EQ(Utf16ToUtf8(std::u16string{u'a', char16_t(0xD800), u'b'}), "a" + replacement + "b");
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDC00)}), replacement);
    EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D)}), replacement);
    EXPECT_EQ(Utf8ToUtf16("a\xFF"
                          "b"),
              (std::u16string{u'a', char16_t(0xFFFD), u'b'}));
    // The replacement goes by byte: the cut-off E2 82 yields two characters, not one for the
    // sequence.
    EXPECT_EQ(Utf8ToUtf16("\xE2\x82"), (std::u16string{char16_t(0xFFFD), char16_t(0xFFFD)}));
}

TEST(Codepage, EncodesEachCodePointAsUtf8)
{
    struct Case {
        char32_t codePoint;
        std::string utf8;
    };
    const std::string replacement = "\xEF\xBF\xBD";
    // The valid rows stand on both sides of each change in length (7F/80, 7FF/800, FFFF/10000) and
    // at the edges of the surrogate range. The NUL is built by count, since a literal "\0" would
    // convert to an empty string.
    const Case cases[] = {
        {0x0000, std::string(1, '\0')},
        {0x007F, "\x7F"},
        {0x0080, "\xC2\x80"},
        {0x07FF, "\xDF\xBF"},
        {0x0800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFD, replacement},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
        // UTF-8 cannot carry surrogates or values beyond U+10FFFF.
        {0xD800, replacement},
        {0xDBFF, replacement},
        {0xDC00, replacement},
        {0xDFFF, replacement},
        {0x110000, replacement},
        {0x1FFFFF, replacement},
        {0x7FFFFFFF, replacement},
        {0xFFFFFFFF, replacement},
    };
    for (const Case& c : cases) {
        // The leading "x" shows that the function appends and leaves earlier text alone.
        std::string out = "x";
        AppendUtf8(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.utf8) << std::hex << static_cast<std::uint32_t>(c.codePoint);
    }
}
