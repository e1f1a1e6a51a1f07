#include "drawing/Formatting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>
#include <utility>
#include <vector>

#include "drawing/Geometry.h"
#include "platform/Codepage.h"
#include "platform/Text.h"
#include "resources/StringTable.h"

namespace {

double ToMm(int length) noexcept { return static_cast<double>(length) / UnitsPerMm; }

// The value times 100 rounded to a whole number as "%.2f" rounds it: to nearest, halves to even,
// of the exact binary value. The product is taken as its rounded double and the exact error of
// that rounding (the value times 4 is exact, and split into 48 high bits and the low rest each
// part times 25 is exact), so that a product that rounded onto a half is still sent the way the
// exact one lies. False for a value whose hundredths would not all be whole doubles (and for
// infinity and NaN).
bool WholeHundredths(double value, std::int64_t& hundredths) noexcept
{
    if (!(std::fabs(value) < 1e13))
        return false;
    const double quadruple = value * 4.0;
    const double spread = quadruple * 33.0;
    const double high = spread - (spread - quadruple);
    const double low = quadruple - high;
    const double highProduct = high * 25.0;
    const double lowProduct = low * 25.0;
    const double product = highProduct + lowProduct;
    const double lowTaken = product - highProduct;
    const double error = (highProduct - (product - lowTaken)) + (lowProduct - lowTaken);
    double whole = std::rint(product);
    const double rest = product - whole;
    if (rest == 0.5 && error > 0.0)
        whole += 1.0;
    else if (rest == -0.5 && error < 0.0)
        whole -= 1.0;
    hundredths = static_cast<std::int64_t>(whole);
    return true;
}

// "%.2f" of the value, written without the printf machinery: lists and exports format thousands of
// amounts. A value too large for whole hundredths goes through to_chars, which rounds the exact
// binary value as printf does, and one too long for its buffer the printf way.
std::string Fixed2(double value)
{
    std::int64_t hundredths = 0;
    if (WholeHundredths(value, hundredths)) {
        char buffer[24];
        char* const end = buffer + sizeof buffer;
        char* first = end;
        auto digits = static_cast<std::uint64_t>(hundredths < 0 ? -hundredths : hundredths);
        *--first = static_cast<char>('0' + digits % 10);
        digits /= 10;
        *--first = static_cast<char>('0' + digits % 10);
        digits /= 10;
        *--first = '.';
        do {
            *--first = static_cast<char>('0' + digits % 10);
            digits /= 10;
        } while (digits != 0);
        // A negative value that rounds to zero keeps its sign, as printf writes it ("-0.00").
        if (std::signbit(value))
            *--first = '-';
        return std::string(first, end);
    }
    char buffer[48];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
    if (error != std::errc())
        return Format("%.2f", value);
    return std::string(buffer, end);
}

}  // namespace

int MmToUnits(double mm) noexcept
{
    const double scaled = mm * UnitsPerMm;
    if (!(scaled == scaled))
        return 0;
    double units = std::trunc(scaled);
    // A decimal text such as "2.01" is 2.00999... in binary; without this, every length written
    // with two decimals and read back could lose one unit.
    if (std::fabs(scaled - units) > 1.0 - 1e-6)
        units += scaled > 0 ? 1.0 : -1.0;
    if (units <= std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (units >= std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<int>(units);
}

bool SplitString(CStringArray& pieces, std::string_view text, char separator)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == separator) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.emplace_back(text.substr(start));
    return true;
}

void SortStringArray(CStringArray& texts)
{
    // Each text is converted once rather than in every comparison.
    std::vector<std::pair<std::string, std::string>> keyed;
    keyed.reserve(texts.size());
    for (std::string& text : texts)
        keyed.emplace_back(Utf8ToCp1252(text), std::move(text));
    // A stable sort places each text where inserting it before the first greater one would.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = std::move(keyed[i].second);
}

std::string FormatLengthMm(int length) { return FormatMillimetres(ToMm(length)); }

std::string FormatMillimetres(double mm)
{
    // std::to_chars gives what printf gives in the C locale, without parsing a format: the
    // quantities write these by the thousand.
    char buffer[64];
    const std::to_chars_result result =
        std::to_chars(buffer, buffer + sizeof buffer - 2, mm, std::chars_format::fixed, 2);
    if (result.ec != std::errc())
        return Format("%.2fmm", mm);
    std::string text(buffer, result.ptr);
    text += "mm";
    return text;
}

std::string FormatPointMm(int x, int y) { return Format("%.2fmm,%.2fmm", ToMm(x), ToMm(y)); }

bool ParseLengthMm(std::string_view text, int& length)
{
    length = MmToUnits(AtoF(text));
    return true;
}

bool ParsePointMm(std::string_view text, CPoint& point)
{
    CStringArray pieces;
    SplitString(pieces, text, ',');
    if (pieces.size() != 2)
        return false;
    point = CPoint(MmToUnits(AtoF(pieces[0])), MmToUnits(AtoF(pieces[1])));
    return true;
}

std::string FormatLong(int value) { return Format("%ld", value); }

std::string FormatFloat2(float value) { return Fixed2(static_cast<double>(value)); }

double RoundToHundredths(double value)
{
    // The quotient of whole hundredths by 100 is rounded once, to the double nearest the decimal
    // text, which is what reading the text back gives.
    std::int64_t hundredths = 0;
    if (!WholeHundredths(value, hundredths))
        return AtoF(Fixed2(value));
    if (hundredths == 0)
        return std::signbit(value) ? -0.0 : 0.0;
    return static_cast<double>(hundredths) / 100.0;
}

std::string FormatAmount(double value) { return FormatAmount(value, LoadResString(IDS_DECIMAL_MARK)); }

std::string FormatAmount(double value, std::string_view mark)
{
    std::string text = Fixed2(value);
    const std::size_t point = text.find('.');
    if (point == std::string::npos)
        return text;
    if (mark.size() == 1)
        text[point] = mark[0];
    else
        text.replace(point, 1, mark);
    return text;
}

std::string FormatColor(COLORREF color)
{
    return Format("%ld,%ld,%ld", GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF ParseColor(std::string_view text)
{
    const std::size_t first = text.find(',');
    const std::size_t last = text.rfind(',');
    std::string_view red, green, blue = text;
    if (first != std::string_view::npos) {
        red = text.substr(0, first);
        if (last > first)
            green = text.substr(first + 1, last - first - 1);
        blue = text.substr(last + 1);
    }
    return RGB(AtoI(red) & 0xFF, AtoI(green) & 0xFF, AtoI(blue) & 0xFF);
}
