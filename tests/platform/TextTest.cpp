/*
 * Exercises the text helpers: printf-style formatting, case-blind comparison and case change,
 * trimming, halving of blanks, and reading numbers from text. Expected results sit mostly in
 * tables that a loop checks, with the input or a label in the failure message. The tables for
 * formatting and number reading are wrapped in ExpectFormatCases, ExpectAtoFCases and
 * ExpectAtoICases because they run twice: in plain tests and under the fixture whose locale writes
 * decimal commas. LibraryFormat gives the C library's own output; it serves as the reference where
 * points are written, and under the fixture it proves that commas are in force.
 */
#include "platform/Text.h"

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <locale.h>

#include <gtest/gtest.h>

#include "support/CommaDecimalLocale.h"

namespace {

// The result is held as a std::string, so comparing it with the expected literal compares
// characters and not pointers. The Format call has already run by the time a case exists.
struct FormatCase {
    std::string actual;
    const char* expected;
    const char* what;
};

// Built inside each test, so that the cases run under whatever locale the test has set.
std::vector<FormatCase> FormatCases()
{
    // Too large for 32 bits, so a directive that read only half of the argument would print
    // another number and leave the following arguments out of step.
    const std::int64_t big = -9000000000LL;
    // Two cases worth tracing: 70000 as a short is 70000 - 65536 = 4464. An exact tie rounds to
    // the even digit, so 0.125 gives 0.12 while 0.375 gives 0.38; 2.675 is no tie at all, because
    // its nearest double lies a little below it.
    return {
        // "%ld" and friends take a 32-bit int, as on the original platform.
        {Format("%ld", -1), "-1", "%ld of -1"},
        {Format("%ld|%ld", std::numeric_limits<int>::min(), 7), "-2147483648|7", "%ld of INT_MIN then 7"},
        {Format("%li", -42), "-42", "%li"},
        {Format("%lu", -1), "4294967295", "%lu of -1"},
        {Format("%lx", -1), "ffffffff", "%lx of -1"},
        {Format("%lX", 0xABCDEF), "ABCDEF", "%lX"},
        {Format("%ld %s", -5, "x"), "-5 x", "%ld followed by a string"},
        {Format("%I64d", big), "-9000000000", "%I64d"},
        {Format("%I64d|%ld", std::numeric_limits<std::int64_t>::min(), 3), "-9223372036854775808|3", "%I64d then %ld"},
        {Format("%lld", big), "-9000000000", "%lld"},
        {Format("%I64u", std::numeric_limits<std::uint64_t>::max()), "18446744073709551615", "%I64u"},
        {Format("%I64X", 0x123456789ABCULL), "123456789ABC", "%I64X"},
        {Format("%I32d", -3), "-3", "%I32d"},
        {Format("%hd", 70000), "4464", "%hd truncates to short"},
        {Format("%d", 0), "0", "%d of 0"},
        {Format("%+d|% d", 5, 5), "+5| 5", "sign flags"},
        {Format("%05d", -42), "-0042", "zero padding of a number"},
        {Format("%-5d|", 42), "42   |", "left justified number"},
        {Format("%x %X %#x %o %#o", 255, 255, 255, 8, 8), "ff FF 0xff 10 010", "hex and octal"},
        {Format("%.3d", 7), "007", "integer precision"},
        // The '0' flag pads a text with zeros; '-' wins over it.
        {Format("%09s", "ab"), "0000000ab", "%09s"},
        {Format("%-09s|", "ab"), "ab       |", "%-09s"},
        {Format("%5s|%-5s|", "ab", "cd"), "   ab|cd   |", "text width"},
        {Format("%.2s", "abc"), "ab", "text precision"},
        {Format("%6.2s|", "abc"), "    ab|", "text width and precision"},
        {Format("%s", static_cast<const char*>(nullptr)), "(null)", "null text"},
        // Width and precision count characters of a UTF-8 text, never cutting one in two.
        {Format("%5s|", "è"), "    è|", "width of an accented text"},
        {Format("%-6s|", "città"), "città |", "left width of an accented text"},
        {Format("%.2s|", "èàx"), "èà|", "precision of an accented text"},
        {Format("%ls|%lc|%S", L"città", static_cast<std::wint_t>(L'È'), L"ü"), "città|È|ü", "wide texts"},
        {Format("%c", 'A'), "A", "%c"},
        {Format("%3c|%-3c|%03c", 'A', 'B', 'C'), "  A|B  |00C", "%c with width and zeros"},
        {Format("100%%"), "100%", "%%"},
        {Format("%%d %d", 4), "%d 4", "%% before a directive"},
        // Floating point: the C library's conversions, its rounding of exact ties included.
        {Format("%.2f", 1.5), "1.50", "%.2f"},
        {Format("%.2f", 0.125), "0.12", "%.2f exact tie 0.125"},
        {Format("%.2f", 0.375), "0.38", "%.2f exact tie 0.375"},
        {Format("%.2f", -0.125), "-0.12", "%.2f negative exact tie"},
        {Format("%.2f", 2.675), "2.67", "%.2f of 2.675 (just below the tie in binary)"},
        {Format("%.2f", 1.005), "1.00", "%.2f of 1.005 (just below the tie in binary)"},
        {Format("%.2f", 0.015), "0.01", "%.2f of 0.015 (just below the tie in binary)"},
        {Format("%.2f", 0.045000000000000005), "0.05", "%.2f just above a tie"},
        {Format("%.0f|%.0f|%.0f", 0.5, 1.5, 2.5), "0|2|2", "%.0f ties"},
        {Format("%.2fmm,%.2fmm", 12.5, -3.0), "12.50mm,-3.00mm", "point form"},
        {Format("%.2f", -0.001), "-0.00", "negative zero after rounding"},
        {Format("%f", 3.0), "3.000000", "%f default precision"},
        {Format("%10.3f|%-8.1f|", 3.14159, 2.25), "     3.142|2.2     |", "%f width"},
        {Format("%e", 12345.678), "1.234568e+04", "%e"},
        {Format("%.2E", 0.000123), "1.23E-04", "%E"},
        {Format("%g|%g|%g", 0.0001, 0.00001, 1234567.0), "0.0001|1e-05|1.23457e+06", "%g"},
        {Format("%G", 1e-10), "1E-10", "%G"},
        {Format("%Lf", 1.5), "1.500000", "%Lf takes a double"},
        {Format("%lf", 2.5), "2.500000", "%lf"},
        // '*' width and precision.
        {Format("%*d|", 5, 42), "   42|", "* width"},
        {Format("%*d|", -4, 7), "7   |", "negative * width justifies left"},
        {Format("%-*d|", 4, 7), "7   |", "- with * width"},
        {Format("%.*f", 3, 2.0), "2.000", "* precision"},
        {Format("%.*f", -1, 2.0), "2.000000", "negative * precision is no precision"},
        {Format("%*.*f|", 8, 2, 3.14159), "    3.14|", "* width and precision"},
        {Format("%*s|%.*s|", 4, "ab", 1, "xyz"), "  ab|x|", "* with texts"},
        {Format("%0*s", 5, "7"), "00007", "* width with zeros on a text"},
        // Mixed arguments must stay in step.
        {Format("%s=%ld;%.2fmm;%c;%I64d;%s", "x", -12, 0.25, 'z', big, "end"), "x=-12;0.25mm;z;-9000000000;end",
         "mixed arguments"},
        // Malformed directives are written as they are.
        {Format("50%"), "50%", "lone % at the end"},
        {Format("%5"), "%5", "unfinished directive"},
        {Format("%y%d", 3), "%y3", "unknown conversion"},
        {Format(""), "", "empty format"},
    };
}

// The format must consume exactly one double, since nothing else is passed. The decimal mark
// follows the locale of the calling thread, which the comma locale tests rely on.
std::string LibraryFormat(const char* fmt, double value)
{
    // Room for the longest fixed form of a double.
    char buffer[1024];
    // The longest output asked for here is the negated largest double with "%.17f": a sign, 309
    // digits, a point and 17 decimals, 328 characters in all.
    std::snprintf(buffer, sizeof buffer, fmt, value);
    return buffer;
}

// The table is built by the call in the loop header, so the formatting happens under the locale in
// force when this function is called. EXPECT rather than ASSERT lets the remaining cases report
// too.
void ExpectFormatCases()
{
    for (const FormatCase& c : FormatCases())
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

TEST(TextFormat, FollowsTheOriginalPlatformMeanings) { ExpectFormatCases(); }

TEST(TextFormat, PointerIsUpperCaseHexFillingThePointerWidth)
{
    // The pointer is only printed and never followed. Its value has three hex digits, so the
    // expected text needs two digits per byte less three zeros in front: with 8-byte pointers, 13
    // zeros and then ABC.
    const void* p = reinterpret_cast<const void*>(static_cast<std::uintptr_t>(0xABC));
    std::string expected = std::string(2 * sizeof(void*) - 3, '0') + "ABC";
    EXPECT_EQ(Format("%p", p), expected);
    // The width is two more than the digits, so two blanks come first. The cast matters because
    // '*' reads an int from the variable arguments, while sizeof yields a size_t.
    EXPECT_EQ(Format("[%*p]", static_cast<int>(2 * sizeof(void*) + 2), p), "[  " + expected + "]");
}

TEST(TextFormat, CountDirectiveWritesNothing)
{
    // The standard %n would store 2 here, the number of characters written before it. The value 5
    // differs from that, so a write would be noticed.
    int n = 5;
    EXPECT_EQ(Format("ab%nc", &n), "abc");
    EXPECT_EQ(n, 5);
}

// Guards against results cut to a fixed size. The expected lengths follow from the formats: "1",
// the point and 300 decimals make 302 characters, and 1e300 has 301 digits before the point.
TEST(TextFormat, LongResultsAreComplete)
{
    std::string text(1000, 'a');
    EXPECT_EQ(Format("<%s>", text.c_str()), "<" + text + ">");
    std::string precise = Format("%.300f", 1.0);
    EXPECT_EQ(precise.size(), 302u);
    EXPECT_EQ(precise.substr(0, 4), "1.00");
    EXPECT_EQ(Format("%400d", 1).size(), 400u);
    EXPECT_EQ(Format("%.0f", 1e300).size(), 301u);
}

TEST(TextFormat, FloatConversionsMatchTheCLibraryInTheCLocale)
{
    // Walks from -3.000 to 3.000 in steps of 0.001. Dividing an integer each time gives the double
    // nearest to the decimal value, where adding 0.001 repeatedly would drift. The range takes in
    // exact ties such as 0.125 and near ties such as 0.015.
    for (int i = -3000; i <= 3000; ++i) {
        double v = i / 1000.0;
        // ASSERT ends the test at the first difference, since one wrong rounding rule could
        // otherwise report thousands of values.
        ASSERT_EQ(Format("%.2f", v), LibraryFormat("%.2f", v)) << v;
        ASSERT_EQ(Format("%.2fmm", v * 7.3), LibraryFormat("%.2fmm", v * 7.3)) << v;
    }
}

// Plain numbers are written without the C library; the values at its edges must come out as it
// writes them, the long ones included.
TEST(TextFormat, PlainNumbersMatchTheCLibraryAtTheEdges)
{
    // Chosen for edges: both zeros, infinities and NaNs, the smallest and largest magnitudes, 1e22
    // as the largest power of ten a double holds exactly, and an integer above 2^53 whose decimal
    // text differs from the literal. The tiny -1e-300 must still print its sign, as -0.00.
    const double doubles[] = {0.0,
                              -0.0,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN(),
                              -std::numeric_limits<double>::quiet_NaN(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              -std::numeric_limits<double>::max(),
                              1e22,
                              123456789012345678.0,
                              0.5,
                              2.5,
                              -1e-300};
    for (const double v : doubles) {
        // With "%.0f" the values 0.5 and 2.5 are exact ties and give 0 and 2; with "%.17f" the
        // largest double needs 309 digits plus the decimals.
        for (const char* fmt : {"%.2f", "%.0f", "%f", "%.17f", "%.2fmm"})
            EXPECT_EQ(Format(fmt, v), LibraryFormat(fmt, v)) << fmt << " of " << v;
    }
    // The longest text below comes from the smallest 64-bit value: 20 characters signed, the bar
    // and 19 unsigned, so 40 and the terminator.
    char buffer[64];
    for (const std::int64_t v : {std::numeric_limits<std::int64_t>::min(), std::int64_t{-1}, std::int64_t{0},
                                 std::numeric_limits<std::int64_t>::max()}) {
        // The casts make the arguments match "%lld" and "%llu" exactly, because std::int64_t may
        // be plain long on a 64-bit platform.
        std::snprintf(buffer, sizeof buffer, "%lld|%llu", static_cast<long long>(v),
                      static_cast<unsigned long long>(v));
        // The same signed value feeds both directives, so -1 must come out as -1 and as
        // 18446744073709551615.
        EXPECT_EQ(Format("%I64d|%I64u", v, v), buffer) << v;
    }
    for (const int v : {std::numeric_limits<int>::min(), -7, 0, std::numeric_limits<int>::max()}) {
        // The reference uses "%d" and "%u" where Format gets "%ld" and "%lu", because Format reads
        // those as 32-bit. For -7 the unsigned form is 4294967289.
        std::snprintf(buffer, sizeof buffer, "%d|%u|%i", v, static_cast<unsigned>(v), v);
        EXPECT_EQ(Format("%ld|%lu|%d", v, v, v), buffer) << v;
    }
}

TEST(TextFormat, FormatVConsumesTheCallersArguments)
{
    // A variadic wrapper such as a logging function would be. The text is complete before va_end
    // runs, and va_end must follow va_start in the same function; args is not read again after
    // FormatV has walked it.
    auto wrapper = [](const char* fmt, ...) {
        std::va_list args;
        va_start(args, fmt);
        std::string text = FormatV(fmt, args);
        va_end(args);
        return text;
    };
    // Mixes argument sizes, so a directive that took the wrong size would spoil those behind it.
    // 0.25 to one decimal is a tie and gives 0.2; 2^40 is 1099511627776 and needs more than 32
    // bits.
    EXPECT_EQ(wrapper("%ld/%s/%.1f/%I64d", -7, "x", 0.25, std::int64_t{1} << 40), "-7/x/0.2/1099511627776");
}

// The sign must be exactly -1, 0 or 1, since it is compared with the output of Sign and is negated
// for the swapped call.
struct CompareCase {
    const char* a;
    const char* b;
    int sign;
};

// × (U+00D7) and ÷ (U+00F7) lie 0x20 apart just as the Latin-1 letter pairs do, so a fold by plain
// offset would make them equal. '_' is 0x5F, between 'Z' and 'a': folding to upper case instead
// would turn the order of "_" and "a" round. "Perché" sorts after "PERCHE" because é is not folded
// to e.
constexpr CompareCase CompareCases[] = {
    {"abc", "ABC", 0},
    {"", "", 0},
    {"àèìòù", "ÀÈÌÒÙ", 0},
    {"città", "CITTÀ", 0},
    {"ÄÖÜ", "äöü", 0},
    {"ÇÑÝÞ", "çñýþ", 0},
    {"ß", "ß", 0},
    // The multiplication and division signs are not letters.
    {"×", "÷", -1},
    // Letters outside Latin-1 are compared as they are.
    {"Ā", "ā", -1},
    // Texts are folded to lower case, so '_' sorts before the letters.
    {"_", "a", -1},
    {"_", "A", -1},
    {"a", "B", -1},
    {"b", "A", 1},
    {"abc", "abcd", -1},
    {"ABC", "abcd", -1},
    {"é", "f", 1},
    {"É", "f", 1},
    {"e", "É", -1},
    {"Perché", "PERCHE", 1},
};

// Brings a comparison result of any size down to -1, 0 or 1, so that the tests depend on the order
// alone: -12 gives 0 - 1 = -1.
int Sign(int v) { return (v > 0) - (v < 0); }

TEST(TextCompareNoCase, FoldsAsciiAndLatin1Letters)
{
    for (const CompareCase& c : CompareCases) {
        EXPECT_EQ(Sign(CompareNoCase(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must negate the result, or the function could not serve as a
        // sorting order.
        EXPECT_EQ(Sign(CompareNoCase(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
    }
}

TEST(TextCompareNoCase, ComparesEmbeddedBytesAndLengths)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the literal, here three characters. Passed as a plain C
    // string, the text would end at the zero byte and the 'b' would never be compared.
    EXPECT_EQ(Sign(CompareNoCase("a\0b"sv, "A\0B"sv)), 0);
    EXPECT_EQ(Sign(CompareNoCase("a\0b"sv, "a"sv)), 1);
    EXPECT_FALSE(EqualsNoCase("ab", "abc"));
}

TEST(TextCase, ChangesOnlyAsciiAndLatin1Letters)
{
    // Ā lies outside Latin-1 and × is not a letter, so both come through untouched.
    EXPECT_EQ(MakeLower("CITTÀ É × Ā Z"), "città é × Ā z");
    // ß and ÿ stay as they are because Latin-1 has no single capital for either; the capital of ÿ
    // is U+0178.
    EXPECT_EQ(MakeUpper("perché ß ÿ ÷ ā z"), "PERCHÉ ß ÿ ÷ ā Z");
    EXPECT_EQ(MakeUpper("àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ"), "ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ");
    EXPECT_EQ(MakeLower("ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏÐÑÒÓÔÕÖØÙÚÛÜÝÞ"), "àáâãäåæçèéêëìíîïðñòóôõöøùúûüýþ");
    // Bytes that are not UTF-8 stay as they are.
    EXPECT_EQ(MakeLower("\xC8\xC3"), "\xC8\xC3");
    // 0xE8 is è in Latin-1, but alone it is only the start of a UTF-8 sequence, so it must not be
    // taken for a letter.
    EXPECT_EQ(MakeUpper("\xE8"), "\xE8");
}

TEST(TextTrim, RemovesWhiteSpaceAtTheEnds)
{
    // Holds the expected output of Trim, TrimLeft and TrimRight for one input, so the three
    // functions are held to the same set of white space.
    struct Case {
        const char* text;
        const char* both;
        const char* left;
        const char* right;
    };
    // The à cases matter most: its last UTF-8 byte is 0xA0, the no-break space in Latin-1, and a
    // trim that took single bytes for Latin-1 characters could cut the letter in two.
    const Case cases[] = {
        {"", "", "", ""},     {" \t\n\r\v\f", "", "", ""},  {"  a b  ", "a b", "a b  ", "  a b"},
        {"x", "x", "x", "x"}, {"\tà\n", "à", "à\n", "\tà"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trim(c.text), c.both) << '[' << c.text << ']';
        EXPECT_EQ(TrimLeft(c.text), c.left) << '[' << c.text << ']';
        EXPECT_EQ(TrimRight(c.text), c.right) << '[' << c.text << ']';
    }
}

TEST(TextBlanks, EachPairOfBlanksBecomesOne)
{
    // Pairs are taken without overlap, so a run is halved and not collapsed: three blanks become
    // two, because one pair shrinks and the odd blank stays, and four blanks also become two.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},           {" ", " "},       {"a  b", "a b"},    {"a   b", "a  b"},
        {"a    b", "a  b"}, {"  a  ", " a "}, {"a b c", "a b c"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(HalveDoubleBlanks(text), expected) << '[' << text << ']';
}

struct AtoFCase {
    const char* text;
    double expected;
};

// An exponent counts only if digits follow it, so "1e+" is 1. In "1.5e2.5" reading stops at the
// second point and gives 150. The comma ends a number under any locale, and hex, "inf" and "nan"
// are not read as C's strtod would read them.
constexpr AtoFCase AtoFCases[] = {
    {"1.5", 1.5},
    {"  -1.5mm", -1.5},
    {" \t\n\v\f\r7", 7.0},
    {"\t+2e3x", 2000.0},
    {"12.50mm,3.00mm", 12.5},
    {"abc", 0.0},
    {"", 0.0},
    {"-", 0.0},
    {".", 0.0},
    {"-.mm", 0.0},
    {".5", 0.5},
    {"5.", 5.0},
    {"1e", 1.0},
    {"1e+", 1.0},
    {"2E-2", 0.02},
    {"1.5e2.5", 150.0},
    {"0.1", 0.1},
    {"0.0004", 0.0004},
    {"1,5", 1.0},
    {"0x10", 0.0},
    {"inf", 0.0},
    {"nan", 0.0},
    {"- 3", 0.0},
    {"123456789012345678901234567890", 1.2345678901234568e29},
    {"1e-400", 0.0},
};

void ExpectAtoFCases()
{
    for (const AtoFCase& c : AtoFCases)
        EXPECT_EQ(AtoF(c.text), c.expected) << '[' << c.text << ']';
    // Too large a number becomes infinity, whereas the table's "1e-400" falls to zero.
    EXPECT_TRUE(std::isinf(AtoF("1e400")));
    // Checked through the sign bit because -0.0 == 0.0, so an equality test would accept either
    // zero.
    EXPECT_TRUE(std::signbit(AtoF("-0")));
}

TEST(TextAtoF, ReadsTheLongestDecimalPrefix) { ExpectAtoFCases(); }

// Every number a drawing or catalog holds, and the longer and odder ones, reads as the correctly
// rounded nearest double, as from_chars gives it: also at the bounds where the digits or the
// decimals stop fitting an exact division.
TEST(TextAtoF, ReadsTheNearestDoubleOfEveryDecimalText)
{
    // The fixed seed makes a repeated run try the same texts, so a failure can be reproduced.
    std::mt19937_64 random(20261217);
    // The generator is captured by reference, so successive calls go on through one sequence. A
    // count of zero gives an empty text.
    const auto digitsOf = [&](std::size_t count) {
        std::string digits;
        for (std::size_t i = 0; i < count; ++i)
            digits += static_cast<char>('0' + random() % 10);
        return digits;
    };
    // 9007199254740992 is 2^53. The next integer lies midway between two doubles and rounds to the
    // even one, 2^53 again, but with ".5" added it passes the midpoint and must round up to
    // 9007199254740994. The last text is the largest double written out as 309 digits.
    std::vector<std::string> texts = {"9007199254740992",
                                      "9007199254740993",
                                      "9007199254740993.5",
                                      "0.0000000000000000000001",
                                      "0.00000000000000000000001",
                                      "1234567890123456789",
                                      "12345678901234567890",
                                      "0.1234567890123456789",
                                      "-0.000000",
                                      "49.799999",
                                      "17976931348623157" + std::string(292, '0')};
    // Up to 20 digits come before the point and up to 24 after it. Either side may be empty, so
    // forms such as ".5" and "5." occur too.
    for (int i = 0; i < 200000; ++i)
        texts.push_back(std::string(i % 3 == 0 ? "-" : "") + digitsOf(random() % 21) + "." + digitsOf(random() % 25));
    for (const std::string& text : texts) {
        // With both sides empty only "." or "-." is left. from_chars rejects that and leaves its
        // output alone, so there would be no reference value.
        if (text.find_first_of("0123456789") == std::string::npos)
            continue;
        double expected = 0.0;
        // from_chars ignores the locale but accepts neither leading blanks nor a plus sign; the
        // texts above contain neither.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        const double read = AtoF(text);
        // Comparing bit patterns also tells the two zeros apart, which "-0.000000" needs, and
        // allows no error in the last place.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(expected)) << text;
    }
}

TEST(TextAtoF, StopsAtTheEndOfTheView)
{
    // The view ends inside a longer literal, so the characters behind it are readable: a parser
    // that ran past the end would return 12.75 here and 3e25 below.
    std::string_view view = std::string_view("12.75").substr(0, 3);
    EXPECT_EQ(AtoF(view), 12.0);
    std::string_view exponent = std::string_view("3e25").substr(0, 2);
    EXPECT_EQ(AtoF(exponent), 3.0);
}

struct AtoICase {
    const char* text;
    std::int32_t expected;
};

// The limits are tried exactly and one step beyond, where the result stays at the limit. Leading
// zeros do not count towards overflow. The smallest value is written as -2147483647 - 1 because
// 2147483648 does not fit an int before the minus is applied.
constexpr AtoICase AtoICases[] = {
    {"42", 42},
    {" -17abc", -17},
    {"+8", 8},
    {"\n\t 9", 9},
    {"12.9", 12},
    {"1e3", 1},
    {"0x1F", 0},
    {"- 3", 0},
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {"2147483647", 2147483647},
    {"2147483648", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"-2147483649", -2147483647 - 1},
    {"99999999999999999999999", 2147483647},
    {"-99999999999999999999999", -2147483647 - 1},
    {"0000000000000000000000012", 12},
};

void ExpectAtoICases()
{
    for (const AtoICase& c : AtoICases)
        EXPECT_EQ(AtoI(c.text), c.expected) << '[' << c.text << ']';
    // The digits 34 follow the view in memory and must not be read.
    EXPECT_EQ(AtoI(std::string_view("1234").substr(0, 2)), 12);
}

TEST(TextAtoI, ReadsTheLeadingIntegerAndSaturates) { ExpectAtoICases(); }

using TextUnderCommaLocale = CommaDecimalLocaleTest;

// Shows that the fixture takes effect. If the locale wrote points, the other tests under this
// fixture would pass without proving anything.
TEST_F(TextUnderCommaLocale, LocaleReallyWritesCommas) { EXPECT_EQ(LibraryFormat("%.2f", 1.5), "1,50") << m_locale; }

TEST_F(TextUnderCommaLocale, FormatStillWritesPoints)
{
    EXPECT_EQ(Format("%.2f", 1.5), "1.50");
    EXPECT_EQ(Format("%.2fmm,%.2fmm", 12.5, -3.0), "12.50mm,-3.00mm");
    // Builds the table afresh, so the Format calls in it run under the comma locale this time.
    ExpectFormatCases();
}

TEST_F(TextUnderCommaLocale, FormatRestoresTheThreadLocale)
{
    // The result is dropped on purpose: what counts is that the library still writes "1,50" after
    // the call.
    Format("%.2f", 1.5);
    EXPECT_EQ(LibraryFormat("%.2f", 1.5), "1,50");

    // A thread that chose its own locale gets it back, not the global one.
    locale_t own = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    ASSERT_NE(own, static_cast<locale_t>(nullptr));
    // uselocale changes only the calling thread and returns the locale used before, which is kept
    // so that it can be put back.
    locale_t previous = uselocale(own);
    Format("%e", 2.0);
    // A null argument asks for the thread's current locale without changing it.
    EXPECT_EQ(uselocale(static_cast<locale_t>(nullptr)), own);
    // The thread must leave its own locale before that is freed, since releasing a locale still in
    // use is undefined.
    uselocale(previous);
    freelocale(own);
}

TEST_F(TextUnderCommaLocale, ParsersStillReadPoints)
{
    ExpectAtoFCases();
    ExpectAtoICases();
}

TEST_F(TextUnderCommaLocale, ThreadsFormatIndependently)
{
    // One slot per thread, and the vector is not resized while they run, so the threads write to
    // different strings and need no lock.
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < results.size(); ++t) {
        // The index is captured by value because the loop goes on changing it; the results are
        // captured by reference and outlive the threads, which are joined below.
        threads.emplace_back([&results, t] {
            std::string text;
            // Repeating the call makes the threads overlap, so a switch of the process-wide locale
            // or a shared buffer would have a chance to show.
            for (int i = 0; i < 200; ++i)
                text = Format("%.2f|%g", static_cast<double>(t) + 0.25, AtoF("0.5"));
            results[t] = text;
        });
    }
    // Joining comes before the results are read; without it the reads would race with the writes.
    for (std::thread& thread : threads)
        thread.join();
    // Thread 3, for example, must have "3.25|0.5": its own number and a decimal point in both
    // parts.
    for (std::size_t t = 0; t < results.size(); ++t)
        EXPECT_EQ(results[t], std::to_string(t) + ".25|0.5");
}

}  // namespace
