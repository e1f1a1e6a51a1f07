/*
 * Pins the exact text that the drawing's formatters write and the values that its parsers read
 * back, together with the splitting and sorting of string arrays. Most tests walk a table of
 * inputs and expected results and print the failing input. The length and point checks sit in
 * shared Expect functions, so the same tables run in plain tests and again in a fixture with a
 * decimal comma locale. Where a table would be too small, Format with "%.2f" serves as the
 * reference. The last test sends lengths through the writer and back through the parser.
 */
#include "drawing/Formatting.h"

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Text.h"
#include "resources/StringIds.h"
#include "support/CommaDecimalLocale.h"
#include "support/ScopedResString.h"

namespace {

using namespace std::string_literals;

TEST(FormattingSplitString, KeepsEveryPieceBetweenSeparators)
{
    struct Case {
        std::string text;
        CStringArray pieces;
    };
    // A text with n separators gives n + 1 pieces, so ",," gives three empty ones and an empty
    // text gives one. Spaces stay in the piece. The s suffix on the last row carries the length
    // along, so the zero byte is part of the text and does not end it.
    const Case cases[] = {
        {"", {""}},
        {"a", {"a"}},
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",a", {"", "a"}},
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {"12.50mm, 3.00mm", {"12.50mm", " 3.00mm"}},
        {"città,è", {"città", "è"}},
        {"a\0b,c"s, {"a\0b"s, "c"}},
    };
    for (const Case& c : cases) {
        CStringArray pieces;
        EXPECT_TRUE(SplitString(pieces, c.text, ','));
        EXPECT_EQ(pieces, c.pieces) << '[' << c.text << ']';
    }
}

TEST(FormattingSplitString, AppendsWithoutClearing)
{
    // The array starts with one element; "a;b" adds two and the empty text adds one empty piece,
    // which makes four.
    CStringArray pieces = {"x"};
    SplitString(pieces, "a;b", ';');
    SplitString(pieces, "", ';');
    EXPECT_EQ(pieces, (CStringArray{"x", "a", "b", ""}));
}

TEST(FormattingSortStringArray, OrdersByCodePageBytesAndCaseSensitive)
{
    struct Case {
        CStringArray in;
        CStringArray out;
    };
    // Digits sort as characters, so "100" comes before "9". In the last row Ā counts as '?', which
    // makes it equal to the "?" after it, and the order of the input decides between the two.
    const Case cases[] = {
        {{}, {}},
        {{"b", "a", "C", "c", "B"}, {"B", "C", "a", "b", "c"}},
        {{"ab", "a", "", "abc"}, {"", "a", "ab", "abc"}},
        {{"9", "10", "100"}, {"10", "100", "9"}},
        // Bytes compare unsigned: accented letters sort after ASCII ones.
        {{"é", "z", "e", "É", "Z"}, {"Z", "e", "z", "É", "é"}},
        {{"cittá", "citta", "città"}, {"citta", "città", "cittá"}},
        // The code page's bytes 0x80-0x9F come before its accented letters, unlike their UTF-8.
        {{"é", "€ 10"}, {"€ 10", "é"}},
        {{"À", "“quadro”", "‘a’"}, {"‘a’", "“quadro”", "À"}},
        {{"ž", "Ü", "Š"}, {"Š", "ž", "Ü"}},
        {{"ÿ", "Ÿ"}, {"Ÿ", "ÿ"}},
        // Without a byte in the code page a character is '?', before the capitals.
        {{"b", "Ā", "?", "A"}, {"Ā", "?", "A", "b"}},
    };
    for (const Case& c : cases) {
        CStringArray texts = c.in;
        SortStringArray(texts);
        EXPECT_EQ(texts, c.out);
    }
}

TEST(FormattingSortStringArray, EqualTextsKeepTheirOrder)
{
    // Texts compare as C strings, so these differ only after the end that the comparison sees.
    CStringArray texts = {"b\0first"s, "a", "b\0second"s, "c", "b\0third"s, "a\0again"s};
    SortStringArray(texts);
    EXPECT_EQ(texts, (CStringArray{"a", "a\0again"s, "b\0first"s, "b\0second"s, "b\0third"s, "c"}));

    // The words after the zero byte ran alphabetically above, so a comparison of whole strings
    // would have passed there. Here they run backwards, and such a comparison would reorder them.
    CStringArray reversed = {"b\0third"s, "b\0second"s, "b\0first"s};
    SortStringArray(reversed);
    EXPECT_EQ(reversed, (CStringArray{"b\0third"s, "b\0second"s, "b\0first"s}));

    // Enough texts that a sort cannot get by on insertion alone.
    CStringArray many;
    // The letters repeat as a, c, e, b, d, so 60 texts share each letter, and the number after the
    // zero byte records where a text stood before the sort.
    for (int i = 0; i < 300; ++i)
        many.push_back(std::string(1, static_cast<char>('a' + (i * 7) % 5)) + '\0' + std::to_string(i));
    SortStringArray(many);
    for (std::size_t i = 1; i < many.size(); ++i) {
        // Neighbours with the same letter must have rising numbers, otherwise the letter itself
        // must rise. substr(2) skips the letter and the zero byte.
        if (many[i - 1][0] == many[i][0])
            EXPECT_LT(std::stoi(many[i - 1].substr(2)), std::stoi(many[i].substr(2))) << i;
        else
            EXPECT_LT(many[i - 1][0], many[i][0]) << i;
    }
}

struct LengthText {
    int units;
    const char* text;
};

constexpr LengthText LengthTexts[] = {
    {250, "0.25mm"},
    {15000, "15.00mm"},
    {-1500, "-1.50mm"},
    {0, "0.00mm"},
    {1, "0.00mm"},
    {-1, "-0.00mm"},
    {5, "0.01mm"},
    {15, "0.01mm"},
    {125, "0.12mm"},
    {-125, "-0.12mm"},
    {375, "0.38mm"},
    {994, "0.99mm"},
    {995, "0.99mm"},
    {996, "1.00mm"},
    {12345678, "12345.68mm"},
    {2147483647, "2147483.65mm"},
    {-2147483647 - 1, "-2147483.65mm"},
};

void ExpectLengthTexts()
{
    for (const LengthText& c : LengthTexts)
        EXPECT_EQ(FormatLengthMm(c.units), c.text) << c.units;
    EXPECT_EQ(FormatPointMm(12500, 3000), "12.50mm,3.00mm");
    EXPECT_EQ(FormatPointMm(-250, 0), "-0.25mm,0.00mm");
}

TEST(FormattingLength, WritesMillimetresWithTwoDecimals) { ExpectLengthTexts(); }

// Millimetres given as such read as printf writes them, the ones too long for a short buffer too.
TEST(FormattingLength, WritesGivenMillimetresAsPrintfDoes)
{
    for (const double mm : {0.0, -0.0, 0.125, static_cast<double>(0.125f), 2.675, static_cast<double>(1234.565f),
                            -7.005, 1e30, -1e300, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(FormatMillimetres(mm), Format("%.2fmm", mm)) << mm;
    // The loop compares two functions with each other, so this fixes one text outright. As a
    // double 2.675 lies just below the half and rounds down.
    EXPECT_EQ(FormatMillimetres(2.675), "2.67mm");
}

struct ParsedLength {
    const char* text;
    int units;
};

// Reading stops at the first character that cannot continue the number, so "1,5" is 1 mm or 1000
// units. The product with 1000 is cut, not rounded: "0.0019" is 1.9 units and gives 1. A text
// without a number still succeeds, with 0.
constexpr ParsedLength ParsedLengths[] = {
    {"-1.5mm", -1500},
    {"0.0004", 0},
    {"-0.0004", 0},
    {"0.0019", 1},
    {"-0.0019", -1},
    {"15.00mm", 15000},
    {"0.25mm", 250},
    {"  2.5 mm", 2500},
    {"12.5", 12500},
    {"mm", 0},
    {"", 0},
    {"1,5", 1000},
    {"1e3", 1000000},
    {"2147483.647", 2147483647},
    // Beyond the coordinate range a length stops at its end.
    {"1e10", 2147483647},
    {"-1e10", -2147483647 - 1},
    {"1e400", 2147483647},
    {"-1e400", -2147483647 - 1},
};

void ExpectParsedLengths()
{
    for (const ParsedLength& c : ParsedLengths) {
        // No row expects this start value, so a parser that returns true without writing the
        // result fails even where 0 is expected.
        int units = 424242;
        EXPECT_TRUE(ParseLengthMm(c.text, units));
        EXPECT_EQ(units, c.units) << '[' << c.text << ']';
    }
}

TEST(FormattingLength, ParsesTheLeadingNumberTruncatingTowardZero) { ExpectParsedLengths(); }

void ExpectParsedPoints()
{
    struct Case {
        const char* text;
        bool ok;
        CPoint point;
    };
    // The comma divides the two lengths and is not a decimal mark here. An empty piece reads as 0,
    // which makes "," a valid point, but one piece or three are refused.
    const Case cases[] = {
        {"12.50mm,3.00mm", true, {12500, 3000}},
        {"12.5,3", true, {12500, 3000}},
        {",", true, {0, 0}},
        {" -1mm, 2mm", true, {-1000, 2000}},
        {"0.0004,-0.0004", true, {0, 0}},
        {"1e10mm,0", true, {2147483647, 0}},
        {"12.5", false, {}},
        {"", false, {}},
        {"1,2,3", false, {}},
        {",,", false, {}},
    };
    for (const Case& c : cases) {
        CPoint point(-7, -7);
        EXPECT_EQ(ParsePointMm(c.text, point), c.ok) << '[' << c.text << ']';
        // A refused text must leave the caller's point as it was.
        EXPECT_EQ(point, c.ok ? c.point : CPoint(-7, -7)) << '[' << c.text << ']';
    }
}

TEST(FormattingPoint, ParsesExactlyTwoLengths) { ExpectParsedPoints(); }

TEST(FormattingNumbers, LongAndFloat)
{
    struct LongCase {
        int value;
        const char* text;
    };
    const LongCase longs[] = {
        {0, "0"}, {-5, "-5"}, {42, "42"}, {2147483647, "2147483647"}, {-2147483647 - 1, "-2147483648"},
    };
    for (const LongCase& c : longs)
        EXPECT_EQ(FormatLong(c.value), c.text);

    struct FloatCase {
        float value;
        const char* text;
    };
    // 0.125f is an exact half and goes to the even digit. Above 2 to the 24 a float cannot hold
    // odd whole numbers, so 16777217 is already 16777216 before it is formatted.
    const FloatCase floats[] = {
        {1.5f, "1.50"},
        {0.125f, "0.12"},
        {0.1f, "0.10"},
        {-0.001f, "-0.00"},
        // The single-precision value is what is written: 2.675f is 2.67499995..., 0.045f is 0.0450000018...
        {2.675f, "2.67"},
        {0.045f, "0.05"},
        {0.015f, "0.01"},
        {16777217.0f, "16777216.00"},
        {230.0f, "230.00"},
    };
    for (const FloatCase& c : floats)
        EXPECT_EQ(FormatFloat2(c.value), c.text) << c.value;
}

// Amounts are written as printf's "%.2f" writes them, then the point becomes the build's mark.
TEST(FormattingAmount, WritesTwoDecimalsWithTheDecimalMark)
{
    struct Case {
        double value;
        std::string text;
    };
    const Case cases[] = {
        {0.0, "0.00"},
        {-0.0, "-0.00"},
        {0.125, "0.12"},  // an exact half goes to the even digit, as printf takes it
        {0.375, "0.38"},
        {2.675, "2.67"},  // 2.67499999...
        {static_cast<double>(0.85f * 100.0f), "85.00"},
        {1234567.891, "1234567.89"},
        {2147483648.0, "2147483648.00"},
        {-12.5, "-12.50"},
        {1e300, Format("%.2f", 1e300)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatAmount(c.value), c.text) << c.value;

    // The replaced mark holds for the rest of this test, so the rows that expect a point have to
    // run before it.
    const ScopedResString mark(IDS_DECIMAL_MARK, ",");
    EXPECT_EQ(FormatAmount(1234.5), "1234,50");
    EXPECT_EQ(FormatAmount(-0.004), "-0,00");
}

// The amount writer takes a faster road than printf; over halves, thousandths and values of every
// magnitude it must write what "%.2f" writes, and round to the same hundredths.
TEST(FormattingAmount, WritesWhatPrintfWritesOverEveryMagnitude)
{
    std::vector<double> values;
    for (int i = -20000; i <= 20000; ++i)
        values.push_back(i / 1000.0);
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    // The scales run from 2 to the -36 up to 2 to the 120, from amounts that print as zero to ones
    // with 38 digits before the point.
    for (int exponent = -12; exponent <= 40; ++exponent) {
        for (int i = 0; i < 200; ++i)
            values.push_back(std::ldexp(mantissa(random), exponent * 3));
    }
    // Exact halves of a hundredth (odd eighths) up to where whole hundredths end, and the values
    // around that border, where the writer changes its road.
    for (int exponent = 0; exponent <= 52; ++exponent) {
        for (const double eighth : {0.125, 0.375, 0.625, 0.875}) {
            values.push_back(std::ldexp(1.0, exponent) + eighth);
            values.push_back(-std::ldexp(1.0, exponent) - eighth);
        }
    }
    // Each border goes in with its nearest double on either side. The last one times 100 is 2 to
    // the 53, beyond which doubles skip whole numbers.
    for (const double border : {1e13, -1e13, 9.007199254740992e13}) {
        values.insert(values.end(), {std::nextafter(border, 0.0), border, std::nextafter(border, 2 * border)});
    }
    values.insert(values.end(), {std::numeric_limits<double>::quiet_NaN(), -1e-300, 1e-300, 0.005, -0.005, 0.015, 1.005,
                                 2.675, 1e12 + 0.005});
    values.insert(values.end(), {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()});
    for (const double value : values) {
        const std::string printf = Format("%.2f", value);
        ASSERT_EQ(FormatAmount(value), printf) << value;
        // Narrowing changes most of these values, so the float's text is compared with printf's
        // text for the narrowed value, not for the original.
        ASSERT_EQ(FormatFloat2(static_cast<float>(value)),
                  Format("%.2f", static_cast<double>(static_cast<float>(value))))
            << value;
        ASSERT_EQ(RoundToHundredths(value), AtoF(printf)) << value;
        // Zero and minus zero compare equal, so the sign needs its own check: -0.001 must round to
        // minus zero.
        ASSERT_EQ(std::signbit(RoundToHundredths(value)), std::signbit(AtoF(printf))) << value;
    }
}

TEST(FormattingColor, WritesDecimalBytes)
{
    EXPECT_EQ(FormatColor(RGB(96, 96, 128)), "96,96,128");
    EXPECT_EQ(FormatColor(RGB(0, 0, 0)), "0,0,0");
    EXPECT_EQ(FormatColor(RGB(255, 255, 255)), "255,255,255");
    // Bits above the three colour bytes must not reach the text.
    EXPECT_EQ(FormatColor(RGB(1, 2, 3) | 0xFF000000u), "1,2,3");
}

TEST(FormattingColor, ParsesTolerantly)
{
    struct Case {
        const char* text;
        COLORREF color;
    };
    // The first number is red and the last one blue, with green taken from the second when there
    // are three or more. So "255" alone is blue, "10,20" leaves green at 0 and "1,2,3,4" drops the
    // 3. Numbers outside a byte keep their low eight bits: 300 - 256 is 44, and -1 is 255. Digits
    // end at the first other character, so "3e2" is 3.
    const Case cases[] = {
        {"96,96,128", RGB(96, 96, 128)},
        {"255", RGB(0, 0, 255)},
        {"300,0,0", RGB(44, 0, 0)},
        {"10,20", RGB(10, 0, 20)},
        {"1,2,3,4", RGB(1, 2, 4)},
        {"", RGB(0, 0, 0)},
        {",,", RGB(0, 0, 0)},
        {" 7 , 8 , 9 ", RGB(7, 8, 9)},
        {"-1,0,0", RGB(255, 0, 0)},
        {"a,b,c", RGB(0, 0, 0)},
        {"99999999999,0,0", RGB(255, 0, 0)},
        {"12.7,3e2,0x10", RGB(12, 3, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseColor(c.text), c.color) << '[' << c.text << ']';

    for (COLORREF color : {RGB(96, 96, 128), RGB(239, 32, 32), RGB(0, 255, 7)})
        EXPECT_EQ(ParseColor(FormatColor(color)), color);
}

using FormattingUnderCommaLocale = CommaDecimalLocaleTest;

// printf would write a comma under this locale. The amount's mark comes from the string resource
// instead, so it stays a point too.
TEST_F(FormattingUnderCommaLocale, TextsKeepTheirPoints)
{
    ExpectLengthTexts();
    EXPECT_EQ(FormatFloat2(1.5f), "1.50");
    EXPECT_EQ(FormatAmount(1.5), "1.50");
}

// A parser that followed the locale would stop at the point and read "12.5" as 12.
TEST_F(FormattingUnderCommaLocale, ParsersKeepReadingPoints)
{
    ExpectParsedLengths();
    ExpectParsedPoints();
}

}  // namespace

// A step of 10 units is a hundredth of a millimetre, so the loop covers the two-decimal lengths
// from -100 mm to 100 mm.
TEST(FormattingLengthRoundTrip, EveryTwoDecimalLengthReadsBackExactly)
{
    // "%.2fmm" texts are stored in every project; reading one back must give the same length.
    for (int length = -100000; length <= 100000; length += 10) {
        int units = 0;
        ASSERT_TRUE(ParseLengthMm(FormatLengthMm(length), units));
        ASSERT_EQ(units, length) << FormatLengthMm(length);
    }
    int units = 0;
    // In doubles 2.01 * 1000 is 2009.9999999999998, which plain truncation would turn into 2009.
    ParseLengthMm("2.01mm", units);
    EXPECT_EQ(units, 2010);
    ParseLengthMm("0.0004", units);
    EXPECT_EQ(units, 0);
    // 0.9999 of a unit must still be cut to 0, so the parser cannot get 2010 above by simply
    // rounding.
    ParseLengthMm("0.0009999", units);
    EXPECT_EQ(units, 0);
}
